/*
 * Integer constants for two independent numberings, material types 0 to 7 and material flags 0 to
 * 27. The class holds no data and no functions. Both numberings start at 0, so a bare number means
 * nothing until it is known which of the two it belongs to.
 */
#pragma once

// Types and flags of the materials category.
class Materials {
public:
    static constexpr int TYPE_RED = 0;
    static constexpr int TYPE_BLUE = 1;
    static constexpr int TYPE_WHITE = 2;
    static constexpr int TYPE_BLACK = 3;
    static constexpr int TYPE_KRAEKEN = 4;
    static constexpr int TYPE_AMBER = 5;
    static constexpr int TYPE_BEAST = 6;
    static constexpr int TYPE_DICE = 7;
    static constexpr int TYPE_MAX = 8;

    // The four FIRE_ values belong to the same numbering as the FLAGS_ values, which carry on from
    // 4; a new flag must not reuse 0 to 3.
    static constexpr int FIRE_SPARK = 0;
    static constexpr int FIRE_FLAME = 1;
    static constexpr int FIRE_BLAZE = 2;
    static constexpr int FIRE_NOVA = 3;
    static constexpr int FLAGS_HAMMER_FIRE = 4;
    static constexpr int FLAGS_HAMMER_LIGHTNING = 5;
    static constexpr int FLAGS_HAMMER_POISON = 6;
    static constexpr int FLAGS_HAMMER_FROST = 7;
    static constexpr int FLAGS_HAMMER_HOLY = 8;
    static constexpr int FLAGS_HAMMER_DARK = 9;
    static constexpr int FLAGS_STATUE_MERCHANT = 10;
    static constexpr int FLAGS_STATUE_CLERIC = 11;
    static constexpr int FLAGS_STATUE_MAGE = 12;
    static constexpr int FLAGS_STATUE_BLACKSMITH = 13;
    static constexpr int FLAGS_BLACK_PEARL = 14;
    // The _2 and _3 statues repeat the order of the first four, but FLAGS_BLACK_PEARL sits in
    // between, so the second set is the first plus 5 and the third is the first plus 9.
    static constexpr int FLAGS_STATUE_MERCHANT_2 = 15;
    static constexpr int FLAGS_STATUE_CLERIC_2 = 16;
    static constexpr int FLAGS_STATUE_MAGE_2 = 17;
    static constexpr int FLAGS_STATUE_BLACKSMITH_2 = 18;
    static constexpr int FLAGS_STATUE_MERCHANT_3 = 19;
    static constexpr int FLAGS_STATUE_CLERIC_3 = 20;
    static constexpr int FLAGS_STATUE_MAGE_3 = 21;
    static constexpr int FLAGS_STATUE_BLACKSMITH_3 = 22;
    static constexpr int FLAGS_STATUE_ALCHEMIST = 23;
    static constexpr int FLAGS_STATUE_GUIDE = 24;
    static constexpr int FLAGS_STATUE_LEADER = 25;
    static constexpr int FLAGS_STATUE_SELLSWORD = 26;
    static constexpr int FLAGS_GRAY_PEARL = 27;
    // One past the highest flag, so it has to grow when a flag is appended.
    static constexpr int FLAGS_MAX = 28;
};
