/*
 * Builds a bundle of items from text keys and hands it to a player, swapping some items for
 * consolation ones on the way. Set parses the keys through SplitKey, frees the bundle from walls
 * and works out whether all of it may be shared. AddToInv then applies the owner markers, the
 * picked-up flag and the co-op rules item by item. What does not fit goes back into the world
 * through MapMgr's pickup pool as a new pickup reserved for that player.
 */
#include "world/map/Pickup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/map/MapMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerDrawPickups.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

// "orul1/5" gives the name "orul1" and count 5; a key without a slash counts 1. The name is set
// before the number is checked, so a bad count still yields the item.
void Pickup::SplitKey(const std::string& key, std::string& name, int& count) {
    const size_t slash = key.find('/');
    count = 1;
    if (slash == std::string::npos) {
        name = key;
        return;
    }
    name = key.substr(0, slash);
    const std::string num = key.substr(slash + 1);
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(num.c_str(), &end, 10);
    // The end pointer catches trailing text such as "5x", and errno catches overflow, which is why
    // it is cleared first. An empty number needs its own test because there the end pointer also
    // stands on the terminator.
    if (num.empty() || *end != '\0' || errno != 0 || v < 1 || v > 100000) {
        GameConsole::WriteLine("Pickup count of \"" + key + "\" is not a positive number; counting 1.");
        return;
    }
    count = int(v);
}

bool Pickup::IsShared(const InvLoot& item) {
    const LootDef* d = item.GetDef();
    if (item.category == LootCatalog::CATEGORY_KEYS)
        return false;
    if (item.category == LootCatalog::CATEGORY_MATERIALS && d) {
        // Type 7 is exempt from the flags 14 rule: type 3 with flags 14 is not shared, type 7 with
        // flags 14 is. A material without a definition skips these tests and counts as shared.
        if (d->type != 7 && d->flags == 14)
            return false;
        if (((d->type >= 0 && d->type <= 2) || (d->type >= 4 && d->type <= 6)) && d->flags == 3)
            return false;
    }
    return true;
}

void Pickup::Set(const std::vector<std::string>& keys, Vector2 at, const std::string& f) {
    exists = true;
    loc = at;
    flag = f;
    droppedByCharacter = false;
    loot.clear();
    for (const std::string& key : keys) {
        std::string name;
        int count = 1;
        SplitKey(key, name, count);
        InvLoot item;
        item.InitFromName(name);
        item.count = count;
        loot.push_back(item);
    }
    // Out of a wall, toward the main player's character.
    Character* c = CharMgr::GetPlayerCharacter(GameStateManager::GetMainPlayer());
    // Differing X and Y guarantee a length above zero for the division. An offset of (30, 40) has
    // length 50 and becomes steps of (19.2, 25.6), 32 units long; at most 32 of them are taken.
    if (CharCols::TestCol(loc, true, 0) && c && c->exists && c->loc.X != loc.X && c->loc.Y != loc.Y) {
        Vector2 d = c->loc - loc;
        const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
        d = d * (32 / len);
        for (int k = 0; k < 32 && CharCols::TestCol(loc, true, 0); k++)
            loc += d;
    }
    // One item that cannot be shared makes the whole bundle unshared.
    isSharedDrop = true;
    for (const InvLoot& item : loot)
        if (!IsShared(item))
            isSharedDrop = false;
}

void Pickup::AddToInv(Player& p) {
    const bool isCoop = p.ID == GameStateManager::coopPlayerIdx;
    const bool isMain = p.ID == GameStateManager::mainPlayerIdx;
    const bool marker = flag == MAIN_ONLY || flag == COOP_ONLY;
    // Returning with exists still true is how Take learns that nothing was handed over.
    if ((flag == COOP_ONLY && !isCoop) || (flag == MAIN_ONLY && !isMain))
        return;   // not this player's: it stays in the world
    Character* c = CharMgr::GetPlayerCharacter(&p);
    for (InvLoot& item : loot) {
        if (!p.hasPickup) {
            p.pickup.clear();
            p.hasPickup = true;
            p.pickupFrame = 3;
        }
        std::string key = item.name;
        int count = std::max(1, item.count);
        if (item.category == LootCatalog::CATEGORY_MAGIC && p.playerInv.HasInvItem(key)) {
            key = "orul1";
            count = 1;
        }
        // The flag is tested per item but set only after the loop, so the first taking delivers
        // the whole bundle and a later one gives orul1 for each item.
        if (!flag.empty() && !marker && p.HasFlag(flag + PICKED_UP)) {
            key = "orul1";
            count = 1;
        }
        const bool type7 = item.category == LootCatalog::CATEGORY_MATERIALS && item.GetDef() && item.GetDef()->type == 7;
        if (isCoop && !isMain && !isSharedDrop && !type7) {
            key = Rand::CoinToss(0.5f) ? "orul1" : "health_shard";
            count = 1;
        }
        InvLoot give;
        give.InitFromName(key);
        if (!give.GetDef())
            continue;
        const int slot = p.playerInv.Add(give, true, count);
        if (slot >= 0) {
            // Brings the display back to its early part without restarting it: 0.1 is mirrored to
            // 2.9, 1.5 becomes 2.75, and 2.9 stays.
            if (p.pickupFrame < 0.25f)
                p.pickupFrame = 3 - p.pickupFrame;
            else if (p.pickupFrame < 2.75f)
                p.pickupFrame = 2.75f;
            PlayerDrawPickups::AddPickup(p.pickup, p.hasPickup, p.pickupFrame, slot, give.category, give.catalogIdx, count);
        } else if (c) {
            // The count is written back in the form SplitKey reads. The marker flag keeps the
            // other player from taking this leftover.
            const std::string again = count > 1 ? key + "/" + std::to_string(count) : key;
            const int idx = MapMgr::pickupMgr.Drop({again}, c->loc - Vector2{0, 50}, isMain ? MAIN_ONLY : COOP_ONLY);
            if (Pickup* back = idx >= 0 ? &MapMgr::pickupMgr.pickup[size_t(idx)] : nullptr) {
                // Drop has just reset or recomputed both values from the new key, so the original
                // ones are carried over.
                back->droppedByCharacter = droppedByCharacter;
                back->isSharedDrop = isSharedDrop;
            }
        }
    }
    if (!flag.empty() && !marker)
        p.SetFlag(flag + PICKED_UP);
    // Cleared only after the loop: while exists is true, a Drop made inside it cannot choose this
    // same slot and overwrite the loot being walked through.
    exists = false;
}
