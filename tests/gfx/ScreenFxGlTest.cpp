// The screen effects on real OpenGL (SDL's offscreen driver): every effect
// compiles with exactly its parameters, the bloom spreads light, the grading
// tells the areas apart and the light map darkens all but the lit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gfx/BloomComponent.h"
#include "gfx/SpriteTools.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

// Channels are widened from bytes to int, so the sums and differences taken in the checks can
// neither wrap nor turn unsigned.
struct Rgb {
    int r, g, b;
};

// Every test gets its own platform, sprite batch, content manager and scroll state, and gives them
// all back afterwards. The effects under test keep their settings in static members, so TearDown
// resets those too, or one test's settings would reach the next.
class ScreenFxGl : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver name when its video part starts, so the variable has to be set
        // before Platform::Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The skip returns from SetUp at once and the test body is not run, but gtest still calls
        // TearDown.
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        SpriteTools::Init();
        content = std::make_unique<ContentManager>("Content");
        ScrollManager::Init(nullptr, Vector2{64, 64});
    }
    void TearDown() override {
        // After a skipped SetUp nothing was created, so there is nothing to release.
        if (!Platform::IsInitialised()) return;
        // Targets, effects and textures belong to the graphics context, so they go first and
        // Platform::Shutdown comes last.
        BloomComponent::ReleaseTargs();
        BloomComponent::Reset();
        GlowMgr::Reset();
        LayerTintCatalog::Reset();
        ScrollManager::Reset();
        content.reset();
        SpriteTools::Reset();
        Platform::Shutdown();
    }
    // Reads the whole texture back and picks one pixel from rows of four bytes each. In a 64-wide
    // target, (38, 32) starts at byte (32 * 64 + 38) * 4 = 8344. x and y must lie inside the
    // texture, as nothing checks them.
    static Rgb At(const Texture2D& t, int x, int y) {
        std::vector<uint8_t> d = t.GetData();
        size_t i = (size_t(y) * size_t(t.Width) + size_t(x)) * 4;
        return {d[i], d[i + 1], d[i + 2]};
    }
    // A target of one colour with an optional square of another in its middle.
    static std::unique_ptr<RenderTarget2D> Scene(Color back, Color square, int half, Texture2D* white) {
        auto t = std::make_unique<RenderTarget2D>(64, 64);
        Platform::Device().SetRenderTarget(t.get());
        Platform::Device().Clear(back);
        // The square is centred on (32, 32) with sides of 2 * half, so half = 3 covers pixels 29
        // to 34 on both axes. With half = 0 the target keeps its plain back colour and white is
        // not used.
        if (half > 0) {
            SpriteTools::BeginOpaque();
            SpriteTools::sprite->Draw(white, Rectangle{32 - half, 32 - half, 2 * half, 2 * half}, square);
            SpriteTools::End();
        }
        // The target is unbound before it is handed out, because the callers go on to sample it as
        // a texture or read it back.
        Platform::Device().SetRenderTarget(nullptr);
        return t;
    }
    // A single white texel can be stretched over any rectangle, and the draw colour then decides
    // the result alone.
    std::unique_ptr<Texture2D> White() {
        const uint8_t px[4] = {255, 255, 255, 255};
        return std::make_unique<Texture2D>(1, 1, Platform::Video().CreateTexture(1, 1, px));
    }
    std::unique_ptr<ContentManager> content;
};

TEST_F(ScreenFxGl, EveryEffectCompilesWithExactlyItsParameters) {
    const std::map<std::string, std::set<std::string>> effects = {
        {"fx/bloom/BloomExtract", {"BloomThreshold"}},
        {"fx/bloom/GaussianBlur", {"SampleWeights", "SampleOffsets"}},
        {"fx/bloom/BloomCombine",
         {"BloomIntensity", "BaseIntensity", "BloomSaturation", "BaseSaturation", "BloomVignette", "floorVal",
          "lightFac", "lightBlue", "lightRed", "lightThresh", "lightDesat", "darkBlur"}},
        {"fx/bloom/RedBloomCombine", {"BloomIntensity", "BaseIntensity", "BloomSaturation", "BaseSaturation"}},
        {"fx/water", {"horizon", "delta", "theta"}},
        {"fx/mapblood", {"a", "bloodSat", "bloodAlpha"}},
        {"fx/refract", {}},
        {"fx/orulchar", {"r", "g", "b", "v"}},
        {"fx/hittint", {"r", "g", "b", "p"}},
        {"fx/gorify", {"val"}},
        {"fx/metalgorify", {"val"}},
        {"fx/glowingdeath", {"varIdx", "texTL", "texBR", "val"}},
        {"fx/tint", {"r", "g", "b"}},
        {"fx/weapongore",
         {"val", "texSize", "origin", "gradstart", "gradend", "elemEnable", "elemColor", "elemHaze", "elemFac"}},
        {"fx/blast", {"center", "outFac", "alpha"}},
        {"fx/lightmap", {"alpha", "scroll", "scroll2", "scroll3", "scrollDif", "lightFac"}},
        {"fx/parchment", {"pX", "pY", "pA", "r", "g", "b"}},
        {"fx/gameparch", {"baseFac", "parchFac", "h", "frame"}},
        {"fx/main",
         {"tR", "tG", "tB", "bR", "bG", "bB", "k", "kcube", "brite", "burnR", "burnG", "burnB", "gamma"}},
    };
    for (const auto& [name, params] : effects) {
        // The pointer is asserted before use, since the checks below dereference it.
        Effect* e = content->LoadEffect(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->compiled) << name;
        // Comparing whole sets catches a parameter missing from the shader as well as one the list
        // does not know. Textures are left out, which is why fx/refract is expected to have an
        // empty set.
        std::set<std::string> declared;
        for (const auto& [pname, p] : e->parameters)
            if (p.Exists && p.ParameterType != EffectParameterType::Texture) declared.insert(pname);
        EXPECT_EQ(declared, params) << name;
    }
    // The blur declares an odd tap count: the centre and whole pairs.
    EXPECT_EQ(content->LoadEffect("fx/bloom/GaussianBlur")->Parameters("SampleWeights").Elements % 2, 1);
}

TEST_F(ScreenFxGl, AWhitePixelBloomsOntoItsNeighbours) {
    ASSERT_TRUE(BloomComponent::Init(content.get()));
    BloomComponent::CreateTargs();
    auto white = White();
    auto scene = Scene(Color::Black(), Color::White(), 3, white.get());   // 6 x 6 px of light
    auto light = Scene(Color::White(), Color::White(), 0, white.get());
    auto goal = std::make_unique<RenderTarget2D>(64, 64);
    // White passes a threshold of 0.2 and black does not, so the square is the only source of
    // bloom.
    BloomComponent::bloomThreshhold = 0.2f;
    BloomComponent::bloomIntensity = 1.2f;
    BloomComponent::bloomBase = 1;
    BloomComponent::bloomSat = BloomComponent::baseSat = 0.1f;
    // These are zeroed so that the two probes below judge how the square's light spreads and not a
    // vignette or a lifted floor.
    BloomComponent::bloomVignette = 0;
    BloomComponent::lightFac = BloomComponent::floorValue = 0;
    BloomComponent::Draw(goal.get(), scene.get(), light.get());
    Platform::Device().SetRenderTarget(nullptr);
    // The square's last lit column is 34, so x = 38 can only be bright through the blur. (4, 4) is
    // 25 px short of the square on both axes, out of the blur's reach.
    const Rgb near = At(*goal, 38, 32), far = At(*goal, 4, 4);
    EXPECT_GT(near.r + near.g + near.b, 6) << "3 px beyond the light";
    EXPECT_LT(far.r + far.g + far.b, 3) << "the corner stays black";
}

TEST_F(ScreenFxGl, OneGreySceneGradesDifferentlyOutsideAndInTheDungeon) {
    Effect* main = content->LoadEffect("fx/main");
    ASSERT_NE(main, nullptr);
    auto white = White();
    auto scene = Scene(Color{0.35f, 0.35f, 0.35f, 1}, Color::White(), 0, white.get());
    // Draws the scene through the main effect graded for one area and returns the middle pixel.
    // The same kind is passed twice, so the two calls differ in nothing but the area.
    auto graded = [&](int kind) {
        auto out = std::make_unique<RenderTarget2D>(64, 64);
        LayerTintCatalog::PrepareMainEffect(main, kind, kind, 0, nullptr);
        Platform::Device().SetRenderTarget(out.get());
        Platform::Device().Clear(Color::Black());
        SpriteTools::BeginAlpha(main);
        SpriteTools::sprite->Draw(scene.get(), Vector2{0, 0}, Color::White());
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        // Texture slot 1 is emptied after the pass, so nothing left bound there carries over into
        // the next grading or outlives its texture.
        Platform::Device().Textures[1] = nullptr;
        return At(*out, 32, 32);
    };
    const Rgb outside = graded(Map::LAYER_OUTSIDE), dungeon = graded(Map::LAYER_DUNGEON);
    // The three channel differences are summed, so a hue shift counts as much as a change of
    // brightness. A total above 6 is more than a rounding step or two in each channel could give.
    EXPECT_GT(std::abs(outside.r - dungeon.r) + std::abs(outside.g - dungeon.g) + std::abs(outside.b - dungeon.b), 6)
        << "outside " << outside.r << " dungeon " << dungeon.r;
}

TEST_F(ScreenFxGl, TheLightMapDarkensAllButAroundAGlow) {
    GlowMgr::Init(content.get());
    ASSERT_NE(GlowMgr::lightEffect, nullptr);
    auto white = White();
    // The light target as a glow leaves it: white, with the light subtracted in the middle.
    auto light = Scene(Color::White(), Color::Black(), 8, white.get());
    // Away from the glow each area takes away its light-map strength (times
    // the drifting cloud shade, 0.75 to 1): a little in the dungeon, much in
    // the dark cave, never all of it.
    struct Case {
        // The drops are in levels of 255 below the scene's grey of 128. For the dungeon 6 to 14
        // allows a dark pixel of 114 to 122, and for the dark cave 30 to 46 allows 82 to 98.
        int kind;
        float lightFac;
        int minDrop, maxDrop;
    };
    for (Case k : {Case{Map::LAYER_DUNGEON, 1, 6, 14}, Case{Map::LAYER_DARK_CAVE, 0.35f, 30, 46}}) {
        // The scene is made afresh for each area because GlowMgr::Draw darkens it in place, and a
        // second pass would add to the first.
        auto scene = Scene(Color{0.5f, 0.5f, 0.5f, 1}, Color::White(), 0, white.get());
        // The strength and the light factor are static, so both are set for each case before the
        // draw.
        GlowMgr::alpha = LayerTintCatalog::GetLightMap(k.kind);
        GlowMgr::lightFac = k.lightFac;
        Platform::Device().SetRenderTarget(scene.get());
        GlowMgr::Draw(light.get());
        Platform::Device().SetRenderTarget(nullptr);
        // (32, 32) lies inside the black square, which covers 24 to 39, and (4, 4) lies well
        // outside it.
        const Rgb lit = At(*scene, 32, 32), dark = At(*scene, 4, 4);
        EXPECT_NEAR(lit.r, 128, 3) << k.kind << ": under the glow the scene keeps its colour";
        EXPECT_GE(128 - dark.r, k.minDrop) << k.kind;
        EXPECT_LE(128 - dark.r, k.maxDrop) << k.kind;
    }
}

}  // namespace
