#include "world/character/CharCols.h"
#include <gtest/gtest.h>

#include "world/character/CharMgr.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/map/AreaCatalog.h"
#include "world/map/MapFlags.h"
#include "world/player/PlayerMgr.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

// A hall 30 cells wide, floor at row 8, with a wall of cells in column 20
// (rows 4-7) that the sequence "gate" opens.
const std::vector<std::string> HALL = {
    "..............................", "..............................", "..............................",
    "..............................", "....................#.........", "....................#.........",
    "....................#.........", "....................#.........", "##############################",
    "##############################"};

Sequence GateSequence(const std::string& name = "gate") {
    Sequence s;
    s.name = name;
    s.duration = 0.5f;
    s.states.resize(2);
    for (int e = 0; e < 2; e++) {
        s.states[size_t(e)].colX = 20;
        s.states[size_t(e)].colY = 4;
        s.states[size_t(e)].w = 1;
        s.states[size_t(e)].h = 4;
        s.states[size_t(e)].col.assign(4, e ? Map::COL_NONE : Map::COL_FULL);
    }
    return s;
}

Seg Marker(Vector2 at, int seq = 0, std::string str = "") {
    Seg s;
    s.loc = at;
    s.intFlag = seq;
    s.strFlag = std::move(str);
    return s;
}

struct TriggerSim : ::testing::Test {
    SimHarness h{HALL, SimWorld::Feet(2, 8)};
    Map& map = *h.world->map;
    TriggerMgr& tm = map.triggerMgr;

    void SetUp() override {
        h.ThePlayer().flags.clear();
        h.ThePlayer().camMgr.prevArena = -1;
        map.sequenceMgr.sequences = {GateSequence()};
    }
    bool GateOpen() const { return map.GetCol(20, 5) == Map::COL_NONE; }
    // One frame of the world as the game runs it: the player's triggers, then the sequences.
    void World(int frames) {
        for (int i = 0; i < frames; i++) {
            tm.Update(map, h.ThePlayer());
            map.sequenceMgr.Update(map, SimHarness::FRAME);
        }
    }
};

TEST_F(TriggerSim, PlateFiresItsSequenceAndRefiresWhileStoodOn) {
    ASSERT_TRUE(tm.AddTrigger(Marker(SimWorld::Feet(10, 8)), MapFlags::MAP_FLAGS_TRIGGER, {64, 32}));
    World(5);
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_OFF) << "not stood on yet";
    h.Hero().loc = SimWorld::Feet(10, 8);
    World(1);
    EXPECT_TRUE(h.ThePlayer().HasFlag("gate"));
    World(60);
    EXPECT_TRUE(GateOpen());
    // Still on the plate: it fires again on every update (and, open already, completes at once).
    tm.Update(map, h.ThePlayer());
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_ACTIVATING);
    map.sequenceMgr.Update(map, SimHarness::FRAME);
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_ON);
    h.Hero().loc = SimWorld::Feet(2, 8);
    tm.Update(map, h.ThePlayer());
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_ON);
}

TEST_F(TriggerSim, DoorsOpenByTheirKeyAndStayOpenAfterAReload) {
    // The two door messages, with the key's name standing in its place.
    DialogMgr strings;
    strings.locStrings.resize(LocStrings::TOTAL_STRINGS);
    strings.locStrings[LocStrings::STR_LOCKED].locStr.fill("Locked");
    strings.locStrings[LocStrings::STR_USED_KEY].locStr.fill("Used the [key].");
    Catalogs::dialog = &strings;
    struct Case { const char* str; bool carry; bool opens; const char* message; };
    for (Case c : {Case{"", false, true, ""}, Case{"key key_cellar", false, false, "Locked"},
                   Case{"key key_cellar", true, true, "Used the Cellar Key."},
                   Case{"other line\r\nkey key_cellar\r\nkey", true, true, "Used the Cellar Key."}}) {
        SCOPED_TRACE(c.str);
        SetUp();
        h.Hero().anim.SetAnimation("idle", true);   // done pushing the last case's door
        h.ThePlayer().prompts.Reset();
        h.ThePlayer().playerInv.inventory = {};
        if (c.carry) {
            ASSERT_GE(h.ThePlayer().AddInvItem("key_cellar"), 0);
        }
        tm.totalTriggers = 0;
        ASSERT_TRUE(tm.AddTrigger(Marker(h.Hero().loc, 0, c.str), MapFlags::MAP_FLAGS_DOOR, {64, 64}));
        ASSERT_EQ(tm.GetDoorIntersect(h.ThePlayer()), 0);
        h.Run(3, {{h.frame, h.frame + 1, USE}});   // the hero presses use in the doorway
        EXPECT_EQ(map.sequenceMgr.sequences[0].playState == Sequence::STATE_ACTIVATING, c.opens);
        EXPECT_EQ(tm.trigger[0].firable, !c.opens);
        EXPECT_EQ(tm.GetDoorIntersect(h.ThePlayer()), c.opens ? -1 : 0);
        EXPECT_EQ(h.ThePlayer().prompts.message, c.message);
        // A rebuilt door is shut again only by the player's flags.
        tm.trigger[0].firable = true;
        tm.SetFromPlayer(map, h.ThePlayer());
        EXPECT_EQ(tm.trigger[0].firable, !c.opens);
    }
    Catalogs::dialog = nullptr;
}

TEST_F(TriggerSim, TheHeroActsOutADoorALadderKickAndACandleTree) {
    struct Case { int flag; const char* anim; bool fires; };
    for (Case c : {Case{MapFlags::MAP_FLAGS_CANDLE_TREE, "candle", false},
                   Case{MapFlags::MAP_FLAGS_DOOR, "door", true},
                   Case{MapFlags::MAP_FLAGS_LADDER_KICK, "ladderkick", true}}) {
        SCOPED_TRACE(c.anim);
        SetUp();
        tm.totalTriggers = 0;
        ASSERT_TRUE(tm.AddTrigger(Marker(h.Hero().loc, 0), c.flag, {64, 64}));
        // The hero's rig poses only the candle; the others keep their stance, unfired or not.
        const bool posed = h.Hero().anim.CheckAnim(c.anim) > -1;
        h.Hero().anim.SetAnimation("idle", true);
        ASSERT_TRUE(CharCols::CheckInteraction(h.Hero()));
        EXPECT_EQ(h.Hero().anim.animName, posed ? c.anim : "idle");
        EXPECT_EQ(tm.trigger[0].firable, !c.fires);
    }
}

TEST_F(TriggerSim, BadSequenceIndicesAndFullTablesAreSkipped) {
    ASSERT_TRUE(tm.AddTrigger(Marker(h.Hero().loc, 7), MapFlags::MAP_FLAGS_TRIGGER, {64, 32}));
    World(2);   // the map has one sequence: nothing fires, nothing breaks
    EXPECT_TRUE(h.ThePlayer().flags.empty());
    EXPECT_FALSE(tm.AddTrigger(Marker({}), MapFlags::MAP_FLAGS_WATER, {1, 1})) << "not a trigger kind";
    while (tm.totalTriggers < TriggerMgr::MAX_TRIGGERS)
        tm.AddTrigger(Marker({}), MapFlags::MAP_FLAGS_TRIGGER, {1, 1});
    EXPECT_FALSE(tm.AddTrigger(Marker({}), MapFlags::MAP_FLAGS_TRIGGER, {1, 1}));
}

TEST_F(TriggerSim, TheAreaFollowsThePlayerAcrossMarkers) {
    // Two rooms side by side; the hero runs from the first into the second.
    tm.AddArea(Marker({320, 200}), MapFlags::MAP_FLAGS_AREA_COASTAL_FORT, {320, 100});
    tm.AddArea(Marker({960, 200}), MapFlags::MAP_FLAGS_AREA_SUNKEN_KEEP, {320, 100});
    Player& p = h.ThePlayer();
    p.zoneEnter = -1;
    std::vector<int> seen;
    for (const FrameRecord& r : h.Run(100, {{0, 100, RUN_RIGHT}})) {
        int a = AreaCatalog::GetAreaIndexFromSpriteFlags(tm.GetAreaIdx(r.loc));
        if (seen.empty() || seen.back() != a)
            seen.push_back(a);
    }
    EXPECT_EQ(seen, (std::vector<int>{AreaCatalog::AREA_COASTAL_FORT, AreaCatalog::AREA_SUNKEN_KEEP}));
    // Each area entered greets the player and remembers the first visit.
    EXPECT_EQ(p.zoneEnter, MapFlags::MAP_FLAGS_AREA_SUNKEN_KEEP);
    EXPECT_TRUE(p.HasFlag("zone_ent_" + std::to_string(MapFlags::MAP_FLAGS_AREA_COASTAL_FORT)));
    EXPECT_TRUE(p.HasFlag("zone_ent_" + std::to_string(MapFlags::MAP_FLAGS_AREA_SUNKEN_KEEP)));
    EXPECT_TRUE(p.zoneEnterFirstTime);
    EXPECT_GT(p.zoneEnterFrame, 0);
    // Back into a known area: a banner, but no first visit.
    h.Run(100, {{h.frame, h.frame + 100, RUN_LEFT}});
    EXPECT_EQ(p.zoneEnter, MapFlags::MAP_FLAGS_AREA_COASTAL_FORT);
    EXPECT_FALSE(p.zoneEnterFirstTime);
    EXPECT_EQ(tm.GetAreaIdx(Vector2{5000, 200}), -1);
    EXPECT_EQ(AreaCatalog::GetAreaIndexFromSpriteFlags(-1), 0);
}

TEST_F(TriggerSim, TheBossFightClosesTheArenaAndItsFlagSurvivesASave) {
    // The arena covers columns 8-18; the boss "bull" waits inside, and the
    // gate (its flag's sequence) opens when it dies.
    map.sequenceMgr.sequences = {GateSequence("bull")};
    int bi = h.Add("soldier", SimWorld::Feet(15, 8));
    Character& boss = CharMgr::character[size_t(bi)];
    boss.boss = true;
    boss.flag = "bull";
    boss.mapIdx = 4;
    ASSERT_TRUE(tm.AddArena(Marker({832, 200}), {352, 100}));
    ASSERT_EQ(tm.arena[0].bossCount, 1);
    EXPECT_EQ(tm.arena[0].bossMapIdx[0], 4);

    World(1);
    EXPECT_TRUE(tm.arena[0].active);
    EXPECT_EQ(tm.GetArenaBossIdx(0, 0), bi);
    EXPECT_EQ(tm.GetActiveArenaIdx(h.Hero()), -1) << "the hero is outside";

    // The hero walks in; the camera takes the arena and the arena holds him.
    h.Hero().loc = SimWorld::Feet(10, 8);
    h.ThePlayer().camMgr.prevArena = tm.GetActiveArenaIdx(h.Hero());
    ASSERT_EQ(h.ThePlayer().camMgr.prevArena, 0);
    boss.exists = false;   // the boss stands still while the hero tries to leave
    h.Run(90, {{0, 90, RUN_LEFT}});
    EXPECT_GT(h.Hero().loc.X, 832.f - 352.f) << "the arena closed behind the hero";
    boss.exists = true;

    boss.hp = 0;
    boss.update.KillMe();
    EXPECT_TRUE(h.ThePlayer().HasFlag("bull"));
    World(60);
    EXPECT_TRUE(GateOpen());

    // Save and load the player: the flag comes back and opens a fresh world's gate at once.
    CharEquipment equip;
    RecordWriter w;
    h.ThePlayer().Write(w, equip);
    Player& loaded = PlayerMgr::player[1];
    RecordReader r(w.Bytes(), "save");
    ASSERT_TRUE(loaded.Read(r, equip)) << r.Error();
    EXPECT_TRUE(loaded.HasFlag("bull"));
    SimWorld fresh(HALL);
    fresh.map->sequenceMgr.sequences = {GateSequence("bull")};
    EXPECT_EQ(fresh.map->GetCol(20, 5), Map::COL_FULL);
    MapMgr::ApplyPlayerProgress(loaded);
    EXPECT_EQ(fresh.map->GetCol(20, 5), Map::COL_NONE);
    loaded.flags.clear();
}

TEST_F(TriggerSim, AnArenaBindsAtMostThreeBossesAndVanquishesThemTogether) {
    int ids[4];
    for (int i = 0; i < 4; i++) {
        ids[i] = h.Add("soldier", SimWorld::Feet(10 + i, 8));
        Character& b = CharMgr::character[size_t(ids[i])];
        b.boss = true;
        b.mapIdx = 10 + i;
        b.flag = i == 0 ? "dread" : i == 1 ? "notaboss" : "cutqueen";
    }
    tm.bossFlagToArenaIdx = {{"boss dread", -1}};
    ASSERT_TRUE(tm.AddArena(Marker({832, 200}), {352, 100}));
    EXPECT_EQ(tm.arena[0].bossCount, 3);
    EXPECT_EQ(tm.bossFlagToArenaIdx["boss dread"], -1) << "a fourth boss stops the binding";

    CharMgr::character[size_t(ids[3])].exists = false;
    tm.totalArenas = 0;
    ASSERT_TRUE(tm.AddArena(Marker({832, 200}), {352, 100}));
    EXPECT_EQ(tm.bossFlagToArenaIdx["boss dread"], 0);
    EXPECT_EQ(tm.arena[0].segStrFlag, "boss dread");
    World(1);

    for (int i = 0; i < 3; i++) {
        Character& b = CharMgr::character[size_t(ids[i])];
        b.hp = 0;
        b.update.KillMe();
        bool last = i == 2;
        EXPECT_EQ(h.ThePlayer().HasFlag("dread"), last) << i;
        EXPECT_EQ(h.ThePlayer().HasFlag("notaboss"), last) << i;
    }
    EXPECT_TRUE(h.ThePlayer().HasFlag("cutqueen"));
}

TEST_F(TriggerSim, ALadderPatchedInIsClimbableAndPatchedOutIsNot) {
    Sequence ladder;
    ladder.name = "ladder";
    ladder.states.resize(2);
    for (int e = 0; e < 2; e++) {
        SequenceState& st = ladder.states[size_t(e)];
        st.colX = 5;
        st.colY = 2;
        st.w = 1;
        st.h = 6;
        st.col.assign(6, e ? Map::COL_LADDER_RIGHT : Map::COL_NONE);
    }
    map.sequenceMgr.sequences = {ladder};
    Character& c = h.Hero();
    auto climbable = [&] {
        c.loc = {340, 256};
        return c.update.movement.JumpOnLadder(Map::COL_LADDER_RIGHT);
    };
    EXPECT_FALSE(climbable());
    MapMgr::SetSequenceToOn({"ladder"});
    EXPECT_TRUE(climbable());
    map.sequenceMgr.sequences[0].playState = Sequence::STATE_ON;
    MapMgr::SetSequenceToOff({"ladder"});
    EXPECT_FALSE(climbable());
}

TEST_F(TriggerSim, ALiftCarriesTheCharacterStandingOnIt) {
    // A one-cell lift in a shaft at column 12 rises from the floor (row 8) to row 4 in four steps.
    for (int y = 4; y < 9; y++)
        map.At(12, y).col = y == 8 ? Map::COL_FULL : Map::COL_NONE;
    Sequence lift;
    lift.name = "lift";
    lift.duration = 0.25f;
    for (int n = 0; n < 4; n++)
        for (int e = 0; e < 2; e++) {
            SequenceState st;
            st.colX = 12;
            st.colY = 4;
            st.w = 1;
            st.h = 5;
            int top = 8 - n - e;
            for (int y = 4; y < 9; y++)
                st.col.push_back(y == top ? Map::COL_FULL : Map::COL_NONE);
            lift.states.push_back(st);
        }
    map.sequenceMgr.sequences = {lift};
    h.Hero().loc = SimWorld::Feet(12, 8);
    h.Run(10);
    MapMgr::FireSequence({"lift"});
    for (int i = 0; i < 90; i++) {
        map.sequenceMgr.Update(map, SimHarness::FRAME);
        h.Run(1);
    }
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_ON);
    EXPECT_EQ(map.GetCol(12, 4), Map::COL_FULL);
    EXPECT_NEAR(h.Hero().loc.Y, 4 * 32.f, 1.f);
    EXPECT_EQ(h.Hero().state, Character::STATE_GROUND);
}

TEST_F(TriggerSim, ArenaRebindsItsBossWhenItComesBackInAnotherSlot) {
    int first = h.Add("soldier", SimWorld::Feet(12, 8));
    CharMgr::character[size_t(first)].boss = true;
    CharMgr::character[size_t(first)].mapIdx = 9;
    ASSERT_TRUE(tm.AddArena(Marker({832, 200}), {352, 100}));
    World(1);
    ASSERT_EQ(tm.GetArenaBossIdx(0, 0), first);
    // The boss streams out and back in: a new character of the same entity.
    CharMgr::character[size_t(first)].exists = false;
    World(40);
    EXPECT_FALSE(tm.arena[0].active);
    EXPECT_EQ(tm.GetArenaBossIdx(0, 0), -1);
    int other = h.Add("bat", SimWorld::Feet(3, 8));   // takes the freed slot first
    int again = h.Add("soldier", SimWorld::Feet(14, 8));
    CharMgr::character[size_t(again)].mapIdx = 9;
    ASSERT_NE(again, other);
    World(40);
    EXPECT_TRUE(tm.arena[0].active);
    EXPECT_EQ(tm.GetArenaBossIdx(0, 0), again);
    // Far from the players the arena sleeps.
    h.Hero().loc = {20000, 20000};
    World(1);
    EXPECT_FALSE(tm.arena[0].active);
}

}  // namespace
