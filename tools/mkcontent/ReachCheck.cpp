#include "mkcontent/ReachCheck.h"

#include "mkcontent/KeptList.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/KindNames.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "content/ScriptCommandParser.h"
#include "core/RecordReader.h"
#include "world/character/CellRules.h"
#include "world/character/CharAnim.h"
#include "world/character/CharCols.h"
#include "world/character/CharMovement.h"
#include "world/character/CharUpdate.h"
#include "world/character/Character.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"

namespace reach {

namespace {

// ---- The hero's moves, as the game makes them ----
// The walker moves by the game's own rules (CellRules, CharMovement) and
// numbers (CharUpdate, MapPlatform, and his run and jump in Moves): each
// flight is the game's air step, frame by frame.
constexpr float FRAME = 1.f / 60;
// His animation in the air, and the one whose launch is his jump's.
constexpr const char* FLIGHT = "fly";
constexpr const char* JUMP = "jump";
// A walker steps onto a deck from a floor level with it (a car of the
// waterwheel passes 8 px under the corridor's floor), and into a skiff from
// its dock a little above it.
constexpr float LEVEL = 8, STEP_DOWN = 48;
// No flight lasts longer.
constexpr int MOST_FRAMES = 900;

bool IsRiseCode(int c) { return c == Map::COL_RISE || c == Map::COL_LEDGE_RISE; }
bool IsFallCode(int c) { return c == Map::COL_FALL || c == Map::COL_LEDGE_FALL; }
bool IsPipe(int c) { return c >= Map::COL_PIPE_UP && c <= Map::COL_PIPE_LEFT; }
bool IsWallCode(int c) { return c == Map::COL_FULL || c == Map::COL_SPIKES || c == Map::COL_RED_BLOCK; }
// Flat ground: its top is the cell's top.
bool IsFlatCode(int c) {
    return c == Map::COL_FULL || c == Map::COL_LEDGE || c == Map::COL_TRAPDOOR_RISE || c == Map::COL_TRAPDOOR_FALL ||
           c == Map::COL_RED_BLOCK || CharCols::IsBlink(c);
}

// The collision grid as the walker meets it, read with the game's own rules
// (CellRules). Blinking blocks come and go: he crosses them while they are
// there, so they bear him. Rot wood gives way under him: it bears nobody
// here. Red blocks stand until he carries the Rune of Red Stone; blue ether
// bears only the bearer of its rune.
struct Grid {
    int w = 0, h = 0;
    std::vector<int> code;   // x * h + y
    int W() const { return w; }
    int H() const { return h; }
    int Code(int x, int y) const { return code[size_t(x) * h + y]; }
    bool Bears(int) const { return true; }
    int At(int x, int y) const { return CellRules::CodeAt(*this, x, y); }
    int& Cell(int x, int y) { return code[size_t(x) * h + y]; }
    int AtPoint(float px, float py) const { return CellRules::CodeAt(*this, Vector2{px, py}); }
    bool Test(float px, float py, bool falling, float dropFrame) const {
        return CellRules::TestCol(*this, {px, py}, falling, dropFrame);
    }
    // The surface y in the point's cell.
    float MinY(float px, float py) const { return CellRules::GetMinY(*this, {px, py}); }
};

// ---- Where a walker stands ----
// A spot: the cell his feet stand on in a column (a flat top, or a slope he
// walks along), with room for his body over it.
enum Shape { NO_SPOT, FLAT, RISING, FALLING };

Shape ShapeAt(const Grid& g, int x, int y) {
    const int c = g.At(x, y), above = g.At(x, y - 1);
    if (y < 1 || y >= g.h) return NO_SPOT;
    // Something that catches a body over the cell is the surface instead.
    const bool covered = IsWallCode(above) || IsFlatCode(above) || IsRiseCode(above) || IsFallCode(above);
    Shape s = NO_SPOT;
    if (IsFlatCode(c) && !covered) s = FLAT;
    else if (IsRiseCode(c) && !IsWallCode(above)) s = RISING;
    else if (IsFallCode(c) && !IsWallCode(above)) s = FALLING;
    if (s == NO_SPOT) return s;
    for (int k = 1; k <= 3; k++)
        if (IsWallCode(g.At(x, y - k))) return NO_SPOT;
    return s;
}

// The row of a spot's edge on side `side` (-1 west, 1 east): where its
// surface meets the next column.
int EdgeLevel(Shape s, int y, int side) {
    if (s == RISING) return side > 0 ? y : y + 1;
    if (s == FALLING) return side > 0 ? y + 1 : y;
    return y;
}

float Surface(Shape s, int y, float fx) {
    if (s == RISING) return 32.f * y + 32.f * (1 - fx);
    if (s == FALLING) return 32.f * y + 32.f * fx;
    return 32.f * y;
}

// Does a standing body fit in column x with its feet at the top of row `level`?
bool Room(const Grid& g, int x, int level) {
    if (x < 0 || x >= g.w) return false;
    for (int k = 1; k <= 3; k++)
        if (IsWallCode(g.At(x, level - k))) return false;
    return true;
}

// ---- A flight, frame by frame as the game moves a body through the air ----
enum Outcome { LOST, LANDED, ON_LADDER, DEAD };
struct Flight {
    Outcome outcome = LOST;
    float x = 0, y = 0;
    std::vector<std::pair<int, int>> cells;   // the cells the body passed through
};

// A body at (x, y) with velocity (vx, vy), the keys toward `dir` held (-1, 0
// or 1: the way he faces, runs and steers) and up held or not, a drop
// through a one-way floor under way for `dropFrame` seconds. He lands,
// pulls himself up onto a wall's top or a one-way ledge, takes hold of a
// ladder (up held), or dies of the fall. Each frame is the game's air step:
// the tunnel's pull, the move across and then up or down in sub-steps, gravity
// and the steering of the keys.
Flight Fly(const Grid& g, const Moves& mv, float x, float y, float vx, float vy, int dir, bool up, float dropFrame) {
    Flight f;
    float grounded = y;
    const float bottom = 32.f * float(g.h) + CharMovement::BELOW_GRID_MARGIN;
    const float steer = CharUpdate::AirSpeedLimit(mv.run, MonsterDef::GetIdleFlying(FLIGHT));
    auto note = [&]() {
        const int cx = Map::CellX(x);
        for (float h : {1.f, 40.f, 79.f}) {
            const int cy = Map::CellY(y - h);
            if (f.cells.empty() || f.cells.back() != std::make_pair(cx, cy)) f.cells.push_back({cx, cy});
        }
    };
    auto land = [&](float lx, float ly, bool fall) {
        f.x = lx;
        f.y = ly;
        const bool spikes = g.AtPoint(lx, ly + 10) == Map::COL_SPIKES;
        f.outcome = fall && (spikes || ly - grounded >= Character::FALL_DEATH) ? DEAD : LANDED;
        return true;
    };
    for (int frame = 0; frame < MOST_FRAMES; frame++) {
        // Tunnels carry a body along them whatever it does.
        const int pipe = g.AtPoint(x, y - 10);
        if (IsPipe(pipe)) {
            grounded = y;
            const Vector2 v = CharUpdate::TunnelPull({vx, vy}, pipe, FRAME);
            vx = v.X;
            vy = v.Y;
        }
        dropFrame -= FRAME;
        const float px = x, py = y;
        // Across: walls at the knees, the waist and the head stop him.
        const float dx = vx * FRAME;
        const int nx = CharMovement::SubSteps(dx);
        for (int i = 0; i < nx; i++) {
            x += dx / float(nx);
            const float side = dx > 0 ? 1.f : -1.f;
            if (CellRules::WallAhead(g, {x, y}, side, 1)) {
                const int foot = g.AtPoint(x, y - 4);
                x = px;
                if (!(side > 0 ? CharCols::IsRise(foot) : CharCols::IsFall(foot))) vx = 0;
                break;
            }
        }
        // Up or down. Once his fall would kill him, he takes hold of nothing.
        const bool grabs = y - grounded < Character::FALL_DEATH;
        const float dy = vy * FRAME;
        const int ny = CharMovement::SubSteps(dy);
        for (int i = 0; i < ny; i++) {
            y += dy / float(ny);
            Vector2 feet;
            if (grabs && dir != 0 && vx * float(dir) >= 0 &&
                CellRules::FindLedge(g, {x, y}, float(dir), dropFrame > 0, feet) != CellRules::NO_LEDGE) {
                note();
                return land(feet.X, feet.Y, false), f;
            }
            if (grabs && up) {
                // Up held: a one-way floor overhead within reach, or a ladder.
                const int over = CellRules::FindFloorOver(g, {x, y}, feet);
                if (over == CellRules::SLOPE_OVER) break;
                if (over == CellRules::FLOOR_OVER) {
                    note();
                    return land(feet.X, feet.Y, false), f;
                }
                const int cx = Map::CellX(x), cy = Map::CellY(y);
                if (CharCols::IsLadder(g.At(cx, cy)) && CellRules::LadderEnd(g, cx, cy) >= 0) {
                    note();
                    f.outcome = ON_LADDER;
                    f.x = x;
                    f.y = y;
                    return f;
                }
            }
            if (vy > 0) {
                Vector2 at;
                float top = 0;
                if (CellRules::Lands(g, {x, y}, dropFrame, 1, at)) {
                    note();
                    return land(x, g.MinY(at.X, at.Y), true), f;
                }
                if (CellRules::EntersOneWay(g, {px, py}, {x, y}, top)) {
                    note();
                    return land(x, top, true), f;
                }
            } else if (vy < 0 && CellRules::HeadHits(g, {x, y}, 1)) {
                y = py;
                break;
            }
        }
        x = std::clamp(x, 64.f, std::max(64.f, 64.f * float(g.w) - 64));
        note();
        vy += CharMovement::GRAVITY * FRAME;
        if (y > bottom) {
            f.outcome = DEAD;
            return f;
        }
        vx = CharUpdate::AirSteer(vx, dir, true, steer, FRAME);
    }
    return f;
}

// ---- What moves the walker besides his legs ----
struct Stop {
    float x0 = 0, x1 = 0, y = 0;
};
enum RideKind { LIFT, CAROUSEL, SKIFF_RIDE };
struct Ride {
    RideKind kind = LIFT;
    std::vector<Stop> stops;
    std::string name;        // a lift that waits for its lever
    int rest = 0;            // the stop a lift waits at until it runs
    float shoreX = 0, shoreY = 0;   // where a skiff puts its riders ashore
};

struct Ladder {
    int column = 0, top = 0, foot = 0;
};

// The script's lines that start with `word`, each without it.
std::vector<std::string> Lines(const std::string& script, const std::string& word) {
    std::vector<std::string> out;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ws(line);
        std::string head, rest;
        if (ws >> head && head == word && ws >> rest) out.push_back(rest);
    }
    return out;
}

struct Walker {
    const World& world;
    const MapFile& m;
    Grid g;
    std::vector<Ride> rides;
    std::vector<Ladder> ladders;
    std::vector<int> ladderAt;   // x * h + y -> ladder index, -1
    std::vector<char> reached;   // cells
    std::vector<char> seenSpot;
    std::vector<char> seenLadder, seenStop;   // stops: ride * 4 + stop
    std::vector<int> queue;      // nodes: spots (x * h + y), ladders (SPOTS + i), stops (SPOTS + LADDERS + ride * 4 + stop)
    std::set<std::string> runningLifts;

    Walker(const World& w) : world(w), m(*w.grid) {
        g.w = m.xUnits;
        g.h = m.yUnits;
        g.code.resize(m.col.size());
        for (size_t i = 0; i < m.col.size(); i++) g.code[i] = m.col[i].col;
        // A door stands as its sequence starts it until the sequence plays.
        for (const Sequence& s : m.sequences)
            for (size_t i = 0; i < s.states.size(); i += 2) Patch(s.states[i]);
        for (const Marker& k : w.markers) {
            const int x = Map::CellX(k.x), y = Map::CellY(k.y);
            if (x < 0 || y < 0 || x >= g.w || y >= g.h) continue;
            if (k.flag >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && k.flag <= MapFlags::MAP_FLAGS_BLINK_QUICK_6)
                g.Cell(x, y) = Map::COL_BLINK_MAIN_1 + k.flag - MapFlags::MAP_FLAGS_BLINK_MAIN_1;
            else if (k.flag == MapFlags::MAP_FLAGS_RED_BLOCKER)
                g.Cell(x, y) = Map::COL_RED_BLOCK;
            else if (k.flag == MapFlags::MAP_FLAGS_BLUE_ETHEREAL || k.flag == MapFlags::MAP_FLAGS_ROT_WOOD)
                g.Cell(x, y) = Map::COL_NONE;
        }
        FindRides();
    }

    void Patch(const SequenceState& st) {
        for (int i = 0; i < st.w; i++)
            for (int j = 0; j < st.h; j++) {
                const int x = st.colX + i, y = st.colY + j, v = st.ColAt(i, j);
                if (v >= 0 && x >= 0 && y >= 0 && x < g.w && y < g.h) g.Cell(x, y) = v;
            }
    }

    void FindRides() {
        std::vector<const Marker*> hubs, wheels;
        for (const Marker& k : world.markers) {
            if (k.flag == MapFlags::MAP_FLAGS_SPIN_BASE) hubs.push_back(&k);
            if (k.flag == MapFlags::MAP_FLAGS_WATERWHEEL_BASE) wheels.push_back(&k);
            if (k.flag == MapFlags::MAP_FLAGS_V_ELEVATOR_X3) {
                // Between its column's limit cells: it waits at the one it stands in.
                const int c = Map::CellX(k.x), r = Map::CellY(k.y);
                auto code = [&](int x, int y) { return x >= 0 && y >= 0 && x < m.xUnits && y < m.yUnits ? m.At(x, y).col : 0; };
                int top = -1, bottom = -1;
                bool waitsTop = false;
                if (!MapPlatform::FindLimits(code, m.yUnits, c, r, top, bottom, waitsTop)) continue;
                Ride lift;
                const float reach = MapPlatform::DECK_REACH;
                lift.stops.push_back({k.x - reach, k.x + reach, MapPlatform::StopY(top, true)});
                lift.stops.push_back({k.x - reach, k.x + reach, MapPlatform::StopY(bottom, false)});
                lift.rest = waitsTop ? 0 : 1;
                lift.name = MapPlatform::LeverName(k.str);
                rides.push_back(lift);
            }
            if (k.flag == MapFlags::MAP_FLAGS_RIGHT_SKIFF || k.flag == MapFlags::MAP_FLAGS_LEFT_SKIFF) {
                Ride skiff;
                skiff.kind = SKIFF_RIDE;
                skiff.stops.push_back({k.x - MapPlatform::SKIFF_REACH, k.x + MapPlatform::SKIFF_REACH, k.y});
                const Vector2 shore =
                    k.flag == MapFlags::MAP_FLAGS_LEFT_SKIFF ? MapPlatform::LEFT_SHORE : MapPlatform::RIGHT_SHORE;
                skiff.shoreX = shore.X;
                skiff.shoreY = shore.Y;
                rides.push_back(skiff);
            }
        }
        // A spinning hub's decks pass level with its centre on either side,
        // rising on the west and sinking on the east: a rider steps on at
        // one side and off at the other.
        for (const Marker* hub : hubs) {
            Ride r;
            r.kind = CAROUSEL;
            const float R = MapPlatform::SPIN_R;
            r.stops.push_back({hub->x - R - MapPlatform::DECK_REACH, hub->x - R + MapPlatform::DECK_REACH, hub->y});
            r.stops.push_back({hub->x + R - MapPlatform::DECK_REACH, hub->x + R + MapPlatform::DECK_REACH, hub->y});
            rides.push_back(r);
        }
        // A waterwheel's cars rise up its west side, from the foot of the
        // side to the level of its axle: a rider stands on a car's surface,
        // which runs 192 px west of the car.
        for (const Marker* wheel : wheels) {
            Ride r;
            r.kind = CAROUSEL;
            const float x1 = wheel->x - MapPlatform::WHEEL_R, x0 = x1 - MapPlatform::WHEEL_SURFACE;
            r.stops.push_back({x0, x1, wheel->y + MapPlatform::WHEEL_H});
            r.stops.push_back({x0, x1, wheel->y});
            rides.push_back(r);
        }
    }

    void FindLadders() {
        ladders.clear();
        ladderAt.assign(size_t(g.w) * g.h, -1);
        for (int x = 0; x < g.w; x++)
            for (int y = 0; y < g.h; y++) {
                if (!CharCols::IsLadder(g.At(x, y))) continue;
                Ladder l{x, y, y};
                while (l.foot < g.h && CharCols::IsLadder(g.At(x, l.foot))) ladderAt[size_t(x) * g.h + l.foot++] = int(ladders.size());
                ladders.push_back(l);
                y = l.foot;
            }
    }

    size_t Spots() const { return size_t(g.w) * g.h; }
    void Mark(int x, int y) {
        if (x >= 0 && y >= 0 && x < g.w && y < g.h) reached[size_t(x) * g.h + y] = 1;
    }
    bool Reached(int x0, int y0, int x1, int y1) const {
        for (int x = std::max(x0, 0); x <= std::min(x1, g.w - 1); x++)
            for (int y = std::max(y0, 0); y <= std::min(y1, g.h - 1); y++)
                if (reached[size_t(x) * g.h + y]) return true;
        return false;
    }

    void PushSpot(int x, int y) {
        if (x < 0 || y < 0 || x >= g.w || y >= g.h || ShapeAt(g, x, y) == NO_SPOT) return;
        const size_t k = size_t(x) * g.h + y;
        if (seenSpot[k]) return;
        seenSpot[k] = 1;
        queue.push_back(int(k));
    }
    void PushLadder(int i) {
        if (i < 0 || seenLadder[size_t(i)]) return;
        seenLadder[size_t(i)] = 1;
        queue.push_back(int(Spots()) + i);
    }
    void PushStop(int ride, int stop) {
        const size_t k = size_t(ride) * 4 + size_t(stop);
        if (seenStop[k]) return;
        seenStop[k] = 1;
        queue.push_back(int(Spots() + ladders.size() + k));
    }

    // Where a body at (x, y) comes to stand: the spot under it.
    void PushLanding(float x, float y) {
        const int cx = Map::CellX(x);
        for (int r : {Map::CellY(y), Map::CellY(y - 0.5f), Map::CellY(y) + 1}) {
            const Shape s = ShapeAt(g, cx, r);
            if (s != NO_SPOT && std::fabs(Surface(s, r, (x - 64.f * cx) / 64.f) - y) < 2.f) return PushSpot(cx, r);
        }
    }

    void Take(const Flight& f) {
        if (f.outcome == LOST || f.outcome == DEAD) return;
        for (const auto& [x, y] : f.cells) Mark(x, y);
        if (f.outcome == LANDED) PushLanding(f.x, f.y);
        else PushLadder(ladderAt[size_t(Map::CellX(f.x)) * g.h + Map::CellY(f.y)]);
    }

    // Every jump from (x, y): from a stand straight up or steering either
    // way, and from a run either way (with room to run up to it: the crouch
    // before the launch brakes him to his take-off speed), with up held or not.
    void Jumps(float x, float y, bool runWest, bool runEast) {
        for (bool up : {false, true}) {
            const Moves& mv = world.moves;
            Take(Fly(g, mv, x, y, 0, -mv.launch, 0, up, 0));
            for (int dir : {-1, 1}) {
                Take(Fly(g, mv, x, y, 0, -mv.launch, dir, up, 0));
                if (dir < 0 ? runWest : runEast)
                    Take(Fly(g, mv, x, y, mv.TakeOff() * float(dir), -mv.launch, dir, up, 0));
            }
        }
    }
    // Off an edge at (x, y) toward `dir`: walking, and running when he can.
    void StepOff(float x, float y, int dir, bool run) {
        for (bool up : {false, true}) {
            const Moves& mv = world.moves;
            Take(Fly(g, mv, x, y, CharUpdate::WALK_SHARE * mv.run * float(dir), 0, dir, up, 0));
            if (run) Take(Fly(g, mv, x, y, mv.run * float(dir), 0, dir, up, 0));
        }
    }

    // The spot in column x whose edge on `side` lies at row `level`.
    int SpotAt(int x, int level, int side) const {
        for (int r : {level, level - 1}) {
            const Shape s = ShapeAt(g, x, r);
            if (s != NO_SPOT && EdgeLevel(s, r, side) == level) return r;
        }
        return -1;
    }

    // Can he walk from the spot (x, y) into the next column toward `side`?
    bool WalksOn(int x, int y, int side) const {
        const Shape s = ShapeAt(g, x, y);
        const int level = EdgeLevel(s, y, side);
        return Room(g, x + side, level) && SpotAt(x + side, level, -side) >= 0;
    }

    void FromSpot(int x, int y) {
        const Shape s = ShapeAt(g, x, y);
        for (int k = 0; k <= 3; k++) Mark(x, y - k);
        const float left = 64.f * x;
        // Standing in a tunnel's mouth, it takes him.
        if (IsPipe(g.At(x, y - 1))) return Take(Fly(g, world.moves, left + 32, Surface(s, y, 0.5f), 0, -CharUpdate::TUNNEL_HOP, 0, false, 0));
        bool run[2];
        for (int side : {-1, 1}) {
            const int level = EdgeLevel(s, y, side), next = x + side;
            // A run: a floor he walks along behind him.
            run[side > 0] = WalksOn(x, y, -side);
            if (!Room(g, next, level)) continue;
            const int r = SpotAt(next, level, -side);
            if (r >= 0) {
                PushSpot(next, r);
            } else if (!g.Test(64.f * next + 32, 32.f * level + 1, true, 0)) {
                StepOff(side > 0 ? left + 64.5f : left - 0.5f, 32.f * level, side, run[side > 0]);
            }
        }
        // He crouches for a jump where his body stands, as far out as its
        // half width from the column's sides, and runs into one at its middle.
        const float side = CharMovement::HALF_WIDTH / 64;
        for (float fx : {side, 0.5f, 1 - side})
            Jumps(left + 64 * fx, Surface(s, y, fx), fx == 0.5f && run[0], fx == 0.5f && run[1]);
        // Down and jump on a one-way floor drops him through it.
        const int c = g.At(x, y);
        if (s == FLAT && (c == Map::COL_LEDGE || CharCols::IsBlink(c)))
            for (int dir : {-1, 0, 1}) Take(Fly(g, world.moves, left + 32, 32.f * y, 0, 0, dir, false, CharUpdate::DROP_THROUGH));
        // A ladder from here: its head beside him or under his step, its foot.
        for (int side : {-1, 0, 1}) {
            const int lx = x + side;
            if (lx < 0 || lx >= g.w) continue;
            const int below = y + 1 < g.h ? ladderAt[size_t(lx) * g.h + y + 1] : -1;
            const int at = ladderAt[size_t(lx) * g.h + y];
            if (side == 0) {
                if (below >= 0 && ladders[size_t(below)].top == y + 1) PushLadder(below);   // a step over its head
                if (y > 0 && ladderAt[size_t(lx) * g.h + y - 1] >= 0) PushLadder(ladderAt[size_t(lx) * g.h + y - 1]);   // its foot
            } else if (s == FLAT && at >= 0 && ladders[size_t(at)].top == y) {
                // Beside an open head, on the side it is climbed from.
                const int code = g.At(lx, y);
                if ((code == Map::COL_LADDER_RIGHT && side < 0) || (code == Map::COL_LADDER_LEFT && side > 0)) PushLadder(at);
            }
        }
        // A deck, a car or a skiff he steps onto from here.
        if (s != FLAT) return;
        for (size_t i = 0; i < rides.size(); i++) {
            const Ride& ride = rides[i];
            for (size_t k = 0; k < ride.stops.size(); k++) {
                const Stop& st = ride.stops[k];
                const int c0 = Map::CellX(st.x0), c1 = Map::CellX(st.x1 - 1);
                if (x < c0 - 1 || x > c1 + 1) continue;
                const float dy = st.y - 32.f * y;
                const bool level = ride.kind == SKIFF_RIDE ? dy >= 0 && dy <= STEP_DOWN : std::fabs(dy) <= LEVEL;
                if (!level || !Room(g, std::clamp(x, c0, c1), y)) continue;
                if (ride.kind == LIFT && !Running(ride) && int(k) != ride.rest) continue;
                PushStop(int(i), int(k));
            }
        }
    }

    bool Running(const Ride& r) const { return r.name.empty() || runningLifts.count(r.name) > 0; }

    void FromLadder(int i) {
        const Ladder& l = ladders[size_t(i)];
        for (int y = l.top - 3; y <= l.foot; y++) Mark(l.column, y);
        // Its foot, a step over its head, and the floor beside an open head.
        PushSpot(l.column, l.foot);
        PushSpot(l.column, l.top - 1);
        const int side = g.At(l.column, l.top) == Map::COL_LADDER_RIGHT ? 1 : -1;
        PushSpot(l.column + side, l.top);
    }

    void FromStop(int ride, int k) {
        const Ride& r = rides[size_t(ride)];
        // A running lift or a carousel carries him to each of its stops.
        if (r.kind != SKIFF_RIDE && (r.kind == CAROUSEL || Running(r)))
            for (size_t o = 0; o < r.stops.size(); o++) PushStop(ride, int(o));
        const Stop& st = r.stops[size_t(k)];
        const int c0 = Map::CellX(st.x0), c1 = Map::CellX(st.x1 - 1), level = int(std::lround(st.y / 32));
        if (r.kind == SKIFF_RIDE) {
            // It sails off the world's end and puts him ashore.
            const int sx = Map::CellX(r.shoreX);
            for (int y = Map::CellY(r.shoreY); y < g.h; y++)
                if (ShapeAt(g, sx, y) != NO_SPOT) return PushSpot(sx, y);
            return;
        }
        for (int x = c0; x <= c1; x++)
            for (int y = level - 3; y <= level; y++) Mark(x, y);
        if (r.kind == LIFT && Running(r)) {
            // The deck's way between its stops.
            const int top = int(r.stops[0].y / 32), bottom = int(r.stops[1].y / 32);
            for (int y = top - 3; y <= bottom; y++) Mark(Map::CellX((st.x0 + st.x1) / 2), y);
        }
        // Floors level with it.
        for (int x = c0 - 1; x <= c1 + 1; x++)
            for (int y : {Map::CellY(st.y - LEVEL), Map::CellY(st.y), Map::CellY(st.y + LEVEL)})
                if (ShapeAt(g, x, y) == FLAT && std::fabs(32.f * y - st.y) <= LEVEL && Room(g, std::clamp(x, c0, c1), y))
                    PushSpot(x, y);
        StepOff(st.x0 - 0.5f, st.y, -1, true);
        StepOff(st.x1 + 0.5f, st.y, 1, true);
        for (float x : {st.x0 + 1, (st.x0 + st.x1) / 2, st.x1 - 1}) Jumps(x, st.y, true, true);
    }

    // Walks the world from where a new game starts.
    void Walk() {
        FindLadders();
        reached.assign(Spots(), 0);
        seenSpot.assign(Spots(), 0);
        seenLadder.assign(ladders.size(), 0);
        seenStop.assign(rides.size() * 4, 0);
        queue.clear();
        PushLanding(world.startX, g.MinY(world.startX, world.startY + 1));
        const int sx = Map::CellX(world.startX);
        for (int y = Map::CellY(world.startY); queue.empty() && y < g.h; y++) PushSpot(sx, y);
        for (size_t q = 0; q < queue.size(); q++) {
            const size_t n = size_t(queue[q]);
            if (n < Spots()) FromSpot(int(n / g.h), int(n % g.h));
            else if (n < Spots() + ladders.size()) FromLadder(int(n - Spots()));
            else FromStop(int((n - Spots() - ladders.size()) / 4), int((n - Spots() - ladders.size()) % 4));
        }
    }

    // Is a character at (x, y) within a walker's reach: he stands by it.
    bool Near(float x, float y) const {
        const int cx = Map::CellX(x), cy = Map::CellY(y - 1);
        return Reached(cx - 1, cy - 2, cx + 1, cy + 1);
    }

    // What the walk opened: sequences played, lifts set running, runes
    // taken. True when something new opened.
    std::set<std::string> flags;
    std::set<int> played;
    bool Open() {
        bool any = false;
        auto play = [&](int i) {
            if (i < 0 || i >= int(m.sequences.size()) || played.count(i)) return;
            played.insert(i);
            for (const SequenceState& st : m.sequences[size_t(i)].states) Patch(st);
            any = true;
        };
        auto flag = [&](const std::string& f) {
            if (!flags.insert(f).second) return;
            any = true;
            for (size_t i = 0; i < m.sequences.size(); i++)
                if (m.sequences[i].name == f) play(int(i));
            if (f == "rune_red_block" || f == "rune_blue_ether")
                for (const Marker& k : world.markers) {
                    const int x = Map::CellX(k.x), y = Map::CellY(k.y);
                    if (x < 0 || y < 0 || x >= g.w || y >= g.h) continue;
                    // Held by its bearer, torch alight (the rune's chest holds torches).
                    if (f == "rune_red_block" && k.flag == MapFlags::MAP_FLAGS_RED_BLOCKER) g.Cell(x, y) = Map::COL_NONE;
                    if (f == "rune_blue_ether" && k.flag == MapFlags::MAP_FLAGS_BLUE_ETHEREAL) g.Cell(x, y) = Map::COL_FULL;
                }
        };
        for (const Marker& k : world.markers) {
            const bool fires = k.flag == MapFlags::MAP_FLAGS_TRIGGER || k.flag == MapFlags::MAP_FLAGS_DOOR ||
                               k.flag == MapFlags::MAP_FLAGS_LADDER_KICK || k.flag == MapFlags::MAP_FLAGS_SECRET_DOOR;
            const int cx = Map::CellX(k.x), cy = Map::CellY(k.y);
            if (fires && Reached(cx - 1, cy - 1, cx + 1, cy + 3)) play(k.intFlag);
        }
        for (const Seg& e : m.layers[Layer::LAYER_ENTITIES]) {
            if (!Near(e.loc.X, e.loc.Y)) continue;
            // The entity's script as the game reads it.
            EntityScript es;
            es.script = MapMgr::CutScript(e.strFlag);
            const EntitySetup setup = MapMgr::ReadEntityScript(e, &es, nullptr);
            // A lever pulled fires what its script names (its "switch"
            // lines): the sequences of those names play, the lifts of those
            // names run. Its "flag" line only sets a flag of the player's.
            const auto type = world.kindTypes.find(e.texture);
            if (type != world.kindTypes.end() && type->second == "switch")
                for (const std::string& s : setup.drops) {
                    for (size_t i = 0; i < m.sequences.size(); i++)
                        if (m.sequences[i].name == s) play(int(i));
                    if (runningLifts.insert(s).second) any = true;
                }
            // A boss's fall sets its flag and leaves its drops; a chest gives
            // what it holds.
            if (setup.boss) flag(setup.flag);
            for (const std::string& s : setup.drops)
                if (s.rfind("rune_", 0) == 0) flag(s.substr(0, s.find('/')));
        }
        return any;
    }
};

// "column 146" for one cell, "columns 178-184" for a run of them.
std::string Range(const char* what, int a, int b) {
    const std::string w = what;
    return a == b ? w + " " + std::to_string(a) : w + "s " + std::to_string(a) + "-" + std::to_string(b);
}

// The targets of the world: its named places, residents, chests, levers,
// Aldrenes and boss arenas.
std::vector<Target> Targets(const World& w) {
    std::vector<Target> out;
    for (const Place& p : w.places) out.push_back({p.name, "place", p.x, p.y, p.x + p.w - 1, p.y + p.h - 1});
    for (const Seg& e : w.grid->layers[Layer::LAYER_ENTITIES]) {
        const auto t = w.kindTypes.find(e.texture);
        if (t == w.kindTypes.end() || e.texture == "deadprop") continue;
        const std::string kind = t->second == "npc" ? "resident" : t->second == "chest" ? "chest"
                                 : t->second == "switch" ? "lever" : "";
        if (kind.empty()) continue;
        const std::vector<std::string> flags = Lines(e.strFlag, "flag");
        const int cx = Map::CellX(e.loc.X), cy = Map::CellY(e.loc.Y - 1);
        const std::string name = kind == "resident" || flags.empty() ? e.texture : flags[0];
        out.push_back({name, kind == "lever" && e.texture != "lever" ? e.texture : kind, cx - 1, cy - 2, cx + 1, cy + 1});
    }
    for (const Marker& k : w.markers) {
        const int cx = Map::CellX(k.x), cy = Map::CellY(k.y);
        if (k.flag == MapFlags::MAP_FLAGS_ALDRENE) {
            // Its residents' stalls and its statue, on the floor three rows under the marker.
            std::string services;
            std::istringstream in(k.str);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("has", 0) == 0) services += (services.empty() ? "" : ", ") + line.substr(3);
            out.push_back({"aldrene_" + std::to_string(cx) + "_" + std::to_string(cy),
                           services.empty() ? "Aldrene" : "Aldrene (" + services + ")", cx - 2, cy, cx + 2, cy + 3});
        } else if (k.flag == MapFlags::MAP_FLAGS_BOSS_ARENA) {
            const float hw = k.w / 2 * std::fabs(k.sx), hh = k.h / 2 * std::fabs(k.sy);
            Target t{"", "boss arena", Map::CellX(k.x - hw), Map::CellY(k.y - hh), Map::CellX(k.x + hw - 1),
                     Map::CellY(k.y + hh - 1)};
            for (const Seg& e : w.grid->layers[Layer::LAYER_ENTITIES])
                if (e.loc.X >= k.x - hw && e.loc.X <= k.x + hw && e.loc.Y >= k.y - hh && e.loc.Y <= k.y + hh)
                    for (const std::string& b : Lines(e.strFlag, "boss")) t.name = "arena_" + b;
            if (t.name.empty()) t.name = "arena_" + std::to_string(cx) + "_" + std::to_string(cy);
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace

std::string Target::What() const {
    return kind + " " + name + " (" + Range("column", x0, x1) + ", " + Range("row", y0, y1) + ")";
}

bool ReadHeroMoves(const std::string& contentDir, Moves& moves, std::string& error) {
    if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
    MonsterCatalog kinds;
    RecordReader kr = RecordReader::FromFile(contentDir + "/" + MonsterCatalog::MONSTERS_PATH);
    if (!kr.Ok() || !kinds.Read(kr)) {
        error = "cannot read the monster catalog: " + kr.Error();
        return false;
    }
    const MonsterDef* hero = kinds.Get(kinds.GetIdxFromString(KindNames::HERO));
    if (!hero) {
        error = std::string("the monster catalog has no kind ") + KindNames::HERO;
        return false;
    }
    std::string file;
    for (int i = 0; i < CharDefMgr::TOTAL_DEFS; i++)
        if (CharDefMgr::defName[size_t(i)] == hero->def) file = CharDefMgr::FileName(i);
    CharDef def;
    RecordReader dr = RecordReader::FromFile(contentDir + "/" + file);
    if (file.empty() || !dr.Ok() || !def.Read(dr)) {
        error = "cannot read the hero's definition " + hero->def + ": " + dr.Error();
        return false;
    }
    // The launch, and the crouch before it: the keys up to the one whose
    // script launches him, played at the animation clock's pace.
    moves.launch = moves.crouch = 0;
    if (const Animation* jump = def.GetAnimation(def.FindAnimation(JUMP))) {
        float ticks = 0;
        for (int k = 0; k < jump->keyFrames && moves.launch <= 0; k++) {
            const KeyFrame& key = jump->GetKeyFrame(k);
            ticks += float(std::max(key.duration, 0));
            for (const ScriptCommand& cmd : key.GetScriptCommandArray())
                if (cmd.command == ScriptCommandParser::COMMAND_SETJUMP) moves.launch = float(cmd.iParam);
        }
        moves.crouch = ticks / CharAnim::TICKS_PER_SECOND;
    }
    if (moves.launch <= 0) {
        error = "the hero's definition " + hero->def + " has no \"" + JUMP + "\" that launches him (\"setjump\")";
        return false;
    }
    return true;
}

std::vector<Finding> Find(const World& world) {
    Walker walker(world);
    walker.Walk();
    while (walker.Open()) walker.Walk();
    std::vector<Finding> out;
    for (const Target& t : Targets(world)) out.push_back({t, walker.Reached(t.x0, t.y0, t.x1, t.y1)});
    return out;
}

std::vector<Place> ReadPlaces(const std::string& text) {
    std::vector<Place> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ws(line);
        std::string head;
        Place p;
        if (!(ws >> head >> p.name >> p.x >> p.y) || head != "place") continue;
        if (!(ws >> p.w >> p.h)) p.w = p.h = 1;
        out.push_back(p);
    }
    return out;
}

std::map<std::string, std::string> ReadKindTypes(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, kind;
    while (std::getline(in, line)) {
        std::istringstream ws(line);
        std::string head, value;
        if (!(ws >> head >> value)) continue;
        if (head == "kind") kind = value;
        else if (head == "type" && !kind.empty()) out.emplace(kind, value);
    }
    return out;
}

std::vector<Marker> Markers(const MapFile& m, const std::vector<Textures::SheetRecord>& catalog) {
    std::vector<Marker> out;
    for (int layer : {int(Layer::O_MID), int(Layer::I_MID)})
        for (const Seg& s : m.layers[size_t(layer)])
            for (const Textures::SheetRecord& sheet : catalog) {
                if (sheet.name != s.texture) continue;
                if (s.idx >= 0 && s.idx < int(sheet.cells.size()) && sheet.cells[size_t(s.idx)].present &&
                    sheet.cells[size_t(s.idx)].flags != 0) {
                    const XTexture::Cell& c = sheet.cells[size_t(s.idx)];
                    out.push_back({c.flags, s.loc.X, s.loc.Y, float(c.srcRect.Width), float(c.srcRect.Height),
                                   s.scaling.X, s.scaling.Y, s.intFlag, s.strFlag});
                }
                break;
            }
    return out;
}

std::vector<Kept> ReadList(const std::string& text, std::vector<std::string>& errors) {
    return keptlist::Read<Kept>(text, "NAME: reason", errors,
                                [](std::istream& head, Kept& k) { return bool(head >> k.name); });
}

std::vector<std::string> Check(const World& world, const std::vector<Kept>& list) {
    const std::vector<Finding> found = Find(world);
    std::set<std::string> named, exists, unreached;
    for (const Kept& k : list) named.insert(k.name);
    std::vector<std::string> faults;
    std::set<std::string> said;
    for (const Finding& f : found) {
        exists.insert(f.target.name);
        if (!f.reached) unreached.insert(f.target.name);
        if (!f.reached && !named.count(f.target.name) && said.insert(f.target.What()).second)
            faults.push_back(f.target.What() +
                             " is out of a walker's reach from where a new game starts; make a way to it, or keep it "
                             "by design with its reason in world/reach-by-design.txt");
    }
    for (const Kept& k : list) {
        const std::string where = k.name + " (line " + std::to_string(k.line) + " of world/reach-by-design.txt)";
        if (!exists.count(k.name)) faults.push_back(where + " names nothing in the world: take it off the list");
        else if (!unreached.count(k.name)) faults.push_back(where + " is within a walker's reach: take it off the list");
    }
    return faults;
}

}  // namespace reach
