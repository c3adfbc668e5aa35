#pragma once
// A collision grid from rows of the world source's cell characters, for the
// content tool's checks of small worlds: . empty, # rock, = one-way floor,
// ^ spikes, H right ladder, h left ladder, and the slopes (a slash rising to
// the east, a backslash falling).
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapFile.h"

inline int CellOfChar(char c) {
    switch (c) {
    case '#': return Map::COL_FULL;
    case '=': return Map::COL_LEDGE;
    case '^': return Map::COL_SPIKES;
    case 'H': return Map::COL_LADDER_RIGHT;
    case 'h': return Map::COL_LADDER_LEFT;
    case '/': return Map::COL_RISE;
    case '\\': return Map::COL_FALL;
    default: return Map::COL_NONE;
    }
}

// The rows from the top of a grid as wide as they are, with `extra` empty
// rows under them.
inline MapFile CellGrid(const std::vector<std::string>& rows, int extra = 0) {
    MapFile m;
    m.xUnits = int(rows[0].size());
    m.yUnits = int(rows.size()) + extra;
    m.col.assign(size_t(m.xUnits) * size_t(m.yUnits), Col{});
    for (int y = 0; y < int(rows.size()); y++)
        for (int x = 0; x < m.xUnits; x++) m.At(x, y).col = CellOfChar(rows[size_t(y)][size_t(x)]);
    return m;
}
