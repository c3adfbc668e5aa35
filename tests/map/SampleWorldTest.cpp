#include <gtest/gtest.h>

#include "SampleWorldFixture.h"

#include "map/Map.h"
#include "map/MapFlags.h"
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
