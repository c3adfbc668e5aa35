// A dying boss's tint: (r, g, b) added to the lit colour.
uniform float r;
uniform float g;
uniform float b;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    fragColor = vec4(clamp(src.rgb + vec3(r, g, b), 0.0, 1.0), src.a);
}
