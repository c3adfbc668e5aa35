#pragma once
#include <string>
#include <vector>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

// The store: a four-column grid of goods by category tab, in buy mode (an
// NPC's list) or sell mode (the player's own sellable items).
class Storefront : public DialogMenuLevel {
public:
    static constexpr int STORE_MODE_BUY = 0, STORE_MODE_SELL = 1;
    static constexpr float SELL_RATE = 0.1f;
    static constexpr int COLUMNS = 4;
    static constexpr float ROW_HEIGHT = 56, WINDOW = 280;
    // The store's two pages, the picker's: stats, and the item's description.
    static constexpr int PAGE_STATS = 1, PAGE_INFO = 2;
    // The height of the category strip above the grid.
    static constexpr float TAB_STRIP = 40;

    Storefront() { hijackDraw = hijackUpdate = true; }

    int storeMode = STORE_MODE_BUY;
    std::vector<std::string> loot;
    std::vector<int> categories;
    int selCategory = 0;
    std::vector<LootDef> lootDef;
    std::vector<InvLoot> invLoot;
    std::vector<int> sellInvIdx;
    std::vector<float> itemAlpha;
    float scroll = 0, catScroll = 0;
    int selItem = 0;
    int page = PAGE_STATS;
    int returnLevel = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;
    int buyCount = 1;

    void InitBuy(const std::vector<std::string>& loot, int returnLevel, Player* p);
    void InitSell(Player* p, int returnLevel);
    void SetLootFromCategory(Player* p);
    // The price of the selected entry: buying, the value in whole gold times
    // the count; selling, a tenth of it, rounded down.
    static int BuyPrice(const LootDef& def, int count);
    static int SellPrice(const LootDef& def, int count);
    // Whether an inventory item may appear in the sell list.
    static bool Sellable(const InvLoot& item, int slot, const Player* p);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle PanelRect(const Player* p, float scale) const;
    // The grid's panel (its cells start below the category strip).
    Rectangle ListRect(const Player* p, float scale) const;
    // Buys or sells the selected entry: the confirm opens when it can.
    void Accept(Player* p);
    // Whether the selected tab and page show the item's description.
    bool DescriptionShown() const;
    // The definition drawn for entry k.
    const LootDef* ShownDef(int k) const;

private:
    void SetBuyLootFromCategory(Player* p);
    void SetSellLootFromCategory(Player* p);
};
