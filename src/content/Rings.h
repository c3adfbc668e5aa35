/*
 * Numbers the three item types and the flags of each type, as compile-time constants with no state
 * behind them. The three flag families each count from 0, so one number means different things by
 * type: 1 is RING_LIT_DEFENSE on a ring, CHARM_POISE on a charm and RUNE_DASH on a rune. Code that
 * tests a flag must therefore test the type first.
 */
#pragma once

// Types and flags of the ring category: rings, charms and runes. An item's
// flags are one value of the family chosen by its type.
class Rings {
public:
    static constexpr int TYPE_RING = 0;
    static constexpr int TYPE_CHARM = 1;
    static constexpr int TYPE_RUNE = 2;

    // Ring flags.
    static constexpr int RING_PHYS_DEFENSE = 0;
    // Flags are successive numbers, not bits, and cannot be joined with |: RING_LIT_DEFENSE |
    // RING_FIRE_DEFENSE is 1 | 2 = 3, which is RING_POISON_DEFENSE.
    static constexpr int RING_LIT_DEFENSE = 1;
    static constexpr int RING_FIRE_DEFENSE = 2;
    static constexpr int RING_POISON_DEFENSE = 3;
    static constexpr int RING_BLADED_DEFENSE = 4;
    static constexpr int RING_HOLY_DEFENSE = 5;
    static constexpr int RING_DARK_DEFENSE = 6;
    static constexpr int RING_ITEM_FIND = 7;
    static constexpr int RING_ORUL_FIND = 8;
    static constexpr int RING_GOLD_FIND = 9;
    static constexpr int RING_HP_REGEN = 10;
    static constexpr int RING_MP_REGEN = 11;
    static constexpr int RING_STAMINA_REGEN = 12;
    static constexpr int RING_POISE = 13;
    static constexpr int RING_STR = 14;
    static constexpr int RING_DEX = 15;
    static constexpr int RING_WILLPOWER = 16;
    static constexpr int RING_ENDURANCE = 17;
    static constexpr int RING_ROLLING = 18;
    static constexpr int RING_DAMAGE = 19;
    static constexpr int RING_HP_TO_MP = 20;
    static constexpr int RING_MAGIC = 21;
    static constexpr int RING_WISDOM = 22;
    static constexpr int RING_HEALS = 23;
    static constexpr int RING_LIGHT = 24;
    static constexpr int RING_FIRE_DMG = 25;
    static constexpr int RING_CHEAP_MAGIC = 26;
    static constexpr int RING_CHEAP_PRAYERS = 27;
    static constexpr int RING_REDUCE_WOUNDING = 28;
    static constexpr int RING_REDUCE_FATIGUE = 29;
    static constexpr int RING_ORUL_SEEK = 30;
    static constexpr int RING_MELEE = 31;
    static constexpr int RING_BLOODY = 32;
    static constexpr int RING_MAG_BOOST = 33;
    static constexpr int RING_MAG_BALANCE = 34;
    static constexpr int RING_MP_MOAT = 35;
    static constexpr int RING_LEECH = 36;
    static constexpr int RING_REFLECT = 37;
    static constexpr int RING_ARMOR_MELEE = 38;
    static constexpr int RING_SHIELD_CORRUPTION_FED = 39;
    static constexpr int RING_SHIELD_THORNS = 40;
    static constexpr int RING_ARMOR_THORNS = 41;
    // One past the last ring flag, so valid ring flags are 0 to 41 and an array indexed by them
    // needs 42 entries. A new flag takes the value 42 and raises this to 43; inserting one in the
    // middle would shift the meaning of the numbers after it.
    static constexpr int RING_FLAGS_MAX = 42;

    // Charm flags.
    static constexpr int CHARM_ATK = 0;
    static constexpr int CHARM_POISE = 1;
    static constexpr int CHARM_SPEED = 2;
    static constexpr int CHARM_REACH = 3;
    static constexpr int CHARM_FIRE = 4;
    static constexpr int CHARM_LIT = 5;
    static constexpr int CHARM_POISON = 6;
    static constexpr int CHARM_BLADED = 7;
    static constexpr int CHARM_HOLY = 8;
    static constexpr int CHARM_DARK = 9;
    static constexpr int CHARM_CURSED = 10;
    static constexpr int CHARM_HP_LEECH = 11;
    static constexpr int CHARM_MP_LEECH = 12;
    static constexpr int CHARM_DYING_OVERKILL = 13;
    static constexpr int CHARM_HEAVY_POISON = 14;
    static constexpr int CHARM_ORUL_OVERLOAD = 15;
    static constexpr int CHARM_LANTERN = 16;
    static constexpr int CHARM_EASE = 17;
    static constexpr int CHARM_BLUNT = 18;
    static constexpr int CHARM_SHADOW = 19;
    // One past CHARM_SHADOW: valid charm flags are 0 to 19. It has to grow with the list, as
    // nothing derives it from the entries above.
    static constexpr int CHARM_FLAGS_MAX = 20;

    // Rune flags.
    static constexpr int RUNE_UPSIDE_DOWN = 0;
    static constexpr int RUNE_DASH = 1;
    static constexpr int RUNE_WALL_JUMP = 2;
    static constexpr int RUNE_DOUBLE_JUMP = 3;
    static constexpr int RUNE_RED_BLOCK = 4;
    static constexpr int RUNE_BLUE_ETHER = 5;
    // Valid rune flags are 0 to 5. The three limits differ, so a range check needs the limit of
    // the item's own type: 30 is a ring flag but neither a charm nor a rune flag.
    static constexpr int RUNE_FLAGS_MAX = 6;
};
