// One playing frame of the fortress hall at 1920 x 1080 with the whole screen
// look (grading, light map, blood layers, refraction, water, bloom), beside
// the same frame with every optional effect absent, on the null backend and
// on real OpenGL (SDL's offscreen driver). Each iteration runs one whole
// frame (update and draw; the update is the same in both).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "gfx/CharEffects.h"
#include "gfx/MapBlood.h"
#include "gfx/RefractDraw.h"
#include "gfx/Water.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"

namespace {

namespace fs = std::filesystem;

void HallFrame(benchmark::State& state, BackendKind kind, bool effects) {
    if (kind == BackendKind::SdlGl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    Game1::Reset();
    ConfigMgr::Reset();
    if (!Platform::Init(kind)) {
        state.SkipWithError("no OpenGL context available");
        return;
    }
    fs::path dir = fs::temp_directory_path() / "aldrene-bench-screenlook";
    Settings::configDir = dir.string();
    auto game = std::make_unique<Game1>();
    Player* p = nullptr;
    Character* hero = nullptr;
    if (GameToTitle::Run(*game)) {
        p = PlayerMgr::Get(0);
        hero = p ? CharMgr::Get(p->charIdx) : nullptr;
    }
    if (hero == nullptr) {
        state.SkipWithError("the sample content or the title hero did not load");
    } else {
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        hero->loc = {3377, 4951};
        p->camMgr.SnapTo(*hero, 10);
        game->RunFrames(30);
        if (!effects) {
            Game1::mainEffect = nullptr;
            Water::waterEffect = nullptr;
            MapBlood::mapBloodEffect = nullptr;
            RefractDraw::refractEffect = nullptr;
            GlowMgr::lightEffect = nullptr;
            LayerTintCatalog::gameParchEffect = LayerTintCatalog::parchmentEffect = nullptr;
            CharEffects::Reset();
        }
        for (auto _ : state) game->RunFrames(1);
        state.counters["width"] = ScrollManager::screenSize.X;
    }
    GameToTitle::Stop(game, dir);
}

void BM_HallFrameNull(benchmark::State& s) { HallFrame(s, BackendKind::Null, true); }
void BM_HallFrameNullPlain(benchmark::State& s) { HallFrame(s, BackendKind::Null, false); }
void BM_HallFrameGl(benchmark::State& s) { HallFrame(s, BackendKind::SdlGl, true); }
void BM_HallFrameGlPlain(benchmark::State& s) { HallFrame(s, BackendKind::SdlGl, false); }

}  // namespace

BENCHMARK(BM_HallFrameNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameNullPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrameGl)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_HallFrameGlPlain)->Unit(benchmark::kMicrosecond)->Iterations(20);
