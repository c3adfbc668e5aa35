// The road east from where a new game starts, through the whole game loop on
// the null backend with the keyboard: the hall's pit jumped both ways from its
// lip and from a run-up, the quick items a death keeps, the one greeting of
// the hall, and the wader's way up out of the cistern west of the armoury.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/character/CharCols.h"
#include "content/Catalogs.h"
#include "content/MonsterCatalog.h"
#include "world/character/CharMgr.h"
#include "world/map/AreaCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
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
