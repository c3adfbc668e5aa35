// The scene behind bent by the refraction particles in slot 1: their red and
// green push the lookup sideways and down.
uniform sampler2D Texture1;

void main() {
    vec2 bend = texture(Texture1, vTexCoord).rg;
    vec2 uv = clamp(vTexCoord + (bend - vec2(bend.r, bend.g) * 0.5) * 0.03, 0.0, 1.0);
    fragColor = vec4(texture(Texture, uv).rgb, 1.0);
}
