// The road east from where a new game starts, through the whole game loop on
// the null backend with the keyboard: the hall's pit jumped both ways from its
// lip and from a run-up, the walk past the hall lift's shaft after a respawn
// at the hall's altar with the lift up and down, the quick items a death
// keeps, the one greeting of the hall, and the wader's way up out of the
// cistern west of the armoury.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/character/CharCols.h"
#include "content/Catalogs.h"
#include "content/MonsterCatalog.h"
#include "world/character/CharMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/AreaCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/Sequence.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "menu/CharSaveList.h"
#include "shell/NewGameManager.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 155 * 32;   // the fortress floor, y 4960

class RoadEast : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
        FindPit();
    }
    void TearDown() override { InputState::Reset(); }

    Player& P() { return PlayerMgr::player[0]; }

    // The pit's columns on the floor row east of the start, and its lips.
    void FindPit() {
        const Map& m = *MapMgr::map;
        int first = -1, last = -1;
        for (int x = Map::CellX(hero->loc.X); x < m.xUnits && last < 0; x++) {
            const bool open = m.GetCol(x, 155) == Map::COL_NONE;
            if (open && first < 0) first = x;
            if (!open && first >= 0) last = x - 1;
        }
        ASSERT_GE(first, 0);
        westLip = 64.f * first;
        eastLip = 64.f * (last + 1);
    }
    bool Dead() const { return hero->hp <= 0 || hero->dyingFrame > 0; }

    // Walks (the keyboard runs; a player lets go early and steps on in short
    // presses) toward the lip on side `dir` until the hero stands at it.
    void WalkToLip(int dir) {
        const Keys k = dir > 0 ? Keys::D : Keys::A;
        const float lip = dir > 0 ? westLip : eastLip;
        auto gap = [&] { return (lip - hero->loc.X) * dir; };
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 60 * 8 && gap() > 160; i++) Frames(1);
        InputState::keyboard.SetKey(k, false);
        Frames(40);
        for (int step = 0; step < 40 && gap() > 24; step++) {
            const float before = hero->loc.X;
            InputState::keyboard.SetKey(k, true);
            Frames(3);
            InputState::keyboard.SetKey(k, false);
            Frames(15);
            if (std::fabs(hero->loc.X - before) < 0.5f) break;   // the edge holds him
        }
        ASSERT_FALSE(Dead());
        ASSERT_EQ(hero->state, Character::STATE_GROUND);
        ASSERT_FLOAT_EQ(hero->loc.Y, FLOOR);
        ASSERT_GT(gap(), -20.f) << "he stands at the lip, not over the pit";
        ASSERT_LT(gap(), 70.f) << "he stands at the lip";
    }

    // The jump key with the way held until he is down again; then he lets go.
    void JumpHolding(int dir) {
        const Keys k = dir > 0 ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        InputState::KeyEvent(Keys::Space, true);
        InputState::KeyEvent(Keys::Space, false);
        bool flew = false;
        for (int i = 0; i < 120 && !Dead() && !(flew && hero->state == Character::STATE_GROUND); i++) {
            Frames(1);
            flew = flew || hero->state == Character::STATE_AIR;
        }
        InputState::keyboard.SetKey(k, false);
    }

    // Runs toward the pit from where he stands and jumps `before` px short
    // of the lip.
    void RunUpAndJump(int dir, float before) {
        const Keys k = dir > 0 ? Keys::D : Keys::A;
        const float lip = dir > 0 ? westLip : eastLip;
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 60 * 8 && (lip - hero->loc.X) * dir > before && !Dead(); i++) Frames(1);
        ASSERT_FALSE(Dead());
        ASSERT_EQ(hero->state, Character::STATE_GROUND);
        JumpHolding(dir);
    }

    // Landed beyond the pit on side `dir`, on the floor and alive, and still
    // alive a second later.
    void ExpectBeyond(int dir, const char* how) {
        Frames(60);
        EXPECT_FALSE(Dead()) << how;
        EXPECT_EQ(hero->state, Character::STATE_GROUND) << how;
        EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR) << how;
        if (dir > 0)
            EXPECT_GT(hero->loc.X, eastLip) << how;
        else
            EXPECT_LT(hero->loc.X, westLip) << how;
    }

    // Runs frames until the dead hero has been carried back and stands again
    // at his respawn point.
    void AwaitRespawn() {
        Player& p = P();
        for (int i = 0; i < 60 * 5 && !Dead(); i++) Frames(1);
        ASSERT_TRUE(Dead()) << "the spikes at the bottom of the pit kill";
        InputState::Reset();
        ASSERT_TRUE(AwaitCarriedBack()) << "the hero is carried back";
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
        ASSERT_FALSE(Dead());
    }
    // Drops the hero into the middle of the pit.
    void DropIntoThePit() {
        hero->loc = Vector2{(westLip + eastLip) / 2, FLOOR - 32};
        hero->traj = {};
        hero->state = Character::STATE_AIR;
        P().camMgr.SnapTo(*hero, 16);
    }
    // A living monster of the other side (chests and the dead laid out are
    // characters of that side too).
    static bool Foe(const Character& c) {
        if (!c.exists || c.team != Character::TEAM_BAD_GUYS || c.hp <= 0) return false;
        const MonsterDef* kind = Catalogs::monsterCatalog->Get(c.monsterIdx);
        return kind && kind->name != "chest" && kind->name != "deadprop";
    }
    // The nearest living foe to the hero, and how far it stands.
    const Character* NearestFoe(float* dist) const {
        const Character* best = nullptr;
        *dist = 1e9f;
        for (const Character& c : CharMgr::character)
            if (Foe(c)) {
                const float d = (c.loc - hero->loc).Length();
                if (d < *dist) best = &c, *dist = d;
            }
        return best;
    }
    // Nobody hostile stands close to where he has landed.
    void ExpectLandedAlone(float clear, const char* how) {
        float d = 0;
        const Character* foe = NearestFoe(&d);
        EXPECT_GT(d, clear) << how << ": a foe at x " << (foe ? foe->loc.X : 0) << " by the hero at x " << hero->loc.X;
    }
    const Sequence& Lift() const {
        const SequenceMgr& sm = MapMgr::map->sequenceMgr;
        return sm.sequences[size_t(sm.Find("lift"))];
    }
    // Stands the hero on the hall lift's deck (column 61), presses C and waits
    // (at most 4 s) for the lift to arrive; `inside` counts the frames he stood
    // inside a solid cell on the way.
    void RideTheLift(int* inside = nullptr) {
        StandHero({3936, CharCols::GetGround({3936, 4900})}, Character::FACE_RIGHT);
        Frames(2);
        InputState::keyboard.SetKey(Keys::C, true);
        for (int i = 0; i < 60 * 4 && Lift().playState != Sequence::STATE_ON; i++) {
            Frames(1);
            if (i == 2) InputState::keyboard.SetKey(Keys::C, false);
            if (inside) *inside += CharCols::TestCol(hero->loc - Vector2{0, 2}, false, 0);
        }
        InputState::keyboard.SetKey(Keys::C, false);
    }

    float westLip = 0, eastLip = 0;
};

// The first walk east: from the new game's start the hero walks to the pit's
// lip and jumps from a standstill, then walks back to its east lip and jumps
// it west; in a second game he jumps it running, on past the gate's watch,
// and back west running again. Each time he lands beyond the pit, alive.
TEST_F(RoadEast, TheHallPitIsJumpedFromTheLipAndFromARunUpBothWays) {
    WalkToLip(+1);
    JumpHolding(+1);
    ExpectBeyond(+1, "a standing jump east");
    ExpectLandedAlone(350, "a standing jump east");
    WalkToLip(-1);
    JumpHolding(-1);
    ExpectBeyond(-1, "a standing jump west");

    StartNewGame();
    RunUpAndJump(+1, 120);
    ExpectBeyond(+1, "a running jump east");
    ExpectLandedAlone(350, "a running jump east");
    // On east to take a run-up back.
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 3 && hero->loc.X < eastLip + 300; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    RunUpAndJump(-1, 120);
    ExpectBeyond(-1, "a running jump west");
}

// A player who does not know the pit jumps from wherever he likes along a
// run-up: close to the lip or a good stride before it. Each way, nothing by
// the far lip (a prop, a foe) stops him in the air and drops him onto the
// spikes.
TEST_F(RoadEast, ARunningJumpClearsThePitFromAnywhereAlongTheRunUp) {
    for (int dir : {+1, -1})
        for (float before : {20.f, 80.f, 140.f}) {
            const std::string how = std::string(dir > 0 ? "east" : "west") + ", jumping " +
                                    std::to_string(int(before)) + " px before the lip";
            SCOPED_TRACE(how);
            StartNewGame();
            const float lip = dir > 0 ? westLip : eastLip;
            StandHero({lip - dir * 500.f, FLOOR}, dir > 0 ? Character::FACE_RIGHT : Character::FACE_LEFT);
            Frames(2);
            RunUpAndJump(dir, before);
            ExpectBeyond(dir, how.c_str());
        }
}

// After a respawn at the hall's altar the hero walks east past the shaft of
// the hall lift, with the lift up (he rode it up, then fell into the pit) and
// with it down (his first run east went over its deck, which stayed below, and
// on into the pit): he never stands inside a solid cell, and nothing stops him
// before the pit.
TEST_F(RoadEast, AfterARespawnTheHeroWalksPastTheLiftUpOrDown) {
    const Vector2 altar{3377, FLOOR};
    for (bool liftUp : {true, false}) {
        SCOPED_TRACE(liftUp ? "lift up" : "lift down");
        StartNewGame();
        P().respawnLoc = altar;   // where a rest at the hall's statue leaves it
        if (liftUp) {
            RideTheLift();
            ASSERT_EQ(Lift().playState, Sequence::STATE_ON);
            DropIntoThePit();
        } else {
            InputState::keyboard.SetKey(Keys::D, true);   // runs on into the pit
        }
        AwaitRespawn();
        ASSERT_NEAR(hero->loc.X, altar.X, 200) << "up beside the altar";
        if (liftUp) {
            EXPECT_EQ(Lift().playState, Sequence::STATE_ON) << "the lift went up";
            EXPECT_EQ(MapMgr::map->GetCol(61, 143), Map::COL_FULL);
        } else {
            EXPECT_EQ(Lift().playState, Sequence::STATE_OFF) << "the lift waits below";
        }

        InputState::keyboard.SetKey(Keys::D, true);
        int frames = 0, inside = 0;
        for (; frames < 60 * 4 && hero->loc.X < westLip - 200 && !Dead(); frames++) {
            Frames(1);
            for (float up : {2.f, 40.f, 70.f})
                inside += CharCols::TestCol(hero->loc - Vector2{0, up}, false, 0);
        }
        InputState::keyboard.SetKey(Keys::D, false);
        EXPECT_GE(hero->loc.X, westLip - 200) << "he was stopped at x " << hero->loc.X;
        EXPECT_EQ(inside, 0) << "he stood inside a solid cell";
        EXPECT_FALSE(Dead());
    }
}

// A newcomer walks east from the statue with D held, over the hall lift's
// column and on toward the pit: the deck stays on the floor, and he walks on.
TEST_F(RoadEast, TheLiftWaitsBelowForAWalkerWhoPassedIt) {
    ASSERT_LT(hero->loc.X, 3800);
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 6 && hero->loc.X < westLip - 150; i++) {
        Frames(1);
        ASSERT_EQ(Lift().playState, Sequence::STATE_OFF) << "he walked over the deck at x " << hero->loc.X;
    }
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(40);
    EXPECT_GE(hero->loc.X, westLip - 150) << "he was stopped";
    EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR);
    EXPECT_EQ(Lift().playState, Sequence::STATE_OFF);
}

// Wherever on the deck the lift's switch answers him (its west end, its
// middle, its east end), C sends the deck up with him on it: it never leaves
// him on the floor with the deck gone up, out of his reach for good.
TEST_F(RoadEast, WhereverTheSwitchAnswersTheLiftCarriesHim) {
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    const Trigger* sw = nullptr;
    for (int i = 0; i < tm.totalTriggers; i++)
        if (&MapMgr::map->sequenceMgr.sequences[size_t(tm.trigger[size_t(i)].seq)] == &Lift()) sw = &tm.trigger[size_t(i)];
    ASSERT_NE(sw, nullptr);
    const float half = std::fabs(sw->srcScale.X * sw->scale.X);
    for (int face : {Character::FACE_RIGHT, Character::FACE_LEFT})
    for (float x : {sw->loc.X - half + 1, sw->loc.X - half / 2, sw->loc.X, sw->loc.X + half / 2, sw->loc.X + half - 1}) {
        SCOPED_TRACE(testing::Message() << "C pressed at x " << x << " facing " << (face == Character::FACE_RIGHT ? "east" : "west"));
        StartNewGame();
        StandHero({x, CharCols::GetGround({x, 4900})}, face);
        Frames(2);
        Tap(Keys::C, 0);
        for (int i = 0; i < 60 * 4 && Lift().playState != Sequence::STATE_ON; i++) Frames(1);
        Frames(10);
        EXPECT_EQ(Lift().playState, Sequence::STATE_ON);
        EXPECT_FLOAT_EQ(hero->loc.Y, 143 * 32) << "up on the walkway with the deck, from x " << hero->loc.X;
    }
}

// The hall lift carries a hero who presses C on its deck up to the high
// walkway, never inside its block; running on east off the walkway's end he
// comes down by the gate, past where he would have stepped on a plate by the
// pit, and the gate opens as he lands there.
TEST_F(RoadEast, TheLiftRideEndsByTheOpenGate) {
    int inside = 0;
    RideTheLift(&inside);
    Frames(10);
    ASSERT_EQ(Lift().playState, Sequence::STATE_ON);
    EXPECT_EQ(inside, 0) << "he stood inside the lift's block";
    ASSERT_FLOAT_EQ(hero->loc.Y, 143 * 32) << "up on the walkway";

    const SequenceMgr& sm = MapMgr::map->sequenceMgr;
    const Sequence& gate = sm.sequences[size_t(sm.Find("gate_one"))];
    ASSERT_EQ(gate.playState, Sequence::STATE_OFF);
    InputState::keyboard.SetKey(Keys::D, true);
    bool flew = false;
    for (int i = 0; i < 60 * 4 && !(flew && hero->state == Character::STATE_GROUND); i++) {
        Frames(1);
        flew = flew || hero->loc.Y > 143 * 32 + 64;
    }
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_TRUE(flew) << "he ran off the walkway's end";
    EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR);
    EXPECT_GT(hero->loc.X, eastLip);
    Frames(5);
    EXPECT_NE(gate.playState, Sequence::STATE_OFF) << "the gate opens as he lands at x " << hero->loc.X;
    EXPECT_TRUE(P().HasFlag("gate_one"));
    // He lands alone: the hound the open gate lets loose is behind it and
    // comes at him through it.
    ExpectLandedAlone(350, "down off the walkway");
    const float gateX = 80 * 64;
    for (const Character& c : CharMgr::character)
        if (Foe(c))
            EXPECT_GT(c.loc.X, gateX) << Catalogs::monsterCatalog->Get(c.monsterIdx)->name << " by the hero";
}

// After Continue with the hall lift up (a rest at the hall's statue saved it
// so), a hero who walks into the lift's column and presses C there, as he did
// before the save: the deck stays up on the walkway and he stays on the
// floor, rather than the deck dropping to the floor and carrying him up again.
TEST_F(RoadEast, AfterAContinueWithTheLiftUpItsSwitchLeavesTheDeckUp) {
    RideTheLift();
    ASSERT_EQ(Lift().playState, Sequence::STATE_ON);
    ASSERT_TRUE(P().HasFlag("lift"));
    const Vector2 altar{3377, FLOOR};
    Aldrene* hall = AldreneMgr::Get(AldreneMgr::GetAldreneAt(Vector2{altar.X, altar.Y - 20}));
    ASSERT_NE(hall, nullptr);
    StandHero(altar, Character::FACE_RIGHT);
    Frames(2);
    hall->RestAtStatue(&P());
    WaitForStorage();
    CharSaveList::instance->Init(&P());
    WaitForStorage();
    ASSERT_TRUE(NewGameManager::LoadGame(&P(), P().dataIdx));
    hero = P().GetCharacter();
    ASSERT_NE(hero, nullptr);
    Frames(60);
    const int deckIdx = Lift().states[0].layer[15].seg[0].ID;
    auto deckY = [&] { return MapMgr::map->layer[15].seg[size_t(deckIdx)].loc.Y; };
    ASSERT_FLOAT_EQ(deckY(), 143 * 32) << "loaded with the deck up";
    ASSERT_LT(hero->loc.X, 3800);

    StandHero({3936, CharCols::GetGround({3936, 4900})}, Character::FACE_RIGHT);
    Frames(2);
    float lowestDeck = deckY(), highestHero = hero->loc.Y;
    for (int i = 0; i < 60 * 3; i++) {
        InputState::keyboard.SetKey(Keys::C, i < 4);
        Frames(1);
        lowestDeck = std::max(lowestDeck, deckY());
        highestHero = std::min(highestHero, hero->loc.Y);
    }
    EXPECT_FLOAT_EQ(lowestDeck, 143 * 32) << "the deck came down";
    EXPECT_GT(highestHero, FLOOR - 64) << "the hero was carried up";
    EXPECT_EQ(MapMgr::map->GetCol(61, 143), Map::COL_FULL);
}

// A death keeps the quick items: after the hall chest's finds a respawn at
// the hall's altar, whose creed hands out its own flasks, leaves the blood
// pots, the shadow resin and the bottles in the quick row beside the potions
// it refills.
TEST_F(RoadEast, ADeathKeepsTheQuickItems) {
    Player& p = P();
    p.respawnLoc = {3377, FLOOR};
    for (const char* key : {"blood_pot", "blood_pot", "blood_pot", "buff_aldrdark", "msg_bottle", "msg_bottle"})
        ASSERT_GE(p.AddInvItem(key), 0) << key;
    p.AddInvItem("potion");   // a flask the hall's creed hands out
    // The kinds in the quick row, and how many the hero holds of each.
    auto row = [&] {
        std::vector<std::string> names;
        for (const CharEquipment::EquippedLoot& q : hero->equipment.consumable)
            if (q.catalogIdx >= 0 && q.invIdx >= 0 && q.invIdx < PlayerInv::TOTAL_SLOTS && p.playerInv.inventory[size_t(q.invIdx)])
                names.push_back(p.playerInv.inventory[size_t(q.invIdx)]->name);
        std::sort(names.begin(), names.end());
        return names;
    };
    auto held = [&](const std::string& key) {
        int n = 0;
        for (const auto& item : p.playerInv.inventory) n += item && item->name == key ? item->count : 0;
        return n;
    };
    const std::vector<std::string> before = row();
    ASSERT_EQ(before, (std::vector<std::string>{"blood_pot", "buff_aldrdark", "msg_bottle", "potion"}));
    DropIntoThePit();
    AwaitRespawn();
    EXPECT_EQ(row(), before);
    EXPECT_EQ(held("blood_pot"), 3);
    EXPECT_EQ(held("buff_aldrdark"), 1);
    EXPECT_EQ(held("msg_bottle"), 2);
    EXPECT_EQ(held("potion"), 3) << "the hall's creed refills its flasks";
}

// The hall greets a new hero once, where the new game starts, and not again
// as he crosses it: up the slope pair in its middle, on and back, and in the
// air over its floor.
TEST_F(RoadEast, TheHallGreetsOnce) {
    Player& p = P();
    EXPECT_EQ(AreaCatalog::GetAreaIndexFromSpriteFlags(p.zoneEnter), AreaCatalog::AREA_COASTAL_FORT);
    EXPECT_TRUE(p.zoneEnterFirstTime);
    EXPECT_GT(p.zoneEnterFrame, 0.f) << "greeted where the new game starts";
    int greetings = 0;
    // Runs to x `to` (the hall spans x 2944 to 5056; the pit's lip is east of
    // the slope pair), jumping now and then when `jumping`.
    auto walk = [&](float to, bool jumping) {
        const Keys k = to > hero->loc.X ? Keys::D : Keys::A;
        const float dir = to > hero->loc.X ? 1.f : -1.f;
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 60 * 4 && (to - hero->loc.X) * dir > 0; i++) {
            if (jumping && i % 50 == 10) {
                InputState::KeyEvent(Keys::Space, true);
                InputState::KeyEvent(Keys::Space, false);
            }
            const float before = p.zoneEnterFrame;
            Frames(1);
            greetings += p.zoneEnterFrame > before;
        }
        InputState::keyboard.SetKey(k, false);
        for (int i = 0; i < 60; i++) {
            const float before = p.zoneEnterFrame;
            Frames(1);
            greetings += p.zoneEnterFrame > before;
        }
    };
    walk(westLip - 150, false);   // over the slope pair, short of the pit
    walk(3200, false);
    walk(westLip - 150, true);
    walk(3200, true);
    EXPECT_EQ(greetings, 0);
    EXPECT_FALSE(Dead());

    // While the opening words still cover the screen, the greeting waits for
    // them to end.
    p.zoneEnter = -1;
    p.zoneEnterFrame = 0;
    GameStateManager::wordsFrame = 2;
    Frames(30);
    EXPECT_FLOAT_EQ(p.zoneEnterFrame, 0) << "greeted under the words";
    for (int i = 0; i < 60 * 5 && GameStateManager::wordsFrame > 0; i++) Frames(1);
    Frames(2);
    EXPECT_GT(p.zoneEnterFrame, 0.f) << "greeted once the words have ended";
}

// Wading in the cistern west of the armoury, the hero walks up out of the pool
// onto the bank by the door without a jump.
TEST_F(RoadEast, AWaderWalksUpOntoTheBank) {
    StandHero({1300, 5024}, Character::FACE_RIGHT);   // on the pool's floor
    Frames(10);
    ASSERT_FLOAT_EQ(hero->loc.Y, 5024);
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 3 && hero->loc.X < 1800; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_GE(hero->loc.X, 1800.f) << "the bank stopped him at x " << hero->loc.X;
    EXPECT_FLOAT_EQ(hero->loc.Y, FLOOR) << "on the shelf by the door";
}

}  // namespace
