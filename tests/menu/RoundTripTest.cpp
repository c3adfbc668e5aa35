#include "FrontEndFixture.h"

#include "world/character/CharMgr.h"
#include "content/LootCatalog.h"
#include "menu/CreateCharacter.h"
#include "menu/TitleScreens.h"
#include "world/player/PlayerSave.h"
#include "shell/NewGameManager.h"
#include "content/Catalogs.h"

namespace {

TEST_F(FrontEnd, NewGamePlayEndAndContinueWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ada"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    EXPECT_EQ(cc->name, "Ada");
    // Class line: Down x8, open, one down (mage), accept.
    for (int i = 0; i < 8; i++) Key(Keys::Down);
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_SELECT_CLASS);
    Key(Keys::Down);
    Key(Keys::Enter);
    Settle();
    EXPECT_EQ(cc->startingClass, 1);
    // Venture forth: two down, open, yes.
    Key(Keys::Down);
    Key(Keys::Down);
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_VENTURE_FORTH);
    Key(Keys::Enter);
    // Full white exactly when play starts.
    for (int i = 0; i < 120 && GSM::gameState != GSM::GAME_STATE_PLAYING; i++) Frames(1);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    EXPECT_EQ(Menu().transMode, MenuMgr::TRANS_ALL_IN);
    EXPECT_NEAR(Menu().WhiteOutAlpha(), 1, 0.02);
    Frames(30);
    EXPECT_NEAR(Menu().WhiteOutAlpha(), 0.5, 0.05);   // fades out over 1 s in play

    Character* hero = Main().GetCharacter();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Main().name, "Ada");
    // The saved slot exists at once.
    WaitForStorage();
    EXPECT_TRUE(std::filesystem::exists(SaveSlotFile::SlotPath(Main().dataIdx)));

    // Walk right, then the pause screen ends the game.
    InputState::keyboard.SetKey(Keys::Right, true);
    Frames(180);
    InputState::keyboard.SetKey(Keys::Right, false);
    Frames(60);
    const Vector2 restedAt = hero->loc;
    Main().respawnLoc = restedAt;   // as a rest would leave it
    const int orul = Main().orul = 77;
    Main().SetFlag("met_the_ferryman");
    OpenSettingsPage();
    ASSERT_TRUE(Menu().pauseOpen);
    Settle();
    Key(Keys::Enter);   // End game
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_END_GAME_YOU_SURE);
    Key(Keys::Left);    // to yes
    Key(Keys::Enter);
    // The return to the title waits for the save, which the worker writes in real time.
    for (int i = 0; i < 120 && GSM::gameState == GSM::GAME_STATE_PLAYING; i++) {
        Frames(1);
        WaitForStorage();
    }
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    WaitForStorage();

    // Back through press start to Continue, which is preselected.
    Frames(60 * 6);
    Key(Keys::Enter);
    Settle();
    WaitForStorage();
    Frames(60 * 2);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
    EXPECT_EQ(Menu().Level(MenuMgr::LEVEL_MAIN)->selected, 1);
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_CHAR_LIST_LEVEL);
    Key(Keys::Enter);   // slot 0
    for (int i = 0; i < 120 && GSM::gameState != GSM::GAME_STATE_PLAYING; i++) Frames(1);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    hero = Main().GetCharacter();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Main().name, "Ada");
    EXPECT_EQ(Main().orul, orul);
    EXPECT_TRUE(Main().HasFlag("met_the_ferryman"));
    EXPECT_NEAR(hero->loc.X, restedAt.X, 1);
    EXPECT_NEAR(hero->loc.Y, restedAt.Y, 1);
    EXPECT_EQ(hero->equipment.loadout[0][0].catalogIdx,
              Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_WEAPON, "shortsword"));
}

// Taps shorter than a frame (a 30 ms tap while the window runs slowly) each
// count as one press: the title, the main menu and the name field all take them.
TEST_F(FrontEnd, TapsShorterThanAFrameReachCreation) {
    taps = true;
    ASSERT_NO_FATAL_FAILURE(ToCreation("Bo"));
    EXPECT_EQ(Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->name, "Bo");
}

// A slow frame gathers several keys: each counts once, in the order given.
// Enter then Down on the main screen opens New game (Down comes after);
// twelve Backspaces and a whole name typed within one frame each reach the
// name field; Down tapped on two frames running moves twice.
TEST_F(FrontEnd, KeysGatheredInOneFrameEachCountOnceInOrder) {
    auto tap = [](Keys k, const char* text = nullptr) {
        InputState::KeyEvent(k, true);
        if (text) InputState::TextEvent(text);
        InputState::KeyEvent(k, false);
    };
    Frames(60 * 6);
    Key(Keys::Enter);
    Settle();
    WaitForStorage();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
    Menu().Level(MenuMgr::LEVEL_MAIN)->selected = ::Main::NEW_GAME;
    tap(Keys::Enter);
    tap(Keys::Down);
    Frames(1);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_NAME_CHARACTER);

    for (int i = 0; i < 12; i++) tap(Keys::Back);
    const std::string name = "Nell O'Day-Ann";
    for (char c : name) {
        const bool upper = c >= 'A' && c <= 'Z';
        const Keys k = c == ' ' ? Keys::Space : c == '\'' ? Keys::OemQuotes : c == '-' ? Keys::OemMinus
                                                                          : Keys(int(Keys::A) + (c | 0x20) - 'a');
        if (upper) InputState::KeyEvent(Keys::LeftShift, true);
        tap(k, std::string(1, c).c_str());
        if (upper) InputState::KeyEvent(Keys::LeftShift, false);
    }
    Frames(1);
    EXPECT_GT(InputState::QueuedEvents(), 0u) << "the keys wait for their updates";
    Frames(120);
    EXPECT_EQ(InputState::QueuedEvents(), 0u);
    EXPECT_EQ(Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->name, name);
    EXPECT_EQ(Menu().curLev, MenuMgr::LEVEL_NAME_CHARACTER);

    // Down on two frames running: the field, accept, and back to the field.
    tap(Keys::Down);
    Frames(1);
    tap(Keys::Down);
    Frames(6);
    EXPECT_EQ(Menu().Level(MenuMgr::LEVEL_NAME_CHARACTER)->selected, NameCharacter::FIELD);
}

}  // namespace
