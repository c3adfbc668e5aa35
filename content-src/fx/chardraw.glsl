// A ghost replay composited into the scene: the figure drawn into its own
// target, greyed toward a cold light and shown translucent, faded by a.
uniform float a;

void main() {
    vec4 src = texture(Texture, vTexCoord);
    float lum = dot(src.rgb, vec3(0.3, 0.59, 0.11));
    vec3 ghost = mix(src.rgb, vec3(lum * 0.8, lum * 0.95, lum * 1.25), 0.6);
    fragColor = vec4(clamp(ghost, 0.0, 1.0), src.a * clamp(a, 0.0, 1.0) * 0.65);
}
