// Colour grading of the finished scene: shadows pulled toward the tint and
// highlights toward the bias, brightness, burn of the darks, gamma, a slight
// lens curve, and the parchment grain from texture slot 1.
uniform sampler2D Texture1;
uniform float tR;
uniform float tG;
uniform float tB;
uniform float bR;
uniform float bG;
uniform float bB;
uniform float k;
uniform float kcube;
uniform float brite;
uniform float burnR;
uniform float burnG;
uniform float burnB;
uniform float gamma;

void main() {
    vec2 d = vTexCoord - 0.5;
    float r2 = dot(d, d);
    vec2 uv = 0.5 + d * (1.0 + r2 * (k + kcube * sqrt(r2)));
    vec4 src = texture(Texture, uv) * vColor;
    vec3 c = src.rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c *= mix(vec3(tR, tG, tB), vec3(bR, bG, bB), luma);
    c *= brite;
    // Negative burns sink the darks, positive ones lift them.
    c = clamp(c + vec3(burnR, burnG, burnB) * 0.1 * (1.0 - c) * (1.0 - luma), 0.0, 1.0);
    c = pow(c, vec3(1.0 / max(1.0 + gamma, 0.1)));
    float grain = texture(Texture1, uv * 3.0).r;
    c *= mix(1.0, 0.85 + 0.3 * grain, 0.12);
    fragColor = vec4(c, src.a);
}
