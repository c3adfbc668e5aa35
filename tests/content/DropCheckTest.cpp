// The content tool's check of lethal drops: over small grids, which floor
// edges drop a walker to his death, onto spikes or out of the world (by his
// own step off, or a run's or a jump's flight beyond it); against its list,
// what it names; and over the sample world, that it holds as built and
// names a hole carved in a walked floor.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "mkcontent/LadderCheck.h"
#include "support/CellGrid.h"
#include "support/SampleMapFile.h"

// The tool's sources are not part of the game library: the check is compiled in here.
#include "mkcontent/DropCheck.cpp"

namespace {

// The hero's death height, as the content tool checks the world with.
constexpr int DEATH = 1440;

// A grid from rows of cell characters with `deep` rows of air under them and
// a floor at the bottom when `floored`.
MapFile Grid(const std::vector<std::string>& rows, int deep = 0, bool floored = true) {
    MapFile m = CellGrid(rows, deep + (floored ? 1 : 0));
    if (floored)
        for (int x = 0; x < m.xUnits; x++) m.At(x, m.yUnits - 1).col = Map::COL_FULL;
    return m;
}

std::string Found(const MapFile& m) {
    std::string s;
    for (const drops::Drop& d : drops::FindLethal(m, DEATH))
        s += std::to_string(d.edge.column) + "," + std::to_string(d.edge.row) + (d.edge.side > 0 ? "e" : "w") +
             (d.spikes ? "^" : d.outOfWorld ? "!" : "") + " ";
    return s;
}

// A floor (columns 0-2) at row 17 under open sky, a column of rock in column
// 4 from the top down to row `columnBottom`, and a one-way plank in column 3
// at row 34, 17 rows under the floor: the faller comes down on the plank
// unless he can drift under the column, past it.
std::vector<std::string> BesideAColumn(int columnBottom) {
    std::vector<std::string> rows(35, "........");
    rows[17] = "###.....";
    rows[34] = "...=....";
    for (int y = 0; y <= columnBottom; y++) rows[size_t(y)][4] = '#';
    return rows;
}

TEST(DropCheck, FindsTheEdgesAWalkerDiesOff) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int deep;         // rows of air under the rows, 45 and more kill
        bool floored;     // a floor at the very bottom, else the world ends there
        const char* found;
    };
    const Case cases[] = {
        {"a floor whose end hangs over a drop that kills",
         {"........", "........", "........", "####...."}, 45, true, "3,3e "},
        {"the same drop one row short of killing",
         {"........", "........", "........", "####...."}, 43, true, ""},
        {"a hole in a floor: both its lips",
         {"........", "........", "........", "###..###"}, 45, true, "2,3e 5,3w "},
        {"a floor over the bottom of the world",
         {"........", "........", "........", "####...."}, 2, false, "3,3e! "},
        {"a pit with spikes at its bottom",
         {"........", "........", "........", "##....##", "##^^^^##"}, 0, true, "1,3e^ 6,3w^ "},
        {"a wall at the floor's end: nothing to step off into",
         {"....#...", "....#...", "....#...", "####...."}, 45, true, ""},
        {"a one-way step over a ladder's head, and rock beyond",
         {"#.......", "#.......", "#.......", "#=######", ".H......"}, 45, true, ""},
        {"a hall's floor that ends at a ladder's open column",
         {"#H......", "#H......", "#H......", "#H######", "#H......"}, 45, true, "2,3w "},
        {"a slope falling to the east: its low end, a row down, over a drop",
         {"........", "........", "........", "#\\......", "##......"}, 45, true, "1,3e "},
        {"a step down of a row, and a drop beyond it that a run carries him into",
         {"........", "........", "........", "##......", "..####..", "........"}, 45, true, "1,3e 5,4e "},
        {"a column beyond the floor's end down to its row only: falling, he drifts under it and past the plank",
         BesideAColumn(16), 30, true, "2,17e "},
        {"a column down to a body's height over the plank: it keeps him in the plank's column",
         BesideAColumn(30), 30, true, ""},
        {"a step down of a row, and the drop beyond it out of his run's reach",
         {"................", "................", "................", "##..............",
          "..############..", "................"},
         45, true, "13,4e "},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(Grid(c.rows, c.deep, c.floored)), c.found) << c.name;
}

TEST(DropCheck, FailsOnAnUnnamedDropAndAStaleLine) {
    const MapFile m = Grid({"........", "........", "........", "###..###"}, 45);
    std::vector<std::string> errors;
    const std::vector<drops::Kept> list =
        drops::ReadList("# a comment\n2 3 east: the pit's west lip, by design\n\n7 3 west: an edge that is none\n", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(list.size(), 2u);
    const std::vector<std::string> faults = drops::Check({&m}, list, DEATH);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("column 5, row 3, west: a walker falls 1,472 px in column 4 and dies"), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("column 7, row 3, west (line 4"), std::string::npos) << faults[1];
    EXPECT_NE(faults[1].find("no lethal drop"), std::string::npos) << faults[1];

    for (const char* bad : {"2 3 north: a side that is none", "2 east: no row", "2 3 east", "2 3 east:   "}) {
        errors.clear();
        EXPECT_TRUE(drops::ReadList(bad, errors).empty()) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

// The sample world holds against its list as built, as the world starts and
// once its sequences have played; with a hole carved in the hall's floor (a
// column of rock under it taken out down to the bedrock's end) it fails,
// naming the hole's lips.
TEST(DropCheck, TheSampleWorldHoldsAndAHoleCarvedInItsFloorIsNamed) {
    std::vector<Textures::SheetRecord> catalog;
    MapFile world;
    ASSERT_NO_FATAL_FAILURE(ReadSampleMapFile(catalog, world));
    std::vector<std::string> errors;
    const std::vector<drops::Kept> list =
        drops::ReadList(FileText(std::string(ALDRENE_SOURCE_DIR) + "/content-src/world/drops-by-design.txt"), errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const MapFile played = ladders::AfterSequences(world);
    const std::vector<std::string> faults = drops::Check({&world, &played}, list, DEATH);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults[0];

    // The hall's floor where a new game starts (column 52, floor row 155):
    // a hole one column wide, open to the bottom of the rock under it.
    MapFile holed = world;
    for (int y = 155; y < holed.yUnits && holed.At(52, y).col == Map::COL_FULL; y++) holed.At(52, y).col = Map::COL_NONE;
    const std::vector<std::string> hole = drops::Check({&holed}, list, DEATH);
    std::string all;
    for (const std::string& f : hole) all += f + "\n";
    EXPECT_NE(all.find("floor edge at column 51, row 155, east"), std::string::npos) << all;
    EXPECT_NE(all.find("floor edge at column 53, row 155, west"), std::string::npos) << all;
    // (and the walkway over the floor, whose end a run flies off into it)
    for (const std::string& f : hole) EXPECT_NE(f.find("in column 52 and dies"), std::string::npos) << f;
}

}  // namespace
