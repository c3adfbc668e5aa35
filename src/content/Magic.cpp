/*
 * Pure calculations over loot definitions and inventory slots, with no state kept between calls.
 * Costs and scaled values are returned as unrounded floats, and both searches are plain walks from
 * the front that stop at the first match.
 */
#include "content/Magic.h"

#include <algorithm>

float Magic::GetCost(const LootDef& spell, bool cheapMagicRing, bool cheapPrayersRing) {
    float mult = 1.0f;
    // The type constants 0 to 3 are contiguous, so a range test covers them. This range and the
    // two types tested below do not overlap, so at most one discount applies: a cost of 20 becomes
    // 18, even with both rings.
    if (cheapMagicRing && spell.type >= TYPE_ELEMENTAL_SPELL && spell.type <= TYPE_BLOOD_INCANTATION)
        mult *= 0.9f;
    if (cheapPrayersRing && (spell.type == TYPE_HOLY_SPELL || spell.type == TYPE_HOLY_INCANTATION))
        mult *= 0.9f;
    return spell.Value(LootDef::MAGIC_COST) * mult;
}

float Magic::GetCost(const LootCatalog& catalog, int type, int flags) {
    for (const LootDef& d : catalog.category[LootCatalog::CATEGORY_MAGIC].loot)
        if (d.type == type && d.flags == flags)
            return d.Value(LootDef::MAGIC_COST);
    return 5.0f;
}

float Magic::GetScaledValue(float value, int cappedMagic, int cappedWisdom, int scale, bool mainAldreneBonus1,
                            bool mainAldreneBonus4) {
    switch (scale) {
    case SCALE_WISDOM: {
        float v = value * (1.0f + cappedWisdom * 0.02f);
        // The bonus multiplies the already scaled value: 100 at wisdom 40 gives 180, then 198.
        return mainAldreneBonus1 ? v * 1.1f : v;
    }
    case SCALE_MAGIC: {
        float v = value * (1.0f + cappedMagic * 0.02f);
        return mainAldreneBonus4 ? v * 1.1f : v;
    }
    case SCALE_BALANCED:
        return value * (1.0f + cappedMagic * 0.01f + cappedWisdom * 0.01f);
    case SCALE_SPIRIT:
        // Only the lower stat counts: magic 40 with wisdom 10 gives a factor of 1.2, where
        // SCALE_BALANCED gives 1.5.
        return value * (1.0f + std::min(cappedMagic, cappedWisdom) * 0.02f);
    default:
        return value;
    }
}

bool Magic::GetPlayerAlreadyHas(std::span<const LootCatalog::LootRef> slots, int index) {
    for (const LootCatalog::LootRef& s : slots)
        if (s.category == LootCatalog::CATEGORY_MAGIC && s.idx == index)
            return true;
    return false;
}
