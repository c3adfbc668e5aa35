// Straight-alpha art drawn in a premultiplied-alpha pass.
void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    fragColor = vec4(src.rgb * src.a, src.a);
}
