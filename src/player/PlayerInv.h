#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/Types.h"
#include "player/InvLoot.h"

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

    explicit PlayerInv(Player* owner = nullptr) : p(owner) {}

    Player* p = nullptr;
    std::array<std::optional<InvLoot>, TOTAL_SLOTS> inventory;
    bool needsRefreshEquipped = false;
    // The ring slot under the equipment page's cursor (-1 none): a candidate
    // ring shown there replaces it in the stat comparison.
    int ringCursorSlot = -1;

    // Inventory screen state (the screen itself arrives with the menus).
    bool active = false;
    float alpha = 0;
    int selCategory = 0, selItem = 0;
    int pickMode = 0;

    void Reset();
    void CopyFrom(const PlayerInv& other);

    // Slot index, or -1 when refused (full, or past the item limit).
    int Add(const InvLoot& loot, bool autoSelect, int count);
    bool HasRoom(const InvLoot& loot, int count) const;
    int Match(const InvLoot& loot) const;
    int Occupied() const;

    // Uses one of the slot's stack; true when the slot was emptied.
    bool RemoveConsumable(int idx, Character* c, bool removeAldreneItems);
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
    int PearlCount(int flags) const;
    bool UsePearl(int flags, int n);
    bool Exempt(const LootDef& def) const;
    CharEquipment* Equip() const;
    const InvLoot* Slot(int idx) const {
        return idx >= 0 && idx < TOTAL_SLOTS && inventory[idx] ? &*inventory[idx] : nullptr;
    }
};
