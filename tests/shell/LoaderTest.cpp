#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

#include "support/ScenarioFixture.h"
#include "core/GameConsole.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"
#include "shell/StorageJobMgr.h"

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

namespace {

bool ThrowingStep() { throw std::runtime_error("disk on fire"); }

// Writes a sheet catalog naming the given sheets (one cell each) into the harness's content.
void WriteSheets(fixture::Harness& h, const std::vector<Textures::SheetRecord>& sheets) {
    RecordWriter w;
    Textures::WriteCatalog(w, sheets);
    ASSERT_TRUE(w.SaveAtomically((h.dir / "Content" / Textures::CATALOG_PATH).string()));
}

Textures::SheetRecord Sheet(const char* name, int type) {
    XTexture::Cell c;
    c.present = true;
    c.srcRect = {0, 0, 8, 8};
    return {name, type, {c}};
}

}  // namespace

TEST(LoaderTest, StartUpFailuresEndWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(fixture::Harness&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a sheet that loads at start has no picture",
         [](fixture::Harness& h) { WriteSheets(h, {Sheet("sprites", XTexture::TYPE_NORMAL)}); }, "\"gfx/sprites\""},
        {"a step throws",
         [](fixture::Harness&) {
             Loader::Steps().insert(Loader::Steps().begin() + 1, Loader::LoadStep{"throwing", ThrowingStep});
         },
         "\"throwing\" failed: disk on fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::Harness h;
        c.damage(h);
        GameConsole::StartCapture();
        h.game->RunFrames(1);
        h.WaitForLoad();
        h.game->RunFrames(5);
        std::string log = GameConsole::StopCapture();
        EXPECT_TRUE(h.game->ExitRequested());
        EXPECT_EQ(Game1::exitCode, 1);
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    }
}

// A sheet load waiting for its main-thread upload while a storage job waits
// for that load: closing the game serves the upload and ends both at once.
// The bound only catches a hang: a busy machine must never fail it.
TEST(LoaderTest, QuitWhileASheetLoadAndAStorageJobOverlapEndsPromptly) {
    fixture::Harness h;
    WriteSheets(h, {Sheet("boots", XTexture::TYPE_CLOTHES)});
    fixture::WritePng(h.dir / "Content" / "gfx" / "boots.png", 8, 8);
    h.game->RunFrames(1);
    h.WaitForLoad();
    ASSERT_TRUE(Loader::loaded);
    // The first configuration file is written at start: let that job and its pause end.
    for (int i = 0; i < 10000 && (StorageState::busy || !StorageJobMgr::storageJob.empty()); i++) {
        h.game->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    StorageState::timeOut = 0;

    XTexture* boots = Textures::Get(Textures::GetTextureIdx("boots"));
    ASSERT_NE(boots, nullptr);
    EXPECT_FALSE(boots->IsLoaded());   // the worker now waits for the main thread to upload
    for (int i = 0; i < 10000 && !Textures::loading; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(Textures::loading);
    ConfigMgr::Write();
    StorageJobMgr::Update(1.0f / 60);   // the job starts and waits for the sheet
    ASSERT_TRUE(StorageState::busy);

    auto start = std::chrono::steady_clock::now();
    h.game.reset();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_FALSE(StorageState::busy);
    EXPECT_EQ(Textures::LoaderThreads(), 0);
}
