// Set-up shared by every test program.
//
// The platform layer gets the game's console, as in the game, so tests read
// the platform's messages where they read the game's.
//
// Saves go to a folder of this test process: a test that rests at an Aldrene
// or ends a game writes a real slot, and it must never land beside the built
// game, where the next player to start it would find a stranger's "Continue".
//
// Each test starts with the view a fresh program has (1280 x 720, the camera
// at rest) and the developer switches off: a test that lays a panel out in a
// smaller view, or holds the particles still, leaves the next test the game's
// own, whatever order they run in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/DebugMgr.h"
#include "core/GameConsole.h"
#include "gfx/ScrollManager.h"
#include "platform/Platform.h"
#include "world/player/SaveSlotFile.h"

namespace {

const bool installed = (Platform::SetLogSink(GameConsole::WriteLine), true);

class FreshStart : public testing::EmptyTestEventListener {
public:
    FreshStart()
        : dir(std::filesystem::temp_directory_path() / ("aldrene-test-saves-" + std::to_string(getpid()))) {}

    // Tests that choose a folder of their own keep it; the rest get this one.
    void OnTestStart(const testing::TestInfo&) override {
        if (SaveSlotFile::folderOverride.empty())
            SaveSlotFile::folderOverride = (dir / "savedata").string();
        ScrollManager::Init(ScrollManager::dev, {1280, 720});
        DebugMgr::Reset();
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

private:
    std::filesystem::path dir;
};

const bool listening = (testing::UnitTest::GetInstance()->listeners().Append(new FreshStart), true);

}  // namespace
