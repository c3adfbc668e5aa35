// The settings screens and the key-remapping screens, stepped alone at 60
// frames a second with scripted presses and raw device states.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "input/InputMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/KeyMapping.h"
#include "menu/MenuMgr.h"
#include "menu/OptionsScreens.h"
#include "menu/TitleScreens.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "shell/StorageJobMgr.h"
#include "world/player/HUD.h"
#include "core/GameClock.h"
#include "core/Settings.h"

using GSM = GameStateManager;
using IP = InputProfile;
using IM = InputMapping;

namespace {

// Runs the menus of one player without the game loop, on the null back end. A test makes a screen
// current with SetLevel, sets a Player key flag or a raw device state, advances frames through
// Step or Press, then reads the current level, the bindings or the settings. Almost everything
// touched is static state shared by the whole process, so SetUp and TearDown both reset it and no
// test may rely on what another left behind.
struct OptionsTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        PlayerMgr::Reset();
        PlayerMgr::Init();
        GSM::Reset();
        InputState::Reset();
        HUD::Reset();
        ConfigMgr::Reset();
        StorageJobMgr::Reset();
        ScrollManager::Reset();
        GSM::gameState = GSM::GAME_STATE_MENU;
        // Time never advances by itself here: each update sees this fixed 1/60 s, so a count of
        // frames converts exactly to seconds, 60 to the second.
        GameClock::realTime = GameClock::frameTime = 1.f / 60;
        LogoRender::drawFrame = 5;
        PlayerMgr::player[0].active = true;
        Settings::displayWidth = 1920;
        Settings::displayHeight = 1080;
        Settings::fullScreen = 1;
        // The process id keeps test processes running side by side out of each other's directory,
        // which TearDown deletes.
        Settings::configDir =
            (std::filesystem::temp_directory_path() / ("aldrene-options-" + std::to_string(getpid()))).string();
    }
    void TearDown() override {
        PlayerMgr::Reset();
        GSM::Reset();
        InputState::Reset();
        HUD::Reset();
        StorageJobMgr::Reset();
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(Settings::configDir, ec);
        ConfigMgr::Reset();
        ScrollManager::Reset();
        LogoRender::Reset();
        Platform::Shutdown();
    }
    MenuMgr& M(int p = 0) { return PlayerMgr::player[p].menuMgr; }
    template <class T> T* S(int level, int p = 0) { return M(p).Get<T>(level); }
    // One frame is a menu update followed by EndUpdate, in that order. Device states set by a test
    // before the call are therefore seen by the update first.
    void Step(int n = 1, int p = 0) {
        for (int i = 0; i < n; i++) {
            M(p).Update();
            InputState::EndUpdate();
        }
    }
    // Runs frames until the current transition ends. The limit of 600 frames, ten seconds, stops a
    // transition that never ends from hanging the run; the level check that follows in the test
    // then has to catch it.
    void Settle(int p = 0) {
        for (int n = 0; M(p).transMode != MenuMgr::TRANS_NONE && n < 600; n++) Step(1, p);
    }
    // Holds the flag for exactly one frame and clears it before settling, so the screen reached by
    // the transition does not see the same key still down.
    void Press(bool Player::*flag, int p = 0) {
        PlayerMgr::player[p].*flag = true;
        Step(1, p);
        PlayerMgr::player[p].*flag = false;
        Settle(p);
    }
    // A write of the configuration was asked for: it starts the storage pause,
    // which nothing here counts down.
    bool WriteQueued() const { return StorageJobMgr::timeOut > 0; }

    // The prompt for a binding, fully faded in, the devices' states taken.
    RemapKey* Prompt(int prof, int binding, int slot, int p = 0) {
        // The list is prepared for the same profile first, because the prompt returns to it when
        // it closes.
        S<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING, p)->Init(prof);
        auto* r = S<RemapKey>(MenuMgr::LEVEL_REMAP_KEY, p);
        r->Init(prof, binding, slot, "Jump");
        // No transition is used, so the prompt is current at once and a test can press an input
        // straight after the two frames below.
        M(p).SetLevel(MenuMgr::LEVEL_REMAP_KEY, MenuMgr::TRANS_NONE, 0);
        Step(2, p);
        return r;
    }
    // Slot 0 is the first column of the binding list and slot 1 the second, which holds the pad
    // input by default.
    int Code(int prof, int binding, int slot) const {
        return InputMgr::inputProfile[prof].inputMapping[binding].keys[slot];
    }
};

TEST_F(OptionsTest, BackFromEachSettingsScreenGoesToPauseInPlayAndToTheHubOnTheTitle) {
    struct Case {
        int pauseEntry, screen;
    } cases[] = {{Pause::VIDEO_SETTINGS, MenuMgr::LEVEL_OPTIONS_VIDEO},
                 {Pause::AUDIO_SETTINGS, MenuMgr::LEVEL_AUDIO},
                 {Pause::GAME_SETTINGS, MenuMgr::LEVEL_GAME_OPTIONS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The game state alone decides where Back leads: each screen is left once while playing
        // and once from the title state, with the same key.
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        M().SetLevel(MenuMgr::LEVEL_PAUSE, MenuMgr::TRANS_NONE, 0);
        M().Level(MenuMgr::LEVEL_PAUSE)->selected = c.pauseEntry;
        Press(&Player::keyAccept);
        ASSERT_EQ(M().curLev, c.screen);
        Press(&Player::keyBCancel);
        EXPECT_EQ(M().curLev, MenuMgr::LEVEL_PAUSE);

        GSM::gameState = GSM::GAME_STATE_MENU;
        // The title half enters the screen directly, so the pause menu used above plays no part in
        // where Back goes.
        M().SetLevel(c.screen, MenuMgr::TRANS_NONE, 0);
        Press(&Player::keyBCancel);
        EXPECT_EQ(M().curLev, MenuMgr::LEVEL_OPTIONS);
    }
    // The audio and game screens save when left; video only through its confirm.
    EXPECT_TRUE(WriteQueued());
}

TEST_F(OptionsTest, AVideoTrialLeftAloneRestoresTheSavedModeAndSavesNothing) {
    auto* video = S<VideoOptions>(MenuMgr::LEVEL_OPTIONS_VIDEO);
    video->Init();
    ASSERT_FALSE(video->displayModes.empty()) << "a display without modes still lists the configured size";
    // The row now shows 0 while the saved setting is still 1. The two values must differ for the
    // checks after the trial to tell the restored mode from the choice left on screen.
    video->item[VideoOptions::FULLSCREEN].selX = 0;
    M().SetLevel(MenuMgr::LEVEL_OPTIONS_VIDEO, MenuMgr::TRANS_NONE, 0);
    S<AcceptVideo>(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO)->Init(1280, 720, 0);
    M().SetLevel(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO, MenuMgr::TRANS_NONE, 0);
    EXPECT_EQ(ScrollManager::screenSize.X, 1280) << "the trial mode is applied at once";
    // 60 * 14 is 840 frames, 14 seconds, and the trial must still be waiting for an answer.
    Step(60 * 14);
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO);
    // Another 65 frames make 905 in all, about 15.08 seconds, so the trial has to run out between
    // the two checks. A changed time limit needs both counts changed.
    Step(60 * 1 + 5);
    Settle();
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_OPTIONS_VIDEO);
    EXPECT_EQ(ScrollManager::screenSize.X, 1920);
    EXPECT_EQ(ScrollManager::screenSize.Y, 1080);
    EXPECT_EQ(Settings::fullScreen, 1);
    EXPECT_EQ(video->item[VideoOptions::FULLSCREEN].selX, 0) << "the rejected choice stays shown";
    // This has to be checked before the accepted trial below, since a queued write stays queued
    // for the rest of the test.
    EXPECT_FALSE(WriteQueued());

    // Accepted, the mode is kept and saved.
    S<AcceptVideo>(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO)->Init(1280, 720, 2);
    M().SetLevel(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO, MenuMgr::TRANS_NONE, 0);
    // The entry is selected explicitly, so the result does not depend on which answer the screen
    // starts on.
    M().Level(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO)->selected = AcceptVideo::ACCEPT;
    Press(&Player::keyAccept);
    EXPECT_EQ(Settings::displayWidth, 1280);
    EXPECT_EQ(Settings::fullScreen, 2);
    EXPECT_TRUE(WriteQueued());
}

TEST_F(OptionsTest, TheModeListKeepsWideModesOrEveryModeWhenNoneIsWide) {
    // 1280 x 720 and 1920 x 1080 have a ratio of about 1.78, the other two 1.33. Wide and narrow
    // modes alternate, so the expected result also shows that the order is kept.
    const std::vector<DisplayMode> mixed{{1024, 768}, {1280, 720}, {800, 600}, {1920, 1080}};
    const std::vector<DisplayMode> narrow{{1024, 768}, {800, 600}};
    EXPECT_EQ(VideoOptions::GetResolutions(mixed), (std::vector<Point>{{1280, 720}, {1920, 1080}}));
    EXPECT_EQ(VideoOptions::GetResolutions(narrow), (std::vector<Point>{{1024, 768}, {800, 600}}));
    // An empty list stays empty, so this filter does not supply the fallback entry that the video
    // screen shows for a display without modes.
    EXPECT_TRUE(VideoOptions::GetResolutions({}).empty());
}

TEST_F(OptionsTest, MusicVolumeChangesInTheSameFrameAndCancelSavesIt) {
    auto* audio = S<AudioOptions>(MenuMgr::LEVEL_AUDIO);
    audio->Init();
    M().SetLevel(MenuMgr::LEVEL_AUDIO, MenuMgr::TRANS_NONE, 0);
    audio->selected = AudioOptions::BGM_VOL;
    PlayerMgr::player[0].keyLeft = true;
    Step();
    PlayerMgr::player[0].keyLeft = false;
    // The row moves in the frame of the press. The setting is read one frame later, with the key
    // already up.
    EXPECT_EQ(audio->item[AudioOptions::BGM_VOL].selX, 9);
    Step();
    EXPECT_EQ(Settings::bgm, 9) << "the setting follows the choice every frame";
    EXPECT_EQ(Settings::sfx, 10);
    // Changing the volume only alters the live setting; the write is queued by leaving the screen,
    // even with the cancel key.
    EXPECT_FALSE(WriteQueued());
    Press(&Player::keyBCancel);
    EXPECT_TRUE(WriteQueued());
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_OPTIONS);
}

TEST_F(OptionsTest, LanguagesOutsideTheThreeAreLockedAndAChoiceIsSavedForTheNextStart) {
    auto* lang = S<LanguageOptions>(MenuMgr::LEVEL_LANGUAGE_OPTIONS);
    for (int i : {LanguageOptions::FRENCH, LanguageOptions::SPANISH, LanguageOptions::PORTUGUESE})
        EXPECT_TRUE(lang->item[i].locked);
    M().SetLevel(MenuMgr::LEVEL_LANGUAGE_OPTIONS, MenuMgr::TRANS_NONE, 0);
    // A locked row can still be selected, but accepting it must leave the screen where it is.
    lang->selected = LanguageOptions::FRENCH;
    Press(&Player::keyAccept);
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_LANGUAGE_OPTIONS);
    lang->selected = LanguageOptions::GERMAN;
    Press(&Player::keyAccept);
    // Accepting an unlocked language opens a question first; the setting is stored only by the
    // second accept.
    ASSERT_EQ(M().curLev, MenuMgr::LEVEL_CHANGE_LANGUAGE);
    Press(&Player::keyAccept);
    EXPECT_EQ(Settings::language, 3);
    EXPECT_EQ(Locale::language, 0) << "the texts change at the next start";
    EXPECT_TRUE(WriteQueued());
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_GAME_OPTIONS);
}

TEST_F(OptionsTest, ThePressThatOpenedThePromptNeverBindsAndEscapeCancels) {
    // K goes down before the prompt opens, so the prompt's first frames record it as already held.
    // Ten more frames must not turn it into a new press, and Jump keeps 32, the code it started
    // with.
    InputState::keyboard.SetKey(Keys::K, true);
    Prompt(0, IP::KEY_JUMP, 0);
    Step(10);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 0), 32) << "a key held since the prompt opened";
    InputState::keyboard.SetKey(Keys::K, false);
    // This frame lets the prompt see K released before Escape goes down, so Escape is the only
    // change in the next one.
    Step();
    InputState::keyboard.SetKey(Keys::Escape, true);
    Step();
    InputState::keyboard.SetKey(Keys::Escape, false);
    Settle();
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_KEY_MAPPING);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 0), 32);

    // Before the prompt is half faded in, a new press is not taken either.
    auto* r = Prompt(0, IP::KEY_JUMP, 0);
    // Prompt leaves the screen fully shown, so the fade is started again from zero to reach the
    // time when input is not yet accepted.
    M().SetLevel(MenuMgr::LEVEL_REMAP_KEY, MenuMgr::TRANS_IN, 0);
    r->alpha = 0;
    InputState::keyboard.SetKey(Keys::K, true);
    Step();
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 0), 32);
    InputState::keyboard.SetKey(Keys::K, false);
    // Twenty frames, a third of a second, bring the fade past half. K was released first, so
    // pressing it again counts as new.
    Step(20);
    InputState::keyboard.SetKey(Keys::K, true);
    Step();
    InputState::keyboard.SetKey(Keys::K, false);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 0), int(Keys::K));
}

TEST_F(OptionsTest, RefusedInputsShowTheDialogAndKeepThePromptOpen) {
    // Enter, pad A and the left mouse button are refused for the inventory, yet Enter is taken by
    // the torch and pad A by Jump, so those refusals depend on the binding. The Windows keys are
    // refused for both bindings tried.
    struct Case {
        int binding;
        int input;   // a key above 0, else a pad or mouse code
        bool refused;
    } cases[] = {
        {IP::KEY_INVENTORY, int(Keys::Enter), true},
        {IP::KEY_INVENTORY, IM::KEY_GAMEPAD_BUTTON_A, true},
        {IP::KEY_INVENTORY, IM::KEY_LEFT_MOUSE, true},
        {IP::KEY_JUMP, int(Keys::LeftWindows), true},
        {IP::KEY_INVENTORY, int(Keys::RightWindows), true},
        {IP::KEY_TORCH, int(Keys::Enter), false},
        {IP::KEY_JUMP, IM::KEY_GAMEPAD_BUTTON_A, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.binding) + " takes " + std::to_string(c.input));
        // Default bindings and a closed dialog for each case: otherwise an input bound by an
        // earlier case could raise a conflict, or its dialog could be mistaken for this one's.
        InputMgr::Init();
        HUD::Reset();
        // The pad button is tried in the second column; keys and the mouse button in the first.
        const int slot = c.input == IM::KEY_GAMEPAD_BUTTON_A ? 1 : 0;
        Prompt(0, c.binding, slot);
        InputState::pads[0].IsConnected = true;
        if (c.input > 0) InputState::keyboard.SetKey(Keys(c.input), true);
        else if (c.input == IM::KEY_LEFT_MOUSE) InputState::mouse.LeftButton = ButtonState::Pressed;
        else InputState::pads[0].Buttons.A = ButtonState::Pressed;
        Step();
        // All devices are released before settling, so the frames of the transition cannot read
        // the input a second time.
        InputState::Reset();
        Settle();
        EXPECT_EQ(HUD::IsDialogActive(0), c.refused);
        if (c.refused) {
            EXPECT_EQ(M().curLev, MenuMgr::LEVEL_REMAP_KEY);
            EXPECT_NE(Code(0, c.binding, slot), c.input);
        } else {
            EXPECT_EQ(Code(0, c.binding, slot), c.input);
        }
    }
}

TEST_F(OptionsTest, AConflictNamesTheOtherActionAndYesBindsBoth) {
    // 'A' is Left's key: binding it to Jump asks first.
    Prompt(0, IP::KEY_JUMP, 0);
    InputState::keyboard.SetKey(Keys::A, true);
    Step();
    InputState::keyboard.SetKey(Keys::A, false);
    Settle();
    ASSERT_EQ(M().curLev, MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE);
    auto* ask = S<AcceptSameKeyYouSure>(MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE);
    std::string text;
    // The message is spread over several lines, so they are joined before the search: the name may
    // stand on any of them.
    for (const std::string& s : ask->infos) text += s + " ";
    EXPECT_NE(text.find("Left"), std::string::npos) << text;
    Press(&Player::keyAccept);
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_KEY_MAPPING);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 0), int(Keys::A));
    // Yes does not take the key away from the other action, so two bindings may hold the same code
    // afterwards.
    EXPECT_EQ(Code(0, IP::KEY_LEFT, 0), int(Keys::A));

    // The other column of the same action asks and names that action; the
    // edited column's own input is set again without a question.
    Prompt(0, IP::KEY_JUMP, 1);
    InputState::keyboard.SetKey(Keys::A, true);
    Step();
    InputState::keyboard.SetKey(Keys::A, false);
    Settle();
    ASSERT_EQ(M().curLev, MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE);
    EXPECT_NE(ask->infos[0].find("Left"), std::string::npos);   // Left is the first binding that holds it
    // Cancelling the question leaves the second column with the pad button it had.
    Press(&Player::keyBCancel);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 1), IM::KEY_GAMEPAD_BUTTON_A);
    InputState::Reset();
    Prompt(0, IP::KEY_JUMP, 1);
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].Buttons.A = ButtonState::Pressed;
    Step();
    InputState::Reset();
    Settle();
    // Pad A is already in the slot being edited, so the prompt goes straight back to the list.
    EXPECT_EQ(M().curLev, MenuMgr::LEVEL_KEY_MAPPING);
    EXPECT_EQ(Code(0, IP::KEY_JUMP, 1), IM::KEY_GAMEPAD_BUTTON_A);
}

TEST_F(OptionsTest, KeysBeatPadsAndTheMouseBeatsBoth) {
    // ReadNewInput is called directly below, without frames between. It reports what changed since
    // its previous call, and 0 when nothing is new.
    auto* r = Prompt(0, IP::KEY_TORCH, 0);
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].Buttons.Y = ButtonState::Pressed;
    InputState::keyboard.SetKey(Keys::J, true);
    EXPECT_EQ(r->ReadNewInput(&PlayerMgr::player[0]), int(Keys::J));
    InputState::Reset();
    // This call's result is dropped on purpose: it records the released state. Without it, J and Y
    // would still count as held from the call before and could not be new again.
    r->ReadNewInput(&PlayerMgr::player[0]);
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].Buttons.Y = ButtonState::Pressed;
    InputState::keyboard.SetKey(Keys::J, true);
    InputState::mouse.MiddleButton = ButtonState::Pressed;
    EXPECT_EQ(r->ReadNewInput(&PlayerMgr::player[0]), IM::KEY_MIDDLE_MOUSE);
    // Sticks and triggers count when they cross 0.3.
    InputState::Reset();
    r->ReadNewInput(&PlayerMgr::player[0]);
    // Pad 2 is used although the player is number 0: this prompt listens to pads other than the
    // first.
    InputState::pads[2].IsConnected = true;
    InputState::pads[2].Triggers.Right = 0.2f;
    EXPECT_EQ(r->ReadNewInput(&PlayerMgr::player[0]), 0);
    // From 0.2 to 0.9 the trigger crosses 0.3, which makes it a press. Staying at 0.9 in the next
    // call is no crossing and gives 0.
    InputState::pads[2].Triggers.Right = 0.9f;
    EXPECT_EQ(r->ReadNewInput(&PlayerMgr::player[0]), IM::KEY_GAMEPAD_BUTTON_R2);
    EXPECT_EQ(r->ReadNewInput(&PlayerMgr::player[0]), 0) << "held: not new";
}

TEST_F(OptionsTest, TheCoopProfileEditsItsPadSlotFromItsOwnPadOnly) {
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    PlayerMgr::player[1].active = true;
    // Player 1 owns pad 1, the only device this prompt may listen to.
    PlayerMgr::player[1].gamepadIdx = 1;
    GSM::coopPlayerIdx = 1;
    auto* r = Prompt(1, IP::KEY_JUMP, 1, 1);
    // Escape does not cancel for this profile, so the prompt must not offer it.
    EXPECT_EQ(r->infos.size(), 2u) << "no cancel line";
    auto* list = S<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING, 1);
    // The list is placed on the second column, the pad's, which is the one this profile edits.
    EXPECT_EQ(list->item[KeyMapping::KEY_P1_JUMP].selX, 1);
    // Keys, Escape and another pad do nothing.
    InputState::keyboard.SetKey(Keys::Escape, true);
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].Buttons.X = ButtonState::Pressed;
    Step(3, 1);
    EXPECT_EQ(M(1).curLev, MenuMgr::LEVEL_REMAP_KEY);
    // Escape and pad 0's button are still down here, so the binding that follows can only come
    // from pad 1.
    InputState::pads[1].IsConnected = true;
    InputState::pads[1].Buttons.RightStick = ButtonState::Pressed;
    Step(1, 1);
    Settle(1);
    EXPECT_EQ(M(1).curLev, MenuMgr::LEVEL_KEY_MAPPING);
    EXPECT_EQ(Code(1, IP::KEY_JUMP, 1), IM::KEY_GAMEPAD_BUTTON_R3);
    // The first column keeps its key: only the slot being edited was written.
    EXPECT_EQ(Code(1, IP::KEY_JUMP, 0), 32);
}

// Each row takes a new key in the first column and a new pad input in the
// second; the file written then read at the next start gives the same bindings.
TEST_F(OptionsTest, EveryRowRebindsAndTheBindingsSurviveTheFile) {
    // A different key for each row, so a binding written to the wrong row shows up. A new row
    // needs a key added here, since a missing entry would be filled with zero, which is no key.
    const Keys keys[KeyMapping::ROWS] = {Keys::F1, Keys::F2, Keys::F3, Keys::F4, Keys::F5, Keys::F6, Keys::F7,
                                         Keys::F8, Keys::F9, Keys::F10, Keys::F11, Keys::F12, Keys::NumPad0,
                                         Keys::NumPad1, Keys::NumPad2, Keys::NumPad3, Keys::NumPad4, Keys::NumPad5,
                                         Keys::NumPad6, Keys::NumPad7};
    auto* list = S<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING);
    for (int row = 0; row < KeyMapping::ROWS; row++) {
        SCOPED_TRACE(row);
        const int binding = KeyMapping::GetKeyIdx(row);
        // The two lookups must be inverses for each row; the -1 checks after the loop cover the
        // Back row and a binding that has no row.
        ASSERT_EQ(KeyMapping::GetLineFromInputIdx(binding), row);
        for (int column = 0; column < 2; column++) {
            list->Init(0);
            M().SetLevel(MenuMgr::LEVEL_KEY_MAPPING, MenuMgr::TRANS_NONE, 0);
            list->selected = row;
            list->item[row].selX = column;
            Press(&Player::keyAccept);
            ASSERT_EQ(M().curLev, MenuMgr::LEVEL_REMAP_KEY);
            // Lets the prompt fade in far enough to accept input, as a press before half fade is
            // ignored.
            Step(20);
            if (column == 0) {
                InputState::keyboard.SetKey(keys[row], true);
            } else {
                // The right-stick press is no binding's default pad input.
                InputState::pads[0].IsConnected = true;
                InputState::pads[0].Buttons.RightStick = ButtonState::Pressed;
            }
            Step();
            InputState::Reset();
            Settle();
            // The same stick press is given to each row in turn, so from the second row on an
            // earlier row already holds it and the prompt asks. Yes lets both keep it.
            if (M().curLev == MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE) Press(&Player::keyAccept);
            ASSERT_EQ(M().curLev, MenuMgr::LEVEL_KEY_MAPPING);
            EXPECT_EQ(Code(0, binding, column), column == 0 ? int(keys[row]) : IM::KEY_GAMEPAD_BUTTON_R3);
        }
    }
    EXPECT_EQ(KeyMapping::GetKeyIdx(KeyMapping::BACK), -1);
    EXPECT_EQ(KeyMapping::GetLineFromInputIdx(IP::KEY_ACCEPT), -1);

    // A copy, taken before Init puts the defaults back over the live bindings.
    const auto before = InputMgr::inputProfile[0].inputMapping;
    std::string text;
    for (const std::string& l : ConfigMgr::BuildLines()) text += l + "\n";
    // After this the new bindings are gone from memory, so a match below can only come from the
    // text that is read.
    InputMgr::Init();
    ConfigMgr::ReadText(text);
    // Compares every binding of the profile, including those without a row in the list, so the
    // text must also carry the ones the loop did not touch correctly.
    for (int b = 0; b < IP::TOTAL_KEYS; b++) EXPECT_EQ(InputMgr::inputProfile[0].inputMapping[b].keys, before[b].keys);
}

}  // namespace
