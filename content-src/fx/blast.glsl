// The dying bosses (the sprite's texture) over the scene (slot 1), with a
// burst of light from the boss's centre that widens with outFac.
uniform sampler2D Texture1;
uniform vec2 center;
uniform float outFac;
uniform float alpha;

void main() {
    vec2 size = vec2(textureSize(Texture, 0));
    vec4 boss = texture(Texture, vTexCoord);
    vec3 base = texture(Texture1, vTexCoord).rgb;
    vec2 d = vTexCoord * size - center;
    float r = length(d) / max(size.y, 1.0);
    float burst = clamp(outFac * 40.0 - r * 2.0, 0.0, 1.0) * (1.0 - clamp(outFac * 8.0, 0.0, 1.0));
    vec3 c = mix(base, boss.rgb, boss.a) + vec3(1.0, 0.9, 0.7) * burst;
    fragColor = vec4(clamp(c, 0.0, 1.0), alpha);
}
