// The content tool's ladder check over small grids: a ladder passes when a
// hero climbs on from the floor beside its top with down held, his rungs
// come down onto the floor at its foot, and he climbs back off at the top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "support/CellGrid.h"

// The tool's sources are not part of the game library: the check is compiled in here.
#include "mkcontent/LadderCheck.cpp"

namespace {

MapFile Grid(const std::vector<std::string>& rows) { return CellGrid(rows); }

struct Case {
    const char* name;
    std::vector<std::string> rows;
    const char* fault;   // a word of the one fault expected, or nullptr when the ladder holds
    const char* ladder = "column 1, rows 3-";   // how the fault names the ladder
};

TEST(LadderCheck, NamesWhatKeepsALadderFromBeingClimbedBothWays) {
    const Case cases[] = {
        {"a right ladder from a floor to a floor, five rows",
         {"......", "......", "......", ".H####", ".H....", ".H....", ".H....", ".H....", "######"}, nullptr},
        {"a left ladder climbed from a one-way loft on its left",
         {"......", "......", "......", "==h...", "..h...", "..h...", "..h...", "..h...", "######"}, nullptr},
        {"a right ladder under a one-way step in the floor's row, which walkers cross",
         {"......", "......", "......", ".=####", ".H....", ".H....", ".H....", ".H....", "######"}, nullptr},
        {"six rows: the last rung is a half one, onto the foot's floor",
         {"......", "......", "......", ".H####", ".H....", ".H....", ".H....", ".H....", ".H....", "######"},
         nullptr},
        {"a ladder through a hall: its floor crosses it on a step, rock beyond",
         {"#.....", "#.....", "#.....", "#H####", "#H....", "#H....", "#H....", "#H....", "#=####", "#H....",
          "#H....", "#H....", "#H....", "#H....", "######"},
         nullptr},
        {"a hall's step with no floor beside it to step off onto",
         {"#.....", "#.....", "#.....", "#H####", "#H....", "#H....", "#H....", "#H....", "#=....", "#H....",
          "#H....", "#H....", "#H....", "#H....", "######"},
         "no floor beside its top", "column 1, rows 8-13"},
        {"a hall's floor that meets the ladder with no step across it: a walker there falls down the shaft",
         {"#.....", "#.....", "#.....", "#H####", "#H....", "#H....", "#H....", "#H....", "#H####", "#H....",
          "#H....", "#H....", "#H....", "#H....", "######"},
         "the floor at column 2, row 8 meets it", "column 1, rows 3-13"},
        {"a floor west of a right ladder, below its head, with no step across it",
         {"......", "......", "......", ".H####", ".H....", ".H....", ".H....", ".H....", "#H....", ".H....",
          ".H....", "######"},
         "the floor at column 0, row 8 meets it", "column 1, rows 3-10"},
        {"a ladder's foot in a hollow between two slopes: the rock beside its last rung lies under them",
         {"......", "......", "......", ".H####", ".H....", ".H....", ".H....", ".H....", "\\H/###", "#H####",
          "######"},
         nullptr},
        {"a right ladder whose floor lies on its left (climbed off into the air)",
         {"......", "......", "......", "#H....", ".H....", ".H....", ".H....", ".H....", "######"},
         "no floor beside its top"},
        {"a ladder whose top meets rock beside it (no room to stand)",
         {"######", "######", "######", ".H####", ".H....", ".H....", ".H....", ".H....", "######"}, "no room"},
        {"a ladder hanging over a drop",
         {"......", "......", "......", ".H####", ".H....", ".H....", ".H....", ".H....", "......"},
         "no floor under its foot"},
        {"three rows: down held from the top goes past the foot",
         {"......", "......", "......", ".H####", ".H....", ".H....", "######"}, "3 rows"},
        {"an open head in a floor that runs on both sides of it: a walker over it falls",
         {"......", "......", "......", "#H####", ".H....", ".H....", ".H....", ".H....", "######"}, "open head"},
        {"a left ladder's open head between a floor and a slope falling away from it, which walkers cross",
         {"......", "......", "......", "#h\\...", ".h....", ".h....", ".h....", ".h....", "######"},
         "open head"},
        {"the first head capped by a one-way step: walkers cross it",
         {"......", "......", "......", "#=####", ".H....", ".H....", ".H....", ".H....", "######"}, nullptr},
        {"right and left cells in one column",
         {"......", "......", "......", ".H####", ".H....", ".h....", ".H....", ".H....", "######"}, "mixed"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = ladders::Check(Grid(c.rows));
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.name;
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.name << ": " << faults[0];
        EXPECT_NE(faults[0].find(c.ladder), std::string::npos) << "it names the ladder: " << faults[0];
    }
}

// A gate across a ladder cuts it in two until its sequence opens it: the
// pieces pass as the world starts, and the whole ladder must hold once the
// gate has opened (this one, opened, hangs over a drop).
TEST(LadderCheck, ALadderCutByAGateHoldsOnceTheGateOpens) {
    MapFile m = Grid({"......", "......", "......", ".H####", ".H....", ".#....", ".H....", ".H....", ".H....",
                      "......"});
    Sequence gate;
    gate.states.resize(2);
    for (int e = 0; e < 2; e++) {
        SequenceState& st = gate.states[size_t(e)];
        st.colX = 1;
        st.colY = 5;
        st.w = st.h = 1;
        st.col = {e ? Map::COL_LADDER_RIGHT : Map::COL_FULL};
    }
    m.sequences.push_back(gate);
    EXPECT_FALSE(ladders::Check(m).empty()) << "the pieces, checked as they are";
    EXPECT_TRUE(ladders::Check(m, true).empty()) << "barred by the gate";
    const MapFile open = ladders::AfterSequences(m);
    EXPECT_EQ(open.At(1, 5).col, Map::COL_LADDER_RIGHT);
    const std::vector<std::string> faults = ladders::Check(open);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no floor under its foot"), std::string::npos) << "opened: " << faults[0];
}

}  // namespace
