// The skill-tree screen's picture on real OpenGL (SDL's offscreen driver):
// the sample tree drawn into its 590 x 520 target shows the start node and
// the link to its neighbour over the black it was cleared to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/SkillTree.h"
#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuSkillTree.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace {

struct Rgb {
    int r, g, b;
    bool Lit() const { return r + g + b > 30; }
};

Rgb At(const std::vector<uint8_t>& d, int w, int x, int y) {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return i + 3 < d.size() ? Rgb{d[i], d[i + 1], d[i + 2]} : Rgb{0, 0, 0};
}

}  // namespace

TEST(SkillTreeGl, TheTreePictureShowsNodesAndLinks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    {
        auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        FileMgr::content = nullptr;
        ASSERT_TRUE(InterfaceRender::Init(content.get()));
        ASSERT_TRUE(Text::Init(content.get()));
        ASSERT_TRUE(SkillTree::Init());
        PlayerMgr::Init();
        Player& p = PlayerMgr::player[0];
        p.stats.classUnlocks = {0, 50};
        p.stats.UpdateStats();
        auto* tree = p.dialogMenu.Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
        tree->Init(&p);
        tree->Prepare(&Platform::Device(), &p);
        ASSERT_NE(tree->rTarg, nullptr);
        const std::vector<uint8_t> d = tree->rTarg->GetData();
        const int w = MenuSkillTree::TARGET_WIDTH, h = MenuSkillTree::TARGET_HEIGHT;
        int lit = 0;
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) lit += At(d, w, x, y).Lit();
        EXPECT_GT(lit, 200) << "the picture is not black";
        // The start node sits at the centre (the view looks at it); the link
        // to strength (260 above) runs through the point 130 above it.
        const float zoom = p.skillTreeDraw.zoom;
        EXPECT_TRUE(At(d, w, w / 2, h / 2).Lit()) << "the start node";
        EXPECT_TRUE(At(d, w, w / 2, h / 2 - int(130 * zoom)).Lit()) << "the link to its neighbour";
        PlayerMgr::Reset();
        SkillTree::Reset();
        Text::Reset();
        InterfaceRender::Reset();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}
