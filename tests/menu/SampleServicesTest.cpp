// The residents, strangers and skiffs of the sample world, played through the
// whole game on the null backend with the keyboard: a skiff sailed to the far
// strand and back, a rune and a creed icon given in talk, and the residents'
// services used.
#include <gtest/gtest.h>

#include <cmath>

#include "character/CharMgr.h"
#include "content/DialogMgr.h"
#include "content/MonsterDef.h"
#include "map/AldreneMgr.h"
#include "map/MapMgr.h"
#include "map/MapPlatform.h"
#include "menu/DialogMenuMgr.h"
#include "platform/Input.h"
#include "player/PlayerMgr.h"
#include "shell/ScenarioFixture.h"

namespace {

class SampleServices : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    static Player& P() { return PlayerMgr::player[0]; }
    static void Tap(Keys k, int after = 20) {
        InputState::keyboard.SetKey(k, true);
        Frames(6);
        InputState::keyboard.SetKey(k, false);
        Frames(after);
    }
    // Runs toward x until it is reached or passed.
    void RunTo(float x) {
        const bool right = hero->loc.X < x;
        const Keys k = right ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 600 && (right ? hero->loc.X < x : hero->loc.X > x); i++) Frames(1);
        InputState::keyboard.SetKey(k, false);
        Frames(40);
    }
    // Puts the hero down at a point of the world (a trip the test skips) and lets it land.
    void Place(Vector2 at) {
        hero->loc = at;
        hero->traj = {};
        hero->platform = -1;
        P().camMgr.SnapTo(*hero, 16);
        Frames(60);
    }
    static Character* Kind(const std::string& kind) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == kind) return &c;
        return nullptr;
    }
    // Steps up to an NPC until the talk prompt shows, and talks.
    void TalkTo(Character* npc) {
        ASSERT_NE(npc, nullptr);
        for (int i = 0; i < 30 && !P().dialog.active; i++) {
            const float dx = npc->loc.X - hero->loc.X;
            if (std::fabs(dx) > 90) Tap(dx > 0 ? Keys::D : Keys::A, 4);
            else if ((dx > 0) != (hero->face == Character::FACE_RIGHT)) Tap(dx > 0 ? Keys::D : Keys::A, 2);
            Tap(Keys::C, 10);
        }
        ASSERT_TRUE(P().dialog.active);
    }
    // Skips pages with the jump key until a question opens (or the talk ends).
    void UntilQuestion() {
        for (int i = 0; i < 12 && P().dialog.active && !(P().dialogMenu.active &&
                                                        P().dialogMenu.curLev == DialogMenuMgr::LEVEL_NPC_QUESTION);
             i++)
            Tap(Keys::Space, 30);
    }
    // Picks the answer at the index.
    void Answer(int idx) {
        UntilQuestion();
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
        for (int i = 0; i < idx; i++) Tap(Keys::Down);
        Tap(Keys::Space, 40);
    }
    // Pages until the talk is over.
    void UntilClosed() {
        for (int i = 0; i < 12 && P().dialog.active && !P().dialogMenu.active; i++) Tap(Keys::Space, 30);
    }
    static MapPlatform* Skiff(int type) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].type == type) return &MapMgr::entityMgr.platform[size_t(i)];
        return nullptr;
    }
    // Frames until the hero has come ashore off the skiff, at most a minute and a half.
    void SailUntilAshore(const MapPlatform& boat) {
        for (int i = 0; i < 60 * 90 && boat.active; i++) Frames(1);
    }
};

// The boatman in the cave rides his skiff; asked to sail, it casts off with the
// hero aboard, and the hero comes ashore on the far strand behind the veil,
// the skiff back home and still. The strand's boatman brings the hero back to
// the grotto under the dock.
TEST_F(SampleServices, TheSkiffsCrossToTheFarStrandAndBack) {
    MapPlatform* east = Skiff(MapPlatform::TYPE_SKIFF_RIGHT);
    MapPlatform* west = Skiff(MapPlatform::TYPE_SKIFF_LEFT);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    // From the dock the hero walks off into the pool and lands on the skiff.
    Place({6700, 14070});
    Character* boatman = Kind("boatman");
    ASSERT_NE(boatman, nullptr);
    EXPECT_EQ(boatman->platform, east->ID) << "the boatman rides his skiff";
    EXPECT_FLOAT_EQ(boatman->loc.X, east->segLoc.X - 100);
    RunTo(east->segLoc.X - 250);
    ASSERT_EQ(hero->platform, east->ID);
    TalkTo(boatman);
    Answer(0);   // "Take me across."
    UntilClosed();
    ASSERT_TRUE(east->active) << "the skiff casts off";
    EXPECT_FALSE(P().dialog.active);
    SailUntilAshore(*east);
    EXPECT_FALSE(east->active);
    EXPECT_EQ(east->segLoc, east->origLoc) << "the skiff went home";
    EXPECT_EQ(hero->platform, -1);
    EXPECT_NEAR(hero->loc.X, MapPlatform::RIGHT_SHORE.X, 1);
    EXPECT_NEAR(hero->loc.Y, 28864, 1) << "on the strand's floor";
    EXPECT_GT(P().camMgr.boatInFrame, 0.5f) << "the veil lifts";
    Frames(120);
    EXPECT_NEAR(hero->loc.Y, 28864, 1) << "and stays there";
    EXPECT_FALSE(east->active);

    // Back: aboard the strand's skiff, its boatman casts off west.
    Character* back = Kind("rightboatman");
    ASSERT_NE(back, nullptr);
    RunTo(west->segLoc.X + 200);
    ASSERT_EQ(hero->platform, west->ID);
    TalkTo(back);
    Answer(0);
    UntilClosed();
    ASSERT_TRUE(west->active);
    SailUntilAshore(*west);
    EXPECT_EQ(west->segLoc, west->origLoc);
    Frames(60);
    EXPECT_GT(hero->loc.X, 6848) << "in the grotto under the dock";
    EXPECT_NEAR(hero->loc.Y, 14720, 1);
}

}  // namespace
