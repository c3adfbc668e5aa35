/*
 * Turns a character into its player record through playerIdx and reads or changes stats, inventory
 * entries and lost orul there. The queries go through GetPlayer or Item, whose null result makes
 * each caller choose its own fallback, so monsters can be asked the same questions as players.
 * Item values take two steps: WornItem first settles which item is meant, then the player's stats
 * are applied to it. Nothing is cached here, so each answer reflects the record at the time of the
 * call.
 */
#include "world/combat/PlayerLink.h"

#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/SkillTree.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

// A missing player also answers EQUIPPABLE_TRUE, so monsters are not held to item requirements.
int PlayerLink::Equippable(const Character& c, const LootDef& def) {
    Player* p = GetPlayer(c);
    // Item-class ranks come from the tree's nodes: a game without a tree
    // (a fixture) enforces no requirement.
    if (!p || SkillTree::nodes.empty())
        return LootDef::EQUIPPABLE_TRUE;
    return p->stats.Equippable(&def, -1);
}

int PlayerLink::GetChallenge(const Character& c, int category) {
    Player* p = GetPlayer(c);
    return p ? p->challenge.Active(category) : -1;
}


bool PlayerLink::InvValid(const Character& c, int invIdx) {
    return c.playerIdx >= 0 && invIdx >= 0 && invIdx < INVENTORY_SIZE && Item(c, invIdx) != nullptr;
}

int PlayerLink::InvCount(const Character& c, int invIdx) {
    const InvLoot* item = Item(c, invIdx);
    return item ? item->count : 0;
}

bool PlayerLink::InvElemental(const Character& c, int invIdx) {
    const InvLoot* item = Item(c, invIdx);
    return item && item->elemental > 0;
}

bool PlayerLink::InvLootRef(const Character& c, int invIdx, int& category, int& catalogIdx) {
    category = -1;
    catalogIdx = -1;
    const InvLoot* item = Item(c, invIdx);
    if (!item)
        return false;
    category = item->category;
    catalogIdx = item->catalogIdx;
    return true;
}

// Builds a named item, then stamps category and catalogIdx on it before Match and Add see it.
// Without canDupe a matching entry's index is returned at once, so Add does not run and count is
// not used. An unknown player or catalog item gives -1 with the inventory untouched.
int PlayerLink::AddToInventory(const Character& c, int category, int catalogIdx, int count, bool canDupe) {
    Player* p = GetPlayer(c);
    const LootDef* d = Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
    if (!p || !d)
        return -1;
    InvLoot item;
    item.InitFromName(d->name);
    item.category = category;
    item.catalogIdx = catalogIdx;
    if (!canDupe) {
        int match = p->playerInv.Match(item);
        if (match > -1)
            return match;
    }
    return p->playerInv.Add(item, false, count);
}

void PlayerLink::RefreshEquipped(const Character& c) {
    if (Player* p = GetPlayer(c))
        p->playerInv.RefreshEquipped();
}

// Checks the range before indexing, then whether the slot is filled. The pointer refers into the
// player's own inventory: the caller does not own it, and should not keep it across inventory
// changes.
const InvLoot* PlayerLink::Item(const Character& c, int invIdx) {
    Player* p = GetPlayer(c);
    if (!p || invIdx < 0 || invIdx >= INVENTORY_SIZE || !p->playerInv.inventory[invIdx])
        return nullptr;
    return &*p->playerInv.inventory[invIdx];
}

Player* PlayerLink::GetPlayer(const Character& c) {
    return PlayerMgr::Get(c.playerIdx);
}

float PlayerLink::GetHP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? static_cast<float>(p->stats.GetHP()) : 100;
}

float PlayerLink::GetSP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetSP() : 100;
}

float PlayerLink::GetMP(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetMP() : 100;
}

int PlayerLink::GetLevel(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.level : 0;
}

float PlayerLink::GetCappedStat40(const Character& c, int stat) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetCappedStat40(stat) : 0;
}

float PlayerLink::GetDropRate(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetDropRate() : 25;
}

float PlayerLink::GetMaxEquipWeight(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->stats.GetMaxEquipWeight(nullptr) : 35;
}

bool PlayerLink::MainAldreneBonus(int kind) {
    return kind >= 1 && kind <= 8 && PlayerMgr::GetMainPlayer()->aldreneBonus[kind];
}

int PlayerLink::GetOrul(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? p->orul : 0;
}

float PlayerLink::GetCorruption(const Character& c) {
    Player* p = GetPlayer(c);
    return p ? static_cast<float>(p->corruption) : 0;
}

// The const_cast is there because PlayerMgr takes a plain Character pointer; the character object
// itself must not be a const one.
bool PlayerLink::IsOrulCharacter(const Character& c) { return PlayerMgr::IsOrulCharacter(const_cast<Character*>(&c)); }

void PlayerLink::RecoverOrul(const Character& c) { PlayerMgr::RecoverOrul(const_cast<Character*>(&c)); }

// The capped stats are cut to whole numbers, so 12.9 counts as 12. Both bonuses come from the main
// player, even when c belongs to the partner.
float PlayerLink::MagicScaled(const Character& c, float value, int scale) {
    return Magic::GetScaledValue(value, static_cast<int>(GetCappedStat40(c, STAT_MAG)),
                                 static_cast<int>(GetCappedStat40(c, STAT_WIS)), scale, MainAldreneBonus(1),
                                 MainAldreneBonus(4));
}

// The worn item's inventory entry when it names the same item; otherwise a
// fresh copy of the catalog item (no upgrades), so a stale slot never reads
// another item's upgrades.
namespace {
// Returns a copy, so nothing done to the result reaches the inventory. A null inv takes the same
// path as a slot that now holds something else.
InvLoot WornItem(const InvLoot* inv, int category, int catalogIdx) {
    if (inv && inv->category == category && inv->catalogIdx == catalogIdx)
        return *inv;
    InvLoot item;
    item.category = category;
    item.catalogIdx = catalogIdx;
    item.upgrade = 0;
    return item;
}
}  // namespace

// Without a player there are no upgrades to count, so the catalog value is used directly, or 0
// when the catalog or the item is missing.
float PlayerLink::ItemValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx) {
    Player* p = GetPlayer(c);
    if (!p) {
        const LootDef* d = Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
        return d ? d->Value(valueIdx) : 0.0f;
    }
    return WornItem(Item(c, invIdx), category, catalogIdx).GetValue(valueIdx, p);
}

// With no player there are no stats to scale by, so the plain ItemValue is returned and twoHanded
// has no effect.
float PlayerLink::ItemScaledValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx,
                                  bool twoHanded) {
    Player* p = GetPlayer(c);
    if (!p)
        return ItemValue(c, category, catalogIdx, invIdx, valueIdx);
    return WornItem(Item(c, invIdx), category, catalogIdx).GetScaledValue(valueIdx, p, p->stats, twoHanded, nullptr);
}
