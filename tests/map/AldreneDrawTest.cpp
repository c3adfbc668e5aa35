/*
 * Counts the sprites a single shrine puts out, to pin down when it is drawn and when it is hidden.
 * SetUp brings up the null platform, the scroll view and a one-cell sheet, then places the shrine;
 * each test moves or ages that shrine and asks SpritesDrawn for the count. The managers are
 * static, so TearDown resets them before the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "map/AldreneMgr.h"
#include "map/ScrollManager.h"
#include "map/WorldWriter.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"

namespace {

// A loaded "consumables" sheet holding the wayside statue's cell, and one
// wayside shrine near the view centre.
struct AldreneDrawFixture : ::testing::Test {
    NullVideo* video = nullptr;
    // The fixture owns this texture and the sheet holds only its bare pointer, so TearDown resets
    // Textures before freeing it.
    std::unique_ptr<Texture2D> picture;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        ASSERT_NE(video, nullptr);
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        ScrollManager::scroll = {1000, 500};

        Textures::SheetRecord sheet;
        sheet.name = "consumables";
        // Cell 71 is the last of 72, and the only one marked present.
        sheet.cells.resize(72);
        sheet.cells[71].present = true;
        sheet.cells[71].srcRect = {0, 0, 32, 32};
        WorldWriter::InstallCatalog({sheet});
        std::vector<uint8_t> px(64 * 64 * 4, 255);
        picture = CreateTextureAnyThread(64, 64, px.data());
        int idx = Textures::GetTextureIdx("consumables");
        ASSERT_GE(idx, 0);
        Textures::tex[idx]->texture = picture.get();
        Textures::tex[idx]->isLoaded = true;

        AldreneMgr::Reset();
        AldreneMgr::count = 1;
        Aldrene& a = AldreneMgr::aldrenes[0];
        a.shrine = true;
        a.loc = {1100, 520};
        // 100 px right of and 20 px below the scroll centre, well inside the view window.
        a.bottom = 20;
    }
    void TearDown() override {
        AldreneMgr::Reset();
        Textures::Reset();
        picture.reset();
        SpriteTools::Reset();
        ScrollManager::Reset();
        Platform::Shutdown();
    }

    int SpritesDrawn() {
        // Cleared on each call so an earlier count is not added in. Recording stays on until after
        // End, so sprites submitted as the batch closes are counted too.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        AldreneMgr::Draw(1);
        SpriteTools::End();
        video->recording = false;
        int n = 0;
        for (const auto& d : video->record)
            if (d.kind == NullVideo::RecordedDraw::Sprites)
                n += d.spriteCount;
        return n;
    }
};

}  // namespace

TEST_F(AldreneDrawFixture, StatueDrawsOnlyWithinTheViewWindow) {
    EXPECT_EQ(SpritesDrawn(), 1);
    // The window is strict: 1200 px across and 600 px down from the centre hide it.
    AldreneMgr::aldrenes[0].loc = {1000 + 1200, 500};
    EXPECT_EQ(SpritesDrawn(), 0);
    AldreneMgr::aldrenes[0].loc = {1000, 500 - 600};
    EXPECT_EQ(SpritesDrawn(), 0);
}

TEST_F(AldreneDrawFixture, ADesecrationFadesTheShrineOut) {
    Aldrene& a = AldreneMgr::aldrenes[0];
    a.creed = 3;
    a.claimFrame = 2;
    a.desecrationFrame = 3;   // 0.6 alpha left: still drawn
    EXPECT_GT(SpritesDrawn(), 0);
    a.desecrationFrame = 7;   // past 6 s the shrine is gone
    EXPECT_EQ(SpritesDrawn(), 0);
}
