#pragma once

class Character;
class LootDef;

// What a character wears and wields: loadouts of weapon slots, worn armour.
class CharEquipment {
public:
    Character* c = nullptr;

    bool active = false;
    int loadoutIdx = 0;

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
