#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

// One binding: three slots of input codes (slot 0 keyboard or mouse, slot 1
// gamepad, slot 2 extra) and the state of the last poll.
//
// Input codes: above 0 a keyboard key (Windows virtual-key numbers), 0 none,
// -1 to -5 mouse buttons, -6 to -29 gamepad inputs.
class InputMapping {
public:
    static constexpr int KEY_NONE = 0;
    static constexpr int KEY_RIGHT_MOUSE = -1, KEY_LEFT_MOUSE = -2, KEY_MIDDLE_MOUSE = -3, KEY_MOUSE_X1 = -4,
                         KEY_MOUSE_X2 = -5;
    static constexpr int KEY_GAMEPAD_L_ANALOG_LEFT = -6, KEY_GAMEPAD_L_ANALOG_RIGHT = -7,
                         KEY_GAMEPAD_L_ANALOG_UP = -8, KEY_GAMEPAD_L_ANALOG_DOWN = -9;
    static constexpr int KEY_GAMEPAD_DPAD_LEFT = -10, KEY_GAMEPAD_DPAD_RIGHT = -11, KEY_GAMEPAD_DPAD_UP = -12,
                         KEY_GAMEPAD_DPAD_DOWN = -13;
    static constexpr int KEY_GAMEPAD_BUTTON_A = -14, KEY_GAMEPAD_BUTTON_B = -15, KEY_GAMEPAD_BUTTON_X = -16,
                         KEY_GAMEPAD_BUTTON_Y = -17;
    static constexpr int KEY_GAMEPAD_BUTTON_R1 = -18, KEY_GAMEPAD_BUTTON_R2 = -19, KEY_GAMEPAD_BUTTON_L1 = -20,
                         KEY_GAMEPAD_BUTTON_L2 = -21;
    static constexpr int KEY_GAMEPAD_BUTTON_START = -22, KEY_GAMEPAD_BUTTON_SELECT = -23;
    static constexpr int KEY_GAMEPAD_R_ANALOG_LEFT = -24, KEY_GAMEPAD_R_ANALOG_RIGHT = -25,
                         KEY_GAMEPAD_R_ANALOG_UP = -26, KEY_GAMEPAD_R_ANALOG_DOWN = -27;
    static constexpr int KEY_GAMEPAD_BUTTON_L3 = -28, KEY_GAMEPAD_BUTTON_R3 = -29;
    static constexpr int LOWEST_CODE = -29;

    static constexpr int SLOTS = 3;

    static bool IsMouseCode(int code) { return code <= KEY_RIGHT_MOUSE && code >= KEY_MOUSE_X2; }
    static bool IsGamepadCode(int code) { return code <= KEY_GAMEPAD_L_ANALOG_LEFT; }

    // Sets one slot and its display name; an out-of-range slot is ignored.
    void SetKey(int slot, int code);

    // The text that stands for a code in prompts: "[" + key name + "]" for a
    // keyboard key, "[Left Mouse]" and kin for mouse buttons, and for a pad
    // input the one font glyph that pictures it (UTF-8 of its code point).
    static std::string IntKeyToName(int code);

    std::string configName;
    std::array<int, SLOTS> keys{};
    std::array<std::string, SLOTS> keyName;
    bool pressed = false;
    bool prevPressed = false;
    float pressedVal = 0;
};

// The 24 bindings of one player on this machine: profile 0 for the main
// player (keyboard, mouse and a pad), profile 1 for the co-op player (pad only).
class InputProfile {
public:
    static constexpr int KEY_LEFT = 0, KEY_RIGHT = 1, KEY_UP = 2, KEY_DOWN = 3, KEY_ATTACK = 4, KEY_STRONG = 5,
                         KEY_JUMP = 6, KEY_USE = 7, KEY_DODGE = 8, KEY_OFFHAND = 9, KEY_SWITCH_LOADOUT = 10,
                         KEY_INVENTORY = 11, KEY_USE_ITEM = 12, KEY_ITEM_LEFT = 13, KEY_ITEM_RIGHT = 14,
                         KEY_TORCH = 15, KEY_LOOK_LEFT = 16, KEY_LOOK_RIGHT = 17, KEY_LOOK_UP = 18,
                         KEY_LOOK_DOWN = 19, KEY_ACCEPT = 20, KEY_CANCEL = 21, KEY_Y_OPTION = 22,
                         KEY_X_OPTION = 23;
    static constexpr int TOTAL_KEYS = 24;

    // The binding's part of its configuration key, by binding.
    static const std::array<const char*, TOTAL_KEYS> BINDING_NAMES;
    // The default codes of every binding (slot 0, 1, 2), the same for both profiles.
    static const std::array<std::array<int, InputMapping::SLOTS>, TOTAL_KEYS> DEFAULT_KEYS;

    explicit InputProfile(int id = 0);

    // Puts every binding back to its default codes.
    void SetDefaults();

    // Polls the devices for this profile once per frame (gamepadIdx -1: none).
    // The mouse counts only while the window has the focus; a pad the co-op
    // player has taken (padTaken) is not read.
    void Update(int gamepadIdx, bool windowActive, bool padTaken);

    // One line per binding: configName=slot0|slot1|slot2.
    void WriteConfig(std::vector<std::string>& lines) const;
    // Takes a configuration line when name is one of this profile's binding keys.
    // Two pieces set slots 0 and 1 and clear slot 2; three set all three; any
    // other count or a piece that is not an integer clears all three. A value
    // without '|' leaves the binding as it was. True when the key was ours.
    bool ReadConfig(std::string_view name, std::string_view value);

    std::string GetKeyName(int binding) const;
    // The first binding among 0-19 whose slot 0 or 1 holds code, not counting
    // the given binding's given slot; -1 when none.
    int CheckConflict(int code, int binding, int slot) const;

    int ID = 0;
    std::array<InputMapping, TOTAL_KEYS> inputMapping;
    // The mouse was used after the keyboard. It starts false: until the mouse
    // is used, the prompts name the keys, so the first title asks for the
    // same key as every later one of a keyboard player.
    bool mouseEnable = false;
    bool keyMouseEnable = false;
    MouseState pms;
};
