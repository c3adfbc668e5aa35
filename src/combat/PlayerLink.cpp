#include "combat/PlayerLink.h"

#include "character/Character.h"
#include "content/LootDef.h"

int PlayerLink::Equippable(const Character& c, const LootDef& def) {
    (void)c;
    (void)def;
    // AWAITS(player): PlayerStats.Equippable(def, -1) from the player's stat requirements
    return LootDef::EQUIPPABLE_TRUE;
}

int PlayerLink::GetChallenge(const Character& c, int category) {
    (void)c;
    (void)category;
    // AWAITS(player): the player's active challenge of that category
    return -1;
}

bool PlayerLink::InvValid(const Character& c, int invIdx) {
    return c.playerIdx >= 0 && invIdx >= 0 && invIdx < INVENTORY_SIZE;
}

int PlayerLink::InvCount(const Character& c, int invIdx) {
    if (!InvValid(c, invIdx))
        return 0;
    // AWAITS(player): the count of the inventory entry
    return 1;
}

bool PlayerLink::InvElemental(const Character& c, int invIdx) {
    (void)c;
    (void)invIdx;
    // AWAITS(player): whether the inventory item was made elemental
    return false;
}

bool PlayerLink::InvLootRef(const Character& c, int invIdx, int& category, int& catalogIdx) {
    category = -1;
    catalogIdx = -1;
    if (!InvValid(c, invIdx))
        return false;
    // AWAITS(player): the category and catalog index of the inventory entry
    return false;
}

int PlayerLink::AddToInventory(const Character& c, int category, int catalogIdx, int count, bool canDupe) {
    (void)c;
    (void)category;
    (void)catalogIdx;
    (void)count;
    (void)canDupe;
    // AWAITS(player): InvLoot.InitFromName, PlayerInv.Match and PlayerInv.Add
    return -1;
}

void PlayerLink::RefreshEquipped(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerInv.RefreshEquipped
}
