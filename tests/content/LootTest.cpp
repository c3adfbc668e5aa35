/*
 * Checks the loot catalog by building small catalogs in memory, writing them with RecordWriter and
 * reading them back with RecordReader, so writer and reader are tested against each other. A
 * hand-laid byte stream then pins the stored order on its own, and cut or altered bytes show how a
 * bad file is refused. The remaining tests use the same small catalog for lookups, selling, spell
 * costs and store copies, and plain numbers for defence and upgrades. Expected indices follow the
 * order in which the small catalog adds its items, so a new item belongs at the end of its
 * category.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "content/ArmorStats.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "content/Rings.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "core/GameConsole.h"
#include "core/Settings.h"

namespace {


// The category must be set before SizeForCategory, which sizes the value and upgrade path lists
// from it; callers then write into those lists by index. Each language gets a text of its own,
// such as "sword title 3", so two languages swapped in the file would show up as a mismatch.
LootDef Item(int category, const std::string& name, int type = 0, int flags = 0) {
    LootDef d;
    d.name = name;
    d.category = category;
    d.type = type;
    d.flags = flags;
    d.SizeForCategory();
    for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
        d.title[l] = name + " title " + std::to_string(l);
        d.desc[l] = name + " desc " + std::to_string(l);
    }
    return d;
}

// One catalog shared by most tests, with an item for each case they ask about: unsellable types, a
// name repeated within one category, and a name repeated across two. Other tests refer to these
// items by position, for example potion is (4, 0) and ring is (3, 1).
LootCatalog SmallCatalog() {
    LootCatalog c;
    // Files the item under its own category field, so a section here holds only items of its own
    // category. The mismatched case has to be pushed in by hand, as the odd items test does.
    auto add = [&](LootDef d) { c.category[d.category].loot.push_back(std::move(d)); };
    LootDef sword = Item(0, "sword", LootDef::WEAP_TYPE_SWORD);
    sword.texture = "weapons";
    sword.upgrade = LootDef::UPGRADE_RED_CARBON;
    sword.upgradeFac = 1.25f;
    sword.weight = 3.5f;
    sword.special = LootDef::WEAP_SPECIAL_SLIDE;
    sword.img = 7;
    sword.value = 400;
    sword.durability = 80;
    // Every slot gets a different value, 0, 0.5, 1 and so on, so a shifted or dropped slot is
    // noticed. Halves are exact in a float, which lets the values be compared with plain equality.
    for (size_t i = 0; i < sword.values.size(); ++i)
        sword.values[i] = 0.5f * static_cast<float>(i);
    sword.upgradePath[0] = {"red_shard", 2, "sword_fire", 800};
    add(sword);
    add(Item(0, "torch", LootDef::WEAP_TYPE_TORCH));
    add(Item(1, "hack", LootDef::SHIELD_TYPE_1H_HACK));
    add(Item(2, "smallclothes_boots"));
    add(Item(2, "smallclothes_armor"));
    add(Item(2, "smallclothes_boots"));   // a later item of the same name sets the index
    add(Item(3, "rune", Rings::TYPE_RUNE));
    add(Item(3, "ring"));
    add(Item(4, "potion", 0, Consumables::FLAGS_POTION));
    add(Item(4, "spare_torch", 0, Consumables::FLAGS_TORCH_CONSUMABLE));
    add(Item(4, "icon", 0, Consumables::FLAGS_ICON_BONES));
    LootDef bolt = Item(5, "bolt", Magic::TYPE_ELEMENTAL_SPELL, Magic::FLAGS_BOLT);
    bolt.values[LootDef::MAGIC_COST] = 20;
    add(bolt);
    LootDef heal = Item(5, "heal", Magic::TYPE_HOLY_SPELL, Magic::FLAGS_HEAL);
    heal.values[LootDef::MAGIC_COST] = 30;
    add(heal);
    add(Item(6, "key"));
    add(Item(7, "twin"));
    add(Item(4, "twin"));   // the same key in two categories
    return c;
}

// The name passed to the reader matters only for messages. A failed read is reported but does not
// stop the caller, which then works on whatever catalog came back.
LootCatalog RoundTrip(const LootCatalog& c) {
    RecordWriter w;
    c.Write(w);
    RecordReader r(w.Take(), "loot/data/loot.zlx");
    LootCatalog back;
    EXPECT_TRUE(back.Read(r)) << back.loadError;
    return back;
}

}  // namespace

TEST(Loot, RoundTripKeepsEveryFieldAndSetsTheTitleBuffer) {
    // The display title is picked from the language in force while the catalog is read. The
    // language is therefore set before the round trip and put back to 0 straight after, as it is
    // global and would carry over into later tests. The title must still be the Spanish one after
    // that reset.
    Locale::language = TranslationMgr::LANGUAGE_SPANISH;
    LootCatalog c = SmallCatalog();
    LootCatalog back = RoundTrip(c);
    Locale::language = 0;
    for (int k = 0; k < LootCatalog::TOTAL_CATEGORIES; ++k) {
        ASSERT_EQ(back.category[k].loot.size(), c.category[k].loot.size()) << k;
        for (size_t i = 0; i < c.category[k].loot.size(); ++i) {
            const LootDef& a = c.category[k].loot[i];
            const LootDef& b = back.category[k].loot[i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.title, a.title);
            EXPECT_EQ(b.desc, a.desc);
            EXPECT_EQ(b.texture, a.texture);
            EXPECT_EQ(b.category, a.category);
            EXPECT_EQ(b.type, a.type);
            EXPECT_EQ(b.upgrade, a.upgrade);
            EXPECT_EQ(b.upgradeFac, a.upgradeFac);
            EXPECT_EQ(b.flags, a.flags);
            EXPECT_EQ(b.weight, a.weight);
            EXPECT_EQ(b.special, a.special);
            EXPECT_EQ(b.img, a.img);
            EXPECT_EQ(b.value, a.value);
            EXPECT_EQ(b.durability, a.durability);
            EXPECT_EQ(b.values, a.values);
            ASSERT_EQ(b.upgradePath.size(), a.upgradePath.size());
            for (size_t p = 0; p < a.upgradePath.size(); ++p) {
                EXPECT_EQ(b.upgradePath[p].reqLoot, a.upgradePath[p].reqLoot);
                EXPECT_EQ(b.upgradePath[p].reqCount, a.upgradePath[p].reqCount);
                EXPECT_EQ(b.upgradePath[p].outLoot, a.upgradePath[p].outLoot);
                EXPECT_EQ(b.upgradePath[p].cost, a.upgradePath[p].cost);
            }
            EXPECT_EQ(b.titleStr, a.title[TranslationMgr::LANGUAGE_SPANISH]);
        }
    }
    // The list sizes come from the category and not from the file: 25 values for a weapon, 13 for
    // a shield, and one upgrade path for a consumable.
    EXPECT_EQ(back.GetLoot(0, 0)->values.size(), 25u);
    EXPECT_EQ(back.GetLoot(1, 0)->values.size(), 13u);
    EXPECT_EQ(back.GetLoot(4, 0)->upgradePath.size(), 1u);
    // The boots appear at positions 0 and 2 of category 2, and the stored index is that of the
    // last one. A lookup by name gives the first instead, so the two must not be taken as
    // interchangeable.
    EXPECT_EQ(back.smallclothesBootsIdx, 2);
    EXPECT_EQ(back.smallclothesArmorIdx, 1);
    EXPECT_EQ(LootCatalog().smallclothesBootsIdx, -1);
}

// One shield, fields in the stored order: the titles and descriptions
// interleave by language, and the value and path counts follow the category.
TEST(Loot, ByteFixtureFollowsTheStoredOrder) {
    // Laid out by hand without RecordWriter, because a round trip alone would still pass if writer
    // and reader changed the order together. A change to the format has to be made here too.
    Bytes f;
    f.I32(0);   // weapons
    f.I32(1);   // shields
    f.Str("buckler");
    for (int l = 0; l < 7; ++l) {
        f.Str("T" + std::to_string(l));
        f.Str("D" + std::to_string(l));
    }
    f.Str("shields");
    f.I32(1);        // category
    f.I32(0);        // type
    f.I32(4);        // upgrade
    f.F32(1.5f);     // upgradeFac
    f.I32(0);        // flags
    f.F32(2.0f);     // weight
    f.I32(1);        // special
    f.I32(9);        // img
    f.F32(150.0f);   // value
    f.F32(60.0f);    // durability
    // Values run from 100 to 112, so slot n reads back as 100 + n: slot 12 gives 112.
    for (int v = 0; v < 13; ++v)
        f.F32(static_cast<float>(v + 100));
    f.Byte(1);       // path 0 present
    f.Str("blue");
    f.I32(3);
    f.Str("buckler_plus");
    f.I32(250);
    f.Byte(0);       // path 1 absent
    // Each of the eight sections starts with its item count even when it is empty, so categories 2
    // to 7 still take four bytes each.
    for (int c = 2; c < 8; ++c)
        f.I32(0);

    RecordReader r(f.b, "loot/data/loot.zlx");
    LootCatalog c;
    ASSERT_TRUE(c.Read(r)) << c.loadError;
    const LootDef* d = c.GetLoot(LootCatalog::CATEGORY_SHIELD, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title[1], "T1");
    EXPECT_EQ(d->desc[1], "D1");
    EXPECT_EQ(d->desc[6], "D6");
    EXPECT_EQ(d->texture, "shields");
    EXPECT_EQ(d->upgrade, 4);
    EXPECT_EQ(d->upgradeFac, 1.5f);
    EXPECT_EQ(d->special, 1);
    EXPECT_EQ(d->img, 9);
    EXPECT_EQ(d->value, 150.0f);
    EXPECT_EQ(d->durability, 60.0f);
    EXPECT_EQ(d->Value(LootDef::SHIELD_REDUCT), 100.0f);
    EXPECT_EQ(d->Value(12), 112.0f);
    EXPECT_EQ(d->upgradePath[0].reqLoot, "blue");
    EXPECT_EQ(d->upgradePath[0].reqCount, 3);
    EXPECT_EQ(d->upgradePath[0].outLoot, "buckler_plus");
    EXPECT_EQ(d->upgradePath[0].cost, 250);
    EXPECT_FALSE(d->upgradePath[1].Present());

    // Writing the loaded catalog must give back the very same bytes, including the lone 0 byte for
    // the absent second path.
    RecordWriter w;
    c.Write(w);
    EXPECT_EQ(w.Bytes(), f.b);
}

TEST(Loot, DamagedFilesAreRefusedNamingTheItemAndField) {
    RecordWriter w;
    SmallCatalog().Write(w);
    const std::vector<uint8_t> full = w.Take();
    // Patches four bytes in a copy, so the sound file stays intact for the other cases. Offset 0
    // is the item count of category 0.
    auto withInt = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = full;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The sword's category field sits after its name, 14 texts and texture.
    size_t swordCategory = 4 + 1 + 5;
    for (int l = 0; l < 7; ++l)
        swordCategory += 1 + std::string("sword title 0").size() + 1 + std::string("sword desc 0").size();
    swordCategory += 1 + 7;   // "weapons"

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    // The cuts are chosen to land inside a known field. Ten bytes past the start of the category
    // field covers category and type whole and half of upgrade. The file ends with a four-byte
    // value and a one-byte path flag, so dropping three bytes leaves half of values[0].
    std::vector<Case> cases = {
        {"empty file", {}, "category 0, field item count"},
        {"absurd count", withInt(0, 0x40000000), "more than the remaining bytes can hold"},
        {"negative count", withInt(0, -1), "negative item count"},
        {"truncated in the last category", std::vector<uint8_t>(full.begin(), full.end() - 3), "field values[0]"},
        {"truncated mid item", std::vector<uint8_t>(full.begin(), full.begin() + swordCategory + 10), "\"sword\", field upgrade"},
    };
    for (const Case& c : cases) {
        // Starts from a filled catalog on purpose: a refused file must leave neither old items nor
        // old names behind, as the last two checks of this loop ask.
        LootCatalog cat = SmallCatalog();
        RecordReader r(c.bytes, "loot/data/loot.zlx");
        EXPECT_FALSE(cat.Read(r)) << c.what;
        EXPECT_NE(cat.loadError.find("loot/data/loot.zlx"), std::string::npos) << c.what;
        EXPECT_NE(cat.loadError.find(c.expect), std::string::npos) << c.what << ": " << cat.loadError;
        EXPECT_EQ(cat.TotalItems(), 0) << c.what;
        EXPECT_EQ(cat.GetLootIdx(0, "sword"), -1) << c.what;
    }
    // Every shorter prefix of a sound file is refused.
    for (size_t n = 0; n < full.size(); ++n) {
        LootCatalog cat;
        RecordReader r(std::vector<uint8_t>(full.begin(), full.begin() + n), "loot/data/loot.zlx");
        ASSERT_FALSE(cat.Read(r)) << n;
    }
}

// Values the game reads without checking load, with one console line.
TEST(Loot, OddButReadableItemsLoad) {
    LootCatalog odd;
    // A ring-category item listed among the weapons: sized by its own category.
    LootDef stray = Item(3, "stray_ring", 0);
    stray.values[1] = 9;
    odd.category[0].loot.push_back(stray);
    // The smallest item there is, last in the file: empty texts, one value, one absent path (61 bytes).
    LootDef least;
    least.category = 7;
    // Must follow the category assignment above, since the sizes depend on it.
    least.SizeForCategory();
    odd.category[7].loot.push_back(least);
    RecordWriter w;
    odd.Write(w);
    std::vector<uint8_t> bytes = w.Take();

    LootCatalog back;
    RecordReader r(bytes, "loot/data/loot.zlx");
    // Capture has to start before the read, because the warning about the stray item is printed
    // while loading.
    GameConsole::StartCapture();
    ASSERT_TRUE(back.Read(r)) << back.loadError;
    std::string log = GameConsole::StopCapture();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_NE(log.find("loot/data/loot.zlx: item 0 \"stray_ring\" of category 3 is listed in the section of category 0"),
              std::string::npos)
        << log;
    const LootDef* d = back.GetLoot(0, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->category, 3);
    // Two values show that the item was sized as a ring although it sits in the weapons section.
    // Code that walks that section cannot count on 25 slots and should go through Value, which
    // answers 0 for a missing one.
    EXPECT_EQ(d->values.size(), 2u);
    EXPECT_EQ(d->Value(1), 9);
    EXPECT_EQ(d->Value(LootDef::WEAP_SWOOSH_3_SIZE), 0);   // weapon slots it lacks read as 0
    ASSERT_NE(back.GetLoot(7, 0), nullptr);
    EXPECT_EQ(back.GetLoot(7, 0)->values.size(), 1u);
}

TEST(Loot, LookupsByKeyIndexAndCountForm) {
    LootCatalog c = RoundTrip(SmallCatalog());
    EXPECT_EQ(c.GetLootIdx(0, "torch"), 1);
    EXPECT_EQ(c.GetLootIdx(2, "smallclothes_boots"), 0);   // the first of a repeated name
    EXPECT_EQ(c.GetLootIdx(0, "Torch"), -1);               // keys are case-sensitive
    EXPECT_EQ(c.GetLootIdx(8, "torch"), -1);
    EXPECT_EQ(c.GetLootIdx(-1, "torch"), -1);
    EXPECT_EQ(c.GetLoot(0, 2), nullptr);
    EXPECT_EQ(c.GetLoot(-1, 0), nullptr);
    EXPECT_EQ(c.GetLoot(4, -1), nullptr);

    int cat = 0, idx = 0;
    // The "/5" is cut off before the search. A key that is not found sets both outputs to -1, so
    // the results of an earlier search do not linger.
    EXPECT_TRUE(c.FindLoot("potion/5", cat, idx));
    EXPECT_EQ(cat, 4);
    EXPECT_EQ(idx, 0);
    EXPECT_TRUE(c.FindLoot("twin", cat, idx));
    EXPECT_EQ(cat, 4);   // the first category that holds the name
    EXPECT_FALSE(c.FindLoot("nothing/2", cat, idx));
    EXPECT_EQ(cat, -1);
    EXPECT_EQ(idx, -1);

    struct KeyCase {
        const char* key;
        const char* name;
        int count;
    };
    for (const KeyCase& k : std::vector<KeyCase>{{"orul1", "orul1", 1},
                                                 {"orul1/12", "orul1", 12},
                                                 {"arrow/0", "arrow", 1},
                                                 {"arrow/-3", "arrow", 1},
                                                 {"arrow/x", "arrow", 1},
                                                 {"arrow/", "arrow", 1},
                                                 {"arrow/99999999999999", "arrow", LootCatalog::MAX_KEY_COUNT}}) {
        // Starts at a value no case expects, so a parse that leaves the count untouched fails.
        // Zero, negative and unreadable counts become 1, and a number too large is held at
        // MAX_KEY_COUNT.
        int count = -7;
        EXPECT_EQ(LootCatalog::ParseKey(k.key, count), k.name) << k.key;
        EXPECT_EQ(count, k.count) << k.key;
    }

    // By keys: the last category holding a name wins; a "/count" key matches nothing.
    EXPECT_EQ(c.GetCategories(std::vector<std::string>{"twin", "sword", "potion/2", "ring", "sword"}),
              (std::vector<int>{7, 0, 3}));
}

TEST(Loot, StoreQuestions) {
    LootCatalog c = RoundTrip(SmallCatalog());
    struct SellCase {
        int category;
        const char* name;
        bool sellable;
    };
    for (const SellCase& s : std::vector<SellCase>{{0, "sword", true},
                                                   {0, "torch", false},
                                                   {1, "hack", false},
                                                   {3, "rune", false},
                                                   {3, "ring", true},
                                                   {4, "potion", true},
                                                   {4, "spare_torch", false},
                                                   {4, "icon", false}}) {
        const LootDef* d = c.GetLoot(s.category, c.GetLootIdx(s.category, s.name));
        ASSERT_NE(d, nullptr) << s.name;
        EXPECT_EQ(LootCatalog::CanSell(*d), s.sellable) << s.name;
    }

    // Sellable categories in order of first appearance; magic, keys, empty
    // slots, unsellable and unknown entries are skipped.
    std::vector<LootCatalog::LootRef> inv = {{5, 0}, {4, 1}, {-1, -1}, {3, 1}, {0, 1}, {6, 0},
                                             {4, 0}, {0, 0}, {3, 0}, {0, 99}, {4, 0}};
    // Of the eleven entries only ring, potion and sword count, which gives 3, 4, 0. The second
    // potion adds nothing, as a category is listed once.
    EXPECT_EQ(c.GetCategories(std::span<const LootCatalog::LootRef>(inv)), (std::vector<int>{3, 4, 0}));
}

TEST(Loot, DefenceReductionEndsForEveryInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float damage, def, expect;
    };
    // Defence works in rounds. With damage 100 and defence 40, the first 25 points, a quarter of
    // the damage, take off one each and leave 75; the other 15 count a third, taking off 5 more,
    // which leaves 70.
    std::vector<Case> cases = {
        {100, 10, 90},      // below a quarter: one for one
        {100, 40, 70},      // 75 - (40 - 25) / 3
        {100, 0, 100},
        {0, 50, 0},
        {0, nan, 0},
        {-5, 10, -5},       // no hit: unchanged
        {100, nan, 100},    // NaN defence counts as 0
        {100, inf, 0},      // infinite defence absorbs everything
        {100, -inf, 100},
        {100, -10, 110},
        {nan, 10, 0},
        {inf, 10, inf},
        {1, 1e30f, 0},      // huge defence: the rounds shrink the hit to nothing, then stop
        {3.4e38f, 1e-30f, 3.4e38f},
    };
    for (const Case& c : cases) {
        float got = ArmorStats::GetReducedDamage(c.damage, c.def);
        // Repeated rounds may leave a tiny remainder instead of an exact 0, and EXPECT_FLOAT_EQ
        // allows almost no slack around zero. Cases with a positive hit and an expected 0
        // therefore get an absolute tolerance.
        if (c.expect == 0 && c.damage > 0)
            EXPECT_NEAR(got, 0.0f, 1e-6f) << c.damage << " vs " << c.def;
        else
            EXPECT_FLOAT_EQ(got, c.expect) << c.damage << " vs " << c.def;
        EXPECT_FALSE(std::isnan(got)) << c.damage << " vs " << c.def;
    }
}

TEST(Loot, UpgradeTablesCostsAndStoreCopy) {
    struct LevelCase {
        int level, materialLevel, materialCount, orulCost;
    };
    // Levels outside the table, here 7, 9 and -1, fall back to material level 0, one piece and a
    // cost of 500. That differs from level 0, which costs 250.
    for (const LevelCase& k : std::vector<LevelCase>{
             {0, 0, 1, 250}, {1, 0, 2, 500}, {3, 1, 2, 1500}, {6, 3, 1, 10000}, {7, 0, 1, 500}, {9, 0, 1, 500}, {-1, 0, 1, 500}}) {
        EXPECT_EQ(LootDef::GetUpgradeMaterialLevel(k.level), k.materialLevel) << k.level;
        EXPECT_EQ(LootDef::GetUpgradeMaterialCount(k.level), k.materialCount) << k.level;
        EXPECT_EQ(LootDef::GetUpgradeOrulCost(k.level), k.orulCost) << k.level;
    }
    LootDef d;
    // Pairs of upgrade kind and expected material. Kinds without an entry of their own, such as 6
    // and -4, give 2, the same as kind 0.
    const int materials[][2] = {{0, 2}, {1, 4}, {2, 0}, {3, 2}, {4, 1}, {5, 6}, {6, 2}, {-4, 2}};
    for (const auto& m : materials) {
        d.upgrade = m[0];
        EXPECT_EQ(d.GetUpgradeMaterial(), m[1]) << m[0];
    }

    LootCatalog c = RoundTrip(SmallCatalog());
    const LootDef& bolt = *c.GetLoot(5, 0);
    const LootDef& heal = *c.GetLoot(5, 1);
    // The ring that applies takes off a tenth: 20 becomes 18. Had both rings counted, the cost
    // would be 16.2.
    EXPECT_FLOAT_EQ(Magic::GetCost(bolt, true, true), 18.0f);   // only the magic ring applies to a spell
    EXPECT_FLOAT_EQ(Magic::GetCost(heal, true, false), 30.0f);
    EXPECT_FLOAT_EQ(Magic::GetCost(heal, false, true), 27.0f);
    EXPECT_FLOAT_EQ(Magic::GetCost(c, Magic::TYPE_HOLY_SPELL, Magic::FLAGS_HEAL), 30.0f);
    // The catalog's only bolt is an elemental spell, so no holy bolt is found and the cost falls
    // back to 5.
    EXPECT_FLOAT_EQ(Magic::GetCost(c, Magic::TYPE_HOLY_SPELL, Magic::FLAGS_BOLT), 5.0f);
    // The figures agree with 2% per point of the chosen stat: 40 points turn 100 into 180, and the
    // ring's tenth makes it 198, while 10 points give 120. An unknown scale leaves the value as it
    // is, rings or not.
    EXPECT_FLOAT_EQ(Magic::GetScaledValue(100, 10, 40, Magic::SCALE_WISDOM, true, false), 198.0f);
    EXPECT_FLOAT_EQ(Magic::GetScaledValue(100, 10, 40, Magic::SCALE_SPIRIT, false, false), 120.0f);
    EXPECT_FLOAT_EQ(Magic::GetScaledValue(100, 10, 40, 9, true, true), 100.0f);

    const LootDef& sword = *c.GetLoot(0, 0);
    LootDef copy = LootDef::StoreCopy(sword);
    EXPECT_EQ(copy.name, "sword");
    EXPECT_EQ(copy.values, sword.values);
    EXPECT_EQ(copy.upgradePath[0].outLoot, "sword_fire");
    // The source has image 7, factor 1.25, durability 80 and a title set on loading, so these
    // empty fields show that the store copy leaves them out while it keeps name, values and paths.
    EXPECT_EQ(copy.img, 0);
    EXPECT_EQ(copy.upgradeFac, 0.0f);
    EXPECT_EQ(copy.durability, 0.0f);
    EXPECT_TRUE(copy.titleStr.empty());
}

TEST(Loot, SampleContentLoads) {
    LootCatalog c;
    ASSERT_TRUE(c.ReadMaster()) << c.loadError;
    int cat = -1, idx = -1;
    for (const char* key : {"sword", "halberd", "shield_tower", "knight_armor", "cleric_boots", "shroud_gloves",
                            "orul1", "orul2", "icon_three"})
        EXPECT_TRUE(c.FindLoot(key, cat, idx)) << key;
    // Both indices start at -1, so 0 or more means the shipped catalog really holds the two items.
    EXPECT_GE(c.smallclothesBootsIdx, 0);
    EXPECT_GE(c.smallclothesArmorIdx, 0);
}
