// The finished frame: the blurred bloom (the sprite's texture) over the scene
// (slot 1), each with its intensity and its saturation (0 leaves the colours
// as they are, above 0 makes them richer), darkened toward the
// corners by the vignette. Where the light map works (lightFac), the light
// target (slot 2) tells the lit from the dark: dark parts are desaturated,
// blurred and lifted to the floor value, the edge of the light warmed with
// red and the dark cooled with blue.
uniform sampler2D Texture1;
uniform sampler2D Texture2;
uniform float BloomIntensity;
uniform float BaseIntensity;
uniform float BloomSaturation;
uniform float BaseSaturation;
uniform float BloomVignette;
uniform float floorVal;
uniform float lightFac;
uniform float lightBlue;
uniform float lightRed;
uniform float lightThresh;
uniform float lightDesat;
uniform float darkBlur;

vec3 Saturate(vec3 c, float s) {
    float grey = dot(c, vec3(0.3, 0.59, 0.11));
    return mix(vec3(grey), c, s);
}

void main() {
    vec3 bloom = texture(Texture, vTexCoord).rgb;
    vec3 base = texture(Texture1, vTexCoord).rgb;
    // The light target is white where no light falls.
    float dark = clamp(texture(Texture2, vTexCoord).r, 0.0, 1.0) * lightFac;
    float lit = 1.0 - dark;
    base = mix(base, mix(base, bloom, darkBlur), dark);
    base = Saturate(base, (1.0 + BaseSaturation) * (1.0 - dark * lightDesat * 0.5));
    bloom = Saturate(bloom, 1.0 + BloomSaturation) * BloomIntensity;
    base *= BaseIntensity;
    base *= 1.0 - clamp(bloom, 0.0, 1.0);
    vec3 c = base + bloom;
    float edge = smoothstep(lightThresh - 0.3, lightThresh, lit) * (1.0 - smoothstep(lightThresh, lightThresh + 0.3, lit));
    c += lightFac * edge * vec3(0.05 * lightRed, 0.02 * lightRed, 0.0);
    c += lightFac * dark * vec3(0.0, 0.0, 0.01 * lightBlue);
    c = max(c, vec3(floorVal * 0.1));
    vec2 d = vTexCoord - 0.5;
    c *= 1.0 - clamp(dot(d, d) * BloomVignette * 0.5, 0.0, 1.0);
    fragColor = vec4(c, 1.0);
}
