// The bloom combine with the bloom turned red.
uniform sampler2D Texture1;
uniform float BloomIntensity;
uniform float BaseIntensity;
uniform float BloomSaturation;
uniform float BaseSaturation;

void main() {
    vec3 bloom = texture(Texture, vTexCoord).rgb;
    vec3 base = texture(Texture1, vTexCoord).rgb;
    float grey = dot(bloom, vec3(0.3, 0.59, 0.11));
    bloom = mix(vec3(grey, 0.0, 0.0), bloom * vec3(1.0, 0.2, 0.2), BloomSaturation) * BloomIntensity;
    float bgrey = dot(base, vec3(0.3, 0.59, 0.11));
    base = mix(vec3(bgrey), base, BaseSaturation) * BaseIntensity;
    fragColor = vec4(base * (1.0 - clamp(bloom, 0.0, 1.0)) + bloom, 1.0);
}
