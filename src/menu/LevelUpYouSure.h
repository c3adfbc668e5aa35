#pragma once
#include <string>

#include "menu/DialogMenuMgr.h"

// The level-up confirm of the statue menu: how many levels to buy with orul.
class LevelUpYouSure : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    static constexpr int LEVEL_CAP = 549;

    LevelUpYouSure() {
        horizontalButtons = true;
        hijackDraw = true;
    }

    int orulCost = 0;
    int levelCount = 1;
    std::string lines;
    std::string q = "?";
    bool canLevel = false;

    void Init(Player* p);
    // One more level is affordable and stays below the cap.
    bool CanRaise(const Player* p) const;

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle BoxRect(const Player* p, float scale) const;
};
