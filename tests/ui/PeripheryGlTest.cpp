// The boss banner and the fall ending's poem over a frame of play on real
// OpenGL (SDL's offscreen driver): each changes the pixels where it draws,
// and the world stays drawn where it does not.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdlib>

#include "world/character/CharMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "world/player/EndGameMgr.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"

namespace {

using GSM = GameStateManager;

// Hero puts a player in the world and Scene renders and reads back a frame. Scene also records w
// and h, which Changed checks its buffers and rectangle against, so a scene has to be taken before
// any comparison.
class PeripheryGl : public GlTitleFixture {
protected:
    PeripheryGl() : GlTitleFixture("peripherygl", 1280, 720) {}
    void TearDown() override {
        // These statics outlive the fixture, so a banner or ending left set would carry over into
        // the next test of the same process.
        if (started) {
            BossToast::Reset();
            EndGameMgr::Reset();
            GSM::endGameMusicFrame = 0;
        }
        GlTitleFixture::TearDown();
    }
    Player* Hero() {
        Player* p = &PlayerMgr::player[0];
        p->active = true;
        GSM::mainPlayerIdx = 0;
        const int idx = CharMgr::AddCharacter("hero", Vector2{3377, 4950}, Character::FACE_RIGHT, 0,
                                              Character::TEAM_GOOD_GUYS);
        EXPECT_GE(idx, 0);
        p->charIdx = idx;
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        // The camera starts on the hero and gets 30 updates before anything is drawn. Scene does
        // not update it, so scenes taken one after the other share a view.
        p->camMgr.scroll = CharMgr::Get(idx)->loc;
        for (int i = 0; i < 30; ++i) p->camMgr.Update();
        return p;
    }
    std::vector<uint8_t> Scene(Player* p, const char* snapshot) {
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D goal(w, h);
        DrawUntilSheetsLoaded([&] { game->DrawGame(p, &goal); });
        // The pixels come from one more draw after the loading loop, so they don't depend on which
        // sheets were still missing in its earlier frames.
        game->DrawGame(p, &goal);
        std::vector<uint8_t> px = goal.GetData();
        if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d)
            stbi_write_png((std::string(d) + "/" + snapshot).c_str(), w, h, 4, px.data(), w * 4);
        return px;
    }
    // Returns the share of pixels in r whose red, green and blue differences add up to more than
    // 24; alpha is ignored. A pixel off by 8 in each channel sums to 24 and does not count, while
    // 9 in each gives 27 and does.
    float Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Rectangle r) const {
        const size_t need = size_t(w) * size_t(h) * 4;
        EXPECT_TRUE(a.size() == need && b.size() == need) << "scenes of one size";
        // Returning 0 makes the callers' EXPECT_GT fail instead of reading outside the buffers.
        if (a.size() != need || b.size() != need || r.X < 0 || r.Y < 0 || r.Right() > w || r.Bottom() > h) return 0;
        int n = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                n += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                         std::abs(int(a[i + 2]) - int(b[i + 2])) > 24;
            }
        return float(n) / float(r.Width * r.Height);
    }
    int w = 0, h = 0;
};

TEST_F(PeripheryGl, TheBannerFramesTheHeldSceneWithTheBossName) {
    Player* p = Hero();
    const std::vector<uint8_t> plain = Scene(p, "play.png");
    BossToast::active = BossToast::confirmedOkay = true;
    BossToast::needsTarg = true;
    BossToast::frame = 2.5f;
    BossToast::title = "The Warden";
    const std::vector<uint8_t> banner = Scene(p, "banner.png");
    EXPECT_FALSE(BossToast::needsTarg) << "the snapshot was taken";
    // At 1280x720 this covers x 560 to 720 and y 520 to 560, so over 1280 of its 6400 pixels must
    // change.
    EXPECT_GT(Changed(plain, banner, {w / 2 - 80, h / 2 + 180 - 20, 160, 40}), 0.2f) << "the title under the centre";
    EXPECT_GT(Changed(plain, banner, {w / 2 - 100, h / 2 - 100, 200, 200}), 0.2f) << "the graded, framed snapshot";
}

TEST_F(PeripheryGl, TheFallEndingShowsItsPoemOverTheWhiteVeil) {
    Player* p = Hero();
    p->InitEndGame(true);
    GSM::endGameMusicFrame = 49;   // the veil is white and every line of the poem is in
    const std::vector<uint8_t> ending = Scene(p, "ending.png");
    // The poem's lines are black on white bands down the middle.
    int dark = 0;
    // Reading red alone is enough to tell black letters from white bands.
    for (int y = h / 2 - 96; y < h / 2 + 96; ++y)
        for (int x = w / 2 - 150; x < w / 2 + 150; ++x) dark += ending[(size_t(y) * w + x) * 4] < 80;
    EXPECT_GT(dark, 200) << "black text of the poem";
    EXPECT_GT(int(ending[(size_t(10) * w + 10) * 4]), 200) << "the white veil at the corner";
}

}  // namespace
