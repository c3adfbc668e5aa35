// Real pixels from the OpenGL backend, drawn into render targets and read
// back. Runs on SDL's offscreen video driver (Mesa through EGL), so no
// display is needed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/Content.h"
#include "platform/Game.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "gfx/SpriteTools.h"

namespace {

// Channels are ints, not bytes, so that differences can go negative and -1 can mark a pixel that
// was not there.
struct Rgba {
    int r, g, b, a;
};

std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Packed as 0xRRGGBBAA, so the last byte is alpha and BLACK is opaque.
constexpr uint32_t RED = 0xff0000ff, GREEN = 0x00ff00ff, BLUE = 0x0000ffff, WHITE = 0xffffffff,
                   BLACK = 0x000000ff;

// Shifts take the channels from the top byte down: GREEN, 0x00ff00ff, becomes (0, 255, 0, 255).
Rgba Unpack(uint32_t c) { return {int(c >> 24), int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)}; }
// Turns channels of 0 to 1 into the bytes expected in a target. Values outside the range are
// clamped first, and halves round away from zero: 0.5 gives 127.5 and so 128.
Rgba FromColor(float r, float g, float b, float a) {
    auto q = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {q(r), q(g), q(b), q(a)};
}

// Each test gets a fresh platform with a real OpenGL context. The usual path is MakeTexture for
// the source, StartTarget, a sprite batch or effect draw, EndTarget, and then At to read single
// pixels back for ExpectPixel.
struct GlPixels : ::testing::Test {
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before Init. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!Platform::Init(BackendKind::SdlGl))
            GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        // Not reached when the skip above returns. TearDown runs even then, so Reset and Shutdown
        // are also called after a start that failed.
        SpriteTools::Init();
    }
    void TearDown() override {
        SpriteTools::Reset();
        Platform::Shutdown();
    }

    // Pixels given as 0xRRGGBBAA, top row first.
    static std::unique_ptr<Texture2D> MakeTexture(int w, int h, const std::vector<uint32_t>& pixels) {
        // Bytes are written channel by channel in RGBA order. Copying the packed integers directly
        // would reverse the channels on a little-endian machine. The caller gives w * h pixels.
        std::vector<uint8_t> rgba;
        for (uint32_t p : pixels) {
            Rgba c = Unpack(p);
            rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)});
        }
        return std::make_unique<Texture2D>(w, h, Platform::Video().CreateTexture(w, h, rgba.data()));
    }

    // Fetches the whole texture on each call and picks one pixel, row 0 being the top. In a target
    // 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Past the end of the data it returns -1
    // in every channel, which no real pixel has. Keep x below the width, or the index lands in a
    // later row.
    static Rgba At(const Texture2D& t, int x, int y) {
        std::vector<uint8_t> d = t.GetData();
        size_t i = (size_t(y) * size_t(t.Width) + size_t(x)) * 4;
        if (i + 3 >= d.size())
            return {-1, -1, -1, -1};
        return {d[i], d[i + 1], d[i + 2], d[i + 3]};
    }

    // The target is bound first because Clear acts on whatever is bound.
    static void StartTarget(RenderTarget2D& rt, Color clear) {
        Platform::Device().SetRenderTarget(&rt);
        Platform::Device().Clear(clear);
    }
    // A null target sends drawing back to the back buffer, so the texture just drawn is no longer
    // bound when it is read.
    static void EndTarget() { Platform::Device().SetRenderTarget(nullptr); }
};

// The default tolerance of 2 allows for rounding in blending and shader arithmetic. Tests that
// only copy whole colours pass 0 and must match exactly.
void ExpectPixel(Rgba got, Rgba want, const std::string& what, int tolerance = 2) {
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        << what << ": got " << got << ", want " << want;
}

}  // namespace

TEST_F(GlPixels, EachBeginModeBlendsInItsOwnWay) {
    // Source (0.8, 0.4, 0.2) at alpha 0.5 over mid grey.
    struct Case {
        const char* name;
        void (*begin)();
        // With source s, its alpha a and grey d, alpha gives s * a + d * (1 - a), in red 0.4 +
        // 0.25 = 0.65. Premultiplied gives s + d * (1 - a), where red 1.05 clamps to 1. Additive
        // gives s * a + d = 0.9, and subtractive d - s * a = 0.1. The alpha channel follows the
        // same sums from a target alpha of 1, so subtractive leaves 1 - 0.25 = 0.75.
        Rgba want;
    } cases[] = {
        {"opaque", [] { SpriteTools::BeginOpaque(); }, FromColor(0.8f, 0.4f, 0.2f, 0.5f)},
        {"alpha", [] { SpriteTools::BeginAlpha(); }, FromColor(0.65f, 0.45f, 0.35f, 0.75f)},
        {"premultiplied", [] { SpriteTools::BeginPMAlpha(); }, FromColor(1.f, 0.65f, 0.45f, 1.f)},
        {"additive", [] { SpriteTools::BeginAdditive(); }, FromColor(0.9f, 0.7f, 0.6f, 1.f)},
        {"subtractive", [] { SpriteTools::BeginSubtractive(); }, FromColor(0.1f, 0.3f, 0.4f, 0.75f)},
    };
    auto white = MakeTexture(1, 1, {WHITE});
    RenderTarget2D rt(4, 4);
    for (const Case& c : cases) {
        // Cleared again for each case, so that every mode blends over the same grey and not over
        // the previous result.
        StartTarget(rt, Color(0.5f, 0.5f, 0.5f, 1));
        c.begin();
        SpriteTools::sprite->Draw(white.get(), Rectangle{0, 0, 4, 4}, Color(0.8f, 0.4f, 0.2f, 0.5f));
        SpriteTools::End();
        EndTarget();
        ExpectPixel(At(rt, 1, 2), c.want, c.name);
    }
}

TEST_F(GlPixels, ColoursAboveOneAreClampedBeforeBlending) {
    // Unclamped, red 2 at alpha 0.25 would take 0.5 off white; clamped it takes 0.25.
    auto white = MakeTexture(1, 1, {WHITE});
    RenderTarget2D rt(2, 2);
    StartTarget(rt, Color(1, 1, 1, 1));
    SpriteTools::BeginSubtractive();
    SpriteTools::sprite->Draw(white.get(), Rectangle{0, 0, 2, 2}, Color(2.f, 0.f, 0.f, 0.25f));
    SpriteTools::End();
    EndTarget();
    // Red is 1 - 1 * 0.25 = 0.75, green and blue lose nothing, and alpha is 1 - 0.25 * 0.25 =
    // 0.9375.
    ExpectPixel(At(rt, 0, 0), FromColor(0.75f, 1.f, 1.f, 0.9375f), "subtract red 2");
}

// OpenGL counts rows from the bottom while the game counts from the top, so upload, drawing and
// reading back must agree. Two targets are used in a row, and both are checked: if every pass
// flipped the picture, the second flip would undo the first and only the first target would show
// it.
TEST_F(GlPixels, TexturesAndRenderTargetsStayUprightThroughAChain) {
    auto quad = MakeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
    ExpectPixel(At(*quad, 1, 0), Unpack(GREEN), "uploaded texture reads back top row first", 0);

    RenderTarget2D a(2, 2), b(4, 4);
    StartTarget(a, Color::Black());
    // Opaque blending and point sampling copy texels unchanged, which is what lets the checks
    // below use a tolerance of 0.
    SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::PointClamp);
    SpriteTools::sprite->Draw(quad.get(), Vector2{0, 0}, Color::White());
    SpriteTools::End();
    // Binding the second target releases the first, which must not be drawn into while it is being
    // sampled.
    StartTarget(b, Color::Black());
    SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::PointClamp);
    // Enlarged to twice its size, each source pixel becomes a 2 x 2 block, so the four corners
    // carry the four colours.
    SpriteTools::sprite->Draw(&a, Rectangle{0, 0, 4, 4}, Color::White());
    SpriteTools::End();
    EndTarget();

    ExpectPixel(At(a, 0, 0), Unpack(RED), "first target, top left", 0);
    ExpectPixel(At(a, 0, 1), Unpack(BLUE), "first target, bottom left", 0);
    ExpectPixel(At(b, 0, 0), Unpack(RED), "second target, top left", 0);
    ExpectPixel(At(b, 3, 0), Unpack(GREEN), "second target, top right", 0);
    ExpectPixel(At(b, 0, 3), Unpack(BLUE), "second target, bottom left", 0);
    ExpectPixel(At(b, 3, 3), Unpack(WHITE), "second target, bottom right", 0);
}

TEST_F(GlPixels, MirroredDrawsMirror) {
    auto quad = MakeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
    struct Case {
        SpriteEffects fx;
        // Two opposite corners are enough to tell the cases apart. The rows are red, green over
        // blue, white; swapping the columns puts green at the top left and blue at the bottom
        // right, and swapping the rows does the reverse.
        uint32_t topLeft, bottomRight;
    } cases[] = {
        {SpriteEffects::None, RED, WHITE},
        {SpriteEffects::FlipHorizontally, GREEN, BLUE},
        {SpriteEffects::FlipVertically, BLUE, GREEN},
    };
    RenderTarget2D rt(2, 2);
    for (const Case& c : cases) {
        StartTarget(rt, Color::Black());
        SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::PointClamp);
        SpriteTools::sprite->Draw(quad.get(), Vector2{0, 0}, nullptr, Color::White(), 0, {}, 1.f, c.fx);
        SpriteTools::End();
        EndTarget();
        std::string what = "effects " + std::to_string(int(c.fx));
        ExpectPixel(At(rt, 0, 0), Unpack(c.topLeft), what + " top left", 0);
        ExpectPixel(At(rt, 1, 1), Unpack(c.bottomRight), what + " bottom right", 0);
    }
}

TEST_F(GlPixels, RotationTurnsAboutTheOrigin) {
    // A red|blue bar 8 x 2 px, its origin at the middle of its left edge, turned
    // a quarter clockwise at (16, 16): it hangs down from that point, red first.
    auto bar = MakeTexture(2, 1, {RED, BLUE});
    RenderTarget2D rt(32, 32);
    StartTarget(rt, Color::Black());
    SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::PointClamp);
    // The origin is in texture pixels, before scaling: (0, 0.5) is the middle of the left edge of
    // the 2 x 1 texture, and the scale (4, 2) makes the bar 8 x 2.
    SpriteTools::sprite->Draw(bar.get(), Vector2{16, 16}, nullptr, Color::White(), float(M_PI / 2),
                              Vector2{0, 0.5f}, Vector2{4, 2});
    SpriteTools::End();
    EndTarget();
    // After the turn the bar covers x 15 to 16 and y 16 to 23, with red in the first four rows and
    // blue in the last four.
    ExpectPixel(At(rt, 15, 17), Unpack(RED), "just below the origin", 0);
    ExpectPixel(At(rt, 16, 22), Unpack(BLUE), "far end", 0);
    ExpectPixel(At(rt, 16, 25), Unpack(BLACK), "past the end", 0);
    ExpectPixel(At(rt, 20, 16), Unpack(BLACK), "where the unturned bar would be", 0);
    ExpectPixel(At(rt, 16, 14), Unpack(BLACK), "above the origin", 0);
}

TEST_F(GlPixels, TheBatchTransformAppliesInRowVectorOrder) {
    // Scale by 2, then move 1 px right: a pixel drawn at (1, 1) covers x 3..4, y 2..3.
    auto white = MakeTexture(1, 1, {WHITE});
    // With row vectors the left factor applies first: the corner (1, 1) scales to (2, 2) and then
    // moves to (3, 2).
    Matrix transform = Matrix::CreateScale(2, 2, 1) * Matrix::CreateTranslation(1, 0, 0);
    RenderTarget2D rt(6, 6);
    StartTarget(rt, Color::Black());
    SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::PointClamp, nullptr,
                               &transform);
    SpriteTools::sprite->Draw(white.get(), Vector2{1, 1}, Color::White());
    SpriteTools::End();
    EndTarget();
    // Without the move the block would cover x 2 to 3, leaving this pixel black and turning the
    // one at (2, 3) white.
    ExpectPixel(At(rt, 4, 3), Unpack(WHITE), "scaled then moved", 0);
    ExpectPixel(At(rt, 2, 3), Unpack(BLACK), "left of it", 0);
    ExpectPixel(At(rt, 4, 1), Unpack(BLACK), "above it", 0);
}

TEST_F(GlPixels, SamplersWrapOrClamp) {
    // A source rectangle twice the texture's width repeats it or smears its edge.
    auto pair = MakeTexture(2, 1, {RED, BLUE});
    // Four target pixels sample the pair at u = 0.25, 0.75, 1.25 and 1.75. Wrapping turns 1.25
    // into 0.25, which is red; clamping holds it at the blue edge. The fourth pixel is blue either
    // way, so only the third tells the samplers apart.
    Rectangle source{0, 0, 4, 1};
    RenderTarget2D rt(4, 1);
    struct Case {
        SamplerState sampler;
        uint32_t third;
    } cases[] = {{{TextureFilter::Point, TextureAddressMode::Wrap, TextureAddressMode::Wrap}, RED},
                 {SamplerState::PointClamp, BLUE}};
    for (const Case& c : cases) {
        StartTarget(rt, Color::Black());
        SpriteTools::sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, c.sampler);
        SpriteTools::sprite->Draw(pair.get(), Vector2{0, 0}, &source, Color::White(), 0, {}, 1.f);
        SpriteTools::End();
        EndTarget();
        ExpectPixel(At(rt, 2, 0), Unpack(c.third), "third pixel", 0);
        ExpectPixel(At(rt, 3, 0), Unpack(BLUE), "fourth pixel", 0);
    }
}

TEST_F(GlPixels, EffectParametersReachTheShader) {
    // The source writes fragColor without declaring it, so the backend has to supply that
    // declaration when it compiles the effect.
    Effect fx("fx/test", R"(
uniform vec4 Tint;
uniform float Gain[2];
uniform bool UseShift;
uniform mat4 Shift;
void main() {
    fragColor = UseShift ? Shift * vec4(0.0, 0.0, 0.0, 1.0) : Tint * Gain[1];
}
)");
    std::string error;
    ASSERT_TRUE(Platform::Video().CompileEffect(fx, error)) << error;
    auto white = MakeTexture(1, 1, {WHITE});
    RenderTarget2D rt(2, 2);
    // Draws once with the parameter values of the moment and returns one pixel, so each call shows
    // what the shader received since the last change.
    auto drawWith = [&] {
        StartTarget(rt, Color::Black());
        SpriteTools::BeginOpaque(&fx);
        SpriteTools::sprite->Draw(white.get(), Rectangle{0, 0, 2, 2}, Color::White());
        SpriteTools::End();
        EndTarget();
        return At(rt, 1, 1);
    };

    // The first element is 0, so a shader that got only that one, or the wrong index, would draw
    // black.
    const float gain[2] = {0.f, 0.5f};
    fx.Parameters("Tint").SetValue(Vector4{1.f, 0.5f, 0.2f, 1.f});
    // The count is in array elements, not bytes.
    fx.Parameters("Gain").SetValue(gain, 2);
    ExpectPixel(drawWith(), FromColor(0.5f, 0.25f, 0.1f, 0.5f), "tint times the second gain");

    // A matrix keeps the game's row-vector order: the translation row comes out.
    fx.Parameters("UseShift").SetValue(true);
    // In GLSL the product with (0, 0, 0, 1) picks out the fourth column, which must therefore hold
    // the game's fourth row, (0.2, 0.4, 0.6, 1).
    fx.Parameters("Shift").SetValue(Matrix::CreateTranslation(0.2f, 0.4f, 0.6f));
    ExpectPixel(drawWith(), FromColor(0.2f, 0.4f, 0.6f, 1.f), "translation row");

    // Changed values are sent again on the next draw.
    fx.Parameters("UseShift").SetValue(false);
    fx.Parameters("Tint").SetValue(Vector4{0.f, 1.f, 0.f, 1.f});
    // Gain is not set again: 0.5 has to survive from the first draw to halve the new tint.
    ExpectPixel(drawWith(), FromColor(0.f, 0.5f, 0.f, 0.5f), "new tint");
}

TEST_F(GlPixels, EffectsReadTheDeviceTextureSlots) {
    // Texture and vTexCoord are used without a declaration, so the backend must supply them.
    // Texture is the sprite being drawn; Texture1 and Texture2 come from the device slots with
    // those numbers.
    Effect fx("fx/slots", R"(
uniform sampler2D Texture1;
uniform sampler2D Texture2;
void main() {
    fragColor = texture(Texture, vTexCoord) * texture(Texture1, vTexCoord) + texture(Texture2, vTexCoord);
}
)");
    std::string error;
    ASSERT_TRUE(Platform::Video().CompileEffect(fx, error)) << error;
    auto white = MakeTexture(1, 1, {WHITE});
    auto green = MakeTexture(1, 1, {GREEN});
    // Half blue with alpha 0, so adding it gives blue 128 and leaves the alpha of the product at
    // 255.
    auto blue = MakeTexture(1, 1, {0x00008000});
    Platform::Device().Textures[1] = green.get();
    Platform::Device().Textures[2] = blue.get();
    RenderTarget2D rt(2, 2);
    StartTarget(rt, Color::Black());
    SpriteTools::BeginOpaque(&fx);
    SpriteTools::sprite->Draw(white.get(), Rectangle{0, 0, 2, 2}, Color::White());
    SpriteTools::End();
    EndTarget();
    // The device outlives this test's textures, so the slots are emptied before the pointers in
    // them dangle.
    Platform::Device().Textures = {};
    ExpectPixel(At(rt, 0, 0), {0, 255, 128, 255}, "white x green + half blue");
}

TEST_F(GlPixels, BrokenShadersAndImpossibleTexturesFailCleanlyAndDrawingGoesOn) {
    Effect fx("fx/broken", "void main() { fragColor = missingValue; }\n");
    std::string error;
    EXPECT_FALSE(Platform::Video().CompileEffect(fx, error));
    EXPECT_FALSE(fx.compiled);
    // The error text must carry the compiler's own message, recognised here by the undeclared
    // name.
    EXPECT_NE(error.find("missingValue"), std::string::npos) << error;
    // 1 << 20 is 1048576 pixels across; a handle of 0 means that no texture was made.
    EXPECT_EQ(Platform::Video().CreateTexture(1 << 20, 1, nullptr), 0u) << "wider than any GPU takes";

    // A batch given the uncompiled effect draws plainly rather than failing.
    auto green = MakeTexture(1, 1, {GREEN});
    RenderTarget2D rt(1, 1);
    StartTarget(rt, Color::Black());
    SpriteTools::BeginOpaque(&fx);
    SpriteTools::sprite->Draw(green.get(), Rectangle{0, 0, 1, 1}, Color::White());
    SpriteTools::End();
    EndTarget();
    ExpectPixel(At(rt, 0, 0), Unpack(GREEN), "plain draw", 0);
}

TEST_F(GlPixels, BasicEffectDrawsIndexedTriangles) {
    // A red quad over the top half of a 4 x 4 target, in a y-down orthographic view.
    const Color red(1, 0, 0, 1);
    VertexPositionColorTexture v[4] = {{{0, 0, 0}, red, {0, 0}},
                                       {{4, 0, 0}, red, {1, 0}},
                                       {{4, 2, 0}, red, {1, 1}},
                                       {{0, 2, 0}, red, {0, 1}}};
    // Two triangles share the diagonal from vertex 0 to vertex 2 and together fill the quad.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    // Index 9 lies beyond the four vertices passed along with it.
    const uint16_t badIndices[3] = {0, 1, 9};
    BasicEffect fx;
    fx.VertexColorEnabled = true;
    // The bottom is given as 4 and the top as 0, which turns y downwards and makes one unit one
    // target pixel.
    fx.Projection = Matrix::CreateOrthographicOffCenter(0, 4, 4, 0, 0, 1);
    RenderTarget2D rt(4, 4);
    StartTarget(rt, Color::Black());
    // The last argument counts triangles, so 2 means that six indices are read.
    fx.DrawUserIndexedPrimitives(v, 4, indices, 2);
    fx.DrawUserIndexedPrimitives(v, 4, badIndices, 1);   // refused, not read out of bounds
    EndTarget();
    ExpectPixel(At(rt, 1, 0), Unpack(RED), "top half", 0);
    ExpectPixel(At(rt, 1, 3), Unpack(BLACK), "bottom half", 0);
}

// Cloth and robes draw from sheets that may be regions of a shared page: the
// effect samples the region's own pixels, not the page's corner.
TEST_F(GlPixels, BasicEffectSamplesATextureRegionFromItsPage) {
    auto page = MakeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
    Texture2D region(page.get(), Rectangle{1, 1, 1, 1});   // the white pixel
    const Color white(1, 1, 1, 1);
    VertexPositionColorTexture v[4] = {{{0, 0, 0}, white, {0, 0}},
                                       {{4, 0, 0}, white, {1, 0}},
                                       {{4, 4, 0}, white, {1, 1}},
                                       {{0, 4, 0}, white, {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    BasicEffect fx;
    // The texel is multiplied by the vertex colour; white vertices leave it unchanged.
    fx.TextureEnabled = true;
    fx.VertexColorEnabled = true;
    fx.Texture = &region;
    fx.sampler = SamplerState::PointClamp;
    fx.Projection = Matrix::CreateOrthographicOffCenter(0, 4, 4, 0, 0, 1);
    RenderTarget2D rt(4, 4);
    StartTarget(rt, Color::Black());
    fx.DrawUserIndexedPrimitives(v, 4, indices, 2);
    EndTarget();
    // This corner is the telling one: texture coordinates taken over the whole page would give red
    // here. The opposite corner would be white in both cases.
    ExpectPixel(At(rt, 0, 0), Unpack(WHITE), "region's pixel, top left", 0);
    ExpectPixel(At(rt, 3, 3), Unpack(WHITE), "region's pixel, bottom right", 0);
}

TEST_F(GlPixels, WorkerThreadsGetTexturesMadeOnTheMainThread) {
    // Written by the worker alone until join, after which the main thread may read it; the plain
    // pointer needs no lock.
    std::unique_ptr<Texture2D> made;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        const uint8_t pixel[4] = {10, 20, 30, 40};
        made = CreateTextureAnyThread(1, 1, pixel);
        made.reset();                   // released off the main thread: deleted later
        made = CreateTextureAnyThread(1, 1, pixel);
        done = true;
    });
    // An OpenGL context belongs to one thread, so the worker's requests wait in a queue for this
    // one. Joining first would leave them with nobody to carry them out.
    while (!done) {
        Platform::DrainMainThreadQueue();
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Platform::Video().PumpEvents());   // runs the deferred delete
    // Read after the deferred delete, so it also shows that releasing the first texture left the
    // second one intact.
    ExpectPixel(At(*made, 0, 0), {10, 20, 30, 40}, "worker's texture", 0);
}

TEST_F(GlPixels, TheBackBufferReadsBackUprightAtItsOwnSize) {
    GraphicsDeviceManager graphics;
    // Width and height differ so that a mix-up of the two would show in the size checks.
    graphics.PreferredBackBufferWidth = 64;
    graphics.PreferredBackBufferHeight = 32;
    graphics.ApplyChanges();
    Platform::Video().PumpEvents();
    auto red = MakeTexture(1, 1, {RED});
    RenderTarget2D unused(2, 2);
    Platform::Device().SetRenderTarget(nullptr);
    Platform::Device().Clear(Color::Black());
    SpriteTools::BeginAlpha();
    // The square covers only the top left corner. A picture read back upside down would have it at
    // (1, 30) instead of (1, 1).
    SpriteTools::sprite->Draw(red.get(), Rectangle{0, 0, 8, 8}, Color::White());
    SpriteTools::End();
    Platform::Device().SetRenderTarget(&unused);   // reading restores the current target
    int w = 0, h = 0;
    std::vector<uint8_t> px = Platform::Device().GetBackBufferData(w, h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    ASSERT_EQ(px.size(), size_t(64 * 32 * 4));
    // The back buffer comes as plain bytes and not as a texture, so the lookup that At does is
    // repeated here for a width of 64.
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(size_t(y) * 64 + size_t(x)) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    ExpectPixel(at(1, 1), Unpack(RED), "top left", 0);
    ExpectPixel(at(1, 30), Unpack(BLACK), "bottom left", 0);
    SpriteTools::BeginOpaque();
    // No target is bound between the read and this draw: the red must land in the small target
    // that was current before the read.
    SpriteTools::sprite->Draw(red.get(), Rectangle{0, 0, 2, 2}, Color::White());
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    ExpectPixel(At(unused, 1, 1), Unpack(RED), "drawn into the target after the read", 0);
    Platform::Video().Present();
}

TEST_F(GlPixels, WindowSizeAndDisplayModes) {
    GraphicsDeviceManager graphics;
    graphics.PreferredBackBufferWidth = 640;
    graphics.PreferredBackBufferHeight = 360;
    graphics.ApplyChanges();
    EXPECT_EQ(Platform::Device().BackBufferWidth(), 640);
    EXPECT_EQ(Platform::Device().BackBufferHeight(), 360);
    auto modes = graphics.SupportedDisplayModes();
    // Compares neighbours only: widths may not rise and no mode may repeat the one before it.
    // Starting at 1 makes an empty list or a single mode pass without a check.
    for (size_t i = 1; i < modes.size(); ++i) {
        EXPECT_NE(modes[i], modes[i - 1]);
        EXPECT_GE(modes[i - 1].Width, modes[i].Width);
    }
    Platform::Device().Clear(Color::Black());
    Platform::Video().Present();
    EXPECT_TRUE(Platform::Video().PumpEvents());
}
