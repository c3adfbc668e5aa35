// The title logo composite: colours turned toward their negative by "val",
// the whole faded by "alpha".
uniform float val;
uniform float alpha;

void main() {
    vec4 src = texture(Texture, vTexCoord) * vColor;
    vec3 c = mix(src.rgb, vec3(1.0) - src.rgb, clamp(val, 0.0, 1.0));
    fragColor = vec4(c, src.a * alpha);
}
