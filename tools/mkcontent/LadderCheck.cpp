#include "mkcontent/LadderCheck.h"

#include "world/character/CharCols.h"
#include "world/map/Map.h"

namespace ladders {

namespace {

bool IsLadder(int code) { return code == Map::COL_LADDER_RIGHT || code == Map::COL_LADDER_LEFT; }

int CodeAt(const MapFile& m, int x, int y) {
    if (x < 0 || y < 0 || x >= m.xUnits || y >= m.yUnits) return Map::COL_NONE;
    return m.At(x, y).col;
}

// A floor a hero stands on whichever way he comes to it.
bool IsFloor(int code) { return code == Map::COL_FULL || code == Map::COL_LEDGE || code == Map::COL_RED_BLOCK; }

// A cell that stops a walking body (a wall at his knees, waist or head).
bool IsWall(int code) {
    return code == Map::COL_FULL || code == Map::COL_SPIKES || code == Map::COL_RED_BLOCK ||
           code == Map::COL_BLUE_ETHER || code == Map::COL_RED_EMPTY;
}

// The rows a standing body fills above its feet: knees, waist and head (80 px).
constexpr int BODY_ROWS = 3;

// Does the ground in the cell beside a ladder's head (`dir` -1 west of it, 1
// east) meet the head's row at their shared edge, so that a walker comes
// level onto the head? A floor does, and a slope that rises to that edge.
bool GroundMeets(int code, int dir) {
    return IsFloor(code) || (dir < 0 && CharCols::IsRise(code)) || (dir > 0 && CharCols::IsFall(code));
}
// Climbing on from the top with down held puts the feet three rows down and
// then two more (the first rung below), so a ladder holds at least five rows.
constexpr int SHORTEST = 5;

}  // namespace

int Ladder::Side() const { return code == Map::COL_LADDER_RIGHT ? column + 1 : column - 1; }

std::vector<Ladder> Find(const MapFile& m) {
    std::vector<Ladder> out;
    for (int x = 0; x < m.xUnits; x++) {
        for (int y = 0; y < m.yUnits; y++) {
            if (!IsLadder(m.At(x, y).col)) continue;
            Ladder l;
            l.column = x;
            l.top = y;
            l.code = m.At(x, y).col;
            while (y < m.yUnits && IsLadder(m.At(x, y).col)) y++;
            l.foot = y;
            out.push_back(l);
        }
    }
    return out;
}

// Does a sequence patch a cell of the column between rows y0 and y1?
bool Patched(const MapFile& m, int x, int y0, int y1) {
    for (const Sequence& s : m.sequences)
        for (const SequenceState& st : s.states)
            if (x >= st.colX && x < st.colX + st.w && y1 >= st.colY && y0 < st.colY + st.h) return true;
    return false;
}

std::vector<std::string> Check(const MapFile& m, bool passBarred) {
    std::vector<std::string> faults;
    for (const Ladder& l : Find(m)) {
        if (passBarred && Patched(m, l.column, l.top - 1, l.foot)) continue;
        // A one-way step over the top caps the ladder's head at the floor's
        // row: walkers cross it, and a climber mounts and steps off there
        // as at an open head, so the step's row counts as the ladder's.
        const int head = CodeAt(m, l.column, l.top - 1) == Map::COL_LEDGE ? l.top - 1 : l.top;
        const std::string name = std::string(l.code == Map::COL_LADDER_RIGHT ? "right" : "left") +
                                 " ladder in column " + std::to_string(l.column) + ", rows " +
                                 std::to_string(head) + "-" + std::to_string(l.foot - 1);
        auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
        for (int y = l.top; y < l.foot; y++)
            if (m.At(l.column, y).col != l.code) {
                fault("right and left ladder cells mixed (row " + std::to_string(y) + ")");
                break;
            }
        // A climber's feet stand on every other row, counted from where he
        // came on; where his last rung would pass the foot's floor, a half
        // rung brings him onto it, so a ladder's rows may be odd or even in
        // number. Mounting from the top takes three of them, and down held
        // two more.
        const int rows = l.foot - head;
        if (rows < SHORTEST)
            fault(std::to_string(rows) + " rows: a climber who comes on from the top with down held passes its foot");
        const int side = l.Side();
        if (side < 0 || side >= m.xUnits) {
            fault("the column it is climbed off into lies outside the grid");
        } else {
            if (!IsFloor(CodeAt(m, side, head)))
                fault("no floor beside its top (column " + std::to_string(side) + ", row " + std::to_string(head) +
                      ") to climb on from with down held, or to step off onto");
            for (int k = 1; k <= BODY_ROWS; k++)
                if (IsWall(CodeAt(m, side, head - k))) {
                    fault("no room to stand beside its top (column " + std::to_string(side) + ", row " +
                          std::to_string(head - k) + " is a wall)");
                    break;
                }
        }
        // An open head with ground meeting it on both sides, and room to walk
        // over all three, lies in a walked floor: whoever crosses it, or stops
        // over it, drops down the ladder. A one-way step over it bears
        // walkers and still lets a climber on and off.
        if (head == l.top && GroundMeets(CodeAt(m, l.column - 1, head), -1) &&
            GroundMeets(CodeAt(m, l.column + 1, head), 1)) {
            bool room = true;
            for (int x = l.column - 1; x <= l.column + 1; x++)
                for (int k = 1; k <= BODY_ROWS; k++) room = room && !IsWall(CodeAt(m, x, head - k));
            if (room)
                fault("its open head lies in a floor that runs on both sides of it (columns " +
                      std::to_string(l.column - 1) + " and " + std::to_string(l.column + 1) +
                      "): a walker who crosses it falls; cap it with a one-way step");
        }
        // Below the head, a floor that meets the ladder from either side,
        // bare (no ground of its own over it) and with room to walk on it, is
        // walked into the ladder's column, and a walker there falls down the
        // shaft: such a floor crosses the ladder on a one-way step, which ends
        // this ladder and heads the next one.
        for (int y = head == l.top ? l.top + 1 : l.top; y < l.foot; y++)
            for (int dir : {-1, 1}) {
                const int x = l.column + dir;
                if (!GroundMeets(CodeAt(m, x, y), dir)) continue;
                const int over = CodeAt(m, x, y - 1);
                if (IsFloor(over) || CharCols::IsSlopeOrTrapdoor(over)) continue;
                bool room = true;
                for (int k = 1; k <= BODY_ROWS; k++)
                    room = room && !IsWall(CodeAt(m, x, y - k)) && !IsWall(CodeAt(m, l.column, y - k));
                if (room)
                    fault("the floor at column " + std::to_string(x) + ", row " + std::to_string(y) +
                          " meets it with no one-way step across it (column " + std::to_string(l.column) +
                          ", row " + std::to_string(y) + "): a walker who comes to it falls down the ladder");
            }
        if (l.foot >= m.yUnits || !IsFloor(CodeAt(m, l.column, l.foot)))
            fault("no floor under its foot (row " + std::to_string(l.foot) + ") for a climber to land on");
    }
    return faults;
}

MapFile AfterSequences(const MapFile& map) {
    MapFile m;
    m.xUnits = map.xUnits;
    m.yUnits = map.yUnits;
    m.col = map.col;
    for (const Sequence& s : map.sequences)
        for (const SequenceState& st : s.states)
            for (int i = 0; i < st.w; i++)
                for (int j = 0; j < st.h; j++) {
                    const int x = st.colX + i, y = st.colY + j, v = st.ColAt(i, j);
                    if (v >= 0 && x >= 0 && y >= 0 && x < m.xUnits && y < m.yUnits) m.At(x, y).col = v;
                }
    return m;
}

}  // namespace ladders
