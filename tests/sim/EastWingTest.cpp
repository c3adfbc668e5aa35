// The east wing of the sample world, played through the whole game loop on the
// null backend with the keyboard: the boulder hall's cord and stone, the spin
// hub and the waterwheel, the red blocks and the blue ether with and without
// their runes, and the inquisitor fought to its death with its outcome written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/Music.h"
#include "world/character/CharMgr.h"
#include "world/combat/CharBuffs.h"
#include "content/MonsterDef.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 4544;   // the corridor's floor (row 142)
// Where the corridor is entered, just past the gap in its west wall (columns 109-110).
constexpr float CORRIDOR_WEST = 112 * 64.f;

class EastWing : public fixture::SampleGameTest {
protected:
    void SetUp() override { NewGameWardenFallen(); }
    void NewGameWardenFallen() {
        StartNewGame();
        if (HasFatalFailure()) return;
        // The warden has fallen: its door stands open on the way east.
        PlayerMgr::player[0].SetFlag("dread");
    }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
    }
    // Puts the hero standing at (x, y) with the camera on him, and lets the
    // world stream in around him.
    void PutHero(float x, float y) {
        hero->loc = Vector2{x, y};
        hero->traj = {};
        hero->state = Character::STATE_GROUND;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
        Frames(30);
        // A boss banner raised by an earlier fall ends once he is out of its arena.
        for (int i = 0; i < 60 * 10 && BossToast::active; i++) Frames(1);
    }
    // A torch alight in his hand: runes work only by its light.
    void LightTorch() {
        hero->buffs.SetBuff(CharBuffs::CHAR_BUFF_TORCH, 600);
        Frames(60);
    }
    using SampleGameTest::Hold;
    void Hold(Keys k, int frames) {
        InputState::keyboard.SetKey(k, true);
        Frames(frames);
        InputState::keyboard.SetKey(k, false);
    }
    void Give(const char* item) {
        InvLoot loot;
        loot.InitFromName(item);
        PlayerMgr::player[0].playerInv.Add(loot, false, 1);
    }
    static int Boulders() {
        int n = 0;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle) n += p.exists && p.type == ParticleCatalog::BOULDER;
        return n;
    }
};

// He comes into the corridor through the gap in its west wall and runs east:
// his foot catches the cord, the trap sharing its flag tips, and the stone
// rolls west along the hall. Whether he stands where he stopped or runs on
// east into it, it rolls him down.
TEST_F(EastWing, ARunnerWhoCatchesTheCordIsRolledDownByTheBoulder) {
    for (const bool runOn : {false, true}) {
        SCOPED_TRACE(runOn ? "he runs on east" : "he stands");
        if (runOn) {
            ASSERT_NO_FATAL_FAILURE(NewGameWardenFallen());
        }
        PutHero(CORRIDOR_WEST, FLOOR);
        Character* wire = Kind("tripwire");
        Character* trap = Kind("bouldertrap");
        ASSERT_NE(wire, nullptr);
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap->anim.animName, "trap");
        ASSERT_TRUE(Hold(Keys::D, 60 * 4, [&] { return wire->anim.animName == "fire"; })) << "he ran over the cord";
        EXPECT_EQ(trap->anim.animName, "fire") << "the trap sharing its flag fires with it";
        const float maxHp = hero->stats.GetMaxHealth();
        ASSERT_EQ(hero->hp, maxHp);
        InputState::keyboard.SetKey(Keys::D, runOn);
        float firstX = 0, lastX = 0;
        bool hurt = false;
        for (int i = 0; i < 60 * 6 && !hurt; i++) {
            Frames(1);
            hurt = hero->hp < maxHp;
            for (const ParticleList& l : ParticleManager::particleList)
                for (const Particle& p : l.particle)
                    if (p.exists && p.type == ParticleCatalog::BOULDER) {
                        if (firstX == 0) firstX = p.loc.X;
                        lastX = p.loc.X;
                    }
        }
        InputState::keyboard.SetKey(Keys::D, false);
        ASSERT_NE(firstX, 0) << "the stone was loosed";
        EXPECT_LT(lastX, firstX - 100) << "the stone rolls west, toward the cord";
        EXPECT_TRUE(hurt) << "the stone rolled through him at " << hero->loc.X << " and did him no harm";
        EXPECT_NE(hero->anim.animName, "idle") << "it knocked him off his feet";
    }
}

// Walking (the pad's stick tilted short of a run) from the same gap, he steps
// over the cord: it holds, no stone is loosed, and he walks on unharmed.
TEST_F(EastWing, AWalkerStepsOverTheCordAndLoosesNothing) {
    PutHero(CORRIDOR_WEST, FLOOR);
    Character* wire = Kind("tripwire");
    ASSERT_NE(wire, nullptr);
    GamePadState& pad = InputState::pads[PlayerMgr::player[0].gamepadIdx];
    pad.IsConnected = true;
    pad.ThumbSticks.Left = {0.55f, 0};   // past its dead zone, short of a run
    bool walked = false;
    for (int i = 0; i < 60 * 10 && hero->loc.X < wire->loc.X + 150; i++) {
        Frames(1);
        if (std::fabs(hero->loc.X - wire->loc.X) < 16) walked = hero->anim.animName == "walk";
    }
    pad.ThumbSticks.Left = {};
    EXPECT_TRUE(walked) << "he walked over it";
    EXPECT_GT(hero->loc.X, wire->loc.X + 150) << "past the cord";
    Frames(60 * 3);
    EXPECT_NE(wire->anim.animName, "fire");
    EXPECT_EQ(Boulders(), 0);
    EXPECT_EQ(hero->hp, hero->stats.GetMaxHealth());
}

TEST_F(EastWing, ASpinDeckCarriesTheHeroFromTheWestRimOverThePit) {
    PutHero(9190, FLOOR);
    float highest = FLOOR;
    bool overPit = false;
    for (int i = 0; i < 60 * 8 && !(overPit && hero->loc.X > 9700); i++) {
        Frames(1);
        highest = std::min(highest, hero->loc.Y);
        overPit = overPit || (hero->loc.X > 9300 && hero->loc.Y < FLOOR - 100);
    }
    EXPECT_TRUE(overPit) << "a deck rising past the rim lifted him";
    EXPECT_LT(highest, FLOOR - 250);
    // Over the top and down the east side: he jumps off onto the east rim.
    for (int i = 0; i < 60 * 6 && hero->loc.X < 9880; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, true);
    InputState::keyboard.SetKey(Keys::Space, true);
    Frames(6);
    InputState::keyboard.SetKey(Keys::Space, false);
    Frames(40);
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(30);
    EXPECT_GT(hero->loc.X, 9984);
    EXPECT_NEAR(hero->loc.Y, FLOOR, 1) << "standing on the east rim, not in the pit";
}

TEST_F(EastWing, TheWheelLiftsTheHeroToTheHighLedgeAndItsRune) {
    PutHero(10560, FLOOR);
    float highest = FLOOR;
    for (int i = 0; i < 60 * 10 && highest > 3600; i++) {
        Frames(1);
        highest = std::min(highest, hero->loc.Y);
    }
    ASSERT_LT(highest, 3600) << "a rising car carried him up the wheel's west side";
    Hold(Keys::A, 60);
    Frames(30);
    EXPECT_LT(hero->loc.X, 10304);
    EXPECT_NEAR(hero->loc.Y, 3552, 1) << "on the high ledge";
    Character* chest = Kind("chest");
    for (Character& c : CharMgr::character)
        if (c.exists && c.GetDef() && c.GetDef()->name == "chest" && std::fabs(c.loc.Y - 3552) < 1) chest = &c;
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->drops, (std::vector<std::string>{"rune_red_block", "torch_item/3", "orul2"}));

    // In the trough under the wheel the cars swing over his head and never take him.
    PutHero(11000, 4800);
    for (int i = 0; i < 60 * 8; i++) {
        Frames(1);
        ASSERT_NEAR(hero->loc.Y, 4800, 1) << "frame " << i;
    }
}

// A newcomer comes east along the corridor from the spin pit, stops under the
// wheel's west side and, once a car lifts him, holds west (A) toward the
// ledge: from the start of the ride, from halfway up, at the slow frame rate
// of a machine that runs five updates a drawn frame, and with a pad's stick
// tilted only far enough to walk. He rides up at the car's west end and steps
// off onto the high ledge at the top, unhurt, instead of walking off into the
// shaft.
TEST_F(EastWing, HoldingWestFromAnywhereOnTheWheelsRideSetsTheHeroOnTheHighLedge) {
    constexpr float LEDGE = 3552, LEDGE_EAST = 163 * 64.f;   // row 111, columns 157-162
    struct Case {
        const char* name;
        int rideBeforeA;   // updates ridden before west is held
        int updatesAFrame;
        bool padWalk;      // the pad's stick tilted to a walk, not A
    };
    for (const Case& c : {Case{"A from the start of the ride", 0, 1, false},
                          Case{"A from halfway up", 90, 1, false},
                          Case{"A from the start, five updates a frame", 0, 5, false},
                          Case{"the stick tilted to a walk from the start", 0, 1, true}}) {
        SCOPED_TRACE(c.name);
        auto step = [&] {
            if (c.updatesAFrame > 1) h->game->RunUpdates(c.updatesAFrame - 1);
            Frames(1);
        };
        GamePadState& pad = InputState::pads[PlayerMgr::player[0].gamepadIdx];
        auto holdWest = [&](bool on) {
            if (!c.padWalk) return InputState::keyboard.SetKey(Keys::A, on);
            pad.IsConnected = true;
            // Past the dead zone, short of a run.
            pad.ThumbSticks.Left.X = on ? -0.55f : 0.f;
        };
        // Past the reach of the spin hub's decks, which rise over the pit's east rim.
        hero->platform = -1;
        PutHero(10100, FLOOR);
        const float health = hero->hp;
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 60 * 5 && hero->loc.X < 10370; i++) Frames(1);
        InputState::keyboard.SetKey(Keys::D, false);
        ASSERT_TRUE(Until([&] { return hero->anim.animName == "idle"; }, 60));
        ASSERT_GT(hero->loc.X, 10448) << "he stands under the wheel's west side";
        ASSERT_LT(hero->loc.X, 10640);
        ASSERT_NEAR(hero->loc.Y, FLOOR, 1);
        ASSERT_TRUE(Until([&] { return hero->platform >= 0; }, 60 * 3)) << "a rising car takes him";
        for (int i = 0; i < c.rideBeforeA; i += c.updatesAFrame) step();
        holdWest(true);
        bool off = false;
        for (int i = 0; i < 60 * 6 && !off; i += c.updatesAFrame) {
            step();
            off = hero->platform < 0 && hero->state == Character::STATE_GROUND;
        }
        holdWest(false);
        Frames(30);
        EXPECT_TRUE(off);
        EXPECT_NEAR(hero->loc.Y, LEDGE, 1) << "on the high ledge, at x " << hero->loc.X;
        EXPECT_LT(hero->loc.X, LEDGE_EAST);
        EXPECT_EQ(hero->hp, health) << "no fall hurt him";
    }
}

TEST_F(EastWing, RedBlocksStopTheHeroAndTheEtherDropsHimUntilHeBearsTheirRunes) {
    // No runes: the red wall stands.
    PutHero(11420, FLOOR);
    Hold(Keys::D, 90);
    EXPECT_LT(hero->loc.X, 11456) << "the red blocks stop him";
    // The rune alone does nothing in the dark; by torchlight the wall melts before him.
    Give("rune_red_block");
    ASSERT_TRUE(PlayerMgr::player[0].runes[4]);
    Hold(Keys::D, 30);
    EXPECT_LT(hero->loc.X, 11456) << "no torch, no melting";
    LightTorch();
    Hold(Keys::D, 60);
    EXPECT_GT(hero->loc.X, 11520) << "through the melted wall";
    EXPECT_NEAR(hero->loc.Y, FLOOR, 1);
    // Without the Rune of Blue Ether the bridge is nothing: he falls into the arena.
    PutHero(11750, FLOOR);
    Hold(Keys::D, 60);
    Frames(60);
    EXPECT_GT(hero->loc.Y, FLOOR + 100) << "fell through the ether";
    // With both runes the panes hold under him.
    Give("rune_blue_ether");
    PutHero(11750, FLOOR);
    LightTorch();
    Hold(Keys::D, 75);
    Frames(20);
    EXPECT_GT(hero->loc.X, 12230);
    EXPECT_LT(hero->loc.X, 12544) << "short of the ladder";
    EXPECT_NEAR(hero->loc.Y, FLOOR, 1) << "across the bridge";
}

TEST_F(EastWing, TheInquisitorFallsInItsArenaAndItsOutcomeIsWritten) {
    // He steps onto the ether without its rune and falls into the arena.
    PutHero(11750, FLOOR);
    Hold(Keys::D, 45);
    Character* boss = LiveBoss("inquisitor");
    ASSERT_NE(boss, nullptr);
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    const int arena = tm.GetArenaIdx(*boss);
    ASSERT_GE(arena, 0);
    EXPECT_EQ(tm.arena[size_t(arena)].segStrFlag, "boss inquisitor");
    EXPECT_EQ(MapMgr::map->GetCol(196, 146), Map::COL_FULL) << "the gate bars the ladder";
    // Its banner, then its music.
    for (int i = 0; i < 60 * 3 && !BossToast::active; i++) Frames(1);
    ASSERT_TRUE(BossToast::active);
    EXPECT_EQ(BossToast::title, "The Untouched Inquisitor");
    for (int i = 0; i < 60 * 10 && BossToast::active; i++) Frames(1);
    Frames(60);
    EXPECT_EQ(Music::goalTrack, Music::TRACK_TERROR);
    // The hero fights it with his sword, from its full health, until it falls.
    ASSERT_EQ(boss->hp, boss->stats.GetMaxHealth());
    for (int i = 0; i < 60 * 40 && boss->hp > 0; i++) {
        hero->hp = std::max(hero->hp, hero->stats.GetMaxHealth() * 0.5f);
        const bool right = boss->loc.X > hero->loc.X;
        InputState::keyboard.SetKey(right ? Keys::D : Keys::A, std::fabs(boss->loc.X - hero->loc.X) > 90);
        InputState::keyboard.SetKey(right ? Keys::A : Keys::D, false);
        InputState::mouse.LeftButton = (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
        Frames(1);
    }
    InputState::Reset();
    ASSERT_LE(boss->hp, 0) << "the hero's blows ended it; hero at (" << hero->loc.X << ", " << hero->loc.Y
                           << ") in \"" << hero->anim.animName << "\", the inquisitor at (" << boss->loc.X << ", "
                           << boss->loc.Y << ") in \"" << boss->anim.animName << "\"";
    for (int i = 0; i < 60 * 15 && boss->exists; i++) Frames(1);
    Player& p = PlayerMgr::player[0];
    EXPECT_TRUE(p.HasFlag("inquisitor"));
    ASSERT_NE(p.playerBeasts.Find("inquisitor"), nullptr);
    EXPECT_EQ(p.playerBeasts.Find("inquisitor")->kills, 1);
    EXPECT_EQ(OnlineServiceMgr::flagsBuffer[GlobalFlagsMgr::FLAGS_UNTOUCHED_INQUISITOR_WIN], 1);
    Frames(60 * 5);
    EXPECT_EQ(MapMgr::map->GetCol(196, 146), Map::COL_LADDER_RIGHT) << "the gate has risen";
}

}  // namespace
