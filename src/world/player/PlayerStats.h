#pragma once
#include <array>
#include <string>
#include <vector>

#include "content/SkillTree.h"
#include "platform/Types.h"

class Player;
class LootDef;
class InvLoot;
class CharEquipment;
class Texture2D;

// The character sheet of one player: level, skill-tree unlocks and the six
// base stats and item-class ranks derived from them, with the formulas that
// turn them into pools, carrying capacity and the right to equip an item.
class PlayerStats {
public:
    static constexpr int STAT_STR = 0, STAT_END = 1, STAT_DEX = 2, STAT_WILL = 3, STAT_MAG = 4, STAT_WIS = 5;
    static constexpr int TOTAL_STATS = 6;
    static constexpr int STAT_ITEM_FIND = 99;
    static constexpr int STAT_CAP = 50;
    static constexpr int PAGE_MAIN = 0, PAGE_STATS = 1, PAGE_DEF = 2, TOTAL_PAGES = 3;
    static constexpr int MAX_TREE_UNLOCKS = SkillTree::MAX_TREE_UNLOCKS;
    static constexpr int TOTAL_ITEM_CLASSES = 30;
    static constexpr int TOTAL_CLASS_UNLOCKS = 2;

    // Item classes asked for by items (skill-node types).
    static constexpr int CLASS_SWORD = 0, CLASS_MACE = 2, CLASS_DAGGER = 3, CLASS_SHIELD = 5,
                         CLASS_GREAT_HAMMER = 8, CLASS_WHIP = 9, CLASS_STAFF = 10, CLASS_BOW = 11,
                         CLASS_CROSSBOW = 12, CLASS_POLEAXE = 14, CLASS_ARMOR = 16, CLASS_PRAYER = 25,
                         CLASS_MAGIC = 26, CLASS_WAND = 27, CLASS_LIGHT_ARMOR = 28;

    static constexpr int TOTAL_STRS = 48;
    static constexpr int STR_NAME = 0, STR_LEVEL = 1, STR_EQUIP_LOAD = 2, STR_MAIN = 30, STR_STATS = 31,
                         STR_DEFENSE = 32, STR_CREED = 33, STR_NO_CREED = 34, STR_DROP_RATE = 44,
                         STR_ARDOUR_LEVEL = 45, STR_LV = 46, STR_PR = 47;
    // The sheet's texts, looked up once the strings are loaded.
    inline static std::array<std::string, TOTAL_STRS> strs{};
    static void Init();

    explicit PlayerStats(Player* owner = nullptr) : p(owner) { Reset(); }

    Player* p = nullptr;
    int level = 1;
    std::array<int, MAX_TREE_UNLOCKS> treeUnlocks{};
    std::array<int, TOTAL_CLASS_UNLOCKS> classUnlocks{};
    std::array<int, TOTAL_STATS> stat{};
    std::array<int, TOTAL_ITEM_CLASSES> itemClass{};

    // Sheet display state.
    bool active = false;
    float alpha = 0;
    int page = PAGE_MAIN;
    std::array<float, TOTAL_PAGES> pageAlpha{};
    bool percentMode = false;
    // Where the page tabs were last drawn: a click there selects the page
    // (read in the update, so no click is lost between two draws).
    std::array<Rectangle, TOTAL_PAGES> tabRect{};

    void Reset();
    void UpdateStats();
    // Copies the saved part (level, classes, unlocks) and recomputes.
    void CopyFrom(const PlayerStats& other);
    // The same copy without recomputing (a preview sheet).
    void InitFrom(const PlayerStats& other);
    bool HasUnlock(int node) const;
    // Whether the skill-tree node can be unlocked with these stats.
    static bool GetCanUnlock(int node, const PlayerStats& stats, bool hasUnlocks);

    int GetEquipAdjustedStat(int s, const InvLoot* replaceLoot = nullptr) const;
    // Softened above the cap of 50: a tenth (capped) or a half (lightly) of the excess.
    static float Cap(float v) { return v > STAT_CAP ? STAT_CAP + 0.1f * (v - STAT_CAP) : v; }
    static float LightCap(float v) { return v > STAT_CAP ? STAT_CAP + 0.5f * (v - STAT_CAP) : v; }
    float GetCappedStat40(int s, const InvLoot* replaceLoot = nullptr) const;
    float GetLightlyCappedStat40(int s, const InvLoot* replaceLoot = nullptr) const;
    float GetLightlyCappedMaxStat40(int a, int b) const;
    float GetLightlyCappedMinStat40(int a, int b) const;
    float GetCappedMinStat40(int a, int b) const;

    int GetHP() const;
    float GetSP() const;
    float GetMP() const;
    float GetMaxEquipWeight(const InvLoot* replaceLoot = nullptr) const;
    float GetDropRate() const;
    float GetDropRate(const InvLoot* candidate) const;

    // 2 equippable, 1 two-handed only, 0 not. checkClass -1 tests the class
    // and the element rule, 0 only the class, 1 only the element.
    int Equippable(const LootDef* def, int checkClass = -1) const;

    // The sheet's page keys, percent toggle and fades.
    void Update(float frameTime);

    // The sheet's layout: a 260 x 424 panel, lines 34 apart below (20, 76).
    static constexpr float SHEET_W = 260, SHEET_H = 424, LINE_X = 20, LINE_Y = 76, LINE_STEP = 34, VALUE_X = 210;
    static constexpr float HINT_Y = 350, TABS_X = 80, TABS_STEP = 48, TABS_Y = 24;
    // The page tabs' interface icons.
    static constexpr int TAB_ICONS[TOTAL_PAGES] = {18, 24, 19};
    // The icon beside a creed level.
    static constexpr int CREED_LEVEL_ICON = 51;

    // One line of a sheet page: a label and a value, each in its colour.
    struct SheetLine {
        static constexpr int KIND_VALUE = 0, KIND_NAME = 1, KIND_CREED = 2;
        int kind = KIND_VALUE;
        int row = 0;
        int label = STR_NAME;   // index into strs
        std::string value;
        Color labelColor{1, 1, 1, 1}, valueColor{1, 1, 1, 1};
        int creed = 0;          // the creed frame's creed (0 none) and its level
    };
    // The lines of a page as the sheet shows them: against `candidate` (the
    // item under the picker's cursor, or none), or, in comparison mode, the
    // owner's comparison sheet against this one.
    std::vector<SheetLine> GetPageLines(int pg, const InvLoot* candidate, bool compareMode) const;
    // Whether the owner's in-world menu shows the skill tree or its confirm
    // (the sheet then previews the purchase).
    bool InCompareMode() const;
    // The sheet's panel for an inventory window: left of it, xSplit further.
    static Rectangle PanelRect(Rectangle invRect, float scale, float xSplit);
    // Draws the sheet beside the inventory window (or the menu panel).
    void Draw(float a, float scale, Rectangle invRect, float xSplit);
    // The skill-tree menu's panel: the picture, the cancel and confirm texts
    // and the sheet (in comparison mode) beside it at statsAlpha.
    void DrawLevelUp(float a, int selected, float rotation, Texture2D* target, float statsAlpha, Rectangle rect,
                     float scale);
    // Whether the owner's character wears a ring of this flag.
    bool WearsRing(int flag) const;

private:
    // The worn equipment of the owner's character, or none.
    const CharEquipment* Equipment() const;
    int ItemBonus(const LootDef* def, int s) const;
    int SlotBonus(int category, int catalogIdx, int s, bool needFullyEquippable) const;
    int WornRingBonus(int s, int skipSlot, int skipCatalogIdx) const;
    int WornArmorBonus(int s) const;
    // The active loadout's main weapon's attack figure for a sheet, or -1
    // without a main weapon.
    float AttackFigure(const PlayerStats& sheet, const InvLoot* candidate) const;
    bool AnyStatAbove(const PlayerStats& other) const;
};
