#pragma once
// The real program on the null back end and the sample content, driven by
// keyboard and pad presses the way a player gives them.
#include <gtest/gtest.h>

#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/SaveSlotFile.h"
#include "shell/StorageJobMgr.h"
#include "support/ScenarioFixture.h"

using GSM = GameStateManager;

struct FrontEnd : ::testing::Test {
    fixture::Harness h{fixture::Harness::SAMPLE};

    void SetUp() override {
        StorageJobMgr::finishDelayMs = 0;
        SaveSlotFile::folderOverride = (h.dir / "savedata").string();
        ASSERT_TRUE(h.RunToTitle()) << Loader::failMessage;
    }
    void TearDown() override {
        // Saves still queued go to this test's folder, never beside the game.
        WaitForStorage();
        InputState::Reset();
        StorageJobMgr::finishDelayMs = 100;
        SaveSlotFile::folderOverride.clear();
    }

    Player& Main() { return *GSM::GetMainPlayer(); }
    MenuMgr& Menu() { return Main().menuMgr; }

    void Frames(int n) { h.game->RunFrames(n); }
    // Holds a key for two frames, then lets go for two; with `taps`, the
    // press and the release both reach the event queue before one frame.
    bool taps = false;
    void Key(Keys k) {
        if (taps) {
            InputState::KeyEvent(k, true);
            InputState::KeyEvent(k, false);
            Frames(4);
            return;
        }
        InputState::keyboard.SetKey(k, true);
        Frames(2);
        InputState::keyboard.SetKey(k, false);
        Frames(2);
    }
    // Types letters as a keyboard does: each key's press brings its text.
    void Type(const char* text) {
        for (const char* c = text; *c; c++) {
            const bool letter = (*c | 0x20) >= 'a' && (*c | 0x20) <= 'z';
            const Keys k = letter ? Keys(int(Keys::A) + (*c | 0x20) - 'a') : *c == ' ' ? Keys::Space : Keys::OemMinus;
            InputState::KeyEvent(k, true);
            InputState::TextEvent(std::string(1, *c));
            InputState::KeyEvent(k, false);
            Frames(2);
        }
    }
    void Pad(int pad, ButtonState GamePadButtons::*button) {
        InputState::pads[pad].IsConnected = true;
        InputState::pads[pad].Buttons.*button = ButtonState::Pressed;
        Frames(2);
        InputState::pads[pad].Buttons.*button = ButtonState::Released;
        Frames(2);
    }
    // In play: Escape opens the inventory, its settings item shows the pause screen.
    void OpenSettingsPage() {
        Key(Keys::Escape);
        Frames(10);
        for (int i = 0; i < 5; i++) Key(Keys::Up);
        for (int i = 0; i < 3; i++) Key(Keys::Left);
        Key(Keys::Right);
        Key(Keys::Right);
        Key(Keys::Enter);
    }
    // Runs until no menu move is under way (at most s seconds).
    void Settle(float s = 3) {
        for (int i = 0; i < int(s * 60) && (Menu().transMode != MenuMgr::TRANS_NONE || StorageJobMgr::busy); i++)
            Frames(1);
    }
    void WaitForStorage() {
        // The worker is a real thread: give it real time.
        for (int i = 0; i < 5000 && (StorageJobMgr::busy || !StorageJobMgr::storageJob.empty()); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
    }
    // From the title to the creation screen with the keyboard, naming the hero.
    void ToCreation(const char* name) {
        Frames(60 * 6);   // the screens wait for the logo
        Key(Keys::Enter);
        Settle();
        WaitForStorage();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
        ASSERT_TRUE(CharSaveList::instance->IsReady());
        Key(Keys::Enter);   // New game
        Settle();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_NAME_CHARACTER);
        for (int i = 0; i < 12; i++) Key(Keys::Back);
        Type(name);
        Key(Keys::Enter);   // the field: on to accept
        Key(Keys::Enter);   // accept
        Settle();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_CREATE_CHARACTER);
    }
};
