// The under-pass of a monster that holds a player's lost orul: the body's
// silhouette in (r, g, b), its alpha thinned by v.
uniform float r;
uniform float g;
uniform float b;
uniform float v;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    fragColor = vec4(r, g, b, src.a * clamp(1.0 - v, 0.0, 1.0));
}
