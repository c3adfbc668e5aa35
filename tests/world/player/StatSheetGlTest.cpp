// The stat sheet on real OpenGL (SDL's offscreen driver): with the inventory
// open, its panel stands left of the inventory window, 240 px apart, over the
// black the frame was cleared to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace {

// The share of sampled pixels in a rectangle that are not black.
float LitShare(const std::vector<uint8_t>& d, int w, Rectangle r) {
    int lit = 0, all = 0;
    // Sampling stays 4 pixels inside the edges, so borders do not count, and takes one pixel in
    // nine to keep the loop short.
    for (int y = r.Y + 4; y < r.Y + r.Height - 4; y += 3)
        for (int x = r.X + 4; x < r.X + r.Width - 4; x += 3) {
            // Pixels are four bytes each in rows of w, so x 10, y 2 in a 1280 wide image starts at
            // byte (2560 + 10) * 4 = 10280.
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            all++;
            // A sum of the three colour bytes up to 30 still passes as black. A sample past the
            // end of the data counts in the total but not as lit.
            if (i + 3 < d.size() && d[i] + d[i + 1] + d[i + 2] > 30) lit++;
        }
    return all ? float(lit) / float(all) : 0;
}

}  // namespace

TEST(StatSheetGl, ThePanelStandsLeftOfTheInventoryWindow) {
    // SDL reads this variable when its video starts, so it has to be set before Platform::Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
    SpriteTools::Init();
    const int W = 1280, H = 720;
    ScrollManager::Init(&Platform::Device(), {float(W), float(H)});
    {
        // The inner block destroys the content manager and the render target before
        // Platform::Shutdown runs below.
        auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        FileMgr::content = nullptr;
        ASSERT_TRUE(InterfaceRender::Init(content.get()));
        ASSERT_TRUE(Text::Init(content.get()));
        PlayerMgr::Init();
        Player& p = PlayerMgr::player[0];
        p.playerInv.active = true;
        p.playerInv.alpha = 1;
        p.stats.active = true;
        p.stats.alpha = 1;
        const float scale = 0.85f;
        const Rectangle win = p.playerInv.WindowRect(scale);
        const Rectangle sheet = PlayerStats::PanelRect(
            Rectangle{win.X - int(5 * scale), win.Y, win.Width, win.Height}, scale, 240);

        auto target = std::make_unique<RenderTarget2D>(W, H);
        // Draws one frame into the target and returns its pixels. Only the inventory is drawn
        // here, so the sheet has to appear through that call.
        auto draw = [&] {
            GraphicsDevice& device = Platform::Device();
            device.SetRenderTarget(target.get());
            device.Clear(Color::Black());
            SpriteTools::BeginAlpha();
            p.playerInv.Draw(scale);
            SpriteTools::End();
            device.SetRenderTarget(nullptr);
            return target->GetData();
        };
        std::vector<uint8_t> d = draw();
        // The gap starts 20 pixels right of the sheet and ends 20 pixels left of the window, which
        // keeps edge pixels of both panels out of the sample.
        const Rectangle gap{sheet.X + sheet.Width + 20, win.Y + 20, win.X - sheet.X - sheet.Width - 40, 200};
        EXPECT_GT(LitShare(d, W, win), 0.5f) << "the inventory window";
        EXPECT_GT(LitShare(d, W, sheet), 0.5f) << "the sheet's panel";
        EXPECT_LT(LitShare(d, W, gap), 0.05f) << "the black between them";
        EXPECT_LT(sheet.X + sheet.Width, win.X);
        EXPECT_GT(sheet.X, 0) << "on screen";

        // Faded out, the sheet leaves its place black.
        p.stats.alpha = 0;
        d = draw();
        EXPECT_LT(LitShare(d, W, sheet), 0.05f);
        EXPECT_GT(LitShare(d, W, win), 0.5f);
        // Teardown runs roughly in reverse of the setup, with the platform last.
        PlayerMgr::Reset();
        Text::Reset();
        InterfaceRender::Reset();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}
