// The water below the horizon: the scene above the line mirrored downward,
// rippled by the two phases through the wave texture (slot 1), and tinted
// toward the sea's colour with depth.
uniform sampler2D Texture1;
uniform float horizon;
uniform float delta;
uniform float theta;

void main() {
    float depth = vTexCoord.y;                      // 0 at the water line
    vec2 wave = texture(Texture1, vec2(vTexCoord.x * 2.0 + delta, depth * 1.5 + theta)).rg - 0.5;
    vec2 wave2 = texture(Texture1, vec2(vTexCoord.x * 3.0 - theta, depth * 2.5 + delta * 0.5)).rg - 0.5;
    vec2 ripple = (wave + wave2) * (0.01 + 0.03 * depth);
    float y = horizon - depth * horizon * 0.6;      // mirrored above the line
    vec2 uv = clamp(vec2(vTexCoord.x, y) + ripple, 0.0, 1.0);
    vec3 c = texture(Texture, uv).rgb;
    vec3 sea = vec3(0.05, 0.12, 0.16);
    c = mix(c * vec3(0.7, 0.85, 0.9), sea, clamp(0.25 + depth * 0.6, 0.0, 0.85));
    float a = clamp(0.75 + depth, 0.0, 1.0);
    fragColor = vec4(c, a);
}
