#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/game/GameStateManager.h"
#include "shell/StorageJobMgr.h"
#include "gfx/Textures.h"
#include "core/Settings.h"

namespace fs = std::filesystem;

namespace {

struct StorageFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        StorageJobMgr::Reset();
        ConfigMgr::Reset();
        Textures::loading = false;
        dir = fs::temp_directory_path() /
              ("aldrene-storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Settings::configDir = dir.string();
        StorageJobMgr::finishDelayMs = 0;
    }
    void TearDown() override {
        Textures::loading = false;
        StorageJobMgr::Reset();
        ConfigMgr::Reset();
        Platform::Shutdown();
        fs::remove_all(dir);
    }
    std::string File() {
        std::ifstream in(dir / "config.ini");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Step() {
        StorageJobMgr::Update(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return !StorageJobMgr::storageJob.empty() || StorageState::busy;
    }
};

// Tests that play frames ask for a job to end within the update that starts
// it, so the frames they run never depend on the worker's pace.
TEST_F(StorageFixture, AJobAskedToFinishWithinItsUpdateIsDoneWhenTheUpdateReturns) {
    StorageJobMgr::finishWithinUpdate = true;
    StorageJobMgr::finishDelayMs = 30;
    Settings::sfx = 3;
    ConfigMgr::Write();
    StorageJobMgr::Update(1.0f / 60);
    ASSERT_EQ(StorageJobMgr::storageJob.size(), 1u);
    EXPECT_TRUE(StorageJobMgr::storageJob.front()->workComplete);
    EXPECT_NE(File().find("sfx=3\n"), std::string::npos);
    StorageJobMgr::Update(1.0f / 60);
    EXPECT_TRUE(StorageJobMgr::storageJob.empty());
}

TEST_F(StorageFixture, StorageRunsJobsOneAtATimeInQueueOrder) {
    Settings::sfx = 1;
    ConfigMgr::Write();
    Settings::sfx = 2;
    ConfigMgr::Write();
    EXPECT_FALSE(StorageState::busy);   // queued, not started until the queue step

    GameConsole::StartCapture();
    StorageJobMgr::Update(0.5f);
    // The job has started (a short write may already have finished on the
    // worker, so its busy flag is not looked at here).
    EXPECT_EQ(StorageState::topJob, StorageState::JOB_WRITE_CONFIG);
    EXPECT_FLOAT_EQ(StorageState::timeOut, StorageState::TIME_OUT_MAX - 0.5f);
    EXPECT_FLOAT_EQ(GameStateManager::savingFrame, 3);
    ASSERT_EQ(StorageJobMgr::storageJob.size(), 2u);

    for (int i = 0; i < 5000 && Step(); ++i) {
    }
    std::string log = GameConsole::StopCapture();
    EXPECT_TRUE(StorageJobMgr::storageJob.empty());
    EXPECT_NE(File().find("sfx=2\n"), std::string::npos);

    // Each job started after the one before had finished.
    size_t start1 = log.find("Starting work thread for P[-1]: 1: -1...");
    size_t end1 = log.find("Finished work thread for P[-1]: 1: -1.");
    size_t start2 = log.find("Starting work thread", start1 + 1);
    ASSERT_NE(start2, std::string::npos);
    EXPECT_LT(end1, start2);
    EXPECT_NE(log.find("All jobs completed. Exiting storage job loop."), std::string::npos);
}

TEST_F(StorageFixture, StorageJobWaitsWhileSheetLoads) {
    Textures::loading = true;
    ConfigMgr::Write();
    StorageJobMgr::Update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(StorageState::busy);
    EXPECT_FALSE(StorageState::jobWorking);
    EXPECT_FALSE(fs::exists(dir / "config.ini"));

    Textures::loading = false;
    for (int i = 0; i < 5000 && Step(); ++i) {
    }
    EXPECT_TRUE(fs::exists(dir / "config.ini"));
    EXPECT_FALSE(StorageState::jobWorking);
}

// The worker waits out a loading sheet without drawing from the game's shared
// generator: the game thread's draws stay the same however long it waits.
TEST_F(StorageFixture, StorageJobWaitingOnASheetLeavesTheSharedDrawsAlone) {
    Rand::Reset();
    const int expected = Rand::GetRandomInt(0, 1 << 30);
    Rand::Reset();
    Textures::loading = true;
    ConfigMgr::Write();
    StorageJobMgr::Update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Textures::loading = false;
    for (int i = 0; i < 5000 && Step(); ++i) {
    }
    ASSERT_TRUE(fs::exists(dir / "config.ini"));
    EXPECT_EQ(Rand::GetRandomInt(0, 1 << 30), expected);
}

TEST_F(StorageFixture, StorageShutdownJoinsRunningJob) {
    StorageJobMgr::finishDelayMs = 50;
    ConfigMgr::Write();
    StorageJobMgr::Update(1.0f / 60);
    StorageJobMgr::Shutdown();
    EXPECT_FALSE(StorageState::busy);
    EXPECT_TRUE(StorageJobMgr::storageJob.empty());
    EXPECT_TRUE(fs::exists(dir / "config.ini"));
}

}  // namespace
