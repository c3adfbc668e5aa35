#pragma once
// The world's floor edges, checked for drops that kill: wherever a walker can
// step off a floor into an open column, he falls straight down it (as the
// slowest walker does) until something catches him, or, running, jumping or
// thrown, down any column beyond it that his flight reaches. A drop as far as
// the hero's death height, onto spikes or out of the bottom of the world is a
// lethal drop. Each must be made safe or named, with its reason, in the list
// of drops kept by design beside the world's sources.
#include <string>
#include <vector>

#include "world/map/MapFile.h"

namespace drops {

// A floor edge: the floor's cell (column, row) and the side a walker steps
// off it (-1 west, 1 east).
struct Edge {
    int column = 0, row = 0, side = 0;
    bool operator<(const Edge& o) const {
        return column != o.column ? column < o.column : row != o.row ? row < o.row : side < o.side;
    }
    bool operator==(const Edge& o) const = default;
};

// What a walker stepping off an edge (or thrown off it) falls into: the
// first column out from the edge, within a throw's reach, where he dies.
struct Drop {
    Edge edge;
    int column = 0;           // where he comes down
    int pixels = 0;           // from the floor's top to where he lands
    bool spikes = false;      // he lands on spikes
    bool outOfWorld = false;  // nothing catches him above the grid's bottom
    std::string What() const;
};

// Every lethal drop off a walkable floor edge of the grid: ground with room
// for a standing body above it, beside an open cell with room for a body.
std::vector<Drop> FindLethal(const MapFile& map, int deathHeight);

// One line of the list: an edge kept by design and why.
struct Kept {
    Edge edge;
    std::string reason;
    int line = 0;
};

// Reads the list: "COLUMN ROW east|west: reason", one a line; "#" starts a
// comment. Lines it cannot read are named in `errors`.
std::vector<Kept> ReadList(const std::string& text, std::vector<std::string>& errors);

// The faults of the grids against the list, one line each: a lethal drop the
// list does not name (its column, row and side), and a listed edge that is
// no longer a lethal drop in any of the grids.
std::vector<std::string> Check(const std::vector<const MapFile*>& grids, const std::vector<Kept>& list,
                               int deathHeight);

}  // namespace drops
