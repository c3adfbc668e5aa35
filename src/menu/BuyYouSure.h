#pragma once
#include <string>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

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
    // An answer given while the box fades between its steps, kept until it ends.
    bool heldAccept = false, heldCancel = false;

    void InitBuy(Player* p, const LootDef& def, const InvLoot& loot, int cost, int storeMode);
    void InitSell(Player* p, const LootDef& def, const InvLoot& loot, int sellInvIdx, int cost, int storeMode);
    // Consumables and materials are bought, sold and dropped by quantity.
    static bool Stackable(const LootDef& def);
    // The largest count the gold and the room allow (buying) or the stack (selling).
    bool CanRaise(const Player* p) const;
    // The last step: true when the trade was made.
    bool Complete(Player* p);
    // One fewer, one more (the Y and X keys, or a click on the box's arrows).
    void Lower(Player* p);
    void Raise(Player* p);

    // The quantity box of the buying and dropping confirms, centred at `at`:
    // arrows around the multiplication glyph and the count, each arrow with
    // the key that moves it. Returns the arrow clicked this frame (0 fewer,
    // 1 more) or -1.
    static int DrawQuantity(Player* p, Vector2 at, int count, float alpha, float scale, bool mouse);
    // The yes/no pair of a confirm driven by the mouse: hovering selects an
    // entry and a click accepts it.
    static void YesNoMouse(DialogMenuLevel& level, Player* p, Rectangle box, float y, float scale);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle BoxRect(const Player* p, float scale) const;

private:
    bool Moving() const { return countBuyConfirmFrame > 0 && countBuyConfirmFrame < 1; }
};
