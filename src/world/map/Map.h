#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/map/MapFile.h"
#include "world/map/Seg.h"
#include "world/map/Sequence.h"
#include "world/map/TriggerMgr.h"

class Effect;
class GlowMgr;
class Map;
class Player;

// One culling chunk: per map layer, the indices of its segments in file order.
struct GridChunk {
    std::array<std::vector<int>, Layer::TOTAL_LAYERS> layer;
};

// The draw-culling index: chunks of 50 x 50 cells (3200 x 1600 px).
class MapGrid {
public:
    static constexpr int GRID_WIDTH = 50, GRID_HEIGHT = 50;
    static constexpr float CHUNK_W = 64.f * GRID_WIDTH, CHUNK_H = 32.f * GRID_HEIGHT;

    int tX = 1, tY = 1;
    std::vector<GridChunk> chunk;   // tX * tY, x outer
    bool needsUpdate = true;

    void Create(const Map& map);
    const GridChunk* Get(int cx, int cy) const {
        return cx >= 0 && cy >= 0 && cx < tX && cy < tY && !chunk.empty() ? &chunk[size_t(cx) * tY + cy] : nullptr;
    }
};

// A per-pass list of segments drawn after the rest of their layer.
struct AdditveSegStruct {
    static constexpr int MAX_ADDITIVE_SEGS = 256;
    int additiveSegs[MAX_ADDITIVE_SEGS] = {};
    int totalAdditiveSegs = 0;
    void Add(int seg) {
        if (totalAdditiveSegs < MAX_ADDITIVE_SEGS)
            additiveSegs[totalAdditiveSegs++] = seg;
    }
};

// The world: twenty layers of placed sprites, the grid of collision codes and
// area kinds (cells 64 x 32 px), and the sequences that move segments and
// patch cells.
class Map {
public:
    // Collision codes.
    static constexpr int COL_NONE = 0, COL_FULL = 1, COL_RISE = 2, COL_FALL = 3, COL_SPIKES = 4, COL_LEDGE = 5,
                         COL_LEDGE_RISE = 6, COL_LEDGE_FALL = 7, COL_TRAPDOOR_RISE = 8, COL_TRAPDOOR_FALL = 9,
                         COL_LADDER_RIGHT = 10, COL_LADDER_LEFT = 11, COL_PLAT_TOP_LIMIT = 12,
                         COL_PLAT_BOTTOM_LIMIT = 13, COL_OBELISK_LIMIT = 14, COL_POISON = 15, COL_PIPE_UP = 16,
                         COL_PIPE_DOWN = 17, COL_PIPE_RIGHT = 18, COL_PIPE_LEFT = 19, COL_BLINK_MAIN_1 = 90,
                         COL_BLINK_MAIN_2 = 91, COL_BLINK_QUICK_1 = 92, COL_BLINK_QUICK_2 = 93,
                         COL_BLINK_QUICK_3 = 94, COL_BLINK_QUICK_4 = 95, COL_BLINK_QUICK_5 = 96,
                         COL_BLINK_QUICK_6 = 97, COL_RED_BLOCK = 98, COL_BLUE_ETHER = 99,
                         COL_ROT_WOOD_START_IDX = 100, COL_ROT_WOOD_END_IDX = 1100, COL_RED_EMPTY = 1101,
                         COL_BLUE_EMPTY = 1102;

    // Area kinds; TOTAL_LAYERS here counts the kinds, not the map layers.
    static constexpr int LAYER_OUTSIDE = 0, LAYER_DUNGEON = 1, LAYER_ALDRENE = 2, LAYER_FORTRESS = 3,
                         LAYER_FOREST = 4, LAYER_VILLAGE = 5, LAYER_SHIP_IN = 6, LAYER_SHIP_OUT = 7,
                         LAYER_DARK_CAVE = 8, LAYER_RED_DUNGEON = 9, LAYER_BLUE_CAVE = 10, LAYER_SWAMP = 11,
                         LAYER_STORMY = 12, LAYER_DOME = 13, LAYER_RUINS = 14, LAYER_LAKE = 15,
                         LAYER_DARKWOODS = 16, LAYER_PYRAMID = 17, LAYER_MINE = 18, LAYER_LAB = 19,
                         LAYER_TOMB = 20, LAYER_PALACE = 21, LAYER_INNER_PALACE = 22, LAYER_WELL = 23,
                         LAYER_INNER_DUNGEON = 24, LAYER_RESCUED = 25, LAYER_STARRY = 26;
    static constexpr int TOTAL_LAYERS = 27;

    // Pixels fallen below the last ground.
    static constexpr int CHAR_FALLING_PAIN = 360, CHAR_FALLING_MAJOR_PAIN = 720, CHAR_FALLING_NEAR_DEATH = 1080,
                         CHAR_FALLING_DEATH = 1440;

    static constexpr int ICELL = 64;
    static constexpr float FCELL = 64.0f;
    static constexpr int CELL_H = 32;

    // Additive list indices.
    static constexpr int ADDITIVE_SEG_ANY = 0, ADDITIVE_SEG_I_BACK = 1, ADDITIVE_SEG_I_MID = 2,
                         ADDITIVE_SEG_O_BACK = 3, ADDITIVE_SEG_O_MID = 4;
    static constexpr int MAX_NO_PARCHMENT_SEGS = 256;

    // The world clock wraps below this many seconds.
    static constexpr float DELTA_WRAP = 62.82f;

    Map();

    std::array<Layer, Layer::TOTAL_LAYERS> layer;
    SequenceMgr sequenceMgr;
    TriggerMgr triggerMgr;
    MapGrid mapGrid;
    int xUnits = 1, yUnits = 1;
    std::vector<Col> col;   // x * yUnits + y; use At / GetCol / GetLayer
    AdditveSegStruct additiveSegs[5];
    int noParchmentSegs[MAX_NO_PARCHMENT_SEGS] = {};
    int totalNoParchmentSegs = 0;
    float brite = 1.0f;
    float glowBrite = 0.2f;
    int background = -1;

    // The world clock in seconds and its value before the last advance.
    inline static float delta = 0;
    inline static float pDelta = 0;
    // Advances the clock by the frame time; subtracts 62.82 once when it passes 62.82.
    static void UpdateDelta();
    static void UpdateDelta(float frameTime);
    // Trig::GetLobVec over this map's collision and area grids (no map: open air).
    static Vector2 GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY,
                             const Map* map);
    // The world update: advances the clock and runs the ambient emitters of flagged scenery.
    void Update();

    // Reads "map/data/" + name + ".zax" under the content root. The new world
    // is built apart and replaces the old one only when the whole file reads;
    // otherwise one console line names the file and what is wrong, the old
    // world stays as it was, and the result is false.
    bool Read(const std::string& name);
    // The same from bytes already in a reader, against the given catalog.
    bool Read(RecordReader& reader, const MapSheetLookup& sheets);
    // Replaces the world by a read map file.
    void Install(MapFile&& file, const MapSheetLookup& sheets);

    void ResetLayers();
    void RefreshDepths();

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < xUnits && y < yUnits; }
    Col& At(int x, int y) { return col[size_t(x) * size_t(yUnits) + size_t(y)]; }
    const Col& At(int x, int y) const { return col[size_t(x) * size_t(yUnits) + size_t(y)]; }
    // The collision code and area kind of a cell; 0 outside the grid.
    int GetCol(int x, int y) const { return InBounds(x, y) ? At(x, y).col : 0; }
    int GetLayer(int x, int y) const { return InBounds(x, y) ? At(x, y).layer : 0; }
    // The cell of a world point (truncating toward zero). A point far outside
    // the grid gives a cell far outside it, at most CELL_LIMIT from 0; a point
    // that is not a number gives -CELL_LIMIT. No conversion ever overflows, and
    // a cell index times 64 still fits an int.
    static constexpr int CELL_LIMIT = 1 << 24;
    static int ToCell(float cells) {
        if (!(cells > -float(CELL_LIMIT))) return -CELL_LIMIT;   // also not a number
        if (cells >= float(CELL_LIMIT)) return CELL_LIMIT;
        return int(cells);
    }
    static int CellX(float px) { return ToCell(px / FCELL); }
    static int CellY(float py) { return ToCell(py / float(CELL_H)); }
    // Whether a world point lies within the grid's pixels grown by margin on every side.
    bool InPixelBounds(Vector2 p, float margin) const {
        return p.X >= -margin && p.Y >= -margin && p.X <= float(xUnits) * FCELL + margin &&
               p.Y <= float(yUnits) * float(CELL_H) + margin;
    }

    // Draws layers startLayer to endLayer - 1 through the culling index.
    void Draw(int startLayer, int endLayer, GlowMgr* glowMgr, Effect* effect, float alpha, Player* player);
    // Draws and empties the additive list of layer 4, 5, 14 or 15.
    void DrawAdditives(int layerIdx);
    // Debug overlays of the collision and area grids.
    void DrawCol();
    void DrawLayers();

    static int AdditiveIndexOf(int layerIdx);

    // Screen cells (7 x 5) in which the middle layers drew, per map-blood layer; read by the map blood.
    static constexpr int BLOOD_W = 7, BLOOD_H = 5;
    bool bloodDrawable[2][BLOOD_W * BLOOD_H] = {};

    // The breakable-prop sheet (never drawn by the map) and the particle sheet
    // (bubbles and glints), looked up at each read.
    int smashSheetIdx = -1;
    int particleSheetIdx = -1;

private:
    template <class DrawCell>
    void ForEachCellInView(DrawCell&& drawCell);
    void DrawListed(int layerIdx, int segIdx, float size, bool additive);
    void DrawTubeBubbles(const Seg& s, int flag, float size);
    void DrawVesselGlints(const Seg& s, int flag, Vector2 p, float size);
    // The glows a lit segment (torch, candle, fire, lantern, mushroom) adds
    // at its screen position p, whether or not it is on screen.
    void UpdateGlows(const Seg& s, int flag, Vector2 p);
};
