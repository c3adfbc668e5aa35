// The content tool's check of what a walker reaches: over small worlds, a
// ledge a jump or a pull-up reaches and one out of his reach, a gap he jumps
// and one he falls into, a lift boarded from a floor level with its deck and
// one whose deck stops where no floor is level, a gate whose lever lies on
// his way and fires it and one whose lever only sets its flag or lies behind
// it, and a ladder; against its list, what it names; and over the sample
// world, that it holds as built and names what a wall carved across a walked
// hall cuts off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "shell/NewGameManager.h"
#include "support/CellGrid.h"
#include "support/SampleMapFile.h"
#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "world/map/MapFlags.h"

// The tool's sources are not part of the game library: the check is compiled in here.
#include "mkcontent/ReachCheck.cpp"

namespace {

// A grid from rows of cell characters; T and B are a lift's limit cells.
MapFile Grid(const std::vector<std::string>& rows) {
    MapFile m = CellGrid(rows);
    for (int y = 0; y < m.yUnits; y++)
        for (int x = 0; x < m.xUnits; x++) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == 'T') m.At(x, y).col = Map::COL_PLAT_TOP_LIMIT;
            if (c == 'B') m.At(x, y).col = Map::COL_PLAT_BOTTOM_LIMIT;
        }
    return m;
}

// The hero's moves as the content tool built them beside the tests.
const reach::Moves& HeroMoves() {
    static reach::Moves moves;
    static bool read = false;
    if (!read) {
        std::string error;
        read = reach::ReadHeroMoves("Content", moves, error);
        EXPECT_TRUE(read) << error;
    }
    return moves;
}

// Does a walker who starts standing on (column, row) reach the cell (gx, gy)?
bool Reaches(const MapFile& m, int column, int row, int gx, int gy, const std::vector<reach::Marker>& markers = {}) {
    reach::World w;
    w.moves = HeroMoves();
    w.grid = &m;
    w.markers = markers;
    w.places = {{"goal", gx, gy, 1, 1}};
    w.kindTypes = {{"lever", "switch"}};
    w.startX = 64.f * float(column) + 32;
    w.startY = 32.f * float(row) - 1;
    for (const reach::Finding& f : reach::Find(w))
        if (f.target.name == "goal") return f.reached;
    ADD_FAILURE() << "no goal";
    return false;
}

// A floor (row 20) and, east of it, a block whose top lies `high` rows over it.
std::vector<std::string> Block(int high) {
    std::vector<std::string> rows(21, "................");
    rows[20] = "################";
    for (int y = 20 - high; y < 20; y++) rows[size_t(y)].replace(8, 8, "########");
    return rows;
}

// Two floors (row 12) with a gap of `gap` columns between them over a pit
// with spikes at its bottom, far under the floors.
std::vector<std::string> Gap(int gap) {
    std::vector<std::string> rows(31, std::string(size_t(10 + gap), '.'));
    rows[12] = std::string(5, '#') + std::string(size_t(gap), '.') + std::string(5, '#');
    rows[30] = std::string(size_t(10 + gap), '^');
    return rows;
}

TEST(ReachCheck, AJumpAndAPullUpReachWhatTheGameLetsThem) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int floor;    // the row he starts on, in column 1
        int gx, gy;   // the cell he is to reach
        bool reached;
    };
    const Case cases[] = {
        {"a block 6 rows high: a jump lands on it", Block(6), 20, 12, 13, true},
        {"a block 10 rows high: a jump and a pull-up onto its top", Block(10), 20, 12, 9, true},
        {"a block 11 rows high: out of his reach", Block(11), 20, 12, 8, false},
        {"a gap of 3 columns: a jump clears it", Gap(3), 12, 10, 11, true},
        {"a gap of 4 columns: he falls short and pulls himself up onto the far lip", Gap(4), 12, 11, 11, true},
        {"a gap of 5 columns: he falls to the spikes", Gap(5), 12, 12, 11, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Reaches(Grid(c.rows), 1, c.floor, c.gx, c.gy), c.reached) << c.name;
}

// A lift in column 5 (its deck over columns 4-6) between a top stop level
// with a high floor (row 4, columns 7-11) and a bottom stop at row 25; the
// low floor (row 25, columns 0-3) level with the deck, or a row under it.
std::vector<std::string> Lift(bool level) {
    std::vector<std::string> rows(27, "............");
    rows[4] = ".......#####";
    rows[4][5] = 'T';
    rows[24][5] = 'B';
    rows[25] = level ? "####........" : "............";
    rows[26] = "############";
    return rows;
}

TEST(ReachCheck, ALiftIsBoardedFromAFloorLevelWithItsDeckAtAStop) {
    const std::vector<reach::Marker> deck = {{MapFlags::MAP_FLAGS_V_ELEVATOR_X3, 5 * 64 + 32, 24 * 32 + 16, 192, 36, 1, 1, 0, ""}};
    EXPECT_TRUE(Reaches(Grid(Lift(true)), 1, 25, 9, 3, deck)) << "a floor level with the deck where it waits";
    EXPECT_FALSE(Reaches(Grid(Lift(false)), 1, 26, 9, 3, deck)) << "the deck waits a row over the floor";
    EXPECT_FALSE(Reaches(Grid(Lift(true)), 1, 25, 9, 3, {})) << "no deck";
}

// A floor (row 15) cut by a stone gate (column 12) that the sequence "gate"
// opens (its lower four rows), and a lever with the script `script` west of
// it, where he starts, or east of it, behind it.
MapFile Gated(int leverColumn, const std::string& script) {
    std::vector<std::string> rows(16, "....................");
    rows[15] = "####################";
    for (int y = 0; y < 15; y++) rows[size_t(y)][12] = '#';
    MapFile m = Grid(rows);
    Sequence gate;
    gate.name = "gate";
    gate.states.resize(2);
    for (int i = 0; i < 2; i++) {
        gate.states[size_t(i)].colX = 12;
        gate.states[size_t(i)].colY = 11;
        gate.states[size_t(i)].w = 1;
        gate.states[size_t(i)].h = 4;
        gate.states[size_t(i)].col.assign(4, i == 0 ? Map::COL_FULL : Map::COL_NONE);
    }
    m.sequences.push_back(gate);
    Seg lever;
    lever.texture = "lever";
    lever.loc = {64.f * float(leverColumn) + 32, 480};
    lever.strFlag = script;
    m.layers[Layer::LAYER_ENTITIES].push_back(lever);
    return m;
}

// As in the game, a lever pulled fires the sequences its "switch" lines
// name; its "flag" line only sets a flag of the player's.
TEST(ReachCheck, AGateOpensOnceALeverWhoseSwitchFiresItIsReached) {
    EXPECT_TRUE(Reaches(Gated(5, "switch gate"), 1, 15, 16, 14)) << "a lever on his way whose switch fires the gate";
    EXPECT_FALSE(Reaches(Gated(5, "flag gate"), 1, 15, 16, 14)) << "a lever on his way that only sets the gate's flag";
    EXPECT_FALSE(Reaches(Gated(15, "switch gate"), 1, 15, 16, 14)) << "the lever behind the gate";
}

TEST(ReachCheck, ALadderTakesHimUpToTheFloorBesideItsHead) {
    std::vector<std::string> rows(26, "..........");
    rows[5] = "....######";
    rows[25] = "##########";
    for (int y = 5; y < 25; y++) rows[size_t(y)][3] = 'H';
    EXPECT_TRUE(Reaches(Grid(rows), 1, 25, 7, 4)) << "a right ladder up to the floor east of its head";
    for (int y = 5; y < 25; y++) rows[size_t(y)][3] = '.';
    EXPECT_FALSE(Reaches(Grid(rows), 1, 25, 7, 4)) << "no ladder";
}

TEST(ReachCheck, FailsOnAnUnreachedTargetAndAStaleLine) {
    const MapFile m = Grid(Block(11));
    reach::World w;
    w.moves = HeroMoves();
    w.grid = &m;
    w.places = {{"block_top", 12, 8, 1, 1}, {"floor", 3, 19, 1, 1}};
    w.startX = 96;
    w.startY = 639;
    std::vector<std::string> errors;
    const std::vector<reach::Kept> list =
        reach::ReadList("# a comment\nfloor: reached all the same\n\nnowhere: a name of nothing\n", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(list.size(), 2u);
    const std::vector<std::string> faults = reach::Check(w, list);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("place block_top (column 12, row 8) is out of a walker's reach"), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("floor (line 2"), std::string::npos) << faults[1];
    EXPECT_NE(faults[1].find("within a walker's reach"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("nowhere (line 4"), std::string::npos) << faults[2];
    EXPECT_NE(faults[2].find("names nothing"), std::string::npos) << faults[2];
    for (const char* bad : {"no reason", "two names: a reason", "name:   "}) {
        errors.clear();
        EXPECT_TRUE(reach::ReadList(bad, errors).empty()) << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

// The sample world, read as the content tool reads it, against its list:
// it holds as built; with a wall of rock carved across the torture hall (the
// gallery's top hall, column 140 from its roof to its floor), the check
// names what lies beyond the wall and not what lies before it.
TEST(ReachCheck, TheSampleWorldHoldsAndAWallCarvedAcrossAHallNamesWhatItCutsOff) {
    std::vector<Textures::SheetRecord> catalog;
    MapFile world;
    ASSERT_NO_FATAL_FAILURE(ReadSampleMapFile(catalog, world));
    const std::string src = std::string(ALDRENE_SOURCE_DIR) + "/content-src";
    reach::World w;
    w.moves = HeroMoves();
    w.grid = &world;
    w.markers = reach::Markers(world, catalog);
    for (const auto& e : std::filesystem::directory_iterator(src + "/world"))
        if (e.path().extension() == ".world")
            for (const reach::Place& p : reach::ReadPlaces(FileText(e.path().string()))) w.places.push_back(p);
    for (const auto& e : std::filesystem::directory_iterator(src + "/monsters"))
        w.kindTypes.merge(reach::ReadKindTypes(FileText(e.path().string())));
    w.startX = NewGameManager::NEW_GAME_LOC.X;
    w.startY = NewGameManager::NEW_GAME_LOC.Y;
    std::vector<std::string> errors;
    const std::vector<reach::Kept> list = reach::ReadList(FileText(src + "/world/reach-by-design.txt"), errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_FALSE(w.places.empty());
    const std::vector<std::string> faults = reach::Check(w, list);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults[0];

    MapFile walled = world;
    for (int y = 264; y < 288; y++) walled.At(140, y).col = Map::COL_FULL;
    w.grid = &walled;
    std::string all;
    for (const std::string& f : reach::Check(w, list)) all += f + "\n";
    for (const char* beyond : {"place torture_hangman ", "place torture_tree ", "place torture_ledge ",
                               "place torture_hanged_east "})
        EXPECT_NE(all.find(beyond), std::string::npos) << beyond << " in:\n" << all;
    EXPECT_EQ(all.find("torture_hanged_west"), std::string::npos) << all;
}

}  // namespace
