// The title logo composite. The logo is drawn light on black into its own
// target: how bright a pixel is tells how much of the logo covers the scene
// there, so the black around it leaves the world and the title hero in view.
// "val" turns the logo's colours toward their negative, "alpha" fades it.
uniform float val;
uniform float alpha;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    float cover = clamp(max(src.r, max(src.g, src.b)), 0.0, 1.0);
    vec3 c = cover > 0.0 ? src.rgb / cover : vec3(0.0);
    c = mix(c, vec3(1.0) - c, clamp(val, 0.0, 1.0));
    fragColor = vec4(c, cover * src.a * alpha);
}
