// Where the water pass finds its water line: the flagged water segments of the
// play layer around the camera, by the area the main character stands in.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "world/map/WaterLine.h"
#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/WorldWriter.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"

namespace {

using GSM = GameStateManager;
enum Cell { SEA, SWAMP };

struct WaterWorld : ::testing::Test {
    std::unique_ptr<Map> map;
    std::vector<std::unique_ptr<Texture2D>> pictures;
    Player* p = nullptr;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        if (!PlayerMgr::inited) PlayerMgr::Init();
        p = PlayerMgr::Get(0);
        GSM::Reset();
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        GSM::mainPlayerIdx = 0;
    }
    void TearDown() override {
        Sound::Reset();
        CharMgr::character[0].exists = false;
        p->charIdx = -1;
        p->camMgr.scroll = {};
        Water::waterLev = -1;
        MapMgr::map = nullptr;
        map.reset();
        GSM::Reset();
        Textures::Reset();
        pictures.clear();
        ScrollManager::Reset();
        Platform::Shutdown();
    }
    // A world of 160 x 480 cells of one area kind with water segments on layer 5.
    void Build(int area, const std::vector<std::pair<Cell, Vector2>>& water) {
        WorldDesc w;
        WorldSheetDesc tiles;
        tiles.name = "tiles";
        tiles.width = 256;
        tiles.cells.push_back(WorldCellDesc{"sea", 64, 16, {32, 8}, MapFlags::MAP_FLAGS_WATER});
        tiles.cells.push_back(WorldCellDesc{"swamp", 64, 16, {32, 8}, MapFlags::MAP_FLAGS_SWAMP_WATER});
        w.sheets.push_back(tiles);
        w.SetGridSize(160, 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 160; x++) w.map.At(x, y).layer = area;
        for (const auto& [cell, at] : water) {
            Seg s;
            s.texture = "tiles";
            s.idx = cell;
            s.loc = at;
            w.map.layers[5].push_back(s);
        }
        WorldWriter::InstallCatalog(WorldWriter::BuildCatalog(w));
        for (auto& t : Textures::tex) {
            std::vector<uint8_t> px(256 * 64 * 4, 255);
            pictures.push_back(CreateTextureAnyThread(256, 64, px.data()));
            t->texture = pictures.back().get();
            t->isLoaded = true;
        }
        RecordReader r(WorldWriter::WriteMap(w), "map/data/test.zax");
        map = std::make_unique<Map>();
        ASSERT_TRUE(map->Read(r, LoadedSheetLookup()));
        MapMgr::map = map.get();
    }
    // The main character stands at `feet` with the camera and the projection on it.
    void Stand(Vector2 feet) {
        Character& c = CharMgr::character[0];
        c.exists = true;
        c.loc = feet;
        p->charIdx = 0;
        p->camMgr.scroll = feet;
        ScrollManager::scroll = feet;
    }
    void Search() {
        Sound::Reset();   // every loop ready to play
        WaterLine::Update(5, 5, map.get(), p);
    }
    // A loop that played waits out its interval.
    static bool Heard(int spre) { return Sound::spres[size_t(spre)].wait > 0; }
};

// In the swamp the last swamp line found counts, not the nearest; sea water there counts for nothing.
TEST_F(WaterWorld, InTheSwampTheLastSwampLineFoundIsUsed) {
    Build(Map::LAYER_SWAMP, {{SWAMP, {3000, 3000}}, {SEA, {3050, 2990}}, {SWAMP, {4000, 3200}}});
    Stand({3000, 2900});
    Search();
    EXPECT_FLOAT_EQ(Water::waterLev, 3200);
    EXPECT_FLOAT_EQ(Water::waterX, 4000);
}

// Outside, the nearest sea line counts unless it lies more than 3000 px left of
// the camera; both wave loops play only while the camera is deeper than world
// y 6000 and the water lies within 3000 px of it across (the second loop 500 px
// left of the water).
TEST_F(WaterWorld, OutsideFarLeftWaterIsNoneAndTheWavesPlayOnlyNearAndDeep) {
    struct Case {
        float waterX, camY;
        float level;   // -1 none
        bool waves;
    } cases[] = {
        {5000 - 3100, 8000, -1, false},
        {5000 - 2900, 8000, 8100, true},
        {5000 + 2900, 8000, 8100, true},
        {5000 + 3100, 8000, 8100, false},
        {5000, 6100, 6200, true},
        {5000, 5900, 6000, false},   // found, but the camera is above y 6000
        {5000, 3000, 3100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.waterX << ", " << k.camY);
        Build(Map::LAYER_OUTSIDE, {{SEA, {k.waterX, k.camY + 100}}});
        Stand({5000, k.camY});
        Search();
        EXPECT_FLOAT_EQ(Water::waterLev, k.level);
        EXPECT_EQ(Heard(Sound::SPRE_SMALL_WAVES), k.waves);
        EXPECT_EQ(Heard(Sound::SPRE_SMALL_WAVES_2), k.waves);
        MapMgr::map = nullptr;
        map.reset();
        Textures::Reset();
        pictures.clear();
    }
}

// Behind the title the pass first moves the camera round its ellipse over the
// sea, then searches around it; the camera's own update puts it back later.
TEST_F(WaterWorld, BehindTheTitleThePassMovesTheCameraBeforeSearching) {
    Build(Map::LAYER_OUTSIDE, {{SEA, {200, 14840}}});
    GSM::gameState = GSM::GAME_STATE_MENU;
    p->charIdx = -1;
    p->camMgr.scroll = {9000, 9000};   // far from the sea
    ScrollManager::scroll = {-691, 14700};
    LogoRender::frame = 10;
    Search();
    const Vector2 want = WaterLine::TITLE_WATER_CENTRE + Vector2{700 * std::cos(1.f), 100 * std::sin(1.f)} + Vector2{0, -100};
    EXPECT_NEAR(p->camMgr.scroll.X, want.X, 1e-2f);
    EXPECT_NEAR(p->camMgr.scroll.Y, want.Y, 1e-2f);
    EXPECT_FLOAT_EQ(p->camMgr.zoom, -10);
    EXPECT_FLOAT_EQ(Water::waterLev, 14840) << "found around the moved camera";
    LogoRender::frame = 0;
}

}  // namespace
