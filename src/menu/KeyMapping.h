#pragma once
#include <array>
#include <string>

#include "menu/MenuLevel.h"
#include "platform/Input.h"

// The three screens that rebind the 20 action bindings of an input profile:
// the binding list, the prompt that waits for a new input, and the confirm for
// an input another action already uses.

// Screen 35: the binding list; profile 0 shows slots 0 and 1, profile 1 slot 1.
class KeyMapping : public MenuLevel {
public:
    static constexpr int KEY_P1_LEFT = 0, KEY_P1_RIGHT = 1, KEY_P1_UP = 2, KEY_P1_DOWN = 3, KEY_P1_BLOCK = 4,
                         KEY_P1_DODGE = 5, KEY_P1_ATTACK = 6, KEY_P1_STRONG = 7, KEY_P1_USE = 8, KEY_P1_JUMP = 9,
                         KEY_P1_INV_LEFT = 10, KEY_P1_INV_RIGHT = 11, KEY_P1_USE_ITEM = 12, KEY_P1_TORCH = 13,
                         KEY_P1_SWITCH_LOADOUTS = 14, KEY_P1_INV = 15, KEY_P1_LOOK_LEFT = 16,
                         KEY_P1_LOOK_RIGHT = 17, KEY_P1_LOOK_UP = 18, KEY_P1_LOOK_DOWN = 19, BACK = 20;
    static constexpr int ROWS = 20;

    int profIdx = 0;
    float keyScroll = 0;
    float selScroll = 0;
    Rectangle curRect;
    int lastSelected = 0;
    // The box and scale of the last draw: where the rows stand.
    Rectangle box;
    float boxScale = 1;

    KeyMapping();
    void Init(int profIdx);
    // A row's binding (-1 for the Back row) and a binding's row (-1 from 20 up).
    static int GetKeyIdx(int row);
    static int GetLineFromInputIdx(int binding);
    // A row's label in the current language.
    std::string Label(int row) const;
    // The list's box: `dRect` widened to the left when given, else centred on
    // the screen.
    static Rectangle BoxRect(Rectangle dRect, float scale);
    // The x of the centre of profile 0's binding column 0 or 1 in that box.
    static float ColumnX(Rectangle dRect, float scale, int column);
    // The top of a row's rectangle on the screen at the current scroll.
    float RowTop(int row) const;

    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 36: waits for the input that the edited binding takes.
class RemapKey : public MenuLevel {
public:
    static constexpr int KEY_ESCAPE = 27, KEY_ENTER = 13, KEY_LEFT_WINDOWS = 91, KEY_RIGHT_WINDOWS = 92;
    static constexpr float THRESHOLD = 0.3f;

    int profileIdx = 0, keyIdx = 0, mapIdx = 0;
    std::array<GamePadState, GamePad::MaxPads> pgs{};
    KeyboardState pks;
    MouseState pms;
    bool afterDialog = false;

    RemapKey();
    void Init(int profileIdx, int keyIdx, int mapIdx, const std::string& name);
    // The input code that began this frame among the sources this profile
    // reads (pads, then keys, then the mouse; a later find wins), or 0; the
    // previous states are updated.
    int ReadNewInput(Player* p);
    // Whether the input may be bound to the binding at all.
    static bool IsRefused(int code, int binding);
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 38: binds an input that another action already uses, when the player agrees.
class AcceptSameKeyYouSure : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    int keyEnter = 0, keyIdx = 0, mapIdx = 0, profileIdx = 0;
    AcceptSameKeyYouSure();
    void Init(const std::string& conflictKeyName, int keyEnter, int keyIdx, int mapIdx, int profileIdx);
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
