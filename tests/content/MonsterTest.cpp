/*
 * Pins the stored form of the monster catalogue and the questions the game asks of a loaded kind.
 * A file written by hand, value by value, is read into a catalogue and written back, so reader and
 * writer are each held to a layout that neither of them made. Damaged forms of the same bytes must
 * be refused with an error that names the place. The remaining tests build kinds in memory to
 * check lookup by name and index, the binding of kinds to definitions, and how animation names are
 * sorted into stances.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <cstring>

#include "content/MonsterCatalog.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {


// One kind, field by field in the stored order, each value distinct so a
// swapped pair shows.
Bytes OneKind() {
    // The values follow one another with no tags, so position alone tells which field a value
    // belongs to; a field added to the format needs its line here at the same place.
    Bytes f;
    f.I32(1);
    f.Str("ogre");
    for (int l = 0; l < 7; ++l)
        f.Str("title" + std::to_string(l));   // all titles first...
    for (int l = 0; l < 7; ++l)
        f.Str("desc" + std::to_string(l));    // ...then all descriptions
    f.I32(40);                                // boxWidth
    f.I32(120);                               // boxHeight
    f.F32(0.5f);                              // phaseThresh
    f.F32(0.25f);                             // crazeThresh
    f.Str("ogre_def");
    f.Str("ogre_tex");
    for (const char* s : {"helm", "armor", "gloves", "boots", "weapon", "shield"})
        f.Str(std::string("k_") + s);
    for (const char* s : {"step", "jab", "fierce", "hit", "growl", "laugh", "die", "scream"})
        f.Str(std::string("s_") + s);
    // Each value is its own place in the run, so a wrong field shows which one it took:
    // beardColor, the fourth, must read 4.
    for (int v = 1; v <= 7; ++v)
        f.I32(v);                             // hair, hairColor, beard, beardColor, skinIdx, skinClass, eyes
    // Gives 101 to 111, and the resistances below 201 to 206, so a value also tells which group it
    // came from.
    for (int v = 1; v <= 11; ++v)
        f.F32(100.0f + v);                    // hp ... runSpeed
    for (int v = 1; v <= 6; ++v)
        f.F32(200.0f + v);                    // fireDef ... darkDef
    f.I32(300);                               // orul
    f.I32(MonsterDef::AI_BULL);
    f.I32(MonsterDef::TYPE_MONSTER);
    f.I32(MonsterDef::FLAGS_BLIND);
    f.Byte(1);                                // giant
    f.Byte(0);                                // hover
    f.I32(MonsterDef::CREATURE_STONE);
    f.Byte(0);                                // slowBack
    f.Byte(1);                                // bestiary
    f.Byte(1);                                // fadeLayer
    f.Str("a_attack");
    f.Str("a_strong");
    f.Str("a_special");
    f.I32(MonsterDef::REACH_MELEE);
    f.I32(MonsterDef::REACH_LUNGE);
    f.I32(MonsterDef::REACH_RANGED);
    for (const char* s : {"idle", "run", "runstart", "runend", "block", "blockin", "blockout", "blockadv", "blockret",
                          "blockabs"})
        f.Str(std::string("a_") + s);
    // All six drop slots are stored, used or not. Only slot 0 names loot, but every slot has its
    // own rate, 0.1 for the first up to 0.6 for the last, so the last slot can be checked too.
    for (int d = 0; d < 6; ++d) {
        f.F32(0.1f * static_cast<float>(d + 1));
        f.Str(d == 0 ? "potion" : "");
        f.I32(d == 0 ? 3 : 0);
    }
    return f;
}

// A kind with just its name and type set; all else keeps MonsterDef's defaults, which the stance
// test relies on for its unset animation names.
MonsterDef Kind(const std::string& name, int type = MonsterDef::TYPE_MONSTER) {
    MonsterDef m;
    m.name = name;
    m.type = type;
    return m;
}

}  // namespace

TEST(Monster, ByteFixtureFollowsTheStoredOrder) {
    Bytes f = OneKind();
    RecordReader r(f.b, "monsters/data/monsters.zox");
    MonsterCatalog c;
    ASSERT_TRUE(c.Read(r)) << c.loadError;
    ASSERT_EQ(c.catalog.size(), 1u);
    const MonsterDef& m = c.catalog[0];
    EXPECT_EQ(m.name, "ogre");
    // The last title and the first description lie side by side in the file, so this pair fails if
    // titles and descriptions were read in turns.
    EXPECT_EQ(m.title[6], "title6");
    EXPECT_EQ(m.desc[0], "desc0");
    EXPECT_EQ(m.boxWidth, 40.0f);
    EXPECT_EQ(m.boxHeight, 120.0f);
    EXPECT_EQ(m.phaseThresh, 0.5f);
    EXPECT_EQ(m.crazeThresh, 0.25f);
    EXPECT_EQ(m.def, "ogre_def");
    EXPECT_EQ(m.texture, "ogre_tex");
    EXPECT_EQ(m.helm, "k_helm");
    EXPECT_EQ(m.shield, "k_shield");
    EXPECT_EQ(m.fierceSnd, "s_fierce");
    EXPECT_EQ(m.hitSnd, "s_hit");   // fourth among the sounds
    EXPECT_EQ(m.screamSnd, "s_scream");
    EXPECT_EQ(m.beardColor, 4);
    EXPECT_EQ(m.skinIdx, 5);        // skinIdx before skinClass
    EXPECT_EQ(m.skinClass, 6);
    EXPECT_EQ(m.eyes, 7);
    EXPECT_EQ(m.hp, 101.0f);
    // The sixth of the combat numbers, hence 106; blockMagReduce is the tenth and runSpeed the
    // eleventh.
    EXPECT_EQ(m.poiseAttack, 106.0f);
    EXPECT_EQ(m.blockMagReduce, 110.0f);
    EXPECT_EQ(m.runSpeed, 111.0f);  // runSpeed ends the combat numbers
    EXPECT_EQ(m.fireDef, 201.0f);
    EXPECT_EQ(m.darkDef, 206.0f);
    EXPECT_EQ(m.orul, 300);
    EXPECT_EQ(m.ai, MonsterDef::AI_BULL);
    EXPECT_EQ(m.type, MonsterDef::TYPE_MONSTER);
    EXPECT_EQ(m.flags, MonsterDef::FLAGS_BLIND);
    EXPECT_TRUE(m.giant);
    EXPECT_FALSE(m.hover);
    EXPECT_EQ(m.creature, MonsterDef::CREATURE_STONE);
    EXPECT_FALSE(m.slowBack);
    EXPECT_TRUE(m.bestiary);
    EXPECT_TRUE(m.fadeLayer);
    EXPECT_EQ(m.specialAnim, "a_special");
    EXPECT_EQ(m.strongReach, MonsterDef::REACH_LUNGE);
    EXPECT_EQ(m.specialReach, MonsterDef::REACH_RANGED);
    EXPECT_EQ(m.idleAnim, "a_idle");
    EXPECT_EQ(m.blockAbsAnim, "a_blockabs");
    EXPECT_EQ(m.monsterDrop[0].dropLoot, "potion");
    EXPECT_EQ(m.monsterDrop[0].dropCount, 3);
    EXPECT_FLOAT_EQ(m.monsterDrop[5].dropRate, 0.6f);
    // Scale, defIdx and canJump have no place in the file, so after a read they must still hold
    // their defaults; Bind sets the last two.
    EXPECT_EQ(m.scale, 1.0f);
    EXPECT_EQ(m.defIdx, 0);
    EXPECT_FALSE(m.canJump);

    // The writer reproduces the fixture byte for byte.
    RecordWriter w;
    // Reading back what Write made would not notice both sides sharing one wrong order; comparing
    // with the hand-written bytes does.
    c.Write(w);
    EXPECT_EQ(w.Bytes(), f.b);
}

TEST(Monster, DamagedFilesAreRefusedNamingTheKindAndField) {
    const std::vector<uint8_t> full = OneKind().b;
    auto withCount = [&](int32_t n) {
        std::vector<uint8_t> b = full;
        // The count is the first four bytes, so this changes what the file announces and leaves
        // the one kind's bytes as they were.
        std::memcpy(b.data(), &n, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    // A count of 2 gets past the size check and fails only at the second kind's name, while 3 is
    // refused on the count itself. Dropping two bytes leaves half of the last dropCount. The cut
    // at 300 depends on the lengths of the strings in OneKind: change one and it may land in
    // another field.
    std::vector<Case> cases = {
        {"empty file", {}, "field kind count"},
        {"two kinds announced, one present", withCount(2), "kind 1, field name"},
        {"count the bytes cannot hold", withCount(3), "kind count 3 is more than the remaining bytes can hold"},
        {"negative count", withCount(-1), "negative kind count"},
        {"truncated in the drops", std::vector<uint8_t>(full.begin(), full.end() - 2), "kind 0 \"ogre\", field dropCount[5]"},
        {"truncated in the combat numbers", std::vector<uint8_t>(full.begin(), full.begin() + 300), "kind 0 \"ogre\", field blockDeflect"},
    };
    for (const Case& c : cases) {
        MonsterCatalog cat;
        // Something already in the catalogue shows that a failed read empties it, and that the old
        // name is no longer found either.
        cat.catalog.push_back(Kind("old"));
        RecordReader r(c.bytes, "monsters/data/monsters.zox");
        EXPECT_FALSE(cat.Read(r)) << c.what;
        EXPECT_NE(cat.loadError.find("monsters/data/monsters.zox"), std::string::npos) << c.what;
        EXPECT_NE(cat.loadError.find(c.expect), std::string::npos) << c.what << ": " << cat.loadError;
        EXPECT_TRUE(cat.catalog.empty()) << c.what;
        EXPECT_EQ(cat.GetIdxFromString("old"), -1) << c.what;
    }
    // Every shorter length, from no bytes to one short of the whole, must fail, so no field can be
    // missing without notice.
    for (size_t n = 0; n < full.size(); ++n) {
        MonsterCatalog cat;
        RecordReader r(std::vector<uint8_t>(full.begin(), full.begin() + n), "monsters/data/monsters.zox");
        ASSERT_FALSE(cat.Read(r)) << n;
    }
}

TEST(Monster, LookupsAndBindingToDefinitions) {
    MonsterCatalog c;
    for (const char* n : {"hero", "ogre", "bat", "ogre"})
        c.catalog.push_back(Kind(n));
    c.catalog[0].def = "skin";
    c.catalog[1].def = "twice";
    c.catalog[2].def = "nowhere";
    c.catalog[3].def = "";
    // Goes through the writer and reader so that the lookups run on a catalogue filled by Read,
    // not on one put together by hand.
    RecordWriter w;
    c.Write(w);
    RecordReader r(w.Take(), "monsters/data/monsters.zox");
    MonsterCatalog back;
    ASSERT_TRUE(back.Read(r));

    EXPECT_EQ(back.GetIdxFromString("ogre"), 1);   // the first of two
    EXPECT_EQ(back.GetIdxFromString("hero"), 0);
    EXPECT_EQ(back.GetIdxFromString("Hero"), -1);
    EXPECT_EQ(back.GetIdxFromString("dragon"), -1);
    EXPECT_EQ(back.GetIdxFromString(""), -1);
    // Four kinds have indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(back.Get(4), nullptr);
    EXPECT_EQ(back.Get(-1), nullptr);

    // The last definition of a name wins; no match keeps definition 0 and no jump;
    // an empty definition name matches no (unloaded) definition.
    back.Bind({"skin", "twice", "", "twice"}, {true, true, false, false});
    EXPECT_EQ(back.catalog[0].defIdx, 0);
    // Index 0 is also what an unmatched kind keeps, so it is the jump that proves "skin" was
    // matched.
    EXPECT_TRUE(back.catalog[0].canJump);
    // "twice" stands at 1 and 3. The later one wins, and the jump comes from it as well: false
    // from 3, not true from 1.
    EXPECT_EQ(back.catalog[1].defIdx, 3);
    EXPECT_FALSE(back.catalog[1].canJump);
    EXPECT_EQ(back.catalog[2].defIdx, 0);
    // Definition 0 can jump, but a kind that merely falls back to it must not take that over.
    EXPECT_FALSE(back.catalog[2].canJump);
    EXPECT_EQ(back.catalog[3].defIdx, 0);
    for (const MonsterDef& m : back.catalog)
        EXPECT_EQ(m.scale, 1.0f);
}

TEST(Monster, RangesAndStanceTests) {
    // Pairs of argument and expected range; 6, 7 and -1 lie outside the known values 0 to 5 and
    // get 100.
    const float ranges[][2] = {{0, 120}, {1, 180}, {2, 250}, {3, 350}, {4, 500}, {5, 900}, {6, 100}, {7, 100}, {-1, 100}};
    for (const auto& r : ranges)
        EXPECT_EQ(MonsterDef::GetRange(static_cast<int>(r[0])), r[1]) << r[0];

    // No animation name is set on this kind, so whatever it matches below comes from names built
    // into the tests themselves.
    MonsterDef npc = Kind("villager", MonsterDef::TYPE_NPC);
    MonsterDef beast = Kind("beast", MonsterDef::TYPE_MONSTER);
    beast.idleAnim = "lurk";
    beast.runAnim = "gallop";
    beast.runEndAnim = "skid";
    // runStartAnim and the block names stay unset: an unset name matches nothing.
    struct Case {
        const MonsterDef* kind;
        const char* anim;
        bool run, runStart, runEnd, idle, idleOrRunning, flying;
    };
    // The beast goes by its own names: "gallop" is its run and plain "run" is nothing to it, while
    // the villager runs on "drrun". A run's end counts as idle for both. Idle does not imply
    // idleOrRunning: "captain" is only the first. The empty name must match nothing, even though
    // the beast's unset runStartAnim is just as empty.
    std::vector<Case> cases = {
        {&npc, "walk", false, false, false, false, true, false},
        {&npc, "drrun", true, false, false, false, true, false},
        {&npc, "srunstart", false, true, false, false, true, false},
        {&npc, "frunend", false, false, true, true, true, false},
        {&npc, "captain", false, false, false, true, false, false},
        {&npc, "hjump", false, false, false, false, false, true},
        {&npc, "", false, false, false, false, false, false},
        {&beast, "backup", false, false, false, false, true, false},
        {&beast, "gallop", true, false, false, false, true, false},
        {&beast, "skid", false, false, true, true, true, false},
        {&beast, "lurk", false, false, false, true, true, false},
        {&beast, "run", false, false, false, false, false, false},
        {&beast, "fly", false, false, false, false, false, true},
        {&beast, "", false, false, false, false, false, false},   // no animation name at all
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kind->GetRun(c.anim), c.run) << c.kind->name << " " << c.anim;
        EXPECT_EQ(c.kind->GetRunStart(c.anim), c.runStart) << c.kind->name << " " << c.anim;
        EXPECT_EQ(c.kind->GetRunEnd(c.anim), c.runEnd) << c.kind->name << " " << c.anim;
        EXPECT_EQ(c.kind->GetIdle(c.anim), c.idle) << c.kind->name << " " << c.anim;
        EXPECT_EQ(c.kind->GetIdleOrRunning(c.anim), c.idleOrRunning) << c.kind->name << " " << c.anim;
        EXPECT_EQ(c.kind->GetIdleFlying(c.anim), c.flying) << c.kind->name << " " << c.anim;
    }
}

TEST(Monster, SampleContentLoads) {
    MonsterCatalog c;
    // The path is relative, so the test has to run from the directory that holds Content.
    RecordReader r = RecordReader::FromFile("Content/monsters/data/monsters.zox", "monsters/data/monsters.zox");
    ASSERT_TRUE(c.Read(r)) << c.loadError;
    // The hero has to be the first kind in the built file; putting another kind before it fails
    // here.
    EXPECT_EQ(c.GetIdxFromString("hero"), 0);
}
