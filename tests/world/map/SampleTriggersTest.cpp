#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "world/game/CamMgr.h"
#include "world/map/AreaCatalog.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/NPCMgr.h"
#include "world/map/WorldWriter.h"
#include "support/SampleWorldFixture.h"

namespace {

// The sample world's triggers, areas, arena and moving scenery, built from
// the catalog the content tool wrote (the marker sizes come from it).
struct SampleTriggers : SampleWorldFixture {
    void SetUp() override {
        SampleWorldFixture::SetUp();
        WorldWriter::InstallCatalog(catalog);
        map.triggerMgr.Init(map);
        map.triggerMgr.InitArenas(map);
    }
    void TearDown() override { Textures::Reset(); }
    int AreaAt(float x, float y) const {
        return AreaCatalog::GetAreaIndexFromSpriteFlags(map.triggerMgr.GetAreaIdx(Vector2{x, y}));
    }
};

// Where a scenery sprite lies in the world: the corners of its rectangle.
struct SpriteArea {
    float x0, y0, x1, y1;
};
SpriteArea AreaOf(const Seg& s, const XTexture& t) {
    const Rectangle r = t.GetSpriteRect(s.idx);
    // The pivot is kept in sheet pixels: from the cell's corner it lies at this.
    const Vector2 o = t.GetSpriteOrigin(s.idx) - Vector2{float(r.X), float(r.Y)};
    const float sx = std::fabs(s.scaling.X), sy = std::fabs(s.scaling.Y);
    return {s.loc.X - o.X * sx, s.loc.Y - o.Y * sy, s.loc.X + (r.Width - o.X) * sx, s.loc.Y + (r.Height - o.Y) * sy};
}

// The sprites of the play layer that reach into a block of the world, as
// rectangles, so that many points of the block are looked up quickly.
struct PlayLayerCover {
    struct Box {
        float x0, y0, x1, y1;
        std::string sheet, cell;
    };
    std::vector<Box> boxes;
    PlayLayerCover(const Map& map, float left, float top, float right, float bottom) {
        for (const Seg& s : map.layer[Layer::O_MID].seg) {
            const XTexture* t = Textures::Get(s.textureIdx);
            if (!t || !t->HasCell(s.idx)) continue;
            const SpriteArea a = AreaOf(s, *t);
            const Box b{a.x0, a.y0, a.x1, a.y1, t->name, t->cell[size_t(s.idx)].name};
            if (b.x1 > left && b.x0 < right && b.y1 > top && b.y0 < bottom) boxes.push_back(b);
        }
    }
    // Whether a sprite (of that sheet's cell, when one is named) covers the point.
    bool Covers(Vector2 p, const char* sheet = nullptr, const char* cell = nullptr) const {
        for (const Box& b : boxes)
            if (p.X >= b.x0 && p.X < b.x1 && p.Y >= b.y0 && p.Y < b.y1 && (!sheet || (b.sheet == sheet && b.cell == cell)))
                return true;
        return false;
    }
};

// Sprites that let what lies behind them show through: a ladder's rungs, a
// chain, a plank, the open half of a slope.
bool SeeThrough(const std::string& cell) {
    return cell == "ladder" || cell == "kladder" || cell == "chain" || cell == "liftchain" || cell == "rise" ||
           cell == "fall" || cell == "ledge";
}

// The plain scenery of one play layer (sprites whose cell has no flag: the
// markers the game never draws, lights and glows are not rock), as boxes
// filed by squares of the world, so that any point is looked up among the
// few sprites that reach it.
struct PlayLayerIndex {
    static constexpr float SQUARE = 256;
    struct Box {
        float x0, y0, x1, y1;
        bool seeThrough;
    };
    std::vector<Box> boxes;
    std::vector<std::vector<int>> squares;
    int across = 0, down = 0;
    // Rock drawn past the grid's east and west edges, where the camera looks a
    // little beyond them, is filed too: the squares start this far west of the grid.
    static constexpr float PAST_EDGE = 1024;
    // The scenery of one play layer, and of the layer just in front of it at
    // the same depth when one is named (rock drawn there stands in the play
    // plane as well).
    PlayLayerIndex(const Map& map, int layer, int front = -1) {
        across = int(std::ceil((map.xUnits * Map::FCELL + 2 * PAST_EDGE) / SQUARE));
        down = int(std::ceil(float(map.yUnits * Map::CELL_H) / SQUARE));
        squares.resize(size_t(across) * size_t(down));
        for (int l : {layer, front}) {
            if (l >= 0) Add(map, l);
        }
    }
    void Add(const Map& map, int layer) {
        for (const Seg& s : map.layer[layer].seg) {
            const XTexture* t = Textures::Get(s.textureIdx);
            if (!t || !t->HasCell(s.idx) || t->cell[size_t(s.idx)].flags != 0) continue;
            const SpriteArea a = AreaOf(s, *t);
            const Box b{a.x0, a.y0, a.x1, a.y1, SeeThrough(t->cell[size_t(s.idx)].name)};
            const int i = int(boxes.size());
            boxes.push_back(b);
            for (int qx = std::max(0, int((b.x0 + PAST_EDGE) / SQUARE)); qx < across && qx * SQUARE - PAST_EDGE < b.x1;
                 qx++)
                for (int qy = std::max(0, int(b.y0 / SQUARE)); qy < down && qy * SQUARE < b.y1; qy++)
                    squares[size_t(qy) * size_t(across) + size_t(qx)].push_back(i);
        }
    }
    // Whether a sprite covers the point; with opaque, one that hides what lies behind it.
    bool Covers(Vector2 p, bool opaque) const {
        const int qx = int((p.X + PAST_EDGE) / SQUARE), qy = int(p.Y / SQUARE);
        if (p.X < -PAST_EDGE || p.Y < 0 || qx >= across || qy >= down) return false;
        for (int i : squares[size_t(qy) * size_t(across) + size_t(qx)]) {
            const Box& b = boxes[size_t(i)];
            if (p.X >= b.x0 && p.X < b.x1 && p.Y >= b.y0 && p.Y < b.y1 && !(opaque && b.seeThrough)) return true;
        }
        return false;
    }
    // Whether every point of an open cell, looked at every 2 px across and 8 px
    // down (so that a sliver between two stones shows too), lies in front of rock.
    bool RockBehind(int x, int y) const {
        for (int px = 0; px < 64; px += 2)
            for (int py = 0; py < 32; py += 8)
                if (!Covers({x * 64.f + px, y * 32.f + py}, true)) return false;
        return true;
    }
};

// How far under a standing hero's feet the camera shows at most, in pixels:
// its goal stands GOAL_OVER_FEET over his feet, looking down carries it
// LOOK_REACH lower, and the view's half height at the widest zoom of play (two
// players far apart on one screen) lies under that. The view's height in world
// pixels follows from the zoom alone, since the projection keeps one field of
// view whatever the picture's size; it is measured at the sizes the game runs
// at all the same.
float CameraReachUnderFeet() {
    const Vector2 keepSize = ScrollManager::totalScreenSize;
    float reach = 0;
    for (Vector2 size : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{1024, 768}}) {
        ScrollManager::Init(ScrollManager::dev, size);
        ScrollManager::zoom = CamMgr::COOP_MIN_ZOOM;
        ScrollManager::scroll = {0, CamMgr::LOOK_REACH - CamMgr::GOAL_OVER_FEET};
        ScrollManager::UpdateCannedValues();
        reach = std::max(reach, ScrollManager::GetRealLoc(ScrollManager::screenSize, ScrollManager::PLAY_DEPTH).Y);
    }
    ScrollManager::Init(ScrollManager::dev, keepSize);
    return reach;
}

// How far the camera shows round a standing hero otherwise, in pixels: over
// his feet (the goal's height, the look up and the view's half height at the
// widest zoom), either way from him (the look-ahead, the look sideways and the
// view's half width), and how far past the grid's edge the view reaches where
// the camera stops at the edge (it keeps its nearest layer's view over the
// grid, and the play plane, deeper, shows a little more).
struct CameraReach {
    float up = 0, side = 0, pastEdgeX = 0, pastEdgeY = 0;
};
CameraReach CameraReachRoundFeet() {
    const Vector2 keepSize = ScrollManager::totalScreenSize;
    CameraReach r;
    for (Vector2 size : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{1024, 768}}) {
        ScrollManager::Init(ScrollManager::dev, size);
        ScrollManager::zoom = CamMgr::COOP_MIN_ZOOM;
        ScrollManager::scroll = {CamMgr::LOOK_AHEAD + CamMgr::LOOK_REACH, -CamMgr::GOAL_OVER_FEET - CamMgr::LOOK_REACH};
        ScrollManager::UpdateCannedValues();
        const Vector2 far = ScrollManager::GetRealLoc(ScrollManager::screenSize, ScrollManager::PLAY_DEPTH);
        r.side = std::max(r.side, far.X);
        r.up = std::max(r.up, -ScrollManager::GetRealLoc({0, 0}, ScrollManager::PLAY_DEPTH).Y);
        ScrollManager::scroll = {0, 0};
        const Vector2 past = ScrollManager::GetRealLoc(ScrollManager::screenSize, ScrollManager::PLAY_DEPTH) -
                             ScrollManager::GetRealLoc(ScrollManager::screenSize, 0);
        r.pastEdgeX = std::max(r.pastEdgeX, past.X), r.pastEdgeY = std::max(r.pastEdgeY, past.Y);
    }
    ScrollManager::Init(ScrollManager::dev, keepSize);
    return r;
}

// Whether a hero can stand in an open cell: the cell under it bears him.
bool Bears(int col) {
    return col == Map::COL_FULL || col == Map::COL_LEDGE || col == Map::COL_LEDGE_RISE ||
           col == Map::COL_LEDGE_FALL || col == Map::COL_TRAPDOOR_RISE || col == Map::COL_TRAPDOOR_FALL;
}

bool Indoor(int area) { return LayerTintCatalog::GetIndoorf(area) > 0.5f; }

// The open world: every open cell of the outdoors that open air of the
// outdoors joins to the grid's top row: the sky over the beach, the abyss and
// the void that lies beyond the world's rock. The outdoor caves (the harbour,
// the strand, the undercroft's road) are hollows of their own: rock, and the
// ladders, planks and slopes that lead into them, part them from it, and so
// does any indoor area.
std::vector<bool> OpenWorld(const Map& map) {
    std::vector<bool> open(size_t(map.xUnits) * size_t(map.yUnits), false);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        if (!map.InBounds(x, y) || map.GetCol(x, y) != Map::COL_NONE || Indoor(map.GetLayer(x, y))) return;
        const size_t i = size_t(y) * size_t(map.xUnits) + size_t(x);
        if (open[i]) return;
        open[i] = true;
        todo.push_back({x, y});
    };
    for (int x = 0; x < map.xUnits; x++) visit(x, 0);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        visit(x - 1, y), visit(x + 1, y), visit(x, y - 1), visit(x, y + 1);
    }
    return open;
}

// What the camera shows under a hero standing in an open cell, looking down:
// in his column, every cell from his floor down to the lowest row the view
// reaches. The play layer his area draws (the indoor one indoors) must draw
// each solid cell there, and rock in front of the open world wherever it
// lies there, or it shows the far sky, or black with the drifting motes, as
// if the world ended under his feet. A hollow of the world's own there (a
// pit, a hall under the hall) shows as itself; seen from an area of the other
// kind (a tunnel of the outdoors from an indoor hall over it), it needs on
// the layer it is seen with the rock that stands behind it on its own. Bare
// cells are kept by the place the hero stood in, to be named.
struct UnderFeet {
    const Map& map;
    const PlayLayerIndex& outdoor;
    const PlayLayerIndex& indoor;
    const float reachDown;
    const std::vector<bool> openWorld = OpenWorld(map);
    const std::vector<SampleWorldFixture::Place> places = SampleWorldFixture::AllPlaces();
    std::set<std::tuple<bool, int, int>> seen;
    struct Bare {
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
        std::string first;
    };
    std::map<std::string, Bare> bare;
    int spots = 0;

    UnderFeet(const Map& m, const PlayLayerIndex& out, const PlayLayerIndex& in, float down)
        : map(m), outdoor(out), indoor(in), reachDown(down) {}
    // The largest place of the world source that holds the cell.
    std::string PlaceOf(int x, int y) const {
        const SampleWorldFixture::Place* best = nullptr;
        for (const auto& p : places)
            if (p.Holds(x, y) && (!best || p.w * p.h > best->w * best->h)) best = &p;
        return best ? best->name : "no place";
    }
    // Why the cell is bare seen with the layer of an area indoors or not, or "".
    std::string Fault(int x, int y, bool in) const {
        const PlayLayerIndex& view = in ? indoor : outdoor;
        if (y >= map.yUnits) return "lies under the grid's last row";
        if (x < 0 || x >= map.xUnits || y < 0)
            return view.RockBehind(x, y) ? "" : "lies past the grid's edge, with no rock drawn there";
        if (map.GetCol(x, y) == Map::COL_FULL)
            return view.Covers({x * 64.f + 32, y * 32.f + 16}, false) ? "" : "is rock drawn by nothing";
        if (openWorld[size_t(y) * size_t(map.xUnits) + size_t(x)])
            return view.RockBehind(x, y) ? "" : "is the void beyond the rock, with no rock drawn over it";
        const bool ownIn = Indoor(map.GetLayer(x, y));
        if (ownIn == in) return "";
        const PlayLayerIndex& own = ownIn ? indoor : outdoor;
        for (int px = 0; px < 64; px += 2)
            for (int py = 0; py < 32; py += 8) {
                const Vector2 p{x * 64.f + px, y * 32.f + py};
                if (own.Covers(p, true) && !view.Covers(p, true))
                    return std::string("is a hollow whose rock is drawn ") + (ownIn ? "indoors" : "outdoors") +
                           " only";
            }
        return "";
    }
    void Look(int x, int stand) {
        spots++;
        const bool in = Indoor(map.GetLayer(x, stand));
        const int feet = stand + 1, last = Map::CellY(feet * 32.f + reachDown);
        for (int y = feet; y <= last; y++) See(x, y, in, x, stand, "down");
    }
    // Up his column and either way along his body's and his floor's rows, as
    // far as the camera shows, and no further past the grid's edge than it
    // shows there.
    void LookRound(int x, int stand, const CameraReach& reach) {
        const bool in = Indoor(map.GetLayer(x, stand));
        const int feet = stand + 1;
        auto cell = [](float px) { return int(std::floor(px / Map::FCELL)); };
        const int west = std::max(cell(x * 64.f - reach.side), cell(-reach.pastEdgeX)),
                  east = std::min(cell(x * 64.f + 64 + reach.side), cell(map.xUnits * 64.f + reach.pastEdgeX - 1)),
                  top = std::max(0, Map::CellY(feet * 32.f - reach.up));
        Line(x, stand, 0, -1, stand - top, in, x, stand, "up");
        for (int y : {stand, feet}) {
            Line(x, y, -1, 0, x - west, in, x, stand, "west");
            Line(x, y, 1, 0, east - x, in, x, stand, "east");
        }
    }
    // What the camera shows round a climber on a ladder, from every rung of
    // the climb `top` to `foot` of column x, seen with the layers of a place
    // indoors or out (`in`): every row of the view, from as high over the top
    // rung as it looks up to as deep under the foot as it looks down, looked
    // along from the ladder's column either way as far as it looks sideways.
    void LookAlongClimb(int x, int top, int foot, bool in, const CameraReach& reach) {
        auto cell = [](float px) { return int(std::floor(px / Map::FCELL)); };
        const int west = std::max(cell(x * 64.f - reach.side), cell(-reach.pastEdgeX)),
                  east = std::min(cell(x * 64.f + 64 + reach.side), cell(map.xUnits * 64.f + reach.pastEdgeX - 1)),
                  first = std::max(0, Map::CellY((top + 1) * 32.f - reach.up)),
                  last = Map::CellY((foot + 1) * 32.f + reachDown);
        // Up and down the ladder's column first: a place of the other kind
        // over or under the climb ends the view there, as a doorway does.
        for (int y = top; y <= foot; y++) See(x, y, in, x, y, "along the climb");
        const int up = Line(x, top, 0, -1, top - first, in, x, top, "up from the climb"),
                  down = Line(x, foot, 0, 1, last - foot, in, x, foot, "down from the climb");
        for (int y = top - up; y <= foot + down; y++) {
            const int stand = std::clamp(y, top, foot);
            Line(x, y, -1, 0, x - west, in, x, stand, "west from the climb");
            Line(x, y, 1, 0, east - x, in, x, stand, "east from the climb");
        }
    }
    // One line of sight, cell by cell, from a cell outward. It ends at a
    // doorway into a place of the other kind (indoors or out): the camera
    // blends to that place's layers as the hero steps in, and it is looked at
    // from its own floors. Seen from outdoors it also ends where it leaves by
    // an opening straight onto the open world, or meets the open world over
    // the beach's floor: the outdoors' far layers (the sky, the hills, the
    // sea) stand behind it there. Elsewhere the open world past rock is the void.
    static constexpr int SKY_OVER_ROW = 463;
    // The cells it saw are counted.
    int Line(int x, int y, int dx, int dy, int steps, bool in, int standX, int stand, const char* way) {
        bool pastRock = false;
        for (int k = 1; k <= steps; k++) {
            const int cx = x + dx * k, cy = y + dy * k;
            if (map.InBounds(cx, cy)) {
                const bool rock = map.GetCol(cx, cy) == Map::COL_FULL,
                           world = openWorld[size_t(cy) * size_t(map.xUnits) + size_t(cx)];
                if (!rock && !world && Indoor(map.GetLayer(cx, cy)) != in) return k - 1;
                if (world && !in && (!pastRock || cy <= SKY_OVER_ROW)) return k - 1;
                pastRock = pastRock || rock;
            }
            See(cx, cy, in, standX, stand, way);
        }
        return steps;
    }
    void See(int x, int y, bool in, int standX, int stand, const char* way) {
        if (!seen.insert({in, x, y}).second) return;
        const std::string what = Fault(x, y, in);
        if (what.empty()) return;
        Bare& b = bare[PlaceOf(standX, stand)];
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        if (b.count++ < 3)
            b.first += "\n  the cell " + std::to_string(x) + ", " + std::to_string(y) + " " + what + " (seen from " +
                       (in ? "indoors" : "outdoors") + ", standing in " + std::to_string(standX) + ", " +
                       std::to_string(stand) + ", looking " + way + ")";
    }
    // One failure a place: where its bare cells lie, and the first few of them.
    void Report() const {
        for (const auto& [where, b] : bare)
            ADD_FAILURE() << b.count << " bare cells seen from the floors of " << where << ", in columns " << b.minX
                          << "-" << b.maxX << " and rows " << b.minY << "-" << b.maxY << ":" << b.first;
    }
};

// The harbour's grotto, tunnel and dock lie under the mountain, and the far
// strand deep under the beach, as caves of the outdoors: its far layers (the
// sky, the sea) lie behind them, so their rock is drawn on the outdoor play
// layer. Every point of their hollows (their pools too) lies in front of
// rock, looked at every 2 px across and 8 px down; a ladder or a slope is
// see-through and needs rock behind it. And under whoever stands in them the
// rock is drawn as deep as the camera looks down: a bare point shows the sea's
// far layers and the sky, or black, as if the rock had a hole in it, or a
// black band along the bottom of the screen.
TEST_F(SampleTriggers, TheRockUnderTheHarbourAndTheStrandIsDrawnUnderTheirFloorsAndBehindTheirHollows) {
    const PlayLayerIndex outdoor(map, Layer::O_MID), indoor(map, Layer::I_MID);
    UnderFeet under(map, outdoor, indoor, CameraReachUnderFeet());
    int bareAir = 0;
    for (const char* name : {"harbour_grotto", "harbour_tunnel", "harbour_pool", "far_strand", "strand_pool"}) {
        const Place p = FindPlace(name);
        for (int x = p.x; x <= p.Right(); x++)
            for (int y = p.y; y <= p.Bottom(); y++) {
                if (map.GetCol(x, y) == Map::COL_FULL) continue;
                if (!outdoor.RockBehind(x, y) && bareAir++ < 5)
                    ADD_FAILURE() << "the cell " << x << ", " << y << " of " << name << " has no rock behind it";
                if (Bears(map.GetCol(x, y + 1))) under.Look(x, y);
            }
    }
    EXPECT_EQ(bareAir, 0) << "bare cells in the hollows";
    EXPECT_GT(under.spots, 120) << "the harbour's and the strand's floors are found";
    under.Report();
}

// Every closed place of the world shows rock round its floors as far as the
// camera looks: under them as deep as it looks down, over them as high as it
// looks up, and either way along them as far as it looks sideways (past the
// grid's edge as far as the view reaches there); and all round whoever climbs
// its ladders, over the whole view from every rung (the fortress's shaft
// showed a black band along the screen's west edge for most of its climb). A closed place is a hall, a
// cave or a tunnel: wherever a hero can stand in an area whose kind is
// indoor, or in a hollow of the outdoors that the open world does not reach.
// They are found from the map (a list by hand would miss the next hall
// carved), and the bare cells found are named by the place their floor lies in.
TEST_F(SampleTriggers, EveryClosedPlaceShowsRockAsFarAsTheCameraLooks) {
    const PlayLayerIndex outdoor(map, Layer::O_MID, Layer::O_FORE_1), indoor(map, Layer::I_MID, Layer::I_FORE_1);
    UnderFeet under(map, outdoor, indoor, CameraReachUnderFeet());
    const CameraReach reach = CameraReachRoundFeet();
    auto open = [&](int x, int y) {
        return map.InBounds(x, y) && under.openWorld[size_t(y) * size_t(map.xUnits) + size_t(x)];
    };
    int indoors = 0;
    for (int x = 0; x < map.xUnits; x++)
        for (int y = 0; y + 1 < map.yUnits; y++) {
            if (map.GetCol(x, y) == Map::COL_FULL || !Bears(map.GetCol(x, y + 1))) continue;
            const bool in = Indoor(map.GetLayer(x, y));
            // A slope, a plank or a ladder stands in the open world when the air beside it or over it does.
            if (!in && (open(x, y) || open(x - 1, y) || open(x + 1, y) || open(x, y - 1))) continue;
            indoors += in;
            under.Look(x, y);
            under.LookRound(x, y, reach);
        }
    // A climber sees all round him, up and down the ladder: each ladder of a
    // closed place is looked along, its rungs indoors and out apart. Rungs
    // that stand in the open world (a ladder's foot in a cave open to the
    // sky) are no place of their own: the climb is looked along down (or up)
    // to them with the layers of the closed place he climbs in.
    auto ladder = [&](int x, int y) {
        const int c = map.InBounds(x, y) ? map.GetCol(x, y) : Map::COL_NONE;
        return c == Map::COL_LADDER_LEFT || c == Map::COL_LADDER_RIGHT;
    };
    auto inTheOpen = [&](int x, int y) { return ladder(x, y) && (open(x - 1, y) || open(x + 1, y)); };
    int climbs = 0;
    for (int x = 0; x < map.xUnits; x++)
        for (int y = 0; y < map.yUnits; y++) {
            if (!ladder(x, y)) continue;
            const bool in = Indoor(map.GetLayer(x, y));
            int foot = y;
            while (ladder(x, foot + 1) && Indoor(map.GetLayer(x, foot + 1)) == in) foot++;
            bool closed = in;
            for (int r = y; r <= foot && !closed; r++) closed = !(open(x, r) || open(x - 1, r) || open(x + 1, r));
            if (closed) {
                climbs++;
                int top = y, bottom = foot;
                while (in && inTheOpen(x, top - 1)) top--;
                while (in && inTheOpen(x, bottom + 1)) bottom++;
                under.LookAlongClimb(x, top, bottom, in, reach);
            }
            y = foot;
        }
    // The fortress, its east wing, the gallery's halls and the undercroft's
    // bands are indoors; the harbour, the strand, the cistern and most of the
    // undercroft's road are hollows of the outdoors.
    EXPECT_GT(climbs, 20) << "the closed places' ladders are found";
    EXPECT_GT(indoors, 1000) << "the indoor places are found";
    EXPECT_GT(under.spots - indoors, 300) << "the hollows of the outdoors are found";
    under.Report();
}

// Wherever a ladder passes through rock (a floor it climbs through, or a
// shaft cut in the rock) the rock is drawn behind it: every point of such a
// cell, and of the one-way step capping a ladder's head there, lies in front
// of a sprite that is not itself see-through. A bare point shows the far sky
// through the floor, a pale block at the ladder's head.
TEST_F(SampleTriggers, EveryLadderThroughRockHasRockBehindIt) {
    auto isLadder = [&](int x, int y) {
        const int c = map.GetCol(x, y);
        return c == Map::COL_LADDER_LEFT || c == Map::COL_LADDER_RIGHT;
    };
    int cells = 0, bare = 0;
    for (int x = 1; x + 1 < map.xUnits; x++)
        for (int y = 0; y + 1 < map.yUnits; y++) {
            const bool ladder = isLadder(x, y) || (map.GetCol(x, y) == Map::COL_LEDGE && isLadder(x, y + 1));
            if (!ladder || map.GetCol(x - 1, y) != Map::COL_FULL || map.GetCol(x + 1, y) != Map::COL_FULL) continue;
            cells++;
            const PlayLayerCover cover(map, x * 64.f, y * 32.f, (x + 1) * 64.f, (y + 1) * 32.f);
            bool cellBare = false;
            for (int px = 0; px < 64 && !cellBare; px += 2)
                for (int py = 0; py < 32 && !cellBare; py += 8) {
                    const Vector2 p{x * 64.f + px, y * 32.f + py};
                    bool behind = false;
                    for (const PlayLayerCover::Box& b : cover.boxes)
                        behind = behind || (p.X >= b.x0 && p.X < b.x1 && p.Y >= b.y0 && p.Y < b.y1 && !SeeThrough(b.cell));
                    if (!behind) {
                        cellBare = true;
                        if (bare++ < 8)
                            ADD_FAILURE() << "the ladder's cell " << x << ", " << y << " has no rock behind the point "
                                          << p.X << ", " << p.Y;
                    }
                }
        }
    EXPECT_GT(cells, 100) << "the world's ladders through rock are found";
    EXPECT_EQ(bare, 0) << "ladder cells through rock with nothing behind them";
}

// The strand's pool holds the skiff in water that meets its banks: across the
// pool's bottom row the water is drawn from its west bank to its east one,
// and the banks either side of it are drawn too, so the water neither stops
// short of the rock nor ends in the air.
TEST_F(SampleTriggers, TheStrandsWaterMeetsThePoolsBanks) {
    const Place pool = FindPlace("strand_pool");
    const float y = pool.Bottom() * 32.f + 16;
    const PlayLayerCover cover(map, (pool.x - 1) * 64.f, y - 1, (pool.Right() + 2) * 64.f, y + 1);
    int bare = 0, dry = 0;
    for (float x = (pool.x - 1) * 64.f; x < (pool.Right() + 2) * 64.f; x += 2) {
        const bool inPool = x >= pool.x * 64.f && x < (pool.Right() + 1) * 64.f;
        if (!cover.Covers({x, y}) && bare++ < 3) ADD_FAILURE() << "nothing is drawn at " << x << ", " << y;
        if (inPool && !cover.Covers({x, y}, "mapharbour", "water") && dry++ < 3)
            ADD_FAILURE() << "no water at " << x << ", " << y;
    }
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(dry, 0);
    for (int side : {pool.x - 1, pool.Right() + 1})
        EXPECT_EQ(map.GetCol(side, pool.Bottom()), Map::COL_FULL) << "the pool's bank at column " << side;
}

// Nothing of the map is drawn through a resident who stands still: over every
// NPC of the sample world, from its feet up a standing figure's height (five
// rows, 160 px) and half its width either side, every cell is open. A ledge
// or rock there is drawn across its head or body (the yard's one-way floor
// once ran through the keeper of the edge).
TEST_F(SampleTriggers, NoLedgeOrRockCrossesAStandingNPC) {
    int npcs = 0;
    for (const Seg& e : map.layer[Layer::LAYER_ENTITIES].seg) {
        if (NPCMgr::GetNPCIdx(e.texture) < 0) continue;
        npcs++;
        for (int x = Map::CellX(e.loc.X - 24); x <= Map::CellX(e.loc.X + 24); x++)
            for (float y = e.loc.Y - 160; y < e.loc.Y; y += 32)
                EXPECT_EQ(map.GetCol(x, Map::CellY(y)), Map::COL_NONE)
                    << e.texture << " at " << e.loc.X << ", " << e.loc.Y << ": the cell " << x << ", "
                    << Map::CellY(y) << " crosses it";
    }
    EXPECT_GE(npcs, 5) << "the sample world's residents were not found";
}

TEST_F(SampleTriggers, EveryRoomIsNamedAndTheArenaCoversTheEastRoom) {
    struct Case { float x, y; int area; };
    // The fortress's rooms are named on their floor (row 155, y 4960), where a
    // hero stands, as well as above it: a room the hero stood outside of until
    // he stepped up would greet him again at every step up.
    for (Case c : {Case{2496, 4900, AreaCatalog::AREA_PARTY_FORT}, Case{3377, 4951, AreaCatalog::AREA_COASTAL_FORT},
                   Case{6112, 4900, AreaCatalog::AREA_SUNKEN_KEEP}, Case{6432, 8000, AreaCatalog::AREA_CAVES},
                   Case{900, 14800, AreaCatalog::AREA_ASHEN_SHORE}, Case{2496, 4960, AreaCatalog::AREA_PARTY_FORT},
                   Case{3377, 4960, AreaCatalog::AREA_COASTAL_FORT}, Case{4700, 4960, AreaCatalog::AREA_COASTAL_FORT},
                   Case{6112, 4960, AreaCatalog::AREA_SUNKEN_KEEP}})
        EXPECT_EQ(AreaAt(c.x, c.y), c.area) << c.x << ", " << c.y;
    const TriggerMgr& tm = map.triggerMgr;
    // The warden's arena, and the inquisitor's under the east wing. The
    // warden's holds the floor from the gate's side to the shaft's head,
    // which lies outside it.
    ASSERT_EQ(tm.totalArenas, 2);
    EXPECT_GE(tm.GetArenaIdx(Vector2{5300, 4950}), 0);
    EXPECT_GE(tm.GetArenaIdx(Vector2{6380, 4950}), 0);
    EXPECT_EQ(tm.GetArenaIdx(Vector2{6432, 4950}), -1);
    EXPECT_GE(tm.GetArenaIdx(Vector2{10880, 5430}), 0);
    EXPECT_NE(tm.GetArenaIdx(Vector2{10880, 5430}), tm.GetArenaIdx(Vector2{6000, 4950}));
    EXPECT_EQ(tm.GetArenaIdx(Vector2{4000, 4950}), -1);
    EXPECT_EQ(tm.GetArenaIdx(Vector2{10880, 4540}), -1) << "the corridor over the arena lies outside it";
}

TEST_F(SampleTriggers, PlatesFireTheGateAndTheWardenDoorOpensByItsFlag) {
    const TriggerMgr& tm = map.triggerMgr;
    std::vector<std::string> fired;
    for (int i = 0; i < tm.totalTriggers; i++) {
        // Besides the plates, the works hall has a door to push and a candle tree, and the
        // undercroft's works a ladder to kick and a secret door.
        const int type = tm.trigger[size_t(i)].type;
        if (type == Trigger::TYPE_CANDLE_TREE) continue;
        ASSERT_TRUE(type == Trigger::TYPE_TRIG || type == Trigger::TYPE_DOOR || type == Trigger::TYPE_LADDER_KICK ||
                    type == Trigger::TYPE_SECRET_DOOR)
            << type;
        int s = tm.trigger[size_t(i)].seq;
        ASSERT_TRUE(s >= 0 && s < int(map.sequenceMgr.sequences.size()));
        fired.push_back(map.sequenceMgr.sequences[size_t(s)].name);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"gate_one", "works_door", "works_ladder", "works_secret_door"}));

    const Place door = FindPlace("warden_door");
    EXPECT_EQ(map.GetCol(door.x, door.y), Map::COL_FULL);
    Sequence& warden = map.sequenceMgr.sequences[size_t(map.sequenceMgr.Find("dread"))];
    warden.SetToOn(map);
    for (int y = door.y; y <= door.Bottom(); y++)
        EXPECT_EQ(map.GetCol(door.x, y), Map::COL_NONE) << y;
}

// Each sequence of the sample world, fired and played to its end, leaves the
// cells that a game loaded with it open has: played, a node patches its start
// cells as it begins (the end patches of the nodes between are skipped), so a
// sequence whose patches only make sense all applied leaves unseen solid
// cells behind (a lift's column, say).
TEST_F(SampleTriggers, APlayedSequenceEndsWithTheCellsOfALoadedOne) {
    auto cells = [&] {
        std::vector<int> v;
        v.reserve(size_t(map.xUnits) * size_t(map.yUnits));
        for (int x = 0; x < map.xUnits; x++)
            for (int y = 0; y < map.yUnits; y++) v.push_back(map.At(x, y).col);
        return v;
    };
    auto restore = [&](const std::vector<int>& v) {
        size_t i = 0;
        for (int x = 0; x < map.xUnits; x++)
            for (int y = 0; y < map.yUnits; y++) map.At(x, y).col = v[i++];
    };
    auto firstDiff = [&](const std::vector<int>& a, const std::vector<int>& b) -> std::string {
        for (size_t i = 0; i < a.size(); i++)
            if (a[i] != b[i])
                return "cell (" + std::to_string(i / size_t(map.yUnits)) + ", " + std::to_string(i % size_t(map.yUnits)) +
                       "): " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        return "";
    };
    const std::vector<int> asRead = cells();
    ASSERT_FALSE(map.sequenceMgr.sequences.empty());
    for (Sequence& seq : map.sequenceMgr.sequences) {
        SCOPED_TRACE(seq.name);
        Sequence loaded = seq;
        loaded.SetToOn(map);
        const std::vector<int> open = cells();
        restore(asRead);

        seq.Activate();
        for (int f = 0; f < 60 * 60 && seq.playState != Sequence::STATE_ON; f++) seq.Update(map, 1 / 60.f);
        ASSERT_EQ(seq.playState, Sequence::STATE_ON);
        EXPECT_EQ(firstDiff(cells(), open), "");
        restore(asRead);
    }
}

}  // namespace
