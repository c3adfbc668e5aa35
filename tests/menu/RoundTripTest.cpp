#include "FrontEndFixture.h"

#include "character/CharMgr.h"
#include "content/LootCatalog.h"
#include "menu/CreateCharacter.h"
#include "player/PlayerSave.h"
#include "shell/NewGameManager.h"

namespace {

TEST_F(FrontEnd, NewGamePlayEndAndContinueWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ada"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    EXPECT_EQ(cc->name, "ada");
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
    EXPECT_EQ(Main().name, "ada");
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
    EXPECT_EQ(Main().name, "ada");
    EXPECT_EQ(Main().orul, orul);
    EXPECT_TRUE(Main().HasFlag("met_the_ferryman"));
    EXPECT_NEAR(hero->loc.X, restedAt.X, 1);
    EXPECT_NEAR(hero->loc.Y, restedAt.Y, 1);
    EXPECT_EQ(hero->equipment.loadout[0][0].catalogIdx,
              Game1::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_WEAPON, "shortsword"));
}

// Taps shorter than a frame (a 30 ms tap while the window runs slowly) each
// count as one press: the title, the main menu and the name field all take them.
TEST_F(FrontEnd, TapsShorterThanAFrameReachCreation) {
    taps = true;
    ASSERT_NO_FATAL_FAILURE(ToCreation("Bo"));
    EXPECT_EQ(Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->name, "bo");
}

}  // namespace
