#pragma once
#include <string>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "player/InvLoot.h"

// The buy and sell confirm over the store: for a stackable item the count
// is chosen first, then confirmed in a second step.
class BuyYouSure : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;

    BuyYouSure();

    LootDef lootDef;
    InvLoot invLoot;
    int cost = 0;
    int count = 1;
    std::string lines;
    int storeMode = 0;
    int sellInvIdx = -1;
    bool countBuyConfirm = false;
    float countBuyConfirmFrame = 0;

    void InitBuy(Player* p, const LootDef& def, const InvLoot& loot, int cost, int storeMode);
    void InitSell(Player* p, const LootDef& def, const InvLoot& loot, int sellInvIdx, int cost, int storeMode);
    // Consumables and materials are bought, sold and dropped by quantity.
    static bool Stackable(const LootDef& def);
    // The largest count the gold and the room allow (buying) or the stack (selling).
    bool CanRaise(const Player* p) const;
    // The last step: true when the trade was made.
    bool Complete(Player* p);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle BoxRect(const Player* p, float scale) const;

private:
    bool Moving() const { return countBuyConfirmFrame > 0 && countBuyConfirmFrame < 1; }
};
