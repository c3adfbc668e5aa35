/*
 * Holds the rules that depend on an item's category, flags or upgrade level. ValueCount and
 * PathCount are part of the catalog's file format, since LootCatalog reads and writes exactly that
 * many entries, so changing a number there puts existing files out of step. SizeForCategory
 * applies both counts.
 */
#include "content/LootDef.h"

#include "content/LootCatalog.h"

int LootDef::ValueCount(int category) {
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: return 25;
    case LootCatalog::CATEGORY_SHIELD: return 13;
    case LootCatalog::CATEGORY_ARMOR: return 12;
    case LootCatalog::CATEGORY_RING: return 2;
    case LootCatalog::CATEGORY_MAGIC: return 3;
    default: return 1;   // consumables, keys, materials, and anything unknown
    }
}

int LootDef::PathCount(int category) {
    // Relies on weapon, shield, armour and ring being numbered 0 to 3 in a row.
    return category >= LootCatalog::CATEGORY_WEAPON && category <= LootCatalog::CATEGORY_RING ? TOTAL_UPGRADES : 1;
}

void LootDef::SizeForCategory() {
    // assign discards old contents, so call this before filling the arrays.
    values.assign(static_cast<size_t>(ValueCount(category)), 0.0f);
    upgradePath.assign(static_cast<size_t>(PathCount(category)), UpgradePath{});
}

bool LootDef::IsFem2Flag(int flags) {
    // Flags hold one value, not bits, so each variant needs its own case.
    switch (flags) {
    case ARMOR_FLAGS_FEM2:
    case ARMOR_FLAGS_CAPE_FEM2:
    case ARMOR_FLAGS_SCARF_FEM2:
    case ARMOR_FLAGS_COAT_FEM2:
    case ARMOR_FLAGS_COAT_SURCOAT_FEM2:
    case ARMOR_FLAGS_CAPE_SURCOAT_FEM2:
    case ARMOR_FLAGS_ROBES_FEM2:
        return true;
    default:
        return false;
    }
}

LootDef LootDef::StoreCopy(const LootDef& other) {
    LootDef d;
    d.category = other.category;
    d.SizeForCategory();
    d.type = other.type;
    d.upgrade = other.upgrade;
    d.name = other.name;
    d.title = other.title;
    d.desc = other.desc;
    d.texture = other.texture;
    d.flags = other.flags;
    d.weight = other.weight;
    d.special = other.special;
    d.value = other.value;
    // Bounded by both sizes: a shorter source leaves the remaining slots at 0, and extra source
    // entries are dropped.
    for (size_t i = 0; i < d.values.size() && i < other.values.size(); ++i)
        d.values[i] = other.values[i];
    for (size_t i = 0; i < d.upgradePath.size() && i < other.upgradePath.size(); ++i)
        d.upgradePath[i] = other.upgradePath[i];
    return d;
}

int LootDef::GetUpgradeMaterial() const {
    // Material types: 0 red, 1 blue, 2 white, 4 kraeken, 6 beast.
    switch (upgrade) {
    case UPGRADE_KRAEKAN: return 4;
    case UPGRADE_RED_CARBON: return 0;
    case UPGRADE_BLUE_DROWNED: return 1;
    case UPGRADE_BEASTLY: return 6;
    default: return 2;   // normal, none and unknown families use white
    }
}

// The three level tables are read with the same index: level 3 takes 2 materials of level 1 and
// costs 1500.
int LootDef::GetUpgradeMaterialLevel(int level) {
    static constexpr int table[7] = {0, 0, 1, 1, 2, 2, 3};
    return level >= 0 && level < 7 ? table[level] : 0;
}

int LootDef::GetUpgradeMaterialCount(int level) {
    static constexpr int table[7] = {1, 2, 1, 2, 1, 2, 1};
    return level >= 0 && level < 7 ? table[level] : 1;
}

int LootDef::GetUpgradeOrulCost(int level) {
    static constexpr int table[7] = {250, 500, 1000, 1500, 2500, 5000, 10000};
    return level >= 0 && level < 7 ? table[level] : 500;
}
