/*
 * Drives the game state in steps of a sixtieth of a second and checks death screens, the intro
 * skip, quitting, gravity far below the world and the title logo. The state is static and shared,
 * so a test writes player, hero and clock fields directly, runs an update and reads the results
 * back from the same statics. The fixture resets that state around each test and installs strings
 * that reveal which id and values went into a message. Some checks call a query or the logo's own
 * update directly, without stepping the whole game state.
 */
#include <gtest/gtest.h>

#include "world/character/CharMgr.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "core/DrawTrace.h"
#include "content/MonsterCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

using GSM = GameStateManager;

namespace {

constexpr float STEP = 1.0f / 60.0f;

// Players 0 and 1 with heroes in character slots 0 and 1, and strings whose
// text is their id's name followed by the placeholders they carry.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game1::Reset();
        PlayerMgr::Init();
        CharMgr::Init();
        // Both slots get a living hero but only player 0 is active; the co-op tests switch player
        // 1 on themselves.
        for (int i = 0; i < 2; i++) {
            PlayerMgr::player[i].active = i == 0;
            PlayerMgr::player[i].charIdx = i;
            Character& c = CharMgr::character[i];
            c.exists = true;
            c.playerIdx = i;
            c.hp = 100;
        }
        // The fixture owns this catalog until TearDown deletes it. Its strings keep their
        // placeholders, so an expected line shows both which string was chosen and which values
        // were filled in.
        Catalogs::dialog = new DialogMgr();
        Catalogs::dialog->locStrings.resize(LocStrings::TOTAL_STRINGS);
        for (int i = 0; i < LocStrings::TOTAL_STRINGS; i++)
            Catalogs::dialog->locStrings[i].locStr[0] = std::string(LocStrings::GetName(i)) + " [n] [m]";
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        GameClock::frameTime = GameClock::realTime = STEP;
    }
    void TearDown() override {
        delete Catalogs::dialog;
        Catalogs::dialog = nullptr;
        Game1::Reset();
    }
    // One playing-state update with an unscaled frame.
    void Step(bool accept = false) {
        // An update may multiply frameTime in place, as the intro skip does, so the frame and the
        // flag are rewritten before each step. Otherwise one step's speed-up would leak into the
        // next. The accept key is overwritten too, so a press lasts a single step.
        GameClock::frameTime = GameClock::realTime = STEP;
        GameClock::fastForwardMode = false;
        PlayerMgr::player[0].keyAccept = accept;
        GSM::Update();
    }
    // Builds the expected text of a string made in SetUp. Pass "[n]" or "[m]" itself where the
    // game is expected to leave that placeholder unfilled.
    static std::string Str(int id, const std::string& n, const std::string& m = "") {
        return std::string(LocStrings::GetName(id)) + " " + n + " " + m;
    }
    Player& p0 = PlayerMgr::player[0];
    Character& hero = CharMgr::character[0];
};

}  // namespace

TEST_F(GameStateTest, DeathMessageLines) {
    p0.orul = 120;
    p0.gold = 57;
    Character& killer = CharMgr::character[5];
    killer.exists = true;
    killer.hp = 10;
    // Kind 0 is a soldier, kind 1 an orul bat: a bat never counts as the killer.
    MonsterCatalog kinds;
    kinds.catalog.resize(2);
    kinds.catalog[0].title[0] = "Soldier";
    kinds.catalog[1].title[0] = "Orul bat";
    kinds.catalog[1].ai = MonsterDef::AI_ORUL_BAT;
    // Borrowed from this test's stack, so the pointer is cleared at the end before kinds goes
    // away.
    Catalogs::monsterCatalog = &kinds;

    struct Case {
        const char* name;
        bool hardcore;
        int tiedUp;
        // Copied to the killer's origVec. An X of 0 counts as not placed even when Y is 10, and
        // then the orul is reported lost rather than stolen.
        Vector2 killerSpawn;
        int killerKind;
        std::vector<std::string> lines;
        // Defaults that let most rows leave the purse out. With 57 gold the cleric's line shows 5,
        // a tenth without its fraction.
        int orul = 120;
        int gold = 57;
    };
    const std::string cleric = Str(LocStrings::STR_A_MYSTERIOUS_CLERIC, "5", "[m]");
    const std::string back = Str(LocStrings::STR_RETURN_TO_THIS_LOCATION, "[n]", "[m]");
    const std::string lost = Str(LocStrings::STR_YOU_HAVE_LOST_ORUL, "120", "[m]");
    // Line order is the tied-up warning if there is one, the orul's fate, the return notice, a
    // blank and the cleric. Hardcore overrides all of it: even with 30 orul tied up and a placed
    // killer, one line remains.
    const Case cases[] = {
        {"hardcore", true, 30, {10, 10}, 0, {Str(LocStrings::STR_YOUR_JOURNEY_ENDS_HERE, "[n]", "[m]")}},
        {"plain death", false, 0, {0, 0}, 0, {lost, back, "", cleric}},
        {"killer placed on the map", false, 0, {10, 10}, 0,
         {Str(LocStrings::STR_HAS_STOLEN_ORUL, "120", "Soldier"), back, "", cleric}},
        {"killer not placed", false, 0, {0, 10}, 0, {lost, back, "", cleric}},
        {"orul bat is never the killer", false, 0, {10, 10}, 1, {lost, back, "", cleric}},
        {"orul tied up", false, 30, {0, 0}, 0,
         {Str(LocStrings::STR_ALAS_YOU_SHALL_LOSE, "30", "[m]"), lost, back, "", cleric}},
        // With no orul nothing was dropped or taken: those lines stay empty.
        {"no orul", false, 0, {0, 0}, 0, {"", "", "", cleric}, 0},
        {"no orul, a killer", false, 0, {10, 10}, 0, {"", "", "", cleric}, 0},
        {"no orul, orul tied up", false, 30, {0, 0}, 0,
         {Str(LocStrings::STR_ALAS_YOU_SHALL_LOSE, "30", "[m]"), "", "", "", cleric}, 0},
        // A tenth of the gold is the burial's fee: under ten gold no cleric took any.
        {"no gold", false, 0, {0, 0}, 0, {lost, back, "", ""}, 120, 0},
        {"nine gold", false, 0, {0, 0}, 0, {lost, back, "", ""}, 120, 9},
        {"ten gold", false, 0, {0, 0}, 0, {lost, back, "", Str(LocStrings::STR_A_MYSTERIOUS_CLERIC, "1", "[m]")}, 120, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to 0 so that every row begins a new death screen, and the purse is set afresh so
        // nothing carries over from the row before.
        GSM::uberDeadFrame = 0;
        // An active challenge of -1 means none; 0 turns hardcore on.
        p0.challenge.category[PlayerChallenges::CATEGORY_HARDCORE]->activeChallenge = c.hardcore ? 0 : -1;
        p0.orulTiedUp = c.tiedUp;
        p0.orul = c.orul;
        p0.gold = c.gold;
        killer.origVec = c.killerSpawn;
        killer.monsterIdx = c.killerKind;
        hero.lastHitBy = 5;
        hero.dyingFrame = 1.5f;
        Step();
        EXPECT_EQ(GSM::obliteratedStr, c.lines);
        // The clock starts at 1 and already advances within the same step, at half speed: 1 +
        // 1/120.
        EXPECT_EQ(GSM::uberDeadFrame, 1 + STEP * 0.5f);
    }
    Catalogs::monsterCatalog = nullptr;
}

TEST_F(GameStateTest, ShipAreasGiveTheWhiteDeathScreen) {
    Map map;
    map.xUnits = 4;
    map.yUnits = 4;
    map.col.assign(16, Col{});
    map.At(1, 1).layer = Map::LAYER_SHIP_IN;
    map.At(2, 1).layer = Map::LAYER_SHIP_OUT;
    MapMgr::map = &map;
    // The centre of a column and of row 1. The area is looked up 10 px above the feet, so a hero
    // at cy + 10 is tested exactly at cy.
    const float cx = Map::FCELL * 0.5f, cy = Map::CELL_H * 1.5f;
    struct Case {
        float x, y;
        bool ship;
    } cases[] = {
        {Map::FCELL + cx, cy + 10, true},                 // feet 10 px below the ship cell
        {2 * Map::FCELL + cx, cy + 10, true},
        {Map::FCELL + cx, Map::CELL_H + 5.f, false},      // 10 px above these feet lies in the row above
        {3 * Map::FCELL + cx, cy + 10, false},
        {-1000, -1000, false},                            // off the grid
    };
    for (const Case& c : cases) {
        hero.loc = {c.x, c.y};
        EXPECT_EQ(GSM::InShipArea(&hero), c.ship) << c.x << ", " << c.y;
    }
    // The map is a local, so the global pointer must not outlive it.
    MapMgr::map = nullptr;
}

TEST_F(GameStateTest, IntroSkipNeedsTwoPressesThenRunsTenTimesFaster) {
    // The words clock counts down from 24 s, so "below 22" means two seconds after the start.
    GSM::SetWordsMode(GSM::WORDS_INTRO_1);
    EXPECT_EQ(GSM::wordsFrame, 24);
    Step(true);   // too early: the skip opens below 22 s
    EXPECT_EQ(GSM::wordsExitFrame, 0);
    while (GSM::wordsFrame >= 22) Step();

    // The first press only asks for the prompt: wordsExitFrame goes to 1 and then climbs to 2 by
    // itself. Only a press after that speeds things up.
    Step(true);
    EXPECT_EQ(GSM::wordsExitFrame, 1);
    for (int i = 0; i < 20; i++) Step();
    EXPECT_EQ(GSM::wordsExitFrame, 2);   // prompt shown, nothing sped up yet
    EXPECT_FALSE(GameClock::fastForwardMode);
    EXPECT_EQ(GameClock::frameTime, STEP);

    float before = GSM::wordsFrame;
    Step(true);
    EXPECT_TRUE(GameClock::fastForwardMode);
    EXPECT_FLOAT_EQ(GameClock::frameTime, STEP * 10);   // everything updated after this runs ten times faster
    // The press takes effect within its own update, which already removes ten steps, a sixth of a
    // second, from the clock.
    EXPECT_NEAR(GSM::wordsFrame, before - STEP * 10, 1e-4);

    int frames = 0;
    while (GSM::wordsFrame > 4) {
        Step();
        frames++;
    }
    // From about 21.6 down to 4 at a sixth of a second per step makes roughly 106 steps, where
    // normal speed would need about 1060. The tolerance covers rounding and the step the press
    // already took.
    EXPECT_NEAR(frames, (before - 4) / (STEP * 10), 2);
    Step();
    EXPECT_FALSE(GameClock::fastForwardMode);   // the last 4 s run at normal speed
}

TEST_F(GameStateTest, CoopDeathScreenNeedsBothHeroesDyingAndEndsEightSecondsLater) {
    PlayerMgr::player[1].active = true;
    GSM::coopPlayerIdx = 1;
    // One dying hero is not enough in co-op; the screen stays off until the partner is dying as
    // well.
    hero.dyingFrame = 2;
    Step();
    EXPECT_EQ(GSM::uberDeadFrame, 0);

    CharMgr::character[1].dyingFrame = 2;
    Step();
    ASSERT_GE(GSM::uberDeadFrame, 1);
    EXPECT_EQ(GSM::obliteratedStr.size(), 2u);
    // The clock runs from 1 to 5 at half speed: both heroes rise after 8 s.
    int frames = 0;
    // The 20 s limit turns a clock that never ends into a failed check instead of a hang. The
    // expected length is (5 - 1) / 0.5 = 8 s, or 480 steps.
    while (GSM::uberDeadFrame >= 1 && frames < 60 * 20) {
        Step();
        frames++;
    }
    EXPECT_EQ(GSM::uberDeadFrame, 0);
    EXPECT_NEAR(frames, 60 * 8, 1);
}

TEST_F(GameStateTest, QuitGameReturnsToTheTitle) {
    PlayerMgr::player[1].active = true;
    GSM::coopPlayerIdx = 1;
    // These fields get values other than the expected ones first, so the checks after the quit
    // prove that they were really reset.
    GSM::uberDeadFrame = 2;
    GSM::vanquishedFrame = 3;
    LogoRender::drawFrame = 5;
    LogoRender::logoAlpha = 0;
    p0.menuMgr.curLev = 12;
    // The countdown goes 2.5, 1.5, 0.5 and then below zero on the third step. The odd half keeps
    // rounding from shifting that step.
    GSM::quitGameFrame = 2.5f * STEP;
    Step();
    Step();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    Step();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_EQ(GSM::coopPlayerIdx, -1);
    EXPECT_EQ(GSM::uberDeadFrame, 0);
    EXPECT_EQ(GSM::vanquishedFrame, 0);
    EXPECT_EQ(LogoRender::drawFrame, 0);
    EXPECT_EQ(LogoRender::logoAlpha, 1);
    EXPECT_EQ(p0.menuMgr.curLev, 0);
    EXPECT_EQ(p0.menuMgr.transMode, 2);
}

TEST_F(GameStateTest, CoopPadIsIgnoredByTheFirstProfileOnlyWhilePlaying) {
    PlayerMgr::player[1].gamepadIdx = 2;
    EXPECT_FALSE(GSM::IsGamepadUsedByCoopPlayer(0, 2));   // no co-op player yet
    GSM::coopPlayerIdx = 1;
    // Pad 2 belongs to the co-op player, so only profile 0 must ignore it: another pad stays
    // usable, and profile 1 may use its own.
    EXPECT_TRUE(GSM::IsGamepadUsedByCoopPlayer(0, 2));
    EXPECT_FALSE(GSM::IsGamepadUsedByCoopPlayer(0, 1));
    EXPECT_FALSE(GSM::IsGamepadUsedByCoopPlayer(1, 2));
    GSM::gameState = GSM::GAME_STATE_MENU;
    EXPECT_FALSE(GSM::IsGamepadUsedByCoopPlayer(0, 2));
}

TEST_F(GameStateTest, DeathMessageLinesAppearInTurn) {
    // The four-line message: line 1 from f = 3, line 3 (the last) from f = 4.5.
    struct Case {
        int line;
        float shownFrom;
    } cases[] = {{0, 2.5f}, {1, 3.0f}, {3, 4.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(GSM::ObliteratedLineAlpha(c.line, 4, c.shownFrom - 0.01f), 0);
        EXPECT_GT(GSM::ObliteratedLineAlpha(c.line, 4, c.shownFrom + 0.01f), 0);
        // A line fades in within half a second of its start.
        EXPECT_FLOAT_EQ(GSM::ObliteratedLineAlpha(c.line, 4, c.shownFrom + 0.5f), 1);
    }
    // Two lines (co-op): the last line keeps its own turn.
    EXPECT_EQ(GSM::ObliteratedLineAlpha(1, 2, 2.99f), 0);
    EXPECT_GT(GSM::ObliteratedLineAlpha(1, 2, 3.01f), 0);
    // Everything is gone a second after f = 8.
    for (int i = 0; i < 4; i++) EXPECT_EQ(GSM::ObliteratedLineAlpha(i, 4, 9.01f), 0);
}

TEST_F(GameStateTest, FallBelowTheWorldReversesGravity) {
    struct Case {
        float y, gravity;
    } cases[] = {{49000, 10}, {GSM::FALL_START_Y_49900, 10}, {49900 + 1050, 0}, {49900 + 2100, -10}, {60000, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        hero.loc = {100, c.y};
        Step();
        EXPECT_FLOAT_EQ(GSM::simulationGravity.Y, c.gravity);
    }
}

TEST_F(GameStateTest, TitleLogoStartsItsSoundAndFadesWithTheMenuScreen) {
    std::vector<std::string> cues;
    DrawTrace::Install([&](const char* step) {
        // The prefix "Sound.PlaySnd " is 14 characters long, so the remainder is the cue's name.
        if (std::string(step).starts_with("Sound.PlaySnd ")) cues.push_back(std::string(step).substr(14));
    });
    // Starting at -1 puts the cue, due at 0.2, 1.2 s away: 71 updates reach 1.183 s and 73 reach
    // 1.217 s.
    LogoRender::drawFrame = -1;
    LogoRender::logoAlpha = 1;
    p0.menuMgr.curLev = 1;
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) LogoRender::Update(&p0);
    };
    frames(71);   // 1.183 s: not yet 0.2 s past the start
    EXPECT_TRUE(cues.empty());
    frames(2);
    EXPECT_EQ(cues, std::vector<std::string>{"omistart"});

    p0.menuMgr.curLev = 5;   // a screen without the logo: gone within a second
    frames(30);
    EXPECT_NEAR(LogoRender::logoAlpha, 0.5f, 0.02f);
    // 61 updates in total, one more than the second needs, so rounding cannot leave a trace of
    // alpha.
    frames(31);
    EXPECT_EQ(LogoRender::logoAlpha, 0);
    p0.menuMgr.curLev = 1;   // back on screen 1: it returns
    frames(61);
    EXPECT_EQ(LogoRender::logoAlpha, 1);
    // The hook holds a reference to the local cues, so it is removed before the test returns.
    DrawTrace::Remove();
    // Bringing the logo back restores its alpha without playing the cue again.
    EXPECT_EQ(cues.size(), 1u);
}
