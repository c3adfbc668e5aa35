// The sample world along the way a player walks it, on real OpenGL (SDL's
// offscreen driver): the beach and the cliff from the respawn point to the
// foot of the shaft, the shaft, and the fortress floor. At every 500 px of the
// way the hero stands there with his camera settled, and the finished frame
// (grading, light map and bloom) must show him and must not sink into the
// dark: its mean brightness stays above a floor taken from the hall where a
// new game starts. Set ALDRENE_SNAPSHOT_DIR to also write each frame there.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "core/Rand.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"

namespace {

using GSM = GameStateManager;

// A place on the way: the hero's feet.
struct Stop {
    std::string name;
    Vector2 feet;
};

bool Standable(int col) { return col != Map::COL_NONE && col != Map::COL_SPIKES && col < Map::COL_LADDER_RIGHT; }

// The lowest empty cell over ground at column x, between rows y0 and y1: the
// feet's point on it, or none.
bool Ground(const Map& m, int x, int y0, int y1, Vector2& feet) {
    for (int y = y1 - 1; y >= y0; y--)
        if (m.GetCol(x, y) == Map::COL_NONE && Standable(m.GetCol(x, y + 1))) {
            feet = {64.f * x + 32, 32.f * (y + 1)};
            return true;
        }
    return false;
}

class WalkPathGl : public GlTitleFixture {
protected:
    WalkPathGl() : GlTitleFixture("walkpathgl", 320, 180) {}
    void TearDown() override {
        if (started) {
            DebugMgr::hudMode = true;
            GSM::gameState = GSM::GAME_STATE_MENU_INTRO;
        }
        GlTitleFixture::TearDown();
    }

    // The way, every 500 px: the surface of the beach and the cliff (rows
    // 380-479) from the respawn point east to the shaft's foot, the shaft's
    // ladder from the cave up to the hall, and the fortress floor (row 155)
    // from the armoury to the east room.
    static std::vector<Stop> Way(const Map& m) {
        std::vector<Stop> way;
        Vector2 feet;
        for (float x = 900; x < 6400; x += 500)
            if (Ground(m, Map::CellX(x), 380, 479, feet)) way.push_back({"shore" + std::to_string(int(x)), feet});
        for (float y = 13900; y > 5000; y -= 500) way.push_back({"shaft" + std::to_string(int(y)), {6432, y}});
        for (float x = 2200; x < 7000; x += 500)
            if (Ground(m, Map::CellX(x), 145, 160, feet)) way.push_back({"fort" + std::to_string(int(x)), feet});
        return way;
    }

    struct Frame {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        float Mean() const {
            double s = 0;
            for (size_t i = 0; i + 3 < px.size(); i += 4) s += 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
            return float(s / (double(w) * h));
        }
    };

    // The hero at his feet's point, his camera settled there (its area blend
    // and indoor weight done), the scene drawn without the HUD.
    Frame Shot(Player* p, Character* c, Vector2 feet, bool showHero) {
        c->loc = feet;
        c->traj = {};
        if (showHero) {
            p->camMgr.scroll = feet;
            for (int i = 0; i < 150; ++i) p->camMgr.Update();
        }
        c->exists = showHero;
        DebugMgr::hudMode = false;
        Rand::Seed(7);
        Frame f;
        f.w = int(ScrollManager::screenSize.X), f.h = int(ScrollManager::screenSize.Y);
        RenderTarget2D goal(f.w, f.h);
        game->DrawGame(p, &goal);
        f.px = goal.GetData();
        c->exists = true;
        return f;
    }

    // How many pixels of the box around the hero differ between the frame
    // with him and the one without.
    static int HeroPixels(const Frame& with, const Frame& without, Vector2 screenFeet, int halfW, int height) {
        int n = 0;
        for (int y = int(screenFeet.Y) - height; y < int(screenFeet.Y); ++y)
            for (int x = int(screenFeet.X) - halfW; x < int(screenFeet.X) + halfW; ++x) {
                if (x < 0 || y < 0 || x >= with.w || y >= with.h) continue;
                const size_t i = (size_t(y) * with.w + x) * 4;
                const int d = std::abs(int(with.px[i]) - int(without.px[i])) +
                              std::abs(int(with.px[i + 1]) - int(without.px[i + 1])) +
                              std::abs(int(with.px[i + 2]) - int(without.px[i + 2]));
                n += d > 24;
            }
        return n;
    }
};

}  // namespace

TEST_F(WalkPathGl, TheHeroShowsAndTheSceneStaysLitAllAlongTheWay) {
    Player* p = &PlayerMgr::player[0];
    p->active = true;
    GSM::mainPlayerIdx = 0;
    const Vector2 hall{3377, 4960};
    const int idx = CharMgr::AddCharacter("hero", hall, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    p->charIdx = idx;
    Character* c = CharMgr::Get(idx);
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR");
    auto save = [&](const std::string& name, const Frame& f) {
        if (dir && *dir) stbi_write_png((std::string(dir) + "/walk-" + name + ".png").c_str(), f.w, f.h, 4, f.px.data(), f.w * 4);
    };

    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { Shot(p, c, hall, true); }));
    const Frame hallFrame = Shot(p, c, hall, true);
    save("hall", hallFrame);
    // The hall is an indoor room lit by torches; no stop of the way may be
    // darker than half of it.
    const float floor = hallFrame.Mean() / 2;
    ASSERT_GT(floor, 2.f) << "the hall itself is dark";

    const std::vector<Stop> way = Way(*MapMgr::map);
    ASSERT_GT(way.size(), 25u);
    for (const Stop& s : way) {
        const Frame with = Shot(p, c, s.feet, true);
        const Vector2 screenFeet = ScrollManager::GetScreenLoc(s.feet, ScrollManager::PLAY_DEPTH);
        const float scale = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
        const Frame without = Shot(p, c, s.feet, false);
        save(s.name, with);
        EXPECT_GT(with.Mean(), floor) << s.name << " at (" << s.feet.X << ", " << s.feet.Y << ") is dark";
        const int halfW = int(40 * scale) + 1, height = int(130 * scale) + 1;
        EXPECT_GT(HeroPixels(with, without, screenFeet, halfW, height), halfW * height / 8)
            << "the hero is hard to see at " << s.name << " (" << s.feet.X << ", " << s.feet.Y << ")";
    }
    CharMgr::character[idx].exists = false;
    p->charIdx = -1;
    p->active = false;
}
