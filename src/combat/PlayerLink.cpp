#include "combat/PlayerLink.h"

#include "character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "player/InvLoot.h"
#include "player/Player.h"
#include "player/PlayerInv.h"
#include "player/PlayerMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"

int PlayerLink::Equippable(const Character& c, const LootDef& def) {
    Player* p = GetPlayer(c);
    return p ? p->stats.Equippable(&def, -1) : LootDef::EQUIPPABLE_TRUE;
}

int PlayerLink::GetChallenge(const Character& c, int category) {
    Player* p = GetPlayer(c);
    return p ? p->challenge.Active(category) : -1;
}

namespace {
const InvLoot* Inv(const Character& c, int invIdx) {
    Player* p = PlayerLink::GetPlayer(c);
    if (!p || invIdx < 0 || invIdx >= PlayerInv::TOTAL_SLOTS || !p->playerInv.inventory[invIdx])
        return nullptr;
    return &*p->playerInv.inventory[invIdx];
}
}  // namespace

bool PlayerLink::InvValid(const Character& c, int invIdx) {
    return Inv(c, invIdx) != nullptr;
}

int PlayerLink::InvCount(const Character& c, int invIdx) {
    const InvLoot* l = Inv(c, invIdx);
    return l ? l->count : 0;
}

bool PlayerLink::InvElemental(const Character& c, int invIdx) {
    const InvLoot* l = Inv(c, invIdx);
    return l && l->elemental > 0;
}

bool PlayerLink::InvLootRef(const Character& c, int invIdx, int& category, int& catalogIdx) {
    const InvLoot* l = Inv(c, invIdx);
    category = l ? l->category : -1;
    catalogIdx = l ? l->catalogIdx : -1;
    return l && l->catalogIdx >= 0;
}

int PlayerLink::AddToInventory(const Character& c, int category, int catalogIdx, int count, bool canDupe) {
    Player* p = GetPlayer(c);
    const LootDef* d = Game1::lootCatalog ? Game1::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
    if (!p || !d)
        return -1;
    InvLoot loot;
    loot.InitFromName(d->name);
    if (!canDupe) {
        int found = p->playerInv.Match(loot);
        if (found >= 0)
            return found;
    }
    return p->playerInv.Add(loot, false, count);
}

void PlayerLink::RefreshEquipped(const Character& c) {
    if (Player* p = GetPlayer(c))
        p->playerInv.RefreshEquipped();
}

Player* PlayerLink::GetPlayer(const Character& c) {
    return PlayerMgr::Get(c.playerIdx);
}

float PlayerLink::GetHP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? static_cast<float>(p->stats.GetHP()) : 100.0f;
}

float PlayerLink::GetSP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetSP() : 100.0f;
}

float PlayerLink::GetMP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetMP() : 100.0f;
}

int PlayerLink::GetLevel(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.level : 0;
}

float PlayerLink::GetCappedStat40(const Character& c, int stat) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetCappedStat40(stat) : 0.0f;
}

float PlayerLink::GetDropRate(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetDropRate() : 0.0f;
}

float PlayerLink::GetMaxEquipWeight(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetMaxEquipWeight() : 30.0f;
}

bool PlayerLink::MainAldreneBonus(int kind) {
    Player* p = GameStateManager::GetMainPlayer();
    return p && kind >= 0 && kind < static_cast<int>(p->aldreneBonus.size()) && p->aldreneBonus[kind];
}

int PlayerLink::GetOrul(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->orul : 0;
}

float PlayerLink::GetCorruption(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? static_cast<float>(p->corruption) : 0.0f;
}

bool PlayerLink::IsOrulCharacter(const Character& c) {
    return PlayerMgr::IsOrulCharacter(const_cast<Character*>(&c));
}

float PlayerLink::MagicScaled(const Character& c, float value, int scale) {
    return Magic::GetScaledValue(value, static_cast<int>(GetCappedStat40(c, STAT_MAG)),
                                 static_cast<int>(GetCappedStat40(c, STAT_WIS)), scale, MainAldreneBonus(1),
                                 MainAldreneBonus(4));
}

float PlayerLink::ItemValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx) {
    // The inventory item counts its upgrades; a slot without one (an NPC's
    // gear) answers the catalog's value.
    if (const InvLoot* l = Inv(c, invIdx); l && l->category == category && l->catalogIdx == catalogIdx)
        return l->GetValue(valueIdx, GetPlayer(c));
    const LootDef* d = Game1::lootCatalog ? Game1::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
    return d ? d->Value(valueIdx) : 0.0f;
}

float PlayerLink::ItemScaledValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx,
                                  bool twoHanded) {
    Player* p = GetPlayer(c);
    if (const InvLoot* l = Inv(c, invIdx); p && l && l->category == category && l->catalogIdx == catalogIdx)
        return l->GetScaledValue(valueIdx, p, p->stats, twoHanded, nullptr);
    return ItemValue(c, category, catalogIdx, invIdx, valueIdx);
}
