#pragma once
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"

// The creed oath over the statue menu: joining the Aldrene's creed makes
// every creed the player belonged to an apostasy.
class JoinCreedYouSure : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    // The creeds' idols, by creed ("" for none).
    static constexpr const char* IDOLS[10] = {"", "icon_iron", "icon_cleric", "icon_three", "icon_wood",
                                              "icon_dark", "icon_splendor", "", "icon_fire", ""};

    JoinCreedYouSure() {
        showParent = DialogMenuMgr::LEVEL_ICON_MAIN;
        horizontalButtons = true;
        hijackDraw = true;
    }

    std::vector<std::string> lines;

    void Init(Player* p);
    // The oath itself: true when taken.
    bool Join(Player* p);
    static std::string CreedName(int creed);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
