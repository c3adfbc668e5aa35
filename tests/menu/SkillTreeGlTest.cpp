// The skill-tree screen on real OpenGL (SDL's offscreen driver): the sample
// tree drawn into its 590 x 520 target shows the start node and the link to
// its neighbour over the black it was cleared to; the whole screen drawn shows
// the stat sheet beside the tree, previewing the selected node in green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/ClassCatalog.h"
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
#include "support/SimHarness.h"

namespace {

struct Rgb {
    int r, g, b;
    bool Lit() const { return r + g + b > 30; }
};

Rgb At(const std::vector<uint8_t>& d, int w, int x, int y) {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return i + 3 < d.size() ? Rgb{d[i], d[i + 1], d[i + 2]} : Rgb{0, 0, 0};
}

// The share of sampled pixels in a rectangle that are lit, and the count of
// the sheet's green among all its pixels.
float LitShare(const std::vector<uint8_t>& d, int w, Rectangle r) {
    int lit = 0, all = 0;
    for (int y = r.Y + 4; y < r.Y + r.Height - 4; y += 3)
        for (int x = r.X + 4; x < r.X + r.Width - 4; x += 3, all++) lit += At(d, w, x, y).Lit();
    return all ? float(lit) / float(all) : 0;
}
int GreenPixels(const std::vector<uint8_t>& d, int w, Rectangle r) {
    int n = 0;
    for (int y = r.Y; y < r.Y + r.Height; y++)
        for (int x = r.X; x < r.X + r.Width; x++) {
            const Rgb c = At(d, w, x, y);
            n += c.g > 150 && c.r < c.g / 2 && c.b < c.g / 2;
        }
    return n;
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

// The tree screen as the statue opens it, for a knight with a hero in the
// world, drawn whole at 1280 x 720: the tree's panel in the middle, and the
// sheet 10 px right of it and 100 px lower. With strength selected the sheet
// shows its strength figure in green; back on a node the knight owns to its
// maximum it shows none.
TEST(SkillTreeGl, TheSheetBesideTheTreePreviewsTheSelectedNodeInGreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
    SpriteTools::Init();
    const int W = 1280, H = 720;
    {
        std::vector<std::string> rows(24, std::string(40, '.'));
        for (int y = 20; y < 24; y++) rows[size_t(y)] = std::string(40, '#');
        sim::SimHarness world(rows, sim::SimWorld::Feet(10, 20));
        ScrollManager::Init(&Platform::Device(), {float(W), float(H)});
        auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        FileMgr::content = nullptr;
        ASSERT_TRUE(InterfaceRender::Init(content.get()));
        ASSERT_TRUE(Text::Init(content.get()));
        ASSERT_TRUE(SkillTree::Init());
        ClassCatalog::Init();
        Player& p = world.ThePlayer();
        p.stats.classUnlocks = ClassCatalog::startingClass[ClassCatalog::CLASS_KNIGHT].startingSkill;
        p.stats.UpdateStats();
        auto* tree = p.dialogMenu.Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
        tree->Init(&p);
        p.dialogMenu.active = true;
        p.dialogMenu.curLev = DialogMenuMgr::LEVEL_SKILL_TREE;
        tree->alpha = 1;
        p.stats.active = true;
        auto target = std::make_unique<RenderTarget2D>(W, H);
        auto draw = [&](int node) {
            tree->selItem = node;
            tree->SelectedUpdate(&p);
            p.stats.Update(1);   // the sheet faded in on its first page
            tree->Prepare(&Platform::Device(), &p);
            GraphicsDevice& device = Platform::Device();
            device.SetRenderTarget(target.get());
            device.Clear(Color::Black());
            SpriteTools::BeginAlpha();
            tree->SelectedDraw(1, 1, 0, &p);
            SpriteTools::End();
            device.SetRenderTarget(nullptr);
            return target->GetData();
        };
        const int start = SkillTree::StartNode();
        const int strength = MenuSkillTree::FindNeighbour(start, 0, 1);
        ASSERT_EQ(SkillTree::GetNode(strength)->type, SkillTree::TYPE_STR);
        std::vector<uint8_t> d = draw(strength);
        const Rectangle panel = tree->PanelRect(&p, 1);
        const Rectangle sheet{panel.X + panel.Width + 10, panel.Y + 100, int(PlayerStats::SHEET_W),
                              int(PlayerStats::SHEET_H)};
        ASSERT_LE(sheet.X + sheet.Width, W);
        EXPECT_GT(LitShare(d, W, panel), 0.1f) << "the tree's panel";
        EXPECT_GT(LitShare(d, W, sheet), 0.5f) << "the sheet beside it";
        EXPECT_LT(LitShare(d, W, Rectangle{sheet.X + sheet.Width + 5, sheet.Y, W - sheet.X - sheet.Width - 10, 200}),
                  0.05f) << "black right of the sheet";
        EXPECT_GT(GreenPixels(d, W, sheet), 5) << "strength, one higher, in green";
        EXPECT_EQ(GreenPixels(d, W, panel), 0) << "the tree itself shows no sheet green";

        const int owned = p.stats.classUnlocks[0];
        ASSERT_GE(owned, 0);
        ASSERT_GE(p.stats.treeUnlocks[size_t(owned)], 0);
        d = draw(owned);
        EXPECT_GT(LitShare(d, W, sheet), 0.5f);
        EXPECT_EQ(GreenPixels(d, W, sheet), 0) << "a node the knight owns previews nothing";
        p.dialogMenu.Reset();
        SkillTree::Reset();
        Text::Reset();
        InterfaceRender::Reset();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}
