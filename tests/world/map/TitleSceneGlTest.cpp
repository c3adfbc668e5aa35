// The title scene of the sample content on real OpenGL (SDL's offscreen
// driver): the whole game object runs to the title, then the scene and the map
// passes are drawn and read back. Set ALDRENE_SNAPSHOT_DIR to also write the
// title and two play views there as PNG files.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"
#include "world/game/LogoRender.h"
#include "world/game/TitleScene.h"
#include "gfx/SpriteTools.h"

namespace {

namespace fs = std::filesystem;
using GSM = GameStateManager;

// The title camera's centre and the two play views: the beach where a
// respawn lands and the fortress hall where a new game starts.
const Vector2 TITLE_VIEW{-691, 14757.99f}, BEACH_VIEW{900, 14700}, HALL_VIEW{3377, 4850};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;   // RGBA, top row first

    float Luma(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // Mean brightness of each column: a horizontal profile to match shifts on.
    std::vector<float> Profile() const {
        std::vector<float> out(w, 0);
        for (int x = 0; x < w; x++) {
            for (int y = 0; y < h; y++) out[x] += Luma(x, y);
            out[x] /= float(h);
        }
        return out;
    }
    float Spread() const {
        double sum = 0, sq = 0;
        const double n = double(w) * h;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                double l = Luma(x, y);
                sum += l;
                sq += l * l;
            }
        return float(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
    }
    size_t Colours() const {
        std::set<int> seen;
        for (size_t i = 0; i + 3 < px.size(); i += 4) seen.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
        return seen.size();
    }
    void Save(const std::string& name) const {
        const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR");
        if (!dir || !*dir) return;
        std::string path = (fs::path(dir) / name).string();
        stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
    }
};

// How far (in screen pixels, positive to the right) picture b's content lies
// from a's: the shift of b's column profile that best matches a's.
int BestShift(const Picture& a, const Picture& b, int maxShift) {
    std::vector<float> pa = a.Profile(), pb = b.Profile();
    int best = 0;
    double bestErr = 1e30;
    for (int s = -maxShift; s <= maxShift; s++) {
        double err = 0;
        int n = 0;
        for (int x = 0; x < a.w; x++) {
            int xb = x + s;
            if (xb < 0 || xb >= b.w) continue;
            err += (pa[x] - pb[xb]) * (pa[x] - pb[xb]);
            n++;
        }
        if (n > a.w / 3 && err / n < bestErr) {
            bestErr = err / n;
            best = s;
        }
    }
    return best;
}

class TitleSceneGl : public GlTitleFixture {
protected:
    TitleSceneGl() : GlTitleFixture("titlegl", 1280, 720) {}

    static void Look(Vector2 at) {
        ScrollManager::scroll = at;
        ScrollManager::zoom = -10;
        ScrollManager::UpdateCannedValues();
    }

    // The whole title scene as the frame shows it: the finished scene target,
    // which the last pass copies to the screen unchanged.
    Picture TitleFrame(Vector2 at) {
        Look(at);
        game->DrawMenu(nullptr, false);
        RenderTarget2D* scene = Game1::sceneTarg;
        Picture p{scene->Width, scene->Height, scene->GetData()};
        return p;
    }

    // Map layers [first, end) into a target of the view's size, over black.
    static Picture Layers(Vector2 at, std::initializer_list<std::pair<int, int>> ranges, bool background) {
        Look(at);
        RenderTarget2D target(int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y));
        Platform::Device().SetRenderTarget(&target);
        Platform::Device().Clear(Color{0, 0, 0, 1});
        SpriteTools::BeginPMAlpha();
        if (background) MapMgr::DrawBack(Game1::detailBloomTintEffect, 1, nullptr);
        for (auto [first, end] : ranges) {
            MapMgr::map->Draw(first, end, MapMgr::glowMgr, Game1::detailBloomTintEffect, 1, nullptr);
            if (first <= 5 && end > 5) MapMgr::map->DrawAdditives(5);
            if (first <= 15 && end > 15) MapMgr::map->DrawAdditives(15);
        }
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        Picture p{target.Width, target.Height, target.GetData()};
        return p;
    }
};

}  // namespace

TEST_F(TitleSceneGl, TitleShowsThePaintedWorld) {
    // The title camera sweeps across the title hero's spot on the beach.
    game->RunFrames(1);
    EXPECT_NEAR(ScrollManager::scroll.X, TitleScene::HERO_LOC.X, 701);
    EXPECT_NEAR(ScrollManager::scroll.Y, TITLE_VIEW.Y, 11);

    Picture frame = TitleFrame(TITLE_VIEW);
    ASSERT_GT(frame.w, 0);
    ASSERT_EQ(frame.px.size(), size_t(frame.w) * frame.h * 4);
    frame.Save("title.png");
    // Neither blank nor one colour, though the menu's veil mutes it: a painted
    // scene keeps light and shade and many hues.
    EXPECT_GT(frame.Spread(), 3.f);
    EXPECT_GT(frame.Colours(), 20u);

    // The world itself, without the title's veil: every depth band of the view
    // has something drawn (sky, far hills, the play plane, the foreground).
    Picture world = Layers(TITLE_VIEW, {{0, 11}}, true);
    world.Save("title-world.png");
    EXPECT_GT(world.Spread(), 8.f);
    for (auto [first, end] : {std::pair{0, 4}, {4, 6}, {6, 11}}) {
        Picture band = Layers(TITLE_VIEW, {{first, end}}, false);
        EXPECT_GT(band.Spread(), 2.f) << "layers " << first << "-" << end - 1 << " draw nothing at the title";
    }

    // The play views, for the eye: the beach, the hall, the armoury, the east
    // room and the cliff top at the foot of the shaft.
    if (std::getenv("ALDRENE_SNAPSHOT_DIR")) {
        Layers(BEACH_VIEW, {{0, 11}}, true).Save("beach.png");
        Layers(HALL_VIEW, {{11, 19}}, true).Save("hall.png");
        Layers({2500, 4700}, {{11, 19}}, true).Save("armoury.png");
        Layers({6300, 4700}, {{11, 19}}, true).Save("eastroom.png");
        Layers({6000, 14000}, {{0, 11}}, true).Save("clifftop.png");
    }
}

TEST_F(TitleSceneGl, DepthLayersMoveApartAsTheCameraMoves) {
    // Pan the title camera 200 px to the right: the play plane slides left by
    // its full scale, the deepest layer by far less.
    const float PAN = 200;
    const Vector2 b{TITLE_VIEW.X + PAN, TITLE_VIEW.Y};
    const int maxShift = int(ScrollManager::screenSize.X / 3);

    Picture deepA = Layers(TITLE_VIEW, {{0, 1}}, false), deepB = Layers(b, {{0, 1}}, false);
    Picture playA = Layers(TITLE_VIEW, {{5, 6}}, false), playB = Layers(b, {{5, 6}}, false);
    ASSERT_GT(deepA.Spread(), 2.f);
    ASSERT_GT(playA.Spread(), 2.f);
    const float deep = float(-BestShift(deepA, deepB, maxShift)), play = float(-BestShift(playA, playB, maxShift));

    Look(TITLE_VIEW);
    EXPECT_NEAR(play, PAN * ScrollManager::GetSize(1), 3);
    EXPECT_NEAR(deep, PAN * ScrollManager::GetSize(20), 3);
    EXPECT_GT(play, 2 * deep);
}

TEST_F(TitleSceneGl, TheLogoLeavesTheWorldInViewAroundIt) {
    // The logo fully shown and turned to its negative: where it draws nothing
    // (the left of the view, where the menu stands) the title shows the same
    // world as without the logo, and the scene as a whole is not washed out.
    const float frame = LogoRender::drawFrame, alpha = LogoRender::drawAlpha, shown = LogoRender::logoAlpha;
    LogoRender::drawFrame = 5;
    LogoRender::drawAlpha = 5;
    LogoRender::logoAlpha = 1;
    Look(TITLE_VIEW);
    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { game->DrawMenu(nullptr, true); }));
    LogoRender::logoAlpha = 0;
    game->DrawMenu(nullptr, true);
    Picture bare{Game1::sceneTarg->Width, Game1::sceneTarg->Height, Game1::sceneTarg->GetData()};
    LogoRender::logoAlpha = 1;
    game->DrawMenu(nullptr, true);
    Picture logo{Game1::sceneTarg->Width, Game1::sceneTarg->Height, Game1::sceneTarg->GetData()};
    LogoRender::drawFrame = frame;
    LogoRender::drawAlpha = alpha;
    LogoRender::logoAlpha = shown;
    logo.Save("title-logo.png");

    auto mean = [](const Picture& p, int x0, int x1) {
        double s = 0;
        for (int y = 0; y < p.h; y++)
            for (int x = x0; x < x1; x++) s += p.Luma(x, y);
        return s / (double(x1 - x0) * p.h);
    };
    const int w = bare.w;
    EXPECT_NEAR(mean(logo, w / 10, w / 4), mean(bare, w / 10, w / 4), 6) << "the logo veils the world beside it";
    EXPECT_LT(mean(logo, 0, w), mean(bare, 0, w) + 12) << "the logo washes the title out";
    EXPECT_GT(logo.Spread(), 3.f);
}
