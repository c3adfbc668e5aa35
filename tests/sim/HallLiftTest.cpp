// The hall's lift, played with the keyboard on the sample world: its deck runs
// between the lower walkway and the high walkway once the lever on the lower
// walkway is pulled, and keeps running. A hero rides it up, steps off onto the
// high walkway, comes back down, climbs up from the floor and rides it again;
// one who walks east from the statue along the floor is never carried off by
// it; a save keeps it running; and a ride up ends, off the walkway's east end,
// by the gate, which opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Catalogs.h"
#include "content/MonsterCatalog.h"
#include "menu/CharSaveList.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "world/map/Sequence.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "shell/NewGameManager.h"
#include "world/player/PlayerPrompts.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 155 * 32;       // the hall floor, y 4960
constexpr float SLOPE_TOP = 154 * 32;   // the top of the slope pair under the deck
constexpr float LOW = 149 * 32;         // the lower walkway, where the deck waits below
constexpr float HIGH = 143 * 32;        // the high walkway, where it waits above
constexpr float DECK_X = 61 * 64 + 32;  // the deck's middle (it spans columns 60-62)
constexpr float STATUE_X = 3377;        // where a new game starts

class HallLift : public fixture::RisenHeroTest {
protected:
    static Player& P() { return PlayerMgr::player[0]; }
    static MapPlatform* Lift() {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].platName == "lift") return &MapMgr::entityMgr.platform[size_t(i)];
        return nullptr;
    }
    static float DeckY() { return Lift()->segLoc.Y; }
    static bool DeckBelow() { return Lift()->mode == MapPlatform::MODE_WAIT_BOTTOM; }
    static bool DeckAbove() { return Lift()->mode == MapPlatform::MODE_WAIT_TOP; }
    static Character* Lever() {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == "lever" && std::fabs(c.loc.Y - LOW) < 64) return &c;
        return nullptr;
    }
    // A jump with the way `dir` held until he stands again.
    void JumpToward(int dir) {
        JumpHolding(dir);
        Frames(20);
    }

    // From the floor beside the statue, a jump east pulls him up onto the
    // lower walkway's west end.
    void ClimbFromTheStatue() {
        ASSERT_NEAR(hero->loc.X, STATUE_X, 40);
        ASSERT_FLOAT_EQ(hero->loc.Y, FLOOR);
        if (hero->face != Character::FACE_RIGHT) Tap(Keys::D, 10);
        JumpToward(+1);
        ASSERT_FLOAT_EQ(hero->loc.Y, LOW) << "up on the lower walkway, at x " << hero->loc.X;
    }

    // On the lower walkway, he walks up to the lever and pulls it.
    void PullTheLever() {
        Character* lever = Lever();
        ASSERT_NE(lever, nullptr);
        // Short steps east until it is within reach.
        for (int i = 0; i < 40 && hero->loc.X < lever->loc.X - 100; i++) {
            Tap(Keys::D, 10);
        }
        ASSERT_FLOAT_EQ(hero->loc.Y, LOW);
        ASSERT_EQ(hero->face, Character::FACE_RIGHT);
        ASSERT_LT(hero->loc.X, lever->loc.X);
        Tap(Keys::C, 30);
        ASSERT_TRUE(Until([] { return Lift()->active; }, 180)) << "the lever starts the lift";
        EXPECT_TRUE(P().HasFlag("lift"));
    }

    // On the lower walkway, he waits for the deck to stand level with him,
    // steps onto it, and rides it up.
    void RideUp() {
        ASSERT_FLOAT_EQ(hero->loc.Y, LOW);
        ASSERT_TRUE(Until([] { return DeckBelow() && Lift()->frame < 0.5f; }, 60 * 8)) << "the deck comes down";
        WalkTo(DECK_X, 30);
        ASSERT_GE(hero->platform, 0) << "on the deck, at x " << hero->loc.X;
        ASSERT_TRUE(Until([&] { return DeckAbove(); }, 60 * 6));
        Frames(2);
        ASSERT_FLOAT_EQ(hero->loc.Y, HIGH) << "carried up with the deck";
    }

    // The deck's lowest and highest points over `frames` frames, and whether
    // the hero ever left the ground or stood on a platform meanwhile.
    struct Watch {
        float deckLow = 0, deckHigh = 1e9f;
        bool lifted = false;
    };
    Watch WatchFor(int frames, float groundAtLeast) {
        Watch w;
        for (int i = 0; i < frames; i++) {
            Frames(1);
            w.deckLow = std::max(w.deckLow, DeckY());
            w.deckHigh = std::min(w.deckHigh, DeckY());
            w.lifted = w.lifted || hero->platform >= 0 || hero->loc.Y < groundAtLeast;
        }
        return w;
    }
};

// Up, off at the high walkway, down again, up from the floor and up again:
// the lift that carried him up comes back for him.
TEST_F(HallLift, ItRidesUpComesBackAndRidesAgain) {
    ASSERT_NE(Lift(), nullptr);
    EXPECT_FALSE(Lift()->active) << "it waits below until the lever is pulled";
    EXPECT_FLOAT_EQ(DeckY(), LOW);
    ASSERT_NO_FATAL_FAILURE(ClimbFromTheStatue());
    ASSERT_NO_FATAL_FAILURE(PullTheLever());
    ASSERT_NO_FATAL_FAILURE(RideUp());

    // East onto the high walkway; the deck goes down without him and back up.
    WalkTo(4250, 30);
    ASSERT_FLOAT_EQ(hero->loc.Y, HIGH);
    ASSERT_EQ(hero->platform, -1) << "off the deck";
    const Watch w = WatchFor(60 * 7, HIGH);
    EXPECT_FLOAT_EQ(w.deckLow, LOW) << "the deck went back down";
    EXPECT_FLOAT_EQ(w.deckHigh, HIGH);
    EXPECT_FLOAT_EQ(hero->loc.Y, HIGH) << "he stays on the walkway";

    // Down with the deck: he waits on the walkway until it stands level with
    // him, steps on, rides it down and runs off its east end to the floor.
    ASSERT_TRUE(Until([] { return DeckAbove() && Lift()->frame < 0.5f; }, 60 * 8)) << "the deck comes up";
    WalkTo(DECK_X, 30);
    ASSERT_GE(hero->platform, 0) << "on the deck at the top";
    ASSERT_TRUE(Until([] { return DeckBelow(); }, 60 * 6));
    Frames(2);
    EXPECT_FLOAT_EQ(hero->loc.Y, LOW) << "carried down with the deck";
    RunTo(4100);
    Until([this] { return hero->state == Character::STATE_GROUND; }, 120);
    ASSERT_FLOAT_EQ(hero->loc.Y, FLOOR) << "down on the floor, at x " << hero->loc.X;
    ASSERT_FALSE(Dead());

    // From the floor: onto the slope pair under the walkway's east end, a
    // jump west pulls him up onto it, and the deck takes him up again.
    WalkTo(3870, 15);
    ASSERT_FLOAT_EQ(hero->loc.Y, SLOPE_TOP);
    if (hero->face != Character::FACE_LEFT) Tap(Keys::A, 10);
    JumpToward(-1);
    ASSERT_FLOAT_EQ(hero->loc.Y, LOW) << "up on the lower walkway, at x " << hero->loc.X;
    ASSERT_NO_FATAL_FAILURE(RideUp());
    EXPECT_FALSE(Dead());
}

// With the lift running, a walker goes east from the statue along the floor
// to the pit, stopping under the deck (by the hall chest, which C opens, and
// beyond it) while it comes and goes: it never lifts him, and nothing stops
// him.
TEST_F(HallLift, AWalkerEastFromTheStatueIsNeverCarriedOff) {
    ASSERT_NO_FATAL_FAILURE(ClimbFromTheStatue());
    ASSERT_NO_FATAL_FAILURE(PullTheLever());
    StandHero({STATUE_X, FLOOR}, Character::FACE_RIGHT);
    Frames(2);
    Character* chest = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.flag == "hall_chest_opened") chest = &c;
    ASSERT_NE(chest, nullptr);
    // He runs up to the chest and opens it, then on under the deck twice.
    for (float to : {chest->loc.X - 200, 3900.f, 3990.f}) {
        if (to < chest->loc.X)
            RunTo(to);
        else
            WalkTo(to, 30);
        SCOPED_TRACE(testing::Message() << "stopped at x " << hero->loc.X);
        if (to < chest->loc.X) {
            ASSERT_TRUE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active);
            Tap(Keys::C, 90);
            EXPECT_EQ(chest->anim.animName, "opened");
            EXPECT_FALSE(P().dialog.active);
        } else {
            ASSERT_LT(std::fabs(hero->loc.X - DECK_X), 96) << "under the deck";
        }
        const Watch w = WatchFor(60 * 7, SLOPE_TOP);
        EXPECT_FLOAT_EQ(w.deckLow, LOW) << "the deck came down over him";
        EXPECT_FLOAT_EQ(w.deckHigh, HIGH);
        EXPECT_FALSE(w.lifted) << "the deck took him, at y " << hero->loc.Y;
    }
    InputState::keyboard.SetKey(Keys::D, true);
    Until([this] { return hero->loc.X > 4250; }, 60 * 3);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_GT(hero->loc.X, 4250) << "he was stopped";
    EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR);
}

// The lever's flag keeps the lift running: after a rest at the hall's statue
// (which saves) and Continue, the deck comes and goes without the lever being
// touched again. Saves from before the lever hold the same flag "lift", set
// when the old lift went up, and load the same way.
TEST_F(HallLift, ASaveWithTheLeverPulledLoadsWithTheLiftRunning) {
    ASSERT_NO_FATAL_FAILURE(ClimbFromTheStatue());
    ASSERT_NO_FATAL_FAILURE(PullTheLever());
    Aldrene* hall = AldreneMgr::Get(AldreneMgr::GetAldreneAt(Vector2{STATUE_X, FLOOR - 20}));
    ASSERT_NE(hall, nullptr);
    StandHero({STATUE_X, FLOOR}, Character::FACE_RIGHT);
    Frames(2);
    hall->RestAtStatue(&P());
    WaitForStorage();
    CharSaveList::instance->Init(&P());
    WaitForStorage();
    ASSERT_TRUE(NewGameManager::LoadGame(&P(), P().dataIdx));
    hero = P().GetCharacter();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(Lift(), nullptr);
    EXPECT_TRUE(Lift()->active);
    const Watch w = WatchFor(60 * 7, FLOOR);
    EXPECT_FLOAT_EQ(w.deckLow, LOW);
    EXPECT_FLOAT_EQ(w.deckHigh, HIGH) << "the deck went up";
}

// The ride ends by the open gate: off the high walkway's east end he comes
// down by the gate, past where he would have stepped on a plate by the pit,
// and the gate opens as he lands there; the hound it lets loose is behind it.
TEST_F(HallLift, TheRideEndsByTheOpenGate) {
    ASSERT_NO_FATAL_FAILURE(ClimbFromTheStatue());
    ASSERT_NO_FATAL_FAILURE(PullTheLever());
    ASSERT_NO_FATAL_FAILURE(RideUp());
    const SequenceMgr& sm = MapMgr::map->sequenceMgr;
    const Sequence& gate = sm.sequences[size_t(sm.Find("gate_one"))];
    ASSERT_EQ(gate.playState, Sequence::STATE_OFF);
    InputState::keyboard.SetKey(Keys::D, true);
    bool flew = false;
    Until([&] {
        flew = flew || hero->loc.Y > HIGH + 64;
        return flew && hero->state == Character::STATE_GROUND;
    }, 60 * 4);
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_TRUE(flew) << "he ran off the walkway's end";
    EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR);
    const Map& m = *MapMgr::map;
    float eastLip = 0;
    for (int x = 64; x < 80 && eastLip == 0; x++)
        if (m.GetCol(x, 155) == Map::COL_NONE && m.GetCol(x + 1, 155) != Map::COL_NONE) eastLip = 64.f * (x + 1);
    EXPECT_GT(hero->loc.X, eastLip) << "beyond the pit";
    Frames(5);
    EXPECT_NE(gate.playState, Sequence::STATE_OFF) << "the gate opens as he lands at x " << hero->loc.X;
    EXPECT_TRUE(P().HasFlag("gate_one"));
    const float gateX = 80 * 64;
    for (const Character& c : CharMgr::character) {
        if (!c.exists || c.team != Character::TEAM_BAD_GUYS || c.hp <= 0) continue;
        const MonsterDef* kind = Catalogs::monsterCatalog->Get(c.monsterIdx);
        if (!kind || kind->name == "chest" || kind->name == "deadprop" || kind->name == "lever") continue;
        EXPECT_GT(c.loc.X, gateX) << kind->name << " by the hero";
    }
}

}  // namespace
