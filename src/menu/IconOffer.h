#pragma once
#include <vector>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

// The offering at the statue: a villager statuette given to the Aldrene
// brings its resident to a free stall.
class IconOffer : public DialogMenuLevel {
public:
    static constexpr int COLUMNS = 4;
    static constexpr float ROW_HEIGHT = 56, WINDOW = 280;

    IconOffer() { hijackDraw = hijackUpdate = true; }

    std::vector<LootDef> lootDef;
    std::vector<InvLoot> invLoot;
    std::vector<int> invIdx;
    std::vector<float> itemAlpha;
    float scroll = 0;
    int selItem = 0;
    int returnLevel = DialogMenuMgr::LEVEL_ICON_MAIN;

    void Init(int returnLevel, Player* p);
    void SetList(Player* p);
    // The resident a statuette's flags bring, or 0 for none.
    static int ResidentFor(int flags);
    static bool Offerable(const LootDef* def);
    // Offers the selected statuette: true when the Aldrene took it.
    bool Offer(Player* p);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle PanelRect(const Player* p, float scale) const;
};
