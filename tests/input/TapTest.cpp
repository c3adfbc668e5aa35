#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "input/InputMgr.h"
#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "world/game/GameStateManager.h"

// Taps shorter than a frame: the press and the release both arrive from the
// event queue before the next update. The game loop on the null back end
// polls profile 0 once per update, as the key flags do, and counts the
// updates in which a binding went from up to down.
namespace {

using GSM = GameStateManager;

struct PollingGame : Game {
    int binding = InputProfile::KEY_JUMP;
    int pad = -1;
    int presses = 0, heldUpdates = 0;
    float strongest = 0;
    void Update(const GameTime&) override {
        InputProfile& p = InputMgr::inputProfile[0];
        p.Update(pad, GSM::activeFocus, GSM::IsGamepadUsedByCoopPlayer(p.ID, pad));
        const InputMapping& m = p.inputMapping[binding];
        if (m.pressed && !m.prevPressed) ++presses;
        if (m.pressed) ++heldUpdates;
        strongest = std::max(strongest, m.pressedVal);
    }
    void Draw(const GameTime&) override {}
};

struct TapTest : ::testing::Test {
    bool focus = false;
    void SetUp() override {
        Platform::Init(BackendKind::Null);
        InputState::Reset();
        InputMgr::Init();
        focus = GSM::activeFocus;
        GSM::activeFocus = true;   // mouse buttons count only in an active window
        InputState::pads[0].IsConnected = true;
    }
    void TearDown() override {
        GSM::activeFocus = focus;
        InputMgr::Reset();
        InputState::Reset();
    }
};

struct TapCase {
    const char* what;
    int binding;
    std::function<void(bool)> send;   // one event: down or up
};

const std::vector<TapCase>& Cases() {
    static const std::vector<TapCase> cases = {
        {"key", InputProfile::KEY_JUMP, [](bool d) { InputState::KeyEvent(Keys::Space, d); }},
        {"mouse button", InputProfile::KEY_ATTACK,
         [](bool d) { InputState::MouseButtonEvent(InputState::MOUSE_LEFT, d); }},
        {"pad button", InputProfile::KEY_USE, [](bool d) { InputState::PadButtonEvent(0, InputState::PAD_B, d); }},
        {"d-pad", InputProfile::KEY_TORCH,
         [](bool d) { InputState::PadButtonEvent(0, InputState::PAD_DPAD_DOWN, d); }},
        {"trigger", InputProfile::KEY_DODGE,
         [](bool d) { InputState::PadTriggerEvent(0, false, d ? 0.9f : 0.f); }},
    };
    return cases;
}

TEST_F(TapTest, PressAndReleaseInOneFrameCountOnePressOfOneUpdate) {
    for (const TapCase& c : Cases()) {
        PollingGame game;
        game.binding = c.binding;
        game.pad = 0;
        game.RunFrames(2);
        c.send(true);
        c.send(false);
        game.RunFrames(4);
        EXPECT_EQ(game.presses, 1) << c.what;
        EXPECT_EQ(game.heldUpdates, 1) << c.what;   // let go after the update that saw it
        if (c.binding == InputProfile::KEY_DODGE) {
            EXPECT_NEAR(game.strongest, 0.9f, 0.01f);
        }

        // Two taps in one frame make two presses: the input is seen up for
        // one update between them.
        c.send(true);
        c.send(false);
        c.send(true);
        c.send(false);
        game.RunFrames(5);
        EXPECT_EQ(game.presses, 3) << c.what;
        EXPECT_EQ(game.heldUpdates, 3) << c.what;

        // A tap on each of two frames running: two presses.
        c.send(true);
        c.send(false);
        game.RunFrames(1);
        c.send(true);
        c.send(false);
        game.RunFrames(4);
        EXPECT_EQ(game.presses, 5) << c.what;

        // A held input is let go at once when it comes up after an update saw it.
        c.send(true);
        game.RunFrames(3);
        c.send(false);
        game.RunFrames(2);
        EXPECT_EQ(game.presses, 6) << c.what;
        EXPECT_EQ(game.heldUpdates, 5 + 3) << c.what;
        InputState::Reset();
        InputState::pads[0].IsConnected = true;
    }
}

// At a low frame rate events pile up between updates; at a high one several
// pumps may pass before an update. Either way the tap waits for an update.
TEST_F(TapTest, ATapWaitsForTheNextUpdateHoweverLongItTakes) {
    InputState::KeyEvent(Keys::Enter, true);
    InputState::KeyEvent(Keys::Enter, false);
    for (int pump = 0; pump < 5; ++pump) EXPECT_TRUE(Keyboard::GetState().IsKeyDown(Keys::Enter));
    InputState::EndUpdate();
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::Enter));
    EXPECT_TRUE(Keyboard::GetState().GetPressedKeys().empty());

    // Pressed again before the update that lets it go: one update sees it
    // up, the next one down again.
    InputState::KeyEvent(Keys::A, true);
    InputState::KeyEvent(Keys::A, false);
    InputState::KeyEvent(Keys::A, true);
    InputState::EndUpdate();
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::A));
    InputState::EndUpdate();
    EXPECT_TRUE(Keyboard::GetState().IsKeyDown(Keys::A));

    // Events for inputs that do not exist go nowhere.
    InputState::MouseButtonEvent(9, true);
    InputState::PadButtonEvent(4, InputState::PAD_A, true);
    InputState::PadButtonEvent(0, 99, true);
    InputState::PadTriggerEvent(-1, true, 1);
    InputState::EndUpdate();
}

}  // namespace
