#pragma once

// GLSL sources of the OpenGL video backend.
//
// Positions arrive in target pixels (y down). `uProj` turns them into clip
// space: x * uProj.x + uProj.z, y * uProj.y + uProj.w. The backend picks its
// signs per destination so that whatever is drawn into a render target lands
// in its texture with the top row first, exactly as an uploaded picture does.
namespace GlShaders {

inline constexpr const char* SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
uniform vec4 uProj;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vec4 p = uTransform * vec4(aPosition, 0.0, 1.0);
    gl_Position = vec4(p.x * uProj.x + uProj.z, p.y * uProj.y + uProj.w, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// Put before an effect's fragment shader. `#line 1` keeps the compiler's line
// numbers those of the asset file.
inline constexpr const char* EFFECT_PRELUDE = "#version 330 core\n"
                                              "in vec2 vTexCoord;\n"
                                              "in vec4 vColor;\n"
                                              "out vec4 fragColor;\n";
inline constexpr const char* EFFECT_TEXTURE_DECL = "uniform sampler2D Texture;\n";

inline constexpr const char* SPRITE_FRAGMENT = R"(
void main() {
    fragColor = texture(Texture, vTexCoord) * vColor;
}
)";

// The basic effect: world * view * projection in one matrix, then the same
// per-destination flip of y as the sprites.
inline constexpr const char* BASIC_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uWorldViewProj;
uniform float uFlipY;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vec4 p = uWorldViewProj * vec4(aPosition, 1.0);
    p.y *= uFlipY;
    gl_Position = p;
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

inline constexpr const char* BASIC_FRAGMENT = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D Texture;
uniform bool uTextureEnabled;
uniform bool uVertexColorEnabled;
void main() {
    vec4 c = uTextureEnabled ? texture(Texture, vTexCoord) : vec4(1.0);
    if (uVertexColorEnabled)
        c *= vColor;
    fragColor = c;
}
)";

}  // namespace GlShaders
