#pragma once
// A collision grid built from ASCII rows, one character per 64 x 32 cell,
// installed as the world map for as long as the object lives.
#include <memory>
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapMgr.h"

namespace sim {

// The cell codes of the row characters (the same letters as the world source).
inline int CodeOf(char ch) {
    switch (ch) {
    case '#': return Map::COL_FULL;
    case '/': return Map::COL_RISE;
    case '\\': return Map::COL_FALL;
    case '^': return Map::COL_SPIKES;
    case '=': return Map::COL_LEDGE;
    case '{': return Map::COL_LEDGE_RISE;
    case '}': return Map::COL_LEDGE_FALL;
    case 'r': return Map::COL_TRAPDOOR_RISE;
    case 'f': return Map::COL_TRAPDOOR_FALL;
    case 'H': return Map::COL_LADDER_RIGHT;
    case 'h': return Map::COL_LADDER_LEFT;
    case '~': return Map::COL_POISON;
    case 'O': return Map::COL_OBELISK_LIMIT;
    case 'R': return Map::COL_RED_EMPTY;
    case 'E': return Map::COL_BLUE_ETHER;
    case 'K': return Map::COL_RED_BLOCK;
    case 'b': return Map::COL_BLINK_MAIN_1;
    case 'w': return Map::COL_ROT_WOOD_START_IDX;
    default: return Map::COL_NONE;
    }
}

class SimWorld {
public:
    // Rows top to bottom; the widest row sets the width, short rows are empty to the right.
    explicit SimWorld(const std::vector<std::string>& rows) : map(std::make_unique<Map>()) {
        size_t w = 1;
        for (const auto& r : rows) w = std::max(w, r.size());
        map->xUnits = int(w);
        map->yUnits = int(std::max<size_t>(rows.size(), 1));
        map->col.assign(size_t(map->xUnits) * size_t(map->yUnits), Col{});
        for (int y = 0; y < int(rows.size()); y++)
            for (int x = 0; x < int(rows[y].size()); x++) map->At(x, y).col = CodeOf(rows[y][x]);
        previous = MapMgr::map;
        MapMgr::map = map.get();
    }
    ~SimWorld() { MapMgr::map = previous; }
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // The top-left corner of a cell, and the floor point (feet) at a column's middle on a row's top.
    static Vector2 Cell(int x, int y) { return {64.f * x, 32.f * y}; }
    static Vector2 Feet(int x, int row) { return {64.f * x + 32.f, 32.f * row}; }

    std::unique_ptr<Map> map;
    Map* previous = nullptr;
};

}  // namespace sim
