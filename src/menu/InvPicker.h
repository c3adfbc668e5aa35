#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"

class Character;
class InvLoot;
class LootDef;
class Player;

// The item grid of one player: the inventory slots that fit a picker
// category, a cursor over them, the chosen item's details beside the grid.
// Accept equips into the equipment slot that opened it, opens the item
// options, or (from the options) starts a slot-choosing pick mode of the
// equipment page. Its static drawers also draw the store and the smith's and
// alchemist's grids.
class InvPicker {
public:
    static constexpr int CATEGORY_HELM = 0, CATEGORY_ARMOR = 1, CATEGORY_GLOVES = 2, CATEGORY_BOOTS = 3,
                         CATEGORY_WEAPON = 4, CATEGORY_SHIELD = 5, CATEGORY_CONSUMABLE = 6, CATEGORY_BLACKSMITH = 7,
                         CATEGORY_KEYS = 8, CATEGORY_SPELLS = 9, CATEGORY_ARROWS = 10, CATEGORY_RINGS = 11,
                         CATEGORY_USABLE = 12, CATEGORY_ALL = 13, CATEGORY_OFFERINGS = 14,
                         CATEGORY_INCANTATIONS = 15, CATEGORY_CHARMS = 16, CATEGORY_TRANSMUTATION = 17,
                         CATEGORY_RUNES = 18, CATEGORY_BOLTS = 19, CATEGORY_BULLETS = 20,
                         CATEGORY_USABLE_CONSUMABLES = 21, CATEGORY_SHIELD_OR_BULLETS = 22,
                         CATEGORY_LOADOUT_ITEMS = 23, CATEGORY_ALL_ARMOR = 24, CATEGORY_MAGIC = 25, CATEGORY_MENU = 26,
                         CATEGORY_ALL_RINGS = 27, TOTAL_CATEGORIES = 28;
    // The list category a store passes to the list drawer.
    static constexpr int LIST_STORE = -1;
    static constexpr int PAGE_LIST = 0, PAGE_STATS = 1, PAGE_INFO = 2, PAGE_UPGRADES = 3;
    static constexpr int WORD_WRAP = 26, colW = 220, infoW = 200;
    static constexpr int COLUMNS = 4;
    static constexpr float CELL = 56, WINDOW = 280;

    // Indices of the picker's text table.
    static constexpr int STRING_WEAP_ATTACK = 17, STRING_WEAP_SCL_STR = 18, STRING_WEAP_SCL_MAG = 20,
                         STRING_WEAP_SCL_WIS = 21, STRING_WEIGHT = 28, STRING_SCL_S = 30, STRING_SCL_E = 35,
                         STRING_SCL_N = 36, STRING_NO_MATERIAL = 77, STRING_SELECT = 79, STRING_UNEQUIP = 80,
                         STRING_INFO = 81, STRING_CLOSE = 82, STRING_DESCRIPTION = 83, STRING_EQUIP = 84,
                         STRING_BUY = 95, STRING_MAGIC_COST = 96, STRING_REQ_WEAP_TYPE_DAGGER = 105,
                         STRING_REQ_WEAP_TYPE_LAST = 129, STRING_CLASS = 130, STRING_MAGIC_CLASS = 131,
                         STRING_PRAYER_CLASS = 132, STRING_SHIELD_BUCKLER = 133, STRING_ARMOR = 137,
                         STRING_NO_STOCK = 140, STRING_LIGHT_ARMOR = 144, STRING_SELL = 148,
                         STRING_TOGGLE_1H_2H = 155, STRING_INVENTORY = 149, STRING_A_INVENTORY = 160,
                         TOTAL_STRINGS = 161;
    inline static std::array<std::string, TOTAL_STRINGS> strs{};

    explicit InvPicker(Player* owner = nullptr) : p(owner) {}

    Player* p = nullptr;
    bool active = false;
    float alpha = 0;
    int category = 0;
    std::vector<int> items;
    int selItem = 0;
    std::vector<float> itemAlpha;
    float scroll = 0;
    int pickModeInvIdx = -1;
    int page = PAGE_INFO;

    // Builds the text table (after the strings load).
    static void Init();
    // Whether an item fits a picker category.
    static bool Fits(int category, const LootDef& d);
    // The grade letter's table index for a scaling value.
    static int GradeIdx(float scaling);

    void Reset();
    // Rebuilds the list after the slots changed (an item used up, sold,
    // given, dropped or gained), keeping the cursor where it still fits.
    void Refresh();
    void Activate(int category, int invIdx);
    void Activate(int category, const InvLoot* selLoot);
    void CreateList(const InvLoot* selLoot);
    const InvLoot* GetSelectedLoot() const;
    int GetSelectedInvIdx() const;
    int GetItemCount() const { return static_cast<int>(items.size()); }
    // Whether the category is one of the inventory screen's page lists.
    static bool IsPageList(int category);

    // From the item options' equip: the pick mode for the item under the cursor.
    void InitPickMode(Character* c);
    // Clears what no longer suits a loadout before `def` goes into its `slot`.
    static void ProcessLoadoutChange(Character* c, int loadout, int slot, const LootDef& def);

    void Update();
    void Draw(float scale, Rectangle rect);
    // Where the picker draws inside the inventory window `rect`: its panel
    // (a list slides in from the left as it fades in; the settings page takes
    // the window's own place) and its help bar, as wide as the window, under
    // the panel.
    static Rectangle PanelRect(int category, int menuLevel, Rectangle rect, float fade, float scale);
    static Rectangle HelpBarRect(Rectangle rect, Rectangle panel, float scale);
    // The item information pane beside the list, inside the inventory window.
    static Rectangle InfoRect(Rectangle window, Rectangle list, Rectangle panel, float scale);

    // The shared drawers. `defs` and `counts` are the entries shown; `sel`
    // the cursor; `listCategory` -1 for a store's list.
    static void DrawList(Player* p, Rectangle panel, const std::vector<const LootDef*>& defs,
                         const std::vector<int>& counts, const std::vector<bool>& equipped,
                         const std::vector<float>& highlight, float scroll, int listCategory, float alpha,
                         float scale, float yShift, int* hoverSel);
    // The store's price box: the amount and whether the buyer can pay it.
    struct Price {
        int amount = 0;
        bool affordable = true;
    };
    static void DrawItemInfo(Player* p, Rectangle at, const LootDef* def, const InvLoot* loot, int page, float alpha,
                             float scale, const Price* price = nullptr);
    // One line of the item information: a label, its value (right-aligned)
    // and the value's tone: plain, better or worse than what is worn, or a
    // requirement the player does not meet.
    static constexpr int TONE_PLAIN = 0, TONE_BETTER = 1, TONE_WORSE = 2, TONE_UNMET = 3;
    struct InfoLine {
        std::string label, value;
        int tone = TONE_PLAIN;
    };
    // The stat lines of a weapon (pages 1 and 3), shield, armour or magic;
    // empty for other items and for a weapon's description page.
    static std::vector<InfoLine> InfoLines(const Player* p, const LootDef& def, const InvLoot* loot, int page);
    // What the player wears in the place the item would take (the current
    // set's main weapon or off-hand shield, the armour piece of its kind).
    static const InvLoot* WornCounterpart(const Player* p, const LootDef& def);
    static void DrawLootDesc(const LootDef* def, Vector2 at, float descScroll, float alpha, float scale);
    static void DrawCategories(Player* p, Vector2 at, const std::vector<int>& categories, int selCategory,
                               float catScroll, float alpha, float scale, int* clicked);

private:
    void Accept(Character* c);
    void OpenOptions(Character* c);
    int SelectedEquipItem() const;
};
