// Real pixels of the families' draws on OpenGL (SDL's offscreen driver):
// the hook's switch of blends and the hit number's fixed screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GlSpritesFixture.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "core/DebugMgr.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

class FamilyGl : public fixture::GlSpritesTest {
protected:
    FamilyGl() : GlSpritesTest({256, 256}, false) {}
    static std::vector<uint8_t> Pixels(RenderTarget2D& rt) { return rt.GetData(); }
};

TEST_F(FamilyGl, AnAlphaPoolParticleDrawnAfterAHookIsBlendedNotAdded) {
    RenderTarget2D rt(8, 8);
    // Slot 0: a hook far off screen (it still switches the batch for its flame).
    ASSERT_EQ(PM::AddNormalParticle(PC::HOOK, {90000, 90000}, {100, 0}, 1, 0, 0, -1), 0);
    // Slot 1: half-transparent red over the whole target.
    fixture::RecordingParticle& after = Record(PC::WISP);
    after.onDraw = [](Particle&) {
        Textures::Get(PM::spritesTexIdx)->Draw({4, 4}, 0, {1, 1}, 0, 1, 0, 0, 0.5f);
    };
    ASSERT_EQ(PM::AddNormalParticle(PC::WISP, {}, {}, 100, 0, 0, -1), 1);
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(0.5f, 0.5f, 0.5f, 1));
    SpriteTools::BeginAlpha();
    PM::Draw(PM::FORE_NORMAL);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    ASSERT_EQ(after.drawn.size(), 1u);
    const std::vector<uint8_t> px = Pixels(rt);
    const size_t i = (4 * 8 + 4) * 4;
    // Alpha: 0.5 x red + 0.5 x grey = (0.75, 0.25, 0.25); added it would be (1, 0.5, 0.5).
    EXPECT_NEAR(px[i], 191, 3);
    EXPECT_NEAR(px[i + 1], 64, 3);
    EXPECT_NEAR(px[i + 2], 64, 3);
}

TEST_F(FamilyGl, AHitNumberKeepsItsScreenSizeAtAnyDepth) {
    DebugMgr::hudMode = true;
    std::vector<int> covered;
    std::vector<float> depths;
    for (float zoom : {-10.0f, -4.0f}) {
        ScrollManager::zoom = zoom;
        ScrollManager::UpdateCannedValues();
        depths.push_back(ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE]);
        PM::ClearAll();
        const Vector2 at = ScrollManager::GetRealLoc({128, 200}, ScrollManager::PLAY_DEPTH);
        ASSERT_GE(PM::AddNormalParticle(PC::HIT_NUMBER, at, {}, 7, 0, 0, 3), 0);
        RenderTarget2D rt(256, 256);
        Platform::Device().SetRenderTarget(&rt);
        Platform::Device().Clear(Color(1, 1, 1, 1));
        SpriteTools::BeginAlpha();
        PM::Draw(PM::FORE_NORMAL);
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        const std::vector<uint8_t> px = Pixels(rt);
        int n = 0;
        for (size_t p = 0; p + 3 < px.size(); p += 4) n += px[p] < 250;
        covered.push_back(n);
    }
    EXPECT_NE(depths[0], depths[1]);
    EXPECT_GT(covered[0], 0);
    EXPECT_NEAR(covered[0], covered[1], covered[0] * 0.05);

    // With the HUD off the number draws nothing at all.
    DebugMgr::hudMode = false;
    RenderTarget2D rt(256, 256);
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(1, 1, 1, 1));
    SpriteTools::BeginAlpha();
    PM::Draw(PM::FORE_NORMAL);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    const std::vector<uint8_t> px = Pixels(rt);
    int n = 0;
    for (size_t p = 0; p + 3 < px.size(); p += 4) n += px[p] < 250;
    EXPECT_EQ(n, 0);
}

TEST_F(FamilyGl, AnAlphaPoolParticleDrawnAfterATurretIsBlendedNotAdded) {
    RenderTarget2D rt(8, 8);
    // Slot 0: a turret far off screen (its flames switch the batch to alpha and additive).
    ASSERT_EQ(PM::AddNormalParticle(PC::AURA_FARM, {90000, 90000}, {}, 1, 0, 25, -1), 0);
    fixture::RecordingParticle& after = Record(PC::WISP);
    after.onDraw = [](Particle&) {
        Textures::Get(PM::spritesTexIdx)->Draw({4, 4}, 0, {1, 1}, 0, 1, 0, 0, 0.5f);
    };
    ASSERT_EQ(PM::AddNormalParticle(PC::WISP, {}, {}, 100, 0, 0, -1), 1);
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(0.5f, 0.5f, 0.5f, 1));
    SpriteTools::BeginAlpha();
    PM::Draw(PM::FORE_NORMAL);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    ASSERT_EQ(after.drawn.size(), 1u);
    const std::vector<uint8_t> px = Pixels(rt);
    const size_t i = (4 * 8 + 4) * 4;
    EXPECT_NEAR(px[i], 191, 3);
    EXPECT_NEAR(px[i + 1], 64, 3);
    EXPECT_NEAR(px[i + 2], 64, 3);
}

// A blood spray over white: taken away in the subtractive pool it leaves red;
// laid over in the alpha pool it is a dark red.
TEST_F(FamilyGl, ABloodSprayReddensWhiteInBothPools) {
    struct Case {
        int list, aux;
    };
    for (Case k : {Case{PM::FORE_SUB, 1}, Case{PM::FORE_NORMAL, 0}}) {
        SCOPED_TRACE(k.list);
        PM::ClearAll();
        const Vector2 at = ScrollManager::GetRealLoc({4, 4}, ScrollManager::PLAY_DEPTH);
        Particle* s = PM::GetParticle(k.list, PM::AddParticle(k.list, PC::BLOOD_SPRAY, at, {}, 1, 0, 0, -1));
        ASSERT_NE(s, nullptr);
        s->aux = k.aux;
        s->frame = 0.3f;   // alpha min(1.5, 0.6)
        RenderTarget2D rt(8, 8);
        Platform::Device().SetRenderTarget(&rt);
        Platform::Device().Clear(Color(1, 1, 1, 1));
        if (k.list == PM::FORE_SUB) SpriteTools::BeginSubtractive();
        else SpriteTools::BeginAlpha();
        PM::Draw(k.list);
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        const std::vector<uint8_t> px = Pixels(rt);
        const size_t i = (4 * 8 + 4) * 4;
        EXPECT_GT(int(px[i]), int(px[i + 1]) + 50);   // red above green and blue
        EXPECT_NEAR(px[i + 1], px[i + 2], 3);
        if (k.list == PM::FORE_SUB) EXPECT_GT(px[i], 240);   // white less cyan
        else EXPECT_LT(px[i], 200);                          // darkened toward (0.5, 0, 0)
    }
}

}  // namespace
