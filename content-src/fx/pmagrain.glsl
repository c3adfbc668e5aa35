// The premultiplied pass with the painted grain of the map layers.
uniform sampler2D Texture1;
uniform float detailAlpha;
uniform float screenSizeX;
uniform float screenSizeY;
uniform float detailX1;
uniform float detailX2;
uniform float detailY1;
uniform float detailY2;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    vec2 screen = gl_FragCoord.xy / vec2(max(screenSizeX, 1.0), max(screenSizeY, 1.0));
    vec2 world = vec2(mix(detailX1, detailX2, screen.x), mix(detailY1, detailY2, 1.0 - screen.y));
    float grain = texture(Texture1, world).r - 0.5;
    vec3 c = clamp(src.rgb + grain * 0.12 * detailAlpha, 0.0, 1.0);
    fragColor = vec4(c * src.a, src.a);
}
