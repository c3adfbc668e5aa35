// The bright parts of the scene: what lies above the threshold, rescaled to 0-1.
uniform float BloomThreshold;

void main() {
    vec4 c = texture(Texture, vTexCoord);
    fragColor = clamp((c - BloomThreshold) / max(1.0 - BloomThreshold, 0.001), 0.0, 1.0);
}
