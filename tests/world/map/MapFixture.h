#pragma once
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/WorldWriter.h"

// A small world used by the map tests: one map sheet whose cells cover the
// marker kinds that change the file layout or the drawing, and a 4 x 6 grid.
namespace mapfix {

enum Cell { PLAIN, TRIGGER, WATER, BOSS_CANDLES, FOG, AREA_MARKER, WAVE, SWAY, WATERWHEEL, WHEEL_PART, WHEEL_DROP, CELL_COUNT };

inline WorldDesc MakeWorld() {
    WorldDesc w;
    WorldSheetDesc tiles;
    tiles.name = "tiles";
    tiles.width = 256;
    const int flags[CELL_COUNT] = {0,
                                   MapFlags::MAP_FLAGS_TRIGGER,
                                   MapFlags::MAP_FLAGS_WATER,
                                   MapFlags::MAP_FLAGS_BOSS_CANDLES,
                                   MapFlags::MAP_FLAGS_FOG,
                                   MapFlags::MAP_FLAGS_AREA_BEACH,
                                   MapFlags::MAP_FLAGS_WAVE,
                                   MapFlags::MAP_FLAGS_SWAY,
                                   MapFlags::MAP_FLAGS_WATERWHEEL_BASE,
                                   0,
                                   0};
    for (int i = 0; i < CELL_COUNT; i++)
        tiles.cells.push_back(WorldCellDesc{"c" + std::to_string(i), 32, 16, {16, 8}, flags[i]});
    w.sheets.push_back(tiles);
    w.SetGridSize(4, 6);
    return w;
}

inline Seg MakeSeg(int cell, float x, float y, std::string sheet = "tiles") {
    Seg s;
    s.texture = std::move(sheet);
    s.idx = cell;
    s.loc = {x, y};
    return s;
}

// A world with something in every section: segments with and without marker
// pairs, an entity with a script, both grids and a two-state sequence.
inline WorldDesc MakeFullWorld() {
    WorldDesc w = MakeWorld();
    auto& m = w.map;
    m.layers[0].push_back(MakeSeg(PLAIN, -100, 50));
    m.layers[0].back().rotation = 0.5f;
    m.layers[0].back().scaling = {2, -1.5f};
    Seg trig = MakeSeg(TRIGGER, 64, 96);
    trig.intFlag = 0;
    trig.strFlag = "key rusty_key";
    m.layers[5].push_back(trig);
    Seg water = MakeSeg(WATER, 10, 20);
    water.intFlag = 77;          // not stored: water carries no marker pair
    water.strFlag = "lost";
    m.layers[5].push_back(water);
    Seg candles = MakeSeg(BOSS_CANDLES, 30, 40);
    candles.intFlag = 5;         // read back as -1
    candles.strFlag = "boss_flag";
    m.layers[15].push_back(candles);
    Seg ch = MakeSeg(1, 200, 300, "chars");
    ch.intFlag = 3;
    ch.strFlag = "";
    m.layers[6].push_back(ch);
    Seg ent;
    ent.texture = "skeleton";
    ent.idx = 2;
    ent.loc = {128, 160};
    ent.intFlag = 1;
    ent.strFlag = "disabledflag gate\r\ndrop orul1";
    m.layers[19].push_back(ent);
    m.At(0, 5).col = Map::COL_FULL;
    m.At(1, 5).col = Map::COL_FULL;
    m.At(1, 4).col = Map::COL_LADDER_LEFT;
    m.At(3, 0).col = Map::COL_LEDGE;
    m.At(2, 2).layer = Map::LAYER_STARRY;
    m.At(0, 0).layer = Map::LAYER_FORTRESS;
    Sequence seq;
    seq.name = "gate";
    seq.states.resize(2);
    for (int st = 0; st < 2; st++) {
        auto& s = seq.states[st];
        s.hasLayer[5] = true;
        s.layer[5].seg.push_back(SequenceSeg{0, {64, 96.f - 64 * st}, {1, 1}, 0.25f * st});
        s.layer[5].seg.push_back(SequenceSeg{-1, {0, 0}, {1, 1}, 0});
        s.colX = 2;
        s.colY = 3;
        s.w = 1;
        s.h = 2;
        s.col = {st == 0 ? Map::COL_FULL : Map::COL_NONE, -1};
    }
    for (const char* line : {"setduration 150", "iswooddoor", "taper", "nonsense words"})
        seq.script.lines.push_back(SequenceScriptLine::Parse(line));
    m.sequences.push_back(seq);
    return w;
}

}  // namespace mapfix
