#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/AreaCatalog.h"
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

// Whether a sprite of the play layer covers the point.
bool CoveredByThePlayLayer(const Map& map, Vector2 p) {
    for (const Seg& s : map.layer[Layer::O_MID].seg) {
        const XTexture* t = Textures::Get(s.textureIdx);
        if (!t || !t->HasCell(s.idx)) continue;
        const Rectangle r = t->GetSpriteRect(s.idx);
        // The pivot is kept in sheet pixels: from the cell's corner it lies at this.
        const Vector2 o = t->GetSpriteOrigin(s.idx) - Vector2{float(r.X), float(r.Y)};
        const float sx = std::fabs(s.scaling.X), sy = std::fabs(s.scaling.Y);
        const float x0 = s.loc.X - o.X * sx, y0 = s.loc.Y - o.Y * sy;
        if (p.X >= x0 && p.X < x0 + r.Width * sx && p.Y >= y0 && p.Y < y0 + r.Height * sy) return true;
    }
    return false;
}

// The harbour's grotto, tunnel and dock lie under the mountain: the rock under
// their floors is drawn (every solid cell of the rows below them lies under a
// sprite of the play layer), and so is the rock at the back of their hollow
// (every open cell lies in front of one). A bare cell there shows the sea's
// far layers and the sky, as if the mountain had a hole in it.
TEST_F(SampleTriggers, TheHarboursRockIsDrawnUnderItsFloorsAndBehindItsHollow) {
    const Place grotto = FindPlace("harbour_grotto"), tunnel = FindPlace("harbour_tunnel");
    struct Case {
        const char* what;
        int top, bottom;
        bool solid;
    };
    for (const Case& c : {Case{"under the floors", grotto.Bottom() + 1, grotto.Bottom() + 15, true},
                          Case{"behind the hollow", grotto.y, grotto.Bottom(), false}}) {
        int bare = 0;
        for (int x = grotto.x; x <= tunnel.Right(); x++)
            for (int y = c.top; y <= c.bottom; y++)
                if ((map.GetCol(x, y) == Map::COL_FULL) == c.solid &&
                    !CoveredByThePlayLayer(map, {x * 64.f + 32, y * 32.f + 16}) && bare++ < 5)
                    ADD_FAILURE() << c.what << ": the cell " << x << ", " << y << " is drawn by nothing";
        EXPECT_EQ(bare, 0) << "bare cells " << c.what;
    }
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
