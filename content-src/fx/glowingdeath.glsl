// A dying boss's part burning away: the pattern of slot 1, shifted per part,
// eats the part from its cell's edges inward as val rises, with a hot rim.
uniform sampler2D Texture1;
uniform float varIdx;
uniform vec2 texTL;
uniform vec2 texBR;
uniform float val;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    vec2 local = (vTexCoord - texTL) / max(texBR - texTL, vec2(0.0001));
    float n = texture(Texture1, local + vec2(varIdx * 0.137, varIdx * 0.071)).r;
    float burn = clamp(val, 0.0, 2.0);
    float gone = step(n, burn - 0.5);
    float rim = smoothstep(burn - 0.5, burn - 0.3, n) * (1.0 - smoothstep(burn - 0.3, burn, n));
    vec3 c = mix(src.rgb, vec3(1.0, 0.7, 0.3), rim);
    fragColor = vec4(c, src.a * (1.0 - gone));
}
