// The way from the hall to the skiffs and back, played through the whole game
// loop on the null backend with the real keys: through the gate into the
// warden's room, its fight, and on to the shaft's head; the shaft's
// ladder down to the cave on the cliff top, the grotto's ladder down from the
// cave, the harbour tunnel to the dock (walked over the undercroft ladder's
// head without a jump), the crossing, the walk back to the strand's boatman
// and the crossing home, and both ladders climbed back up to the warden's
// floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/MonsterDef.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "platform/Input.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "world/player/PlayerMgr.h"
#include "support/SampleWorldFixture.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float ROOM_FLOOR = 4960;    // the warden's floor (row 155)
constexpr float CAVE_FLOOR = 14080;   // the cave on the cliff top (row 440)
constexpr float STEP = 14688;         // the grotto ladder's foot (row 459)
constexpr float GROTTO_FLOOR = 14720; // the grotto's and the tunnel's floor (row 460)
constexpr float SHAFT_X = 6400;       // the shaft's ladder: column 100, climbed on its west side
constexpr float GROTTO_LADDER_X = 6848;   // the grotto's ladder: column 107, climbed on its west side
constexpr float UNDERCROFT_LADDER_X = 7872;   // the undercroft's ladder: column 123, its head capped in the tunnel's floor

class WayToTheSkiffs : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    static Player& P() { return PlayerMgr::player[0]; }
    static MapPlatform* Skiff(int type) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].type == type) return &MapMgr::entityMgr.platform[size_t(i)];
        return nullptr;
    }
    // Runs (A or D held) until x is reached, then lets go and comes to rest.
    void RunUntil(float x) {
        const bool right = hero->loc.X < x;
        ASSERT_TRUE(Hold(right ? Keys::D : Keys::A, 60 * 20,
                         [&] { return right ? hero->loc.X >= x : hero->loc.X <= x; }))
            << "he ran no further than " << hero->loc.X << ", " << hero->loc.Y;
        Frames(40);
    }
    // Holds down (or up) until he has climbed the ladder to its other end
    // and stands on a floor.
    void Climb(Keys k) {
        ASSERT_TRUE(Hold(k, 60 * 5, [&] { return Climbing(*hero); }))
            << "he never climbed on; at " << hero->loc.X << ", " << hero->loc.Y << " in \"" << hero->anim.animName << "\"";
        ASSERT_TRUE(Hold(k, 60 * 180, [&] { return !Climbing(*hero) && hero->state == Character::STATE_GROUND; }))
            << "still on the ladder at " << hero->loc.Y;
        offAt = hero->loc;
        Frames(60);
    }
    // Where he stood as he came off the ladder (a foe left in the room may
    // jostle him a step once he stands there).
    Vector2 offAt;
    // C by the boatman, his pages turned with Space, until the skiff sails;
    // then the crossing.
    void Sail(const MapPlatform& boat) {
        Tap(Keys::C, 20);
        ASSERT_TRUE(P().dialog.active) << "the boatman talks; hero at x " << hero->loc.X;
        for (int i = 0; i < 40 && !boat.active; i++) Tap(Keys::Space, 30);
        ASSERT_TRUE(boat.active) << "the skiff casts off";
        for (int i = 0; i < 60 * 90 && boat.active; i++) Frames(1);
        ASSERT_FALSE(boat.active);
        Frames(60);
    }
};

TEST_F(WayToTheSkiffs, DownBothLaddersToTheDockOverAndBackAndUpAgain) {
    // He comes from the hall and fights the warden's room; then he walks
    // east to the shaft's head, a one-way step in the floor over the top of
    // its ladder.
    ASSERT_NO_FATAL_FAILURE(FightTheWardenDown());
    ASSERT_NO_FATAL_FAILURE(RunUntil(SHAFT_X - 50));
    ASSERT_NEAR(hero->loc.Y, ROOM_FLOOR, 1) << "on the warden's floor";
    ASSERT_EQ(hero->state, Character::STATE_GROUND);
    while (hero->loc.X < SHAFT_X - 30) Tap(Keys::D, 20);
    ASSERT_NEAR(hero->loc.Y, ROOM_FLOOR, 1) << "at the head, not down the shaft; at x " << hero->loc.X;
    // Standing there, down held: he climbs on and down to the cave.
    ASSERT_NO_FATAL_FAILURE(Climb(Keys::S));
    EXPECT_NEAR(hero->loc.Y, CAVE_FLOOR, 1) << "on the cave's floor, at x " << hero->loc.X;
    EXPECT_GT(hero->hp, 0);

    // East along the cave to the grotto ladder's head, and down it with the
    // down key held as he runs onto it.
    InputState::keyboard.SetKey(Keys::S, true);
    ASSERT_NO_FATAL_FAILURE(RunUntil(GROTTO_LADDER_X - 20));
    ASSERT_NO_FATAL_FAILURE(Climb(Keys::S));
    EXPECT_LE(hero->loc.X, GROTTO_LADDER_X + 128) << "at the ladder's foot";
    EXPECT_NEAR(hero->loc.Y, CharCols::GetGround(hero->loc - Vector2{0, 40}), 1)
        << "on the step at the ladder's foot or the slope beside it, at x " << hero->loc.X;
    EXPECT_GE(hero->loc.Y, STEP);
    // Off the step and along the tunnel with D held, over the undercroft
    // ladder's capped head, to the dock: nothing on the way takes a jump.
    const float x0 = hero->loc.X;
    InputState::keyboard.SetKey(Keys::S, false);
    float lowest = 0;   // his lowest feet over the ladder's head (the gallery ladder's hollow lies west of it)
    ASSERT_TRUE(Hold(Keys::D, 60 * 20, [&] {
        if (hero->loc.X >= UNDERCROFT_LADDER_X && hero->loc.X < UNDERCROFT_LADDER_X + 128)
            lowest = std::max(lowest, hero->loc.Y);
        return hero->loc.X >= UNDERCROFT_LADDER_X + 256;
    })) << "he walked no further than " << hero->loc.X << ", " << hero->loc.Y;
    EXPECT_GT(hero->loc.X, x0 + 500) << "he walks off the ladder's foot";
    EXPECT_NEAR(lowest, GROTTO_FLOOR, 1) << "he crossed the ladder's head on the tunnel's floor";
    ASSERT_NEAR(hero->loc.Y, GROTTO_FLOOR, 1) << "over the undercroft's ladder, still in the tunnel";
    ASSERT_EQ(hero->state, Character::STATE_GROUND);

    MapPlatform* east = Skiff(MapPlatform::TYPE_SKIFF_RIGHT);
    MapPlatform* west = Skiff(MapPlatform::TYPE_SKIFF_LEFT);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    const Character* boatman = Kind("boatman");
    ASSERT_NE(boatman, nullptr);
    WalkTo(boatman->loc.X, 90);
    ASSERT_EQ(hero->platform, east->ID) << "he stepped off the dock onto the skiff; at x " << hero->loc.X;
    ASSERT_NO_FATAL_FAILURE(Sail(*east));
    ASSERT_NEAR(hero->loc.Y, 28864, 1) << "ashore on the far strand";
    const Character* back = Kind("rightboatman");
    ASSERT_NE(back, nullptr);
    WalkTo(back->loc.X, 90);
    ASSERT_EQ(hero->platform, west->ID) << "he stepped onto the strand's skiff";
    ASSERT_NO_FATAL_FAILURE(Sail(*west));
    ASSERT_NEAR(hero->loc.Y, GROTTO_FLOOR, 1) << "home in the grotto";

    // West along the grotto, up the slope onto the ladder's foot, and up it
    // to the cave; west along the cave to the shaft and up it.
    ASSERT_NO_FATAL_FAILURE(RunUntil(GROTTO_LADDER_X + 40));
    ASSERT_NEAR(hero->loc.Y, STEP, 1) << "on the step, at x " << hero->loc.X;
    ASSERT_NO_FATAL_FAILURE(Climb(Keys::W));
    EXPECT_NEAR(hero->loc.Y, CAVE_FLOOR, 1) << "up in the cave, at x " << hero->loc.X;
    EXPECT_LT(hero->loc.X, GROTTO_LADDER_X) << "stepped off on the ladder's west side";
    WalkTo(SHAFT_X + 32, 24);   // to the ladder's foot
    ASSERT_NO_FATAL_FAILURE(Climb(Keys::W));
    EXPECT_NEAR(hero->loc.Y, ROOM_FLOOR, 1) << "back on the warden's floor, at x " << hero->loc.X;
    EXPECT_LT(offAt.X, SHAFT_X) << "stepped off on the shaft's west side";
    EXPECT_GT(hero->hp, 0);
}

}  // namespace
