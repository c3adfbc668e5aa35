#pragma once
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"

// The priest's cleansing: corruption washed away for ten orul a point.
class CleanseCorruption : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    static constexpr int ORUL_PER_CORRUPTION = 10;

    CleanseCorruption() {
        horizontalButtons = true;
        hijackDraw = true;
    }

    std::vector<std::string> lines;
    int cost = 0;
    int returnLevel = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;

    void Init(Player* p, int returnLevel);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;

    // Shared with the forgiving confirm: the text, the two entries or OK.
    static void Build(DialogMenuLevel& level, std::vector<std::string>& lines, int cost, int payText, int freeText,
                      Player* p);
    // Closes toward a screen or a closing fade.
    static void Close(DialogMenuMgr& mgr, int returnLevel);
    static void DrawConfirm(const DialogMenuLevel& level, const std::vector<std::string>& lines, int cost, float scale,
                            float alpha, Player* p);
};
