// Drawing the sample skill tree into the skill-tree screen's 590 x 520
// target, with the knight's class skills and pearls to spend, on the null
// backend and on real OpenGL (SDL's offscreen driver).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/SkillTree.h"
#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuSkillTree.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace {

// Shared body of both benchmarks, so they differ only in backend. Once the platform is up, a
// content failure skips the timing but still falls through to the resets below.
void DrawSampleTree(benchmark::State& state, BackendKind kind) {
    // SDL picks its video driver when video starts, so this has to precede Platform::Init.
    if (kind == BackendKind::SdlGl) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(kind)) {
        state.SkipWithError("no OpenGL context available");
        return;
    }
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    {
        auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        FileMgr::content = nullptr;
        // The chain stops at the first failure, so later parts may never be initialised when the
        // resets run.
        if (!Text::Init(content.get()) || !InterfaceRender::Init(content.get()) || !SkillTree::Init() ||
            !Textures::Init(content.get())) {
            state.SkipWithError("the sample content did not load");
        } else {
            XTexture* logo = Textures::Get(Textures::GetTextureIdx("logosegs"));
            // The result is dropped; the call comes before WaitForLoaders so that loading it may
            // set off is finished ahead of the timed loop.
            if (logo) logo->IsLoaded();
            Textures::WaitForLoaders();
            PlayerMgr::Init();
            Player& p = PlayerMgr::player[0];
            p.stats.classUnlocks = {0, 50};
            p.stats.treeUnlocks[17] = 2;
            // Follows the direct edits to the unlocks, and precedes UpdateCanUnlocks, which is
            // handed the same player.
            p.stats.UpdateStats();
            auto* tree = p.dialogMenu.Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
            tree->Init(&p);
            tree->UpdateCanUnlocks(&p);
            RenderTarget2D target(MenuSkillTree::TARGET_WIDTH, MenuSkillTree::TARGET_HEIGHT);
            GraphicsDevice& device = Platform::Device();
            for (auto _ : state) {
                // A fixed step makes the animation independent of real speed: 60 passes advance it
                // by one second.
                Map::UpdateDelta(1 / 60.f);
                p.skillTreeDraw.Update(1 / 60.f);
                device.SetRenderTarget(&target);
                device.Clear(Color::Black());
                p.skillTreeDraw.Draw(InterfaceRender::interfaceTex, logo, tree->selItem, p.stats, 3, tree->nodeCanUnlock);
                // Unbinds the target each pass, so the device no longer points at it when it is
                // destroyed at the end of this block.
                device.SetRenderTarget(nullptr);
            }
            PlayerMgr::Reset();
        }
        Textures::Reset();
        SkillTree::Reset();
        Text::Reset();
        InterfaceRender::Reset();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    // Comes last: the inner block has already destroyed the render target and content manager,
    // which must go while the device still exists.
    Platform::Shutdown();
}

void BM_SkillTreeDrawNull(benchmark::State& state) { DrawSampleTree(state, BackendKind::Null); }
void BM_SkillTreeDrawOpenGL(benchmark::State& state) { DrawSampleTree(state, BackendKind::SdlGl); }

BENCHMARK(BM_SkillTreeDrawNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkillTreeDrawOpenGL)->Unit(benchmark::kMicrosecond);

}  // namespace
