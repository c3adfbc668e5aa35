// The nameless ending late in its minute of music, on real OpenGL: the poem's
// lines, each on its white band, are drawn over the world, as in the fall
// ending.
#include <gtest/gtest.h>

#include "GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdlib>

#include "character/CharMgr.h"
#include "map/ScrollManager.h"
#include "platform/Graphics.h"
#include "player/EndGameMgr.h"
#include "player/PlayerMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"

namespace {

using GSM = GameStateManager;

class EndingGl : public GlTitleFixture {
protected:
    EndingGl() : GlTitleFixture("endinggl", 640, 360) {}
    void TearDown() override {
        if (started) {
            GSM::endGameMusicFrame = 0;
            EndGameMgr::Reset();
        }
        GlTitleFixture::TearDown();
    }
    std::vector<uint8_t> Scene(Player* p, float clock) {
        GSM::endGameMusicFrame = clock;
        RenderTarget2D goal(int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y));
        DrawUntilSheetsLoaded([&] { game->DrawGame(p, &goal); });
        return goal.GetData();
    }
};

TEST_F(EndingGl, TheNamelessEndingShowsThePoemLateInItsMusic) {
    Player* p = &PlayerMgr::player[0];
    p->active = true;
    GSM::mainPlayerIdx = 0;
    const int idx = CharMgr::AddCharacter("hero", Vector2{1900, 14816}, Character::FACE_RIGHT, 0,
                                          Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    p->charIdx = idx;
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    p->InitEndGame(false);
    p->InitNamelessEndGame();
    p->namelessEndFrame = 5;   // before its white veil rises
    ASSERT_FALSE(EndGameMgr::poem[0].empty());
    p->camMgr.scroll = CharMgr::Get(idx)->loc;

    const std::vector<uint8_t> before = Scene(p, 30), late = Scene(p, 50);
    ASSERT_EQ(before.size(), late.size());
    const int w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
    if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d)
        stbi_write_png((std::string(d) + "/ending-poem.png").c_str(), w, h, 4, late.data(), w * 4);
    // Line i sits at the centre + 2 (-75 + 50 i, -48 + 32 i) in the ending's own
    // 1280 x 720 frame of reference, scaled here: a bright band with dark
    // letters on it where the world showed before.
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const Vector2 at = c + Vector2{-75.f + 50 * i, -48.f + 32 * i} * 2;
        int changed = 0, dark = 0, n = 0;
        for (int y = int(at.Y) - 8; y <= int(at.Y) + 8; y++)
            for (int x = int(at.X) - 60; x <= int(at.X) + 60; x++) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t k = (size_t(y) * w + x) * 4;
                const int a = before[k] + before[k + 1] + before[k + 2], b = late[k] + late[k + 1] + late[k + 2];
                changed += std::abs(a - b) > 60;
                dark += b < 150;
                n++;
            }
        EXPECT_GT(changed, n / 4) << "the line's band covers the world";
        EXPECT_GT(dark, 3) << "its letters are dark";
    }
}

}  // namespace
