// Cloth and burst bodies on the sample world the content tool built.
#include <gtest/gtest.h>

#include "world/character/CharCols.h"
#include "world/character/CharGib.h"
#include "content/LootCatalog.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

constexpr float BEACH = 463 * 32;

class ClothSampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Textures::SheetRecord> catalog;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ASSERT_TRUE(cat.Ok()) << cat.Error();
        ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ASSERT_TRUE(map.Read(r, RecordSheetLookup(catalog))) << r.Error();
        previous = MapMgr::map;
        MapMgr::map = &map;
    }
    void TearDown() override { MapMgr::map = previous; }

    void Wear(Character& c, const char* armor) {
        c.equipment.active = true;
        c.equipment.armor.SetAndAddToInventory(LootCatalog::CATEGORY_ARMOR, armor, &c, false);
    }

    Map map;
    Map* previous = nullptr;
};

TEST_F(ClothSampleTest, AStagKnightWearsACapeAndASurcoatThatTrailAndDraw) {
    SimHarness h({18 * 64, BEACH}, 5);
    Character& hero = h.Hero();
    Wear(hero, "stag_armor");
    h.Run(60, {{0, 40, RUN_RIGHT}});
    ASSERT_EQ(hero.draw.charCloth.size(), 2u);
    // After the run the cape hangs behind and below its anchors, its segments within reach.
    const CharCloth& cape = *hero.draw.charCloth[0];
    EXPECT_EQ(cape.capeType, CharCloth::CAPE_CAPE);
    for (const auto& r : cape.rope)
        for (int j = 1; j < 6; ++j) {
            Vector2 a = r->masses[j - 1].pos / 0.002f, b = r->masses[j].pos / 0.002f;
            EXPECT_LE((b - a).Length(), 30.01f);
            EXPECT_LE(b.Y, hero.loc.Y + 0.01f);   // never below the floor line
        }
}

// A body burst on the ground keeps its shield arm and plays the burst's pose.
// (Where the pieces come to rest is the sample gib run's test.)
TEST_F(ClothSampleTest, ABodyBurstOnTheGroundKeepsItsShieldArm) {
    SimHarness h({18 * 64, BEACH}, 5);
    int s = h.Add("soldier", {18 * 64 + 70, BEACH});
    Character& soldier = *CharMgr::Get(s);
    h.Run(2);
    soldier.draw.charGib = std::make_unique<CharGib>();
    soldier.draw.charGib->Init(&soldier, CharGib::TYPE_GROUND_GIBBED, {1, 0}, soldier.ID);
    EXPECT_EQ(soldier.anim.animName, "gibcap");
    EXPECT_FALSE(soldier.draw.charGib->Covers(15)) << "the shield arm stays on";
    CharGib& g = *soldier.draw.charGib;
    ASSERT_TRUE(g.active);
    int pieces = 0;
    for (const CharGibPart& p : g.part) pieces += p.exists;
    EXPECT_GT(pieces, 5);
}

}  // namespace
