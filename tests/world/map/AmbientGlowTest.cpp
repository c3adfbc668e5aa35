// The ambient emitters of lit and flowing scenery, and the glow lists that
// lit scenery fills while the map draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Rand.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/AmbientEmitters.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "world/map/PortalGlowMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/WorldWriter.h"
#include "world/online/Stats.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;

enum Cell { PLAIN, TORCH, CAMP_FIRE, TRICKLE, V_TRICKLE, CELL_COUNT };

// The view: the play plane around (1600, 800), in a grid of 2 x 2 chunks.
constexpr Vector2 CENTRE{1600, 800};

Seg MakeSeg(int cell, Vector2 at, std::string sheet = "tiles") {
    Seg s;
    s.texture = std::move(sheet);
    s.idx = cell;
    s.loc = at;
    return s;
}

WorldDesc MakeWorld() {
    WorldDesc w;
    WorldSheetDesc tiles;
    tiles.name = "tiles";
    tiles.width = 256;
    const int flags[CELL_COUNT] = {0, MapFlags::MAP_FLAGS_TORCH, MapFlags::MAP_FLAGS_CAMP_FIRE,
                                   MapFlags::MAP_FLAGS_TRICKLE, MapFlags::MAP_FLAGS_V_TRICKLE};
    for (int i = 0; i < CELL_COUNT; i++)
        tiles.cells.push_back(WorldCellDesc{"c" + std::to_string(i), 32, 16, {16, 8}, flags[i]});
    w.sheets.push_back(tiles);
    // The particle sheet the glows are drawn from.
    WorldSheetDesc sprites;
    sprites.name = "sprites";
    sprites.width = 1024;
    for (int i = 0; i < 200; i++)
        sprites.cells.push_back(WorldCellDesc{"p" + std::to_string(i), 8, 8, {4, 4}, 0});
    w.sheets.push_back(sprites);
    w.SetGridSize(100, 100);
    return w;
}

struct AmbientGlowFixture : ::testing::Test {
    NullVideo* video = nullptr;
    std::vector<std::unique_ptr<Texture2D>> pictures;
    Map map;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        ScrollManager::scroll = CENTRE;
        ScrollManager::UpdateCannedValues();
        ParticleCatalog::Init();
        PM::ClearAll();
        GlowMgr::Reset();
        Rand::Seed(7);
        Map::delta = Map::pDelta = 0;
        GameClock::frameTime = 1.0f / 60;
    }
    void TearDown() override {
        PlayerMgr::player[0].camMgr.indoors = 0;
        PM::ClearAll();
        GlowMgr::Reset();
        Textures::Reset();
        pictures.clear();
        SpriteTools::Reset();
        ScrollManager::Reset();
        MapMgr::Reset();
        Map::delta = Map::pDelta = 0;
        Rand::Reset();
        Platform::Shutdown();
    }

    void Load(const WorldDesc& w) { Load(w, map); }
    void Load(const WorldDesc& w, Map& into) {
        WorldWriter::InstallCatalog(WorldWriter::BuildCatalog(w));
        for (auto& t : Textures::tex) {
            std::vector<uint8_t> px(256 * 64 * 4, 255);
            pictures.push_back(CreateTextureAnyThread(256, 64, px.data()));
            t->texture = pictures.back().get();
            t->isLoaded = true;
        }
        RecordReader r(WorldWriter::WriteMap(w), "map/data/test.zax");
        ASSERT_TRUE(into.Read(r, LoadedSheetLookup()));
    }

    // Live particles of a type in a pool.
    static int Count(int list, int type) {
        int n = 0;
        for (const Particle& p : PM::particleList[list].particle)
            n += p.exists && p.type == type ? 1 : 0;
        return n;
    }
    static const Particle* First(int list, int type) {
        for (const Particle& p : PM::particleList[list].particle)
            if (p.exists && p.type == type) return &p;
        return nullptr;
    }
    // Runs world updates of 1/60 s.
    void Run(int frames) {
        for (int i = 0; i < frames; i++)
            map.Update();
    }

    // Sprites drawn by one map draw of the given layers, in additive batches.
    int AdditiveSprites(int from, int to) {
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginPMAlpha();
        map.Draw(from, to, nullptr, nullptr, 1, nullptr);
        SpriteTools::End();
        video->recording = false;
        int n = 0;
        for (const auto& d : video->record)
            if (d.kind == NullVideo::RecordedDraw::Sprites && d.blend == BlendState::Additive) n += d.spriteCount;
        return n;
    }

    // The world point whose play-plane screen position is (x, y).
    static Vector2 AtScreen(float x, float y) { return ScrollManager::GetRealLoc({x, y}, 1); }
};

}  // namespace

TEST_F(AmbientGlowFixture, OnlyFlaggedSceneryOnScreenOnThePlayLayerEmits) {
    WorldDesc w = MakeWorld();
    const Vector2 onScreen = AtScreen(640, 400);
    w.map.layers[5].push_back(MakeSeg(TORCH, onScreen));
    w.map.layers[5].push_back(MakeSeg(PLAIN, AtScreen(300, 400)));
    w.map.layers[5].push_back(MakeSeg(TORCH, AtScreen(1400, 400)));   // past the right edge
    w.map.layers[5].push_back(MakeSeg(TORCH, AtScreen(640, -50)));    // above the top
    w.map.layers[15].push_back(MakeSeg(TORCH, AtScreen(900, 400)));   // indoors, while the camera is out
    Load(w);

    Run(2);   // the clock crosses one thirtieth of a second once
    EXPECT_EQ(Count(PM::BACK_ADD, PC::FIRE), 1);
    EXPECT_EQ(Count(PM::BACK_REFRACT, PC::REFRACT_SMOKE), 1);
    const Particle* fire = First(PM::BACK_ADD, PC::FIRE);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->loc, onScreen);
    EXPECT_EQ(fire->aux, 1);   // a torch's own lick of flame
    EXPECT_LE(fire->traj.Y, -50);
    EXPECT_GE(fire->size, 0.1f);
    EXPECT_LE(fire->size, 0.2f);

    // With the camera indoors, the indoor play layer emits instead.
    PM::ClearAll();
    PlayerMgr::player[0].camMgr.indoors = 0.8f;
    Run(2);
    ASSERT_EQ(Count(PM::BACK_ADD, PC::FIRE), 1);
    EXPECT_EQ(First(PM::BACK_ADD, PC::FIRE)->loc, AtScreen(900, 400));
}

TEST_F(AmbientGlowFixture, EmittersTickThirtyTimesASecondOfWorldTime) {
    WorldDesc w = MakeWorld();
    w.map.layers[5].push_back(MakeSeg(TORCH, AtScreen(500, 400)));
    w.map.layers[5].push_back(MakeSeg(CAMP_FIRE, AtScreen(800, 600)));
    Load(w);
    Run(61);   // a second of world time, with room for the float clock's rounding
    EXPECT_EQ(Count(PM::BACK_ADD, PC::FIRE), 30);
    EXPECT_EQ(Count(PM::FORE_ADD, PC::FIRE), 30);   // the camp fire burns in front
    EXPECT_EQ(Count(PM::FORE_SUB, PC::SMOKE), 30);
    // The torch's smoke and both fires' sparks come by chance, seeded.
    const int smoke = Count(PM::BACK_SUB, PC::SMOKE), sparks = Count(PM::BACK_ADD, PC::TORCH_SPARK);
    EXPECT_GT(smoke, 0);
    EXPECT_LT(smoke, 20);
    EXPECT_LT(sparks, 15);

    // A slowed world clock emits as much less often.
    PM::ClearAll();
    GameClock::frameTime = 1.0f / 240;
    Run(60);
    EXPECT_NEAR(Count(PM::BACK_ADD, PC::FIRE), 7, 1);
    EXPECT_FALSE(AmbientEmitters::IsTick(0.0f, 0.03f));
    EXPECT_TRUE(AmbientEmitters::IsTick(0.03f, 0.034f));
}

TEST_F(AmbientGlowFixture, TricklesDripFromFarAboveAndStillEmitOffTheScreen) {
    WorldDesc w = MakeWorld();
    const float scale = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    const Vector2 above = AtScreen(500, -300 * scale);   // within the widened band
    w.map.layers[5].push_back(MakeSeg(TRICKLE, above));
    w.map.layers[5].push_back(MakeSeg(TORCH, above));   // a torch there is off the screen
    w.map.layers[5].push_back(MakeSeg(V_TRICKLE, AtScreen(700, 300)));
    w.map.layers[5].push_back(MakeSeg(TRICKLE, AtScreen(900, -900 * scale)));   // beyond the band
    Load(w);
    Run(2);
    EXPECT_EQ(Count(PM::BACK_ADD, PC::FIRE), 0);
    ASSERT_EQ(Count(PM::BACK_REFRACT, PC::REFRACT_CAVE_TRICKLE), 2);
    ASSERT_EQ(Count(PM::BACK_ADD, PC::REFRACT_CAVE_TRICKLE), 2);
    for (const Particle& p : PM::particleList[PM::BACK_REFRACT].particle) {
        if (!p.exists) continue;
        // The drip starts 600 px up the trickle's direction, and carries it
        // (it has since sped up along it for a frame or two).
        const Vector2 start = p.aux == 1 ? above - Vector2(0, 600) : AtScreen(700, 300) + Vector2(0, 600);
        EXPECT_EQ(p.loc.X, start.X);
        EXPECT_NEAR(p.loc.Y, start.Y, 5);
        EXPECT_GT((p.loc.Y - start.Y) * float(p.aux), -0.01f) << "it moves the trickle's way";
        EXPECT_TRUE(p.aux == 1 || p.aux == -1);
    }
}

TEST(GlowMgrAdd, GlowsNearTheEdgeShrinkAndFarOnesOrAFullListDrop) {
    GlowMgr::Reset();
    ScrollManager::Reset();
    ScrollManager::screenSize = {1280, 720};
    struct Case {
        Vector2 at;
        float size;
        bool kept;
        float keptSize;
    } cases[] = {
        {{640, 360}, 1, true, 1},
        {{-100, 360}, 2, true, 2},            // radius 128, 100 px out: still whole
        {{1280 + 250, 360}, 4, true, 4 * (1 - 50.f / 256)},  // 50 px past the margin
        {{1280 + 250, 360}, 2, false, 0},
        {{640, -129}, 2, false, 0},           // beyond its radius above the top
        {{-128, -128}, 1, false, 0},          // twice its radius out on both axes
        {{-250, 720 + 250}, 4, true, 4 * (1 - 50.f / 256) * (1 - 50.f / 256)},
    };
    for (const Case& c : cases) {
        GlowMgr::Clear();
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, c.at, 1, 1, 1, c.size);
        const GlowList& l = GlowMgr::List(GlowMgr::GLOW_NORMAL);
        ASSERT_EQ(l.totalGlows, c.kept ? 1 : 0) << c.at.X << ", " << c.at.Y;
        if (c.kept) { EXPECT_NEAR(l.glow[0].size, c.keptSize, 1e-4f) << c.at.X << ", " << c.at.Y; }
    }
    GlowMgr::Clear();
    for (int i = 0; i < 129; i++)
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, {640, 360}, 1, 1, 1, 1, Glow::TYPE_NORMAL);
    EXPECT_EQ(GlowMgr::List(GlowMgr::GLOW_LIGHTMAP).totalGlows, GlowList::MAX_GLOWS);
    EXPECT_EQ(GlowMgr::List(GlowMgr::GLOW_NORMAL).totalGlows, 0);
    GlowMgr::Reset();
    ScrollManager::Reset();
}

TEST_F(AmbientGlowFixture, TorchesLightTheListsAndTheGlowsShineAfterTheNearLayers) {
    WorldDesc w = MakeWorld();
    w.map.layers[15].push_back(MakeSeg(TORCH, AtScreen(640, 360)));
    w.map.layers[15].push_back(MakeSeg(TORCH, AtScreen(1280 + 300, 360)));   // off screen, its glow reaches in
    w.map.layers[15].push_back(MakeSeg(TORCH, AtScreen(1280 + 3000, 360)));  // too far for its glow
    w.map.layers[15].push_back(MakeSeg(PLAIN, AtScreen(400, 360)));
    Load(w);

    // The back layers gather nothing and draw no glows.
    EXPECT_EQ(AdditiveSprites(11, 15), 0);
    // The play layer gathers a warm glow and a light-map glow per reaching torch;
    // the depth-0 layer after it draws the warm ones and empties their list.
    EXPECT_EQ(AdditiveSprites(15, 18), 2);
    EXPECT_EQ(GlowMgr::List(GlowMgr::GLOW_NORMAL).totalGlows, 0);
    const GlowList& light = GlowMgr::List(GlowMgr::GLOW_LIGHTMAP);
    ASSERT_EQ(light.totalGlows, 2);
    EXPECT_EQ(light.glow[0].loc, ScrollManager::GetScreenLoc(AtScreen(640, 360), 1));

    // The light pass subtracts the light-map glows from a white target and empties the list.
    RenderTarget2D lightTarg(1280, 720);
    video->record.clear();
    video->recording = true;
    GlowMgr::Prepare(Textures::Get(map.particleSheetIdx), &lightTarg);
    video->recording = false;
    EXPECT_EQ(light.totalGlows, 0);
    bool cleared = false;
    for (const auto& d : video->record)
        cleared |= d.kind == NullVideo::RecordedDraw::Clear && d.clearColor == Color::White();
    EXPECT_TRUE(cleared);
}

TEST_F(AmbientGlowFixture, DoorwaysLieBetweenOpenCellsOfWhichOneIsIndoors) {
    WorldDesc w = MakeWorld();
    for (int x = 11; x <= 15; x++)
        w.map.At(x, 20).layer = Map::LAYER_FORTRESS;
    w.map.At(21, 20).layer = Map::LAYER_FORTRESS;   // walled: its left side is solid
    w.map.At(21, 20).col = Map::COL_FULL;
    w.map.At(30, 20).layer = Map::LAYER_FORTRESS;   // fortress to dungeon: both roofed
    w.map.At(31, 20).layer = Map::LAYER_DUNGEON;
    w.map.At(29, 20).col = w.map.At(32, 20).col = Map::COL_FULL;   // walls either side of that pair
    w.map.At(30, 21).layer = Map::LAYER_FORTRESS;   // out of the window below the camera
    MapMgr::map = new Map();
    Load(w, *MapMgr::map);
    Player& player = PlayerMgr::player[0];
    player.camMgr.scroll = {64 * 20, 32 * 5};   // row 20 is the window's lowest
    player.camMgr.prevArena = -1;
    PortalGlowMgr::Update(&player);
    ASSERT_EQ(PortalGlowMgr::totalVecs, 2);
    EXPECT_EQ(PortalGlowMgr::glowVec[0], Vector2(64 * 10 + 64, 32 * 20));
    EXPECT_EQ(PortalGlowMgr::vecDir[0], 1);    // outdoors on the left
    EXPECT_EQ(PortalGlowMgr::glowVec[1], Vector2(64 * 15 + 64, 32 * 20));
    EXPECT_EQ(PortalGlowMgr::vecDir[1], -1);

    // Each tenth of a second the doorways send a mote into both additive pools.
    PortalGlowMgr::Update(0.11f);
    PortalGlowMgr::Update(&player);
    EXPECT_EQ(Count(PM::FORE_ADD, PC::DOOR_GLOW), 2);
    EXPECT_EQ(Count(PM::BACK_ADD, PC::DOOR_GLOW), 2);

    // A camera framing a boss arena shows none.
    player.camMgr.prevArena = 0;
    PortalGlowMgr::Update(&player);
    EXPECT_EQ(PortalGlowMgr::totalVecs, 0);
    player.camMgr.prevArena = -1;
    player.camMgr.scroll = {};
    PortalGlowMgr::Reset();
}

// ---- The glows of lit scenery, one row per flag ---------------------------------------------

namespace {

struct Expected {
    int list;
    float r, g, b;
    float sizeLo, sizeHi;   // in units of the play plane's scale
    int type = Glow::TYPE_NORMAL;
};

}  // namespace

// Each lit flag's glows at the world clock 0 (cos and sin of the segment's
// x + y), in the order they are added; the boss candles burn by the boss's
// progress: at one half, four candles fully and the fifth at half strength.
TEST_F(AmbientGlowFixture, EveryLitFlagAddsItsGlowsAndTheBossCandlesBurnByProgress) {
    using MF = MapFlags;
    const float gb = 0.2f;
    struct Row {
        const char* name;
        int flag;
        bool upsideDown;
        std::vector<Expected> glows;
    };
    // Filled once the segment's place (and so its cos and sin) is known.
    auto rows = [&](float c, float sn) {
        const float fire = 0.1f * (0.7f + 0.1f * c), fireB = 0.1f * (0.5f + 0.2f * sn);
        std::vector<Row> out = {
            {"torch", MF::MAP_FLAGS_TORCH, false,
             {{0, 1, 1, 1, 10, 10}, {1, gb, gb, gb, 7.5f, 7.5f, Glow::TYPE_WARM}}},
            {"sway", MF::MAP_FLAGS_SWAY, false, {}},
            {"candle", MF::MAP_FLAGS_CANDLE, false,
             {{0, 1, 1, 1, 10, 10},
              {1, gb, gb, gb, 7.5f, 7.5f, Glow::TYPE_WARM},
              {1, gb, gb * (0.8f + 0.1f * c), gb * (0.5f + 0.2f * sn), 1.0f, 1.2f}}},
        };
        for (int f : {MF::MAP_FLAGS_CAMP_FIRE, MF::MAP_FLAGS_FIREPLACE, MF::MAP_FLAGS_BRAZIER, MF::MAP_FLAGS_BRAND_FIRE})
            out.push_back({"fire", f, false,
                           {{0, 1, 1, 1, 20, 20},
                            {1, gb, gb, gb, 15, 15, Glow::TYPE_WARM},
                            {1, 0.15f, fire, fireB, 2.0f, 2.4f}}});
        out.push_back({"lantern", MF::MAP_FLAGS_LANTERN, false,
                       {{0, 1, 1, 1, 12, 12},
                        {1, gb, gb, gb, 4, 4, Glow::TYPE_WARM},
                        {1, gb, gb, gb, 8, 8, Glow::TYPE_WARM}}});
        out.push_back({"big mushroom", MF::MAP_FLAGS_GLOW_MUSHROOM_BIG, false,
                       {{0, 0.1f, 1, 1, 10, 10},
                        {1, 1.2f * gb * (0.7f + 0.1f * c), 0.25f * gb * (0.5f + 0.2f * sn), 0.24f, 7.5f, 7.5f}}});
        out.push_back({"small mushroom", MF::MAP_FLAGS_GLOW_MUSHROOM_SMALL, false,
                       {{0, 0.1f, 1, 1, 5, 5},
                        {1, 0.125f * gb * (0.8f + 0.1f * c), 0.5f * gb * (0.5f + 0.2f * sn), 0.2f, 5, 5}}});
        const float red = gb * (0.7f + 0.1f * c);
        out.push_back({"obelisk limit, upright world", MF::MAP_FLAGS_OBELISK_LIMIT, false, {}});
        out.push_back({"obelisk limit, upside down", MF::MAP_FLAGS_OBELISK_LIMIT, true,
                       {{0, 1, 0.1f, 1, 5, 5}, {1, red, 0, gb, 1, 1}, {1, red, 0, 0, 0.5f, 0.5f}}});
        const float sr = gb * (0.5f + 0.2f * sn), sg = gb * (0.7f + 0.1f * c);
        out.push_back({"sprite candle", MF::MAP_FLAGS_SPRITECANDLE, false,
                       {{0, 1, 1, 1, 10, 10},
                        {1, sr, sg, gb, 10, 10},
                        {1, sr, sg, gb, 1.0f, 1.2f},
                        {1, 1, 1, 1, 0.1f, 0.12f}}});
        return out;
    };
    const int flagsUsed[] = {MF::MAP_FLAGS_TORCH, MF::MAP_FLAGS_SWAY, MF::MAP_FLAGS_CANDLE, MF::MAP_FLAGS_CAMP_FIRE,
                             MF::MAP_FLAGS_FIREPLACE, MF::MAP_FLAGS_BRAZIER, MF::MAP_FLAGS_BRAND_FIRE,
                             MF::MAP_FLAGS_LANTERN, MF::MAP_FLAGS_GLOW_MUSHROOM_BIG, MF::MAP_FLAGS_GLOW_MUSHROOM_SMALL,
                             MF::MAP_FLAGS_OBELISK_LIMIT, MF::MAP_FLAGS_SPRITECANDLE, MF::MAP_FLAGS_BOSS_CANDLES};
    // One sheet with a cell per flag.
    auto world = [&](int flag, const std::string& boss) {
        WorldDesc w;
        WorldSheetDesc tiles;
        tiles.name = "tiles";
        tiles.width = 256;
        int cell = 0;
        for (size_t i = 0; i < std::size(flagsUsed); i++) {
            tiles.cells.push_back(WorldCellDesc{"f" + std::to_string(i), 32, 16, {16, 8}, flagsUsed[i]});
            if (flagsUsed[i] == flag) cell = int(i);
        }
        w.sheets.push_back(tiles);
        WorldSheetDesc sprites;
        sprites.name = "sprites";
        sprites.width = 1024;
        for (int i = 0; i < 200; i++) sprites.cells.push_back(WorldCellDesc{"p" + std::to_string(i), 8, 8, {4, 4}, 0});
        w.sheets.push_back(sprites);
        w.SetGridSize(100, 100);
        Seg s = MakeSeg(cell, AtScreen(640, 360));
        s.strFlag = boss;
        w.map.layers[15].push_back(s);
        return w;
    };
    // The glows one draw of the play layer gathers.
    auto gather = [&](const WorldDesc& w, bool upsideDown) {
        Map m;
        Load(w, m);
        GlowMgr::Reset();
        GameStateManager::upsideDown = upsideDown;
        SpriteTools::BeginPMAlpha();
        m.Draw(15, 16, nullptr, nullptr, 1, nullptr);
        SpriteTools::End();
        GameStateManager::upsideDown = false;
        std::vector<std::pair<int, Glow>> got;
        for (int list : {GlowMgr::GLOW_LIGHTMAP, GlowMgr::GLOW_NORMAL}) {
            const GlowList& l = GlowMgr::List(list);
            for (int i = 0; i < l.totalGlows; i++) got.emplace_back(list, l.glow[size_t(i)]);
        }
        Textures::Reset();
        pictures.clear();
        return got;
    };
    const Vector2 at = AtScreen(640, 360);
    const float s = ScrollManager::GetSize(1);
    const float c = std::cos(at.X + at.Y), sn = std::sin(at.X + at.Y);
    for (const Row& row : rows(c, sn)) {
        SCOPED_TRACE(row.name + std::string(" ") + std::to_string(row.flag));
        const auto got = gather(world(row.flag, ""), row.upsideDown);
        // Glows in list order: the light map's, then the normal list's.
        std::vector<Expected> want = row.glows;
        std::stable_sort(want.begin(), want.end(), [](const Expected& a, const Expected& b) { return a.list < b.list; });
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            const Glow& g = got[i].second;
            EXPECT_EQ(got[i].first, want[i].list) << i;
            EXPECT_NEAR(g.r, want[i].r, 1e-4f) << i;
            EXPECT_NEAR(g.g, want[i].g, 1e-4f) << i;
            EXPECT_NEAR(g.b, want[i].b, 1e-4f) << i;
            EXPECT_GE(g.size, want[i].sizeLo * s - 1e-3f) << i;
            EXPECT_LE(g.size, want[i].sizeHi * s + 1e-3f) << i;
            EXPECT_EQ(g.type, want[i].type) << i;
        }
    }

    // The boss candles at progress one half: candles 0-3 burn fully, 4 at half.
    Stats::stats["candle_boss"] = Stats::OnlineStat{};
    Stats::stats["candle_boss"].type = Stats::TYPE_BOSS;
    Stats::stats["candle_boss"].wins = 5;
    Stats::stats["candle_boss"].losses = 5;
    const auto got = gather(world(MF::MAP_FLAGS_BOSS_CANDLES, "candle_boss"), false);
    Stats::stats.erase("candle_boss");
    int light = 0, normal = 0;
    for (const auto& [list, g] : got) {
        if (list == GlowMgr::GLOW_LIGHTMAP) {
            light++;
            EXPECT_NEAR(g.r, 0.5f, 1e-4f);   // candles 0 and 3, both burning fully
            EXPECT_NEAR(g.size, 5, 1e-4f);
        } else {
            normal++;
        }
    }
    EXPECT_EQ(light, 2);
    EXPECT_EQ(normal, 15) << "three glows for each of five burning candles";
    ASSERT_EQ(got.back().first, GlowMgr::GLOW_NORMAL);
    EXPECT_NEAR(got.back().second.r, 0.1f * 0.5f, 1e-4f) << "the fifth candle at half strength";
    const Vector2 fifth = ScrollManager::GetScreenLoc(at, 1) + Vector2{-40 + 10.2f * 4, -150} * s;
    EXPECT_NEAR(got.back().second.loc.X, fifth.X, 0.01f);
    EXPECT_NEAR(got.back().second.loc.Y, fifth.Y, 0.01f);
}
