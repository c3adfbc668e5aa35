#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

// The graphics services the game draws through: textures, render targets,
// blend and sampler states, shader effects with named parameters, a basic
// effect for indexed triangle lists, the sprite batch and the device.
// Everything here is backend-neutral; the video backend (sdl_gl or null)
// does the work behind it. GPU objects are made on the main thread only.

class VideoBackend;

class Texture2D {
public:
    Texture2D(int width, int height, uint32_t handle) : Width(width), Height(height), handle(handle) {}
    // A region of a shared page: a picture of its own size whose pixels lie
    // at `region` on the page. The sprite batch draws it from the page, so
    // pictures on one page batch together; source rectangles stay in the
    // region's own pixels. The page must outlive it. Wrapping samplers and
    // shader texture slots see the whole page: use regions for clamped
    // sprite drawing only.
    Texture2D(Texture2D* page, Rectangle region)
        : Width(region.Width), Height(region.Height), handle(page ? page->Handle() : 0), page(page),
          pageX(region.X), pageY(region.Y) {}
    virtual ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Replaces the pixels (RGBA8, Width * Height * 4 bytes). Main thread only.
    void SetData(const uint8_t* rgba);
    // Replaces the pixels of one rectangle (RGBA8, rect.Width * rect.Height * 4
    // bytes, top row first); a rectangle reaching outside is ignored. Main thread only.
    void SetData(const Rectangle& rect, const uint8_t* rgba);
    // Reads the pixels back (RGBA8, top row first). Used by tests.
    std::vector<uint8_t> GetData() const;

    const int Width, Height;
    uint32_t Handle() const { return handle; }
    Rectangle Bounds() const { return {0, 0, Width, Height}; }
    // The page a region lies on, or nullptr for a texture of its own.
    Texture2D* Page() const { return page; }
    int PageX() const { return pageX; }
    int PageY() const { return pageY; }

protected:
    uint32_t handle;

private:
    Texture2D* page = nullptr;
    int pageX = 0, pageY = 0;
};

class RenderTarget2D : public Texture2D {
public:
    RenderTarget2D(int width, int height);   // main thread only
};

enum class Blend { Zero, One, SourceColor, InverseSourceColor, SourceAlpha, InverseSourceAlpha,
                   DestinationColor, InverseDestinationColor, DestinationAlpha, InverseDestinationAlpha };
enum class BlendFunction { Add, Subtract, ReverseSubtract, Min, Max };

struct BlendState {
    Blend ColorSourceBlend = Blend::One, ColorDestinationBlend = Blend::Zero;
    BlendFunction ColorBlendFunction = BlendFunction::Add;
    Blend AlphaSourceBlend = Blend::One, AlphaDestinationBlend = Blend::Zero;
    BlendFunction AlphaBlendFunction = BlendFunction::Add;
    bool operator==(const BlendState&) const = default;

    static const BlendState Opaque;
    static const BlendState AlphaBlend;        // premultiplied alpha: One, InverseSourceAlpha
    static const BlendState NonPremultiplied;  // SourceAlpha, InverseSourceAlpha
    static const BlendState Additive;          // SourceAlpha, One
};

enum class TextureFilter { Point, Linear, Anisotropic };
enum class TextureAddressMode { Clamp, Wrap, Mirror };

struct SamplerState {
    TextureFilter Filter = TextureFilter::Linear;
    TextureAddressMode AddressU = TextureAddressMode::Clamp, AddressV = TextureAddressMode::Clamp;
    bool operator==(const SamplerState&) const = default;

    static const SamplerState LinearClamp;
    static const SamplerState LinearWrap;
    static const SamplerState PointClamp;
    static const SamplerState AnisotropicWrap;
};

enum class EffectParameterType { None, Bool, Float, Vector2, Vector3, Vector4, Matrix, Texture };

// One named uniform of an effect. Setting a value the declaration does not
// have (a name the shader lacks) writes one console line and is ignored.
class EffectParameter {
public:
    void SetValue(float v);
    void SetValue(bool v);
    void SetValue(Vector2 v);
    void SetValue(Vector3 v);
    void SetValue(Vector4 v);
    void SetValue(const Matrix& m);
    void SetValue(const float* values, int count);     // float array
    void SetValue(const Vector2* values, int count);   // vector arrays
    void SetValue(const Vector3* values, int count);
    void SetValue(const Vector4* values, int count);
    void SetValue(Texture2D* texture);

    std::string Name;
    EffectParameterType ParameterType = EffectParameterType::None;
    int Elements = 0;           // array length; 0 for a single value
    bool Exists = false;        // false for a name the effect does not declare

    // The values as set, as floats (a bool is 0 or 1); kept by every backend
    // so tests can read what a draw pass set.
    std::vector<float> values;
    Texture2D* texture = nullptr;
    int setCount = 0;           // how many times a value was set
    uint32_t version = 0;       // bumped on every set; lets the backend skip unchanged uploads

private:
    bool Accept(EffectParameterType type, int count);
    bool warned = false;
};

// A pixel shader applied to sprite-batch draws. Asset files are GLSL fragment
// shaders ("fx/main" -> "Content/fx/main.glsl"). The loader prepends
//   #version 330 core, in vec2 vTexCoord; in vec4 vColor; out vec4 fragColor;
//   uniform sampler2D Texture;   (the sprite's texture, slot 0)
// and the shader may declare `uniform sampler2D Texture1;` / `Texture2;` for the
// device's texture slots 1 and 2. Every other `uniform` line declares a named
// parameter (float, bool, vec2, vec3, vec4, mat4, and arrays of them).
class Effect {
public:
    Effect(std::string name, std::string source);
    virtual ~Effect();

    // Looks a parameter up; an unknown name gives a parameter that logs once
    // when set and is otherwise inert.
    EffectParameter& Parameters(const std::string& name);
    bool HasParameter(const std::string& name) const;

    const std::string name;
    const std::string source;          // the fragment shader as written in the asset
    std::map<std::string, EffectParameter> parameters;  // declared and unknown alike
    uint32_t program = 0;              // backend handle
    bool compiled = false;
    // Different for every effect made in this run, so a cached lookup never
    // mistakes a new effect at a reused address for the one it looked in.
    const uint64_t serial;
};

// A parameter name looked up once per effect rather than on every set: the
// callers that set parameters every frame keep one of these per name.
class EffectParameterRef {
public:
    explicit EffectParameterRef(const char* parameterName) : parameterName(parameterName) {}
    EffectParameter& In(Effect& effect) {
        if (effect.serial != serial || parameter == nullptr) {
            parameter = &effect.Parameters(parameterName);
            serial = effect.serial;
        }
        return *parameter;
    }

private:
    const char* parameterName;
    uint64_t serial = 0;
    EffectParameter* parameter = nullptr;
};

// One vertex of an indexed triangle list drawn with the basic effect.
struct VertexPositionColorTexture {
    Vector3 Position;
    Color Col;
    Vector2 TextureCoordinate;
};

// Fixed-function style effect for cloth, capes and robes: world, view and
// projection matrices, a texture and vertex colours.
class BasicEffect {
public:
    Matrix World, View, Projection;
    Texture2D* Texture = nullptr;
    bool TextureEnabled = false;
    bool VertexColorEnabled = false;
    BlendState blend = BlendState::AlphaBlend;
    SamplerState sampler = SamplerState::LinearClamp;

    // Draws `primitiveCount` triangles from the index list; triangles that
    // are counter-clockwise on the picture (into a target as onto the back
    // buffer) are culled.
    void DrawUserIndexedPrimitives(const VertexPositionColorTexture* vertices, int vertexCount,
                                   const uint16_t* indices, int primitiveCount);
};

struct DisplayMode {
    int Width = 0, Height = 0;
    bool operator==(const DisplayMode&) const = default;
};

struct Viewport {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// The one graphics device: render-target switching, clearing and the extra
// texture and sampler slots that effects read.
class GraphicsDevice {
public:
    // Sets the destination of later draws; nullptr is the back buffer. Ends
    // nothing on its own: a sprite batch must be ended first.
    void SetRenderTarget(RenderTarget2D* target);
    RenderTarget2D* GetRenderTarget() const { return currentTarget; }
    void Clear(Color color);

    Viewport GetViewport() const;
    // Waits until the GPU has done every draw handed to it (benchmarks time
    // the drawing itself this way); nothing on the null backend.
    void Finish();
    // What has been drawn to the back buffer this frame (RGBA8, top row first);
    // call before the frame is presented. Empty on the null backend.
    std::vector<uint8_t> GetBackBufferData(int& width, int& height) const;
    int BackBufferWidth() const;
    int BackBufferHeight() const;

    // Slots 1 and 2 feed Texture1 / Texture2 of an effect; slot 0 is the sprite's own.
    std::array<Texture2D*, 3> Textures{};
    std::array<SamplerState, 3> SamplerStates{SamplerState::LinearClamp, SamplerState::LinearClamp,
                                              SamplerState::LinearClamp};

private:
    RenderTarget2D* currentTarget = nullptr;
};

enum class SpriteSortMode { Deferred, Immediate };
enum class SpriteEffects { None = 0, FlipHorizontally = 1, FlipVertically = 2 };

// Sprite batch: Begin, many Draw calls, End. Draws are kept in submission
// order and sent to the backend in runs that share a texture.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();

    void Begin(SpriteSortMode sort = SpriteSortMode::Deferred, const BlendState& blend = BlendState::AlphaBlend,
               const SamplerState& sampler = SamplerState::LinearClamp, Effect* effect = nullptr,
               const Matrix* transform = nullptr);
    void End();
    bool IsBegun() const { return begun; }

    // Draw calls handed to the backend by every sprite batch since start
    // (one per run of sprites that share a texture): what a frame costs the GPU
    // driver. Main thread.
    inline static long long drawCalls = 0;

    // Texture region at a position: colour is clamped per channel to 0..1,
    // rotation in radians about `origin` (in source-rectangle pixels), scale
    // uniform or per axis, mirroring by `effects`. A null source is the whole texture.
    void Draw(Texture2D* texture, Vector2 position, const Rectangle* source, Color color, float rotation,
              Vector2 origin, Vector2 scale, SpriteEffects effects = SpriteEffects::None, float layerDepth = 0);
    void Draw(Texture2D* texture, Vector2 position, const Rectangle* source, Color color, float rotation,
              Vector2 origin, float scale, SpriteEffects effects = SpriteEffects::None, float layerDepth = 0);
    // Into a destination rectangle.
    void Draw(Texture2D* texture, const Rectangle& destination, const Rectangle* source, Color color,
              float rotation = 0, Vector2 origin = {}, SpriteEffects effects = SpriteEffects::None,
              float layerDepth = 0);
    void Draw(Texture2D* texture, Vector2 position, Color color);
    void Draw(Texture2D* texture, const Rectangle& destination, Color color);

    // One quad as the backend receives it: four corners, clockwise from top-left.
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };

private:
    void Push(Texture2D* texture, float x, float y, float w, float h, const Rectangle& src, Color color,
              float rotation, Vector2 origin, SpriteEffects effects);
    void Flush();

    bool begun = false;
    BlendState blend;
    SamplerState sampler;
    Effect* effect = nullptr;
    Matrix transform;
    bool hasTransform = false;
    std::vector<Vertex> vertices;        // 4 per sprite
    std::vector<Texture2D*> textures;    // 1 per sprite
};
