// The first walk east from where a new game starts, on the sample world: the
// hall's pit is drawn (its spikes on both play layers) and a player who sees
// its edge and jumps from it lands on the far side, alive.
#include <gtest/gtest.h>

#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "support/SampleSimFixture.h"

using namespace sim;

namespace {

constexpr float HALL_FLOOR = 155 * 32;
const Vector2 START{3377, HALL_FLOOR};

class HallPit : public SampleSimFixture {
protected:
    // The pit's columns on the floor row east of the start: [first, last].
    static void FindPit(int& first, int& last) {
        const Map& m = *MapMgr::map;
        first = last = -1;
        for (int x = Map::CellX(START.X); x < m.xUnits && last < 0; x++) {
            const bool open = m.GetCol(x, 155) == Map::COL_NONE;
            if (open && first < 0) first = x;
            if (!open && first >= 0) last = x - 1;
        }
    }
};

}  // namespace

TEST_F(HallPit, ItsSpikesAreDrawnOnBothPlayLayers) {
    int first, last;
    FindPit(first, last);
    ASSERT_GE(first, 0);
    ASSERT_GE(last, first);
    const Map& m = *MapMgr::map;
    for (int x = first; x <= last; x++) {
        int spikeRow = -1;
        for (int y = 155; y < 165 && spikeRow < 0; y++)
            if (m.GetCol(x, y) == Map::COL_SPIKES) spikeRow = y;
        ASSERT_GE(spikeRow, 0) << "no spikes under column " << x;
        const Vector2 cell{64.f * x, 32.f * spikeRow};
        for (int layer : {Layer::O_MID, Layer::I_MID}) {
            bool drawn = false;
            for (const Seg& s : m.layer[layer].seg) drawn = drawn || (s.loc.X == cell.X && s.loc.Y == cell.Y);
            EXPECT_TRUE(drawn) << "the spikes at column " << x << " are not drawn on layer " << layer;
        }
    }
}

TEST_F(HallPit, AJumpFromItsEdgeClearsIt) {
    int first, last;
    FindPit(first, last);
    ASSERT_GE(first, 0);
    SimHarness h(START, 3);
    Character& hero = h.Hero();
    // Run east until the feet are within half a cell of the edge, then jump.
    const float edge = 64.f * first;
    while (hero.loc.X < edge - 32 && h.frame < 600) Frames(h, 1, {{h.frame, h.frame + 1, RUN_RIGHT}});
    ASSERT_LT(hero.loc.X, edge) << "the hero fell in before reaching the edge";
    Frames(h, 120, {{h.frame, h.frame + 120, RUN_RIGHT}, {h.frame, h.frame + 1, JUMP}});
    EXPECT_GT(hero.loc.X, 64.f * (last + 1)) << "the jump fell short of the far side";
    EXPECT_NEAR(hero.loc.Y, HALL_FLOOR, 1) << "the hero is not on the hall floor";
    EXPECT_GT(hero.hp, 0);
}
