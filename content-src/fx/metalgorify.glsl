// A wounded construct: dents and rust instead of blood.
uniform sampler2D Texture1;
uniform float val;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float n = texture(Texture1, vTexCoord * 4.0).r;
    float dent = smoothstep(1.0 - val, 1.05 - val, n);
    vec3 c = mix(src.rgb, src.rgb * vec3(0.45, 0.3, 0.2) + vec3(0.08, 0.04, 0.0), dent * 0.8);
    fragColor = vec4(c, src.a);
}
