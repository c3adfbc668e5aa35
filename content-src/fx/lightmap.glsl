// The darkness of an area: the light target (the sprite's texture) is white
// where no light falls; three layers of drifting cloud shadow from slot 1
// shade it, and the area's light-map strength and light factor scale it.
// Subtracted from the scene.
uniform sampler2D Texture1;
uniform float alpha;
uniform vec2 scroll;
uniform vec2 scroll2;
uniform vec2 scroll3;
uniform vec2 scrollDif;
uniform float lightFac;

void main() {
    vec3 light = texture(Texture, vTexCoord).rgb;
    vec2 world = vTexCoord * scrollDif;
    float c1 = texture(Texture1, (scroll + world) / 512.0).r;
    float c2 = texture(Texture1, (scroll2 + world * 0.5) / 512.0).r;
    float c3 = texture(Texture1, (scroll3 + world * 0.25) / 512.0).r;
    float cloud = 0.75 + 0.25 * (c1 + c2 + c3) / 3.0;
    // The area's light-map strength is how much light the dark takes away:
    // enough to close in on what no light falls on, never so much that it
    // swallows the scene and whoever walks in it.
    float strength = clamp(alpha * max(lightFac, 0.25), 0.0, 0.7);
    fragColor = vec4(light * cloud * strength, 1.0);
}
