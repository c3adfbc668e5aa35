// The sample catalogs built from content-src/ hold every item key and
// character kind the game asks for by name, their cross references resolve,
// and every English text is a real text.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "content/CharDefMgr.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "core/RecordReader.h"

namespace {

struct NamedItem {
    const char* key;
    int category;
};

// Item keys the game names in code and data: the title hero's equipment, the
// class outfits, supplies and challenge weapons of a new game, the items scripts
// and the respawn hand out, and the keys and runes given back after a load.
const NamedItem NAMED_ITEMS[] = {
    // title hero
    {"sword", 0}, {"halberd", 0}, {"shield_tower", 1}, {"knight_armor", 2}, {"cleric_boots", 2},
    {"shroud_gloves", 2}, {"orul1", 4}, {"orul2", 4}, {"icon_three", 4},
    // drawn when nothing is worn
    {"smallclothes_boots", 2}, {"smallclothes_armor", 2},
    // class outfits and starting weapons
    {"stag_armor", 2}, {"stag_gloves", 2}, {"stag_boots", 2}, {"shield_banner", 1},
    {"mage_armor", 2}, {"mage_gloves", 2}, {"mage_boots", 2}, {"shortsword", 0}, {"wand_wood", 0}, {"fire", 5},
    {"ring_mag_balance", 3}, {"paladin_helm", 2}, {"paladin_armor", 2}, {"paladin_gloves", 2}, {"paladin_boots", 2},
    {"mace", 0}, {"shield_paladin", 1}, {"waterpot", 4}, {"ring_hp", 3}, {"thief_helm", 2}, {"thief_armor", 2},
    {"thief_gloves", 2}, {"thief_boots", 2}, {"dagger", 0}, {"shield_wood", 1}, {"shield_1h", 1}, {"grenado", 4},
    {"throw_p_dagger", 4}, {"chef_helm", 2}, {"chef_armor", 2}, {"chef_boots", 2}, {"mace_pot", 0},
    {"throw_potato", 4}, {"cleric_armor", 2}, {"shield_cleric", 1}, {"mace_flanged", 0}, {"buff_holy", 4},
    {"heal", 5}, {"ring_mp_moat", 3}, {"tunic_armor", 2}, {"rags_gloves", 2}, {"tunic_boots", 2}, {"axe", 0},
    {"spear_pitchfork", 0}, {"firepot", 4}, {"hunter_helm", 2}, {"hunter_armor", 2}, {"hunter_gloves", 2},
    {"hunter_boots", 2}, {"whip", 0}, {"crossbow", 0}, {"bolt", 4},
    // challenge weapons, torch, co-op bell, supplies
    {"spear_oar", 0}, {"torch", 0}, {"coop_bell", 4}, {"health_shard", 4}, {"statue_sellsword", 7},
    {"amber_flame", 7}, {"ring_orul", 3}, {"crystal_sphere", 4},
    // the nameless ending outfit and skill points
    {"nameless_helm", 2}, {"nameless_armor", 2}, {"nameless_gloves", 2}, {"nameless_boots", 2},
    {"black_pearl", 7}, {"gray_pearl", 7},
    // the creeds' supplies
    {"roll", 4}, {"mana_crystal", 4}, {"buff_aldrlit", 4}, {"horn_aldr_will", 4}, {"water", 4}, {"mana_cloth", 4},
    {"potion_holy", 4}, {"buff_aldrholy", 4}, {"potion", 4}, {"mana_mead", 4}, {"buff_aldrfire", 4},
    {"buff_threelit", 4}, {"heal_herb", 4}, {"mana_herb", 4}, {"buff_aldrpoison", 4}, {"throw_w_dagger", 4},
    {"blood_vial", 4}, {"black_orul", 4}, {"buff_aldrdark", 4}, {"blood_pot", 4}, {"red_wine", 4}, {"blue_wine", 4},
    {"gold_wine", 4}, {"cleansing_cloth", 4}, {"fire_flask", 4}, {"blue_sky", 4}, {"buff_crystal", 4},
    {"buff_aldrfocus", 4},
    // keys and runes given back after a load
    {"key_fortress", 6}, {"key_aldr", 6}, {"key_green", 6}, {"key_bronze", 6}, {"key_dungeon", 6},
    {"key_forest", 6}, {"key_ship", 6}, {"key_cave", 6}, {"rune_upside_down", 3}, {"rune_wall_jump", 3},
    {"rune_dash", 3}, {"rune_blue_ether", 3},
};

const char* const NAMED_KINDS[] = {"hero", "priest_dark"};

bool HasDefinition(const std::string& def) {
    for (int i = 0; i < CharDefMgr::TOTAL_DEFS; ++i)
        if (CharDefMgr::FileName(i) == "character/data/" + def + ".zsx")
            return true;
    return false;
}

struct SampleCatalogs : ::testing::Test {
    static void SetUpTestSuite() {
        ASSERT_TRUE(loot.ReadMaster()) << loot.loadError;
        RecordReader r = RecordReader::FromFile(std::string("Content/") + MonsterCatalog::MONSTERS_PATH,
                                                MonsterCatalog::MONSTERS_PATH);
        ASSERT_TRUE(monsters.Read(r)) << monsters.loadError;
    }
    static inline LootCatalog loot;
    static inline MonsterCatalog monsters;
};

// The text a table row would get if it were made from its id alone.
std::string NameForm(std::string_view id) {
    std::string s(id.substr(4));
    for (char& c : s)
        c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!s.empty())
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

TEST_F(SampleCatalogs, EveryNamedItemIsInItsCategory) {
    for (const NamedItem& n : NAMED_ITEMS) {
        int idx = loot.GetLootIdx(n.category, n.key);
        ASSERT_GE(idx, 0) << n.key << " in category " << n.category;
        const LootDef* d = loot.GetLoot(n.category, idx);
        EXPECT_FALSE(d->texture.empty()) << n.key;
        EXPECT_FALSE(d->title[0].empty()) << n.key;
    }
    // The torch key, the challenges and the weapon checks go by type.
    EXPECT_EQ(loot.GetLoot(0, loot.GetLootIdx(0, "torch"))->type, 15);
    EXPECT_EQ(loot.GetLoot(1, loot.GetLootIdx(1, "shield_1h"))->type, 4);
    EXPECT_EQ(loot.GetLoot(0, loot.GetLootIdx(0, "wand_wood"))->type, 16);
}

TEST_F(SampleCatalogs, ItemKeysAreUniqueAndCrossReferencesResolve) {
    int cat = -1, idx = -1;
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
        for (const LootDef& d : loot.category[c].loot) {
            // One key, one item: lookups by key search every category.
            ASSERT_TRUE(loot.FindLoot(d.name, cat, idx));
            EXPECT_EQ(cat, c) << d.name << " is also in category " << cat;
            EXPECT_GE(d.weight, 0.0f) << d.name;
            for (const UpgradePath& u : d.upgradePath)
                if (u.Present()) {
                    EXPECT_TRUE(loot.FindLoot(u.reqLoot, cat, idx)) << d.name << " needs " << u.reqLoot;
                    EXPECT_TRUE(loot.FindLoot(u.outLoot, cat, idx)) << d.name << " becomes " << u.outLoot;
                }
        }
    for (const MonsterDef& m : monsters.catalog)
        for (const MonsterDrop& drop : m.monsterDrop)
            if (!drop.dropLoot.empty()) {
                EXPECT_TRUE(loot.FindLoot(drop.dropLoot, cat, idx)) << m.name << " drops " << drop.dropLoot;
            }
}

TEST_F(SampleCatalogs, NamedKindsExistAndEveryKindUsesAKnownDefinition) {
    for (const char* kind : NAMED_KINDS)
        EXPECT_GE(monsters.GetIdxFromString(kind), 0) << kind;
    EXPECT_EQ(monsters.GetIdxFromString("hero"), 0);
    EXPECT_EQ(monsters.catalog[0].def, "skin");
    for (const MonsterDef& m : monsters.catalog) {
        EXPECT_TRUE(HasDefinition(m.def)) << m.name << " uses " << m.def;
        EXPECT_FALSE(m.title[0].empty()) << m.name;
        for (const char* item : {m.helm.c_str(), m.armor.c_str(), m.gloves.c_str(), m.boots.c_str(), m.weapon.c_str(),
                                 m.shield.c_str()}) {
            int cat = -1, idx = -1;
            if (*item) {
                EXPECT_TRUE(loot.FindLoot(item, cat, idx)) << m.name << " wears " << item;
            }
        }
    }
}

// What a trap looses (a rolling stone, a bolt) strikes with the trap kind's
// attack and poise attack: a trap without them hurts and staggers nobody.
TEST_F(SampleCatalogs, EveryTrapKindStrikesWithAnAttack) {
    for (const MonsterDef& m : monsters.catalog)
        if (m.type == MonsterDef::TYPE_TRAP || m.type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP) {
            EXPECT_GT(m.attack, 0) << m.name;
            EXPECT_GT(m.poiseAttack, 0) << m.name;
        }
}

TEST(SampleStrings, EveryEnglishTextIsARealText) {
    DialogMgr dialog;
    ASSERT_TRUE(dialog.ReadLocText()) << dialog.loadError;
    for (int id = 0; id < LocStrings::TOTAL_STRINGS; ++id) {
        std::string_view name = LocStrings::GetName(id);
        const std::string& text = dialog.GetEnglishLocStr(id);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find("STR_"), std::string::npos) << name << ": " << text;
        // Long texts (descriptions, numbered lines, poems) made from the id name
        // are stand-ins, not texts.
        std::string_view rest = name.substr(4);
        bool longText = EndsWith(rest, "_DESC") || EndsWith(rest, "_CLASS") || rest.find("_POEM_") != std::string::npos ||
                        rest.find("_DESC_") != std::string::npos || std::isdigit(static_cast<unsigned char>(rest.back()));
        if (longText && rest.find("INTRO_") != 0) {
            EXPECT_NE(text, NameForm(name)) << name;
        }
    }
}

TEST(SampleStrings, TextsFilledInByTheGameCarryTheirTokens) {
    DialogMgr dialog;
    ASSERT_TRUE(dialog.ReadLocText()) << dialog.loadError;
    const struct {
        int id;
        std::vector<const char*> tokens;
    } cases[] = {
        {LocStrings::STR_ALAS_YOU_SHALL_LOSE, {"[n]"}},     {LocStrings::STR_HAS_STOLEN_ORUL, {"[n]", "[m]"}},
        {LocStrings::STR_YOU_HAVE_LOST_ORUL, {"[n]"}},      {LocStrings::STR_A_MYSTERIOUS_CLERIC, {"[n]"}},
        {LocStrings::STR_TAKE_THE_OATH, {"[c]"}},           {LocStrings::STR_USED_KEY, {"[key]"}},
        {LocStrings::STR_ALDRENES_WILL_ADD, {"[x]"}},      {LocStrings::STR_YOU_WILL_DENOUNCE, {"[c]"}},
        {LocStrings::STR_YOU_WILL_ABANDON, {"[c]"}},
    };
    for (const auto& c : cases)
        for (const char* token : c.tokens)
            EXPECT_NE(dialog.GetEnglishLocStr(c.id).find(token), std::string::npos)
                << LocStrings::GetName(c.id) << " lacks " << token;
}

TEST(SampleStrings, RuneWordsAreTheirOwnLowerCaseWordsInAlphabeticalOrder) {
    DialogMgr dialog;
    ASSERT_TRUE(dialog.ReadLocText()) << dialog.loadError;
    std::string previous;
    for (int id = LocStrings::STR_RUNE_WORD_A; id <= LocStrings::STR_RUNE_WORD_ZIGGURAT; ++id) {
        std::string expected(LocStrings::GetName(id).substr(std::string_view("STR_RUNE_WORD_").size()));
        for (char& c : expected)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string& word = dialog.GetEnglishLocStr(id);
        EXPECT_EQ(word, expected) << LocStrings::GetName(id);
        EXPECT_LT(previous, word);
        previous = word;
    }
}
