#include "combat/CharEquipment.h"

const LootDef* CharEquipment::GetMainWeapon() const {
    // AWAITS(equipment): the weapon in slot 0 of the active loadout
    return nullptr;
}
const LootDef* CharEquipment::GetOffhand() const {
    // AWAITS(equipment): the item in slot 1 of the active loadout
    return nullptr;
}
const LootDef* CharEquipment::GetSlotItem(int) const {
    // AWAITS(equipment): the item in a slot of the active loadout
    return nullptr;
}
bool CharEquipment::IsTwoHanding() const {
    // AWAITS(equipment): the active loadout's two-handing flag
    return false;
}
bool CharEquipment::HasSwordAndShield() const {
    // AWAITS(equipment): looks for a sword-and-shield loadout
    return false;
}
bool CharEquipment::CanOffhandAttack() const {
    // AWAITS(equipment): the off-hand ranged weapon is loaded and allowed
    return false;
}
bool CharEquipment::CanBlock() const {
    // AWAITS(equipment): the equipment can block
    return false;
}
void CharEquipment::SetFromKind() {
    // AWAITS(equipment): equips the kind's weapon, shield and armour
}
