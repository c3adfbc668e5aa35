// A full-screen wash of parchment in the area's colour, drifting with the camera.
uniform float pX;
uniform float pY;
uniform float pA;
uniform float r;
uniform float g;
uniform float b;

void main() {
    float grain = texture(Texture, fract(vTexCoord + vec2(pX, pY))).r;
    fragColor = vec4(vec3(r, g, b) * grain, pA);
}
