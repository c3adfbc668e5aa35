// One direction of the separable blur: an odd number of taps, the centre
// first, then pairs either side; the game fills weights and offsets.
uniform float SampleWeights[15];
uniform vec2 SampleOffsets[15];

void main() {
    vec4 c = vec4(0.0);
    for (int i = 0; i < 15; i++)
        c += texture(Texture, vTexCoord + SampleOffsets[i]) * SampleWeights[i];
    fragColor = c;
}
