#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/Types.h"
#include "menu/InvPicker.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerInvEquip.h"

class Aldrene;
class Character;
class LootDef;
class Player;
class CharEquipment;

// The 1024 inventory slots of one player, and the rules for adding,
// stacking, using up and quick-using items.
class PlayerInv {
public:
    static constexpr int TOTAL_SLOTS = 1024;
    // Ordinary items are refused once this many slots are taken.
    static constexpr int ITEM_LIMIT = TOTAL_SLOTS - 50;
    static constexpr int STACK_LIMIT = 99, AMMO_STACK_LIMIT = 999;

    // Pages of the inventory screen.
    static constexpr int CATEGORY_EQUIP = 0, CATEGORY_CONSUMABLES = 1, CATEGORY_MAGIC = 2, CATEGORY_ARMOR = 3,
                         CATEGORY_WEAPONS = 4, CATEGORY_RINGS = 5, CATEGORY_KEYS = 6, CATEGORY_BLACKSMITH = 7,
                         CATEGORY_RUNES = 8, CATEGORY_SETTINGS = 9, TOTAL_CATEGORIES = 10;
    // Slot-choosing modes of the equipment page.
    static constexpr int PICK_NONE = 0, PICK_HELM = 1, PICK_ARMOR = 2, PICK_BOOTS = 3, PICK_GLOVES = 4,
                         PICK_WEAPON = 5, PICK_SHIELD = 6, PICK_CHARM = 7, PICK_ARROWS = 8, PICK_SPELLS = 9,
                         PICK_INCANTATION = 10, PICK_CONSUMABLE = 11, PICK_RING = 12, PICK_OFFHAND = 13,
                         PICK_LOADOUT_ITEM = 14;

    explicit PlayerInv(Player* owner = nullptr) : p(owner), invPicker(owner), invEquip(owner) {}

    Player* p = nullptr;
    std::array<std::optional<InvLoot>, TOTAL_SLOTS> inventory;
    bool needsRefreshEquipped = false;
    // The ring slot under the equipment page's cursor (-1 none): a candidate
    // ring shown there replaces it in the stat comparison.
    int ringCursorSlot = -1;

    // The inventory screen.
    bool active = false;
    float alpha = 0;
    int selCategory = 0, selItem = 0;
    int pickMode = 0;
    Vector2 selVector;
    float descScroll = 0;
    std::array<float, TOTAL_CATEGORIES> catAlpha{};
    std::array<float, PlayerInvEquip::TOTAL_ITEMS> itemAlpha{};
    InvPicker invPicker;
    PlayerInvEquip invEquip;
    // The middle text of the help bar (a picker text index, 0 none).
    int helpMiddle = 0;

    // The screen per frame (every active player) and its drawing.
    void Update();
    void Draw(float scale);
    Rectangle WindowRect(float scale) const;
    void DrawCategoryHeading(Rectangle rect, float alpha, float scale);
    // Activates the current page's list.
    void InitCategory();
    void UpdatePick(Character* c);
    // Closes the screen at once (a dialog or a death).
    void CloseScreen();

    void Reset();
    void CopyFrom(const PlayerInv& other);

    // Slot index, or -1 when refused (full, or past the item limit).
    int Add(const InvLoot& loot, bool autoSelect, int count);
    bool HasRoom(const InvLoot& loot, int count) const;
    int Match(const InvLoot& loot) const;
    int Occupied() const;

    // Uses one of the slot's stack; true when the slot was emptied.
    bool RemoveConsumable(int idx, Character* c, bool removeAldreneItems);
    // Takes n from a slot (sold, dropped, given or offered), emptying it at
    // 0; true when the slot was emptied.
    bool TakeFromSlot(int idx, int n);
    // An open picker's list follows a slot that was emptied or filled.
    void UpdateInventoryPicker() { invPicker.Refresh(); }
    void SelectNextConsumable(Character* c);
    // Steps the quick-row selection one way (dir -1 left, +1 right) through
    // the ring of twelve positions; true when the selection changed.
    bool StepQuickRow(int dir);

    // Uses the selected (or picked) item.
    void FireUseItem(Character* c);
    void FireUseItem(Character* c, Vector2 loc, Vector2 straj);
    // Runs a consumable's effect; true when the item is used up by it.
    bool UseConsumableEffect(const LootDef& def, Character* c);

    void UpdateRunes(const InvLoot* invLoot);
    void RefreshEquipped() { needsRefreshEquipped = true; }
    void UpdateEquipped();

    int GetBlackPearlCount() const { return PearlCount(14); }
    int GetGrayPearlCount() const { return PearlCount(27); }
    bool UseBlackPearl(int n) { return UsePearl(14, n); }
    bool UseGrayPearl(int n) { return UsePearl(27, n); }
    int GetMaterialDefCount(int category, int catalogIdx) const;
    bool UseMaterialDef(int category, int catalogIdx);

    bool HasKey(const std::string& key) const;
    std::string GetKeyName(const std::string& key);
    void RemoveKeys();
    bool HasInvItem(const std::string& key) const;

    int GetEquippedCreed() const;
    int GetEquippedCreedusable() const;
    int GetSlottedCreed() const;
    // The Aldrene the character stands in when a dark offering would
    // desecrate it: claimed for a creed the player has no rank in, and not a
    // wayside shrine. Else null.
    Aldrene* DesecrableAldrene(const Character* c) const;

    int Get1HInvIdx();
    const LootDef* GetLootFromIdx(int slot) const;
    static int LoadoutItemToLoadoutIdx(int item);
    static int LoadoutItemToSlotIdx(int item);
    static int LoadoutItemFromPoint(int column, int row);

private:
    void AcceptEquipItem(Character* c);
    void TakeOff(Character* c);
    int PearlCount(int flags) const;
    bool UsePearl(int flags, int n);
    bool Exempt(const LootDef& def) const;
    CharEquipment* Equip() const;
    const InvLoot* Slot(int idx) const {
        return idx >= 0 && idx < TOTAL_SLOTS && inventory[idx] ? &*inventory[idx] : nullptr;
    }
};
