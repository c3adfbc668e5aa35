#pragma once
// The world's ladders, checked against the way the game climbs them: a
// ladder must take a hero from the floor beside its top down to the floor at
// its foot and back up, every rung of the way.
#include <string>
#include <vector>

#include "world/map/MapFile.h"

namespace ladders {

// One ladder: a column of ladder cells, rows top to foot - 1; `foot` is the
// row under its last cell, where a climber's feet come down. A one-way step
// across a column of ladder cells (where a floor crosses it) is the foot of
// the ladder above it and caps the one below: a climber stops on it.
struct Ladder {
    int column = 0, top = 0, foot = 0;
    int code = 0;   // Map::COL_LADDER_RIGHT or Map::COL_LADDER_LEFT (of its top cell)
    // The column a climber steps off into at the top: right of a right ladder, left of a left one.
    int Side() const;
};

std::vector<Ladder> Find(const MapFile& map);

// What keeps each ladder from being climbed both ways, or lets a walker fall
// down it (a floor that meets it below its head, or runs on both sides of
// its open head, with no one-way step across it: the fault names the
// floor's cell), one line a fault, each naming the ladder's column and rows;
// empty when every ladder holds.
// With `passBarred`, a ladder that ends at a cell a sequence patches (cut by
// a gate that opens, or a ladder still to be kicked down) is let pass: the
// grid once every sequence has played is where it must hold.
std::vector<std::string> Check(const MapFile& map, bool passBarred = false);

// The grid as a game that has played every sequence sees it: each node's
// start and end patches applied in order (ladders kicked down, doors opened).
MapFile AfterSequences(const MapFile& map);

}  // namespace ladders
