#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/Types.h"

class Character;
class LootDef;
class MonsterDef;

// What a character wears and wields: four armour slots, two switchable
// loadout sets of three slots, six consumables, six incantations, four rings
// and the looks. Players fill it from their inventory; human NPC kinds from
// their kind's item names. Owns the appearance string that other players'
// characters arrive in; the save file's equipment record is EquipRecord.
class CharEquipment {
public:
    // One slot: an index into an item category (-1 empty), the category
    // (-1 unset) and the index of the item in the player's inventory (-1 none).
    struct EquippedLoot {
        int catalogIdx = -1;
        int category = -1;
        int invIdx = -1;

        // Fills the slot from an item key for a non-player ("" empties it;
        // category -1 takes the first category holding the name). A name not
        // in the catalog leaves the slot as it was.
        void SetForNPC(int category, std::string_view item);
        // Players: takes the inventory entry and its item.
        void SetFromInventory(int invIndex, Character* c);
        void Remove(Character* c);
        // Players: finds the item of a key ("name" or "name/count"), adds it
        // to the inventory (a matching entry is reused unless canDupe) and wears it.
        void SetAndAddToInventory(int category, std::string_view item, Character* c, bool canDupe);
        void Clear() { catalogIdx = category = invIdx = -1; }

        bool operator==(const EquippedLoot&) const = default;
    };

    static constexpr int LOADOUT_TOTAL = 2;
    static constexpr int LOADOUT_ITEMS = 3;
    static constexpr int CONSUMABLE_TOTAL = 6;
    static constexpr int INCANTATION_TOTAL = 6;
    static constexpr int RING_TOTAL = 4;

    // Loadout slot meanings (by what the main hand holds).
    static constexpr int LOADOUT_WEAPON = 0;
    static constexpr int LOADOUT_SHIELD = 1, LOADOUT_CROSSBOW = 1, LOADOUT_ARROWS_1 = 1, LOADOUT_SPELL_1 = 1;
    static constexpr int LOADOUT_CHARM = 2, LOADOUT_BOLTS = 2, LOADOUT_ARROWS_2 = 2, LOADOUT_SPELL_2 = 2;
    // An off-hand slot value at or above this is a weapon: index value - 128.
    static constexpr int LOADOUT_OFFHAND_WEAP_IDX = 128;

    static constexpr int SELECTED_USE_CONSUMABLE = 0;
    static constexpr int SELECTED_USE_INCANTATION = 1;

    // Sizes of the appearance tables (hair styles, hair colours, beards, eye
    // colours, skins, body shapes) and of the creed list, which bound the
    // looks a stored or downloaded appearance may name.
    static constexpr int TOTAL_HAIR = 25;
    static constexpr int TOTAL_HAIR_COLOR = 18;
    static constexpr int TOTAL_BEARDS = 11;
    static constexpr int TOTAL_EYES = 10;
    static constexpr int TOTAL_SKINS = 14;
    static constexpr int TOTAL_SKIN_CLASSES = 2;
    static constexpr int TOTAL_CREEDS = 10;

    static constexpr int APPEARANCE_FIELDS = 14;
    static constexpr int APPEARANCE_LENGTH = 28;
    // A shorter string carries no looks; one of 26 to 27 carries no creed.
    static constexpr int APPEARANCE_MIN_LENGTH = 26;

    explicit CharEquipment(Character* owner = nullptr) : c(owner) {}

    Character* c = nullptr;

    EquippedLoot helm, armor, gloves, boots;
    std::array<std::array<EquippedLoot, LOADOUT_ITEMS>, LOADOUT_TOTAL> loadout{};
    int loadoutIdx = 0;
    std::array<EquippedLoot, CONSUMABLE_TOTAL> consumable{};
    std::array<EquippedLoot, INCANTATION_TOTAL> incantation{};
    std::array<EquippedLoot, RING_TOTAL> ring{};
    std::array<bool, LOADOUT_TOTAL> twoHanded{};

    int selConsumable = 0, selIncantation = 0, selectedUseRow = SELECTED_USE_CONSUMABLE;
    int useConsumable = -1, useIncantation = -1, useUseRow = -1, usePickerConsumableInvIdx = -1;

    int hair = 0, hairColor = 0, beard = 0, beardColor = 0, skinIdx = 0, skinClass = 0, eyeColor = 0;
    bool active = false;
    int propCreed = 0;

    // Empties every slot and puts the selections back to their start.
    void Reset();

    void SetForNPC(const MonsterDef& mDef);
    void CopyFrom(const CharEquipment& equip);
    void SetTwoHandeds();
    bool IsEquippedLoot(int s) const;
    bool IsContentLoaded() const;

    // The current set's slots.
    EquippedLoot& Slot(int slot) { return loadout[Clamp01(loadoutIdx)][slot]; }
    const EquippedLoot& Slot(int slot) const { return loadout[Clamp01(loadoutIdx)][slot]; }
    bool TwoHanded() const { return twoHanded[Clamp01(loadoutIdx)]; }

    // Catalog entries of slots; nullptr for an empty or out-of-range slot.
    static const LootDef* GetDef(int category, int catalogIdx);
    const LootDef* GetMainWeapon(int set) const;
    const LootDef* GetMainWeapon() const { return GetMainWeapon(loadoutIdx); }
    // The current set's off-hand weapon (slot 1 at or above 128), or nullptr.
    const LootDef* GetOffhandWeapon() const;
    // The current set's shield (slot 1 below 128), or nullptr.
    const LootDef* GetShield() const;
    const LootDef* GetArmorDef(int type) const;   // 0 helm, 1 armour, 2 gloves, 3 boots
    // Whether a worn ring has these flags.
    bool HasRing(int flag) const;

    bool HasSwordShieldLoadout() const { return HasSwordShieldLoadout(loadoutIdx); }
    bool HasSwordShieldLoadout(int idx) const;
    bool Crossbow() const;
    bool CanAttack(int attackIdx) const;
    bool CanOffhandAttack() const;
    bool CanBlock() const;
    bool CanBuff() const;
    float GetSpellCost(const Character* caster, int spellIdx) const;

    bool CanEquipLootInLoadoutSlot(int set, int slot, const LootDef& def) const;
    Point GetAvailableLoadoutSlot(const LootDef& def) const;
    Point GetNextAvailableLoadoutSlot(int set, int slot, const LootDef& def) const;
    Point GetPreviousAvailableLoadoutSlot(int set, int slot, const LootDef& def) const;

    // The 28-unit appearance string: 14 fields of two 16-bit code units each.
    std::u16string SerializeToString() const;
    void InitFromString(std::u16string_view s);
    static std::u16string Int16ToString(int value);
    static int StringToInt16(std::u16string_view s, int at);

    // Names the character code calls them by.
    const LootDef* GetOffhand() const;
    const LootDef* GetSlotItem(int slot) const;
    bool IsTwoHanding() const { return TwoHanded(); }
    bool HasSwordAndShield() const;
    // The kind's own equipment for NPC kinds.
    void SetFromKind();

private:
    static int Clamp01(int v) { return v == 1 ? 1 : 0; }
    bool IsPlayer() const;
    bool Equippable(const LootDef& def) const;
    bool HasAmmo(const EquippedLoot& slot) const;
};
