// A fallen player's glittering figure: the picture's alpha is eaten by a
// drifting noise field (slot 1) below "min", lit by three moving bands.
uniform sampler2D Texture1;
uniform float x;
uniform float y;
uniform float afac;
uniform float mx;
uniform float my;
uniform float mfac;
uniform float gx;
uniform float gy;
uniform float gfac;
uniform float min;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float n = texture(Texture1, vTexCoord + vec2(x, y)).r;
    float m = texture(Texture1, vTexCoord * 0.5 + vec2(mx, my)).r;
    float glint = clamp(1.0 - abs(vTexCoord.x * gx + vTexCoord.y * gy + 0.25 - fract(gfac)) * 8.0, 0.0, 1.0);
    vec3 gold = vec3(1.0, 0.8, 0.35) * (afac * n + mfac * m) + vec3(glint * gfac * 0.3);
    float keep = step(1.0 - clamp(min, 0.0, 1.0), n * 0.5 + m * 0.5);
    float a = src.a * keep;
    fragColor = vec4(gold * a, a);
}
