#include <gtest/gtest.h>
#include <cmath>

#include "support/SampleWorldFixture.h"

#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

namespace {

struct SampleWorld : SampleWorldFixture {

    // The top of the first solid cell at or below a point, as a character is
    // put on the ground below it; -1 when the column has none.
    float GroundBelow(float x, float y) const {
        int cx = Map::CellX(x);
        for (int cy = std::max(0, Map::CellY(y)); cy < map.yUnits; cy++) {
            int c = map.GetCol(cx, cy);
            if (c == Map::COL_FULL || c == Map::COL_LEDGE)
                return float(cy * Map::CELL_H);
        }
        return -1;
    }
};

}  // namespace

TEST_F(SampleWorld, GroundLiesUnderTheFixedPoints) {
    // The title hero drops in from above the grid onto the beach; the respawn
    // point stands on the same beach; a new game starts on the hall's floor.
    EXPECT_NEAR(GroundBelow(700, -700), 14816, 1);
    EXPECT_NEAR(GroundBelow(900, 14800), 14816, 1);
    EXPECT_NEAR(GroundBelow(3377, 4951), 4960, 1);
    // None of them starts inside a wall.
    EXPECT_EQ(map.GetCol(Map::CellX(3377), Map::CellY(4951)), Map::COL_NONE);
    EXPECT_EQ(map.GetCol(Map::CellX(900), Map::CellY(14800)), Map::COL_NONE);
}

TEST_F(SampleWorld, TitleViewHasSceneryOnEveryBackLayer) {
    // The title camera circles around (-691, 14758): each far layer has
    // segments in the culling chunks the title view visits.
    map.mapGrid.Create(map);
    const int ccx = int(-691 / MapGrid::CHUNK_W), ccy = int(14757.99f / MapGrid::CHUNK_H);
    for (int L = 0; L <= 5; L++) {
        size_t n = 0;
        for (int cx = ccx - 1; cx <= ccx + 1; cx++)
            for (int cy = ccy - 1; cy <= ccy + 1; cy++)
                if (const GridChunk* c = map.mapGrid.Get(cx, cy))
                    n += c->layer[L].size();
        EXPECT_GT(n, 0u) << "layer " << L;
    }
    // The fortress gate and the plate that opens it.
    int gate = map.sequenceMgr.Find("gate_one");
    ASSERT_GE(gate, 0);
    EXPECT_EQ(map.sequenceMgr.sequences[size_t(gate)].sequenceType, Sequence::SEQ_WOOD_DOOR);
    EXPECT_EQ(map.GetLayer(Map::CellX(3377), Map::CellY(4951)), Map::LAYER_FORTRESS);
}

// Lit scenery for the ambient emitters and glows: torches along the hall on
// the indoor play layer, and a camp fire on the shore near the respawn point.
TEST_F(SampleWorld, TheHallHasTorchesAndTheShoreACampFire) {
    auto flagOf = [&](const Seg& s) {
        if (s.textureIdx < 0 || s.textureIdx >= int(catalog.size())) return -1;
        const auto& cells = catalog[size_t(s.textureIdx)].cells;
        return s.idx >= 0 && s.idx < int(cells.size()) ? cells[size_t(s.idx)].flags : -1;
    };
    int hallTorches = 0;
    for (const Seg& s : map.layer[Layer::I_MID].seg)
        if (flagOf(s) == MapFlags::MAP_FLAGS_TORCH && std::fabs(s.loc.X - 3377) < 1500 && std::fabs(s.loc.Y - 4900) < 200)
            hallTorches++;
    EXPECT_GE(hallTorches, 3);
    int shoreFires = 0;
    for (const Seg& s : map.layer[Layer::O_MID].seg)
        if (flagOf(s) == MapFlags::MAP_FLAGS_CAMP_FIRE && std::fabs(s.loc.X - 900) < 1000 && std::fabs(s.loc.Y - 14816) < 50)
            shoreFires++;
    EXPECT_EQ(shoreFires, 1);
}
