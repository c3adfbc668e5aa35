// Map layers: colour kept by "sat", pulled toward the layer colour (r, g, b)
// by "tint", and painted grain from texture slot 1 laid over in world space
// (the detail window maps the screen to the layer's world position).
// The art is straight alpha and the pass premultiplied: colour is multiplied by
// its alpha, and "a" fades the whole layer, colour and alpha together.
uniform sampler2D Texture1;
uniform float r;
uniform float g;
uniform float b;
uniform float sat;
uniform float tint;
uniform float a;
uniform float detailAlpha;
uniform float screenSizeX;
uniform float screenSizeY;
uniform float detailX1;
uniform float detailX2;
uniform float detailY1;
uniform float detailY2;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    vec3 c = src.rgb;
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(luma), c, sat);
    c = mix(c, vec3(r, g, b), tint);
    vec2 screen = gl_FragCoord.xy / vec2(max(screenSizeX, 1.0), max(screenSizeY, 1.0));
    vec2 world = vec2(mix(detailX1, detailX2, screen.x), mix(detailY1, detailY2, 1.0 - screen.y));
    float grain = texture(Texture1, world).r - 0.5;
    c = clamp(c + grain * 0.12 * detailAlpha, 0.0, 1.0);
    fragColor = vec4(c * src.a, src.a) * a;
}
