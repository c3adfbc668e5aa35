#pragma once
#include <string_view>

class Character;
class LootDef;

// The combat code's reach into a character's player record: its stats,
// inventory items and challenges. Gathered here so that the equipment, stats
// and buff rules read the player side through one narrow door.
// A character without a player record answers the neutral value of each call.
class PlayerLink {
public:
    static constexpr int INVENTORY_SIZE = 1024;

    // Challenge categories and the values the combat rules test.
    static constexpr int CHALLENGE_LOADOUT = 1;     // 0 magic only, 1 iron pot only, 2 oar only
    static constexpr int CHALLENGE_BLOCKING = 3;    // 0 no blocking
    static constexpr int CHALLENGE_HEALING = 4;     // 0 no healing

    // Whether the character's player may wear or wield the item
    // (EQUIPPABLE_FALSE, EQUIPPABLE_TWO_HAND or EQUIPPABLE_TRUE).
    static int Equippable(const Character& c, const LootDef& def);
    // The value of an active challenge category, -1 when it is not active.
    static int GetChallenge(const Character& c, int category);
    // Inventory entry: whether it holds an item, its count and whether it was
    // made elemental.
    static bool InvValid(const Character& c, int invIdx);
    static int InvCount(const Character& c, int invIdx);
    static bool InvElemental(const Character& c, int invIdx);
    // The inventory entry's item category and catalog index.
    static bool InvLootRef(const Character& c, int invIdx, int& category, int& catalogIdx);
    // Puts count of an item into the inventory (reusing a matching entry
    // unless canDupe) and answers its inventory index, -1 when it cannot.
    static int AddToInventory(const Character& c, int category, int catalogIdx, int count, bool canDupe);
    // Tells the inventory that the worn items changed.
    static void RefreshEquipped(const Character& c);
};
