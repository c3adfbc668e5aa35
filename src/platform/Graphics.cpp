/*
 * Carries textures, effects, device calls and sprite batches from game code to the video backend
 * behind Platform::Video(). An Effect scans its own GLSL source for uniforms, and the parameters
 * found there decide which values the SetValue overloads accept. A texture may be a region of a
 * larger page, so uploads, reads and draws shift its coordinates onto that page before they reach
 * the backend. SpriteBatch collects corners between Begin and End, and Flush then sends them in
 * runs that share a texture.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/Platform.h"
#include "platform/VideoBackend.h"

// ---- states -------------------------------------------------------------

const BlendState BlendState::Opaque{Blend::One, Blend::Zero, BlendFunction::Add,
                                    Blend::One, Blend::Zero, BlendFunction::Add};
// Expects colours already multiplied by their alpha: the source is added whole over the dimmed
// target. Colour 0.5 at alpha 0.5 over a target of 1.0 gives 0.5 + 1.0 * 0.5 = 1.0.
const BlendState BlendState::AlphaBlend{Blend::One, Blend::InverseSourceAlpha, BlendFunction::Add,
                                        Blend::One, Blend::InverseSourceAlpha, BlendFunction::Add};
const BlendState BlendState::NonPremultiplied{Blend::SourceAlpha, Blend::InverseSourceAlpha, BlendFunction::Add,
                                              Blend::SourceAlpha, Blend::InverseSourceAlpha, BlendFunction::Add};
// The target keeps its full value, so drawing can only brighten it; source alpha sets how much is
// added.
const BlendState BlendState::Additive{Blend::SourceAlpha, Blend::One, BlendFunction::Add,
                                      Blend::SourceAlpha, Blend::One, BlendFunction::Add};

const SamplerState SamplerState::LinearClamp{TextureFilter::Linear, TextureAddressMode::Clamp, TextureAddressMode::Clamp};
const SamplerState SamplerState::LinearWrap{TextureFilter::Linear, TextureAddressMode::Wrap, TextureAddressMode::Wrap};
const SamplerState SamplerState::PointClamp{TextureFilter::Point, TextureAddressMode::Clamp, TextureAddressMode::Clamp};
const SamplerState SamplerState::AnisotropicWrap{TextureFilter::Anisotropic, TextureAddressMode::Wrap,
                                                 TextureAddressMode::Wrap};

// ---- textures -----------------------------------------------------------

Texture2D::~Texture2D() {
    // A region's handle is its page's, which the page gives back.
    if (handle && !page && Platform::IsInitialised())
        Platform::Video().DestroyTexture(handle);
}

// A region goes through the rectangle overload, because a whole-texture update on its handle would
// address the page it shares with other pictures.
void Texture2D::SetData(const uint8_t* rgba) {
    if (page)
        SetData(Bounds(), rgba);
    else
        Platform::Video().UpdateTexture(handle, Width, Height, rgba);
}

void Texture2D::SetData(const Rectangle& r, const uint8_t* rgba) {
    // The limits are tested by subtraction, since r.X + r.Width could overflow for a huge X. A
    // rectangle that is partly outside is dropped whole, not clipped.
    if (!rgba || r.Width <= 0 || r.Height <= 0 || r.X < 0 || r.Y < 0 || r.X > Width - r.Width ||
        r.Y > Height - r.Height)
        return;
    // Moves the rectangle from region to page coordinates: X 4 in a region at pageX 128 becomes X
    // 132 on the page.
    if (page)
        page->SetData(Rectangle{r.X + pageX, r.Y + pageY, r.Width, r.Height}, rgba);
    else
        Platform::Video().UpdateTextureRegion(handle, r.X, r.Y, r.Width, r.Height, rgba);
}

std::vector<uint8_t> Texture2D::GetData() const {
    if (!page)
        return Platform::Video().ReadTexture(handle, Width, Height);
    // The region's rows of the page.
    return Platform::Video().ReadTextureRegion(handle, page->Width, page->Height, pageX, pageY, Width, Height);
}

// The backend handle is made first and given to the base class, whose destructor gives it back.
RenderTarget2D::RenderTarget2D(int width, int height)
    : Texture2D(width, height, Platform::Video().CreateRenderTarget(width, height)) {}

// ---- effects ------------------------------------------------------------

static std::string TypeName(EffectParameterType type, int elements) {
    const char* n = "value";
    switch (type) {
    case EffectParameterType::Bool: n = "bool"; break;
    case EffectParameterType::Float: n = "float"; break;
    case EffectParameterType::Vector2: n = "vec2"; break;
    case EffectParameterType::Vector3: n = "vec3"; break;
    case EffectParameterType::Vector4: n = "vec4"; break;
    case EffectParameterType::Matrix: n = "mat4"; break;
    case EffectParameterType::Texture: n = "texture"; break;
    case EffectParameterType::None: break;
    }
    // An array shows its size, as in "vec2[8]"; zero elements means a plain value and adds no
    // brackets.
    return elements > 0 ? std::string(n) + "[" + std::to_string(elements) + "]" : std::string(n);
}

// The gate that the SetValue overloads pass through: they store a value only when this returns
// true. A refused call leaves the old value and both counters as they were. The two kinds of
// refusal share one warned flag, so a parameter logs at most once however often it is set.
bool EffectParameter::Accept(EffectParameterType type, int count) {
    if (!Exists) {
        if (!warned) {
            Platform::Log("Effect parameter not found: " + Name);
            warned = true;
        }
        return false;
    }
    // An array takes a partial fill: float[4] accepts 1 to 4 floats and refuses 5. A plain uniform
    // needs a count of exactly 1, which a pointer overload can also supply.
    bool fits = type == ParameterType && (Elements > 0 ? count >= 1 && count <= Elements : count == 1);
    if (!fits) {
        // The shader would receive nothing: say so once, as for a missing name.
        if (!warned) {
            Platform::Log("Effect parameter " + Name + " is a " + TypeName(ParameterType, Elements) +
                                   ", not a " + TypeName(type, count > 1 ? count : 0) + ": value ignored");
            warned = true;
        }
        return false;
    }
    // Both counters rise on each accepted call, even when the new value equals the old one.
    ++setCount;
    ++version;
    return true;
}

void EffectParameter::SetValue(float v) {
    if (Accept(EffectParameterType::Float, 1)) values.assign({v});
}
void EffectParameter::SetValue(bool v) {
    // Booleans are kept as 1 or 0 in the same float list as the other values.
    if (Accept(EffectParameterType::Bool, 1)) values.assign({v ? 1.f : 0.f});
}
void EffectParameter::SetValue(Vector2 v) {
    if (Accept(EffectParameterType::Vector2, 1)) values.assign({v.X, v.Y});
}
void EffectParameter::SetValue(Vector3 v) {
    if (Accept(EffectParameterType::Vector3, 1)) values.assign({v.X, v.Y, v.Z});
}
void EffectParameter::SetValue(Vector4 v) {
    if (Accept(EffectParameterType::Vector4, 1)) values.assign({v.X, v.Y, v.Z, v.W});
}
// Copies the 16 floats in memory order, row index first, with no transpose here.
void EffectParameter::SetValue(const Matrix& m) {
    if (Accept(EffectParameterType::Matrix, 1)) values.assign(&m.M[0][0], &m.M[0][0] + 16);
}
void EffectParameter::SetValue(const float* v, int count) {
    if (Accept(EffectParameterType::Float, count)) values.assign(v, v + std::max(0, count));
}
// Stores the elements packed with no padding, so three vectors become six floats. The list is
// rebuilt on each call, so a shorter array leaves nothing behind from a longer one.
void EffectParameter::SetValue(const Vector2* v, int count) {
    if (!Accept(EffectParameterType::Vector2, count)) return;
    values.clear();
    for (int i = 0; i < count; ++i) values.insert(values.end(), {v[i].X, v[i].Y});
}
void EffectParameter::SetValue(const Vector3* v, int count) {
    if (!Accept(EffectParameterType::Vector3, count)) return;
    values.clear();
    for (int i = 0; i < count; ++i) values.insert(values.end(), {v[i].X, v[i].Y, v[i].Z});
}
void EffectParameter::SetValue(const Vector4* v, int count) {
    if (!Accept(EffectParameterType::Vector4, count)) return;
    values.clear();
    for (int i = 0; i < count; ++i) values.insert(values.end(), {v[i].X, v[i].Y, v[i].Z, v[i].W});
}
// Only the pointer is stored, in its own field; the float list is not touched.
void EffectParameter::SetValue(Texture2D* t) {
    if (Accept(EffectParameterType::Texture, 1)) texture = t;
}

namespace {

// One uniform found in the source; elements stays 0 when it is not an array.
struct UniformDecl {
    std::string type, name;
    int elements = 0;
};

// Finds every `uniform <type> <name>;` and `uniform <type> <name>[N];` of a
// GLSL source, skipping comments and precision qualifiers. Array sizes are
// bounded so a damaged asset cannot ask for absurd uploads.
std::vector<UniformDecl> ScanUniforms(const std::string& src) {
    constexpr int MAX_ELEMENTS = 4096;
    // Comments become spaces so that tokens on either side stay apart.
    std::string code = src;
    // Stops one character early because each test looks at a pair. A line comment is blanked up to
    // its newline, which stays as a separator.
    for (size_t i = 0; i + 1 < code.size();) {
        if (code[i] == '/' && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n')
                code[i++] = ' ';
        } else if (code[i] == '/' && code[i + 1] == '*') {
            code[i] = code[i + 1] = ' ';
            i += 2;
            // A block comment that is never closed is blanked to the end of the source, and the
            // bounds checks keep the scan inside the string.
            while (i < code.size() && !(code[i] == '*' && i + 1 < code.size() && code[i + 1] == '/'))
                code[i++] = ' ';
            for (int k = 0; k < 2 && i < code.size(); ++k)
                code[i++] = ' ';
        } else {
            ++i;
        }
    }
    std::vector<std::string> tokens;
    for (size_t i = 0; i < code.size();) {
        // The character tests need a non-negative value, and a plain char may be negative for
        // bytes above 127.
        unsigned char c = static_cast<unsigned char>(code[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            size_t j = i;
            while (j < code.size() && (std::isalnum(static_cast<unsigned char>(code[j])) || code[j] == '_'))
                ++j;
            tokens.push_back(code.substr(i, j - i));
            i = j;
        } else {
            // Each punctuation character becomes a token of its own, so "uOffsets[8];" splits into
            // uOffsets, [, 8, ] and ;.
            tokens.emplace_back(1, code[i]);
            ++i;
        }
    }
    auto isName = [](const std::string& t) {
        return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
    };
    std::vector<UniformDecl> out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "uniform")
            continue;
        size_t k = i + 1;
        while (k < tokens.size() && (tokens[k] == "lowp" || tokens[k] == "mediump" || tokens[k] == "highp"))
            ++k;
        // Requires a token after the name as well, so that the reads of tokens[k] below stay in
        // range.
        if (k + 2 >= tokens.size() || !isName(tokens[k]) || !isName(tokens[k + 1]))
            continue;
        UniformDecl d{tokens[k], tokens[k + 1], 0};
        k += 2;
        if (tokens[k] == "[") {
            // With k on the opening bracket, k + 3 is the token after the closing one; it must
            // exist for the semicolon test.
            if (k + 3 >= tokens.size() || tokens[k + 2] != "]")
                continue;
            const std::string& n = tokens[k + 1];
            // Only a literal size is taken, so an array sized by a named constant is skipped. Six
            // digits at most keep std::stoi within int range.
            if (n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), [](char ch) {
                    return ch >= '0' && ch <= '9';
                }))
                continue;
            // A declared size of 5000 is recorded as 4096.
            d.elements = std::min(std::stoi(n), MAX_ELEMENTS);
            k += 3;
        }
        // Only a semicolon completes a declaration. One that goes on with a comma or an initial
        // value is left out.
        if (tokens[k] == ";")
            out.push_back(std::move(d));
    }
    return out;
}

}  // namespace

// Atomic, so effects built on different threads still get distinct serial numbers, starting at 1.
static std::atomic<uint64_t> nextEffectSerial{1};

Effect::Effect(std::string name_, std::string source_)
    : name(std::move(name_)), source(std::move(source_)), serial(nextEffectSerial++) {
    // Scans the member, because the constructor argument has already been moved from.
    for (const UniformDecl& d : ScanUniforms(source)) {
        // A type not listed here, such as int, stays None. The parameter then exists, but no
        // SetValue overload offers None, so setting it is refused and logged.
        EffectParameterType t = EffectParameterType::None;
        if (d.type == "float") t = EffectParameterType::Float;
        else if (d.type == "bool") t = EffectParameterType::Bool;
        else if (d.type == "vec2") t = EffectParameterType::Vector2;
        else if (d.type == "vec3") t = EffectParameterType::Vector3;
        else if (d.type == "vec4") t = EffectParameterType::Vector4;
        else if (d.type == "mat4") t = EffectParameterType::Matrix;
        else if (d.type == "sampler2D") t = EffectParameterType::Texture;
        // A name declared twice, say in two preprocessor branches, shares one entry, and the later
        // declaration sets its type and size.
        EffectParameter& p = parameters[d.name];
        p.Name = d.name;
        p.ParameterType = t;
        p.Elements = d.elements;
        p.Exists = true;
    }
}

Effect::~Effect() {
    // The backend is asked to release only what it compiled, and only while the platform is still
    // up; an effect may outlive it.
    if (compiled && Platform::IsInitialised())
        Platform::Video().DestroyEffect(*this);
}

// Looks a parameter up and never fails: an unknown name gets a placeholder whose setters store
// nothing. The placeholder stays in the map, so later lookups find the same one and its warned
// flag holds the log to one line.
EffectParameter& Effect::Parameters(const std::string& pname) {
    auto it = parameters.find(pname);
    if (it != parameters.end())
        return it->second;
    EffectParameter& p = parameters[pname];
    // The effect's name goes in front so the log line tells which effect lacks the parameter.
    p.Name = name + "." + pname;
    p.Exists = false;
    return p;
}

bool Effect::HasParameter(const std::string& pname) const {
    auto it = parameters.find(pname);
    // Finding an entry is not enough, since Parameters also leaves placeholders for names the
    // shader does not declare.
    return it != parameters.end() && it->second.Exists;
}

void BasicEffect::DrawUserIndexedPrimitives(const VertexPositionColorTexture* vertices, int vertexCount,
                                            const uint16_t* indices, int primitiveCount) {
    if (!vertices || !indices || vertexCount <= 0 || primitiveCount <= 0)
        return;
    // A texture that is a region of a shared page is sampled from the page:
    // its coordinates, given over the region, are moved onto the page.
    const Texture2D* page = Texture ? Texture->Page() : nullptr;
    // The size test keeps the divisions below from dividing by zero.
    if (page && page->Width > 0 && page->Height > 0) {
        // A per-thread copy leaves the caller's vertices unchanged and reuses its memory between
        // calls. Its contents last only until the next such draw on the same thread.
        static thread_local std::vector<VertexPositionColorTexture> onPage;
        onPage.assign(vertices, vertices + vertexCount);
        for (VertexPositionColorTexture& v : onPage) {
            // For a region 64 wide at PageX 128 on a page 512 wide, coordinate 0.5 becomes (128 +
            // 32) / 512 = 0.3125. Coordinates outside 0 to 1 would land on neighbouring parts of
            // the page.
            v.TextureCoordinate.X = (Texture->PageX() + v.TextureCoordinate.X * Texture->Width) / page->Width;
            v.TextureCoordinate.Y = (Texture->PageY() + v.TextureCoordinate.Y * Texture->Height) / page->Height;
        }
        vertices = onPage.data();
    }
    IndexedDrawCall call{vertices, vertexCount, indices, primitiveCount, this};
    Platform::Video().DrawIndexed(call);
}

// ---- device -------------------------------------------------------------

void GraphicsDevice::SetRenderTarget(RenderTarget2D* target) {
    // Remembered for GetViewport, where null stands for the back buffer.
    currentTarget = target;
    Platform::Video().SetRenderTarget(target);
}

void GraphicsDevice::Clear(Color color) { Platform::Video().Clear(color); }

void GraphicsDevice::Finish() { Platform::Video().Finish(); }

std::vector<uint8_t> GraphicsDevice::GetBackBufferData(int& width, int& height) const {
    return Platform::Video().ReadBackBuffer(width, height);
}

int GraphicsDevice::BackBufferWidth() const { return Platform::Video().BackBufferWidth(); }
int GraphicsDevice::BackBufferHeight() const { return Platform::Video().BackBufferHeight(); }

Viewport GraphicsDevice::GetViewport() const {
    if (currentTarget)
        return {0, 0, currentTarget->Width, currentTarget->Height};
    return {0, 0, BackBufferWidth(), BackBufferHeight()};
}

// ---- sprite batch -------------------------------------------------------

SpriteBatch::SpriteBatch() {
    // Room for 2048 sprites at four corners each, with one texture entry per sprite. Larger
    // batches still work; the vectors grow.
    vertices.reserve(4 * 2048);
    textures.reserve(2048);
}

SpriteBatch::~SpriteBatch() = default;

// Stores the state that the whole batch is drawn with. The sort mode is ignored: sprites go out in
// the order they were drawn. States and matrix are copied, but the effect is kept as a pointer and
// must live until End.
void SpriteBatch::Begin(SpriteSortMode, const BlendState& b, const SamplerState& s, Effect* e, const Matrix* t) {
    if (begun) {
        Platform::Log("SpriteBatch.Begin called twice; ending the first batch");
        // Ending here, before the fields below are overwritten, draws the first batch with its own
        // states.
        End();
    }
    begun = true;
    blend = b;
    sampler = s;
    effect = e;
    hasTransform = t != nullptr;
    transform = t ? *t : Matrix::Identity();
    vertices.clear();
    textures.clear();
}

void SpriteBatch::End() {
    if (!begun)
        return;
    Flush();
    begun = false;
    // Drops the pointer, so no effect is held between batches.
    effect = nullptr;
}

// NaN fails both comparisons and reaches the v != v test, which turns it into 0.
static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : (v != v ? 0 : v)); }

// Turns one sprite into four corners plus one texture entry; the Draw overloads end here. x and y
// say where the origin lands, w and h are the drawn size, and origin is in source pixels. Outside
// Begin and End the sprite is silently dropped.
void SpriteBatch::Push(Texture2D* tex, float x, float y, float w, float h, const Rectangle& srcIn, Color c,
                       float rotation, Vector2 origin, SpriteEffects fx) {
    if (!begun || !tex)
        return;
    // A region draws from its page, so neighbours on one page share a draw call.
    Rectangle src = srcIn;
    if (Texture2D* page = tex->Page()) {
        src.X += tex->PageX();
        src.Y += tex->PageY();
        tex = page;
    }
    // Corners relative to the origin, then rotated and placed.
    float sx = (w / (src.Width ? float(src.Width) : 1.f));
    // These factors bring the origin from source to drawn pixels: a source 32 wide drawn 64 wide
    // scales by 2, so an origin of 16 becomes 32. An empty source divides by 1 instead of 0.
    float sy = (h / (src.Height ? float(src.Height) : 1.f));
    float ox = origin.X * sx, oy = origin.Y * sy;
    float cs = 1, sn = 0;
    if (rotation != 0) {
        cs = std::cos(rotation);
        sn = std::sin(rotation);
    }
    // Corners run top left, top right, bottom right, bottom left; the us and vs arrays below must
    // keep the same order.
    const float cx[4] = {-ox, w - ox, w - ox, -ox};
    const float cy[4] = {-oy, -oy, h - oy, h - oy};
    // tex is the page by now if the sprite was a region, so the division uses the page's size: X
    // 32 on a width of 256 gives 0.125.
    float u0 = float(src.X) / tex->Width, u1 = float(src.X + src.Width) / tex->Width;
    float v0 = float(src.Y) / tex->Height, v1 = float(src.Y + src.Height) / tex->Height;
    // The flip values are tested as bits, so both can apply at once. Only texture coordinates
    // swap; the corners stay where they are.
    if (static_cast<int>(fx) & static_cast<int>(SpriteEffects::FlipHorizontally)) std::swap(u0, u1);
    if (static_cast<int>(fx) & static_cast<int>(SpriteEffects::FlipVertically)) std::swap(v0, v1);
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    Color k{Clamp01(c.R), Clamp01(c.G), Clamp01(c.B), Clamp01(c.A)};
    for (int i = 0; i < 4; ++i) {
        // As y points down, a positive angle turns clockwise on screen: a corner at (10, 0) turned
        // by a quarter circle lands at (0, 10), below the origin.
        float px = x + cx[i] * cs - cy[i] * sn;
        float py = y + cx[i] * sn + cy[i] * cs;
        vertices.push_back({px, py, us[i], vs[i], k.R, k.G, k.B, k.A});
    }
    // Exactly one entry per four vertices; Flush relies on this to find a sprite's corners.
    textures.push_back(tex);
}

// Draws at a position with a separate scale for each axis. The last argument, the depth, has no
// effect on order. A null source means the whole texture.
void SpriteBatch::Draw(Texture2D* tex, Vector2 pos, const Rectangle* source, Color color, float rotation,
                       Vector2 origin, Vector2 scale, SpriteEffects fx, float) {
    if (!tex) return;
    Rectangle src = source ? *source : tex->Bounds();
    // Mirroring flips the picture about the rectangle's centre; the origin
    // stays where it was given, as the sprite batch of the framework does.
    Push(tex, pos.X, pos.Y, src.Width * scale.X, src.Height * scale.Y, src, color, rotation, origin, fx);
}

void SpriteBatch::Draw(Texture2D* tex, Vector2 pos, const Rectangle* source, Color color, float rotation,
                       Vector2 origin, float scale, SpriteEffects fx, float depth) {
    Draw(tex, pos, source, color, rotation, origin, Vector2{scale, scale}, fx, depth);
}

// Stretches the source to the size of dst, whose X and Y place the origin, not always the top left
// corner. With origin (16, 16) in a 32 x 32 source, a dst of 100 x 50 at (200, 100) is centred on
// that point.
void SpriteBatch::Draw(Texture2D* tex, const Rectangle& dst, const Rectangle* source, Color color, float rotation,
                       Vector2 origin, SpriteEffects fx, float) {
    if (!tex) return;
    Rectangle src = source ? *source : tex->Bounds();
    Push(tex, float(dst.X), float(dst.Y), float(dst.Width), float(dst.Height), src, color, rotation, origin, fx);
}

void SpriteBatch::Draw(Texture2D* tex, Vector2 pos, Color color) {
    Draw(tex, pos, nullptr, color, 0, {}, 1.f);
}

void SpriteBatch::Draw(Texture2D* tex, const Rectangle& dst, Color color) {
    Draw(tex, dst, nullptr, color);
}

// Sends the collected sprites, one draw call for each run of equal textures. Only neighbours are
// merged, which keeps the drawing order for overlapping sprites: textures A A B A make three
// calls, not two.
void SpriteBatch::Flush() {
    size_t count = textures.size();
    size_t start = 0;
    GraphicsDevice& dev = Platform::Device();
    while (start < count) {
        size_t end = start + 1;
        while (end < count && textures[end] == textures[start])
            ++end;
        SpriteDrawCall call;
        // Points into the batch's own vector, so the vertices must stay in place until the loop is
        // done.
        call.vertices = vertices.data() + 4 * start;
        call.spriteCount = static_cast<int>(end - start);
        call.texture = textures[start];
        call.blend = blend;
        call.sampler = sampler;
        call.effect = effect;
        call.transform = transform;
        // The device's extra textures and samplers are read now, at the end of the batch, so their
        // setting at End counts, not the one at each Draw.
        call.slots = dev.Textures;
        call.slotSamplers = dev.SamplerStates;
        Platform::Video().DrawSprites(call);
        ++drawCalls;
        start = end;
    }
    // Empties the lists but keeps their memory for the next batch.
    vertices.clear();
    textures.clear();
}
