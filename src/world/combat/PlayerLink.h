#pragma once
#include <string_view>

class Character;
class InvLoot;
class LootDef;
class Player;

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

    // Player stats.
    static constexpr int STAT_STR = 0, STAT_END = 1, STAT_DEX = 2, STAT_WILL = 3, STAT_MAG = 4, STAT_WIS = 5;
    static Player* GetPlayer(const Character& c);
    // Health, stamina and magic before wounds and fatigue (100 without a player).
    static float GetHP(const Character& c);
    static float GetSP(const Character& c);
    static float GetMP(const Character& c);
    static int GetLevel(const Character& c);
    // A stat after equipment, capped at 40 (0 without a player).
    static float GetCappedStat40(const Character& c, int stat);
    static float GetDropRate(const Character& c);
    static float GetMaxEquipWeight(const Character& c);
    // The main player's Aldrene merchant bonus of a kind 1 to 8.
    static bool MainAldreneBonus(int kind);
    static int GetOrul(const Character& c);
    static float GetCorruption(const Character& c);
    // Whether the character holds a player's lost orul.
    static bool IsOrulCharacter(const Character& c);
    // A holder gives the lost orul back to its player.
    static void RecoverOrul(const Character& c);
    // Magic.GetScaledValue for the character's player.
    static float MagicScaled(const Character& c, float value, int scale);

    // Values of a worn item: the inventory item's value (upgrades counted)
    // and a weapon's value scaled by the player's stats.
    static float ItemValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx);
    static float ItemScaledValue(const Character& c, int category, int catalogIdx, int invIdx, int valueIdx,
                                 bool twoHanded);

private:
    // The player's inventory entry, or none.
    static const InvLoot* Item(const Character& c, int invIdx);
};
