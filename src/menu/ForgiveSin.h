/*
 * Declares the yes/no level that trades orul for clean creed records, with the price and the way
 * back held as state between Init and the closing.
 */
#pragma once
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"

// The priest's forgiveness: hostile standings and apostasies bought back
// with orul.
class ForgiveSin : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    static constexpr int HOSTILE_COST = 10000, APOSTASY_COST = 1000;

    ForgiveSin() {
        horizontalButtons = true;
        hijackDraw = true;
    }

    std::vector<std::string> lines;
    // Set by Init; 0 means nothing to forgive, and then Select closes without charging.
    int cost = 0;
    int returnLevel = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;

    void Init(Player* p, int returnLevel);
    static int SinCost(const Player* p);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
