/*
 * Times one world update and draw with the platform, prop, pickup and reserve managers filled up.
 * A world is described in memory, written, and read back into a map that MapMgr::map then points
 * to; the props, pickups and reserve entries are added directly to their managers afterwards. Each
 * iteration advances the map clock, updates the managers and draws layer 5 and the props in one
 * batch. The managers are global, so they are emptied before the map pointer, textures and
 * platform are taken away.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFixture.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/Platform.h"

namespace {

// The world's moving and breaking things at their limits, around one view:
// 32 elevators running, 320 rot wood cells, blink blocks, all 256 props and
// all 256 pickups in view, and a full reserve (1536 characters, 1024 props)
// waiting far away. One iteration is the world update of these managers and
// their drawing on the null backend.
void BM_WorldPropsFull(benchmark::State& state) {
    if (!Platform::Init(BackendKind::Null)) {
        state.SkipWithError("no null platform");
        return;
    }
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    // Declared outside the building block because the sheets point into it throughout the timed
    // loop.
    std::vector<std::unique_ptr<Texture2D>> pictures;
    {
        WorldDesc w = mapfix::MakeWorld();
        w.SetGridSize(150, 150);
        WorldSheetDesc props{"props", XTexture::TYPE_MAP, 512, {}};
        // Cells are chosen by position in this list: MakeSeg below uses 0 for the lift, 2 for rot
        // wood and 3 for the blink block.
        props.cells.push_back(WorldCellDesc{"lift", 192, 36, {96, 2}, MapFlags::MAP_FLAGS_V_ELEVATOR_X3});
        props.cells.push_back(WorldCellDesc{"chain", 24, 160, {12, 160}, 0});
        props.cells.push_back(WorldCellDesc{"rot", 64, 32, {0, 0}, MapFlags::MAP_FLAGS_ROT_WOOD});
        props.cells.push_back(WorldCellDesc{"blink", 64, 32, {0, 0}, MapFlags::MAP_FLAGS_BLINK_MAIN_1});
        w.sheets.push_back(props);
        for (int k = 0; k < 32; k++) {
            // Columns 2, 6, 10 up to 126, all inside the 150 wide grid. Each lift gets a stop in
            // row 10 and another in row 60 of its own column.
            const int c = 2 + 4 * k;
            w.map.At(c, 10).col = Map::COL_PLAT_TOP_LIMIT;
            w.map.At(c, 60).col = Map::COL_PLAT_BOTTOM_LIMIT;
            // Cells are 64 by 32, so this is the middle of column c, 10 below the top of row 60.
            // For k = 0 that is x = 160, y = 1930.
            w.map.layers[5].push_back(mapfix::MakeSeg(0, c * 64.f + 32, 60 * 32.f + 10, "props"));
        }
        // Wraps after 150 columns: rows 100 and 101 are full and row 102 holds the last 20.
        for (int k = 0; k < 320; k++)
            w.map.layers[5].push_back(mapfix::MakeSeg(2, (k % 150) * 64.f, (100 + k / 150) * 32.f, "props"));
        for (int k = 0; k < 20; k++)
            w.map.layers[5].push_back(mapfix::MakeSeg(3, k * 64.f, 40 * 32.f, "props"));
        WorldWriter::InstallCatalog(WorldWriter::BuildCatalog(w));
        std::vector<uint8_t> px(512 * 256 * 4, 200);
        for (auto& t : Textures::tex) {
            pictures.push_back(CreateTextureAnyThread(512, 256, px.data()));
            t->texture = pictures.back().get();
            t->isLoaded = true;
        }
        // Static because MapMgr::map keeps pointing at it after this block has ended; a repeated
        // run reads into the same object.
        static Map map;
        RecordReader r(WorldWriter::WriteMap(w), "map/data/bench.zax");
        if (!map.Read(r, LoadedSheetLookup())) {
            state.SkipWithError("the bench world did not read");
            return;
        }
        MapMgr::map = &map;
    }
    Map& map = *MapMgr::map;
    ScrollManager::scroll = {1.5f * MapGrid::CHUNK_W, 1.5f * MapGrid::CHUNK_H};
    ScrollManager::UpdateCannedValues();
    SmashMgr::Clear();
    // Offsets run from -480 to 450 in steps of 30, so the props share 32 spots across the view,
    // eight to a spot for 256 props.
    for (int i = 0; i < SmashMgr::TOTAL_SMASHABLES; i++)
        SmashMgr::AddSmashable(ScrollManager::scroll + Vector2{float(i % 32) * 30 - 480, 200}, 0);
    MapMgr::pickupMgr.Clear();
    for (int i = 0; i < PickupMgr::MAX_PICKUPS; i++)
        MapMgr::pickupMgr.Drop({"potion"}, ScrollManager::scroll + Vector2{float(i % 32) * 30 - 480, 100}, "");
    ReserveEntities& res = MapMgr::reserveEntities;
    for (ReserveChar& r : res.reserveChar) {
        // Marking every record as existing leaves res.Update() no empty slots to pass over.
        r.exists = true;
        r.loc = {90000, 90000};
    }
    for (ReserveSmashable& r : res.reserveSmashable) {
        r.exists = true;
        r.loc = {90000, 90000};
    }
    int n = 0;
    for (auto _ : state) {
        Map::UpdateDelta(1 / 60.f);
        MapMgr::entityMgr.Update(map, 1 / 60.f);
        MapMgr::pickupMgr.Update(1 / 60.f);
        res.Update();
        SpriteTools::BeginPMAlpha();
        MapMgr::entityMgr.Draw(map, 5, 1);
        SmashMgr::Draw();
        SpriteTools::End();
        // Nothing in this loop ages particles, so whatever the managers emit would pile up.
        // Clearing happens off the clock, and only every 16th frame because pausing the timer has
        // a cost of its own.
        if (++n % 16 == 0) {
            state.PauseTiming();
            ParticleManager::ClearAll();
            state.ResumeTiming();
        }
    }
    // Read before the Clear calls below; these show how many of the placed lifts and rot wood
    // cells the manager really holds.
    state.counters["platforms"] = MapMgr::entityMgr.platformCount;
    state.counters["rotwood"] = MapMgr::entityMgr.rotWoodCount;
    res.Clear();
    MapMgr::pickupMgr.Clear();
    SmashMgr::Clear();
    MapMgr::entityMgr.Clear();
    MapMgr::map = nullptr;
    BlinkPlatMgr::Reset();
    ParticleManager::ClearAll();
    // The sheets go first, then the pictures they point to, and both before the platform.
    Textures::Reset();
    pictures.clear();
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}
BENCHMARK(BM_WorldPropsFull)->Unit(benchmark::kMicrosecond);

}  // namespace
