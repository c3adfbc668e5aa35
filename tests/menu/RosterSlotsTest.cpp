// The roster's damaged slots and a save that fails, played with the keyboard.
#include "FrontEndFixture.h"
#include "menu/CharSaveList.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "content/ClassCatalog.h"
#include "content/LocStrings.h"
#include "menu/CharListLevel.h"
#include "menu/TitleScreens.h"
#include "shell/NewGameManager.h"
#include "world/player/HUD.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

struct RosterSlots : FrontEnd {
    void TearDown() override {
        SaveSlotFile::writeCall = nullptr;
        HUD::modalDialog.clear();
        FrontEnd::TearDown();
    }
    // Runs frames until `done` holds (at most `frames`); false if it never did.
    template <class F>
    bool Until(F done, int frames) {
        for (int i = 0; i < frames && !done(); i++) Frames(1);
        return done();
    }
    // Press start on the title once its first screen takes a press (it
    // waits for the logo), and wait for the slot read.
    void ToMain() {
        ASSERT_TRUE(Until(
            [&] { return Menu().curLev == MenuMgr::LEVEL_PRESSSTART && Menu().transMode == MenuMgr::TRANS_NONE; },
            60 * 30));
        Key(Keys::Enter);
        Settle();
        WaitForStorage();
        Settle();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
    }
    // Left to "yes" on a confirm, and accept.
    void Yes() {
        Key(Keys::Left);
        Key(Keys::Enter);
        Settle();
    }
};

// A slot whose file cannot be read shows as damaged, not empty; it can be
// deleted through both confirms (its bytes kept as ".bad"), and New Game then
// takes it.
TEST_F(RosterSlots, ADamagedSlotIsShownDeletedAndTakenByNewGame) {
    const fs::path folder = SaveSlotFile::Folder();
    fs::create_directories(folder);
    const std::vector<uint8_t> damaged{29, 0, 0, 0, 200, 1, 2};
    {
        std::ofstream out(folder / "dat0.slv", std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    }
    ASSERT_NO_FATAL_FAILURE(ToMain());
    ASSERT_TRUE(CharSaveList::instance->charSaveChar[0].damaged);
    EXPECT_EQ(CharSaveList::instance->GetFreeSlot(), 1);

    Menu().Level(MenuMgr::LEVEL_MAIN)->selected = ::Main::LOAD_GAME;
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_CHAR_LIST_LEVEL);
    auto* roster = Menu().Get<CharListLevel>(MenuMgr::LEVEL_CHAR_LIST_LEVEL);
    EXPECT_EQ(roster->item[0].Text(0), LocStrings::GetLocString(LocStrings::STR_ERR_STORE_CORRUPT));
    EXPECT_EQ(roster->item[1].Text(0), LocStrings::GetLocString(LocStrings::STR_EMPTY_SLOT));
    Key(Keys::Enter);   // a damaged slot does not load
    Settle();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);

    Key(Keys::Tab);   // delete
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_DELETE_CHAR_YOU_SURE);
    Yes();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_REALLY_DELETE_CHAR_YOU_SURE);
    Yes();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_CHAR_LIST_LEVEL);
    WaitForStorage();
    EXPECT_EQ(ReadFile(folder / "dat0.slv.bad"), damaged);
    EXPECT_EQ(ReadFile(folder / "dat0.slv"), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(roster->item[0].Text(0), LocStrings::GetLocString(LocStrings::STR_EMPTY_SLOT));

    Key(Keys::Escape);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
    Menu().Level(MenuMgr::LEVEL_MAIN)->selected = ::Main::NEW_GAME;
    Key(Keys::Enter);
    Settle();
    EXPECT_EQ(Menu().curLev, MenuMgr::LEVEL_NAME_CHARACTER);
    EXPECT_EQ(Main().dataIdx, 0);
}

// A save that fails on End game shows the storage-error dialog and the game
// goes on where it was; once saves work again End game returns to the title.
TEST_F(RosterSlots, AFailedSaveKeepsTheGameWhereItWas) {
    NewGameManager::Choices ch;
    ch.startingClass = ClassCatalog::CLASS_KNIGHT;
    ch.name = "Wren";
    NewGameManager::NewGame(&Main(), ch);
    WaitForStorage();
    // The opening words hold the keys (a press skips them); the pause menu
    // opens once they are over.
    ASSERT_TRUE(Until([] { return GSM::wordsFrame <= 0; }, 60 * 40)) << "the opening words never ended";
    SaveSlotFile::writeCall = DiskFull;
    const std::vector<uint8_t> before = ReadFile(SaveSlotFile::SlotPath(Main().dataIdx));

    // End game, yes; then frames until the game has ended or the save's
    // failure shows, the storage thread given real time for each.
    auto endGame = [&] {
        OpenSettingsPage();
        ASSERT_TRUE(Until([&] { return Menu().pauseOpen; }, 60)) << "the pause menu opens";
        Settle();
        Key(Keys::Enter);   // End game
        Settle();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_END_GAME_YOU_SURE);
        Key(Keys::Left);
        Key(Keys::Enter);
        ASSERT_TRUE(Until(
            [&] {
                WaitForStorage();
                return GSM::gameState != GSM::GAME_STATE_PLAYING || !HUD::modalDialog.empty();
            },
            60 * 20));
    };
    ASSERT_NO_FATAL_FAILURE(endGame());
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    EXPECT_EQ(GSM::quitGameFrame, 0);
    ASSERT_FALSE(HUD::modalDialog.empty());
    EXPECT_EQ(HUD::modalDialog.front().title, LocStrings::GetLocString(LocStrings::STR_ERR_STORAGE));
    EXPECT_NE(Main().GetCharacter(), nullptr);
    EXPECT_EQ(ReadFile(SaveSlotFile::SlotPath(Main().dataIdx)), before);

    SaveSlotFile::writeCall = nullptr;
    // The dialog takes its press once it has come in, and goes once read.
    ASSERT_TRUE(Until([] { return HUD::modalDialog.front().alpha >= 1; }, 60));
    Key(Keys::Enter);
    ASSERT_TRUE(Until([] { return HUD::modalDialog.empty(); }, 60)) << "the dialog is read";
    ASSERT_NO_FATAL_FAILURE(endGame());
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

}  // namespace
