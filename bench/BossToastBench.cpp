// The boss banner's frame at 1920 x 1080 while it holds the world: the
// snapshot through the fixed grade, the parchment, the logo pieces, the title
// and the 32 wisps in four copies, on the null backend and on real OpenGL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "core/Rand.h"
#include "gfx/ScrollManager.h"
#include "platform/Platform.h"
#include "world/game/BossToast.h"

namespace {

namespace fs = std::filesystem;

void BannerFrame(benchmark::State& state, BackendKind kind) {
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
    fs::path dir = fs::temp_directory_path() / "aldrene-bench-banner";
    Settings::configDir = dir.string();
    auto game = std::make_unique<Game1>();
    if (!GameToTitle::Run(*game)) {
        state.SkipWithError("the sample content did not load");
    } else {
        Game1::SetResolution(1920, 1080, 0);
        BossToast::active = true;
        BossToast::confirmedOkay = true;
        BossToast::needsTarg = false;
        BossToast::frame = 1.4f;   // held, with the shake and the brightening of its end
        BossToast::title = "The Warden";
        for (Vector2& w : BossToast::wisp) w = {Rand::GetRandomFloat(0, 640), Rand::GetRandomFloat(0, 360)};
        Platform::Device().SetRenderTarget(nullptr);
        for (auto _ : state) BossToast::Draw(Game1::mainEffect);
        state.counters["width"] = ScrollManager::screenSize.X;
    }
    BossToast::Reset();
    GameToTitle::Stop(game, dir);
}

void BM_BannerFrameNull(benchmark::State& s) { BannerFrame(s, BackendKind::Null); }
void BM_BannerFrameGl(benchmark::State& s) { BannerFrame(s, BackendKind::SdlGl); }

}  // namespace

BENCHMARK(BM_BannerFrameNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BannerFrameGl)->Unit(benchmark::kMicrosecond)->Iterations(50);
