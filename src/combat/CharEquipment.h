#pragma once
#include <array>

class Character;
class LootDef;

// What a character wears and wields: loadouts of weapon slots, worn armour.
class CharEquipment {
public:
    Character* c = nullptr;

    // One slot: an index into an item category (-1 empty), the category
    // (-1 unset) and the index of the item in the player's inventory (-1 none).
    struct EquippedLoot {
        int catalogIdx = -1;
        int category = -1;
        int invIdx = -1;
    };
    static constexpr int LOADOUT_TOTAL = 2;
    static constexpr int LOADOUT_ITEMS = 3;
    static constexpr int CONSUMABLE_TOTAL = 6;
    static constexpr int LOADOUT_WEAPON = 0, LOADOUT_SHIELD = 1, LOADOUT_CHARM = 2;
    static constexpr int LOADOUT_OFFHAND_WEAP_IDX = 128;
    static constexpr int SELECTED_USE_CONSUMABLE = 0;

    bool active = false;
    int loadoutIdx = 0;
    EquippedLoot helm, armor, gloves, boots;
    std::array<std::array<EquippedLoot, LOADOUT_ITEMS>, LOADOUT_TOTAL> loadout{};
    std::array<EquippedLoot, CONSUMABLE_TOTAL> consumable{};
    std::array<bool, LOADOUT_TOTAL> twoHanded{};
    int selConsumable = 0, selectedUseRow = SELECTED_USE_CONSUMABLE;
    int skinClass = 0;

    // The current set's slots.
    EquippedLoot& Slot(int slot) { return loadout[loadoutIdx == 1 ? 1 : 0][slot]; }
    const EquippedLoot& Slot(int slot) const { return loadout[loadoutIdx == 1 ? 1 : 0][slot]; }
    bool TwoHanded() const { return twoHanded[loadoutIdx == 1 ? 1 : 0]; }
    // The current set's off-hand weapon (slot 1 at or above 128), or nullptr.
    const LootDef* GetOffhandWeapon() const;
    bool HasSwordShieldLoadout() const { return HasSwordShieldLoadout(loadoutIdx); }
    bool HasSwordShieldLoadout(int idx) const;
    // Whether every sheet needed to draw the character is loaded.
    bool IsContentLoaded() const;

    // The weapon in slot 0 of the active loadout: a real catalog weapon
    // below index 128, else null.
    const LootDef* GetMainWeapon() const;
    // The item in slot 1 of the active loadout (shield or off-hand weapon), null when empty.
    const LootDef* GetOffhand() const;
    // The spell or item in the given loadout slot, null when empty.
    const LootDef* GetSlotItem(int slot) const;
    // The active loadout is held in both hands.
    bool IsTwoHanding() const;
    // Some loadout pairs a sword with a shield.
    bool HasSwordAndShield() const;
    // The off hand holds a ranged weapon (crossbow, flintlock, wand) that may attack now.
    bool CanOffhandAttack() const;
    // Equipment that can block.
    bool CanBlock() const;
    // The kind's own equipment for NPC kinds.
    void SetFromKind();
};
