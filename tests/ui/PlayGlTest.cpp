// A frame of play on real OpenGL (SDL's offscreen driver): the game runs to
// the title on the sample content, a hero is placed in the fortress hall and
// the playing scene is drawn with and without the HUD. The HUD's bars,
// boxes and counters change the pixels inside their places; the middle of the
// view keeps the world.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "world/character/CharMgr.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"
#include "core/Settings.h"

namespace {

namespace fs = std::filesystem;
using GSM = GameStateManager;

class PlayGl : public GlTitleFixture {
protected:
    PlayGl() : GlTitleFixture("playgl", 1280, 720) {}
    void TearDown() override {
        if (started) {
            DebugMgr::hudMode = true;
            PlayerDraw::Reset();
        }
        GlTitleFixture::TearDown();
    }

    std::vector<uint8_t> Scene(Player* p, bool hud, int& w, int& h) {
        DebugMgr::hudMode = hud;
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D goal(w, h);
        game->DrawGame(p, &goal);
        return goal.GetData();
    }
};

TEST_F(PlayGl, HudOverAFrameOfPlay) {
    Player* p = &PlayerMgr::player[0];
    p->active = true;
    GSM::mainPlayerIdx = 0;
    const int idx = CharMgr::AddCharacter("hero", Vector2{3377, 4950}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    p->charIdx = idx;
    Character* c = CharMgr::Get(idx);
    c->hp = c->stats.GetMaxHealth() * 0.6f;
    c->stamina = c->stats.GetMaxSP();   // a full stamina bar stands out from any wall behind it
    p->drawOrul = 1234;
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    Settings::hudVis = Settings::HUD_VIS_NO_TRIM;
    p->camMgr.scroll = c->loc;
    for (int i = 0; i < 30; ++i) p->camMgr.Update();

    int w = 0, h = 0;
    const std::vector<uint8_t> plain = Scene(p, false, w, h), withHud = Scene(p, true, w, h);
    ASSERT_EQ(plain.size(), withHud.size());
    if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d) {
        stbi_write_png((std::string(d) + "/play-hud.png").c_str(), w, h, 4, withHud.data(), w * 4);
        stbi_write_png((std::string(d) + "/play.png").c_str(), w, h, 4, plain.data(), w * 4);
    }
    auto changed = [&](Rectangle r) {
        int n = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                n += std::abs(int(plain[i]) - int(withHud[i])) + std::abs(int(plain[i + 1]) - int(withHud[i + 1])) +
                         std::abs(int(plain[i + 2]) - int(withHud[i + 2])) > 24;
            }
        return float(n) / float(r.Width * r.Height);
    };
    const float s = PlayerDraw::Get(0).scale;
    EXPECT_GT(changed({int(106 * s), int(62 * s), int(100 * s), int(8 * s)}), 0.8f);     // the health fill
    EXPECT_GT(changed({int(106 * s), int(79 * s), int(100 * s), int(8 * s)}), 0.5f);     // the stamina bar
    EXPECT_GT(changed({int(64 * s), h - int(104 * s), int(170 * s), int(24 * s)}), 0.3f);   // the currency box
    EXPECT_GT(changed({int(104 * s), int(126 * s), int(48 * s), int(48 * s)}), 0.3f);    // the loadout box
    EXPECT_LT(changed({w / 2 - 100, h / 2 - 100, 200, 200}), 0.05f);                 // the world in the middle
}

}  // namespace
