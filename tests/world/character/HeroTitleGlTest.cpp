// The title hero on real OpenGL (SDL's offscreen driver): the game runs to the
// title on the sample content, then the title scene is drawn with the camera
// on the hero and read back, with and without the hero and its armour.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"

namespace {

namespace fs = std::filesystem;
using GSM = GameStateManager;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Pixels whose colour differs from the other picture's by more than a trace,
    // inside [x0, x1) x [y0, y1).
    int Differing(const Picture& o, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); y++)
            for (int x = std::max(0, x0); x < std::min(w, x1); x++) {
                const uint8_t* a = &px[(size_t(y) * w + x) * 4];
                const uint8_t* b = &o.px[(size_t(y) * w + x) * 4];
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12)
                    n++;
            }
        return n;
    }
};

class HeroTitleGl : public GlTitleFixture {
protected:
    // 1280 x 720 still gives the hero thousands of pixels; below it the
    // title's screen-wide effects change more pixels than the hero does.
    HeroTitleGl() : GlTitleFixture("herogl", 1280, 720) {}

    Picture Frame(Vector2 at) {
        ScrollManager::scroll = at;
        ScrollManager::zoom = -10;
        ScrollManager::UpdateCannedValues();
        game->DrawMenu(nullptr, false);
        RenderTarget2D* scene = Game1::sceneTarg;
        return Picture{scene->Width, scene->Height, scene->GetData()};
    }
};

}  // namespace

TEST_F(HeroTitleGl, HeroStandsOnTheBeachInItsArmour) {
    Character* hero = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.playerIdx == 0) hero = &c;
    ASSERT_NE(hero, nullptr) << "the title scene adds a hero for player 0";
    EXPECT_GT(hero->loc.Y, 14000) << "the hero lands on the beach, not in the sky";
    ASSERT_TRUE(hero->equipment.active);

    const Vector2 at = hero->loc;
    // Body, armour and look sheets load on first use, on the loader thread.
    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { Frame(at); }));
    Picture with = Frame(at);
    hero->exists = false;
    Picture without = Frame(at);
    hero->exists = true;

    // The feet are at the view's centre; the body stands about 120 world px above them.
    const int cx = with.w / 2, cy = with.h / 2;
    const float s = ScrollManager::GetSize(0);
    auto box = [&](const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
        return a.Differing(b, cx + int(x0 * s), cy + int(y0 * s), cx + int(x1 * s), cy + int(y1 * s));
    };
    // Pixel counts were set on a 1920 x 1080 picture; they scale with its area.
    const float area = float(with.w) * float(with.h) / (1920.f * 1080.f);
    const int inside = box(with, without, -70, -150, 70, 10);
    const int outside = with.Differing(without, 0, 0, with.w, with.h) - inside;
    EXPECT_GT(inside, 1500 * area) << "the hero's silhouette is missing from its box";
    EXPECT_LT(outside, inside / 4) << "the hero draws far from where it stands";

    // Its armour pieces cover the torso cells: without them the chest changes.
    CharEquipment::EquippedLoot armor = hero->equipment.armor;
    hero->equipment.armor = {};
    Picture bare = Frame(at);
    hero->equipment.armor = armor;
    EXPECT_GT(box(with, bare, -40, -110, 40, -40), 300 * area);
}

// The sheets characters draw from share pages, so that a crowd draws in a few
// draw calls; the hero drawn from the pages matches the hero drawn from a
// texture of each sheet's own, to 2 levels per channel.
TEST_F(HeroTitleGl, HeroFromSharedPagesMatchesHeroFromItsOwnSheets) {
    Character* hero = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.playerIdx == 0) hero = &c;
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { Frame(hero->loc); }));

    // Only the characters, over black, into a target of the view's size.
    RenderTarget2D target(int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y));
    auto drawHero = [&] {
        Platform::Device().SetRenderTarget(&target);
        Platform::Device().Clear(Color{0, 0, 0, 1});
        SpriteTools::BeginAlpha();
        long long calls = SpriteBatch::drawCalls;
        CharMgr::Draw();
        SpriteTools::End();
        Platform::Device().SetRenderTarget(nullptr);
        return std::pair{target.GetData(), SpriteBatch::drawCalls - calls};
    };
    auto [paged, pagedCalls] = drawHero();

    // Each sheet on a page gets a texture of its own with the same pixels.
    std::vector<std::unique_ptr<Texture2D>> own;
    std::vector<std::pair<XTexture*, Texture2D*>> swapped;
    for (auto& sheet : Textures::tex) {
        Texture2D* t = sheet->GetTexture();
        if (!t || !t->Page()) continue;
        std::vector<uint8_t> px = t->GetData();
        ASSERT_EQ(px.size(), size_t(t->Width) * t->Height * 4) << sheet->name;
        own.push_back(std::make_unique<Texture2D>(t->Width, t->Height,
                                                  Platform::Video().CreateTexture(t->Width, t->Height, px.data())));
        swapped.push_back({sheet.get(), t});
        sheet->texture = own.back().get();
    }
    ASSERT_FALSE(swapped.empty()) << "no sheet lies on a shared page";
    auto [single, singleCalls] = drawHero();
    for (auto [sheet, t] : swapped) sheet->texture = t;

    EXPECT_LT(pagedCalls, singleCalls) << "the pages save no draw calls";
    ASSERT_EQ(paged.size(), single.size());
    int worst = 0, lit = 0;
    for (size_t i = 0; i < paged.size(); i++) {
        worst = std::max(worst, std::abs(int(paged[i]) - int(single[i])));
        if (i % 4 == 0 && paged[i] + paged[i + 1] + paged[i + 2] > 30) lit++;
    }
    EXPECT_GT(lit, 1000) << "the hero is not drawn";
    EXPECT_LE(worst, 2);
}
