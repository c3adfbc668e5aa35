#include <gtest/gtest.h>

#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "platform/Game.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/Text.h"
#include "core/GameClock.h"

// Which device the prompts name, and what they name for it: the title
// screens follow the keyboard, the mouse and the pads as they are used; a
// remapped key shows its new name.
namespace {

using GSM = GameStateManager;

struct PromptDevice : ::testing::Test {
    int state = 0;
    bool focus = false;
    void SetUp() override {
        InputMgr::Init();
        InputState::Reset();
        MouseMgr::Reset();
        state = GSM::gameState;
        focus = GSM::activeFocus;
        GSM::gameState = GSM::GAME_STATE_MENU_INTRO;
        GSM::activeFocus = true;
        GameClock::realTime = 1.0f / 60;
    }
    void TearDown() override {
        GSM::gameState = state;
        GSM::activeFocus = focus;
        InputState::Reset();
        MouseMgr::Reset();
        InputMgr::Reset();
    }
    static void Seconds(float s) {
        for (int i = 0; i < int(s * 60); i++) {
            MouseMgr::Update(GSM::activeFocus, GSM::InTitleMenus());
            InputState::EndUpdate();
        }
    }
    static std::string Accept() { return Text::GetReplacement(Text::CHAR_A, 0, Text::REPLACE_ICONS_MENU); }
};

TEST_F(PromptDevice, TheTitleNamesKeysUnlessAPadIsInUse) {
    InputProfile& prof = InputMgr::inputProfile[0];
    prof.mouseEnable = false;
    const std::string padA = InputMapping::IntKeyToName(InputMapping::KEY_GAMEPAD_BUTTON_A);

    // No pad at all: the first title already names the key.
    Seconds(0.1f);
    EXPECT_EQ(Accept(), "[Space]");

    // A pad plugged in and nothing touched yet: the last choice stands, also
    // after a long idle moment.
    InputState::pads[0].IsConnected = true;
    Seconds(12);
    EXPECT_EQ(Accept(), "[Space]");

    // The pad used: its glyph; the keyboard used again: the key, for good.
    InputState::pads[0].Buttons.A = ButtonState::Pressed;
    Seconds(0.1f);
    InputState::pads[0].Buttons.A = ButtonState::Released;
    Seconds(1);
    EXPECT_EQ(Accept(), padA);
    InputState::KeyEvent(Keys::Down, true);
    Seconds(0.1f);
    InputState::KeyEvent(Keys::Down, false);
    Seconds(12);
    EXPECT_EQ(Accept(), "[Space]");

    // Unplugged while the pad was last used: only the keyboard is left.
    InputState::pads[0].Buttons.B = ButtonState::Pressed;
    Seconds(0.1f);
    EXPECT_EQ(Accept(), padA);
    InputState::pads[0] = {};
    Seconds(0.1f);
    EXPECT_EQ(Accept(), "[Space]");
}

// A fresh start names the keyboard's key: where the pointer already stands at
// the first reading is no move. Moved, the mouse names its button; a key
// pressed, the key again.
TEST_F(PromptDevice, TheFirstTitleNamesTheKeyUntilTheMouseMoves) {
    InputMgr::inputProfile[0].SetDefaults();
    InputState::mouse.X = 640;
    InputState::mouse.Y = 360;
    Seconds(1);
    EXPECT_EQ(Accept(), "[Space]");
    InputState::mouse.X = 700;
    InputState::mouse.Y = 300;
    Seconds(0.1f);
    EXPECT_EQ(Accept(), "[Left Mouse]");
    InputState::KeyEvent(Keys::Down, true);
    Seconds(0.1f);
    InputState::KeyEvent(Keys::Down, false);
    Seconds(1);
    EXPECT_EQ(Accept(), "[Space]");
}

// In play the dialogue's glyph stands for jump; remapped, the new key shows.
TEST_F(PromptDevice, ARemappedKeyShowsItsNewName) {
    InputProfile& prof = InputMgr::inputProfile[0];
    prof.keyMouseEnable = true;
    prof.mouseEnable = false;
    auto jump = [] { return Text::GetReplacement(Text::CHAR_A, 0, Text::REPLACE_ICONS_GAME); };
    EXPECT_EQ(jump(), "[Space]");
    prof.inputMapping[InputProfile::KEY_JUMP].SetKey(0, int(Keys::K));
    EXPECT_EQ(jump(), "[K]");
    prof.inputMapping[InputProfile::KEY_ACCEPT].SetKey(0, int(Keys::Enter));
    EXPECT_EQ(Accept(), "[Enter]");
    prof.keyMouseEnable = false;   // a pad in use: its glyph for the pad slot
    EXPECT_EQ(jump(), InputMapping::IntKeyToName(InputMapping::KEY_GAMEPAD_BUTTON_A));
}

// A click pressed and let go while the loop catches up with several updates
// before one draw is held back to the last of them: the menus that read it as
// they draw see it once, and no update sees it twice.
TEST_F(PromptDevice, AClickDuringCatchUpUpdatesReachesTheDraw) {
    auto update = [](bool drawFollows) {
        Game::drawFollows = drawFollows;
        MouseMgr::Update(GSM::activeFocus, GSM::InTitleMenus());
        InputState::EndUpdate();
        return std::pair{MouseMgr::isClick, MouseMgr::isRightClick};
    };
    InputState::MouseButtonEvent(InputState::MOUSE_LEFT, true);
    InputState::MouseButtonEvent(InputState::MOUSE_LEFT, false);
    InputState::MouseButtonEvent(InputState::MOUSE_RIGHT, true);
    EXPECT_EQ(update(false), (std::pair{false, false}));   // pressed, more updates to come
    EXPECT_EQ(update(false), (std::pair{false, false}));   // let go, still catching up
    EXPECT_EQ(update(true), (std::pair{true, true}));      // the last before the draw: both presses
    EXPECT_EQ(update(true), (std::pair{false, false}));    // and only once
    Game::drawFollows = true;
}

}  // namespace
