#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/WorldWriter.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"

namespace {

// Loaded "consumables" and "aldrenes" sheets whose every cell is a distinct
// 4 x 4 square of a 64 x 64 picture, so a recorded sprite's texture
// coordinates tell which sheet and cell it came from; and one wayside shrine
// near the view centre.
struct AldreneDrawFixture : ::testing::Test {
    static constexpr int CELLS = 256, TEX = 64, CELL = 4;
    NullVideo* video = nullptr;
    std::vector<std::unique_ptr<Texture2D>> pictures;
    std::vector<std::pair<uint32_t, std::string>> handles;

    static Textures::SheetRecord Sheet(const char* name) {
        Textures::SheetRecord sheet;
        sheet.name = name;
        sheet.cells.resize(CELLS);
        for (int i = 0; i < CELLS; i++) {
            auto& c = sheet.cells[i];
            c.present = true;
            c.srcRect = {(i % 16) * CELL, (i / 16) * CELL, CELL, CELL};
            c.origin = {c.srcRect.X + 2.f, c.srcRect.Y + 2.f};
        }
        return sheet;
    }

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        ASSERT_NE(video, nullptr);
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        ScrollManager::scroll = {1000, 500};

        WorldWriter::InstallCatalog({Sheet("consumables"), Sheet(AldreneMgr::SHEET_NAME)});
        std::vector<uint8_t> px(TEX * TEX * 4, 255);
        for (const char* name : {"consumables", AldreneMgr::SHEET_NAME}) {
            pictures.push_back(CreateTextureAnyThread(TEX, TEX, px.data()));
            int idx = Textures::GetTextureIdx(name);
            ASSERT_EQ(Textures::tex[idx]->name, name);
            Textures::tex[idx]->texture = pictures.back().get();
            Textures::tex[idx]->isLoaded = true;
            handles.push_back({pictures.back()->Handle(), name});
        }

        AldreneMgr::Reset();
        AldreneMgr::count = 1;
        Aldrene& a = AldreneMgr::aldrenes[0];
        a.shrine = true;
        a.x = 17;
        a.y = 16;
        a.loc = {1100, 520};
        a.left = a.x - 12;
        a.right = a.x + 12;
        a.top = a.y - 12;
        a.bottom = 20;
    }
    void TearDown() override {
        AldreneMgr::Reset();
        Textures::Reset();
        pictures.clear();
        SpriteTools::Reset();
        ScrollManager::Reset();
        Platform::Shutdown();
    }

    // Every sprite one pass draws, as (sheet name, cell), in drawing order.
    template <class F> std::vector<std::pair<std::string, int>> Drawn(F&& pass) {
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        pass();
        SpriteTools::End();
        video->recording = false;
        std::vector<std::pair<std::string, int>> out;
        for (const auto& d : video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites)
                continue;
            std::string sheet = "?";
            for (const auto& [h, name] : handles)
                if (h == d.texture) sheet = name;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                float u = 1, v = 1;
                for (size_t k = q; k < q + 4; k++) {
                    u = std::min(u, d.vertices[k].u);
                    v = std::min(v, d.vertices[k].v);
                }
                const int col = int(u * TEX / CELL + 0.5f), row = int(v * TEX / CELL + 0.5f);
                out.push_back({sheet, row * 16 + col});
            }
        }
        return out;
    }
    std::vector<std::pair<std::string, int>> Drawn() {
        return Drawn([] { AldreneMgr::Draw(1); });
    }
    static bool Has(const std::vector<std::pair<std::string, int>>& drawn, const std::string& sheet, int cell) {
        return std::find(drawn.begin(), drawn.end(), std::make_pair(sheet, cell)) != drawn.end();
    }
};

}  // namespace

TEST_F(AldreneDrawFixture, StatueDrawsOnlyWithinTheViewWindow) {
    using Drawing = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Drawn(), (Drawing{{"consumables", 71}})) << "an unclaimed wayside shrine is its stone alone";
    // The window is strict: 1200 px across and 600 px down from the centre hide it.
    AldreneMgr::aldrenes[0].loc = {1000 + 1200, 500};
    EXPECT_TRUE(Drawn().empty());
    AldreneMgr::aldrenes[0].loc = {1000, 500 - 600};
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(AldreneDrawFixture, ADesecrationFadesTheShrineOut) {
    Aldrene& a = AldreneMgr::aldrenes[0];
    a.creed = 3;
    a.claimFrame = 2;
    a.desecrationFrame = 3;   // 0.6 alpha left: still drawn
    EXPECT_FALSE(Drawn().empty());
    a.desecrationFrame = 7;   // past 6 s the shrine is gone
    EXPECT_TRUE(Drawn().empty());
}

// A full Aldrene of the Three with a priest and a merchant: the idol is the
// statue, the claim glow, the hanging cloths, the architecture and the stalls
// all come from the shrine sheet's cells.
TEST_F(AldreneDrawFixture, AClaimedAldreneDrawsFromItsOwnSheet) {
    Aldrene& a = AldreneMgr::aldrenes[0];
    a.shrine = false;
    a.creed = 3;
    a.imgIdx = 72;
    a.claimFrame = 2;
    a.merchant = {Aldrene::MERCHANT_PRIEST, Aldrene::MERCHANT_MERCHANT, 0, 0};
    a.aldreneChar[0].settingAlpha = a.aldreneChar[1].settingAlpha = 1;

    const auto statue = Drawn();
    ASSERT_FALSE(statue.empty());
    EXPECT_EQ(statue.front(), std::make_pair(std::string("consumables"), 72)) << "the idol first";
    for (int cell : {0, 87, 88, 89, 82, 83})
        EXPECT_TRUE(Has(statue, AldreneMgr::SHEET_NAME, cell)) << cell;
    EXPECT_FALSE(Has(statue, AldreneMgr::SHEET_NAME, 86)) << "the altar stands in front of its priest";

    const auto fronts = Drawn([] { AldreneMgr::DrawFore(1); });
    EXPECT_EQ(std::set(fronts.begin(), fronts.end()),
              (std::set<std::pair<std::string, int>>{{AldreneMgr::SHEET_NAME, 86}, {AldreneMgr::SHEET_NAME, 84}}));

    const auto back = Drawn([] { AldreneMgr::DrawMapBack(1); });
    EXPECT_EQ(back.size(), 3u);
    for (int cell : {87, 88, 89})
        EXPECT_TRUE(Has(back, AldreneMgr::SHEET_NAME, cell)) << cell;

    // Unclaimed, the stalls fade with their settings and nothing of the creed shows.
    a.creed = 0;
    a.aldreneChar[0].settingAlpha = a.aldreneChar[1].settingAlpha = 0;
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Drawn([] { AldreneMgr::DrawMapBack(1); }).empty());
}
