#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// Keyboard, mouse and four gamepads. Key codes are Windows virtual-key numbers:
// they are what the configuration file stores, so they must never change.
enum class Keys : uint8_t {
    None = 0,
    Back = 8, Tab = 9, Enter = 13, Pause = 19, CapsLock = 20, Escape = 27, Space = 32,
    PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
    PrintScreen = 44, Insert = 45, Delete = 46,
    D0 = 48, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftWindows = 91, RightWindows = 92, Apps = 93,
    NumPad0 = 96, NumPad1, NumPad2, NumPad3, NumPad4, NumPad5, NumPad6, NumPad7, NumPad8, NumPad9,
    Multiply = 106, Add = 107, Separator = 108, Subtract = 109, Decimal = 110, Divide = 111,
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    NumLock = 144, Scroll = 145,
    LeftShift = 160, RightShift = 161, LeftControl = 162, RightControl = 163, LeftAlt = 164, RightAlt = 165,
    OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190, OemQuestion = 191,
    OemTilde = 192, OemOpenBrackets = 219, OemPipe = 220, OemCloseBrackets = 221, OemQuotes = 222,
    OemBackslash = 226,
};

class KeyboardState {
public:
    bool IsKeyDown(Keys k) const { return down[static_cast<uint8_t>(k)]; }
    bool IsKeyUp(Keys k) const { return !IsKeyDown(k); }
    // The keys held, in the order they went down.
    const std::vector<Keys>& GetPressedKeys() const { return pressed; }

    void SetKey(Keys k, bool isDown);
    void Clear();

private:
    std::array<bool, 256> down{};
    std::vector<Keys> pressed;
};

enum class ButtonState : uint8_t { Released, Pressed };

struct MouseState {
    int X = 0, Y = 0;
    ButtonState LeftButton = ButtonState::Released, RightButton = ButtonState::Released,
                MiddleButton = ButtonState::Released, XButton1 = ButtonState::Released,
                XButton2 = ButtonState::Released;
    int ScrollWheelValue = 0;   // cumulative; 120 per notch, up positive
};

enum class GamePadDeadZone { None, IndependentAxes };

struct GamePadButtons {
    ButtonState A{}, B{}, X{}, Y{}, Back{}, Start{}, LeftShoulder{}, RightShoulder{}, LeftStick{}, RightStick{},
        BigButton{};
};
struct GamePadDPad {
    ButtonState Up{}, Down{}, Left{}, Right{};
};
struct GamePadThumbSticks {
    Vector2 Left, Right;   // -1..1, y up positive
};
struct GamePadTriggers {
    float Left = 0, Right = 0;   // 0..1
};

struct GamePadState {
    bool IsConnected = false;
    GamePadButtons Buttons;
    GamePadDPad DPad;
    GamePadThumbSticks ThumbSticks;
    GamePadTriggers Triggers;
};

class Keyboard {
public:
    static KeyboardState GetState();
};

class Mouse {
public:
    static MouseState GetState();
    static void SetPosition(int x, int y);
};

class GamePad {
public:
    static constexpr int MaxPads = 4;
    // With IndependentAxes each stick axis inside the dead zone (about 0.24 left,
    // 0.265 right) reads 0 and the rest is rescaled to 0..1; None passes it raw.
    static GamePadState GetState(int index, GamePadDeadZone deadZone = GamePadDeadZone::IndependentAxes);
    // Motor speeds 0..1 (clamped). False when the pad is absent.
    static bool SetVibration(int index, float leftMotor, float rightMotor);
};

// The raw device states the backends write and the classes above read.
// Main thread only. Tests and replays feed input through it on the null backend.
class InputState {
public:
    inline static KeyboardState keyboard;
    inline static MouseState mouse;
    inline static std::array<GamePadState, GamePad::MaxPads> pads{};   // raw, before the dead zone
    inline static std::array<Vector2, GamePad::MaxPads> vibration{};   // last asked for (low, high)
    // The text typed for the coming update (UTF-8), in the order it came:
    // what a keyboard layout, shift and dead keys made of the key presses.
    // Emptied when the update ends.
    inline static std::string typed;

    static void Reset();
    // Applies a dead zone to a raw pad state.
    static GamePadState ApplyDeadZone(const GamePadState& raw, GamePadDeadZone deadZone);

    // Input events from the backend's queue, in the order they came. Each
    // update sees at most one new press and at most one change of any one
    // input, so whatever the frame rate no press is lost or reordered:
    // several keys pressed between two updates reach the game one update
    // apart, in order, and a key tapped again before an update has seen it
    // let go is seen up for one update and then down again. What an update
    // cannot take yet waits in order for the next ones. A trigger may rise
    // (or fall) in several steps within one update. Setting the states above
    // directly skips this (a test holding a key).
    static void KeyEvent(Keys k, bool down);
    static void MouseButtonEvent(int button, bool down);   // MOUSE_LEFT ...
    static void PadButtonEvent(int pad, int button, bool down);   // PAD_A ...
    static void PadTriggerEvent(int pad, bool left, float value);
    static void TextEvent(const std::string& utf8);
    // The game loop calls this after every update: the typed text is emptied
    // and the events waiting are taken in, as far as the next update may see them.
    static void EndUpdate();
    // Drops every event still waiting (focus lost), or those of one pad (its
    // slot was freed or taken).
    static void ClearLatches();
    static void ClearPadLatches(int pad);
    // Events waiting for a later update.
    static size_t QueuedEvents() { return queue.size(); }

    static constexpr int MOUSE_LEFT = 0, MOUSE_RIGHT = 1, MOUSE_MIDDLE = 2, MOUSE_X1 = 3, MOUSE_X2 = 4,
                         MOUSE_BUTTONS = 5;
    static constexpr int PAD_A = 0, PAD_B = 1, PAD_X = 2, PAD_Y = 3, PAD_BACK = 4, PAD_START = 5,
                         PAD_LEFT_SHOULDER = 6, PAD_RIGHT_SHOULDER = 7, PAD_LEFT_STICK = 8, PAD_RIGHT_STICK = 9,
                         PAD_BIG = 10, PAD_DPAD_UP = 11, PAD_DPAD_DOWN = 12, PAD_DPAD_LEFT = 13, PAD_DPAD_RIGHT = 14,
                         PAD_BUTTONS = 15;
    // A backlog this long (a stalled game with a key mashed) is taken in at
    // once rather than grow without bound.
    static constexpr size_t MAX_QUEUED = 512;
    static ButtonState* MouseButton(int button);
    static ButtonState* PadButton(int pad, int button);

private:
    enum class Source : uint8_t { Key, Mouse, PadButton, Trigger, Text };
    struct Event {
        Source source = Source::Key;
        uint8_t pad = 0, index = 0;
        float value = 0;   // 0 or 1 for buttons, the pull for a trigger
        std::string text;
    };
    // This update's changes so far: per input -1 fell, 0 none, 1 rose.
    inline static std::array<int8_t, 256> keyMove{};
    inline static std::array<int8_t, MOUSE_BUTTONS> mouseMove{};
    inline static std::array<std::array<int8_t, PAD_BUTTONS>, GamePad::MaxPads> padMove{};
    inline static std::array<std::array<int8_t, 2>, GamePad::MaxPads> triggerMove{};
    inline static bool pressTaken = false;   // this update has its one new press
    inline static std::vector<Event> queue;

    static void Offer(Event e);
    static float Current(const Event& e);
    static int8_t& Move(const Event& e);
    static bool Fits(const Event& e);
    static void Apply(const Event& e);
    static void ClearMoves();
};

// Set by a backend that can drive real pad motors; called by GamePad::SetVibration.
using VibrationHandler = bool (*)(int index, float low, float high);
inline VibrationHandler vibrationHandler = nullptr;
