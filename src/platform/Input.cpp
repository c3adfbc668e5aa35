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
