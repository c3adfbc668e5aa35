/*
 * Builds the table of starting classes, each with its clothing, two loadouts, consumables,
 * incantation, ring and skills. Init passes one row per class to Make, which looks up the name and
 * spreads the arguments over the fields.
 */
#include "content/ClassCatalog.h"

#include "content/LocStrings.h"

namespace {
// Items are kept as catalog-style text keys and are not checked here, so a misspelt key goes
// unnoticed at this point.
PortableClass Make(int name, const char* helm, const char* armor, const char* gloves, const char* boots,
                   std::array<const char*, 3> set0, std::array<const char*, 3> set1,
                   std::array<const char*, 2> consumables, const char* incantation, const char* ring, int skill0,
                   int skill1) {
    PortableClass c;
    c.name = LocStrings::GetLocString(name);
    c.helm = helm, c.armor = armor, c.gloves = gloves, c.boots = boots;
    // The first loadout index picks the set and the second the place within it, so both sets are
    // filled side by side.
    for (int i = 0; i < 3; i++) {
        c.loadout[0][i] = set0[i];
        c.loadout[1][i] = set1[i];
    }
    c.consumable[0] = consumables[0];
    c.consumable[1] = consumables[1];
    // A class is given at most one incantation and one ring here, so only the first entry of each
    // is set.
    c.incantation[0] = incantation;
    c.ring[0] = ring;
    c.startingSkill = {skill0, skill1};
    // Level 1 plus one for each starting skill. Skill 0 is a real skill, so the test is against
    // -1: skills 0 and 50 give level 3, 4 and -1 give 2, and two -1 give 1.
    c.startingLevel = 1 + (skill0 != -1) + (skill1 != -1);
    return c;
}
}  // namespace

void ClassCatalog::Init() {
    // The whole table is replaced at once, so running Init again refreshes the names with the
    // texts then in use.
    startingClass = {
        Make(LocStrings::STR_CLASS_KNIGHT, "", "stag_armor", "stag_gloves", "stag_boots", {"sword", "shield_banner", ""},
             {"sword", "", ""}, {"", ""}, "", "", 0, 50),
        Make(LocStrings::STR_CLASS_MAGE, "", "mage_armor", "mage_gloves", "mage_boots", {"shortsword", "wand_wood", "fire"},
             {"shortsword", "", ""}, {"", ""}, "fire_storm", "ring_mag_balance", 42, 262),
        Make(LocStrings::STR_CLASS_PALADIN, "paladin_helm", "paladin_armor", "paladin_gloves", "paladin_boots",
             {"mace", "shield_paladin", ""}, {"mace", "", ""}, {"waterpot/5", ""}, "", "ring_hp", 3, 50),
        Make(LocStrings::STR_CLASS_THIEF, "thief_helm", "thief_armor", "thief_gloves", "thief_boots",
             {"dagger", "shield_wood", ""}, {"dagger", "shield_1h", ""}, {"grenado/8", "throw_p_dagger/20"}, "", "",
             4, -1),
        Make(LocStrings::STR_CLASS_CHEF, "chef_helm", "chef_armor", "", "chef_boots", {"mace_pot", "", ""},
             {"mace_pot", "shield_1h", ""}, {"throw_potato/14", ""}, "", "", -1, -1),
        Make(LocStrings::STR_CLASS_CLERIC, "", "cleric_armor", "", "cleric_boots", {"dagger", "shield_cleric", ""},
             {"mace_flanged", "", ""}, {"buff_holy/3", ""}, "heal", "ring_mp_moat", 6, 36),
        Make(LocStrings::STR_CLASS_PAUPER, "", "tunic_armor", "rags_gloves", "tunic_boots", {"axe", "shield_wood", ""},
             {"spear_pitchfork", "", ""}, {"firepot/3", ""}, "", "", -1, -1),
        Make(LocStrings::STR_CLASS_HUNTER, "hunter_helm", "hunter_armor", "hunter_gloves", "hunter_boots",
             {"whip", "crossbow", "bolt/30"}, {"shortsword", "", ""}, {"", ""}, "", "", 8, 13),
    };
}
