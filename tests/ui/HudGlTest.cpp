// The in-game HUD on real OpenGL (SDL's offscreen driver): the HUD of a
// player is drawn over a plain scene and read back; its bars and counters
// change the pixels inside their boxes and leave the middle of the view alone.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <memory>

#include "world/character/CharMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/Settings.h"
#include "support/UiGlFixture.h"

namespace {

class HudGl : public fixture::UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        if (!Ready()) return;
        ConfigMgr::Reset();   // the HUD's look as a fresh configuration gives it
        PlayerMgr::Init();
        CharMgr::Reset();
        PlayerDraw::Reset();
    }
    void TearDown() override {
        if (!started) return;
        PlayerDraw::Reset();
        CharMgr::Reset();
        PlayerMgr::Reset();
        ConfigMgr::Reset();
        UiGlTest::TearDown();
    }

    // The scene (a flat grey) with or without the HUD, read back.
    std::vector<uint8_t> Frame(bool hud, int& w, int& h) {
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D target(w, h);
        Platform::Device().SetRenderTarget(&target);
        Platform::Device().Clear(Color{0.3f, 0.35f, 0.3f, 1});
        if (hud) {
            SpriteTools::BeginAlpha();
            PlayerDraw::Get(0).Draw();
            SpriteTools::End();
        }
        Platform::Device().SetRenderTarget(nullptr);
        return target.GetData();
    }

};

TEST_F(HudGl, BarsAndEmblemLandInTheirBoxes) {
    Player& p = PlayerMgr::player[0];
    p.active = true;
    p.charIdx = 0;
    Character& c = CharMgr::character[0];
    c.exists = true;
    c.hp = 60;   // of 100, the maximum of a character without a player
    c.stamina = 70;
    c.update.gHP = 60;   // settled: no trailing ghost fill
    c.update.gSP = 70;
    Settings::hudVis = Settings::HUD_VIS_NO_TRIM;   // the corner trim would tint every box
    int w = 0, h = 0;
    const std::vector<uint8_t> plain = Frame(false, w, h), withHud = Frame(true, w, h);
    ASSERT_EQ(plain.size(), withHud.size());
    if (const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR"); dir && *dir)
        stbi_write_png((std::string(dir) + "/hud.png").c_str(), w, h, 4, withHud.data(), w * 4);
    auto changed = [&](Rectangle r) {
        int n = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                n += std::abs(int(plain[i]) - int(withHud[i])) + std::abs(int(plain[i + 1]) - int(withHud[i + 1])) > 12;
            }
        return float(n) / float(r.Width * r.Height);
    };
    const float s = PlayerDraw::Get(0).scale;
    const int x = int(102 * s);
    const int hpLen = int(PlayerDraw::GetHealthBarLength(100) * s);
    EXPECT_GT(changed({x + 4, int(60 * s) + 2, int(hpLen * 0.5f), int(8 * s)}), 0.9f);    // the health fill
    EXPECT_GT(changed({x + 4, int(77 * s) + 2, 40, int(8 * s)}), 0.9f);                  // the stamina fill
    EXPECT_GT(changed({int(60 * s), int(62 * s), int(24 * s), int(24 * s)}), 0.5f);      // the emblem
    EXPECT_GT(changed({int(64 * s), h - int(104 * s), int(170 * s), int(24 * s)}), 0.5f);   // the currency box
    EXPECT_GT(changed({int(104 * s), int(126 * s), int(48 * s), int(48 * s)}), 0.5f);    // the loadout box
    EXPECT_EQ(changed({int(40 * s), int(126 * s), int(48 * s), int(48 * s)}), 0.f);      // one box only
    EXPECT_EQ(changed({w / 2 - 100, h / 2 - 100, 200, 200}), 0.f);                    // the world stays clear
    // The health fill is red: stronger in red than in green.
    const size_t i = (size_t(int(66 * s)) * w + x + 20) * 4;
    EXPECT_GT(int(withHud[i]), int(withHud[i + 1]) + 60);
}

}  // namespace
