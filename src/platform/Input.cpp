#include "platform/Input.h"

#include <algorithm>
#include <cmath>

void KeyboardState::SetKey(Keys k, bool isDown) {
    auto i = static_cast<uint8_t>(k);
    if (k == Keys::None || down[i] == isDown)
        return;
    down[i] = isDown;
    if (isDown)
        pressed.push_back(k);
    else
        pressed.erase(std::remove(pressed.begin(), pressed.end(), k), pressed.end());
}

void KeyboardState::Clear() {
    down.fill(false);
    pressed.clear();
}

KeyboardState Keyboard::GetState() { return InputState::keyboard; }

MouseState Mouse::GetState() { return InputState::mouse; }

void Mouse::SetPosition(int x, int y) {
    InputState::mouse.X = x;
    InputState::mouse.Y = y;
}

GamePadState GamePad::GetState(int index, GamePadDeadZone deadZone) {
    if (index < 0 || index >= MaxPads)
        return {};
    return InputState::ApplyDeadZone(InputState::pads[index], deadZone);
}

bool GamePad::SetVibration(int index, float low, float high) {
    if (index < 0 || index >= MaxPads)
        return false;
    low = std::clamp(low, 0.f, 1.f);
    high = std::clamp(high, 0.f, 1.f);
    InputState::vibration[index] = {low, high};
    if (!InputState::pads[index].IsConnected)
        return false;
    return vibrationHandler ? vibrationHandler(index, low, high) : true;
}

void InputState::Reset() {
    keyboard.Clear();
    mouse = {};
    pads = {};
    vibration = {};
    ClearLatches();
}

void InputState::ClearLatches() {
    keyLatch = {};
    mouseLatch = {};
    padLatch = {};
    triggerLatch = {};
}

void InputState::ClearPadLatches(int pad) {
    if (pad < 0 || pad >= GamePad::MaxPads)
        return;
    padLatch[pad] = {};
    triggerLatch[pad] = {};
}

ButtonState* InputState::MouseButton(int button) {
    switch (button) {
    case MOUSE_LEFT: return &mouse.LeftButton;
    case MOUSE_RIGHT: return &mouse.RightButton;
    case MOUSE_MIDDLE: return &mouse.MiddleButton;
    case MOUSE_X1: return &mouse.XButton1;
    case MOUSE_X2: return &mouse.XButton2;
    default: return nullptr;
    }
}

ButtonState* InputState::PadButton(int pad, int button) {
    if (pad < 0 || pad >= GamePad::MaxPads)
        return nullptr;
    GamePadButtons& b = pads[pad].Buttons;
    GamePadDPad& d = pads[pad].DPad;
    switch (button) {
    case PAD_A: return &b.A;
    case PAD_B: return &b.B;
    case PAD_X: return &b.X;
    case PAD_Y: return &b.Y;
    case PAD_BACK: return &b.Back;
    case PAD_START: return &b.Start;
    case PAD_LEFT_SHOULDER: return &b.LeftShoulder;
    case PAD_RIGHT_SHOULDER: return &b.RightShoulder;
    case PAD_LEFT_STICK: return &b.LeftStick;
    case PAD_RIGHT_STICK: return &b.RightStick;
    case PAD_BIG: return &b.BigButton;
    case PAD_DPAD_UP: return &d.Up;
    case PAD_DPAD_DOWN: return &d.Down;
    case PAD_DPAD_LEFT: return &d.Left;
    case PAD_DPAD_RIGHT: return &d.Right;
    default: return nullptr;
    }
}

namespace {
// A button event through its latch: a press is fresh until an update ends;
// a release of a fresh press waits for that.
void LatchButton(bool& isDown, bool down, bool& fresh, bool& releaseAfterUpdate) {
    if (down) {
        if (!isDown)
            fresh = true;
        isDown = true;
        releaseAfterUpdate = false;
    } else if (isDown && fresh) {
        releaseAfterUpdate = true;
    } else {
        isDown = false;
        releaseAfterUpdate = false;
    }
}
}  // namespace

void InputState::KeyEvent(Keys k, bool down) {
    if (k == Keys::None)
        return;
    InputLatch& l = keyLatch[static_cast<uint8_t>(k)];
    bool isDown = keyboard.IsKeyDown(k);
    LatchButton(isDown, down, l.fresh, l.releaseAfterUpdate);
    keyboard.SetKey(k, isDown);
}

void InputState::MouseButtonEvent(int button, bool down) {
    ButtonState* b = MouseButton(button);
    if (!b)
        return;
    InputLatch& l = mouseLatch[button];
    bool isDown = *b == ButtonState::Pressed;
    LatchButton(isDown, down, l.fresh, l.releaseAfterUpdate);
    *b = isDown ? ButtonState::Pressed : ButtonState::Released;
}

void InputState::PadButtonEvent(int pad, int button, bool down) {
    ButtonState* b = PadButton(pad, button);
    if (!b)
        return;
    InputLatch& l = padLatch[pad][button];
    bool isDown = *b == ButtonState::Pressed;
    LatchButton(isDown, down, l.fresh, l.releaseAfterUpdate);
    *b = isDown ? ButtonState::Pressed : ButtonState::Released;
}

void InputState::PadTriggerEvent(int pad, bool left, float value) {
    if (pad < 0 || pad >= GamePad::MaxPads)
        return;
    value = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
    float& t = left ? pads[pad].Triggers.Left : pads[pad].Triggers.Right;
    InputLatch& l = triggerLatch[pad][left ? 0 : 1];
    if (value >= t) {
        // A harder pull: it is what the next update sees.
        if (value > t)
            l.fresh = true;
        t = value;
        l.releaseAfterUpdate = false;
    } else if (l.fresh) {
        // Eased off before an update saw the pull: keep the pull till then.
        l.heldValue = value;
        l.releaseAfterUpdate = true;
    } else {
        t = value;
    }
}

void InputState::EndUpdate() {
    for (int k = 0; k < 256; ++k) {
        InputLatch& l = keyLatch[k];
        if (l.releaseAfterUpdate)
            keyboard.SetKey(static_cast<Keys>(k), false);
        l = {};
    }
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        if (mouseLatch[b].releaseAfterUpdate)
            *MouseButton(b) = ButtonState::Released;
        mouseLatch[b] = {};
    }
    for (int p = 0; p < GamePad::MaxPads; ++p) {
        for (int b = 0; b < PAD_BUTTONS; ++b) {
            if (padLatch[p][b].releaseAfterUpdate)
                *PadButton(p, b) = ButtonState::Released;
            padLatch[p][b] = {};
        }
        for (int t = 0; t < 2; ++t) {
            InputLatch& l = triggerLatch[p][t];
            if (l.releaseAfterUpdate)
                (t == 0 ? pads[p].Triggers.Left : pads[p].Triggers.Right) = l.heldValue;
            l = {};
        }
    }
}

static float DeadZoneAxis(float v, float zone) {
    float a = std::fabs(v);
    if (a < zone)
        return 0;
    float scaled = std::min(1.f, (a - zone) / (1.f - zone));
    return v < 0 ? -scaled : scaled;
}

GamePadState InputState::ApplyDeadZone(const GamePadState& raw, GamePadDeadZone deadZone) {
    GamePadState s = raw;
    if (deadZone == GamePadDeadZone::IndependentAxes) {
        const float left = 7849.f / 32767.f, right = 8689.f / 32767.f;
        s.ThumbSticks.Left = {DeadZoneAxis(raw.ThumbSticks.Left.X, left), DeadZoneAxis(raw.ThumbSticks.Left.Y, left)};
        s.ThumbSticks.Right = {DeadZoneAxis(raw.ThumbSticks.Right.X, right),
                               DeadZoneAxis(raw.ThumbSticks.Right.Y, right)};
    }
    s.ThumbSticks.Left.X = std::clamp(s.ThumbSticks.Left.X, -1.f, 1.f);
    s.ThumbSticks.Left.Y = std::clamp(s.ThumbSticks.Left.Y, -1.f, 1.f);
    s.ThumbSticks.Right.X = std::clamp(s.ThumbSticks.Right.X, -1.f, 1.f);
    s.ThumbSticks.Right.Y = std::clamp(s.ThumbSticks.Right.Y, -1.f, 1.f);
    s.Triggers.Left = std::clamp(s.Triggers.Left, 0.f, 1.f);
    s.Triggers.Right = std::clamp(s.Triggers.Right, 0.f, 1.f);
    return s;
}
