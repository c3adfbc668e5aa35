#include "mkcontent/DropCheck.h"

#include "mkcontent/KeptList.h"

#include <cmath>
#include <map>
#include <set>

#include "world/character/CharMovement.h"
#include "world/map/Map.h"

namespace drops {

namespace {

int CodeAt(const MapFile& m, int x, int y) {
    if (x < 0 || y < 0 || x >= m.xUnits || y >= m.yUnits) return Map::COL_NONE;
    return m.At(x, y).col;
}

bool IsRise(int c) { return c == Map::COL_RISE || c == Map::COL_LEDGE_RISE; }
bool IsFall(int c) { return c == Map::COL_FALL || c == Map::COL_LEDGE_FALL; }
bool IsPipe(int c) { return c >= Map::COL_PIPE_UP && c <= Map::COL_PIPE_LEFT; }

// Ground that bears a walker with a flat top at its cell's top, whatever he
// carries: rock, one-way floors and trapdoors (a floor on top) and the red
// blocks until they melt. Blinking blocks, rot wood and blue ether come and
// go, so a walker's edge is never on them.
bool IsFlat(int c) {
    return c == Map::COL_FULL || c == Map::COL_LEDGE || c == Map::COL_TRAPDOOR_RISE ||
           c == Map::COL_TRAPDOOR_FALL || c == Map::COL_RED_BLOCK;
}

// Does the cell catch a falling body? Everything that bears a walker, spikes
// (which kill him), and the pipes that carry a body off. Ladders, limits,
// poison and what comes and goes (blinking blocks, rot wood, blue ether) let
// him fall on through.
bool Catches(int c) {
    return IsFlat(c) || IsRise(c) || IsFall(c) || c == Map::COL_SPIKES || c == Map::COL_RED_EMPTY || IsPipe(c);
}

// A cell that stops a walking body at his knees, waist or head. Blue ether
// holds only the bearer of its rune: others pass through it.
bool IsWall(int c) {
    return c == Map::COL_FULL || c == Map::COL_SPIKES || c == Map::COL_RED_BLOCK || c == Map::COL_RED_EMPTY;
}

// The rows a standing body fills above its feet (80 px).
constexpr int BODY_ROWS = 3;

// How far out from an edge a body's feet can be at `depth` px under the
// edge's floor (above it when negative): at the hero's fastest run (500
// px/s), jumping (his feet rise 208 px) or not, under the game's gravity.
constexpr float RUN = 500, JUMP = 208;
float Reach(float depth) {
    constexpr float g = CharMovement::GRAVITY;
    if (depth < -JUMP) return -1;
    return RUN * (std::sqrt(2 * JUMP / g) + std::sqrt(2 * (JUMP + depth) / g));
}
// Beyond this many columns no flight reaches.
constexpr int MOST_COLUMNS = 64;
// The rows a jump lifts the feet over the edge.
constexpr int JUMP_ROWS = int(JUMP / 32);


// Does a body stand in the column with its feet at the top of row `feet`?
bool Fits(const MapFile& m, int x, int feet) {
    for (int k = 1; k <= BODY_ROWS; k++)
        if (IsWall(CodeAt(m, x, feet - k))) return false;
    return true;
}

// The row a walker's feet stand on at the edge of the cell on side `side`,
// or -1 when the cell is no walked ground: a flat top with nothing over it,
// or a slope, whose high end meets its row's top and whose low end the next
// row's.
int EdgeLevel(const MapFile& m, int x, int y, int side) {
    const int c = CodeAt(m, x, y);
    if (Catches(CodeAt(m, x, y - 1))) return -1;
    if (IsFlat(c)) return y;
    if (IsRise(c)) return side > 0 ? y : y + 1;
    if (IsFall(c)) return side > 0 ? y + 1 : y;
    return -1;
}

// The flight of a body off an edge (the floor's cell, its side and the row
// his feet stand on there), cell by cell away from it: in each column out
// from the edge his feet may be in any row his flight reaches. They fall,
// or move on outward at the same height where a run (and a jump) carries
// him that far out at that depth; early on, a jump lifts them over the
// edge. Walls stop him, and what catches a falling body lands him. The first
// landing that kills, nearest the edge, is written to `d`.
bool Fly(const MapFile& m, Edge edge, int level, int deathHeight, Drop& d) {
    int rise = 0;
    while (rise < JUMP_ROWS && !IsWall(CodeAt(m, edge.column, level - BODY_ROWS - 1 - rise))) rise++;
    const int top = level - rise, rows = m.yUnits - top + 1;
    std::vector<char> seen(size_t(MOST_COLUMNS) * size_t(rows), 0);
    std::vector<std::pair<int, int>> queue;   // (columns out - 1, feet row)
    auto push = [&](int k, int r) {
        char& s = seen[size_t(k) * size_t(rows) + size_t(r - top)];
        if (!s) {
            s = 1;
            queue.push_back({k, r});
        }
    };
    const int first = edge.column + edge.side;
    for (int r = top; r <= level; r++)
        if (Fits(m, first, r)) push(0, r);
    int nearest = MOST_COLUMNS;   // the columns out to the deadly landing found
    for (size_t q = 0; q < queue.size(); q++) {
        const auto [k, r] = queue[q];
        const int col = edge.column + edge.side * (k + 1);
        if (r >= m.yUnits || Catches(CodeAt(m, col, r))) {
            Drop here;
            here.edge = edge;
            here.column = col;
            if (r >= m.yUnits) {
                here.outOfWorld = true;
            } else {
                const int c = CodeAt(m, col, r);
                here.spikes = c == Map::COL_SPIKES;
                // A slope catches him somewhere within its cell: its middle.
                here.pixels = (r - level) * 32 + (IsRise(c) || IsFall(c) ? 16 : 0);
            }
            const bool kills = here.outOfWorld || here.spikes || here.pixels >= deathHeight;
            if (kills && (k < nearest || (k == nearest && !here.outOfWorld && here.pixels < d.pixels))) {
                d = here;
                nearest = k;
            }
            continue;
        }
        push(k, r + 1);
        const int next = col + edge.side;
        const bool carried = Reach(32.f * float(r - level)) >= 64.f * float(k + 1);
        if (k + 1 < MOST_COLUMNS && next >= 0 && next < m.xUnits && carried && Fits(m, next, r)) push(k + 1, r);
    }
    return nearest < MOST_COLUMNS;
}

std::string Side(int side) { return side > 0 ? "east" : "west"; }

// 10720 as "10,720".
std::string Thousands(int n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

std::string Name(const Edge& e) {
    return "column " + std::to_string(e.column) + ", row " + std::to_string(e.row) + ", " + Side(e.side);
}

}  // namespace

std::string Drop::What() const {
    const std::string where = " in column " + std::to_string(column);
    if (outOfWorld) return "a walker falls out of the bottom of the world" + where;
    if (spikes) return "a walker falls " + Thousands(pixels) + " px onto spikes" + where;
    return "a walker falls " + Thousands(pixels) + " px" + where + " and dies";
}

std::vector<Drop> FindLethal(const MapFile& m, int deathHeight) {
    std::vector<Drop> out;
    for (int x = 0; x < m.xUnits; x++)
        for (int y = 1; y < m.yUnits; y++)
            for (int side : {-1, 1}) {
                const int over = x + side;
                if (over < 0 || over >= m.xUnits) continue;   // the grid's sides hold a body in
                const int level = EdgeLevel(m, x, y, side);
                if (level < 0 || Catches(CodeAt(m, over, level))) continue;
                if (!Fits(m, x, level) || !Fits(m, over, level)) continue;
                Drop d;
                if (Fly(m, {x, y, side}, level, deathHeight, d)) out.push_back(d);
            }
    return out;
}

std::vector<Kept> ReadList(const std::string& text, std::vector<std::string>& errors) {
    return keptlist::Read<Kept>(text, "COLUMN ROW east|west: reason", errors, [](std::istream& head, Kept& k) {
        std::string side;
        if (!(head >> k.edge.column >> k.edge.row >> side) || (side != "east" && side != "west")) return false;
        k.edge.side = side == "east" ? 1 : -1;
        return true;
    });
}

std::vector<std::string> Check(const std::vector<const MapFile*>& grids, const std::vector<Kept>& list,
                               int deathHeight) {
    std::map<Edge, Drop> found;
    for (const MapFile* g : grids)
        for (const Drop& d : FindLethal(*g, deathHeight)) found.emplace(d.edge, d);
    std::set<Edge> named;
    for (const Kept& k : list) named.insert(k.edge);
    std::vector<std::string> faults;
    for (const auto& [edge, d] : found)
        if (!named.count(edge))
            faults.push_back("floor edge at " + Name(edge) + ": " + d.What() +
                             "; make it safe, or keep it by design with its reason in world/drops-by-design.txt");
    for (const Kept& k : list)
        if (!found.count(k.edge))
            faults.push_back("floor edge at " + Name(k.edge) + " (line " + std::to_string(k.line) +
                             " of world/drops-by-design.txt) is no lethal drop: take it off the list");
    return faults;
}

}  // namespace drops
