// A round window: what lies outside the circle (centre and radius in
// texture coordinates) fades out over "feather".
uniform float cx;
uniform float cy;
uniform float radius;
uniform float feather;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float d = distance(vTexCoord, vec2(cx, cy));
    float keep = 1.0 - smoothstep(radius, radius + max(feather, 0.0001), d);
    fragColor = vec4(src.rgb, src.a * keep);
}
