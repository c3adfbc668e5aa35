// One HUD frame of two players sharing the screen, with text, on the null
// backend and on real OpenGL (SDL's offscreen driver).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "world/character/CharMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace {

// Set-up and tear-down both sit inside this function because both benchmarks call it, and the
// library may run each of them several times while it settles on an iteration count.
void HudFrame(benchmark::State& state, BackendKind kind) {
    // SDL reads this variable when its video side starts, so it must be set before Platform::Init.
    // The last argument replaces a value already in the environment.
    if (kind == BackendKind::SdlGl) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(kind)) {
        state.SkipWithError("no OpenGL context available");
        return;
    }
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    {
        // The content manager lives only in this block, so it is destroyed while the platform is
        // still up, ahead of Platform::Shutdown.
        auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        if (!Text::Init(content.get()) || !InterfaceRender::Init(content.get())) {
            state.SkipWithError("the sample font or interface art did not load");
        } else {
            SpriteTools::nullTex = content->LoadTexture("gfx/1x1");
            PlayerMgr::Init();
            CharMgr::Reset();
            GameStateManager::coopPlayerIdx = 1;
            for (int i = 0; i < 2; ++i) {
                // Player i is tied to character i, so both the HUD and the character slot must be
                // filled for the same index.
                PlayerMgr::player[i].active = true;
                PlayerMgr::player[i].charIdx = i;
                CharMgr::character[i].exists = true;
                CharMgr::character[i].hp = 0.7f;
                CharMgr::character[i].stamina = 60;
            }
            HUD::AddModalDialog(-1, "Saved", "Your progress is kept at every shrine you rest at.");
            const std::string line = "Press [a] to jump and [x] to strike";
            for (auto _ : state) {
                SpriteTools::BeginAlpha();
                for (int i = 0; i < 2; ++i) {
                    PlayerDraw::Get(i).Draw();
                    // A fresh copy on each pass keeps the [a] and [x] marks in line intact,
                    // whatever DrawText does to its argument. The copy is part of the measured
                    // time.
                    std::string text = line;
                    // x = 640 is the middle of the 1280 wide view; the two lines land at y = 600
                    // and y = 630.
                    Text::DrawText(text, Vector2{640, 600.f + 30 * i}, Color{1, 1, 1, 1}, 0.6f, Text::ALIGN_CENTER,
                                   PlayerMgr::ProfileOf(&PlayerMgr::player[i]), Text::REPLACE_ICONS_GAME);
                }
                SpriteTools::End();
                HUD::DrawModalDialog();
            }
            HUD::Reset();
            GameStateManager::coopPlayerIdx = -1;
            CharMgr::Reset();
            PlayerMgr::Reset();
            PlayerDraw::Reset();
            SpriteTools::nullTex = nullptr;
        }
        // Reached after a failed load as well as after a full run.
        Text::Reset();
        InterfaceRender::Reset();
        SpriteTools::Reset();
    }
    ScrollManager::Reset();
    Platform::Shutdown();
}

void BM_HudFrameTwoPlayersNull(benchmark::State& state) { HudFrame(state, BackendKind::Null); }
void BM_HudFrameTwoPlayersGl(benchmark::State& state) { HudFrame(state, BackendKind::SdlGl); }

BENCHMARK(BM_HudFrameTwoPlayersNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameTwoPlayersGl)->Unit(benchmark::kMicrosecond);

}  // namespace
