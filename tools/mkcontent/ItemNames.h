/*
 * Turns item constants into names and back by position alone: indexing a list with a value gives
 * its name, and the place where a name stands gives its value. The lists share no state, and the
 * same word may carry different numbers in different lists, so a name means something only with
 * the list it is looked up in. New names belong at the end of a list, because an insertion or a
 * reorder renumbers what follows. Indexing a vector with [] does no range check, so a value must
 * be tested against size() first.
 */
#pragma once
// Names the item source uses for the numbers of the item constant families,
// index = value (lower-case, without the family prefix).
#include <string>
#include <vector>

namespace itemnames {

using Names = std::vector<std::string>;

// Each list is inline as well as const, so the files that include this header share one vector
// instead of building a copy each. Counting starts at zero: "dagger" is 0, "bow" is 8 and
// "longsword" is 20.
inline const Names WEAPON_TYPES = {"dagger", "sword", "hammer", "axe", "spear", "halberd", "greatsword",
    "greathammer", "bow", "crossbow", "staff", "whip", "greataxe", "poleaxe", "flintlock", "torch", "wand",
    "greatscissor", "gunblade", "whipsword", "longsword"};
inline const Names WEAPON_FLAGS = {"none", "fire", "lit", "poison", "frost", "holy", "dark", "hp_leech", "mp_leech",
    "poise", "charm_move", "charm_move2"};
// The last name starts with a digit, so code that accepts either a number or a name can't decide
// by the first character alone.
inline const Names SHIELD_TYPES = {"buckler", "heater", "kite", "tower", "1h_hack"};
inline const Names ARMOR_TYPES = {"helm", "armor", "gloves", "boots"};
// A "_fem2" name mostly follows its base, as with "cape" 5 and "cape_fem2" 6, but "robes" is 1 and
// "robes_fem2" is 16, so adding one to the base doesn't work throughout.
inline const Names ARMOR_FLAGS = {"none", "robes", "mask_helm", "fem2", "beard_cover_helm", "cape", "cape_fem2",
    "scarf", "scarf_fem2", "coat", "coat_fem2", "hat", "coat_surcoat", "coat_surcoat_fem2", "cape_surcoat",
    "cape_surcoat_fem2", "robes_fem2"};
// "charm_move" is 8 here but 10 in WEAPON_FLAGS, so the two lists can't stand in for each other.
inline const Names WEAPON_SPECIALS = {"none", "healing", "chain_whip", "extra_blunt", "extra_blades", "slow_hitter",
    "fast_hitter", "slide", "charm_move", "wood_staff"};
inline const Names SHIELD_SPECIALS = {"none", "healing", "stamina_regen"};
inline const Names ARMOR_SPECIALS = {"none", "healing", "stamina_regen"};
// Zero is "normal" here and "none" is 3, unlike the flag and special lists that open with "none".
inline const Names UPGRADES = {"normal", "kraekan", "red_carbon", "none", "blue_drowned", "beastly"};
inline const Names RING_TYPES = {"ring", "charm", "rune"};
// The defenses run in another order than in ARMOR_VALUES: lightning is 1 and fire 2 here, fire 1
// and lightning 2 there.
inline const Names RING_FLAGS = {"phys_defense", "lit_defense", "fire_defense", "poison_defense", "bladed_defense",
    "holy_defense", "dark_defense", "item_find", "orul_find", "gold_find", "hp_regen", "mp_regen", "stamina_regen",
    "poise", "str", "dex", "willpower", "endurance", "rolling", "damage", "hp_to_mp", "magic", "wisdom", "heals",
    "light", "fire_dmg", "cheap_magic", "cheap_prayers", "reduce_wounding", "reduce_fatigue", "orul_seek", "melee",
    "bloody", "mag_boost", "mag_balance", "mp_moat", "leech", "reflect", "armor_melee", "shield_corruption_fed",
    "shield_thorns", "armor_thorns"};
inline const Names CHARM_FLAGS = {"atk", "poise", "speed", "reach", "fire", "lit", "poison", "bladed", "holy", "dark",
    "cursed", "hp_leech", "mp_leech", "dying_overkill", "heavy_poison", "orul_overload", "lantern", "ease", "blunt",
    "shadow"};
inline const Names RUNE_FLAGS = {"upside_down", "dash", "wall_jump", "double_jump", "red_block", "blue_ether"};
inline const Names CONSUMABLE_TYPES = {"quick_use", "arrow", "bolt", "flint_shot"};
// Arrows fill 10 to 17 and bolts 18 to 25 in the same order, so a bolt is its arrow plus 8:
// "fire_arrow" 12, "fire_bolt" 20.
inline const Names CONSUMABLE_FLAGS = {"potion", "icon_iron", "icon_cleric", "icon_three", "icon_woods", "icon_dark",
    "icon_splendor", "icon_fool", "icon_fire", "icon_bones", "arrow", "big_arrow", "fire_arrow", "lit_arrow",
    "poison_arrow", "frost_arrow", "holy_arrow", "dark_arrow", "bolt", "big_bolt", "fire_bolt", "lit_bolt",
    "poison_bolt", "frost_bolt", "holy_bolt", "dark_bolt", "potion_stamina", "potion_cure", "potion_thaw",
    "orul_pouch", "orul_bundle", "orul_bag", "orul_sack", "orul_satchel", "orul_pack", "orul_case", "orul_box",
    "orul_crate", "orul_chest", "health_roll", "blessed_water", "mana_cloth", "repair_kit", "mana_crystal",
    "healing_herbs", "mana_herbs", "blood_vial", "black_orul", "mana_mead", "fire_water", "bottled_sky", "msg_bottle",
    "msg_bottle_green", "buff_fire", "buff_lit", "buff_poison", "buff_frost", "buff_holy", "buff_dark", "firepot",
    "grenada", "dagger", "poison_dagger", "flame_dagger", "waterpot", "health_shard", "return_bell", "vision",
    "torch_consumable", "wood_dagger", "blue_shard", "orange_phial", "red_wine", "blue_wine", "horn_guide",
    "horn_will", "expunged_heart", "magic_crystal", "magic_urn", "gold_wine", "buff_aldr_fire", "buff_aldr_lit",
    "buff_aldr_poison", "buff_aldr_frost", "buff_aldr_holy", "buff_aldr_dark", "aldr_horn_will", "egg_wrath",
    "buff_focus", "blood_pot", "cleansing_cloth", "coop_bell", "antidote", "crystal_sphere", "potato", "rock"};
// Spells are even and incantations odd, in pairs: "blood_spell" is 2, "blood_incantation" 3.
inline const Names MAGIC_TYPES = {"elemental_spell", "elemental_incantation", "blood_spell", "blood_incantation",
    "holy_spell", "holy_incantation"};
// Each "great_" name comes right after its base, but bases may be even or odd: "heal" is 4,
// "fireball" 7.
inline const Names MAGIC_FLAGS = {"bolt", "great_bolt", "missile", "great_missile", "heal", "great_heal",
    "regenerate", "fireball", "great_fireball", "storm", "great_storm", "buff_weapon", "great_buff_weapon",
    "buff_shield", "great_buff_shield", "protection", "great_protection", "cure", "great_cure", "ball", "great_ball",
    "light", "orbiters", "satellite", "ghost_wing", "turret", "poison_buff", "vision_buff", "rapid", "great_rapid",
    "dragonfire", "flashfire", "holy_orbiters", "bandage", "will_buff", "phys_protect", "mag_protect", "cleanse",
    "firestar", "poison_gas", "witch_swarm", "witch_laser", "revive", "stars", "starfall", "hover_blade"};
inline const Names MATERIAL_TYPES = {"red", "blue", "white", "black", "kraeken", "amber", "beast", "dice"};
// The statue sets aren't evenly spaced: the merchant is 10, 15 and 19, since "black_pearl" sits at
// 14 between the first two sets.
inline const Names MATERIAL_FLAGS = {"fire_spark", "fire_flame", "fire_blaze", "fire_nova", "hammer_fire",
    "hammer_lightning", "hammer_poison", "hammer_frost", "hammer_holy", "hammer_dark", "statue_merchant",
    "statue_cleric", "statue_mage", "statue_blacksmith", "black_pearl", "statue_merchant_2", "statue_cleric_2",
    "statue_mage_2", "statue_blacksmith_2", "statue_merchant_3", "statue_cleric_3", "statue_mage_3",
    "statue_blacksmith_3", "statue_alchemist", "statue_guide", "statue_leader", "statue_sellsword", "gray_pearl"};

// The slots of `values` by category, index = slot ("" for a slot without a
// name: the reserved requirement slots, and the one value of keys and
// materials). The item source may set a slot by its name.
inline const Names WEAPON_VALUES = {"attack", "scaling_str", "scaling_dex", "scaling_wis", "scaling_mag", "req_prim",
    "req_sec", "", "", "scaling_special", "swoosh_1_red", "swoosh_1_green", "swoosh_1_blue", "swoosh_1_alpha",
    "swoosh_1_size", "swoosh_2_red", "swoosh_2_green", "swoosh_2_blue", "swoosh_2_alpha", "swoosh_2_size",
    "swoosh_3_red", "swoosh_3_green", "swoosh_3_blue", "swoosh_3_alpha", "swoosh_3_size"};
// The empty names keep slots 11 and 12 in the count. A search for an empty name would stop at the
// first of them.
inline const Names SHIELD_VALUES = {"reduct", "deflect", "phys", "fire", "lit", "bladed", "poison", "holy", "dark",
    "req_prim", "req_sec", "", ""};
inline const Names ARMOR_VALUES = {"phys_defense", "fire_defense", "lit_defense", "bladed_defense", "poison_defense",
    "holy_defense", "dark_defense", "poise", "req_prim", "req_sec", "", ""};
inline const Names RING_VALUES = {"value_img", ""};
inline const Names CONSUMABLE_VALUES = {"use_icon"};
// The requirements open this list at 0 and 1, while weapons have them at 5 and 6, shields at 9 and
// 10 and armor at 8 and 9, so the slot must be found per category.
inline const Names MAGIC_VALUES = {"req_prim", "req_sec", "cost"};

}  // namespace itemnames
