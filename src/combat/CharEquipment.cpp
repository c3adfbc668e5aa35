#include "combat/CharEquipment.h"

#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "shell/Game1.h"

const LootDef* CharEquipment::GetMainWeapon() const {
    const EquippedLoot& s = Slot(LOADOUT_WEAPON);
    if (!Game1::lootCatalog || s.category != LootCatalog::CATEGORY_WEAPON)
        return nullptr;
    return Game1::lootCatalog->GetLoot(LootCatalog::CATEGORY_WEAPON, s.catalogIdx);
}
const LootDef* CharEquipment::GetOffhandWeapon() const {
    const EquippedLoot& s = Slot(LOADOUT_SHIELD);
    if (!Game1::lootCatalog || s.catalogIdx < LOADOUT_OFFHAND_WEAP_IDX)
        return nullptr;
    return Game1::lootCatalog->GetLoot(LootCatalog::CATEGORY_WEAPON, s.catalogIdx - LOADOUT_OFFHAND_WEAP_IDX);
}
bool CharEquipment::HasSwordShieldLoadout(int idx) const {
    // AWAITS(equipment): bows, crossbows, staves, flintlocks and torches cannot hold a shield
    return idx == 0 || idx == 1;
}
bool CharEquipment::IsContentLoaded() const {
    // AWAITS(equipment): whether every armour and appearance sheet is loaded
    return true;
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
