// The way up onto the warden's ledge in the sample world, played through the
// whole game loop on the null backend with the real keys. A ladder under the
// warden's stone door (column 102, climbed on its west side) rises from the
// warden's floor, east of the shaft's head and out of the arena, to a plank
// beside the door, level with the ledge (row 144). Once the warden has fallen
// and the door has risen, the hero climbs it, walks east over the ledge and
// up through the gap in the east wall into the east wing's corridor; until
// then the door and the wall over it bar the plank. The spikes under the
// ledge are met only by a jump that misses: a walker along the floor stops at
// them, and a jump from the one-way step comes down short of them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/DebugMgr.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float ROOM_FLOOR = 4960;   // the warden's floor (row 155)
constexpr float STEP = 4768;         // the one-way step over it (row 149, columns 92-97)
constexpr float LEDGE = 4608;        // the plank at the ladder's head and the ledge beyond the door (row 144)
constexpr float CORRIDOR = 4544;     // the east wing's corridor (row 142)
constexpr int DOOR_COL = 102;        // the door over the ladder's head (rows 136-143)
constexpr float DOOR_X = DOOR_COL * 64.f;
constexpr float LADDER_X = DOOR_X + 32;    // the ladder's column, under the door
constexpr float SPIKES_X = 106 * 64.f;     // the spikes' west end (columns 106-108, row 154)
constexpr float CORRIDOR_X = 112 * 64.f;   // a column into the corridor, past the gap (columns 109-110)

class WardenLedge : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        DebugMgr::godMode = false;
    }
    static Player& P() { return PlayerMgr::player[0]; }
    static bool DoorShut() { return MapMgr::map->GetCol(DOOR_COL, 143) != Map::COL_NONE; }
    bool Standing() const { return hero->state == Character::STATE_GROUND && !Climbing(*hero); }
    // The hero fights the warden down, coming from the hall (as the way to
    // the skiffs does), then waits, standing, for the door to rise.
    void WardenFallen() {
        ASSERT_NO_FATAL_FAILURE(FightTheWardenDown());
        // The room's other guests outlive their master; he cuts them down
        // too, so none stands in his way to the ladder.
        const int arena = MapMgr::map->triggerMgr.GetArenaIdx(*hero);
        ASSERT_GE(arena, 0) << "the hero stands in the warden's room";
        for (Character& c : CharMgr::character) {
            if (!c.exists || c.hp <= 0 || c.playerIdx >= 0 || c.team == hero->team || !c.GetDef() ||
                c.GetDef()->type != MonsterDef::TYPE_MONSTER || MapMgr::map->triggerMgr.GetArenaIdx(c) != arena)
                continue;
            Fight(c, 60 * 30, true);
            ASSERT_LE(c.hp, 0) << c.GetDef()->name << " outlasted the hero, who has " << hero->hp;
        }
        for (int i = 0; i < 60 * 20 && DoorShut(); i++) Frames(1);
        ASSERT_FALSE(DoorShut()) << "the door rose";
    }
    // A jump straight up, until he stands again.
    void JumpUp() {
        InputState::KeyEvent(Keys::Space, true);
        InputState::KeyEvent(Keys::Space, false);
        bool flew = false;
        for (int i = 0; i < 120 && !(flew && hero->state == Character::STATE_GROUND); i++) {
            Frames(1);
            flew = flew || hero->state == Character::STATE_AIR;
        }
    }
    // Holds up by the ladder's foot until he has climbed it and stands on
    // the plank at its head; a `shover` given is kept pressed against his
    // west side as he climbs.
    void ClimbToThePlank(Character* shover = nullptr) {
        auto shove = [&] {
            if (shover) shover->loc = hero->loc - Vector2{30, 0};
        };
        ASSERT_TRUE(Hold(Keys::W, 60 * 3, [&] { return Climbing(*hero); }))
            << "he never climbed on; at " << hero->loc.X << ", " << hero->loc.Y << " in \"" << hero->anim.animName
            << "\"";
        ASSERT_TRUE(Hold(Keys::W, 60 * 20, [&] { return shove(), Standing(); }))
            << "still on the ladder at " << hero->loc.Y;
        Frames(30);
        ASSERT_NEAR(hero->loc.Y, LEDGE, 1) << "on the plank at the ladder's head, at x " << hero->loc.X;
        ASSERT_LT(hero->loc.X, DOOR_X) << "stepped off on the ladder's west side";
    }
    // From the plank, east with D held over the ledge and through the gap
    // into the corridor.
    void OnIntoTheCorridor() {
        float lowest = 0;
        ASSERT_TRUE(Hold(Keys::D, 60 * 6, [&] {
            lowest = std::max(lowest, hero->loc.Y);
            return hero->loc.X >= CORRIDOR_X;
        })) << "he walked no further than " << hero->loc.X << ", " << hero->loc.Y;
        Frames(30);
        EXPECT_LE(lowest, LEDGE + 1) << "he kept to the ledge";
        EXPECT_NEAR(hero->loc.Y, CORRIDOR, 1) << "on the corridor's floor, at x " << hero->loc.X;
        EXPECT_GT(hero->hp, 0);
    }
};

// The warden fought down with the keys, the door risen: along the floor to
// the ladder, up it, and east into the corridor.
TEST_F(WardenLedge, FromTheWardensFloorUpTheLadderOntoTheLedgeAndIntoTheCorridor) {
    ASSERT_NO_FATAL_FAILURE(WardenFallen());
    WalkTo(LADDER_X, 24);
    ASSERT_NEAR(hero->loc.Y, ROOM_FLOOR, 1) << "on the floor by the ladder, at x " << hero->loc.X;
    ASSERT_NO_FATAL_FAILURE(ClimbToThePlank());
    ASSERT_NO_FATAL_FAILURE(OnIntoTheCorridor());
}

// The warden fought down, the hero goes up onto the one-way step (a jump
// from the floor under it) and runs east along it, jumping as one going for
// the ledge does, from anywhere on its east half to its lip: the wall at the
// plank's west end turns him back, and he comes down on the floor short of
// the spikes, whence the ladder takes him up to the ledge and into the
// corridor.
TEST_F(WardenLedge, AJumpFromTheStepTowardTheLedgeComesDownShortOfTheSpikes) {
    for (float takeOff : {6100.f, 6160.f, 6220.f, 6272.f}) {
        SCOPED_TRACE("taking off at x " + std::to_string(int(takeOff)));
        StartNewGame();
        ASSERT_NO_FATAL_FAILURE(WardenFallen());
        WalkTo(94 * 64 + 32, 24);
        JumpUp();
        ASSERT_NEAR(hero->loc.Y, STEP, 1) << "up on the step, at x " << hero->loc.X;
        WalkTo(92 * 64 + 40, 16);   // back to its west end, for a run at the lip
        ASSERT_NEAR(hero->loc.Y, STEP, 1);
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 60 * 3 && hero->loc.X < takeOff && hero->loc.Y <= STEP; i++) Frames(1);
        ASSERT_NEAR(hero->loc.Y, STEP, 1) << "still on the step";
        JumpHolding(1);
        ASSERT_GT(hero->hp, 0) << "the jump came down at x " << hero->loc.X;
        ASSERT_EQ(hero->dyingFrame, 0);
        ASSERT_NEAR(hero->loc.Y, ROOM_FLOOR, 1) << "on the floor, at x " << hero->loc.X;
        ASSERT_LT(hero->loc.X, SPIKES_X);
        WalkTo(LADDER_X, 24);
        ASSERT_NO_FATAL_FAILURE(ClimbToThePlank());
        ASSERT_NO_FATAL_FAILURE(OnIntoTheCorridor());
    }
}

// While the warden stands the ladder leads only to its shut door: a hero who
// came up the shaft, outside the arena, climbs to the plank (with one of the
// room's guests shoving at him: a shove on the rungs would carry him into the
// door's column and off the ladder's top into the door) and neither walks nor
// jumps past the door, nor over it (his hands would reach a free-standing
// door's top). Nobody in the fight reaches the ladder: it lies east of the
// arena.
TEST_F(WardenLedge, TheDoorAndTheWallOverItBarThePlankWhileTheWardenStands) {
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    for (float y : {ROOM_FLOOR - 1, LEDGE - 1}) EXPECT_LT(tm.GetArenaIdx(Vector2{DOOR_X - 64, y}), 0);
    StandHero({LADDER_X, ROOM_FLOOR}, Character::FACE_RIGHT);
    Frames(30);
    ASSERT_NE(LiveBoss("dread"), nullptr);
    ASSERT_TRUE(DoorShut());
    Character* guard = Kind("soldier");
    ASSERT_NE(guard, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClimbToThePlank(guard));
    float east = 0, highest = LEDGE;
    auto watch = [&] {
        east = std::max(east, hero->loc.X);
        hero->hp = std::max(hero->hp, hero->stats.GetMaxHealth() * 0.5f);   // the room's guests shoot at him
        highest = std::min(highest, hero->loc.Y);
        return false;
    };
    Hold(Keys::D, 60, watch);
    // Jumps at the door with the way and up held, from a standstill by it
    // and with a step's run-up along the plank. The guests' shots go on
    // through the walks back along the plank too, and can kill him there:
    // his health is kept up throughout.
    DebugMgr::godMode = true;
    for (int runUp = 0; runUp <= 20; runUp += 4) {
        WalkTo(DOOR_X - 56, 8);
        InputState::keyboard.SetKey(Keys::D, true);
        InputState::keyboard.SetKey(Keys::W, true);
        Frames(runUp);
        JumpHolding(1);
        Hold(Keys::D, 30, watch);
        InputState::Reset();
        watch();
        ASSERT_NEAR(hero->loc.Y, LEDGE, 1) << "he stays on the plank";
    }
    DebugMgr::godMode = false;
    EXPECT_LT(east, DOOR_X) << "he got past the door";
    EXPECT_GT(highest, 136 * 32.f) << "he got up over the door";
}

// A walker along the floor from the ladder's foot stops at the spikes and
// lives; a running jump for the ledge from the floor beside them falls short
// of it and comes down on them, wherever he takes off.
TEST_F(WardenLedge, OnlyAJumpThatMissesTheLedgeMeetsTheSpikes) {
    StandHero({LADDER_X, ROOM_FLOOR}, Character::FACE_RIGHT);
    Frames(30);
    Hold(Keys::D, 60 * 3, [] { return false; });
    Frames(30);
    EXPECT_GT(hero->hp, 0);
    EXPECT_EQ(hero->dyingFrame, 0);
    EXPECT_LT(hero->loc.X, SPIKES_X) << "the walker stops at the spikes";
    EXPECT_NEAR(hero->loc.Y, ROOM_FLOOR, 1);
    for (float takeOff : {6480.f, 6560.f, 6640.f, 6720.f}) {
        StartNewGame();
        StandHero({6420, ROOM_FLOOR}, Character::FACE_RIGHT);   // on the shaft's head
        Frames(10);
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 120 && hero->loc.X < takeOff; i++) Frames(1);
        JumpHolding(1);
        EXPECT_LE(hero->hp, 0) << "taking off at x " << takeOff << ", he came down at " << hero->loc.X << ", "
                               << hero->loc.Y;
        EXPECT_GE(hero->loc.X, SPIKES_X);
    }
}

}  // namespace
