/*
 * Turns backend input events into the device states that the game polls, spread out so that an
 * update sees them one step at a time. The event methods check their arguments and build an Event,
 * and Offer then applies it at once or queues it. Fits decides whether the current update can
 * still take an event, and Apply writes it into the shared static states and records the move.
 * EndUpdate must run after every update, since it starts a new allowance and drains the queue from
 * the front.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

void KeyboardState::SetKey(Keys k, bool isDown) {
    auto i = static_cast<uint8_t>(k);
    // Skipping a key already in the asked state keeps each held key in the list once, so a key
    // repeat neither duplicates it nor changes its place.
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

// Overwrites the recorded position at once, outside the event queue; buttons and wheel keep their
// values.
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
    // Recorded before the connection test, so a request for an absent pad is still kept although
    // the call returns false.
    InputState::vibration[index] = {low, high};
    if (!InputState::pads[index].IsConnected)
        return false;
    // With no handler installed, a connected pad still reports success.
    return vibrationHandler ? vibrationHandler(index, low, high) : true;
}

void InputState::Reset() {
    keyboard.Clear();
    mouse = {};
    pads = {};
    vibration = {};
    ClearLatches();
}

void InputState::ClearMoves() {
    keyMove = {};
    mouseMove = {};
    padMove = {};
    triggerMove = {};
    pressTaken = false;
}

// The device states stay as they are; Reset clears those itself before calling this.
void InputState::ClearLatches() {
    queue.clear();
    typed.clear();
    ClearMoves();
}

void InputState::ClearPadLatches(int pad) {
    if (pad < 0 || pad >= GamePad::MaxPads)
        return;
    // The source test matters because key, mouse and text events carry pad 0 by default; matching
    // on the pad alone would drop them along with those of pad 0.
    std::erase_if(queue, [pad](const Event& e) {
        return (e.source == Source::PadButton || e.source == Source::Trigger) && e.pad == pad;
    });
    padMove[pad] = {};
    triggerMove[pad] = {};
}

// Gives a pointer into the live state, or null for an unknown number. MouseButtonEvent rejects
// null before an event is built, which is why Current and Apply dereference without a check.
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

float InputState::Current(const Event& e) {
    switch (e.source) {
    case Source::Key: return keyboard.IsKeyDown(static_cast<Keys>(e.index)) ? 1.f : 0.f;
    case Source::Mouse: return *MouseButton(e.index) == ButtonState::Pressed ? 1.f : 0.f;
    case Source::PadButton: return *PadButton(e.pad, e.index) == ButtonState::Pressed ? 1.f : 0.f;
    case Source::Trigger: return e.index == 0 ? pads[e.pad].Triggers.Left : pads[e.pad].Triggers.Right;
    case Source::Text: break;
    }
    return 0;
}

// Returns a reference so that Apply can record through it. Text has no direction, so it gets a
// dummy that is zeroed on each such call.
int8_t& InputState::Move(const Event& e) {
    static int8_t none = 0;
    switch (e.source) {
    case Source::Key: return keyMove[e.index];
    case Source::Mouse: return mouseMove[e.index];
    case Source::PadButton: return padMove[e.pad][e.index];
    case Source::Trigger: return triggerMove[e.pad][e.index];
    case Source::Text: break;
    }
    none = 0;
    return none;
}

// Whether the coming update may see this event: one change per input (a
// trigger may go on the same way), and one new press in all.
bool InputState::Fits(const Event& e) {
    if (e.source == Source::Text)
        return true;
    const float now = Current(e);
    if (e.value == now)
        return true;   // changes nothing
    const int8_t dir = e.value > now ? 1 : -1;
    const int8_t moved = Move(e);
    // A key that went down in this update has moved 1, so its release (-1) must wait. A trigger
    // going 0.2, 0.6, 1.0 keeps direction 1 and passes each time.
    if (moved != 0 && moved != dir)
        return false;
    // Releases never use up the press, and a trigger already rising is not counted as a second
    // one.
    return !(dir > 0 && moved == 0 && pressTaken);
}

// Does not consult Fits itself: Offer and EndUpdate ask first, except when a full queue forces the
// oldest event in.
void InputState::Apply(const Event& e) {
    if (e.source == Source::Text) {
        typed += e.text;
        return;
    }
    const float now = Current(e);
    if (e.value == now)
        return;
    const int8_t dir = e.value > now ? 1 : -1;
    Move(e) = dir;
    if (dir > 0)
        pressTaken = true;
    const bool down = e.value > 0;
    switch (e.source) {
    case Source::Key: keyboard.SetKey(static_cast<Keys>(e.index), down); break;
    case Source::Mouse: *MouseButton(e.index) = down ? ButtonState::Pressed : ButtonState::Released; break;
    case Source::PadButton: *PadButton(e.pad, e.index) = down ? ButtonState::Pressed : ButtonState::Released; break;
    case Source::Trigger: (e.index == 0 ? pads[e.pad].Triggers.Left : pads[e.pad].Triggers.Right) = e.value; break;
    case Source::Text: break;
    }
}

void InputState::Offer(Event e) {
    // The value the input will have once everything waiting is taken in: an
    // event that would not change it (a key repeat) is dropped.
    float after = Current(e);
    if (e.source != Source::Text) {
        // Searches from the newest event back, as the last one waiting decides the final value.
        // With down and up queued for a key, another down differs from that up and is kept.
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
            if (it->source == e.source && it->pad == e.pad && it->index == e.index) {
                after = it->value;
                break;
            }
        if (e.value == after)
            return;
    }
    // An event that would fit must still queue behind any that wait, or it would overtake them.
    if (queue.empty() && Fits(e)) {
        Apply(e);
        return;
    }
    if (queue.size() >= MAX_QUEUED) {
        // Far behind: take the oldest in now, folded, to make room.
        Apply(queue.front());
        queue.erase(queue.begin());
    }
    queue.push_back(std::move(e));
}

void InputState::KeyEvent(Keys k, bool down) {
    // SetKey ignores None, yet Apply would already have marked the update's one press as taken.
    if (k == Keys::None)
        return;
    Event e;
    e.source = Source::Key;
    e.index = static_cast<uint8_t>(k);
    e.value = down ? 1.f : 0.f;
    Offer(std::move(e));
}

void InputState::MouseButtonEvent(int button, bool down) {
    if (!MouseButton(button))
        return;
    Event e;
    e.source = Source::Mouse;
    e.index = static_cast<uint8_t>(button);
    e.value = down ? 1.f : 0.f;
    Offer(std::move(e));
}

void InputState::PadButtonEvent(int pad, int button, bool down) {
    if (!PadButton(pad, button))
        return;
    Event e;
    e.source = Source::PadButton;
    e.pad = static_cast<uint8_t>(pad);
    e.index = static_cast<uint8_t>(button);
    e.value = down ? 1.f : 0.f;
    Offer(std::move(e));
}

void InputState::PadTriggerEvent(int pad, bool left, float value) {
    if (pad < 0 || pad >= GamePad::MaxPads)
        return;
    Event e;
    e.source = Source::Trigger;
    e.pad = static_cast<uint8_t>(pad);
    e.index = left ? 0 : 1;
    // NaN compares unequal to everything, so it would never count as unchanged; any non-finite
    // pull, infinity included, becomes 0.
    e.value = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
    Offer(std::move(e));
}

void InputState::TextEvent(const std::string& utf8) {
    if (utf8.empty())
        return;
    Event e;
    e.source = Source::Text;
    e.text = utf8;
    Offer(std::move(e));
}

void InputState::EndUpdate() {
    typed.clear();
    ClearMoves();
    size_t taken = 0;
    // Stops at the first event that does not fit, even if later ones would, to keep the order.
    // With A down, A up, B down waiting, one call takes A down and the next takes A up and B down.
    while (taken < queue.size() && Fits(queue[taken]))
        Apply(queue[taken++]);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(taken));
}

static float DeadZoneAxis(float v, float zone) {
    float a = std::fabs(v);
    if (a < zone)
        return 0;
    // Rescaling from the edge of the zone avoids a jump there: with zone 0.24, an input of 0.62
    // gives 0.38 / 0.76 = 0.5, and 0.24 gives 0.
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
    // The range limits hold in both modes, so None also clamps the sticks. Triggers get no dead
    // zone, only this clamp.
    s.ThumbSticks.Left.X = std::clamp(s.ThumbSticks.Left.X, -1.f, 1.f);
    s.ThumbSticks.Left.Y = std::clamp(s.ThumbSticks.Left.Y, -1.f, 1.f);
    s.ThumbSticks.Right.X = std::clamp(s.ThumbSticks.Right.X, -1.f, 1.f);
    s.ThumbSticks.Right.Y = std::clamp(s.ThumbSticks.Right.Y, -1.f, 1.f);
    s.Triggers.Left = std::clamp(s.Triggers.Left, 0.f, 1.f);
    s.Triggers.Right = std::clamp(s.Triggers.Right, 0.f, 1.f);
    return s;
}
