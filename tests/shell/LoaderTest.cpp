#include <gtest/gtest.h>

#include <atomic>

#include "ScenarioFixture.h"
#include "core/GameConsole.h"
#include "shell/GameStateManager.h"
#include "shell/Loader.h"

using GSM = GameStateManager;

namespace {

// A loading step that holds the content thread until the test lets it go.
std::atomic<bool> releaseLoad{false};
bool HoldLoading() {
    while (!releaseLoad && !Loader::abortRequested) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

}  // namespace

TEST(LoaderTest, ScreensTakeFiveSecondsEachOnAFastLoad) {
    fixture::Harness h;
    h.game->RunFrames(1);
    h.WaitForLoad();
    ASSERT_TRUE(Loader::loaded) << Loader::failMessage;
    // Each screen: 4 s before its fade may start plus 1 s of fade.
    int frames = 1;
    int screenStart[Loader::TOTAL_SCREENS] = {0, -1, -1};
    while (GSM::gameState == GSM::GAME_STATE_LOADING && frames < 60 * 20) {
        h.game->RunFrames(1);
        frames++;
        if (screenStart[Loader::loadScreen] < 0) screenStart[Loader::loadScreen] = frames;
    }
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_NEAR(screenStart[1], 300, 2);
    EXPECT_NEAR(screenStart[2], 600, 2);
    EXPECT_NEAR(frames, 900, 3);
}

TEST(LoaderTest, ThirdScreenWaitsForASlowLoadThenFadesInOneSecond) {
    releaseLoad = false;
    fixture::Harness h;
    Loader::Steps().insert(Loader::Steps().begin(), Loader::LoadStep{"held", HoldLoading});
    h.game->RunFrames(60 * 25);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_LOADING);
    EXPECT_EQ(Loader::loadScreen, Loader::LOAD_SAVE_WARN);
    EXPECT_EQ(Loader::outFrame, 0.f);   // no fade while loading runs

    releaseLoad = true;
    h.WaitForLoad();
    ASSERT_TRUE(Loader::loaded);
    int frames = 0;
    while (GSM::gameState == GSM::GAME_STATE_LOADING && frames < 600) {
        h.game->RunFrames(1);
        frames++;
    }
    EXPECT_NEAR(frames, 60, 2);
}

TEST(LoaderTest, MissingRequiredAssetEndsStartUpWithItsName) {
    fixture::Harness h(fixture::Harness::FIXTURE_WITHOUT_WHITE_TEXTURE);
    GameConsole::StartCapture();
    h.game->RunFrames(1);
    h.WaitForLoad();
    h.game->RunFrames(60);
    std::string log = GameConsole::StopCapture();
    EXPECT_TRUE(h.game->ExitRequested());
    EXPECT_EQ(Game1::exitCode, 1);
    EXPECT_NE(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_NE(log.find("\"gfx/1x1\""), std::string::npos) << log;
    EXPECT_FALSE(Loader::loaded);
}

TEST(LoaderTest, MissingStartUpScreenPictureFailsBeforeTheContentThreadStarts) {
    fixture::Harness h;
    std::filesystem::remove(h.dir / "Content" / "gfx" / "circles.png");
    GameConsole::StartCapture();
    h.game->RunFrames(5);
    std::string log = GameConsole::StopCapture();
    EXPECT_TRUE(h.game->ExitRequested());
    EXPECT_EQ(Game1::exitCode, 1);
    EXPECT_NE(log.find("\"gfx/circles\""), std::string::npos) << log;
}

TEST(LoaderTest, ExitDuringLoadingStopsAndJoinsTheContentThread) {
    releaseLoad = false;
    {
        fixture::Harness h;
        Loader::Steps().insert(Loader::Steps().begin() + 2, Loader::LoadStep{"held", HoldLoading});
        h.game->RunFrames(10);
        h.game->Exit();
        h.game->RunFrames(1);
        EXPECT_TRUE(Loader::threadDone);
        EXPECT_FALSE(Loader::loaded);
    }
    releaseLoad = true;
}
