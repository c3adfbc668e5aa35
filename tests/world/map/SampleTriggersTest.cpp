#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/AreaCatalog.h"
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
            const Rectangle r = t->GetSpriteRect(s.idx);
            // The pivot is kept in sheet pixels: from the cell's corner it lies at this.
            const Vector2 o = t->GetSpriteOrigin(s.idx) - Vector2{float(r.X), float(r.Y)};
            const float sx = std::fabs(s.scaling.X), sy = std::fabs(s.scaling.Y);
            const Box b{s.loc.X - o.X * sx, s.loc.Y - o.Y * sy, s.loc.X + (r.Width - o.X) * sx,
                        s.loc.Y + (r.Height - o.Y) * sy, t->name, t->cell[size_t(s.idx)].name};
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

// The harbour's grotto, tunnel and dock lie under the mountain, and the far
// strand deep under the beach: the rock under their floors is drawn (every
// solid cell of the rows below them lies under a sprite of the play layer),
// and so is the rock at the back of their hollows and of whatever opens in
// their floors (every point of a cell that is not solid lies in front of a
// sprite, looked at every 2 px across and 8 px down, so that a sliver between
// two stones shows too). A ladder or a slope is see-through: it needs rock
// behind it. A bare point there shows the sea's far layers and the sky, or
// black, as if the rock had a hole in it.
TEST_F(SampleTriggers, TheRockUnderTheHarbourAndTheStrandIsDrawnUnderTheirFloorsAndBehindTheirHollows) {
    const Place grotto = FindPlace("harbour_grotto"), tunnel = FindPlace("harbour_tunnel"),
                strand = FindPlace("far_strand");
    struct Case {
        const char* where;
        int left, right, top, bottom, rowsUnder;
    };
    for (const Case& c : {Case{"the harbour", grotto.x, tunnel.Right(), grotto.y, grotto.Bottom(), 15},
                          Case{"the far strand", strand.x, strand.Right(), strand.y, strand.Bottom(), 8}}) {
        SCOPED_TRACE(c.where);
        const PlayLayerCover cover(map, c.left * 64.f, c.top * 32.f, (c.right + 1) * 64.f,
                                   (c.bottom + c.rowsUnder + 1) * 32.f);
        auto behind = [&](Vector2 p) {
            for (const PlayLayerCover::Box& b : cover.boxes)
                if (p.X >= b.x0 && p.X < b.x1 && p.Y >= b.y0 && p.Y < b.y1 &&
                    !(b.sheet == "mapfortress" && (b.cell == "ladder" || b.cell == "rise" || b.cell == "fall")))
                    return true;
            return false;
        };
        int bareRock = 0, bareAir = 0;
        for (int x = c.left; x <= c.right; x++)
            for (int y = c.top; y <= c.bottom + c.rowsUnder; y++) {
                if (map.GetCol(x, y) == Map::COL_FULL) {
                    if (y > c.bottom && !cover.Covers({x * 64.f + 32, y * 32.f + 16}) && bareRock++ < 5)
                        ADD_FAILURE() << "under the floor: the cell " << x << ", " << y << " is drawn by nothing";
                    continue;
                }
                for (int px = 0; px < 64; px += 2)
                    for (int py = 0; py < 32; py += 8)
                        if (!behind({x * 64.f + px, y * 32.f + py}) && bareAir++ < 5)
                            ADD_FAILURE() << "the point " << x * 64 + px << ", " << y * 32 + py << " (cell " << x
                                          << ", " << y << ") has no rock behind it";
            }
        EXPECT_EQ(bareRock, 0) << "bare cells under the floor";
        EXPECT_EQ(bareAir, 0) << "bare points in the air";
    }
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
    auto seeThrough = [](const std::string& cell) {
        return cell == "ladder" || cell == "kladder" || cell == "chain" || cell == "liftchain" || cell == "rise" ||
               cell == "fall" || cell == "ledge";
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
                        behind = behind || (p.X >= b.x0 && p.X < b.x1 && p.Y >= b.y0 && p.Y < b.y1 && !seeThrough(b.cell));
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
