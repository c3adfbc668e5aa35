/*
 * Steps the players' menu managers directly, one Update for each sixtieth of a second, with no
 * game loop behind them. The fixture resets the shared players, game state, input, HUD and logo
 * around each test and puts its own character list in place of the program's. A test sets a menu
 * at rest with SetLevel, starts a move with DoLevelTrans, DoSpecialTrans or a one-frame press,
 * then counts updates until transMode changes. Counting frames this way checks fade lengths as
 * well as where a move ends.
 */
#include <gtest/gtest.h>

#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include "menu/TitleScreens.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "world/player/HUD.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

namespace {

// The four players' menus alone, stepped at 60 frames a second.
struct MenuFixture : ::testing::Test {
    // The static instance points at this member while a test runs, so TearDown clears the pointer
    // before the fixture is destroyed.
    CharSaveList list;
    void SetUp() override {
        PlayerMgr::Reset();
        PlayerMgr::Init();
        GSM::Reset();
        InputState::Reset();
        HUD::Reset();
        GSM::gameState = GSM::GAME_STATE_MENU;
        // Nothing here advances the clock, so the step is set by hand; this is what lets the tests
        // read n updates as n / 60 seconds.
        GameClock::realTime = GameClock::frameTime = 1.f / 60;
        // Late enough in the logo that menus do not wait for it; the title test sets an earlier
        // value to see the wait.
        LogoRender::drawFrame = 5;
        CharSaveList::instance = &list;
        list.InitFields();
        // A pending slot read would make New game ignore the accept press.
        list.readPending = false;
        PlayerMgr::player[0].active = true;
    }
    void TearDown() override {
        CharSaveList::instance = nullptr;
        PlayerMgr::Reset();
        GSM::Reset();
        InputState::Reset();
        HUD::Reset();
        LogoRender::Reset();
    }
    MenuMgr& M(int p = 0) { return PlayerMgr::player[p].menuMgr; }
    // Frames until the running move ends; returns the seconds it took.
    float RunMove(int p = 0) {
        // The cap of 600 updates turns a move that never ends into a result of 10 seconds instead
        // of a hang. With no move running the result is 0.
        int n = 0;
        while (M(p).transMode != MenuMgr::TRANS_NONE && n < 600) {
            M(p).Update();
            n++;
        }
        return n / 60.f;
    }
    // The flag is up for exactly one Update, so one call is one press; left set, it would count
    // again on the next update.
    void Press(bool Player::*flag, int p = 0) {
        PlayerMgr::player[p].*flag = true;
        M(p).Update();
        PlayerMgr::player[p].*flag = false;
    }
};

TEST_F(MenuFixture, FadeLengthsByRelationAndState) {
    struct Case {
        int from, to, state;
        float seconds;
    } cases[] = {
        {MenuMgr::LEVEL_MAIN, MenuMgr::LEVEL_QUIT_YOU_SURE, GSM::GAME_STATE_MENU, 1.f},
        {MenuMgr::LEVEL_SELECT_CLASS, MenuMgr::LEVEL_CREATE_CHARACTER, GSM::GAME_STATE_MENU, 0.25f},   // back to the parent
        {MenuMgr::LEVEL_SELECT_CLASS, MenuMgr::LEVEL_SELECT_HAIR, GSM::GAME_STATE_MENU, 0.25f},        // siblings
        {MenuMgr::LEVEL_PAUSE, MenuMgr::LEVEL_END_GAME_YOU_SURE, GSM::GAME_STATE_PLAYING, 0.25f},
        {MenuMgr::LEVEL_DELETE_CHAR_YOU_SURE, MenuMgr::LEVEL_REALLY_DELETE_CHAR_YOU_SURE, GSM::GAME_STATE_PLAYING,
         1 / 7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        GSM::gameState = c.state;
        // The previous case stops when its fade-out ends, so the menu is put at rest again here; a
        // request made during a move would be dropped.
        M().SetLevel(c.from, MenuMgr::TRANS_NONE, 0);
        M().DoLevelTrans(c.to);
        ASSERT_EQ(M().transMode, MenuMgr::TRANS_OUT);
        int n = 0;
        while (M().transMode == MenuMgr::TRANS_OUT && n < 600) {
            M().Update();
            n++;
        }
        // Only the fade-out is counted, with one and a half frames of slack: 0.25 s is 15 frames,
        // so 14 to 16 pass, and 1/7 s is about 8.6 frames, so 8 to 10 pass.
        EXPECT_NEAR(n / 60.f, c.seconds, 1.5f / 60);
        EXPECT_EQ(M().curLev, c.to);
    }
}

// The first request wins: neither a level move nor a special move may replace the target of a fade
// that is under way.
TEST_F(MenuFixture, RequestsDuringAMoveAreDropped) {
    M().SetLevel(MenuMgr::LEVEL_MAIN, MenuMgr::TRANS_NONE, 0);
    M().DoLevelTrans(MenuMgr::LEVEL_QUIT_YOU_SURE);
    M().Update();
    M().DoLevelTrans(MenuMgr::LEVEL_MENU_NOTES);
    M().DoSpecialTrans(MenuMgr::SPECIAL_NEW_GAME);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_OUT);
    EXPECT_EQ(M().transLevel, MenuMgr::LEVEL_QUIT_YOU_SURE);
}

TEST_F(MenuFixture, AChildOpensAtOnceOverItsParentAndCancelsWithoutAFadeIn) {
    M().SetLevel(MenuMgr::LEVEL_CREATE_CHARACTER, MenuMgr::TRANS_NONE, 0);
    M().Update();
    M().DoLevelTrans(MenuMgr::LEVEL_SELECT_CLASS);
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_SELECT_CLASS);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_IN);
    M().Update();
    EXPECT_FLOAT_EQ(M().Level(MenuMgr::LEVEL_CREATE_CHARACTER)->alpha, 1);
    // One update of the fade-in has already run, so about 14 of its 15 frames are left, which the
    // slack allows.
    EXPECT_NEAR(RunMove(), 0.25f, 1.5f / 60);
    Press(&Player::keyBCancel);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_OUT);
    // RunMove counts until no move is left, so a fade-in of the parent after the child's fade-out
    // would show here as about half a second.
    EXPECT_NEAR(RunMove(), 0.25f, 1.5f / 60);
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_CREATE_CHARACTER);
    EXPECT_FLOAT_EQ(M().Level(MenuMgr::LEVEL_CREATE_CHARACTER)->alpha, 1);
}

TEST_F(MenuFixture, TheTitleWaitsForTheLogoAndSwitchesState) {
    GSM::gameState = GSM::GAME_STATE_MENU_INTRO;
    LogoRender::drawFrame = 1;
    M().SetLevel(MenuMgr::LEVEL_MAIN, MenuMgr::TRANS_IN, 0);
    for (int i = 0; i < 30; i++) M().Update();
    // Half a second of updates has not advanced the fade, because the logo has not come far
    // enough.
    EXPECT_FLOAT_EQ(M().transFrame, 0);
    LogoRender::drawFrame = 3.5f;
    RunMove();
    M().DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
    RunMove();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU);
    M().DoLevelTrans(MenuMgr::LEVEL_MAIN);
    while (M().transMode == MenuMgr::TRANS_OUT) M().Update();
    // Checked as the fade-out ends: returning to the title brings back the intro state and rewinds
    // the logo, just as leaving it had set the plain menu state.
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_FLOAT_EQ(LogoRender::drawFrame, -1);
}

// Player 0's menu reads the press, but the pad gets a record other than 0, and player 0 stops
// being active. The main index is therefore read only after the update.
TEST_F(MenuFixture, PressStartOnPadTwoMakesItsRecordTheMainPlayer) {
    M().SetLevel(MenuMgr::LEVEL_PRESSSTART, MenuMgr::TRANS_NONE, 0);
    InputState::pads[2].IsConnected = true;
    InputState::pads[2].Buttons.Start = ButtonState::Pressed;
    M().Update();
    InputState::pads[2].Buttons.Start = ButtonState::Released;
    const int main = GSM::mainPlayerIdx;
    ASSERT_NE(main, 0);
    Player& p = PlayerMgr::player[main];
    EXPECT_EQ(p.gamepadIdx, 2);
    EXPECT_TRUE(p.active);
    EXPECT_FALSE(PlayerMgr::player[0].active);
    EXPECT_EQ(p.menuMgr.transLevel, MenuMgr::LEVEL_MAIN);
    EXPECT_TRUE(list.readPending);   // the slot read is queued

    // Enter counts as pad 0.
    SetUp();
    // The fixture's setup has just run a second time, so this half starts from fresh players with
    // player 0 active again.
    M().SetLevel(MenuMgr::LEVEL_PRESSSTART, MenuMgr::TRANS_NONE, 0);
    InputState::keyboard.SetKey(Keys::Enter, true);
    M().Update();
    EXPECT_EQ(GSM::mainPlayerIdx, 0);
    EXPECT_EQ(PlayerMgr::player[0].gamepadIdx, 0);
}

TEST_F(MenuFixture, QuitYesSetsTheOneSecondQuitClock) {
    M().SetLevel(MenuMgr::LEVEL_QUIT_YOU_SURE, MenuMgr::TRANS_NONE, 0);
    M().Level(MenuMgr::LEVEL_QUIT_YOU_SURE)->selected = QuitYouSure::YES;
    Press(&Player::keyAccept);
    EXPECT_FLOAT_EQ(GSM::quitFrame, 1);
    Press(&Player::keyAccept);   // a second accept during the fade does nothing more
    EXPECT_EQ(M().transLevel, MenuMgr::LEVEL_MAIN);
}

// Accept on New game starts no move in two cases: while the slots are still being read, and when
// none of them is free. Only the second is checked for a dialog.
TEST_F(MenuFixture, NewGameWaitsForTheSlotReadAndAFullRosterShowsItsDialog) {
    M().SetLevel(MenuMgr::LEVEL_MAIN, MenuMgr::TRANS_NONE, 0);
    list.readPending = true;
    Press(&Player::keyAccept);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_NONE);
    list.readPending = false;
    for (auto& c : list.charSaveChar) c.exists = true;
    list.charSaveChar[4].exists = false;
    list.charSaveChar[4].damaged = true;   // never taken as free
    Press(&Player::keyAccept);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_NONE);
    EXPECT_TRUE(HUD::IsDialogActive(0));
}

TEST_F(MenuFixture, WhiteOutIsFullWhenTheGameStartsThenFadesOverOneSecond) {
    // Without a world the special move still reaches full white on time.
    M().SetLevel(MenuMgr::LEVEL_CHAR_LIST_LEVEL, MenuMgr::TRANS_NONE, 0);
    M().DoSpecialTrans(MenuMgr::SPECIAL_LOAD_GAME);
    for (int i = 0; i < 60; i++) M().Update();
    // Sixty steps make one second; the tolerance of 0.02 is a little over one frame's share of the
    // fade, 1/60.
    EXPECT_NEAR(M().WhiteOutAlpha(), 1, 0.02f);
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_ALL_OUT);
    M().Update();
    EXPECT_EQ(M().transMode, MenuMgr::TRANS_ALL_IN);
    EXPECT_FLOAT_EQ(M().WhiteOutAlpha(), 1);
    // The state is set by hand since no game starts here. From now on UpdateInPlay, not Update,
    // carries the fade back from white.
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    int n = 0;
    while (M().transMode == MenuMgr::TRANS_ALL_IN && n < 600) {
        M().UpdateInPlay();
        n++;
    }
    EXPECT_NEAR(n / 60.f, 1, 1.5f / 60);
}

}  // namespace
