// The halls of the gallery and the undercroft on real OpenGL (SDL's offscreen
// driver), drawn as the game draws a frame of play at 1280 x 720: the hero
// stands on each hall's floor a few steps east of its ladder, looks ahead,
// up and down, and the view shows the hall, its back wall and the rock round
// it, not the black void beyond the world.
// Set ALDRENE_SNAPSHOT_DIR to also write the frames there.
#include <gtest/gtest.h>

#include "support/GlPlayFixture.h"

#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/Rand.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "shell/Game1.h"
#include "world/character/CharMgr.h"
#include "world/game/CamMgr.h"
#include "world/game/GameStateManager.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/player/PlayerMgr.h"

namespace {

using GSM = GameStateManager;

// Each hall the ladders open onto, by its floor row, and the hero's feet
// there: four columns east of the ladder (the gallery's is column 121, the
// undercroft's column 123). The undercroft's area road (row 524) is a road
// of outdoor places, each with its own far layers, not a hall.
struct Hall {
    const char* name;
    int ladder, floorRow;
};
constexpr Hall HALLS[] = {
    {"the torture hall", 121, 288},       {"the witches' hall", 121, 316},
    {"the lich's hall", 121, 344},        {"the priests' hall", 121, 372},
    {"the beasts' hall", 121, 400},       {"the gallery's works", 121, 428},
    {"the library", 123, 498},            {"the works' landing", 123, 653},
    {"the works' middle hall", 123, 684}, {"the works' lowest hall", 123, 720},
    {"the beasts-and-traps hall", 123, 820},
};
constexpr int STEPS_EAST = 4;

using Picture = GlPicture;

class HallsGl : public GlPlayFixture {
protected:
    HallsGl() : GlPlayFixture("hallsgl", 1280, 720, "halls", Feet(HALLS[0]), Character::FACE_RIGHT) {}
    void SetUp() override {
        GlPlayFixture::SetUp();
        if (!started || HasFatalFailure()) return;
        ASSERT_TRUE(DrawUntilSheetsLoaded([&] {
            for (const Hall& h : HALLS) {
                StandAt(Feet(h), 2);
                Draw();
            }
        }));
    }
    static Vector2 Feet(const Hall& h) { return {(h.ladder + STEPS_EAST) * Map::FCELL + 32, h.floorRow * 32.f}; }

    // The hero put at his feet's point, facing east, his camera snapped there,
    // and `frames` frames of play run with him held in place.
    void StandAt(Vector2 feet, int frames) {
        hero->loc = feet;
        hero->traj = {};
        hero->face = Character::FACE_RIGHT;
        p->camMgr.SnapTo(*hero, 10);
        Rand::Seed(7);
        for (int i = 0; i < frames; ++i) {
            hero->loc = feet;
            hero->traj = {};
            game->RunUpdates(1);
        }
    }
    // The view carried from where the camera rests as far as the look keys
    // carry it up (-1) or down (1), or back (0).
    void Look(float look) {
        ScrollManager::scroll = p->camMgr.scroll + Vector2{0, look * CamMgr::LOOK_REACH};
        ScrollManager::UpdateCannedValues();
    }
    // The share of the view that is the black void. In play the halls are dark
    // (rock and walls lie a few steps over black, and the view's edges fade to
    // black), so the void is told on the plain drawing of the same view (no
    // grade, no light map, no fade): where the map leaves the frame as it is
    // drawn with no map at all, nothing of the world stands there (a mote, a
    // glow or the hero over the void does not hide it).
    float VoidShare() {
        DebugMgr::simpleDraw = true;
        const Picture f = Draw();
        DebugMgr::disableMapDraw = true;
        const Picture bare = Draw();
        DebugMgr::disableMapDraw = DebugMgr::simpleDraw = false;
        size_t n = 0;
        for (size_t i = 0; i + 3 < f.px.size(); i += 4)
            n += std::abs(f.px[i] - bare.px[i]) + std::abs(f.px[i + 1] - bare.px[i + 1]) +
                     std::abs(f.px[i + 2] - bare.px[i + 2]) <= 2;
        return float(n) / float(size_t(f.w) * size_t(f.h));
    }
};

}  // namespace

// Ahead (the look-ahead eased in over a second), looking up and looking down,
// each hall's view is its rock, walls and floor: little of it is the black void.
TEST_F(HallsGl, EveryHallIsClosedInAsFarAsTheCameraSees) {
    constexpr float MOST_VOID = 0.03f;
    for (const Hall& h : HALLS) {
        StandAt(Feet(h), 70);
        for (const auto& [look, lookName] : {std::pair{0.f, "ahead"}, std::pair{-1.f, "up"}, std::pair{1.f, "down"}}) {
            Look(look);
            const std::string name = std::to_string(h.floorRow) + "-" + lookName;
            if (const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR"); dir && *dir) Save(name, Draw());
            const float share = VoidShare();
            EXPECT_LT(share, MOST_VOID) << h.name << " (floor row " << h.floorRow << "), looking " << lookName << ": "
                                        << int(share * 100 + 0.5f) << " % of the view is void";
        }
    }
}
