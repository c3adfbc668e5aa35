#pragma once
#include <string>

class LootDef;
class Player;
class PlayerStats;
class RecordReader;
class RecordWriter;

// One item a player owns: a reference to its catalog definition by category
// and index, and what differs per copy (count, durability, upgrade, infusion,
// creed). Its inventory slot index is its identity while it lives.
class InvLoot {
public:
    static constexpr int ELEMENTAL_NONE = 0, ELEMENTAL_FIRE = 1, ELEMENTAL_LIGHTNING = 2, ELEMENTAL_POISON = 3,
                         ELEMENTAL_FROST = 4, ELEMENTAL_HOLY = 5, ELEMENTAL_DARK = 6;
    static constexpr int UPGRADE_MAX = 7;

    int category = 0;
    std::string name;
    std::string title;      // the display name, built on first request
    int catalogIdx = -1;    // -1 when the key is not in the catalog
    int count = 1;
    float durability = 0;
    int upgrade = 0;
    int elemental = ELEMENTAL_NONE;
    bool equipped = false;
    int aldreneConsumableCreed = 0;

    // Resolves the key: the first category and index holding it, or -1 with
    // a console line. The key is kept either way, so an unknown item is
    // written back by name.
    void SetIndex(const std::string& key);
    // SetIndex and, when found, a fresh copy: upgrade 0, the catalog's durability, count 1.
    void InitFromName(const std::string& key);
    void CopyFrom(const InvLoot& other);

    void Write(RecordWriter& w) const;
    // Reads one item (no catalog lookup: safe on any thread). False when the
    // reader fails, the durability is not finite or the category is not 0 to 7.
    bool Read(RecordReader& r);
    // After Read: resolves the key, then keeps the stored category.
    void Resolve();

    const LootDef* GetDef() const;
    const std::string& GetName();
    int GetUpgradeMax() const { return UPGRADE_MAX; }

    // The item's value `value` with its upgrades (weapons, shields, armour).
    float GetValue(int value, const Player* p) const;
    // A weapon's value scaled by the sheet's stats; other items as GetValue.
    float GetScaledValue(int value, const Player* p, const PlayerStats& stats, bool twoHanded,
                         const InvLoot* replaceLoot) const;
};
