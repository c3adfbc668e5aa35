// A wounded body: the noise of slot 1 above the wound level turns the skin to gore.
uniform sampler2D Texture1;
uniform float val;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float n = texture(Texture1, vTexCoord * 4.0).r;
    float gore = smoothstep(1.0 - val, 1.05 - val, n);
    vec3 c = mix(src.rgb, vec3(0.45, 0.02, 0.02) * (0.5 + n), gore * 0.85);
    fragColor = vec4(c, src.a);
}
