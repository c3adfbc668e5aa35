// A playing ghost on real OpenGL (SDL's offscreen driver): its target is
// composited through its shader translucent where it stands, greyed toward a
// cold light, and not at all while a range's first step has not faded in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "world/online/CharSequenceMgr.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

class GhostGl : public ::testing::Test {
protected:
    static constexpr int S = 64;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        SpriteTools::Init();
        content = std::make_unique<ContentManager>("Content");
        ScrollManager::Init(nullptr, Vector2{S, S});
        CharSequenceMgr::Reset();
    }
    void TearDown() override {
        if (!Platform::IsInitialised()) return;
        CharSequenceMgr::Reset();
        ScrollManager::Reset();
        content.reset();
        SpriteTools::Reset();
        Platform::Shutdown();
    }
    std::unique_ptr<ContentManager> content;
};

TEST_F(GhostGl, APlayingGhostDrawsTranslucentWhereItStands) {
    CharSequenceMgr::charDrawEffect = content->LoadEffect("fx/chardraw");
    ASSERT_NE(CharSequenceMgr::charDrawEffect, nullptr);
    // The ghost's target holds a red figure in its right half: drawn right of
    // where the ghost stands.
    CharSequenceMgr::charTarg[0] = std::make_unique<RenderTarget2D>(CharSequenceMgr::TARG_SIZE, CharSequenceMgr::TARG_SIZE);
    Platform::Device().SetRenderTarget(CharSequenceMgr::charTarg[0].get());
    Platform::Device().Clear(Color{0, 0, 0, 0});
    const uint8_t px[4] = {255, 255, 255, 255};
    Texture2D white(1, 1, Platform::Video().CreateTexture(1, 1, px));
    SpriteTools::BeginAlpha();
    SpriteTools::sprite->Draw(&white, Rectangle{128, 0, 128, 256}, Color{1, 0, 0, 1});
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);

    CharSequence& s = CharSequenceMgr::charSequence[0];
    s.character = std::make_unique<Character>(CharMgr::MAX_CHARS - 1);
    s.character->loc = ScrollManager::scroll;   // the middle of the view
    s.phase = CharSequence::PHASE_PLAYING;

    RenderTarget2D scene(S, S);
    auto frame = [&](int step, float f) {
        s.step = step;
        s.frame = f;
        Platform::Device().SetRenderTarget(&scene);
        Platform::Device().Clear(Color::Black());
        SpriteTools::BeginAlpha();
        CharSequenceMgr::Draw();
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        return scene.GetData();
    };
    auto at = [](const std::vector<uint8_t>& d, int x, int y, int c) { return int(d[(size_t(y) * S + size_t(x)) * 4 + size_t(c)]); };

    // Mid-range: full alpha. Right of the ghost's feet the figure shows,
    // translucent and greyed; left of them the target is empty.
    std::vector<uint8_t> d = frame(1, 0.1f);
    const int cx = S / 2, cy = S / 2;
    EXPECT_GT(at(d, cx + 4, cy - 6, 0), 40);
    EXPECT_LT(at(d, cx + 4, cy - 6, 0), 200);
    EXPECT_GT(at(d, cx + 4, cy - 6, 2), 10);   // greyed toward blue
    EXPECT_EQ(at(d, cx - 4, cy - 6, 0), 0);
    // The first step of a range fades in from nothing.
    d = frame(30, 0);
    EXPECT_EQ(at(d, cx + 4, cy - 6, 0), 0);
}

}  // namespace
