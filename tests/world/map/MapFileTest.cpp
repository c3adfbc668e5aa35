#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "world/map/MapFixture.h"
#include "world/map/MapWriter.h"
#include "core/GameConsole.h"
#include "core/RecordWriter.h"

using namespace mapfix;

namespace {

// Writes the world and reads it back into a fresh map, as the game reads it.
bool ReadBytes(Map& map, const std::vector<Textures::SheetRecord>& catalog, std::vector<uint8_t> bytes,
               std::string* log = nullptr) {
    RecordReader r(std::move(bytes), "map/data/fixture.zax");
    RecordSheetLookup sheets(catalog);
    GameConsole::StartCapture();
    bool ok = map.Read(r, sheets);
    std::string out = GameConsole::StopCapture();
    if (log)
        *log = out;
    return ok;
}

}  // namespace

TEST(MapFile, RoundTripKeepsEverySection) {
    WorldDesc w = MakeFullWorld();
    auto catalog = WorldWriter::BuildCatalog(w);
    Map map;
    ASSERT_TRUE(ReadBytes(map, catalog, WorldWriter::WriteMap(w)));

    EXPECT_EQ(map.xUnits, 4);
    EXPECT_EQ(map.yUnits, 6);
    for (int L = 0; L < Layer::TOTAL_LAYERS; L++) {
        ASSERT_EQ(map.layer[L].seg.size(), w.map.layers[L].size()) << "layer " << L;
        EXPECT_EQ(map.layer[L].depth, Layer::DEPTHS[L]);
    }
    const Seg& s0 = map.layer[0].seg[0];
    EXPECT_EQ(s0.loc, Vector2(-100, 50));
    EXPECT_EQ(s0.rotation, 0.5f);
    EXPECT_EQ(s0.scaling, Vector2(2, -1.5f));
    EXPECT_EQ(s0.depth, 20.f);
    EXPECT_EQ(s0.textureIdx, 0);

    // Marker pairs: kept on the trigger and the character sheet; never stored for
    // water; the boss candles always read -1.
    EXPECT_EQ(map.layer[5].seg[0].strFlag, "key rusty_key");
    EXPECT_EQ(map.layer[5].seg[0].intFlag, 0);
    EXPECT_EQ(map.layer[5].seg[1].strFlag, "");
    EXPECT_EQ(map.layer[5].seg[1].intFlag, 0);
    EXPECT_EQ(map.layer[15].seg[0].strFlag, "boss_flag");
    EXPECT_EQ(map.layer[15].seg[0].intFlag, -1);
    EXPECT_EQ(map.layer[6].seg[0].intFlag, 3);

    const Seg& e = map.layer[19].seg[0];
    EXPECT_EQ(e.texture, "skeleton");
    EXPECT_EQ(e.strFlag, "disabledflag gate\r\ndrop orul1");
    EXPECT_EQ(e.intFlag, 1);
    EXPECT_EQ(e.loc, Vector2(128, 160));

    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 6; y++)
            EXPECT_EQ(map.At(x, y), w.map.At(x, y)) << x << "," << y;

    ASSERT_EQ(map.sequenceMgr.sequences.size(), 1u);
    const Sequence& seq = map.sequenceMgr.sequences[0];
    EXPECT_EQ(seq.name, "gate");
    EXPECT_EQ(seq.states, w.map.sequences[0].states);
    EXPECT_FLOAT_EQ(seq.duration, 1.5f);
    EXPECT_EQ(seq.sequenceType, Sequence::SEQ_WOOD_DOOR);
    EXPECT_TRUE(seq.taper);
    EXPECT_EQ(seq.script.lines[3].command, SequenceScriptLine::COMMAND_NONE);
    // Centre: the mean of all four records, the -1 records included.
    EXPECT_FLOAT_EQ(seq.center.X, 32);
    EXPECT_FLOAT_EQ(seq.center.Y, (96 + 0 + 32 + 0) / 4.f);
}

// The layout written field by field, as the file format lays it out.
TEST(MapFile, HandAssembledBytesReadAsLaidOut) {
    WorldDesc w = MakeWorld();
    auto catalog = WorldWriter::BuildCatalog(w);
    RecordWriter b;
    b.WriteInt32(2);   // xUnits
    b.WriteInt32(3);   // yUnits
    // Layer 0: one plain segment (no pair).
    b.WriteInt32(1);
    b.WriteInt32(PLAIN);
    b.WriteSingle(10); b.WriteSingle(20); b.WriteSingle(0.25f); b.WriteSingle(1); b.WriteSingle(2);
    b.WriteString("tiles");
    for (int L = 1; L < 5; L++)
        b.WriteInt32(0);
    // Layer 5: a trigger with an empty string (read as none), a water cell
    // without a pair, then a boss-candle segment whose int reads as -1.
    b.WriteInt32(3);
    b.WriteInt32(TRIGGER);
    b.WriteSingle(1); b.WriteSingle(2); b.WriteSingle(0); b.WriteSingle(1); b.WriteSingle(1);
    b.WriteString("tiles");
    b.WriteString("");
    b.WriteInt32(0);
    b.WriteInt32(WATER);
    b.WriteSingle(3); b.WriteSingle(4); b.WriteSingle(0); b.WriteSingle(1); b.WriteSingle(1);
    b.WriteString("tiles");
    b.WriteInt32(BOSS_CANDLES);
    b.WriteSingle(5); b.WriteSingle(6); b.WriteSingle(0); b.WriteSingle(1); b.WriteSingle(1);
    b.WriteString("tiles");
    b.WriteString("lord");
    b.WriteInt32(1234);
    for (int L = 6; L < 19; L++)
        b.WriteInt32(0);
    // Layer 19: one entity with an empty script.
    b.WriteInt32(1);
    b.WriteInt32(0); b.WriteSingle(64); b.WriteSingle(32); b.WriteInt32(1);
    b.WriteString("deadprop");
    b.WriteString("");
    // Collision grid: column 0 = run of 2 solid then 1 ledge; column 1 = -1 only.
    b.WriteInt32(2); b.WriteByte(1); b.WriteInt32(1); b.WriteByte(5); b.WriteInt32(-1);
    b.WriteInt32(-1);
    // Area grid: column 0 empty; column 1 one cell of kind 26.
    b.WriteInt32(-1);
    b.WriteInt32(1); b.WriteByte(26); b.WriteInt32(-1);
    // One sequence with no states and one script line.
    b.WriteInt32(1);
    b.WriteString("door");
    b.WriteInt32(0);
    b.WriteInt32(1);
    b.WriteString("setduration x");

    Map map;
    ASSERT_TRUE(ReadBytes(map, catalog, b.Take()));
    ASSERT_EQ(map.layer[0].seg.size(), 1u);
    EXPECT_EQ(map.layer[0].seg[0].scaling, Vector2(1, 2));
    ASSERT_EQ(map.layer[5].seg.size(), 3u);
    EXPECT_EQ(map.layer[5].seg[0].strFlag, "");
    EXPECT_EQ(map.layer[5].seg[1].loc, Vector2(3, 4));
    EXPECT_EQ(map.layer[5].seg[2].strFlag, "lord");
    EXPECT_EQ(map.layer[5].seg[2].intFlag, -1);
    ASSERT_EQ(map.layer[19].seg.size(), 1u);
    EXPECT_EQ(map.layer[19].seg[0].texture, "deadprop");
    EXPECT_EQ(map.GetCol(0, 0), Map::COL_FULL);
    EXPECT_EQ(map.GetCol(0, 1), Map::COL_FULL);
    EXPECT_EQ(map.GetCol(0, 2), Map::COL_LEDGE);
    for (int y = 0; y < 3; y++) {
        EXPECT_EQ(map.GetCol(1, y), Map::COL_NONE);   // a column of -1 is empty
        EXPECT_EQ(map.GetLayer(0, y), Map::LAYER_OUTSIDE);
    }
    EXPECT_EQ(map.GetLayer(1, 0), Map::LAYER_STARRY);
    EXPECT_EQ(map.GetCol(-1, 0), 0);   // outside the grid answers 0
    EXPECT_EQ(map.GetCol(2, 0), 0);
    EXPECT_FLOAT_EQ(map.sequenceMgr.sequences[0].duration, 0);   // unreadable n counts as 0
}

TEST(MapFile, WorldClockWrapsOnceAbove6282) {
    struct Case {
        float start, step, expect;
    } cases[] = {
        {1.0f, 0.5f, 1.5f},
        {62.8f, 0.1f, 62.9f - 62.82f},
        {Map::DELTA_WRAP, 0.0f, Map::DELTA_WRAP},   // exactly 62.82 is not reduced
        {62.0f, 70.0f, 132.0f - 62.82f},            // subtracted once only
    };
    for (const Case& c : cases) {
        Map::delta = c.start;
        Map::UpdateDelta(c.step);
        EXPECT_NEAR(Map::delta, c.expect, 1e-4) << c.start << " + " << c.step;
        EXPECT_EQ(Map::pDelta, c.start);
    }
    Map::delta = Map::pDelta = 0;
}

TEST(MapFile, SecondReadLeavesNothingOfTheFirst) {
    WorldDesc big = MakeFullWorld();
    auto catalog = WorldWriter::BuildCatalog(big);
    Map map;
    ASSERT_TRUE(ReadBytes(map, catalog, WorldWriter::WriteMap(big)));
    // Run-time changes: a moved segment, a patched cell, a sequence left on.
    map.layer[5].seg[0].loc = {999, 999};
    map.At(2, 3).col = Map::COL_NONE;
    map.sequenceMgr.sequences[0].playState = Sequence::STATE_ON;
    map.mapGrid.Create(map);

    ASSERT_TRUE(ReadBytes(map, catalog, WorldWriter::WriteMap(big)));
    EXPECT_EQ(map.layer[5].seg[0].loc, Vector2(64, 96));
    EXPECT_EQ(map.GetCol(1, 5), Map::COL_FULL);
    EXPECT_EQ(map.sequenceMgr.sequences[0].playState, Sequence::STATE_OFF);
    EXPECT_TRUE(map.mapGrid.needsUpdate);

    WorldDesc small = MakeWorld();
    small.SetGridSize(2, 2);
    ASSERT_TRUE(ReadBytes(map, catalog, WorldWriter::WriteMap(small)));
    EXPECT_EQ(map.xUnits, 2);
    EXPECT_EQ(map.col.size(), 4u);
    for (const Layer& l : map.layer)
        EXPECT_TRUE(l.seg.empty());
    EXPECT_TRUE(map.sequenceMgr.sequences.empty());
    EXPECT_EQ(map.GetCol(1, 1), 0);
}

// Damaged files: each is refused with one console line naming the file and the
// fault, and the world read before stays whole.
TEST(MapFile, DamagedFilesAreRefusedAndTheOldWorldStays) {
    WorldDesc good = MakeFullWorld();
    auto catalog = WorldWriter::BuildCatalog(good);
    const std::vector<uint8_t> goodBytes = WorldWriter::WriteMap(good);

    auto patchInt = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases = {
        {"empty file", {}, "truncated"},
        {"truncated in the layers", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 40), "past the end"},
        {"truncated in the sequences", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 3), "past the end"},
        {"zero columns", patchInt(goodBytes, 0, 0), "grid size"},
        {"absurd rows", patchInt(goodBytes, 4, 1 << 30), "grid size"},
        {"more columns than bytes", patchInt(goodBytes, 0, 8000), "columns"},
        {"absurd segment count", patchInt(goodBytes, 8, 1 << 28), "segment count"},
        {"negative segment count", patchInt(goodBytes, 8, -5), "negative"},
    };
    // A run that passes the bottom of its column: claim 5 rows but keep 6-row columns.
    {
        std::vector<uint8_t> b = patchInt(goodBytes, 4, 5);
        cases.push_back({"run passes the bottom", b, "passes the bottom"});
    }

    Map map;
    ASSERT_TRUE(ReadBytes(map, catalog, goodBytes));
    for (const Case& c : cases) {
        std::string log;
        EXPECT_FALSE(ReadBytes(map, catalog, c.bytes, &log)) << c.name;
        EXPECT_NE(log.find("map/data/fixture.zax"), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        // The old world is untouched.
        EXPECT_EQ(map.xUnits, 4) << c.name;
        EXPECT_EQ(map.layer[5].seg.size(), 2u) << c.name;
        EXPECT_EQ(map.layer[19].seg.size(), 1u) << c.name;
        EXPECT_EQ(map.GetCol(1, 4), Map::COL_LADDER_LEFT) << c.name;
        EXPECT_EQ(map.sequenceMgr.sequences.size(), 1u) << c.name;
    }
}

// Values the game makes safe where it uses them load, with one console line.
TEST(MapFile, OddButReadableValuesLoadWithOneConsoleLine) {
    WorldDesc good = MakeFullWorld();
    auto catalog = WorldWriter::BuildCatalog(good);
    auto fromWorld = [&](auto edit) {
        WorldDesc w = MakeFullWorld();
        edit(w);
        return WorldWriter::WriteMap(w);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"unknown sheet", fromWorld([](WorldDesc& w) { w.map.layers[2].push_back(MakeSeg(0, 0, 0, "nosuch")); }),
         "unknown sheet name \"nosuch\" on layer 2"},
        // A damaged name is quoted escaped and cut, so the line stays one readable line.
        {"unknown sheet name of raw bytes",
         fromWorld([](WorldDesc& w) {
             w.map.layers[2].push_back(MakeSeg(0, 0, 0, std::string("a\nb\0c", 5) + std::string(100000, 'x')));
         }),
         "unknown sheet name \"a\\nb\\x00cxxx"},
        {"sequence moves a missing segment",
         fromWorld([](WorldDesc& w) { w.map.sequences[0].states[1].layer[5].seg[0].ID = 7; }), "moves segment 7"},
        {"sequence patches outside the grid", fromWorld([](WorldDesc& w) { w.map.sequences[0].states[0].colX = 4; }),
         "outside the 4 x 6 grid"},
        {"trigger fires a missing sequence", fromWorld([](WorldDesc& w) { w.map.layers[5][0].intFlag = 1; }),
         "fires sequence 1"},
        {"area kind past the last", fromWorld([](WorldDesc& w) { w.map.At(1, 1).layer = 27; }), "past the last kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map map;
        std::string log;
        ASSERT_TRUE(ReadBytes(map, catalog, c.bytes, &log)) << log;
        EXPECT_NE(log.find("map/data/fixture.zax: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log.substr(0, 300);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log.substr(0, 300);
        EXPECT_LT(log.size(), 600u);
        EXPECT_EQ(map.xUnits, 4);
    }
    // The unknown sheet draws from sheet 0; an odd area kind reads back as stored.
    Map map;
    ASSERT_TRUE(ReadBytes(map, catalog, cases[0].bytes));
    EXPECT_EQ(map.layer[2].seg.back().textureIdx, 0);
    ASSERT_TRUE(ReadBytes(map, catalog, cases[5].bytes));
    EXPECT_EQ(map.GetLayer(1, 1), 27);
}

TEST(MapFile, WorldSizedGridLoads) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(1000, 2400);   // 2.4 million cells, about the real world's span
    Map map;
    ASSERT_TRUE(ReadBytes(map, WorldWriter::BuildCatalog(w), WorldWriter::WriteMap(w)));
    EXPECT_EQ(map.col.size(), 2400000u);
}

TEST(MapFile, GridsAreRunLengthCodedPerColumn) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(2, 4);
    w.map.At(0, 1).col = 1;
    w.map.At(0, 2).col = 1;
    RecordWriter out;
    MapWriter::WriteGrid(out, w.map, false);
    // Column 0: {1 x 0}, {2 x 1}, end (trailing empty rows need no run); column 1: end.
    RecordWriter expect;
    expect.WriteInt32(1); expect.WriteByte(0);
    expect.WriteInt32(2); expect.WriteByte(1);
    expect.WriteInt32(-1);
    expect.WriteInt32(-1);
    EXPECT_EQ(out.Bytes(), expect.Bytes());
}
