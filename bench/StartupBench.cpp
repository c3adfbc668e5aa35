// Start-up on the sample content and the cost of one title frame, on the null
// backend: the content thread's whole load (every catalog, the sheets loaded
// at start, the world) and then update + draw of the title scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/NullVideo.h"
#include "core/Settings.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"

namespace {

namespace fs = std::filesystem;

struct NullGame {
    NullGame() {
        Game1::Reset();
        ConfigMgr::Reset();
        Platform::Init(BackendKind::Null);
        dir = fs::temp_directory_path() / "aldrene-bench-config";
        Settings::configDir = dir.string();
        game = std::make_unique<Game1>();
    }
    ~NullGame() {
        game.reset();
        Game1::Reset();
        ConfigMgr::Reset();
        Platform::Shutdown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The first frame starts the content thread; wait for it, serving its uploads.
    bool Load() {
        game->RunFrames(1);
        while (!Loader::threadDone) {
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return Loader::loaded;
    }
    fs::path dir;
    std::unique_ptr<Game1> game;
};

void BM_StartupLoadSampleContent(benchmark::State& state) {
    for (auto _ : state) {
        NullGame g;
        if (!g.Load()) {
            state.SkipWithError("the sample content did not load");
            break;
        }
    }
}
BENCHMARK(BM_StartupLoadSampleContent)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up to "Done" as the game loop paces it: one update and draw every
// 1/60 s, the main thread serving the content thread's uploads between
// frames. Argument 0 serves them once per frame (each picture and shader
// then costs a frame); 1 serves them as they arrive, as the game loop does.
void BM_StartupToDoneInTheLoop(benchmark::State& state) {
    const bool asTheyArrive = state.range(0) != 0;
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    for (auto _ : state) {
        NullGame g;
        auto next = clock::now();
        while (!Loader::threadDone) {
            g.game->RunFrames(1);   // drains the queue once, then updates and draws
            next += step;
            if (asTheyArrive)
                Platform::ServeMainThreadUntil(next);
            else
                std::this_thread::sleep_until(next);
        }
        if (!Loader::loaded) {
            state.SkipWithError("the sample content did not load");
            break;
        }
    }
}
BENCHMARK(BM_StartupToDoneInTheLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_TitleFrameNull(benchmark::State& state) {
    NullGame g;
    if (!g.Load()) {
        state.SkipWithError("the sample content did not load");
        return;
    }
    // Through the three start-up screens to the title scene.
    for (int i = 0; i < 60 * 20 && GameStateManager::gameState == GameStateManager::GAME_STATE_LOADING; i++)
        g.game->RunFrames(1);
    if (GameStateManager::gameState == GameStateManager::GAME_STATE_LOADING) {
        state.SkipWithError("the title was not reached");
        return;
    }
    NullVideo* video = GetNullVideo();
    long long sprites = video->spriteCount;
    for (auto _ : state)
        g.game->RunFrames(1);
    state.counters["sprites/frame"] =
        benchmark::Counter(double(video->spriteCount - sprites) / double(state.iterations()));
}
BENCHMARK(BM_TitleFrameNull)->Unit(benchmark::kMicrosecond);

}  // namespace
