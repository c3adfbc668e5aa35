/*
 * Checks MusicDirector::ChooseGoal against a table of game situations and against the clock that
 * rolls mood pieces. The fixture builds a small simulated world, and its helpers put an area, a
 * shrine or an arena around the hero by writing straight into the map and the static managers. The
 * monster catalog and much of the other state outlive one harness, so TearDown puts the altered
 * monster definition and the shrine list back. Both tests call TearDown and SetUp themselves
 * between cases, so the pair has to stay repeatable within one test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "content/MonsterCatalog.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/game/BossToast.h"
#include "world/game/MusicDirector.h"
#include "core/DebugMgr.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

// The goal track the situation gives, one row per situation: the hero stands
// in a small world with a palace strip, a shrine and an arena set up by hand.
namespace {

using GSM = GameStateManager;

// Twelve open rows over one solid row. The solid row has index 12, the row SetUp passes to
// SimWorld::Feet to stand the hero on.
const std::vector<std::string> FLOOR = {
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "..............................", "..............................", "..............................",
    "##############################",
};

struct MusicGoal : ::testing::Test {
    static void SetUpTestSuite() { SimHarness::LoadContent(); }
    std::unique_ptr<SimHarness> h;
    std::string savedDef;
    // Stays -1 until Arena alters a catalog entry, which tells TearDown that there is a definition
    // to put back. It is not cleared afterwards, so later TearDowns write the same text again,
    // which changes nothing.
    int bossKind = -1;

    void SetUp() override {
        h = std::make_unique<SimHarness>(FLOOR, SimWorld::Feet(3, 12));
        h->ThePlayer().camMgr.scarecrowfreak = 0;
        Music::Init(nullptr);   // no music engine: tracks without cues
        BossToast::confirmedOkay = false;
        DebugMgr::vidMode = DebugMgr::VID_MODE_OFF;
        AldreneMgr::count = 0;
    }
    void TearDown() override {
        // The catalog is loaded once for the suite, so a definition left altered here would carry
        // over into the rows and tests that follow.
        if (bossKind >= 0) Catalog()[bossKind].def = savedDef;
        AldreneMgr::count = 0;
        AldreneMgr::aldrenes = {};
        BossToast::confirmedOkay = false;
        DebugMgr::vidMode = DebugMgr::VID_MODE_OFF;
        GSM::wordsMode = GSM::WORDS_INTRO_1;
        GSM::wordsFrame = 0;
        Music::Reset();
        h.reset();
    }
    static std::vector<MonsterDef>& Catalog() { return Catalogs::monsterCatalog->catalog; }

    // The hero's cell takes an area kind.
    void Area(int layer) {
        // The point lies 16 px above the hero's position, so the cell marked is the one the body
        // stands in, not the floor under the feet.
        Vector2 at = h->Hero().loc + Vector2{0, -16};
        MapMgr::map->At(Map::CellX(at.X), Map::CellY(at.Y)).layer = layer;
    }
    // A shrine around the hero.
    Aldrene& Shrine(int creed) {
        Aldrene& a = AldreneMgr::aldrenes[0];
        a = Aldrene{};
        a.creed = creed;
        int cx = Map::CellX(h->Hero().loc.X), cy = Map::CellY(h->Hero().loc.Y);
        // The bounds are cells, not pixels: five wide and five high, with the hero in the middle
        // of the bottom row.
        a.left = cx - 2, a.right = cx + 2, a.top = cy - 4, a.bottom = cy;
        AldreneMgr::count = 1;
        return a;
    }
    // An arena around the hero whose first boss is drawn by a definition.
    void Arena(const std::string& def) {
        int boss = h->Add("soldier", h->Hero().loc + Vector2{200, 0});
        ASSERT_GE(boss, 0);
        bossKind = CharMgr::character[boss].monsterIdx;
        savedDef = Catalog()[bossKind].def;
        // The definition belongs to the monster kind, not to this one character, so the soldier
        // just added counts as a bull, a butterfly or whatever the row names.
        Catalog()[bossKind].def = def;
        TriggerMgr& t = MapMgr::map->triggerMgr;
        t.arena[0] = {};
        t.arena[0].loc = h->Hero().loc;
        t.arena[0].srcScale = {600, 300};
        t.arena[0].bossCount = 1;
        t.arena[0].bossCharIdx[0] = boss;
        t.arena[0].active = true;
        t.totalArenas = 1;
        BossToast::confirmedOkay = true;
    }
};

TEST_F(MusicGoal, TheSituationChoosesTheTrack) {
    struct Row {
        const char* what;
        // Takes the fixture as an argument because the harness is rebuilt for each row: the setup
        // has to reach the new one through it.
        std::function<void(MusicGoal&)> set;
        int goal;
    };
    // The combined rows fix the order of precedence: debug video silences even a scare, a scare
    // beats an arena, an arena beats a palace area, and a palace beats a shrine. A goal of -1
    // means no track. The scare rows place the threshold: 0.5 gives nothing, 0.6 gives the drone.
    const Row rows[] = {
        {"open ground", [](MusicGoal&) {}, -1},
        {"claimed shrine", [](MusicGoal& t) { t.Shrine(3); }, Music::TRACK_SHRINE},
        {"unclaimed shrine", [](MusicGoal& t) { t.Shrine(0); }, -1},
        {"plain shrine", [](MusicGoal& t) { t.Shrine(3).shrine = true; }, -1},
        {"desecrated shrine", [](MusicGoal& t) { t.Shrine(3).desecrationFrame = 2; }, -1},
        {"area 20", [](MusicGoal& t) { t.Area(Map::LAYER_TOMB); }, -1},
        {"palace", [](MusicGoal& t) { t.Area(Map::LAYER_PALACE); }, Music::TRACK_CATHEDRAL},
        {"inner palace", [](MusicGoal& t) { t.Area(Map::LAYER_INNER_PALACE); }, Music::TRACK_CATHEDRAL},
        {"well", [](MusicGoal& t) { t.Area(Map::LAYER_WELL); }, Music::TRACK_CATHEDRAL},
        {"palace beats shrine", [](MusicGoal& t) { t.Shrine(3); t.Area(Map::LAYER_PALACE); }, Music::TRACK_CATHEDRAL},
        {"arena of a plain boss", [](MusicGoal& t) { t.Arena("soldier"); }, Music::TRACK_DREAD},
        {"arena of a great beast", [](MusicGoal& t) { t.Arena("bull"); }, Music::TRACK_TERROR},
        {"arena of the butterfly", [](MusicGoal& t) { t.Arena("butterfly"); }, Music::TRACK_TERROR},
        {"arena of the nameless", [](MusicGoal& t) { t.Arena("nameless"); }, Music::TRACK_FINAL},
        {"arena before the banner",
         [](MusicGoal& t) { t.Arena("bull"); BossToast::confirmedOkay = false; }, -1},
        {"arena beats palace", [](MusicGoal& t) { t.Area(Map::LAYER_WELL); t.Arena("soldier"); }, Music::TRACK_DREAD},
        {"scare", [](MusicGoal& t) { t.h->ThePlayer().camMgr.scarecrowfreak = 0.6f; }, Music::TRACK_DRONE},
        {"slight scare", [](MusicGoal& t) { t.h->ThePlayer().camMgr.scarecrowfreak = 0.5f; }, -1},
        {"scare beats arena",
         [](MusicGoal& t) { t.Arena("nameless"); t.h->ThePlayer().camMgr.scarecrowfreak = 1; }, Music::TRACK_DRONE},
        {"second intro words",
         [](MusicGoal& t) { t.Shrine(3); GSM::wordsMode = GSM::WORDS_INTRO_2; GSM::wordsFrame = 1; }, -1},
        {"debug video", [](MusicGoal& t) { t.Shrine(3); DebugMgr::vidMode = DebugMgr::VID_MODE_ZOOM; }, -1},
        {"debug video over a scare",
         [](MusicGoal& t) { t.h->ThePlayer().camMgr.scarecrowfreak = 1; DebugMgr::vidMode = DebugMgr::VID_MODE_SLOW; },
         -1},
        {"title", [](MusicGoal& t) { t.Shrine(3); GSM::gameState = GSM::GAME_STATE_MENU; }, -1},
        {"credits", [](MusicGoal& t) { t.Shrine(3); GSM::gameState = GSM::GAME_STATE_CREDITS; }, Music::TRACK_CREDITS},
        {"ending clock", [](MusicGoal& t) { t.Shrine(3); GSM::endGameMusicFrame = 1; }, Music::TRACK_SHIMMER},
    };
    for (const Row& r : rows) {
        // gtest has already run SetUp before the first row and runs TearDown after the last, so
        // each turn takes the old world down first.
        TearDown();
        SetUp();
        r.set(*this);
        EXPECT_EQ(MusicDirector::ChooseGoal(1.0f / 60), r.goal) << r.what;
        // TearDown does not clear the ending clock, so it is cleared here before it can reach
        // another row or test.
        GSM::endGameMusicFrame = 0;
    }
}

// After a minute a mood piece is rolled, except aboard a ship; the next roll
// comes 260-300 s later, and a mood goal holds while nothing else sounds.
TEST_F(MusicGoal, MoodRollSkipsShipsAndWaitsFourMinutesMore) {
    for (int layer : {Map::LAYER_SHIP_IN, Map::LAYER_SHIP_OUT, Map::LAYER_FOREST}) {
        TearDown();
        SetUp();
        Area(layer);
        // One step of 0.1 s carries the clock from 59.99 past 60 s, where the roll is due.
        Music::ambientFrame = 59.99f;
        int g = MusicDirector::ChooseGoal(0.1f);
        if (layer == Map::LAYER_FOREST)
            EXPECT_TRUE(g == Music::TRACK_MOODS || g == Music::TRACK_GIT_CHIME || g == Music::TRACK_SYNTH_MOOD) << g;
        else
            EXPECT_EQ(g, -1) << "ship area " << layer;
        // The clock is set back aboard a ship too. From -240 it needs 300 s to reach 60 again,
        // from -200 it needs 260 s.
        EXPECT_GE(Music::ambientFrame, -240);
        EXPECT_LT(Music::ambientFrame, -200);
        // ChooseGoal returns its choice, and the test stores it as the current goal. With the
        // clock now far below 60 no new roll can explain the second answer.
        Music::goalTrack = g;
        EXPECT_EQ(MusicDirector::ChooseGoal(0.1f), g);   // a mood goal holds
    }
}

}  // namespace
