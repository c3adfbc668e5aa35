// The armoury's west door and the cistern beyond it on real OpenGL (SDL's
// offscreen driver), drawn as the game draws a frame of play (grading, light
// map and bloom): the hero stands a while inside the armoury, then on the
// cistern's shelf outside, so the doorway's light builds up as it does in play.
// Set ALDRENE_SNAPSHOT_DIR to also write the frames there.
#include <gtest/gtest.h>

#include "support/GlPlayFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/Rand.h"
#include "gfx/ScrollManager.h"
#include "gfx/Water.h"
#include "platform/Graphics.h"
#include "shell/Game1.h"
#include "world/character/CharMgr.h"
#include "world/game/GameStateManager.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/PortalGlowMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"

namespace {

using GSM = GameStateManager;
using PM = ParticleManager;

// Where the hero stands: on the armoury's floor east of the door, and on the
// cistern's shelf west of it (both floors at y 4960).
constexpr Vector2 INSIDE{2200, 4960}, SHELF{1790, 4960};
// The doorway's cells (columns 30-31, rows 148-154) and the water's line.
constexpr float DOOR_X0 = 1920, DOOR_X1 = 2048, DOOR_Y0 = 4736, DOOR_Y1 = 4960, WATER_LINE = 4982;

using Picture = GlPicture;

// A screen box, clipped to the frame.
struct Box {
    int x0, y0, x1, y1;
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

class ArmouryDoorGl : public GlPlayFixture {
protected:
    ArmouryDoorGl() : GlPlayFixture("armourydoorgl", 1280, 720, "door", INSIDE, Character::FACE_LEFT) {}
    void SetUp() override {
        GlPlayFixture::SetUp();
        if (!started || HasFatalFailure()) return;
        // Every body's sheets in, on both sides of the door.
        ASSERT_TRUE(DrawUntilSheetsLoaded([&] {
            StandAt(INSIDE, 30);
            Draw();
            StandAt(SHELF, 30);
            Draw();
        }));
    }
    // The hero put at his feet's point, facing west, his camera snapped there,
    // and `frames` frames of play run with him held in place.
    void StandAt(Vector2 feet, int frames) {
        hero->loc = feet;
        hero->traj = {};
        p->camMgr.SnapTo(*hero, 10);
        Rand::Seed(7);
        Play(frames);
    }
    void Play(int frames) {
        const Vector2 at = hero->loc;
        for (int i = 0; i < frames; ++i) {
            hero->loc.X = at.X;
            game->RunUpdates(1);
        }
    }
    // The screen box of a world rectangle on the play plane, clipped to the frame.
    static Box OnScreen(Vector2 tl, Vector2 br, const Picture& f) {
        const Vector2 a = ScrollManager::GetScreenLoc(tl, ScrollManager::PLAY_DEPTH);
        const Vector2 b = ScrollManager::GetScreenLoc(br, ScrollManager::PLAY_DEPTH);
        return {std::clamp(int(a.X), 0, f.w), std::clamp(int(a.Y), 0, f.h), std::clamp(int(b.X), 0, f.w),
                std::clamp(int(b.Y), 0, f.h)};
    }
    // The doorway and the reach of its light either way (a streak is up to
    // 96 px long each side of the doorway's edge; the glows lie within 88 px).
    static Box DoorBox(const Picture& f) { return OnScreen({DOOR_X0 - 100, DOOR_Y0}, {DOOR_X1 + 100, DOOR_Y1}, f); }

    // Pixels burnt near white: every channel at 200 or more.
    static int NearWhite(const Picture& f, Box b) {
        int n = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                const uint8_t* q = f.At(x, y);
                n += std::min({q[0], q[1], q[2]}) >= 200;
            }
        return n;
    }
    static double MeanRed(const Picture& f, Box b) {
        double s = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) s += f.At(x, y)[0];
        return b.Area() > 0 ? s / b.Area() : 0;
    }
    // The share of a box's pixels that differ between two frames (by more
    // than 8 over the three channels: the water in the pool is dark).
    static float Changed(const Picture& a, const Picture& b, Box box) {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const uint8_t *q = a.At(x, y), *r = b.At(x, y);
                n += std::abs(q[0] - r[0]) + std::abs(q[1] - r[1]) + std::abs(q[2] - r[2]) > 8;
            }
        return box.Area() > 0 ? float(n) / float(box.Area()) : 0;
    }
    // The doorway's light gone for one draw: no doorway found, no streak alive.
    static void PutOutTheDoorway() {
        PortalGlowMgr::totalVecs = 0;
        for (int list : {PM::FORE_ADD, PM::BACK_ADD})
            for (Particle& q : PM::particleList[list].particle)
                if (q.type == ParticleCatalog::DOOR_GLOW) q.exists = false;
    }
};

}  // namespace

// Seven rows of doorway each cast their warm streaks and glows into the same
// doorway, a dozen at a time: summed, they must stay soft light, seen from
// either side, at any moment, yet still warm the doorway.
TEST_F(ArmouryDoorGl, TheDoorwaysWarmLightNeverBurnsWhiteFromEitherSide) {
    for (const auto& [name, feet] : {std::pair{"inside", INSIDE}, std::pair{"outside", SHELF}}) {
        SCOPED_TRACE(name);
        StandAt(feet, 60);
        for (int moment = 0; moment < 3; ++moment) {
            Play(13);
            const Picture f = Draw();
            Save(std::string(name) + std::to_string(moment), f);
            const Box box = DoorBox(f);
            ASSERT_GT(box.Area(), 50 * 50);
            EXPECT_EQ(NearWhite(f, box), 0) << "moment " << moment;
        }
        const Picture lit = Draw();
        PutOutTheDoorway();
        const Picture dark = Draw();
        EXPECT_GT(MeanRed(lit, DoorBox(lit)), MeanRed(dark, DoorBox(dark)) + 4) << "the doorway casts warm light";
    }
}

// From the shelf the camera draws the outdoor layers, and the water's
// reflection covers the view's whole width from the water line down: the
// rock under the shelf and the armoury's floor, in front of it, leaves it to
// show only where the pool lies.
TEST_F(ArmouryDoorGl, FromTheShelfTheReflectionShowsInThePoolAndNotUnderTheFloors) {
    StandAt(SHELF, 60);
    ASSERT_LT(p->camMgr.indoors, 0.01f) << "the shelf is outdoors";
    const Picture wet = Draw();
    ASSERT_EQ(Water::waterLev, WATER_LINE) << "the cistern's line is found from the shelf";
    Save("shelf", wet);
    Water::ReleaseTarg();
    const Picture dry = Draw();
    Water::CreateTarg();
    // Under the shelf and the armoury's floor, from the line to the view's foot.
    const Box floors = OnScreen({1664, WATER_LINE + 4}, {3000, 6000}, wet);
    ASSERT_GT(floors.Area(), 100 * 50);
    EXPECT_LT(Changed(wet, dry, floors), 0.02f) << "rock, not water, under the floors";
    // The pool between its rims, from its surface to its floor.
    const Box pool = OnScreen({980, WATER_LINE + 4}, {1580, 5020}, wet);
    ASSERT_GT(pool.Area(), 100 * 5);
    EXPECT_GT(Changed(wet, dry, pool), 0.4f) << "the water and its reflection in the pool";
}
