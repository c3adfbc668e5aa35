#pragma once
// The collision grid's rules over any grid of cell codes: what holds a point,
// where a surface lies, the walls a body meets, the ledges and ladders it takes
// hold of and where a fall lands. The game reads them over its map as it
// stands (CharCols, CharMovement); the content tool's checks read them over
// grids of their own, so that both move a body alike.
//
// A grid `G` gives:
//   int W() const, int H() const     its size in cells
//   int Code(int x, int y) const     a cell's code, for a cell inside the grid
//   bool Bears(int code) const       whether a cell whose hold changes in play
//                                    (a blinking block, rot wood, a rune's cell)
//                                    holds now
#include <algorithm>
#include <cmath>

#include "platform/Types.h"
#include "world/character/CharCols.h"
#include "world/character/CharMovement.h"
#include "world/map/Map.h"

class CellRules {
public:
    static constexpr float CELL_W = CharCols::CELL_W, CELL_H = CharCols::CELL_H;

    // A cell's code, 0 outside the grid.
    template <class G> static int CodeAt(const G& g, int x, int y) {
        return x >= 0 && y >= 0 && x < g.W() && y < g.H() ? g.Code(x, y) : Map::COL_NONE;
    }
    template <class G> static int CodeAt(const G& g, Vector2 p) { return CodeAt(g, Map::CellX(p.X), Map::CellY(p.Y)); }

    // Does a cell of `code` hold a point at (fx, fy) of it (0 to 1 across and
    // down)? Walls hold every body; slopes, one-way floors, trapdoors,
    // blinking blocks and rot wood only one that `catches` (a falling body not
    // dropping through).
    template <class G> static bool Holds(const G& g, int code, float fx, float fy, bool catches) {
        switch (code) {
        case Map::COL_FULL:
        case Map::COL_SPIKES:
        case Map::COL_RED_BLOCK:
            return true;
        case Map::COL_RISE:
        case Map::COL_LEDGE_RISE:
            return catches && fy > 1 - fx;
        case Map::COL_FALL:
        case Map::COL_LEDGE_FALL:
            return catches && fy > fx;
        case Map::COL_LEDGE:
        case Map::COL_TRAPDOOR_RISE:
        case Map::COL_TRAPDOOR_FALL:
            return catches;
        case Map::COL_BLUE_ETHER:
        case Map::COL_RED_EMPTY:
            return g.Bears(code);
        default:
            break;
        }
        if (CharCols::IsBlink(code) || CharCols::IsRotWood(code)) return catches && g.Bears(code);
        return false;
    }

    // Is the point solid. The column is clamped into the grid; a row outside
    // it is never solid.
    template <class G> static bool TestCol(const G& g, Vector2 point, bool falling, float dropFrame) {
        if (std::isnan(point.X) || std::isnan(point.Y)) return false;
        const int cx = std::clamp(Map::CellX(point.X), 0, g.W() - 1), cy = Map::CellY(point.Y);
        if (!(point.Y >= 0) || cy >= g.H()) return false;
        const float fx = (point.X - CELL_W * float(cx)) / CELL_W, fy = (point.Y - CELL_H * float(cy)) / CELL_H;
        return Holds(g, g.Code(cx, cy), fx, fy, falling && dropFrame <= 0);
    }
    template <class G> static bool Solid(const G& g, Vector2 p) { return TestCol(g, p, false, 0); }
    template <class G> static bool SolidFalling(const G& g, Vector2 p) { return TestCol(g, p, true, 0); }

    // The surface y inside the point's cell (a slope resting on a full cell
    // is the surface there).
    template <class G> static float GetMinY(const G& g, Vector2 point) {
        const int cx = std::clamp(Map::CellX(point.X), 0, g.W() - 1);
        int cy = Map::CellY(point.Y);
        if (!(point.Y >= 0) || cy >= g.H()) return point.Y;
        const float fx = (point.X - CELL_W * float(cx)) / CELL_W, fy = (point.Y - CELL_H * float(cy)) / CELL_H;
        int code = g.Code(cx, cy);
        if (code == Map::COL_FULL && cy > 0) {
            const int above = g.Code(cx, cy - 1);
            if (above == Map::COL_RISE || above == Map::COL_FALL) {
                cy--;
                code = above;
            }
        }
        float s;
        if (CharCols::IsRise(code)) s = 1 - fx;
        else if (CharCols::IsFall(code)) s = fx;
        else if (code <= Map::COL_SPIKES || code == Map::COL_LEDGE || code == Map::COL_POISON || CharCols::IsBlink(code) ||
                 code == Map::COL_RED_BLOCK || code == Map::COL_BLUE_ETHER || CharCols::IsRotWood(code))
            s = 0;
        else s = fy;   // ladders, limits, pipes and the empty rune cells have no surface
        return CELL_H * float(cy) + CELL_H * s;
    }

    // The slope or trapdoor code under the feet (in their cell, or the one
    // below an empty one), else 0.
    template <class G> static int GetGroundCol(const G& g, Vector2 feet) {
        const int cx = Map::CellX(feet.X), cy = Map::CellY(feet.Y);
        const int code = CodeAt(g, cx, cy);
        if (CharCols::IsSlopeOrTrapdoor(code)) return code;
        if (code == Map::COL_NONE) {
            const int below = CodeAt(g, cx, cy + 1);
            return CharCols::IsSlopeOrTrapdoor(below) ? below : 0;
        }
        return 0;
    }

    // Walls at the knees, the waist and the head of a body with its feet at
    // `loc`, on its side toward `dir` (1 east, -1 west; `s` -1 for a body
    // upside down); the knees pass over a slope rising that way.
    template <class G> static bool WallAhead(const G& g, Vector2 loc, float dir, float s) {
        const int ground = GetGroundCol(g, loc);
        const bool upSlope = dir > 0 ? CharCols::IsRise(ground) : CharCols::IsFall(ground);
        for (float h : {10.f, 42.f, 74.f}) {
            if (h == 10.f && upSlope) continue;
            if (Solid(g, loc + Vector2{dir * CharMovement::HALF_WIDTH, -h * s})) return true;
        }
        return false;
    }

    // A rising body's head meets something solid.
    template <class G> static bool HeadHits(const G& g, Vector2 loc, float s) {
        const float up = -CharMovement::HEAD * s;
        return Solid(g, loc + Vector2{CharMovement::HALF_WIDTH, up}) || Solid(g, loc + Vector2{-CharMovement::HALF_WIDTH, up});
    }

    // The ledge a body with its feet at `loc`, reaching toward `dir`, takes
    // hold of: a wall's top within its reach with room over it, or, unless it
    // is `dropping` through one-way floors, a one-way ledge at its waist or
    // chest with nothing behind it that would catch a body. `feet` is where its
    // feet go.
    static constexpr int NO_LEDGE = 0, WALL_TOP = 1, LOW_LEDGE = 2;
    template <class G> static int FindLedge(const G& g, Vector2 loc, float dir, bool dropping, Vector2& feet) {
        const Vector2 top = loc + Vector2{dir * 30, -CharMovement::LEDGE_REACH};
        if (Solid(g, top) && !Solid(g, loc + Vector2{dir * 30, -CharMovement::LEDGE_FREE}) &&
            !Solid(g, loc - Vector2{0, CharMovement::LEDGE_REACH})) {
            feet.X = ColumnCentre(top.X);
            feet.Y = GetMinY(g, {feet.X, loc.Y - CharMovement::LEDGE_REACH});
            return WALL_TOP;
        }
        if (dropping) return NO_LEDGE;
        for (int k = 0; k < 3; k++) {
            const Vector2 p = loc + Vector2{dir * 30, -(40.f + 32.f * float(k))};
            const int code = CodeAt(g, p);
            bool catches = code == Map::COL_LEDGE || code == Map::COL_LEDGE_RISE || code == Map::COL_LEDGE_FALL;
            if (CharCols::IsRotWood(code)) catches = g.Bears(code);
            if (CharCols::IsBlink(code)) catches = SolidFalling(g, p);
            if (!catches) continue;
            bool clear = true;
            for (int r = -1; r <= 1; r++) {
                const Vector2 back = p + Vector2{-dir * 64, 32.f * float(r)};
                const int bc = CodeAt(g, back);
                if (SolidFalling(g, back) || bc == Map::COL_LEDGE_RISE || bc == Map::COL_LEDGE_FALL) clear = false;
            }
            if (!clear) continue;
            feet.X = ColumnCentre(p.X);
            feet.Y = GetMinY(g, {feet.X, p.Y});
            return LOW_LEDGE;
        }
        return NO_LEDGE;
    }

    // Up held: a one-way floor over the head of a body with its feet at
    // `loc`, within its reach and with room over it, that it pulls itself up
    // onto (`feet` is where its feet go); a slope there stops the move.
    static constexpr int NO_FLOOR_OVER = 0, SLOPE_OVER = 1, FLOOR_OVER = 2;
    template <class G> static int FindFloorOver(const G& g, Vector2 loc, Vector2& feet) {
        const Vector2 over = loc - Vector2{0, CharMovement::LEDGE_REACH};
        const int code = CodeAt(g, over);
        if (code == Map::COL_RISE || code == Map::COL_FALL) return SLOPE_OVER;
        if (SolidFalling(g, over) && !Solid(g, over) && !SolidFalling(g, loc - Vector2{0, CharMovement::LEDGE_FREE})) {
            feet = {loc.X, GetMinY(g, over)};
            return FLOOR_OVER;
        }
        return NO_FLOOR_OVER;
    }

    // A body in a ladder's cell (column cx, row `row`) takes hold of it when
    // the ladder goes on two rows over it and ends somewhere under it: the
    // row of the first cell at or under `row` that is no ladder, -1 when it
    // cannot take hold.
    template <class G> static int LadderEnd(const G& g, int cx, int row) {
        if (row - 2 <= 0 || !CharCols::IsLadder(CodeAt(g, cx, row - 2))) return -1;
        for (int r = std::max(row, 0); r < row + 100 && r < g.H(); r++)
            if (!CharCols::IsLadder(g.Code(cx, r))) return r;
        return -1;
    }

    // A falling body at `loc` (not dropping through while `dropFrame` is
    // positive) lands on what holds its feet, or on a slope 24 px over them:
    // `at` is the point its surface is found from.
    template <class G> static bool Lands(const G& g, Vector2 loc, float dropFrame, float s, Vector2& at) {
        if (TestCol(g, loc, true, dropFrame)) {
            at = loc;
            return true;
        }
        const Vector2 up = loc - Vector2{0, 24 * s};
        const int code = CodeAt(g, up);
        const bool slope = code == Map::COL_RISE || code == Map::COL_FALL ||
                           (dropFrame <= 0 && (code == Map::COL_LEDGE_RISE || code == Map::COL_LEDGE_FALL));
        if (slope && SolidFalling(g, up)) {
            at = up;
            return true;
        }
        return false;
    }

    // A body falling from `pLoc` to `loc` that enters a one-way floor from
    // outside it lands on its top (`top`), dropping through or not.
    template <class G> static bool EntersOneWay(const G& g, Vector2 pLoc, Vector2 loc, float& top) {
        if (pLoc.X < 0 || pLoc.Y < 0 || loc.X < 0 || loc.Y < 0) return false;
        const int px = Map::CellX(pLoc.X), py = Map::CellY(pLoc.Y), vx = Map::CellX(loc.X), vy = Map::CellY(loc.Y);
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < g.W() && y < g.H(); };
        if (!inside(px, py) || !inside(vx, vy)) return false;
        if (g.Code(px, py) != Map::COL_LEDGE && g.Code(vx, vy) == Map::COL_LEDGE) {
            top = CELL_H * float(vy);
            return true;
        }
        return false;
    }

    static float ColumnCentre(float x) { return CELL_W * std::floor(x / CELL_W) + CELL_W / 2; }
};
