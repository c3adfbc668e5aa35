// Blood and element along a blade: gore grows from the grip (origin) toward
// the tip between gradstart and gradend pixels, broken up by the noise of
// slot 1; an imbued weapon glows in its element's colour and haze.
uniform sampler2D Texture1;
uniform float val;
uniform vec2 texSize;
uniform vec2 origin;
uniform float gradstart;
uniform float gradend;
uniform bool elemEnable;
uniform vec3 elemColor;
uniform vec3 elemHaze;
uniform float elemFac;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float n = texture(Texture1, vTexCoord * texSize / 128.0).r;
    float along = distance(gl_FragCoord.xy, origin);
    float g = smoothstep(gradstart, max(gradend, gradstart + 1.0), along + n * 40.0) * clamp(val, 0.0, 1.0);
    vec3 c = mix(src.rgb, vec3(0.4, 0.02, 0.02), g * 0.8);
    if (elemEnable) {
        float pulse = 0.5 + 0.5 * n;
        c = c * mix(vec3(1.0), elemColor, 0.5 * elemFac) + elemHaze * 0.2 * elemFac * pulse;
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), src.a);
}
