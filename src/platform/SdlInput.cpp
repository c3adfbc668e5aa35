/*
 * Turns SDL events into the state kept in InputState: keys, typed text, mouse and game pads.
 * HandleEvent is the entry point; it translates each event with the helpers in the unnamed
 * namespace and passes on the result. Pads live in a fixed set of slots, and a slot's index also
 * selects its entry in InputState::pads and InputState::vibration, so AttachPad and DetachPad
 * reset all of these together. Init must run before events are handled, and Shutdown closes the
 * pads before it stops SDL's controller support. Rumble runs the other way, from the game to the
 * device, through vibrationHandler.
 */
#include "platform/Platform.h"
#include "platform/SdlInput.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>


namespace {
// SDL scancodes (key positions) to the game's Windows virtual-key codes.
constexpr std::pair<SDL_Scancode, Keys> KEY_PAIRS[] = {
    {SDL_SCANCODE_BACKSPACE, Keys::Back}, {SDL_SCANCODE_TAB, Keys::Tab},
    {SDL_SCANCODE_RETURN, Keys::Enter}, {SDL_SCANCODE_KP_ENTER, Keys::Enter},
    {SDL_SCANCODE_PAUSE, Keys::Pause}, {SDL_SCANCODE_CAPSLOCK, Keys::CapsLock},
    {SDL_SCANCODE_ESCAPE, Keys::Escape}, {SDL_SCANCODE_SPACE, Keys::Space},
    {SDL_SCANCODE_PAGEUP, Keys::PageUp}, {SDL_SCANCODE_PAGEDOWN, Keys::PageDown},
    {SDL_SCANCODE_END, Keys::End}, {SDL_SCANCODE_HOME, Keys::Home},
    {SDL_SCANCODE_LEFT, Keys::Left}, {SDL_SCANCODE_UP, Keys::Up},
    {SDL_SCANCODE_RIGHT, Keys::Right}, {SDL_SCANCODE_DOWN, Keys::Down},
    {SDL_SCANCODE_PRINTSCREEN, Keys::PrintScreen}, {SDL_SCANCODE_INSERT, Keys::Insert},
    {SDL_SCANCODE_DELETE, Keys::Delete},
    {SDL_SCANCODE_0, Keys::D0}, {SDL_SCANCODE_1, Keys::D1}, {SDL_SCANCODE_2, Keys::D2},
    {SDL_SCANCODE_3, Keys::D3}, {SDL_SCANCODE_4, Keys::D4}, {SDL_SCANCODE_5, Keys::D5},
    {SDL_SCANCODE_6, Keys::D6}, {SDL_SCANCODE_7, Keys::D7}, {SDL_SCANCODE_8, Keys::D8},
    {SDL_SCANCODE_9, Keys::D9},
    {SDL_SCANCODE_A, Keys::A}, {SDL_SCANCODE_B, Keys::B}, {SDL_SCANCODE_C, Keys::C},
    {SDL_SCANCODE_D, Keys::D}, {SDL_SCANCODE_E, Keys::E}, {SDL_SCANCODE_F, Keys::F},
    {SDL_SCANCODE_G, Keys::G}, {SDL_SCANCODE_H, Keys::H}, {SDL_SCANCODE_I, Keys::I},
    {SDL_SCANCODE_J, Keys::J}, {SDL_SCANCODE_K, Keys::K}, {SDL_SCANCODE_L, Keys::L},
    {SDL_SCANCODE_M, Keys::M}, {SDL_SCANCODE_N, Keys::N}, {SDL_SCANCODE_O, Keys::O},
    {SDL_SCANCODE_P, Keys::P}, {SDL_SCANCODE_Q, Keys::Q}, {SDL_SCANCODE_R, Keys::R},
    {SDL_SCANCODE_S, Keys::S}, {SDL_SCANCODE_T, Keys::T}, {SDL_SCANCODE_U, Keys::U},
    {SDL_SCANCODE_V, Keys::V}, {SDL_SCANCODE_W, Keys::W}, {SDL_SCANCODE_X, Keys::X},
    {SDL_SCANCODE_Y, Keys::Y}, {SDL_SCANCODE_Z, Keys::Z},
    {SDL_SCANCODE_LGUI, Keys::LeftWindows}, {SDL_SCANCODE_RGUI, Keys::RightWindows},
    {SDL_SCANCODE_APPLICATION, Keys::Apps},
    {SDL_SCANCODE_KP_0, Keys::NumPad0}, {SDL_SCANCODE_KP_1, Keys::NumPad1}, {SDL_SCANCODE_KP_2, Keys::NumPad2},
    {SDL_SCANCODE_KP_3, Keys::NumPad3}, {SDL_SCANCODE_KP_4, Keys::NumPad4}, {SDL_SCANCODE_KP_5, Keys::NumPad5},
    {SDL_SCANCODE_KP_6, Keys::NumPad6}, {SDL_SCANCODE_KP_7, Keys::NumPad7}, {SDL_SCANCODE_KP_8, Keys::NumPad8},
    {SDL_SCANCODE_KP_9, Keys::NumPad9},
    {SDL_SCANCODE_KP_MULTIPLY, Keys::Multiply}, {SDL_SCANCODE_KP_PLUS, Keys::Add},
    {SDL_SCANCODE_KP_MINUS, Keys::Subtract}, {SDL_SCANCODE_KP_PERIOD, Keys::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, Keys::Divide},
    {SDL_SCANCODE_F1, Keys::F1}, {SDL_SCANCODE_F2, Keys::F2}, {SDL_SCANCODE_F3, Keys::F3},
    {SDL_SCANCODE_F4, Keys::F4}, {SDL_SCANCODE_F5, Keys::F5}, {SDL_SCANCODE_F6, Keys::F6},
    {SDL_SCANCODE_F7, Keys::F7}, {SDL_SCANCODE_F8, Keys::F8}, {SDL_SCANCODE_F9, Keys::F9},
    {SDL_SCANCODE_F10, Keys::F10}, {SDL_SCANCODE_F11, Keys::F11}, {SDL_SCANCODE_F12, Keys::F12},
    {SDL_SCANCODE_NUMLOCKCLEAR, Keys::NumLock}, {SDL_SCANCODE_SCROLLLOCK, Keys::Scroll},
    {SDL_SCANCODE_LSHIFT, Keys::LeftShift}, {SDL_SCANCODE_RSHIFT, Keys::RightShift},
    {SDL_SCANCODE_LCTRL, Keys::LeftControl}, {SDL_SCANCODE_RCTRL, Keys::RightControl},
    {SDL_SCANCODE_LALT, Keys::LeftAlt}, {SDL_SCANCODE_RALT, Keys::RightAlt},
    {SDL_SCANCODE_SEMICOLON, Keys::OemSemicolon}, {SDL_SCANCODE_EQUALS, Keys::OemPlus},
    {SDL_SCANCODE_COMMA, Keys::OemComma}, {SDL_SCANCODE_MINUS, Keys::OemMinus},
    {SDL_SCANCODE_PERIOD, Keys::OemPeriod}, {SDL_SCANCODE_SLASH, Keys::OemQuestion},
    {SDL_SCANCODE_GRAVE, Keys::OemTilde}, {SDL_SCANCODE_LEFTBRACKET, Keys::OemOpenBrackets},
    {SDL_SCANCODE_BACKSLASH, Keys::OemPipe}, {SDL_SCANCODE_RIGHTBRACKET, Keys::OemCloseBrackets},
    {SDL_SCANCODE_APOSTROPHE, Keys::OemQuotes}, {SDL_SCANCODE_NONUSBACKSLASH, Keys::OemBackslash},
};

// Spreads the pair list into an array indexed by scancode, so a lookup is a single read. It runs
// at compile time for KEY_TABLE. Scancodes missing from the list keep the zero value of Keys,
// which has to be Keys::None for HandleEvent to skip them. Two scancodes may share a key, as
// Return and keypad Enter do; if one scancode were listed twice, the later pair would win.
constexpr std::array<Keys, SDL_NUM_SCANCODES> BuildKeyTable() {
    std::array<Keys, SDL_NUM_SCANCODES> table{};
    for (const auto& [code, key] : KEY_PAIRS)
        table[code] = key;
    return table;
}
constexpr auto KEY_TABLE = BuildKeyTable();

// One controller slot. The used flag, not the pointer, says whether it is taken: AttachPad accepts
// a null controller, and Rumble and DetachPad check for one. The slot owns its controller handle
// until DetachPad closes it.
struct Pad {
    bool used = false;
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
};
std::array<Pad, GamePad::MaxPads> padSlots;
// Window-to-game mouse mapping: the offsets are in window coordinates and are taken off before the
// scale is applied. These defaults leave positions unchanged.
float mouseScaleX = 1, mouseScaleY = 1, mouseOffsetX = 0, mouseOffsetY = 0;
// Remembers whether Init got the controller subsystem running, so that Shutdown quits it only
// after a successful start.
bool controllersStarted = false;
// The text of a held key's auto-repeat is not typed: a name takes one
// letter per press, as Backspace takes one letter per press.
bool keyRepeating = false;

// With a scale of 0.5 and an offset of 100, a window x of 740 becomes (740 - 100) * 0.5 = 320.
// Nothing is clamped, so a pointer in the left margin at x = 0 gives -50. The cast cuts toward
// zero, so x = 99 gives 0 rather than -1.
void MoveMouse(int x, int y) {
    InputState::mouse.X = int((x - mouseOffsetX) * mouseScaleX);
    InputState::mouse.Y = int((y - mouseOffsetY) * mouseScaleY);
}

void SetMouseButton(Uint8 button, bool down) {
    int b = -1;
    switch (button) {
    case SDL_BUTTON_LEFT: b = InputState::MOUSE_LEFT; break;
    case SDL_BUTTON_MIDDLE: b = InputState::MOUSE_MIDDLE; break;
    case SDL_BUTTON_RIGHT: b = InputState::MOUSE_RIGHT; break;
    case SDL_BUTTON_X1: b = InputState::MOUSE_X1; break;
    case SDL_BUTTON_X2: b = InputState::MOUSE_X2; break;
    // Buttons without a case are dropped here, so MouseButtonEvent only receives one of the
    // indices above.
    default: return;
    }
    InputState::MouseButtonEvent(b, down);
}

// Stick axes come as -32768..32767 with y growing downward; the game wants
// -1..1 with y up.
float StickAxis(Sint16 v, bool invert) {
    // The negative range is one step longer than the positive: -32768 / 32767 is slightly below
    // -1, and the clamp brings it back to exactly -1.
    float f = std::clamp(v / 32767.f, -1.f, 1.f);
    return invert ? -f : f;
}

// The slot is used as an index unchecked, so the caller must have found it with PadSlot and ruled
// out -1. Only the Y axes are inverted. Triggers go through PadTriggerEvent instead of being
// stored directly, with true meaning the left one; SDL reports them from 0 to 32767, which gives 0
// to 1.
void SetPadAxis(int slot, Uint8 axis, Sint16 value) {
    GamePadState& pad = InputState::pads[slot];
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: pad.ThumbSticks.Left.X = StickAxis(value, false); break;
    case SDL_CONTROLLER_AXIS_LEFTY: pad.ThumbSticks.Left.Y = StickAxis(value, true); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: pad.ThumbSticks.Right.X = StickAxis(value, false); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: pad.ThumbSticks.Right.Y = StickAxis(value, true); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: InputState::PadTriggerEvent(slot, true, value / 32767.f); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: InputState::PadTriggerEvent(slot, false, value / 32767.f); break;
    default: break;
    }
}

// Maps SDL's button to an InputState index and forwards the press or release. Buttons without a
// case are ignored. The slot must be valid, as for SetPadAxis; the triggers are absent because SDL
// reports them as axes.
void SetPadButton(int slot, Uint8 button, bool down) {
    int b = -1;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: b = InputState::PAD_A; break;
    case SDL_CONTROLLER_BUTTON_B: b = InputState::PAD_B; break;
    case SDL_CONTROLLER_BUTTON_X: b = InputState::PAD_X; break;
    case SDL_CONTROLLER_BUTTON_Y: b = InputState::PAD_Y; break;
    case SDL_CONTROLLER_BUTTON_BACK: b = InputState::PAD_BACK; break;
    case SDL_CONTROLLER_BUTTON_GUIDE: b = InputState::PAD_BIG; break;
    case SDL_CONTROLLER_BUTTON_START: b = InputState::PAD_START; break;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: b = InputState::PAD_LEFT_STICK; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: b = InputState::PAD_RIGHT_STICK; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: b = InputState::PAD_LEFT_SHOULDER; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: b = InputState::PAD_RIGHT_SHOULDER; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: b = InputState::PAD_DPAD_UP; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: b = InputState::PAD_DPAD_DOWN; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: b = InputState::PAD_DPAD_LEFT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: b = InputState::PAD_DPAD_RIGHT; break;
    default: return;
    }
    InputState::PadButtonEvent(slot, b, down);
}

// Installed as vibrationHandler by Init. The index is a pad slot, and an empty slot or one without
// a controller returns false. Speeds are expected in 0..1 and are scaled to SDL's 16-bit range, so
// 0.5 becomes 32767. The result is true only if SDL accepted the request.
bool Rumble(int index, float low, float high) {
    if (index < 0 || index >= GamePad::MaxPads || !padSlots[index].used || !padSlots[index].controller)
        return false;
    // SDL stops a rumble after its duration; the longest it allows stands in
    // for "until told otherwise", and speeds of 0 stop it.
    return SDL_GameControllerRumble(padSlots[index].controller, Uint16(low * 0xFFFF), Uint16(high * 0xFFFF),
                                    0xFFFF) == 0;
}

// Takes a device index, which is SDL's current list position and can change as devices come and
// go; the instance id read after opening is what identifies the pad from then on. On success the
// handle passes to a slot, and on every other path after opening it is closed here.
void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Platform::Log(std::string("Cannot open game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts repeated opens of one device, so this check has to come before AttachPad, which
    // would return the existing slot and leave the extra reference unclosed.
    if (SdlInput::PadSlot(id) >= 0) {
        SDL_GameControllerClose(c);   // already ours: drop the extra reference
        return;
    }
    if (SdlInput::AttachPad(id, c) < 0)
        SDL_GameControllerClose(c);   // four pads already in use
}
}

// The range check keeps unknown codes from indexing past the table.
Keys SdlInput::KeyFromScancode(SDL_Scancode code) {
    if (code < 0 || code >= SDL_NUM_SCANCODES)
        return Keys::None;
    return KEY_TABLE[code];
}

// A scale that is zero or negative is replaced by 1, so the mouse keeps moving and is never
// mirrored. The offsets are taken as given.
void SdlInput::SetMouseTransform(float scaleX, float scaleY, float offsetX, float offsetY) {
    mouseScaleX = scaleX > 0 ? scaleX : 1;
    mouseScaleY = scaleY > 0 ? scaleY : 1;
    mouseOffsetX = offsetX;
    mouseOffsetY = offsetY;
}

// Finds the slot holding an instance id, or -1. The used test matters because emptied slots keep
// an id of -1, which a lookup of -1 would otherwise match.
int SdlInput::PadSlot(SDL_JoystickID id) {
    for (int i = 0; i < GamePad::MaxPads; ++i)
        if (padSlots[i].used && padSlots[i].id == id)
            return i;
    return -1;
}

// Returns the slot given to the pad, or -1 when all are taken, in which case the caller still owns
// the controller. A known id gets its present slot back and the controller passed in is not
// stored. The lowest free slot is used: if slots 0 and 1 are taken and 0 is unplugged, the next
// pad becomes 0.
int SdlInput::AttachPad(SDL_JoystickID id, SDL_GameController* controller) {
    int existing = PadSlot(id);
    if (existing >= 0)
        return existing;
    for (int i = 0; i < GamePad::MaxPads; ++i) {
        if (padSlots[i].used)
            continue;
        // The input state is cleared along with the slot, so a new pad starts with no buttons,
        // sticks or latches left from an earlier one.
        padSlots[i] = {true, id, controller};
        InputState::pads[i] = {};
        InputState::pads[i].IsConnected = true;
        InputState::vibration[i] = {};
        InputState::ClearPadLatches(i);
        return i;
    }
    return -1;
}

// Closes the pad's controller and empties its slot; an unknown id does nothing. Other pads keep
// their slots, so no player's number shifts.
void SdlInput::DetachPad(SDL_JoystickID id) {
    int i = PadSlot(id);
    if (i < 0)
        return;
    if (padSlots[i].controller)
        SDL_GameControllerClose(padSlots[i].controller);
    // Dropping the closed handle keeps Rumble from using it, and clearing the state releases
    // whatever was held when the pad went away.
    padSlots[i] = {};
    InputState::pads[i] = {};
    InputState::vibration[i] = {};
    InputState::ClearPadLatches(i);
}

// Empties the slots without closing their controllers, so Shutdown must come before a second Init.
void SdlInput::Init() {
    padSlots = {};
    mouseScaleX = mouseScaleY = 1;
    mouseOffsetX = mouseOffsetY = 0;
    keyRepeating = false;
    // Typed text arrives as text events, in order, whatever the layout.
    SDL_StartTextInput();
    // Pads keep working while another window has the focus, as the keyboard does not.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failure here is only logged: keyboard and mouse still work, and Rumble returns false while
    // no slot is filled.
    controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted)
        Platform::Log(std::string("No game controller support: ") + SDL_GetError());
    // Pads present at start arrive as "added" events like later ones.
    vibrationHandler = Rumble;
}

// Pads are detached first because their handles must be closed while the controller subsystem is
// still running.
void SdlInput::Shutdown() {
    for (int i = 0; i < GamePad::MaxPads; ++i)
        if (padSlots[i].used)
            DetachPad(padSlots[i].id);
    padSlots = {};
    // Cleared only if it is still ours, so a handler installed by someone else stays in place.
    if (vibrationHandler == Rumble)
        vibrationHandler = nullptr;
    if (controllersStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersStarted = false;
    // The next window sets its own letterbox mapping.
    SetMouseTransform(1, 1, 0, 0);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // SDL sends a key press ahead of the text it produces, so this flag decides the fate of
        // the text event that follows. Holding A gives a press with repeat 0, whose text is kept,
        // then presses with repeat set, whose text is dropped. Any key release clears the flag.
        keyRepeating = e.type == SDL_KEYDOWN && e.key.repeat != 0;
        Keys k = KeyFromScancode(e.key.keysym.scancode);
        if (k != Keys::None)
            InputState::KeyEvent(k, e.type == SDL_KEYDOWN);   // repeats change nothing
        break;
    }
    case SDL_TEXTINPUT:
        if (!keyRepeating)
            InputState::TextEvent(std::string(e.text.text, strnlen(e.text.text, sizeof(e.text.text))));
        break;
    case SDL_MOUSEMOTION: MoveMouse(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The button event carries its own position, stored first so that the click is registered
        // where it happened.
        MoveMouse(e.button.x, e.button.y);
        SetMouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its direction reversed, and negating it gives both settings the
        // same sense.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        // This is a running total, not a per-frame change: two notches up add 240 and two down
        // take it off again, so readers compare it with an earlier value.
        InputState::mouse.ScrollWheelValue += notches * 120;
        break;
    }
    case SDL_WINDOWEVENT:
        // Pads are left alone here, since their events keep arriving in the background. The mouse
        // position and wheel total also stay; only the buttons are released.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window has the focus never reach
            // us: let go of everything rather than leave a key stuck down.
            InputState::keyboard.Clear();
            InputState::ClearLatches();
            MouseState& m = InputState::mouse;
            m.LeftButton = m.RightButton = m.MiddleButton = m.XButton1 = m.XButton2 = ButtonState::Released;
        }
        break;
    // For this event alone, which is a device index; the other controller events carry an instance
    // id.
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The slot has to be freed before the search below, or a waiting pad would find none. The
        // search skips pads that already have a slot and the id just removed, so that one is not
        // opened again.
        DetachPad(e.cdevice.which);
        // A fifth pad that found every slot taken gets the one just freed.
        if (controllersStarted)
            for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
                if (SdlInput::PadSlot(SDL_JoystickGetDeviceInstanceID(i)) < 0 &&
                    SDL_JoystickGetDeviceInstanceID(i) != e.cdevice.which)
                    OpenController(i);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        int slot = PadSlot(e.caxis.which);
        // An event from a pad without a slot is dropped, which also keeps -1 from being used as an
        // index.
        if (slot >= 0)
            SetPadAxis(slot, e.caxis.axis, e.caxis.value);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int slot = PadSlot(e.cbutton.which);
        if (slot >= 0)
            SetPadButton(slot, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    default: break;
    }
}
