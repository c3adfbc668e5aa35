#include <gtest/gtest.h>

#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/NPCMgr.h"
#include "core/GameConsole.h"
#include <algorithm>
#include "shell/StorageJobMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

std::vector<std::string> Field() {
    std::vector<std::string> rows(30, std::string(80, '.'));
    for (int y = 20; y < 30; y++) rows[y] = std::string(80, '#');
    return rows;
}
constexpr int FLOOR = 20;

// A field with the given entities on layer 19 (kind, column, script), the
// hero far to the left and the entity scripts built afresh.
struct EntityWorld {
    SimHarness h;
    explicit EntityWorld(const std::vector<std::tuple<std::string, int, std::string>>& ents)
        : h(Field(), SimWorld::Feet(2, FLOOR)) {
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        AldreneMgr::Reset();
        PlayerMgr::Get(0)->flags.clear();
        for (const auto& [kind, col, script] : ents) {
            Seg s;
            s.texture = kind;
            s.loc = SimWorld::Feet(col, FLOOR) - Vector2(0, 40);
            s.strFlag = script;
            MapMgr::map->layer[Layer::LAYER_ENTITIES].seg.push_back(s);
        }
    }
    ~EntityWorld() {
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        PlayerMgr::Get(0)->flags.clear();
        StorageJobMgr::Reset();
    }
    Character* Made(int i) { return CharMgr::Get(MapMgr::entityScript[i].charIdx); }
    Player& P() { return *PlayerMgr::Get(0); }
};

// The animation the character shows: the one asked for when its rig has it.
void ExpectAnim(const Character& c, const std::string& name, const std::string& why) {
    const CharDef& def = CharDefMgr::charDefList[c.GetDef()->defIdx];
    if (def.GetHasAnimation(name)) { EXPECT_EQ(c.anim.animName, name) << why; }
}

}   // namespace

TEST(MapEntitiesTest, ScriptCutting) {
    EXPECT_EQ(MapMgr::CutScript(""), std::vector<std::vector<std::string>>{});
    EXPECT_EQ(MapMgr::CutScript("flag a\r\ndrop b"), (std::vector<std::vector<std::string>>{{"flag", "a"}, {"drop", "b"}}));
    EXPECT_EQ(MapMgr::CutScript("boss  x\n"), (std::vector<std::vector<std::string>>{{"boss", "", "x"}, {""}}));
}

// One row per script: what the entity's character looks like once made.
TEST(MapEntitiesTest, ScriptKeywords) {
    struct Case {
        std::string kind, script;
        bool made;
        bool boss;
        std::string flag, anim;
        std::vector<std::string> drops;
        float spawnin;
    } cases[] = {
        {"soldier", "", true, false, "", "idle", {}, 0},
        {"soldier", "boss knight_dead", true, true, "knight_dead", "inactive", {}, 0},
        {"soldier", "flag seen\r\nboss", true, false, "seen", "idle", {}, 0},   // "boss" without argument is ignored
        {"chest", "chest potion\ndrop gold\r\nswitch gate_one\nchest key", true, false, "", "chest",
         {"potion", "gold", "gate_one", "key"}, 0},
        {"soldier", "deadin", true, false, "", "deadin", {}, 3},
        {"soldier", "frobnicate 3\n\n  \ndrop", true, false, "", "idle", {}, 0},
        {"nosuchkind", "", false, false, "", "", {}, 0},
    };
    for (const Case& k : cases) {
        EntityWorld w({{k.kind, 10, k.script}});
        MapMgr::CreateMonsters(false, false);
        Character* c = w.Made(0);
        ASSERT_EQ(c != nullptr, k.made) << k.script;
        if (!c) continue;
        EXPECT_EQ(c->boss, k.boss) << k.script;
        EXPECT_EQ(c->flag, k.flag) << k.script;
        ExpectAnim(*c, k.anim, k.script);
        EXPECT_EQ(c->drops, k.drops) << k.script;
        EXPECT_FLOAT_EQ(c->spawnin, k.spawnin) << k.script;
        EXPECT_EQ(c->mapIdx, 0);
        EXPECT_EQ(c->origVec, SimWorld::Feet(10, FLOOR) - Vector2(0, 40));
        EXPECT_FLOAT_EQ(c->loc.Y, 32.0f * FLOOR) << "put on the ground";
    }
}

// One reading of the keywords serves a character made live and one made
// straight into the reserve; junk in a facing flag or a "brandfire" side gives
// one console line each and the side 0.
TEST(MapEntitiesTest, LiveAndReserveReadTheScriptAlikeAndJunkFallsBackSafely) {
    const std::string script = "npcstyle 1\nbrandfire left\nflag met_nomad\ndrop potion\nswitch gate_two";
    for (bool far : {false, true}) {
        SCOPED_TRACE(far ? "reserve" : "live");
        EntityWorld w({{"nomad", 10, script}});
        MapMgr::map->layer[Layer::LAYER_ENTITIES].seg.back().intFlag = 7;
        NPCMgr::npc[NPCMgr::NPC_NOMAD].brandFire = 1;
        MapMgr::reserveEntities.Clear();
        MapMgr::reserveEntities.pSX[0] = far ? 40 : 0;
        MapMgr::reserveEntities.pSY[0] = 0;
        GameConsole::StartCapture();
        MapMgr::CreateMonsters(false, false);
        const std::string log = GameConsole::StopCapture();
        EXPECT_NE(log.find("has facing 7, not 0 or 1"), std::string::npos) << log;
        EXPECT_NE(log.find("brandfire \"left\" of nomad is not a side"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
        EXPECT_EQ(NPCMgr::npc[NPCMgr::NPC_NOMAD].brandFire, 0);
        const std::vector<std::string> drops{"potion", "gate_two"};
        if (far) {
            ASSERT_GE(MapMgr::entityScript[0].reserveCharIdx, 0);
            const ReserveChar& r = MapMgr::reserveEntities.reserveChar[size_t(MapMgr::entityScript[0].reserveCharIdx)];
            EXPECT_EQ(r.face, Character::FACE_RIGHT);
            EXPECT_EQ(r.npcStyle, NPC::STYLE_NOBLES);
            EXPECT_EQ(r.flag, "met_nomad");
            EXPECT_EQ(r.drops, drops);
        } else {
            Character* c = w.Made(0);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->face, Character::FACE_RIGHT);
            EXPECT_EQ(c->npcStyle, NPC::STYLE_NOBLES);
            EXPECT_EQ(c->flag, "met_nomad");
            EXPECT_EQ(c->drops, drops);
        }
        MapMgr::reserveEntities.Clear();
        MapMgr::reserveEntities.pSX[0] = 0;
    }
    NPCMgr::Init();
}

TEST(MapEntitiesTest, FlagGatesBothWays) {
    struct Case {
        std::vector<std::string> flags;
        bool made;
    } cases[] = {{{}, false}, {{"B"}, true}, {{"A"}, false}, {{"A", "B"}, false}};
    for (const Case& k : cases) {
        EntityWorld w({{"soldier", 10, "disabledflag A\nenabledflag B"}});
        w.P().flags = k.flags;
        MapMgr::CreateMonsters(false, false);
        EXPECT_EQ(w.Made(0) != nullptr, k.made) << k.flags.size();
    }
}

TEST(MapEntitiesTest, HeldFlagOpensChestsAndRemovesTheFallen) {
    EntityWorld w({{"chest", 10, "flag opened_one\nchest potion"}, {"soldier", 20, "flag slain_one"}});
    w.P().flags = {"opened_one", "slain_one"};
    MapMgr::CreateMonsters(false, false);
    ASSERT_NE(w.Made(0), nullptr);
    ExpectAnim(*w.Made(0), "opened", "an opened chest");
    EXPECT_EQ(w.Made(1), nullptr);
}

TEST(MapEntitiesTest, GainingAFlagAddsAndRemovesGatedCharacters) {
    EntityWorld w({{"soldier", 10, "enabledflag gate_open"}, {"lever", 20, "disabledflag gate_open"}});
    MapMgr::CreateMonsters(false, false);
    EXPECT_EQ(w.Made(0), nullptr);
    Character* lever = w.Made(1);
    ASSERT_NE(lever, nullptr);

    w.P().SetFlag("gate_open");   // the world reacts to the new flag at once
    Character* soldier = w.Made(0);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->mapIdx, 0);
    EXPECT_TRUE(lever->exists);
    EXPECT_TRUE(lever->flagForNPCRemoval) << "removed once it is off screen";
    EXPECT_EQ(MapMgr::entityScript[1].charIdx, -1) << "its entity lets it go at once";
    auto levers = [] {
        std::vector<Character*> found;
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef()->name == "lever") found.push_back(&c);
        return found;
    };

    // Nothing more happens on a second look, nor on the next new flag: the
    // marked lever is neither marked again nor counted as its entity's.
    GameConsole::StartCapture();
    MapMgr::ProcessFlagSet(&w.P());
    w.P().SetFlag("something_else");
    EXPECT_EQ(w.Made(0), soldier);
    EXPECT_EQ(levers(), std::vector<Character*>{lever});
    EXPECT_EQ(MapMgr::entityScript[1].charIdx, -1);
    EXPECT_EQ(GameConsole::StopCapture(), "");

    // The flag taken away and given again before the marked ones have gone:
    // the soldier is marked in his turn, then made anew beside the one that
    // waits to go. The lever, a switch, is not made again: the flag
    // processing makes only monsters and their like.
    w.P().flags.clear();
    MapMgr::ProcessFlagSet(&w.P());
    EXPECT_TRUE(soldier->flagForNPCRemoval);
    EXPECT_EQ(MapMgr::entityScript[0].charIdx, -1);
    EXPECT_EQ(levers(), std::vector<Character*>{lever});
    w.P().SetFlag("gate_open");
    ASSERT_NE(w.Made(0), nullptr);
    EXPECT_NE(w.Made(0), soldier);
    EXPECT_FALSE(w.Made(0)->flagForNPCRemoval);
    EXPECT_TRUE(soldier->exists);
    EXPECT_TRUE(lever->exists);
}

TEST(MapEntitiesTest, RefreshBringsBackMonstersButNotOpenedChests) {
    EntityWorld w({{"soldier", 10, ""}, {"chest", 20, "flag opened_one"}});
    MapMgr::CreateMonsters(false, false);
    Character* soldier = w.Made(0);
    Character* chest = w.Made(1);
    ASSERT_TRUE(soldier && chest);
    soldier->exists = false;   // killed
    w.P().flags = {"opened_one"};
    chest->anim.SetAnimation("opened");
    int stray = w.h.Add("soldier", SimWorld::Feet(30, FLOOR));
    int resident = w.h.Add("priest", SimWorld::Feet(40, FLOOR));
    CharMgr::character[resident].aldreneIdx = 0;
    MapMgr::AldreneRefresh();
    ASSERT_NE(w.Made(0), nullptr);
    EXPECT_TRUE(w.Made(0)->exists);
    EXPECT_TRUE(chest->exists);
    ExpectAnim(*chest, "opened", "it stays open");
    int chests = 0;
    for (int i = 0; i < CharMgr::maxChars; i++)
        if (CharMgr::character[i].exists && CharMgr::character[i].GetDef()->name == "chest") chests++;
    EXPECT_EQ(chests, 1) << "a chest is never made twice";
    (void)stray;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        const Character& o = CharMgr::character[i];
        if (o.exists && o.playerIdx < 0 && o.aldreneIdx < 0) {
            EXPECT_GE(o.mapIdx, 0) << "characters of no map entity go";
        }
    }
    EXPECT_TRUE(CharMgr::character[resident].exists) << "an Aldrene's resident stays";
    EXPECT_TRUE(w.h.Hero().exists);
}

// The lightning timer restarts at 3-10 s, and the restart frame alone is a
// thunder frame.
TEST(MapEntitiesTest, LightningRestartsAndThunders) {
    SimHarness h(Field(), SimWorld::Feet(2, FLOOR));
    MapMgr::lightningFrame = 0.01f;
    MapMgr::Update();
    EXPECT_TRUE(MapMgr::thunderFrame);
    EXPECT_GE(MapMgr::lightningFrame, 3);
    EXPECT_LT(MapMgr::lightningFrame, 10);
    MapMgr::Update();
    EXPECT_FALSE(MapMgr::thunderFrame);
    MapMgr::lightningFrame = 0;
    MapMgr::thunderFrame = false;
}

// Lost orul needs a holder: a placed monster standing on the spot, else a bat
// made there; a bat-only pass replaces the bats and leaves the rest alone.
TEST(MapEntitiesTest, LostOrulIsCarriedByTheMonsterOnTheSpotElseByABat) {
    auto bats = [] {
        std::vector<Character*> out;
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& c = CharMgr::character[i];
            if (c.exists && c.GetDef() && c.GetDef()->name == "orulbat") out.push_back(&c);
        }
        return out;
    };
    const Vector2 onSoldier = SimWorld::Feet(10, FLOOR) - Vector2(0, 40), inTheOpen = SimWorld::Feet(30, FLOOR);
    {
        EntityWorld w({{"soldier", 10, ""}});
        w.P().orulOwnerVec = onSoldier;
        MapMgr::CreateMonsters(false, false);
        EXPECT_TRUE(bats().empty());
        EXPECT_TRUE(PlayerMgr::IsOrulCharacter(w.Made(0)));
        EXPECT_FLOAT_EQ(w.Made(0)->hp, 2 * w.Made(0)->GetDef()->hp);   // the holder fights twice as long
        w.P().orulOwnerVec = {};
    }
    EntityWorld w({{"soldier", 10, ""}});
    w.P().orulOwnerVec = inTheOpen;
    MapMgr::CreateMonsters(false, false);
    ASSERT_EQ(bats().size(), 1u);
    EXPECT_EQ(bats()[0]->origVec, inTheOpen);
    EXPECT_TRUE(PlayerMgr::IsOrulCharacter(bats()[0]));
    Character* soldier = w.Made(0);
    EXPECT_FLOAT_EQ(soldier->hp, soldier->GetDef()->hp);
    MapMgr::CreateMonsters(false, true);
    EXPECT_EQ(bats().size(), 1u);
    EXPECT_EQ(w.Made(0), soldier);
    w.P().orulOwnerVec = {};
    MapMgr::CreateMonsters(false, true);
    EXPECT_TRUE(bats().empty());
}
