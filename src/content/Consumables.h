/*
 * Numbers the kinds of consumable and keeps the index of their texture sheet. A consumable's flag
 * is compared for equality, so the flags are plain consecutive numbers and not bits to combine.
 * WeaponBuffOf relies on the order of two runs of them, and GetFirstValueByFlag looks one up in a
 * catalog. The only shared state is the sheet index, which Init fills and Reset puts back to 0.
 */
#pragma once

class LootCatalog;

// Types and flags of the consumable category, and the consumables' sheet.
class Consumables {
public:
    // The types run from 0 without gaps and TYPE_MAX is one past the last.
    static constexpr int TYPE_QUICK_USE = 0;
    static constexpr int TYPE_ARROW = 1;
    static constexpr int TYPE_BOLT = 2;
    static constexpr int TYPE_FLINT_SHOT = 3;
    static constexpr int TYPE_MAX = 4;

    // Do not OR these together: 1 | 2 gives 3, which is another flag, FLAGS_ICON_THREE.
    static constexpr int FLAGS_POTION = 0;
    static constexpr int FLAGS_ICON_IRON = 1;
    static constexpr int FLAGS_ICON_CLERIC = 2;
    static constexpr int FLAGS_ICON_THREE = 3;
    static constexpr int FLAGS_ICON_WOODS = 4;
    static constexpr int FLAGS_ICON_DARK = 5;
    static constexpr int FLAGS_ICON_SPLENDOR = 6;
    static constexpr int FLAGS_ICON_FOOL = 7;
    static constexpr int FLAGS_ICON_FIRE = 8;
    static constexpr int FLAGS_ICON_BONES = 9;
    // Arrows 10 to 17 and bolts 18 to 25 list their variants in the same order, so a bolt's flag
    // is its arrow's plus 8: the fire arrow is 12 and the fire bolt 20.
    static constexpr int FLAGS_ARROW = 10;
    static constexpr int FLAGS_BIG_ARROW = 11;
    static constexpr int FLAGS_FIRE_ARROW = 12;
    static constexpr int FLAGS_LIT_ARROW = 13;
    static constexpr int FLAGS_POISON_ARROW = 14;
    static constexpr int FLAGS_FROST_ARROW = 15;
    static constexpr int FLAGS_HOLY_ARROW = 16;
    static constexpr int FLAGS_DARK_ARROW = 17;
    static constexpr int FLAGS_BOLT = 18;
    static constexpr int FLAGS_BIG_BOLT = 19;
    static constexpr int FLAGS_FIRE_BOLT = 20;
    static constexpr int FLAGS_LIT_BOLT = 21;
    static constexpr int FLAGS_POISON_BOLT = 22;
    static constexpr int FLAGS_FROST_BOLT = 23;
    static constexpr int FLAGS_HOLY_BOLT = 24;
    static constexpr int FLAGS_DARK_BOLT = 25;
    static constexpr int FLAGS_POTION_STAMINA = 26;
    static constexpr int FLAGS_POTION_CURE = 27;
    static constexpr int FLAGS_POTION_THAW = 28;
    static constexpr int FLAGS_ORUL_POUCH = 29;
    static constexpr int FLAGS_ORUL_BUNDLE = 30;
    static constexpr int FLAGS_ORUL_BAG = 31;
    static constexpr int FLAGS_ORUL_SACK = 32;
    static constexpr int FLAGS_ORUL_SATCHEL = 33;
    static constexpr int FLAGS_ORUL_PACK = 34;
    static constexpr int FLAGS_ORUL_CASE = 35;
    static constexpr int FLAGS_ORUL_BOX = 36;
    static constexpr int FLAGS_ORUL_CRATE = 37;
    static constexpr int FLAGS_ORUL_CHEST = 38;
    static constexpr int FLAGS_HEALTH_ROLL = 39;
    static constexpr int FLAGS_BLESSED_WATER = 40;
    static constexpr int FLAGS_MANA_CLOTH = 41;
    static constexpr int FLAGS_REPAIR_KIT = 42;
    static constexpr int FLAGS_MANA_CRYSTAL = 43;
    static constexpr int FLAGS_HEALING_HERBS = 44;
    static constexpr int FLAGS_MANA_HERBS = 45;
    static constexpr int FLAGS_BLOOD_VIAL = 46;
    static constexpr int FLAGS_BLACK_ORUL = 47;
    static constexpr int FLAGS_MANA_MEAD = 48;
    static constexpr int FLAGS_FIRE_WATER = 49;
    static constexpr int FLAGS_BOTTLED_SKY = 50;
    static constexpr int FLAGS_MSG_BOTTLE = 51;
    static constexpr int FLAGS_MSG_BOTTLE_GREEN = 52;
    // This run must stay contiguous and in this order, because WeaponBuffOf uses the distance from
    // FLAGS_BUFF_FIRE as a table index.
    static constexpr int FLAGS_BUFF_FIRE = 53;
    static constexpr int FLAGS_BUFF_LIT = 54;
    static constexpr int FLAGS_BUFF_POISON = 55;
    static constexpr int FLAGS_BUFF_FROST = 56;
    static constexpr int FLAGS_BUFF_HOLY = 57;
    static constexpr int FLAGS_BUFF_DARK = 58;
    static constexpr int FLAGS_FIREPOT = 59;
    static constexpr int FLAGS_GRENADA = 60;
    // Four names are spelled FLAG_ but share the numbering of the FLAGS_ names, so a new value
    // must not collide with them.
    static constexpr int FLAG_DAGGER = 61;
    static constexpr int FLAG_POISON_DAGGER = 62;
    static constexpr int FLAG_FLAME_DAGGER = 63;
    static constexpr int FLAG_WATERPOT = 64;
    static constexpr int FLAGS_HEALTH_SHARD = 65;
    static constexpr int FLAGS_RETURN_BELL = 66;
    static constexpr int FLAGS_VISION = 67;
    static constexpr int FLAGS_TORCH_CONSUMABLE = 68;
    static constexpr int FLAGS_WOOD_DAGGER = 69;
    static constexpr int FLAGS_BLUE_SHARD = 70;
    static constexpr int FLAGS_ORANGE_PHIAL = 71;
    static constexpr int FLAGS_RED_WINE = 72;
    static constexpr int FLAGS_BLUE_WINE = 73;
    static constexpr int FLAGS_HORN_GUIDE = 74;
    static constexpr int FLAGS_HORN_WILL = 75;
    static constexpr int FLAGS_EXPUNGED_HEART = 76;
    static constexpr int FLAGS_MAGIC_CRYSTAL = 77;
    static constexpr int FLAGS_MAGIC_URN = 78;
    static constexpr int FLAGS_GOLD_WINE = 79;
    // Same order as flags 53 to 58, each 27 higher, so both runs can share one buff table.
    // FLAGS_BUFF_FOCUS at 88 lies outside both and gives -1.
    static constexpr int FLAGS_BUFF_ALDR_FIRE = 80;
    static constexpr int FLAGS_BUFF_ALDR_LIT = 81;
    static constexpr int FLAGS_BUFF_ALDR_POISON = 82;
    static constexpr int FLAGS_BUFF_ALDR_FROST = 83;
    static constexpr int FLAGS_BUFF_ALDR_HOLY = 84;
    static constexpr int FLAGS_BUFF_ALDR_DARK = 85;
    static constexpr int FLAGS_ALDR_HORN_WILL = 86;
    static constexpr int FLAGS_EGG_WRATH = 87;
    static constexpr int FLAGS_BUFF_FOCUS = 88;
    static constexpr int FLAGS_BLOOD_POT = 89;
    static constexpr int FLAGS_CLEANSING_CLOTH = 90;
    static constexpr int FLAGS_COOP_BELL = 91;
    static constexpr int FLAGS_ANTIDOTE = 92;
    static constexpr int FLAGS_CRYSTAL_SPHERE = 93;
    static constexpr int FLAGS_POTATO = 94;
    static constexpr int FLAGS_ROCK = 95;
    // One past the highest flag, 95; it has to grow when a flag is added at the end.
    static constexpr int FLAGS_MAX = 96;

    // The weapon buff an imbue item gives (flags 53-58 and the Aldrene forms
    // 80-85: flame 8, lightning 9, poison 11, frost 10, holy 12, dark 13), or -1.
    static int WeaponBuffOf(int flags) {
        // Slots follow the flag order, where poison comes before frost, while the buff numbers
        // have frost (10) before poison (11). A fixed offset from the flag would therefore swap
        // the two.
        static constexpr int buff[6] = {8, 9, 11, 10, 12, 13};
        // Both ends are checked before the subtraction, which keeps the index within 0 to 5. For
        // FLAGS_BUFF_POISON, 55 - 53 = 2 and buff[2] is 11.
        if (flags >= FLAGS_BUFF_FIRE && flags <= FLAGS_BUFF_DARK) return buff[flags - FLAGS_BUFF_FIRE];
        // For FLAGS_BUFF_ALDR_FROST, 83 - 80 = 3, giving 10, the same buff as flag 56.
        if (flags >= FLAGS_BUFF_ALDR_FIRE && flags <= FLAGS_BUFF_ALDR_DARK) return buff[flags - FLAGS_BUFF_ALDR_FIRE];
        return -1;
    }

    // Looks up the "consumables" texture sheet; run once on the content thread
    // after the texture sheets exist.
    static void Init();
    static void Reset() { consumableTexIdx = 0; }

    // The first value of the last consumable whose flag is `flag` (a creed
    // idol's cell in the consumables sheet), or -1 when no consumable has it.
    static int GetFirstValueByFlag(const LootCatalog* catalog, int flag);

    // Inline, so the source files that include this share one index; it is 0 until Init has run.
    inline static int consumableTexIdx = 0;
};
