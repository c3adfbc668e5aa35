// Real pixels of the families' draws on OpenGL (SDL's offscreen driver):
// the hook's switch of blends and the hit number's fixed screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ParticleFixture.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "map/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "shell/DebugMgr.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

// Extends the particle fixture with a working GL device and a plain white sprite sheet, so that
// tests can draw a pool into a render target and read the pixels back.
class FamilyGl : public fixture::ParticleTest {
protected:
    void SetUp() override {
        // Must come before Platform::Init, which starts SDL with the driver named here.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A skip returns from here with gl still false. GoogleTest runs TearDown all the same, and
        // the flag tells it that there is nothing to take down.
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        gl = true;
        fixture::ParticleTest::SetUp();
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {256, 256});
        // A "sprites" sheet whose cells are all one 64 px white square.
        std::vector<uint8_t> white(64 * 64 * 4, 255);
        texture = std::make_unique<Texture2D>(64, 64, Platform::Video().CreateTexture(64, 64, white.data()));
        auto sheet = std::make_unique<XTexture>();
        sheet->name = "sprites";
        // With 200 equal cells, whichever of them a particle picks draws the same white square,
        // and only its tint, scale and blend show in the pixels.
        sheet->cell.resize(200);
        for (XTexture::Cell& c : sheet->cell) {
            c.present = true;
            c.srcRect = {0, 0, 64, 64};
            // The origin in the middle centres the square on the place where it is drawn.
            c.origin = {32, 32};
        }
        // The sheet only borrows the texture; the fixture owns it.
        sheet->texture = texture.get();
        sheet->isLoaded = true;
        Textures::tex.push_back(std::move(sheet));
        PM::spritesTexIdx = static_cast<int>(Textures::tex.size()) - 1;
    }
    void TearDown() override {
        if (!gl) return;
        fixture::ParticleTest::TearDown();
        // The sheets go before the texture they point to, and the texture goes before the platform
        // that made it.
        Textures::Reset();
        SpriteTools::Reset();
        texture.reset();
        ScrollManager::Reset();
        Platform::Shutdown();
    }
    static std::vector<uint8_t> Pixels(RenderTarget2D& rt) { return rt.GetData(); }
    bool gl = false;
    std::unique_ptr<Texture2D> texture;
};

// A hook changes the batch's blend while it draws. If it did not put the alpha blend back,
// whatever follows it in the same pool would be added to the picture. The index checks make sure
// the hook has the lower slot and so comes first.
TEST_F(FamilyGl, AnAlphaPoolParticleDrawnAfterAHookIsBlendedNotAdded) {
    RenderTarget2D rt(8, 8);
    // Slot 0: a hook far off screen (it still switches the batch for its flame).
    ASSERT_EQ(PM::AddNormalParticle(PC::HOOK, {90000, 90000}, {100, 0}, 1, 0, 0, -1), 0);
    // Slot 1: half-transparent red over the whole target.
    fixture::RecordingParticle& after = Record(PC::WISP);
    after.onDraw = [](Particle&) {
        // The 64 px square centred at (4, 4) covers the whole 8 by 8 target.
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
    // Row 4, column 4, with eight pixels to a row and four bytes to a pixel.
    const size_t i = (4 * 8 + 4) * 4;
    // Alpha: 0.5 x red + 0.5 x grey = (0.75, 0.25, 0.25); added it would be (1, 0.5, 0.5).
    EXPECT_NEAR(px[i], 191, 3);
    // A quarter of 255 is about 64. Added light would give about 128 here and 255 in red.
    EXPECT_NEAR(px[i + 1], 64, 3);
    EXPECT_NEAR(px[i + 2], 64, 3);
}

// Draws the same number at two zooms and compares how many pixels it covers. The count takes each
// pixel whose red has dropped below 250 on the white ground.
TEST_F(FamilyGl, AHitNumberKeepsItsScreenSizeAtAnyDepth) {
    DebugMgr::hudMode = true;
    std::vector<int> covered;
    std::vector<float> depths;
    for (float zoom : {-10.0f, -4.0f}) {
        ScrollManager::zoom = zoom;
        // The canned depths follow the zoom only after this call, and both the depth read next and
        // the placing of the number rely on them.
        ScrollManager::UpdateCannedValues();
        depths.push_back(ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE]);
        PM::ClearAll();
        // Turns a fixed screen point into a world place, so the number sits at the same spot on
        // screen at both zooms and is not cut off in one of them.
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
    // Guards the comparison: equal depths, or two empty pictures, would make the sizes agree
    // without proving anything.
    EXPECT_NE(depths[0], depths[1]);
    EXPECT_GT(covered[0], 0);
    EXPECT_NEAR(covered[0], covered[1], covered[0] * 0.05);

    // With the HUD off the number draws nothing at all.
    DebugMgr::hudMode = false;
    // The number from the last pass is still in the pool, so an empty picture can only come from
    // the HUD switch.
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

}  // namespace
