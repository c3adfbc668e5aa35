#include "combat/PlayerLink.h"

#include "character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "player/PlayerMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"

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

Player* PlayerLink::GetPlayer(const Character& c) {
    return PlayerMgr::Get(c.playerIdx);
}

float PlayerLink::GetHP(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerStats.GetHP()
    return 100;
}

float PlayerLink::GetSP(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerStats.GetSP()
    return 100;
}

float PlayerLink::GetMP(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerStats.GetMP()
    return 100;
}

int PlayerLink::GetLevel(const Character& c) {
    (void)c;
    // AWAITS(player): the player's level
    return 0;
}

float PlayerLink::GetCappedStat40(const Character& c, int stat) {
    (void)c;
    (void)stat;
    // AWAITS(player): PlayerStats.GetCappedStat40(stat)
    return 0;
}

float PlayerLink::GetDropRate(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerStats.GetDropRate()
    return 25;
}

float PlayerLink::GetMaxEquipWeight(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerStats.GetMaxEquipWeight(null)
    return 35;
}

bool PlayerLink::MainAldreneBonus(int kind) {
    (void)kind;
    // AWAITS(player): the main player's aldreneBonus[kind]
    return false;
}

int PlayerLink::GetOrul(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->orul : 0;
}

float PlayerLink::GetCorruption(const Character& c) {
    (void)c;
    // AWAITS(player): the player's corruption
    return 0;
}

bool PlayerLink::IsOrulCharacter(const Character& c) {
    (void)c;
    // AWAITS(player): PlayerMgr.IsOrulCharacter(c)
    return false;
}

float PlayerLink::MagicScaled(const Character& c, float value, int scale) {
    return Magic::GetScaledValue(value, static_cast<int>(GetCappedStat40(c, STAT_MAG)),
                                 static_cast<int>(GetCappedStat40(c, STAT_WIS)), scale, MainAldreneBonus(1),
                                 MainAldreneBonus(4));
}

float PlayerLink::ItemValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx) {
    (void)c;
    (void)invIdx;
    const LootDef* d = Game1::lootCatalog ? Game1::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
    // AWAITS(player): InvLoot.GetValue(valueIdx, player) of the inventory item, upgrades counted
    return d ? d->Value(valueIdx) : 0.0f;
}

float PlayerLink::ItemScaledValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx,
                                  bool twoHanded) {
    (void)twoHanded;
    // AWAITS(player): InvLoot.GetScaledValue(valueIdx, player, stats, twoHanded)
    return ItemValue(c, category, catalogIdx, invIdx, valueIdx);
}
