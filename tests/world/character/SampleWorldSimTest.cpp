// A few of the scenarios again on the sample world the content tool built:
// the yard on the beach east of the respawn point.
#include <gtest/gtest.h>

#include <algorithm>

#include "world/character/CharCols.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// Plays a run, a climb and two falls on the fortress map read from built content, with the fixture
// putting that map in the global slot. The sheet catalogue is read first because the map reader
// looks sheets up in it. Play then runs a fresh harness from a given point and hands back the
// frame records the tests judge. Cells are 64 wide and 32 high and Y grows downward, so this floor
// lies at y 14816.
constexpr float BEACH = 463 * 32;
const Vector2 RESPAWN{900, 14800};

class SampleWorldSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Textures::SheetRecord> catalog;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ASSERT_TRUE(cat.Ok()) << cat.Error();
        ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ASSERT_TRUE(map.Read(r, RecordSheetLookup(catalog))) << r.Error();
        // The old pointer is kept for TearDown, as the global one would otherwise go on pointing
        // into a destroyed fixture.
        previous = MapMgr::map;
        MapMgr::map = &map;
    }
    void TearDown() override { MapMgr::map = previous; }

    std::vector<FrameRecord> Play(Vector2 start, int frames, const std::vector<Span>& timeline) {
        // The harness stays in the fixture after the run, so a test can still ask the hero for his
        // stats; another call replaces it.
        harness = std::make_unique<SimHarness>(start, 5);
        harness->ThePlayer().respawnLoc = RESPAWN;
        return harness->Run(frames, timeline);
    }

    Map map;
    Map* previous = nullptr;
    std::unique_ptr<SimHarness> harness;
};

TEST_F(SampleWorldSimTest, RunningOverTheSlopePairOnTheBeachKeepsTheFeetOnTheGround) {
    auto rec = Play({18 * 64, BEACH}, 100, {{0, 70, RUN_RIGHT}});
    bool climbed = false;
    for (const FrameRecord& r : rec) {
        ASSERT_EQ(r.state, Character::STATE_GROUND) << r.frame;
        EXPECT_NEAR(r.loc.Y, CharCols::GetGround({r.loc.X, r.loc.Y - 40}), 1) << r.frame;
        // Being more than 16 above the beach, at a y under 14800, proves he met the slope; on flat
        // ground the checks above would pass as well.
        climbed |= r.loc.Y < BEACH - 16;
    }
    EXPECT_TRUE(climbed);
    EXPECT_FLOAT_EQ(rec.back().loc.Y, BEACH);
    EXPECT_FLOAT_EQ(rec.back().traj.X, 0);
}

TEST_F(SampleWorldSimTest, TheYardLadderLeadsOntoTheLowerRoof) {
    auto rec = Play({46 * 64 + 32, BEACH}, 400, {{0, 400, UP}});
    EXPECT_FLOAT_EQ(rec.back().loc.Y, 440 * 32);
    EXPECT_GT(rec.back().loc.X, 47 * 64);
    EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
}

TEST_F(SampleWorldSimTest, AFallFromTheLowerRoofHurts) {
    // From row 440 to row 463 is a drop of 23 rows, or 736 units.
    auto rec = Play({51 * 64, 440 * 32}, 150, {{0, 40, RUN_RIGHT}});
    auto hard = std::find_if(rec.begin(), rec.end(), [](const FrameRecord& r) { return r.anim == "hardland"; });
    EXPECT_NE(hard, rec.end());
    EXPECT_FLOAT_EQ(rec.back().hp, 75);
    EXPECT_FLOAT_EQ(rec.back().loc.Y, BEACH);
}

TEST_F(SampleWorldSimTest, AFallFromTheUpperRoofKillsAndTheHeroRisesAtTheRespawnPoint) {
    // This drop is 46 rows, 1472 units, twice that from the lower roof. The 720 frames take in
    // both the death and the return.
    auto rec = Play({50 * 64, 417 * 32}, 60 * 12, {{0, 40, RUN_RIGHT}});
    auto dead = std::find_if(rec.begin(), rec.end(), [](const FrameRecord& r) { return r.hp <= 0; });
    ASSERT_NE(dead, rec.end());
    EXPECT_EQ(dead->anim, "hitlanddie");
    // The search starts at the fatal record, since the healthy frames before the fall would match
    // too.
    auto back = std::find_if(dead, rec.end(), [](const FrameRecord& r) { return r.hp > 0; });
    ASSERT_NE(back, rec.end());
    EXPECT_EQ(back->loc, RESPAWN);
    EXPECT_FLOAT_EQ(back->hp, harness->Hero().stats.GetMaxHealth());
}

}  // namespace
