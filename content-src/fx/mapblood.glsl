// A stained map layer: the layer (premultiplied) with the stains of slot 1
// (their green channel is the amount) laid only where the layer drew, in a
// blood red whose saturation and strength the area sets.
uniform sampler2D Texture1;
uniform float a;
uniform float bloodSat;
uniform float bloodAlpha;

void main() {
    vec4 layer = texture(Texture, vTexCoord) * vColor;
    float amount = clamp(texture(Texture1, vTexCoord).g, 0.0, 1.0) * bloodAlpha;
    vec3 red = vec3(0.45, 0.03, 0.02);
    vec3 dull = vec3(dot(red, vec3(0.3, 0.59, 0.11)));
    vec3 blood = mix(dull, red, bloodSat) * (layer.rgb + layer.a * 0.3);
    vec3 c = mix(layer.rgb, blood, amount * layer.a);
    fragColor = vec4(c, layer.a) * a;
}
