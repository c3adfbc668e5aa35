// The content tool's check of what a walker reaches: over small worlds, a
// ledge a jump or a pull-up reaches and one out of his reach, a gap he jumps
// and one he falls into, a lift boarded from a floor level with its deck and
// one whose deck stops where no floor is level, a gate whose lever lies on
// his way and fires it and one whose lever only sets its flag or lies behind
// it, and a ladder; the game's own hero, moved by the keys on such worlds,
// reaching what the check calls reached and missing what it calls missed;
// against its list, what it names; and over the sample world, that it holds
// as built and names what a wall carved across a walked hall cuts off.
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
#include "support/SimHarness.h"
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
bool Reaches(const MapFile& m, int column, int row, int gx, int gy, const std::vector<reach::Marker>& markers = {},
             const reach::Moves& moves = HeroMoves()) {
    reach::World w;
    w.moves = moves;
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

// ---- The game's own moves on the check's small worlds ----

// Where the hero is to come: standing on the floor of row `row`, in columns c0-c1.
struct Goal {
    int c0, c1, row;
};

// The game's hero on a world of `rows`, standing at x on the floor of row
// `row` facing the goal, with the keys `keys` gives each frame (a press only
// on the frame it is pressed): does he come to stand, alive, on the goal's
// floor?
template <class Keys>
bool GameStands(const std::vector<std::string>& rows, float x, int row, const Goal& goal, Keys keys, int frames = 200) {
    sim::SimHarness h(rows, {x, 32.f * float(row)});
    if (64.f * float(goal.c0) < x) h.Hero().face = Character::FACE_LEFT;
    for (int f = 0; f < frames; f++) {
        h.Run(1, {{h.frame, h.frame + 1, keys(h.Hero(), f)}});
        const Character& c = h.Hero();
        if (c.hp <= 0) return false;
        const int column = Map::CellX(c.loc.X);
        if (c.state == Character::STATE_GROUND && std::fabs(c.loc.Y - 32.f * float(goal.row)) < 1 && column >= goal.c0 &&
            column <= goal.c1)
            return true;
    }
    return false;
}

// Every way a player jumps toward the goal from his floor (columns f0-f1 of
// row `row`): from a stand at each point of it 8 px apart, and from a run
// from its far end with the jump pressed as he passes each point, up held
// and not, the key toward the goal held throughout; and a run off its edge.
bool GameJumpsTo(const std::vector<std::string>& rows, int f0, int f1, int row, const Goal& goal) {
    const int dir = goal.c0 > f1 ? 1 : -1;
    const float half = CharMovement::HALF_WIDTH;
    const float nearEnd = dir > 0 ? 64.f * float(f1 + 1) - half : 64.f * float(f0) + half;
    const float farEnd = dir > 0 ? std::max(64.f, 64.f * float(f0) + half) : 64.f * float(f1 + 1) - half;
    for (bool up : {false, true}) {
        const unsigned held = (dir > 0 ? sim::RUN_RIGHT : sim::RUN_LEFT) | (up ? sim::UP : 0u);
        if (GameStands(rows, farEnd, row, goal, [&](Character&, int) { return held; })) return true;
        for (float x = farEnd; (x - nearEnd) * float(dir) <= 0; x += 8.f * float(dir)) {
            if (GameStands(rows, x, row, goal, [&](Character&, int f) { return held | (f == 1 ? sim::JUMP : 0u); }))
                return true;
            bool pressed = false;
            auto run = [&](Character& c, int) {
                if (pressed || (c.loc.X - x) * float(dir) < 0) return held;
                pressed = true;
                return held | sim::JUMP;
            };
            if (GameStands(rows, farEnd, row, goal, run)) return true;
        }
    }
    return false;
}

// Down and jump on his floor at column `column`, then the key toward
// either side held or none.
bool GameDropsTo(const std::vector<std::string>& rows, int column, int row, const Goal& goal) {
    for (unsigned held : {0u, unsigned(sim::RUN_LEFT), unsigned(sim::RUN_RIGHT)})
        if (GameStands(rows, 64.f * float(column) + 32, row, goal,
                       [&](Character&, int f) { return f == 1 ? held | sim::DOWN | sim::JUMP : held; }))
            return true;
    return false;
}

// To the ladder in column `ladder`, up it with W held, and off its head
// toward the goal.
bool GameClimbsTo(const std::vector<std::string>& rows, int column, int row, int ladder, const Goal& goal) {
    const unsigned toLadder = ladder > column ? sim::RUN_RIGHT : sim::RUN_LEFT;
    const unsigned toGoal = goal.c0 > ladder ? sim::RUN_RIGHT : sim::RUN_LEFT;
    bool climbed = false;
    auto keys = [&](Character& c, int) {
        if (!climbed && Map::CellX(c.loc.X) != ladder) return toLadder;
        climbed = true;
        return c.loc.Y > 32.f * float(goal.row) + 1 ? unsigned(sim::UP) : toGoal;
    };
    return GameStands(rows, 64.f * float(column) + 32, row, goal, keys, 600);
}

// The check and the game agree: over a handful of the check's small worlds
// the game's own hero, moved by the keys at the game's run (as the check is
// told), stands on every floor the check calls reached and on none it calls
// missed: a jump that just reaches a block's top with a pull-up and one that
// just misses it, a gap a jump clears and one it falls into, a drop through a
// one-way floor and a fall that kills, and a ladder.
TEST(ReachCheck, TheGameReachesWhatTheCheckCallsReachedAndMissesWhatItCallsMissed) {
    reach::Moves moves = HeroMoves();
    moves.run = sim::SimHarness(Block(1), {96, 640}).Hero().update.GetRunSpeed();
    enum How { JUMPS, DROPS, CLIMBS };
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        How how;
        int f0, f1, row;   // his floor: columns f0-f1 of row `row`
        Goal goal;
        bool reached;      // what the check calls it
        int ladder = -1;
    };
    std::vector<std::string> oneWay(21, "................"), solid;
    oneWay[8] = "================";
    oneWay[20] = "################";
    for (auto& r : oneWay) r[0] = r[15] = '#';
    solid = oneWay;
    solid[8] = "################";
    auto fall = [](int rows) {
        std::vector<std::string> w(size_t(rows + 1), "............");
        w[4] = "#####.......";
        w[size_t(rows)] = "############";
        return w;
    };
    std::vector<std::string> ladder(26, "..........");
    ladder[5] = "....######";
    ladder[25] = "##########";
    std::vector<std::string> noLadder = ladder;
    for (int y = 5; y < 25; y++) ladder[size_t(y)][3] = 'H';
    const Case cases[] = {
        {"a block 10 rows high: a jump and a pull-up onto its top", Block(10), JUMPS, 0, 7, 20, {8, 15, 10}, true},
        {"a block 11 rows high: out of his reach", Block(11), JUMPS, 0, 7, 20, {8, 15, 9}, false},
        {"a gap of 5 columns", Gap(5), JUMPS, 0, 4, 12, {10, 14, 12}, true},
        {"a gap of 6 columns", Gap(6), JUMPS, 0, 4, 12, {11, 15, 12}, true},
        {"a gap of 7 columns", Gap(7), JUMPS, 0, 4, 12, {12, 16, 12}, false},
        {"down and jump through a one-way floor", oneWay, DROPS, 1, 14, 8, {1, 14, 20}, true},
        {"no way down through a floor of rock", solid, DROPS, 1, 14, 8, {1, 14, 20}, false},
        {"off an edge 30 rows over a floor", fall(34), JUMPS, 0, 4, 4, {5, 11, 34}, true},
        {"off an edge 50 rows over a floor: the fall kills", fall(54), JUMPS, 0, 4, 4, {5, 11, 54}, false},
        {"up a ladder onto the floor beside its head", ladder, CLIMBS, 0, 9, 25, {4, 9, 5}, true, 3},
        {"no ladder", noLadder, CLIMBS, 0, 9, 25, {4, 9, 5}, false, 3},
    };
    for (const Case& c : cases) {
        const int start = c.how == DROPS ? (c.f0 + c.f1) / 2 : 1;
        const bool check = Reaches(Grid(c.rows), start, c.row, (c.goal.c0 + c.goal.c1) / 2, c.goal.row - 1, {}, moves);
        EXPECT_EQ(check, c.reached) << c.name << ": the check";
        const bool game = c.how == JUMPS   ? GameJumpsTo(c.rows, c.f0, c.f1, c.row, c.goal)
                          : c.how == DROPS ? GameDropsTo(c.rows, start, c.row, c.goal)
                                           : GameClimbsTo(c.rows, start, c.row, c.ladder, c.goal);
        EXPECT_EQ(game, check) << c.name << ": the game " << (game ? "reaches" : "misses") << " what the check calls "
                               << (check ? "reached" : "missed");
    }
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
