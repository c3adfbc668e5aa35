#pragma once
#include <string>

#include "menu/DialogMenuMgr.h"
#include "world/online/RuneMessage.h"

class BottleMessage;

// The bottle-message viewer (in-world screen 12): shows a found bottle's
// words until accept or cancel, or until the reader stops reading.
class ViewMessage : public DialogMenuLevel {
public:
    static constexpr int X_DEL = 0, A_SELECT = 1, B_CANCEL = 2, Y_FINISH = 3;
    inline static const std::string VIEW_TITLE = "View Message";

    RuneMessage message;

    ViewMessage() {
        hijackUpdate = true;
        hijackDraw = true;
        title = VIEW_TITLE;
    }
    void Init(const BottleMessage& bottle);
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
