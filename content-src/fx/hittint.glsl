// A character's hit flash: every lit pixel pushed toward (r, g, b) by p,
// keeping the sprite's own alpha.
uniform float r;
uniform float g;
uniform float b;
uniform float p;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    vec3 c = mix(src.rgb, vec3(r, g, b), clamp(p, 0.0, 1.0));
    fragColor = vec4(c, src.a);
}
