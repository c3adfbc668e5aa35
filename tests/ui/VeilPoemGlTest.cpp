// The nameless ending late in its minute of music, on real OpenGL: the poem's
// lines, each on its white band, are drawn over the world, as in the fall
// ending.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdlib>

#include "world/character/CharMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "world/player/EndGameMgr.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"

namespace {

using GSM = GameStateManager;

class EndingGl : public GlTitleFixture {
protected:
    EndingGl() : GlTitleFixture("endinggl", 1280, 720) {}
    void TearDown() override {
        if (started) {
            GSM::endGameMusicFrame = 0;
            EndGameMgr::Reset();
            // The ending's player and hero would hide the HUD of later tests.
            PlayerMgr::Reset();
            CharMgr::Reset();
            GSM::mainPlayerIdx = -1;
            GSM::Reset();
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
    p->namelessEndFrame = 45;   // late in the flight: its white veil has risen
    ASSERT_FALSE(EndGameMgr::poem[0].empty());
    Character* hero = CharMgr::Get(idx);
    hero->anim.SetAnimation("takehead");   // held by the keeper: the HUD stands aside
    p->camMgr.scroll = hero->loc;

    const std::vector<uint8_t> early = Scene(p, 34), late = Scene(p, 50);
    ASSERT_EQ(early.size(), late.size());
    const int w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
    if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d)
        stbi_write_png((std::string(d) + "/ending-poem.png").c_str(), w, h, 4, late.data(), w * 4);
    // Line i sits at the centre + 2 (-75 + 50 i, -48 + 32 i): dark letters on
    // the white of the veil and the line's band; before the poem begins (the
    // music's 35th second) the same place is plain white.
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    auto dark = [&](const std::vector<uint8_t>& px, Vector2 at) {
        int n = 0;
        for (int y = int(at.Y) - 8; y <= int(at.Y) + 8; y++)
            for (int x = int(at.X) - 60; x <= int(at.X) + 60; x++) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const size_t k = (size_t(y) * w + x) * 4;
                n += px[k] + px[k + 1] + px[k + 2] < 150;
            }
        return n;
    };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const Vector2 at = c + Vector2{-75.f + 50 * i, -48.f + 32 * i} * 2;
        EXPECT_GT(dark(late, at), 40) << "the line's letters";
        EXPECT_LT(dark(early, at), 5) << "nothing there before the poem";
    }
}

}  // namespace
