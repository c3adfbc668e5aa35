// The cloth mesh on real OpenGL (SDL's offscreen driver): of the two index
// lists exactly one shows for any quad, into a render target as onto the
// back buffer, whichever way round the ropes lie.
#include <gtest/gtest.h>

#include <cstdlib>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "gfx/SpriteTools.h"
#include "platform/Game.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

struct ClothGl : ::testing::Test {
    void SetUp() override {
        // Has to be set before Platform::Init, because SDL reads the variable when its video
        // system starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!Platform::Init(BackendKind::SdlGl))
            GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        SpriteTools::Init();
    }
    // GoogleTest calls this after a skipped SetUp too, so both calls also run when Init returned
    // false.
    void TearDown() override {
        SpriteTools::Reset();
        Platform::Shutdown();
    }
};

TEST_F(ClothGl, BothListsTogetherCoverTheClothExactlyOnce) {
    constexpr int S = 32;
    GraphicsDeviceManager graphics;
    graphics.PreferredBackBufferWidth = S;
    graphics.PreferredBackBufferHeight = S;
    graphics.ApplyChanges();
    Platform::Video().PumpEvents();
    RenderTarget2D target(S, S);
    CharCapeVertexBufferDraw::BuildIndices();
    BasicEffect fx;
    CharCapeVertexBufferDraw::SetupEffect(&fx, {S, S});
    fx.TextureEnabled = false;
    // Additive blending makes the coverage countable: one layer of 0.4 gives 0.4 * 255 = 102, a
    // gap gives 0 and a double layer about 204.
    fx.blend = BlendState::Additive;

    for (bool intoTarget : {true, false}) {
        for (bool mirrored : {false, true}) {
            std::array<VertexPositionColorTexture, 18> v{};
            for (int n = 0; n < 18; ++n) {
                // Three ropes of six points at x 4, 16 and 28, with y running from 4 to 28.
                // Mirroring swaps the outer ropes, which reverses the winding of every triangle.
                float x = 4 + (n / 6) * 12.0f;
                Vector2 at{mirrored ? S - x : x, 4 + (n % 6) * 4.8f};
                v[n].Position = CharCapeVertexBufferDraw::ToSpace(at, {S, S});
                v[n].Col = Color(0.4f, 0.4f, 0.4f, 1);
            }
            Platform::Device().SetRenderTarget(intoTarget ? &target : nullptr);
            Platform::Device().Clear(Color::Black());
            fx.DrawUserIndexedPrimitives(v.data(), 18, CharCapeVertexBufferDraw::frontIndices.data(), 20);
            fx.DrawUserIndexedPrimitives(v.data(), 18, CharCapeVertexBufferDraw::backIndices.data(), 20);
            std::vector<uint8_t> px;
            int w = S, h = S;
            if (intoTarget) {
                // The target is unbound before its pixels are read back.
                Platform::Device().SetRenderTarget(nullptr);
                px = target.GetData();
            } else {
                // Read before Present, as the back buffer's content is not dependable after a
                // swap.
                px = Platform::Device().GetBackBufferData(w, h);
            }
            ASSERT_EQ(px.size(), size_t(S * S * 4));
            auto red = [&](int x, int y) { return int(px[(size_t(y) * S + size_t(x)) * 4]); };
            const char* where = intoTarget ? "target" : "back buffer";
            // Samples stay 2 px inside the cloth, away from edge pixels that may be drawn or not.
            for (int y = 6; y < 26; ++y)
                for (int x = 6; x < 26; ++x)
                    ASSERT_NEAR(red(x, y), 102, 3) << where << (mirrored ? " mirrored" : "") << " at " << x << ", " << y;
            EXPECT_EQ(red(1, 1), 0) << where;
            EXPECT_EQ(red(30, 30), 0) << where;
            if (!intoTarget)
                Platform::Video().Present();
        }
    }
}

}  // namespace
