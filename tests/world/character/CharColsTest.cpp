#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/character/CharCols.h"
#include "world/map/BlinkPlatMgr.h"
#include "support/SimWorld.h"

using sim::SimWorld;

namespace {

struct ColCase {
    char cell;
    bool fallingSolid;   // falling body, drop timer 0
    bool droppingSolid;  // falling body with a positive drop timer
    bool walkingSolid;
};

// Probed near the bottom-right of the cell, where every slope is solid.
TEST(CharColsTest, SolidityOfEachCellKindForFallingDroppingAndWalkingBodies) {
    const ColCase cases[] = {
        {'.', false, false, false}, {'#', true, true, true},    {'^', true, true, true},
        {'K', true, true, true},    {'=', true, false, false},  {'/', true, false, false},
        {'\\', true, false, false}, {'{', true, false, false},  {'}', true, false, false},
        {'r', true, false, false},  {'f', true, false, false},  {'H', false, false, false},
        {'h', false, false, false}, {'~', false, false, false}, {'b', false, false, false},
        {'w', true, false, false},  {'R', true, true, true},    {'E', false, false, false},
    };
    BlinkPlatMgr::Reset();
    for (const auto& tc : cases) {
        SimWorld w({std::string(1, tc.cell)});
        Vector2 p{50, 30};
        EXPECT_EQ(CharCols::TestCol(p, true, 0), tc.fallingSolid) << tc.cell;
        EXPECT_EQ(CharCols::TestCol(p, true, 0.25f), tc.droppingSolid) << tc.cell;
        EXPECT_EQ(CharCols::TestCol(p, false, 0), tc.walkingSolid) << tc.cell;
    }
}

TEST(CharColsTest, SlopesAreSolidOnlyBelowTheirDiagonal) {
    SimWorld w({"/\\"});
    EXPECT_FALSE(CharCols::TestCol({10, 10}, true, 0));   // rise: upper left is open
    EXPECT_TRUE(CharCols::TestCol({50, 20}, true, 0));
    EXPECT_TRUE(CharCols::TestCol({64 + 10, 20}, true, 0));   // fall: lower left is solid
    EXPECT_FALSE(CharCols::TestCol({64 + 50, 10}, true, 0));
}

TEST(CharColsTest, RunesSwitchEtherAndRedCells) {
    SimWorld w({"ER"});
    BlinkPlatMgr::Reset();
    EXPECT_FALSE(CharCols::TestCol({10, 10}, false, 0));
    EXPECT_TRUE(CharCols::TestCol({74, 10}, false, 0));
    BlinkPlatMgr::blueEtherRune = BlinkPlatMgr::redBlockRune = true;
    EXPECT_TRUE(CharCols::TestCol({10, 10}, false, 0));
    EXPECT_FALSE(CharCols::TestCol({74, 10}, false, 0));
    BlinkPlatMgr::mainBlinkPhase[0] = BlinkPlatMgr::BLINK_ON;
    SimWorld blink({"b"});
    EXPECT_TRUE(CharCols::TestCol({10, 10}, true, 0));
    BlinkPlatMgr::Reset();
}

TEST(CharColsTest, ColumnsOutsideTheGridClampRowsOutsideAreEmpty) {
    SimWorld w({"#.", "..", ".#"});
    EXPECT_TRUE(CharCols::TestCol({-500, 10}, false, 0));
    EXPECT_TRUE(CharCols::TestCol({5000, 70}, false, 0));
    EXPECT_FALSE(CharCols::TestCol({10, -5}, false, 0));
    EXPECT_FALSE(CharCols::TestCol({100, 200}, false, 0));
    EXPECT_EQ(CharCols::GetCol({-500, 10}), 0);   // the plain lookup does not clamp
    EXPECT_EQ(CharCols::GetCol(5, 5), 0);
}

TEST(CharColsTest, GroundBelowAPointInsideSolidAndAtSlopes) {
    SimWorld w({
        "....",
        "....",
        "..{.",
        "#./.",
        "####",
    });
    EXPECT_FLOAT_EQ(CharCols::GetGround({32, 0}), 96);
    EXPECT_FLOAT_EQ(CharCols::GetGround({32, 110}), 96);   // inside a solid cell: its surface, above the point
    EXPECT_FLOAT_EQ(CharCols::GetGround({64 + 32, 10}), 128);
    EXPECT_FLOAT_EQ(CharCols::GetGround({128 + 16, 100}), 96 + 32 - 8);   // rising slope at a quarter
    EXPECT_FLOAT_EQ(CharCols::GetGround({128 + 48, 0}), 64 + 8);         // a ledge slope catches from above
    EXPECT_FLOAT_EQ(CharCols::GetGround({NAN, 0}), 0);
    SimWorld open({"..", ".."});
    EXPECT_FLOAT_EQ(CharCols::GetGround({10, 0}), 2 * 64);   // nothing found: below the map
}

TEST(CharColsTest, SurfaceOfASlopeCellAndOfTheFullCellUnderIt) {
    SimWorld w({"/#", "#.", ".."});
    // Rising slope: bottom at its left edge, top at its right edge.
    EXPECT_FLOAT_EQ(CharCols::GetMinY({0, 10}), 32);
    EXPECT_NEAR(CharCols::GetMinY({63.99f, 10}), 0, 0.01);
    // A full cell under a slope answers with the slope's surface.
    EXPECT_FLOAT_EQ(CharCols::GetMinY({16, 40}), 24);
    // A full cell on the top row has nothing above it to read.
    EXPECT_FLOAT_EQ(CharCols::GetMinY({80, 10}), 0);
    // No surface in empty rune cells and ladders: the point's own y.
    SimWorld l({"H"});
    EXPECT_FLOAT_EQ(CharCols::GetMinY({10, 13}), 13);
    EXPECT_FLOAT_EQ(CharCols::GetMinY({10, 500}), 500);
}

TEST(CharColsTest, WalkingAcrossSlopesFollowsTheSurface) {
    SimWorld w({
        ".....",
        "../\\.",
        "#/##\\",
        "#####",
    });
    // Up the lower rising slope into the upper one: one row up.
    EXPECT_FLOAT_EQ(CharCols::GetLedgeY({64 + 60, 66}, {128 + 16, 66}), 32 + 32 - 8);
    // Within one slope cell.
    EXPECT_FLOAT_EQ(CharCols::GetLedgeY({64 + 10, 90}, {64 + 32, 85}), 64 + 16);
    // Off the top of the falling slope on to the full cell below it.
    EXPECT_FLOAT_EQ(CharCols::GetLedgeY({192 + 60, 62}, {256 + 4, 62}), 64 + 4 * 32.f / 64);
    // Off the grid: the y is kept.
    EXPECT_FLOAT_EQ(CharCols::GetLedgeY({10, -40}, {20, -40}), -40);
}

TEST(CharColsTest, GroundColReadsTheFeetCellOrTheOneBelowAnEmptyCell) {
    SimWorld w({"....", "/.=#"});
    EXPECT_EQ(CharCols::GetGroundCol(Vector2{10, 40}), Map::COL_RISE);
    EXPECT_EQ(CharCols::GetGroundCol(Vector2{10, 10}), Map::COL_RISE);
    EXPECT_EQ(CharCols::GetGroundCol(Vector2{140, 40}), 0);
    EXPECT_EQ(CharCols::GetGroundCol(Vector2{200, 40}), 0);
}


// Far-off, infinite and not-a-number points answer at once and never convert
// an out-of-range float to a cell.
TEST(CharColsTest, FarAndNonFinitePointsAnswerAtOnce) {
    SimWorld w({"....", "....", "/...", "####"});
    const float inf = std::numeric_limits<float>::infinity();
    // From any height above the grid the search starts in the top row, at the
    // same height within its row, and finds the same ground.
    for (float y : {-2e9f, -3.4e38f, -inf, -32.f * 1000 + 20}) {
        EXPECT_FLOAT_EQ(CharCols::GetGround({100, y}), 96) << y;
        EXPECT_FLOAT_EQ(CharCols::GetGround({1e30f, y}), 96) << y;   // the nearest column
    }
    EXPECT_FLOAT_EQ(CharCols::GetGround({100, inf}), 4 * 64);
    EXPECT_FLOAT_EQ(CharCols::GetGround({100, 3.4e38f}), 4 * 64);
    EXPECT_FLOAT_EQ(CharCols::GetGround({std::nanf(""), 10}), 0);
    // The rise in the left column: a point 20 px into its row is caught where its diagonal lies.
    EXPECT_FLOAT_EQ(CharCols::GetGround({48, -32.f * 7 + 20}), CharCols::GetGround({48, 20}));

    for (float v : {1e11f, -1e11f, 3.4e38f, -3.4e38f, inf, -inf, std::nanf("")}) {
        EXPECT_LE(std::abs(Map::CellX(v)), Map::CELL_LIMIT) << v;
        EXPECT_LE(std::abs(Map::CellY(v)), Map::CELL_LIMIT) << v;
        EXPECT_EQ(CharCols::GetCol({v, 10}), 0) << v;
        EXPECT_EQ(CharCols::GetLayer({10, v}), 0) << v;
        EXPECT_FALSE(CharCols::TestCol({10, v}, true, 0)) << v;
        (void)CharCols::GetMinY({v, v});
        (void)CharCols::GetLedgeY({v, 40}, {10, v});
        (void)CharCols::GetGroundCol(Vector2{v, v});
    }
    EXPECT_EQ(Map::CellX(-1e11f), -Map::CELL_LIMIT);
    EXPECT_EQ(Map::CellY(std::nanf("")), -Map::CELL_LIMIT);
    // Ordinary points keep truncation toward zero.
    EXPECT_EQ(Map::CellX(-10), 0);
    EXPECT_EQ(Map::CellX(130), 2);
    EXPECT_EQ(Map::CellY(-40), -1);
}

}  // namespace
