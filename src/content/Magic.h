#pragma once
#include <span>

#include "content/LootCatalog.h"

// Types and flags of spells and prayers, and the spell-cost and scaling formulas.
class Magic {
public:
    static constexpr int TYPE_ELEMENTAL_SPELL = 0;
    static constexpr int TYPE_ELEMENTAL_INCANTATION = 1;
    static constexpr int TYPE_BLOOD_SPELL = 2;
    static constexpr int TYPE_BLOOD_INCANTATION = 3;
    static constexpr int TYPE_HOLY_SPELL = 4;
    static constexpr int TYPE_HOLY_INCANTATION = 5;
    static constexpr int TYPE_MAX = 6;

    static constexpr int FLAGS_BOLT = 0;
    static constexpr int FLAGS_GREAT_BOLT = 1;
    static constexpr int FLAGS_MISSILE = 2;
    static constexpr int FLAGS_GREAT_MISSILE = 3;
    static constexpr int FLAGS_HEAL = 4;
    static constexpr int FLAGS_GREAT_HEAL = 5;
    static constexpr int FLAGS_REGENERATE = 6;
    static constexpr int FLAGS_FIREBALL = 7;
    static constexpr int FLAGS_GREAT_FIREBALL = 8;
    static constexpr int FLAGS_STORM = 9;
    static constexpr int FLAGS_GREAT_STORM = 10;
    static constexpr int FLAGS_BUFF_WEAPON = 11;
    static constexpr int FLAGS_GREAT_BUFF_WEAPON = 12;
    static constexpr int FLAGS_BUFF_SHIELD = 13;
    static constexpr int FLAGS_GREAT_BUFF_SHIELD = 14;
    static constexpr int FLAGS_PROTECTION = 15;
    static constexpr int FLAGS_GREAT_PROTECTION = 16;
    static constexpr int FLAGS_CURE = 17;
    static constexpr int FLAGS_GREAT_CURE = 18;
    static constexpr int FLAGS_BALL = 19;
    static constexpr int FLAGS_GREAT_BALL = 20;
    static constexpr int FLAGS_LIGHT = 21;
    static constexpr int FLAGS_ORBITERS = 22;
    static constexpr int FLAGS_SATELLITE = 23;
    static constexpr int FLAGS_GHOST_WING = 24;
    static constexpr int FLAGS_TURRET = 25;
    static constexpr int FLAGS_POISON_BUFF = 26;
    static constexpr int FLAGS_VISION_BUFF = 27;
    static constexpr int FLAGS_RAPID = 28;
    static constexpr int FLAGS_GREAT_RAPID = 29;
    static constexpr int FLAGS_DRAGONFIRE = 30;
    static constexpr int FLAGS_FLASHFIRE = 31;
    static constexpr int FLAGS_HOLY_ORBITERS = 32;
    static constexpr int FLAGS_BANDAGE = 33;
    static constexpr int FLAGS_WILL_BUFF = 34;
    static constexpr int FLAGS_PHYS_PROTECT = 35;
    static constexpr int FLAGS_MAG_PROTECT = 36;
    static constexpr int FLAGS_CLEANSE = 37;
    static constexpr int FLAGS_FIRESTAR = 38;
    static constexpr int FLAGS_POISON_GAS = 39;
    static constexpr int FLAGS_WITCH_SWARM = 40;
    static constexpr int FLAGS_WITCH_LASER = 41;
    static constexpr int FLAGS_REVIVE = 42;
    static constexpr int FLAGS_STARS = 43;
    static constexpr int FLAGS_STARFALL = 44;
    static constexpr int FLAGS_HOVER_BLADE = 45;
    static constexpr int FLAGS_MAX = 46;

    // Scaling kinds of GetScaledValue.
    static constexpr int SCALE_WISDOM = 0;
    static constexpr int SCALE_MAGIC = 1;
    static constexpr int SCALE_BALANCED = 2;
    static constexpr int SCALE_SPIRIT = 3;

    // A spell's cost for a caster: its MAGIC_COST times 0.9 for a worn ring of
    // cheap magic (spell types 0 to 3) and times 0.9 for a worn ring of cheap
    // prayers (types 4 and 5). The caller tells which rings are worn while the
    // caster's equipment is active.
    static float GetCost(const LootDef& spell, bool cheapMagicRing, bool cheapPrayersRing);
    // MAGIC_COST of the first magic item of that type and flags; 5 when none.
    static float GetCost(const LootCatalog& catalog, int type, int flags);
    // A value scaled by the caster's magic and wisdom, each capped at 40 by
    // the caller. The Aldrene bonuses 1 and 4 are always the main player's.
    static float GetScaledValue(float value, int cappedMagic, int cappedWisdom, int scale, bool mainAldreneBonus1,
                                bool mainAldreneBonus4);
    // Whether some inventory slot holds the magic item of that catalog index.
    static bool GetPlayerAlreadyHas(std::span<const LootCatalog::LootRef> slots, int index);
};
