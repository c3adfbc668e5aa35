/*
 * Drives the game's update one fixed frame at a time and checks how it shares out time, which
 * subsystems it runs and how it applies display settings. Tests set the static state of the
 * managers, call Step or a static entry point, then read back the clock, counters, traced step
 * names or the null backend's window. Most of them never call Initialize; the one about the
 * borderless window does, as it needs the configuration file read. The game object has to be
 * created after the platform starts and destroyed before it shuts down.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "world/character/CharMgr.h"
#include "core/Settings.h"
#include "core/DrawTrace.h"
#include "world/map/OrulStatueMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "shell/ConfigMgr.h"
#include "core/DebugMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "gfx/MapBlood.h"
#include "gfx/Water.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

namespace {

constexpr double STEP = 1.0 / 60.0;

// A game object on the null backend whose update is driven directly, without
// start-up (no content).
class Game1Test : public ::testing::Test {
protected:
    void SetUp() override {
        Game1::Reset();
        ConfigMgr::Reset();
        InputState::Reset();
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        game = std::make_unique<Game1>();
    }
    void TearDown() override {
        // The game goes first, while the platform and the static state it was built on still
        // exist.
        game.reset();
        Game1::Reset();
        ConfigMgr::Reset();
        InputState::Reset();
        Platform::Shutdown();
    }
    // Runs one update of 1/60 s, independent of the wall clock, so tests can count time in frames.
    void Step() { game->Update(GameTime{STEP, 0, false}); }
    std::unique_ptr<Game1> game;
};

}  // namespace

// The scalings multiply: 0.1 for the boss kill, 0.5 for slow video mode and 0.1 for a held left
// stick while the debug switch is on. All three together give 0.1 * 0.5 * 0.1 = 0.005. Two pads
// holding the stick still give 0.1, not 0.01, and a stick without the switch changes nothing.
TEST_F(Game1Test, SlowMotionScalingsCompound) {
    struct Case {
        bool bossKill, vidSlow, slowmoSwitch;
        int padsHoldingStick;
        float factor;
    };
    const Case cases[] = {
        {false, false, false, 0, 1},     {true, false, false, 0, 0.1f},  {false, true, false, 0, 0.5f},
        {true, true, false, 0, 0.05f},   {false, false, true, 0, 1},     {false, false, true, 2, 0.1f},
        {false, false, false, 1, 1},     {true, true, true, 1, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "boss " << c.bossKill << " vidSlow " << c.vidSlow << " slowmo "
                                          << c.slowmoSwitch << " pads " << c.padsHoldingStick);
        GSM::gameState = GSM::GAME_STATE_MENU;
        // Any time left on this counter turns the boss slow motion on; zero turns it off.
        GSM::flashingEndFrame = c.bossKill ? 3.f : 0.f;
        DebugMgr::vidMode = c.vidSlow ? DebugMgr::VID_MODE_SLOW : DebugMgr::VID_MODE_OFF;
        DebugMgr::slowmo = c.slowmoSwitch;
        // Every pad is written in every case, released ones too, so that a stick held in one row
        // does not leak into the next.
        for (int i = 0; i < GamePad::MaxPads; i++)
            InputState::pads[i].Buttons.LeftStick = i < c.padsHoldingStick ? ButtonState::Pressed : ButtonState::Released;
        GSM::savingFrame = 3;
        Step();
        // Real time stays unscaled whatever slow motion is active.
        EXPECT_NEAR(GameClock::realTime, STEP, 1e-7);
        EXPECT_NEAR(GameClock::frameTime, STEP * c.factor, 1e-8);
        // The saving icon counts before the debug scalings reach the frame time.
        float iconFactor = c.bossKill ? 0.1f : 1.f;
        // With boss kill and slow video together the icon loses 0.1 / 60 s, while the frame time
        // is half of that, 0.05 / 60 s.
        EXPECT_NEAR(GSM::savingFrame, 3 - STEP * iconFactor, 1e-6);
    }
}

TEST_F(Game1Test, BossSlowMotionLastsThreeSecondsOfWallTime) {
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    DebugMgr::vidMode = DebugMgr::VID_MODE_SLOW;
    GSM::FlashingEnd();
    // 179 frames are about 2.98 s, just short of the end, so both factors still apply: 0.1 * 0.5 =
    // 0.05. Were the counter run down by the scaled frame time, 3 s would take 3600 frames instead
    // of about 180.
    for (int i = 0; i < 179; i++) Step();
    EXPECT_NEAR(GameClock::frameTime, STEP * 0.05, 1e-8);
    for (int i = 0; i < 3; i++) Step();   // 3 s of real time, give or take float rounding
    EXPECT_LE(GSM::flashingEndFrame, 0);
    // Only the slow video factor is left once the boss slow motion has ended.
    EXPECT_NEAR(GameClock::frameTime, STEP * 0.5, 1e-8);
}

TEST_F(Game1Test, BossBannerHoldsTheWorldButNotEffectsAndPlayers) {
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    PlayerMgr::Init();
    BossToast::active = true;
    GSM::newGameFrame = 1;   // counted down by the game-state update only
    // A character whose voice cool-down runs only while the pool updates.
    Character& voiced = CharMgr::character[3];
    voiced.exists = true;
    ParticleCatalog::Init();

    struct Case {
        float bannerFrame;
        bool worldRuns;
    };
    // The values probe both ends of the hold. At 4.5 the world still runs, at 3.9 and 1.1 it
    // stands still, and at exactly 1.0 it runs again.
    for (Case c : {Case{4.5f, true}, Case{3.9f, false}, Case{1.1f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.bannerFrame);
        BossToast::frame = c.bannerFrame;
        BossToast::confirmedOkay = true;   // a hero stands ready: the clock runs
        // Refilled for each case, so a value below 1 after the step means the character pool was
        // updated in that step.
        voiced.vox.frame = 1;
        // The counter is a running total, so the check below compares the difference.
        int players = PlayerMgr::updateCount;
        std::map<std::string, int> steps;
        // Counts each traced step by name. The callback refers to this round's local map, so it is
        // removed before the map goes out of scope.
        DrawTrace::Install([&](const char* step) { steps[step]++; });
        // A hit probe ends in its first update.
        int probe = ParticleManager::AddNormalParticle(ParticleCatalog::HIT, {0, 0}, {10, 0}, 0, 0, 0, -1);
        // The returned index is used as an array subscript below, so a negative one must stop the
        // test here.
        ASSERT_GE(probe, 0);
        float newGame = GSM::newGameFrame;
        Step();
        DrawTrace::Remove();
        EXPECT_EQ(voiced.vox.frame < 1, c.worldRuns);
        // Looking up a name that was never traced yields 0, which is what the held cases expect.
        EXPECT_EQ(steps["OrulStatueMgr.Update"], c.worldRuns ? 1 : 0);
        EXPECT_EQ(GSM::newGameFrame < newGame, c.worldRuns);
        // The probe has to be gone in the held cases as well, which shows that particles keep
        // updating behind the banner.
        EXPECT_FALSE(ParticleManager::particleList[ParticleManager::FORE_NORMAL].particle[probe].exists);
        EXPECT_EQ(steps["Water.Update"], 1);
        EXPECT_EQ(steps["MapBlood.Update"], 1);
        EXPECT_EQ(PlayerMgr::updateCount - players, 1);
    }
}

TEST_F(Game1Test, BorderlessConfigurationChangesTheBorderOnTheFirstUpdate) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("aldrene-game1-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // Initialize reads it.
    std::ofstream(dir / "config.ini") << "display_width=1600\ndisplay_height=900\nfullscreen=2\n";
    Settings::configDir = dir.string();
    NullVideo* video = GetNullVideo();
    // Border and position start away from the expected zeros, so the checks after Step can only
    // pass if the window was really changed.
    video->border = 2;
    video->posX = video->posY = 50;

    game->Initialize();
    EXPECT_EQ(video->width, 1600);
    EXPECT_EQ(video->height, 900);
    EXPECT_FALSE(video->fullScreen);
    // The request is only noted here; -1 asks for the border to be removed, and the first update
    // carries it out and sets the value back to 0.
    EXPECT_EQ(Game1::needsBorderChange, -1);
    EXPECT_EQ(video->border, 2);   // the window is not touched before the loop runs

    Step();
    EXPECT_EQ(video->border, 0);
    EXPECT_EQ(video->posX, 0);
    EXPECT_EQ(video->posY, 0);
    EXPECT_EQ(Game1::needsBorderChange, 0);
    fs::remove_all(dir);
}

// Mode 0 is a window and asks for the border back (1), mode 1 is full screen and leaves the border
// alone (0), mode 2 is a borderless window and asks for its removal (-1).
TEST_F(Game1Test, SetResolutionAppliesSizeAndWindowMode) {
    struct Case {
        int fullScreen;
        bool expectFull;
        int expectBorderChange;
    };
    for (Case c : {Case{0, false, 1}, Case{1, true, 0}, Case{2, false, -1}}) {
        SCOPED_TRACE(c.fullScreen);
        // Cleared each time, as the windowed case leaves a 1 behind and the full-screen case
        // expects 0.
        Game1::needsBorderChange = 0;
        Game1::SetResolution(1280, 720, c.fullScreen);
        EXPECT_EQ(game->graphics.IsFullScreen, c.expectFull);
        EXPECT_EQ(Game1::needsBorderChange, c.expectBorderChange);
    }
    // Any other value changes neither the full-screen flag nor the border.
    game->graphics.IsFullScreen = true;
    Game1::needsBorderChange = 0;
    // An unlisted mode such as 7 still applies the size: the scroll manager, both render targets
    // and the backend window must follow. The flag was set to true beforehand so that a change to
    // it would be noticed.
    Game1::SetResolution(1024, 576, 7);
    EXPECT_TRUE(game->graphics.IsFullScreen);
    EXPECT_EQ(Game1::needsBorderChange, 0);
    EXPECT_EQ(ScrollManager::screenSize, (Vector2{1024, 576}));
    EXPECT_EQ(ScrollManager::totalScreenSize, (Vector2{1024, 576}));
    // The target is dereferenced next, so a missing one has to end the test.
    ASSERT_NE(Game1::sceneTarg, nullptr);
    EXPECT_EQ(Game1::sceneTarg->Width, 1024);
    EXPECT_EQ(BossToast::toastTarg->Height, 576);
    EXPECT_EQ(GetNullVideo()->width, 1024);
}
