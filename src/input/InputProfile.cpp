/*
 * Turns keyboard, mouse and pad states into the pressed state and strength of each binding, and
 * input codes into the text that prompts show. SetDefaults and ReadConfig both store codes through
 * SetKey, which keeps each slot's code and display name in step. Update polls the codes in slots 0
 * and 1 and leaves keyMouseEnable telling which kind of device was seen last; GetKeyName reads
 * that flag to choose the slot whose name is shown. WriteConfig produces lines in the form that
 * ReadConfig takes.
 */
#include "input/InputProfile.h"

#include "core/GameConsole.h"

#include <algorithm>

#include "core/TextParse.h"

#include <charconv>

// The order must match the KEY_* binding constants, since SetDefaults looks names up by index. A
// changed name no longer matches lines saved under the old one, and ReadConfig then does not take
// them.
const std::array<const char*, InputProfile::TOTAL_KEYS> InputProfile::BINDING_NAMES = {
    "left",     "right",     "up",        "down",       "attack",  "strong",  "jump",     "use",
    "dodge",    "offhand",   "switch_loadout", "inventory", "use_item", "item_left", "item_right", "torch",
    "look_left", "look_right", "look_up", "look_down", "accept",  "cancel",  "y_option", "x_option",
};

// Rows follow the same KEY_* order. Row 0 (KEY_LEFT) holds 65, the A key, and the left stick
// pushed left. Bindings may share codes: jump and accept both hold 32 and BUTTON_A, so one press
// sets both.
const std::array<std::array<int, InputMapping::SLOTS>, InputProfile::TOTAL_KEYS> InputProfile::DEFAULT_KEYS = {{
    {65, InputMapping::KEY_GAMEPAD_L_ANALOG_LEFT, InputMapping::KEY_NONE},
    {68, InputMapping::KEY_GAMEPAD_L_ANALOG_RIGHT, InputMapping::KEY_NONE},
    {87, InputMapping::KEY_GAMEPAD_L_ANALOG_UP, InputMapping::KEY_NONE},
    {83, InputMapping::KEY_GAMEPAD_L_ANALOG_DOWN, InputMapping::KEY_NONE},
    {InputMapping::KEY_LEFT_MOUSE, InputMapping::KEY_GAMEPAD_BUTTON_X, InputMapping::KEY_NONE},
    {InputMapping::KEY_RIGHT_MOUSE, InputMapping::KEY_GAMEPAD_BUTTON_Y, InputMapping::KEY_NONE},
    {32, InputMapping::KEY_GAMEPAD_BUTTON_A, InputMapping::KEY_NONE},
    {67, InputMapping::KEY_GAMEPAD_BUTTON_B, InputMapping::KEY_NONE},
    {160, InputMapping::KEY_GAMEPAD_BUTTON_R2, InputMapping::KEY_NONE},
    {162, InputMapping::KEY_GAMEPAD_BUTTON_L2, InputMapping::KEY_NONE},
    {9, InputMapping::KEY_GAMEPAD_BUTTON_L1, InputMapping::KEY_NONE},
    {27, InputMapping::KEY_GAMEPAD_BUTTON_START, InputMapping::KEY_NONE},
    {70, InputMapping::KEY_GAMEPAD_BUTTON_R1, InputMapping::KEY_NONE},
    {81, InputMapping::KEY_GAMEPAD_DPAD_LEFT, InputMapping::KEY_NONE},
    {69, InputMapping::KEY_GAMEPAD_DPAD_RIGHT, InputMapping::KEY_NONE},
    {82, InputMapping::KEY_GAMEPAD_DPAD_DOWN, InputMapping::KEY_NONE},
    {37, InputMapping::KEY_GAMEPAD_R_ANALOG_LEFT, InputMapping::KEY_NONE},
    {39, InputMapping::KEY_GAMEPAD_R_ANALOG_RIGHT, InputMapping::KEY_NONE},
    {38, InputMapping::KEY_GAMEPAD_R_ANALOG_UP, InputMapping::KEY_NONE},
    {40, InputMapping::KEY_GAMEPAD_R_ANALOG_DOWN, InputMapping::KEY_NONE},
    {32, InputMapping::KEY_GAMEPAD_BUTTON_A, InputMapping::KEY_LEFT_MOUSE},
    {27, InputMapping::KEY_GAMEPAD_BUTTON_B, InputMapping::KEY_NONE},
    {9, InputMapping::KEY_GAMEPAD_BUTTON_Y, InputMapping::KEY_RIGHT_MOUSE},
    {8, InputMapping::KEY_GAMEPAD_BUTTON_X, 8},
}};

namespace {

// The name of a keyboard key as the framework spells it.
const char* KeyboardKeyName(int code) {
    // Built on the first call, so it is ready even while InputMgr's static profiles are being
    // constructed, which reaches this function through SetDefaults and SetKey.
    static const std::array<const char*, 256> names = [] {
        // Entries not filled in below stay null, which marks a code without a name.
        std::array<const char*, 256> n{};
        // KEY_NONE is 0, so an empty slot reads "[None]" in a prompt.
        n[0] = "None";
        n[8] = "Back"; n[9] = "Tab"; n[13] = "Enter"; n[19] = "Pause"; n[20] = "CapsLock"; n[27] = "Escape";
        n[32] = "Space"; n[33] = "PageUp"; n[34] = "PageDown"; n[35] = "End"; n[36] = "Home";
        n[37] = "Left"; n[38] = "Up"; n[39] = "Right"; n[40] = "Down";
        n[44] = "PrintScreen"; n[45] = "Insert"; n[46] = "Delete";
        static const char* digits[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"};
        static const char* pads[] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4",
                                     "NumPad5", "NumPad6", "NumPad7", "NumPad8", "NumPad9"};
        // Both digit rows are contiguous: for i = 7, code 55 becomes "D7" and code 103 becomes
        // "NumPad7".
        for (int i = 0; i < 10; ++i) {
            n[48 + i] = digits[i];
            n[96 + i] = pads[i];
        }
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Letter codes equal their ASCII capitals, so i = 22 fills code 87 with "W".
        for (int i = 0; i < 26; ++i)
            n[65 + i] = letters[i];
        n[91] = "LeftWindows"; n[92] = "RightWindows"; n[93] = "Apps";
        n[106] = "Multiply"; n[107] = "Add"; n[108] = "Separator"; n[109] = "Subtract"; n[110] = "Decimal";
        n[111] = "Divide";
        static const char* fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i)
            n[112 + i] = fkeys[i];
        n[144] = "NumLock"; n[145] = "Scroll";
        n[160] = "LeftShift"; n[161] = "RightShift"; n[162] = "LeftControl"; n[163] = "RightControl";
        n[164] = "LeftAlt"; n[165] = "RightAlt";
        n[186] = "OemSemicolon"; n[187] = "OemPlus"; n[188] = "OemComma"; n[189] = "OemMinus";
        n[190] = "OemPeriod"; n[191] = "OemQuestion"; n[192] = "OemTilde"; n[219] = "OemOpenBrackets";
        n[220] = "OemPipe"; n[221] = "OemCloseBrackets"; n[222] = "OemQuotes"; n[226] = "OemBackslash";
        return n;
    }();
    // The range is tested before indexing; a null answer makes IntKeyToName fall back to the
    // number.
    return code >= 0 && code < 256 ? names[code] : nullptr;
}

// The font glyph that pictures a pad input, by code (-6 .. -29).
int GamepadGlyph(int code) {
    // The results are code points, which IntKeyToName passes to Utf8. The cases cover each code
    // from -6 down to -29, so the default is not reached from there.
    switch (code) {
    case InputMapping::KEY_GAMEPAD_L_ANALOG_LEFT: return 743;
    case InputMapping::KEY_GAMEPAD_L_ANALOG_RIGHT: return 744;
    case InputMapping::KEY_GAMEPAD_L_ANALOG_UP: return 741;
    case InputMapping::KEY_GAMEPAD_L_ANALOG_DOWN: return 742;
    case InputMapping::KEY_GAMEPAD_DPAD_LEFT: return 582;
    case InputMapping::KEY_GAMEPAD_DPAD_RIGHT: return 567;
    case InputMapping::KEY_GAMEPAD_DPAD_UP: return 568;
    case InputMapping::KEY_GAMEPAD_DPAD_DOWN: return 569;
    case InputMapping::KEY_GAMEPAD_BUTTON_A: return 576;
    case InputMapping::KEY_GAMEPAD_BUTTON_B: return 577;
    case InputMapping::KEY_GAMEPAD_BUTTON_X: return 574;
    case InputMapping::KEY_GAMEPAD_BUTTON_Y: return 575;
    case InputMapping::KEY_GAMEPAD_BUTTON_R1: return 573;
    case InputMapping::KEY_GAMEPAD_BUTTON_R2: return 571;
    case InputMapping::KEY_GAMEPAD_BUTTON_L1: return 572;
    case InputMapping::KEY_GAMEPAD_BUTTON_L2: return 570;
    case InputMapping::KEY_GAMEPAD_BUTTON_START: return 579;
    case InputMapping::KEY_GAMEPAD_BUTTON_SELECT: return 578;
    case InputMapping::KEY_GAMEPAD_R_ANALOG_LEFT: return 585;
    case InputMapping::KEY_GAMEPAD_R_ANALOG_RIGHT: return 586;
    case InputMapping::KEY_GAMEPAD_R_ANALOG_UP: return 583;
    case InputMapping::KEY_GAMEPAD_R_ANALOG_DOWN: return 584;
    case InputMapping::KEY_GAMEPAD_BUTTON_L3: return 580;
    case InputMapping::KEY_GAMEPAD_BUTTON_R3: return 581;
    default: return 0;
    }
}

// Encodes a code point in one, two or three bytes; there is no four-byte form, so cp must stay
// below 0x10000. The pad glyphs, 567 to 744, take the two-byte branch: 743 is 0x2E7, which gives
// 0xCB (0xC0 with the top bits 0x0B) and 0xA7 (0x80 with the low six bits 0x27).
std::string Utf8(int cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

std::string InputMapping::IntKeyToName(int code) {
    if (code >= 0) {
        const char* name = KeyboardKeyName(code);
        // A code without a name shows its number: 7 gives "[7]" and 300 gives "[300]".
        return "[" + std::string(name ? name : std::to_string(code)) + "]";
    }
    switch (code) {
    case KEY_LEFT_MOUSE: return "[Left Mouse]";
    case KEY_RIGHT_MOUSE: return "[Right Mouse]";
    case KEY_MIDDLE_MOUSE: return "[Middle Mouse]";
    case KEY_MOUSE_X1: return "[Mouse 4]";
    case KEY_MOUSE_X2: return "[Mouse 5]";
    default: break;
    }
    // Mouse codes have already returned, so what passes this test is a pad code with a glyph.
    if (code < LOWEST_CODE)
        return "I am error";
    return Utf8(GamepadGlyph(code));
}

// The name is worked out here once and kept for GetKeyName. Writing keys directly would leave the
// old name in the prompts.
void InputMapping::SetKey(int slot, int code) {
    if (slot < 0 || slot >= SLOTS)
        return;
    keys[slot] = code;
    keyName[slot] = IntKeyToName(code);
}

InputProfile::InputProfile(int id) : ID(id) { SetDefaults(); }

void InputProfile::SetDefaults() {
    for (int i = 0; i < TOTAL_KEYS; ++i) {
        InputMapping& m = inputMapping[i];
        // Starting from a fresh mapping also drops the pressed state, so a reset leaves no binding
        // held.
        m = InputMapping{};
        // Profile 0 gets "key_p0_left" for binding 0 and profile 1 gets "key_p1_left", so a
        // configuration line belongs to one profile only.
        m.configName = "key_p" + std::to_string(ID) + "_" + BINDING_NAMES[i];
        for (int s = 0; s < InputMapping::SLOTS; ++s)
            m.SetKey(s, DEFAULT_KEYS[i][s]);
    }
    mouseEnable = false;
    keyMouseEnable = false;
    pms = MouseState{};
}

namespace {

bool Held(ButtonState b) { return b == ButtonState::Pressed; }

// Whether a pad code is counted this poll, and its strength: 1 for a digital
// input, the axis or trigger value for an analog one (0 below the threshold
// means "not counted", but the value is still reported).
struct PadRead {
    bool counted = false;
    bool analog = false;
    float value = 0;
};

// Reads one pad code as a PadRead. Sticks and triggers go through axis and keep their value;
// buttons and the D-pad go through digital and give 0 or 1.
PadRead ReadPadCode(const GamePadState& pad, int code) {
    constexpr float THRESHOLD = 0.3f;
    auto digital = [](ButtonState b) { return PadRead{Held(b), false, Held(b) ? 1.0f : 0.0f}; };
    // The comparison is strict, so a value of exactly 0.3 does not count as a press.
    auto axis = [](float v) { return PadRead{v > THRESHOLD, true, v}; };
    const GamePadThumbSticks& t = pad.ThumbSticks;
    switch (code) {
    // Each stick direction is its own code, with the sign turned so that a push that way is
    // positive. At Left.X = -0.8 the left code reads 0.8 and counts, while the right code reads
    // -0.8 and does not.
    case InputMapping::KEY_GAMEPAD_L_ANALOG_LEFT: return axis(-t.Left.X);
    case InputMapping::KEY_GAMEPAD_L_ANALOG_RIGHT: return axis(t.Left.X);
    case InputMapping::KEY_GAMEPAD_L_ANALOG_UP: return axis(t.Left.Y);
    case InputMapping::KEY_GAMEPAD_L_ANALOG_DOWN: return axis(-t.Left.Y);
    case InputMapping::KEY_GAMEPAD_R_ANALOG_LEFT: return axis(-t.Right.X);
    case InputMapping::KEY_GAMEPAD_R_ANALOG_RIGHT: return axis(t.Right.X);
    case InputMapping::KEY_GAMEPAD_R_ANALOG_UP: return axis(t.Right.Y);
    case InputMapping::KEY_GAMEPAD_R_ANALOG_DOWN: return axis(-t.Right.Y);
    case InputMapping::KEY_GAMEPAD_BUTTON_R2: return axis(pad.Triggers.Right);
    case InputMapping::KEY_GAMEPAD_BUTTON_L2: return axis(pad.Triggers.Left);
    case InputMapping::KEY_GAMEPAD_DPAD_LEFT: return digital(pad.DPad.Left);
    case InputMapping::KEY_GAMEPAD_DPAD_RIGHT: return digital(pad.DPad.Right);
    case InputMapping::KEY_GAMEPAD_DPAD_UP: return digital(pad.DPad.Up);
    case InputMapping::KEY_GAMEPAD_DPAD_DOWN: return digital(pad.DPad.Down);
    case InputMapping::KEY_GAMEPAD_BUTTON_A: return digital(pad.Buttons.A);
    case InputMapping::KEY_GAMEPAD_BUTTON_B: return digital(pad.Buttons.B);
    case InputMapping::KEY_GAMEPAD_BUTTON_X: return digital(pad.Buttons.X);
    case InputMapping::KEY_GAMEPAD_BUTTON_Y: return digital(pad.Buttons.Y);
    case InputMapping::KEY_GAMEPAD_BUTTON_R1: return digital(pad.Buttons.RightShoulder);
    case InputMapping::KEY_GAMEPAD_BUTTON_L1: return digital(pad.Buttons.LeftShoulder);
    case InputMapping::KEY_GAMEPAD_BUTTON_START: return digital(pad.Buttons.Start);
    case InputMapping::KEY_GAMEPAD_BUTTON_SELECT: return digital(pad.Buttons.Back);
    case InputMapping::KEY_GAMEPAD_BUTTON_L3: return digital(pad.Buttons.LeftStick);
    case InputMapping::KEY_GAMEPAD_BUTTON_R3: return digital(pad.Buttons.RightStick);
    // An unknown code comes back neither counted nor analog, so Update leaves the binding as it
    // is.
    default: return {};
    }
}

bool MouseCodeHeld(const MouseState& ms, int code) {
    switch (code) {
    case InputMapping::KEY_LEFT_MOUSE: return Held(ms.LeftButton);
    case InputMapping::KEY_RIGHT_MOUSE: return Held(ms.RightButton);
    case InputMapping::KEY_MIDDLE_MOUSE: return Held(ms.MiddleButton);
    case InputMapping::KEY_MOUSE_X1: return Held(ms.XButton1);
    case InputMapping::KEY_MOUSE_X2: return Held(ms.XButton2);
    default: return false;
    }
}

}  // namespace

void InputProfile::Update(int gamepadIdx, bool windowActive, bool padTaken) {
    // The last poll's state moves to prevPressed before anything is read, so that comparing it
    // with pressed shows a press or a release. A second call in the same frame would lose that
    // change.
    for (InputMapping& m : inputMapping) {
        m.prevPressed = m.pressed;
        m.pressed = false;
        m.pressedVal = 0;
    }
    const KeyboardState kb = Keyboard::GetState();
    const MouseState ms = Mouse::GetState();
    // With no usable pad index, or with the pad taken, the pad state stays empty and the pad codes
    // below are skipped.
    const bool usePad = gamepadIdx >= 0 && gamepadIdx < GamePad::MaxPads && !padTaken;
    const GamePadState pad = usePad ? GamePad::GetState(gamepadIdx, GamePadDeadZone::IndependentAxes) : GamePadState{};

    // Slot 2 is never polled: it only names an input for prompts.
    for (int slot = 0; slot < 2; ++slot) {
        for (InputMapping& m : inputMapping) {
            int code = m.keys[slot];
            // Only profile 0 listens to the keyboard. The range test keeps out KEY_NONE and the
            // negative mouse and pad codes before the cast to Keys.
            if (ID == 0 && code > 0 && code < 256 && kb.IsKeyDown(static_cast<Keys>(code))) {
                m.pressed = true;
                m.pressedVal = 1;
                keyMouseEnable = true;
            }
            if (usePad && InputMapping::IsGamepadCode(code)) {
                PadRead r = ReadPadCode(pad, code);
                if (r.counted) {
                    m.pressed = true;
                    // The strongest input wins across slots: a held key has already set 1, so a
                    // stick at 0.5 does not lower it.
                    m.pressedVal = r.analog ? std::max(m.pressedVal, r.value) : 1.0f;
                    // Slot 1 is polled after slot 0, so with the default layout a key and a pad
                    // input held together leave the prompts on the pad.
                    keyMouseEnable = false;
                } else if (r.analog) {
                    // Below the threshold the strength is still passed on while pressed is left
                    // alone: a trigger at 0.2 gives pressedVal 0.2. The inner max turns a push the
                    // opposite way into 0.
                    m.pressedVal = std::max(m.pressedVal, std::max(0.0f, r.value));
                }
            }
            if (ID == 0 && windowActive && InputMapping::IsMouseCode(code) && MouseCodeHeld(ms, code)) {
                m.pressed = true;
                keyMouseEnable = true;
            }
        }
    }
    // This runs after the slots, so a mouse move on either axis overrides a pad input seen in the
    // same poll.
    if (ms.X != pms.X || ms.Y != pms.Y) keyMouseEnable = true;
    pms = ms;
}

// With the defaults, the first line of profile 0 is "key_p0_left=65|-6|0".
void InputProfile::WriteConfig(std::vector<std::string>& lines) const {
    for (const InputMapping& m : inputMapping)
        lines.push_back(m.configName + "=" + std::to_string(m.keys[0]) + "|" + std::to_string(m.keys[1]) + "|" +
                        std::to_string(m.keys[2]));
}

bool InputProfile::ReadConfig(std::string_view name, std::string_view value) {
    for (InputMapping& m : inputMapping) {
        if (m.configName != name)
            continue;
        // The line is claimed but the binding keeps its codes, unlike a malformed list, which
        // clears them below.
        if (value.find('|') == std::string_view::npos)
            return true;
        std::vector<std::string_view> pieces;
        size_t start = 0;
        // Cuts at each bar and keeps empty pieces: "65|-6" gives two pieces and "65||0" gives
        // three. The last piece has no bar after it, which ends the loop.
        while (true) {
            size_t bar = value.find('|', start);
            pieces.push_back(value.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            if (bar == std::string_view::npos)
                break;
            start = bar + 1;
        }
        // Starts as zeros, which is KEY_NONE, so a two-piece value leaves slot 2 empty.
        std::array<int, InputMapping::SLOTS> codes{};
        bool ok = pieces.size() == 2 || pieces.size() == 3;
        // Stops at the first piece that does not parse; codes already read are then dropped when
        // the slots are set.
        for (size_t i = 0; ok && i < pieces.size(); ++i)
            ok = TextParse::ParseInt(pieces[i], codes[i]);
        // A code of no known input is kept: it polls nothing and its name reads "I am error" or its number.
        for (size_t i = 0; ok && i < pieces.size(); ++i)
            if (codes[i] < InputMapping::LOWEST_CODE || codes[i] >= 256) {
                GameConsole::WriteLine("Input binding " + m.configName + ": code " + std::to_string(codes[i]) +
                                       " names no input; kept, it answers to nothing");
                // One message per line is enough, even when several of its codes are out of range.
                break;
            }
        // Going through SetKey for all three slots refreshes the names along with the codes.
        for (int s = 0; s < InputMapping::SLOTS; ++s)
            m.SetKey(s, ok ? codes[s] : InputMapping::KEY_NONE);
        return true;
    }
    return false;
}

std::string InputProfile::GetKeyName(int binding) const {
    if (binding < 0 || binding >= TOTAL_KEYS)
        return "";
    const InputMapping& m = inputMapping[binding];
    // Profile 1 has no keyboard or mouse, so it goes on to the pad choice below whatever the flag
    // says.
    if (ID == 0 && keyMouseEnable) {
        // With the defaults, accept reads "[Left Mouse]" here while mouseEnable is set, and
        // "[Space]" from slot 0 otherwise.
        if (mouseEnable && InputMapping::IsMouseCode(m.keys[2]))
            return m.keyName[2];
        // Anything that is not a pad code will do, including a mouse button: attack reads "[Left
        // Mouse]" from slot 0. An empty slot also passes and reads "[None]".
        if (!InputMapping::IsGamepadCode(m.keys[0]))
            return m.keyName[0];
        if (!InputMapping::IsGamepadCode(m.keys[1]))
            return m.keyName[1];
        return m.keyName[0];
    }
    if (InputMapping::IsGamepadCode(m.keys[0]))
        return m.keyName[0];
    if (InputMapping::IsGamepadCode(m.keys[1]))
        return m.keyName[1];
    // With no pad code in either polled slot, the prompt falls back to the name in slot 0.
    return m.keyName[0];
}

int InputProfile::CheckConflict(int code, int binding, int slot) const {
    // The last four bindings, accept to x_option, are left out, so they may share codes with the
    // others, as accept does with jump. Slot 2 is left out too, as it is not polled.
    for (int i = 0; i < 20; ++i)
        for (int s = 0; s < 2; ++s) {
            // Only the one slot is passed over. With the defaults, asking for code -6 on binding
            // 0, slot 0, finds it in slot 1 and answers 0, the same binding.
            if (i == binding && s == slot)
                continue;
            if (inputMapping[i].keys[s] == code)
                return i;
        }
    return -1;
}
