// The parchment border: a strip whose darkness fades from the screen's edge
// inward across its height h (in texture units), stirred by frame.
uniform float baseFac;
uniform float parchFac;
uniform float h;
uniform float frame;

void main() {
    float grain = texture(Texture, vTexCoord + vec2(frame * 0.05, 0.0)).r;
    float edge = 1.0 - clamp(vTexCoord.y / max(h, 0.0001), 0.0, 1.0);
    float dark = (baseFac + parchFac * (0.5 + grain)) * edge * edge * 3.0;
    fragColor = vec4(vec3(dark), 1.0);
}
