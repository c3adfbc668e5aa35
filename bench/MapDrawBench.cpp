/*
 * Measures two costs of a crowded map: drawing a dense view, on the null backend and on OpenGL,
 * and updating a layer full of particle emitters. Both build a world description in memory,
 * install its sheet catalog, write the map out as a record and read it back through Map::Read, so
 * the map under test comes from the normal reader. The view is then centred on the filled chunks
 * before the timed loop starts. Scroll position, textures, particles and the clock are
 * process-wide state, so the order of set-up and tear-down matters.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/map/MapFixture.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "core/GameClock.h"

namespace {

// A dense view: on every drawn layer, each of the 3 x 3 chunks around the view
// holds 120 sprites spread over it, a few of them swaying or additive.
struct DenseMap {
    Map map;
    // Owns the textures that the entries of Textures::tex point to through raw pointers, so it
    // must outlive their use.
    std::vector<std::unique_ptr<Texture2D>> pictures;

    bool Build() {
        WorldDesc w = mapfix::MakeWorld();
        w.SetGridSize(150, 150);
        // A fixed seed gives the same map on every run, which keeps timings comparable.
        unsigned h = 12345;
        auto next = [&h]() {
            // Unsigned arithmetic wraps by definition. Dropping the low 8 bits leaves 24, which a
            // float holds exactly, so the result is at least 0 and stays below 1.
            h = h * 1664525u + 1013904223u;
            return float(h >> 8) / float(1 << 24);
        };
        // 19 layers of 9 chunks with 120 sprites each make 20520 sprites.
        for (int L = 0; L < 19; L++)
            for (int cx = 0; cx < 3; cx++)
                for (int cy = 0; cy < 3; cy++)
                    for (int i = 0; i < 120; i++) {
                        // Of the 120 sprites in a chunk, i = 0, 20, 40, 60, 80 and 100 sway.
                        // Multiples of 37 become fog, but 0 is already taken, so that leaves 37,
                        // 74 and 111.
                        int cell = i % 20 == 0 ? mapfix::SWAY : i % 37 == 0 ? mapfix::FOG : mapfix::PLAIN;
                        // The fraction keeps a sprite's position inside its own chunk: cx = 1 with
                        // 0.25 gives 1.25 chunk widths.
                        Seg s = mapfix::MakeSeg(cell, (cx + next()) * MapGrid::CHUNK_W, (cy + next()) * MapGrid::CHUNK_H);
                        s.scaling = {1 + 3 * next(), 1 + 3 * next()};
                        s.rotation = next();
                        w.map.layers[L].push_back(s);
                    }
        auto catalog = WorldWriter::BuildCatalog(w);
        WorldWriter::InstallCatalog(catalog);
        // One buffer of four bytes per pixel, all set to 200, is the source for each sheet's
        // texture.
        std::vector<uint8_t> px(256 * 64 * 4, 200);
        for (auto& t : Textures::tex) {
            pictures.push_back(CreateTextureAnyThread(256, 64, px.data()));
            t->texture = pictures.back().get();
            // Set by hand because the texture was created here and not loaded through the sheet.
            t->isLoaded = true;
        }
        RecordReader r(WorldWriter::WriteMap(w), "map/data/bench.zax");
        return map.Read(r, LoadedSheetLookup());
    }
};

void DrawDenseView(benchmark::State& state, BackendKind kind) {
    if (kind == BackendKind::SdlGl)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(kind)) {
        state.SkipWithError("no OpenGL context available");
        return;
    }
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    {
        // The block ends before the resets below, so the textures are released while the platform
        // still exists.
        DenseMap dense;
        if (!dense.Build()) {
            state.SkipWithError("the dense map did not read");
        } else {
            // The middle of the 3 x 3 chunks, which span 0 to 3 chunk sizes on each axis.
            // UpdateCannedValues has to follow each direct change of scroll.
            ScrollManager::scroll = {1.5f * MapGrid::CHUNK_W, 1.5f * MapGrid::CHUNK_H};
            ScrollManager::UpdateCannedValues();
            for (auto _ : state) {
                Map::UpdateDelta(1 / 60.f);
                SpriteTools::BeginPMAlpha();
                dense.map.Draw(0, 19, nullptr, nullptr, 1, nullptr);
                SpriteTools::End();
            }
        }
        // Drops the sheets that point at the pictures before the pictures themselves go.
        Textures::Reset();
        dense.pictures.clear();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}

// The world update of a busy play layer: 3 x 3 chunks of 400 sprites each,
// one in ten a torch and one in forty a camp fire, every emitting tick, with
// the particle pools updated as in play.
void BM_MapUpdateEmitters(benchmark::State& state) {
    if (!Platform::Init(BackendKind::Null)) {
        state.SkipWithError("no null platform");
        return;
    }
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    {
        WorldDesc w = mapfix::MakeWorld();
        w.SetGridSize(150, 150);
        WorldSheetDesc lit{"lit", XTexture::TYPE_MAP, 256, {}};
        // Position in this list is the cell index used by MakeSeg below: 0 is the torch, 1 the
        // fire.
        lit.cells.push_back(WorldCellDesc{"torch", 32, 64, {16, 64}, MapFlags::MAP_FLAGS_TORCH});
        lit.cells.push_back(WorldCellDesc{"fire", 64, 32, {32, 30}, MapFlags::MAP_FLAGS_CAMP_FIRE});
        w.sheets.push_back(lit);
        unsigned h = 777;
        auto next = [&h]() {
            h = h * 1664525u + 1013904223u;
            return float(h >> 8) / float(1 << 24);
        };
        for (int cx = 0; cx < 3; cx++)
            for (int cy = 0; cy < 3; cy++)
                for (int i = 0; i < 400; i++) {
                    // Braces evaluate left to right, so x always takes the first number and y the
                    // second.
                    Vector2 at{(cx + next()) * MapGrid::CHUNK_W, (cy + next()) * MapGrid::CHUNK_H};
                    // Multiples of 40 are also multiples of 10, so the fire test must come first.
                    // Each chunk gets 10 fires, 30 torches and 360 plain sprites.
                    Seg s = i % 40 == 0 ? mapfix::MakeSeg(1, at.X, at.Y, "lit")
                            : i % 10 == 0 ? mapfix::MakeSeg(0, at.X, at.Y, "lit")
                                          : mapfix::MakeSeg(mapfix::PLAIN, at.X, at.Y);
                    w.map.layers[5].push_back(s);
                }
        WorldWriter::InstallCatalog(WorldWriter::BuildCatalog(w));
        Map map;
        RecordReader r(WorldWriter::WriteMap(w), "map/data/bench.zax");
        if (!map.Read(r, LoadedSheetLookup())) {
            state.SkipWithError("the busy map did not read");
        } else {
            ScrollManager::scroll = {1.5f * MapGrid::CHUNK_W, 1.5f * MapGrid::CHUNK_H};
            ScrollManager::UpdateCannedValues();
            GameClock::frameTime = 1 / 30.f;   // every update an emitting tick
            for (auto _ : state) {
                map.Update();
                ParticleManager::UpdateParticles();
            }
            // The clock is shared with the benchmarks that run later in the same process.
            GameClock::frameTime = 1 / 60.f;
        }
        Textures::Reset();
    }
    ParticleManager::ClearAll();
    ScrollManager::Reset();
    Platform::Shutdown();
}

void BM_MapDrawDenseNull(benchmark::State& state) { DrawDenseView(state, BackendKind::Null); }
void BM_MapDrawDenseGl(benchmark::State& state) { DrawDenseView(state, BackendKind::SdlGl); }

}  // namespace

BENCHMARK(BM_MapUpdateEmitters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapDrawDenseNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapDrawDenseGl)->Unit(benchmark::kMicrosecond);
