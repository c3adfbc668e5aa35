#pragma once
#include "menu/DialogMenuMgr.h"

// An item's options in the inventory: use, equip, drop or cancel. An entry
// whose switch is off is inactive.
class InvPickerOptions : public DialogMenuLevel {
public:
    static constexpr int USE = 0, EQUIP = 1, DROP = 2, CANCEL = 3;

    InvPickerOptions() { hijackDraw = true; }

    // The inventory slot the options are for (the picker's selected slot).
    int invIdx = -1;

    void Init(bool equip, bool use, bool drop);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
