#pragma once
#include <array>
#include <string>
#include <vector>

#include "content/TranslationMgr.h"

// One upgrade or transmutation of an item: the item key consumed and its
// count, the item key produced and the orul cost. An absent path has no keys.
struct UpgradePath {
    std::string reqLoot;
    int reqCount = 0;
    std::string outLoot;
    int cost = 0;

    bool Present() const { return !reqLoot.empty() || !outLoot.empty(); }
};

// One item of the item catalog: weapon, shield, armour piece, ring, charm or
// rune, consumable, spell or prayer, key or material. Addressed everywhere by
// its category and its index in the category, and in data by its name key.
class LootDef {
public:
    // Slots of `values`, by category.
    static constexpr int WEAP_ATTACK = 0;
    static constexpr int WEAP_SCALING_STR = 1;
    static constexpr int WEAP_SCALING_DEX = 2;
    static constexpr int WEAP_SCALING_WIS = 3;
    static constexpr int WEAP_SCALING_MAG = 4;
    static constexpr int WEAP_REQ_PRIM = 5;
    static constexpr int WEAP_REQ_SEC = 6;
    static constexpr int WEAP_SCALING_SPECIAL = 9;
    static constexpr int WEAP_SWOOSH_1_RED = 10;
    static constexpr int WEAP_SWOOSH_1_GREEN = 11;
    static constexpr int WEAP_SWOOSH_1_BLUE = 12;
    static constexpr int WEAP_SWOOSH_1_ALPHA = 13;
    static constexpr int WEAP_SWOOSH_1_SIZE = 14;
    static constexpr int WEAP_SWOOSH_2_RED = 15;
    static constexpr int WEAP_SWOOSH_2_GREEN = 16;
    static constexpr int WEAP_SWOOSH_2_BLUE = 17;
    static constexpr int WEAP_SWOOSH_2_ALPHA = 18;
    static constexpr int WEAP_SWOOSH_2_SIZE = 19;
    static constexpr int WEAP_SWOOSH_3_RED = 20;
    static constexpr int WEAP_SWOOSH_3_GREEN = 21;
    static constexpr int WEAP_SWOOSH_3_BLUE = 22;
    static constexpr int WEAP_SWOOSH_3_ALPHA = 23;
    static constexpr int WEAP_SWOOSH_3_SIZE = 24;
    static constexpr int SHIELD_REDUCT = 0;
    static constexpr int SHIELD_DEFLECT = 1;
    static constexpr int SHIELD_PHYS = 2;
    static constexpr int SHIELD_FIRE = 3;
    static constexpr int SHIELD_LIT = 4;
    static constexpr int SHIELD_BLADED = 5;
    static constexpr int SHIELD_POISON = 6;
    static constexpr int SHIELD_HOLY = 7;
    static constexpr int SHIELD_DARK = 8;
    static constexpr int SHIELD_REQ_PRIM = 9;
    static constexpr int SHIELD_REQ_SEC = 10;
    static constexpr int ARMOR_PHYS_DEFENSE = 0;
    static constexpr int ARMOR_FIRE_DEFENSE = 1;
    static constexpr int ARMOR_LIT_DEFENSE = 2;
    static constexpr int ARMOR_BLADED_DEFENSE = 3;
    static constexpr int ARMOR_POISON_DEFENSE = 4;
    static constexpr int ARMOR_HOLY_DEFENSE = 5;
    static constexpr int ARMOR_DARK_DEFENSE = 6;
    static constexpr int ARMOR_POISE = 7;
    static constexpr int ARMOR_REQ_PRIM = 8;
    static constexpr int ARMOR_REQ_SEC = 9;
    static constexpr int RING_VALUE_IMG = 0;
    static constexpr int CONSUMABLE_USE_ICON = 0;
    static constexpr int MAGIC_REQ_PRIM = 0;
    static constexpr int MAGIC_REQ_SEC = 1;
    static constexpr int MAGIC_COST = 2;

    // Weapon types and flags.
    static constexpr int WEAP_TYPE_DAGGER = 0;
    static constexpr int WEAP_TYPE_SWORD = 1;
    static constexpr int WEAP_TYPE_HAMMER = 2;
    static constexpr int WEAP_TYPE_AXE = 3;
    static constexpr int WEAP_TYPE_SPEAR = 4;
    static constexpr int WEAP_TYPE_HALBERD = 5;
    static constexpr int WEAP_TYPE_GREATSWORD = 6;
    static constexpr int WEAP_TYPE_GREATHAMMER = 7;
    static constexpr int WEAP_TYPE_BOW = 8;
    static constexpr int WEAP_TYPE_CROSSBOW = 9;
    static constexpr int WEAP_TYPE_STAFF = 10;
    static constexpr int WEAP_TYPE_WHIP = 11;
    static constexpr int WEAP_TYPE_GREATAXE = 12;
    static constexpr int WEAP_TYPE_POLEAXE = 13;
    static constexpr int WEAP_TYPE_FLINTLOCK = 14;
    static constexpr int WEAP_TYPE_TORCH = 15;
    static constexpr int WEAP_TYPE_WAND = 16;
    static constexpr int WEAP_TYPE_GREATSCISSOR = 17;
    static constexpr int WEAP_TYPE_GUNBLADE = 18;
    static constexpr int WEAP_TYPE_WHIPSWORD = 19;
    static constexpr int WEAP_TYPE_LONGSWORD = 20;
    static constexpr int WEAP_TYPE_MAX = 21;
    static constexpr int WEAP_FLAG_NONE = 0;
    static constexpr int WEAP_FLAG_FIRE = 1;
    static constexpr int WEAP_FLAG_LIT = 2;
    static constexpr int WEAP_FLAG_POISON = 3;
    static constexpr int WEAP_FLAG_FROST = 4;
    static constexpr int WEAP_FLAG_HOLY = 5;
    static constexpr int WEAP_FLAG_DARK = 6;
    static constexpr int WEAP_FLAG_HP_LEECH = 7;
    static constexpr int WEAP_FLAG_MP_LEECH = 8;
    static constexpr int WEAP_FLAG_POISE = 9;
    static constexpr int WEAP_FLAG_CHARM_MOVE = 10;
    static constexpr int WEAP_FLAG_CHARM_MOVE2 = 11;
    static constexpr int WEAP_FLAG_MAX = 12;
    // Shield types (shields have no flag family).
    static constexpr int SHIELD_TYPE_BUCKLER = 0;
    static constexpr int SHIELD_TYPE_HEATER = 1;
    static constexpr int SHIELD_TYPE_KITE = 2;
    static constexpr int SHIELD_TYPE_TOWER = 3;
    static constexpr int SHIELD_TYPE_1H_HACK = 4;
    static constexpr int SHIELD_TYPE_MAX = 5;
    // Armour types and flags (one value, not a bit set).
    static constexpr int ARMOR_TYPE_HELM = 0;
    static constexpr int ARMOR_TYPE_ARMOR = 1;
    static constexpr int ARMOR_TYPE_GLOVES = 2;
    static constexpr int ARMOR_TYPE_BOOTS = 3;
    static constexpr int ARMOR_FLAGS_NONE = 0;
    static constexpr int ARMOR_FLAGS_ROBES = 1;
    static constexpr int ARMOR_FLAGS_MASK_HELM = 2;
    static constexpr int ARMOR_FLAGS_FEM2 = 3;
    static constexpr int ARMOR_FLAGS_BEARD_COVER_HELM = 4;
    static constexpr int ARMOR_FLAGS_CAPE = 5;
    static constexpr int ARMOR_FLAGS_CAPE_FEM2 = 6;
    static constexpr int ARMOR_FLAGS_SCARF = 7;
    static constexpr int ARMOR_FLAGS_SCARF_FEM2 = 8;
    static constexpr int ARMOR_FLAGS_COAT = 9;
    static constexpr int ARMOR_FLAGS_COAT_FEM2 = 10;
    static constexpr int ARMOR_FLAGS_HAT = 11;
    static constexpr int ARMOR_FLAGS_COAT_SURCOAT = 12;
    static constexpr int ARMOR_FLAGS_COAT_SURCOAT_FEM2 = 13;
    static constexpr int ARMOR_FLAGS_CAPE_SURCOAT = 14;
    static constexpr int ARMOR_FLAGS_CAPE_SURCOAT_FEM2 = 15;
    static constexpr int ARMOR_FLAGS_ROBES_FEM2 = 16;

    // Specials, upgrade families, equip kinds, weapon damage kinds.
    static constexpr int WEAP_SPECIAL_NONE = 0;
    static constexpr int WEAP_SPECIAL_HEALING = 1;
    static constexpr int WEAP_SPECIAL_CHAIN_WHIP = 2;
    static constexpr int WEAP_SPECIAL_EXTRA_BLUNT = 3;
    static constexpr int WEAP_SPECIAL_EXTRA_BLADES = 4;
    static constexpr int WEAP_SPECIAL_SLOW_HITTER = 5;
    static constexpr int WEAP_SPECIAL_FAST_HITTER = 6;
    static constexpr int WEAP_SPECIAL_SLIDE = 7;
    static constexpr int WEAP_SPECIAL_CHARM_MOVE = 8;
    static constexpr int WEAP_SPECIAL_WOOD_STAFF = 9;
    static constexpr int WEAP_SPECIAL_MAX = 10;
    static constexpr int SHIELD_SPECIAL_NONE = 0;
    static constexpr int SHIELD_SPECIAL_HEALING = 1;
    static constexpr int SHIELD_SPECIAL_STAMINA_REGEN = 2;
    static constexpr int SHIELD_SPECIAL_MAX = 3;
    static constexpr int ARMOR_SPECIAL_NONE = 0;
    static constexpr int ARMOR_SPECIAL_HEALING = 1;
    static constexpr int ARMOR_SPECIAL_STAMINA_REGEN = 2;
    static constexpr int ARMOR_SPECIAL_MAX = 3;
    static constexpr int UPGRADE_NORMAL = 0;
    static constexpr int UPGRADE_KRAEKAN = 1;
    static constexpr int UPGRADE_RED_CARBON = 2;
    static constexpr int UPGRADE_NONE = 3;
    static constexpr int UPGRADE_BLUE_DROWNED = 4;
    static constexpr int UPGRADE_BEASTLY = 5;
    static constexpr int UPGRADE_MAX = 6;
    static constexpr int EQUIPPABLE_FALSE = 0;
    static constexpr int EQUIPPABLE_TWO_HAND = 1;
    static constexpr int EQUIPPABLE_TRUE = 2;
    static constexpr int WEAP_DMG_SPARK = 5;
    static constexpr int WEAP_DMG_FIRE = 6;
    static constexpr int WEAP_DMG_LIT = 7;
    static constexpr int WEAP_DMG_NATURAL = 8;
    static constexpr int WEAP_DMG_POISON = 9;
    static constexpr int WEAP_DMG_FROST = 10;
    static constexpr int WEAP_DMG_MAGIC = 11;
    static constexpr int WEAP_DMG_HOLY = 12;
    static constexpr int WEAP_DMG_DARK = 13;

    static constexpr int TOTAL_UPGRADES = 2;

    LootDef() = default;

    // The partial copy that store and offering lists make: category (with
    // value and path arrays sized for it), type, upgrade, name, titles,
    // descriptions, texture, flags, weight, special, value, values and paths.
    // The icon cell, upgrade factor, durability, sheet indices and text
    // buffers stay at zero or empty; the list fills the title and durability.
    static LootDef StoreCopy(const LootDef& other);

    // Number of `values` and of upgrade paths stored for a category; a
    // category outside 0 to 7 has one of each.
    static int ValueCount(int category);
    static int PathCount(int category);
    // Sizes `values` and `upgradePath` for the item's own category.
    void SizeForCategory();

    // Whether armour flags name a second sheet worn by female characters.
    static bool IsFem2Flag(int flags);

    // The material type of the item's upgrade family.
    int GetUpgradeMaterial() const;
    // By upgrade level 0 to 6; other levels answer the bracketed default.
    static int GetUpgradeMaterialLevel(int level);   // 0 0 1 1 2 2 3 (0)
    static int GetUpgradeMaterialCount(int level);   // 1 2 1 2 1 2 1 (1)
    static int GetUpgradeOrulCost(int level);        // 250 ... 10000 (500)

    // A value slot, 0 when the item has no such slot.
    float Value(int slot) const {
        return slot >= 0 && slot < static_cast<int>(values.size()) ? values[slot] : 0.0f;
    }
    const std::string& Title(int language) const { return title[TranslationMgr::Clamp(language)]; }
    const std::string& Desc(int language) const { return desc[TranslationMgr::Clamp(language)]; }

    std::string name;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> title;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> desc;
    std::string titleStr;   // the title in the language current when the catalog was read
    std::string descStr;    // filled by the inventory picker

    std::string texture;
    int texIdx = 0;
    int texIdx2 = 0;
    int img = 0;

    int category = 0;
    int type = 0;
    int upgrade = 0;
    float upgradeFac = 0.0f;
    int flags = 0;
    float weight = 0.0f;
    int special = 0;
    float value = 0.0f;
    float durability = 0.0f;

    std::vector<float> values;
    std::vector<UpgradePath> upgradePath;
};
