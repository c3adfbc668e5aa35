/*
 * Draws small built worlds through Map::Draw and checks how many sprites reach the video device,
 * in which blend state and through which effect. DrawWorld installs solid pictures for the sheets
 * and passes the written map bytes through Map::Read. The fixture's tests then place the view with
 * ScrollManager, draw on the null backend while it records, and count sprites in the record. The
 * last test draws with OpenGL instead and measures pixels read back from a render target. Sheets,
 * sprite tools and scroll are static state, so they are reset before the platform shuts down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "world/map/MapFixture.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"

using namespace mapfix;

namespace {

// Installs a world's sheets as loaded (each sheet one solid picture) and reads
// its map as the game does.
struct DrawWorld {
    // Owns the textures; Textures::tex keeps only raw pointers to them, so that table must be
    // reset before this vector is cleared.
    std::vector<std::unique_ptr<Texture2D>> pictures;

    // Colours pair with sheets by catalogue position, and sheets past the end of the list become
    // white. The "chars" sheet is appended last, so it does not shift the positions of the world's
    // own sheets.
    bool Load(Map& map, const WorldDesc& w, const std::vector<Color>& colours = {}) {
        auto catalog = WorldWriter::BuildCatalog(w);
        Textures::SheetRecord chars;
        chars.name = "chars";
        chars.type = XTexture::TYPE_CHARACTER;
        chars.cells.resize(2);
        for (auto& c : chars.cells) {
            c.present = true;
            c.srcRect = {0, 0, 32, 16};
        }
        catalog.push_back(chars);
        WorldWriter::InstallCatalog(catalog);
        for (size_t i = 0; i < Textures::tex.size(); i++) {
            Color c = i < colours.size() ? colours[i] : Color::White();
            // Four bytes per pixel, 65536 in all; a channel of 1 becomes 255 and alpha is opaque
            // throughout.
            std::vector<uint8_t> px(256 * 64 * 4);
            for (size_t p = 0; p < px.size(); p += 4) {
                px[p] = uint8_t(c.R * 255);
                px[p + 1] = uint8_t(c.G * 255);
                px[p + 2] = uint8_t(c.B * 255);
                px[p + 3] = 255;
            }
            pictures.push_back(CreateTextureAnyThread(256, 64, px.data()));
            Textures::tex[i]->texture = pictures.back().get();
            Textures::tex[i]->isLoaded = true;
        }
        // The map comes from bytes in memory. The catalogue is installed first because the
        // segments name their sheets.
        RecordReader r(WorldWriter::WriteMap(w), "map/data/test.zax");
        return map.Read(r, LoadedSheetLookup());
    }
};

struct MapDrawFixture : ::testing::Test {
    NullVideo* video = nullptr;
    DrawWorld world;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        ASSERT_NE(video, nullptr);
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
    }
    // The order matters: the sheet table lets go of its raw pointers, then the pictures are freed
    // while the device still exists, and the platform goes last.
    void TearDown() override {
        Textures::Reset();
        world.pictures.clear();
        SpriteTools::Reset();
        ScrollManager::Reset();
        MapMgr::Reset();
        Platform::Shutdown();
    }

    // Sprites submitted by one draw of the given layers, by blend state.
    int Submitted(Map& map, int from, int to, const BlendState* blend = nullptr) {
        // Starts from an empty record, so counts from an earlier draw do not add up. The record
        // stays in place afterwards, which lets a test call Count again with another blend state
        // for the same draw.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginPMAlpha();
        map.Draw(from, to, nullptr, nullptr, 1, nullptr);
        SpriteTools::End();
        video->recording = false;
        return Count(blend);
    }
    // Adds up spriteCount instead of counting entries, since one recorded draw can hold several
    // sprites. A null blend counts sprites of every blend state.
    int Count(const BlendState* blend) const {
        int n = 0;
        for (const auto& d : video->record)
            if (d.kind == NullVideo::RecordedDraw::Sprites && (!blend || d.blend == *blend))
                n += d.spriteCount;
        return n;
    }
};

constexpr float CW = MapGrid::CHUNK_W, CH = MapGrid::CHUNK_H;

}  // namespace

// One plain sprite sits in the middle of each of the 81 chunks, so the number of sprites drawn
// equals the number of chunks visited.
TEST_F(MapDrawFixture, OnlyTheChunksAroundTheViewAreDrawn) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(400, 400);   // 9 x 9 chunks
    for (int cx = 0; cx < 9; cx++)
        for (int cy = 0; cy < 9; cy++)
            w.map.layers[5].push_back(MakeSeg(PLAIN, cx * CW + CW / 2, cy * CH + CH / 2));
    // Markers and character-sheet segments in the centre chunk are never drawn.
    for (int cell : {TRIGGER, WATER, AREA_MARKER})
        w.map.layers[5].push_back(MakeSeg(cell, 4 * CW + 100, 4 * CH + 100));
    w.map.layers[5].push_back(MakeSeg(0, 4 * CW + 200, 4 * CH + 100, "chars"));
    // A huge sprite whose origin lies two chunks away reaches over the view, but
    // its origin's chunk is not visited.
    Seg wide = MakeSeg(PLAIN, 6 * CW + 10, 4 * CH + CH / 2);
    // Column 6 is two to the right of the centre column 4. If that chunk were visited, the count
    // below would be higher than 9.
    wide.scaling = {400, 400};
    w.map.layers[5].push_back(wide);
    w.map.sequences.push_back(Sequence{});   // the trigger's sequence
    Map map;
    ASSERT_TRUE(world.Load(map, w));

    // Zoomed far out, the view reaches two chunks across in every direction.
    ScrollManager::zoom = -100;
    ScrollManager::scroll = {4 * CW + CW / 2, 4 * CH + CH / 2};
    ScrollManager::UpdateCannedValues();
    // Makes sure the limit comes from the chunk walk and not from the screen. From the middle of
    // chunk 4 the view passes the middles of chunks 2 and 6, so 5 x 5 sprites are in sight, yet
    // only the 3 x 3 around the centre may be drawn.
    ASSERT_GT(ScrollManager::halfScreenSize.X / ScrollManager::GetSize(1), 2 * CW);
    ASSERT_GT(ScrollManager::halfScreenSize.Y / ScrollManager::GetSize(1), 2 * CH);

    // No shader: plain alpha batches.
    EXPECT_EQ(Submitted(map, 5, 6, &BlendState::NonPremultiplied), 9);
    // Same record without a filter: an equal total shows that no sprite went out under another
    // blend state.
    EXPECT_EQ(Count(nullptr), 9);

    // At the grid's corner only the 2 x 2 chunks inside the grid remain.
    ScrollManager::scroll = {10, 10};
    // The view now lies in chunk 0,0, whose neighbours at -1 do not exist, which leaves columns 0
    // to 1 and rows 0 to 1.
    EXPECT_EQ(Submitted(map, 5, 6), 4);
}

TEST_F(MapDrawFixture, SpritesOffScreenAreCulledAndBoundsKept) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(100, 100);
    w.map.sequences.clear();
    w.map.layers[5].push_back(MakeSeg(PLAIN, 1600, 800));        // at the view centre
    w.map.layers[5].push_back(MakeSeg(PLAIN, 1600 + 1200, 800)); // off the right edge
    Seg wheelLike = MakeSeg(PLAIN, 1600, 800 - 700);              // above the top edge
    w.map.layers[5].push_back(wheelLike);
    Map map;
    ASSERT_TRUE(world.Load(map, w));
    ScrollManager::scroll = {1600, 800};
    ScrollManager::UpdateCannedValues();
    EXPECT_EQ(Submitted(map, 5, 6), 1);
    // hasVisRect follows the last draw: set for the sprite in view, clear for the one culled.
    EXPECT_TRUE(map.layer[5].seg[0].hasVisRect);
    EXPECT_FALSE(map.layer[5].seg[1].hasVisRect);
    // Moving the view brings the right-hand sprite in.
    ScrollManager::scroll = {2600, 800};
    // Still one, but the other one: the sprite at 2800 is now 200 from the centre, while the one
    // at 1600 is 1000 away and drops out.
    EXPECT_EQ(Submitted(map, 5, 6), 1);
    EXPECT_TRUE(map.layer[5].seg[1].hasVisRect);
}

TEST_F(MapDrawFixture, WaterwheelBaseDrawsFromAbove) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(100, 100);
    ScrollManager::scroll = {1600, 800};
    ScrollManager::UpdateCannedValues();
    // World height of the screen's top edge on the play plane. The view must be placed before this
    // is asked, so it happens ahead of building the map.
    const float top = ScrollManager::GetRealLoc({0, 0}, 1).Y;
    w.map.layers[5].push_back(MakeSeg(WATERWHEEL, 1600, top - 700));   // its origin above the screen
    w.map.layers[5].push_back(MakeSeg(PLAIN, 1600, top - 700));        // a plain sprite there is culled
    Map map;
    ASSERT_TRUE(world.Load(map, w));
    // The base turns with its twenty streaming drops and its lower copy.
    EXPECT_EQ(Submitted(map, 5, 6), 22);
    // The 22 sprites are the base, twenty drops and the lower copy, so the plain sprite added
    // none. The wheel's hasVisRect stays false although it was drawn, so a false value does not
    // prove that a segment drew nothing.
    EXPECT_FALSE(map.layer[5].seg[0].hasVisRect);
}

TEST_F(MapDrawFixture, WithAShaderLayersUsePremultipliedBatchesAndTheAlpha) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(100, 100);
    w.map.layers[3].push_back(MakeSeg(PLAIN, 1600, 800));
    w.map.layers[5].push_back(MakeSeg(WAVE, 1600, 800));   // drawn after its layer, still through the shader
    Map map;
    ASSERT_TRUE(world.Load(map, w));
    ScrollManager::scroll = {1600, 800};
    ScrollManager::UpdateCannedValues();
    // The uniform "a" is where the alpha given to Map::Draw must arrive.
    Effect grading("fx/grading", "uniform float a;\nvoid main() { fragColor = texture(Texture, vTexCoord) * vColor * a; }\n");
    // Recorded by hand because Submitted draws without an effect and with alpha 1.
    video->record.clear();
    video->recording = true;
    SpriteTools::BeginPMAlpha();
    map.Draw(0, 6, nullptr, &grading, 0.25f, nullptr);
    SpriteTools::End();
    int shaded = 0;
    for (const auto& d : video->record)
        if (d.kind == NullVideo::RecordedDraw::Sprites && d.effect == "fx/grading") {
            EXPECT_EQ(d.blend, BlendState::AlphaBlend);
            shaded += d.spriteCount;
        }
    EXPECT_EQ(shaded, 3);   // the plain sprite and the wave's two parts
    // Stops here if the parameter was never set, since the next line indexes its first value.
    ASSERT_EQ(grading.Parameters("a").values.size(), 1u);
    EXPECT_FLOAT_EQ(grading.Parameters("a").values[0], 0.25f);
}

TEST_F(MapDrawFixture, AdditiveListsHoldAt256PerLayer) {
    WorldDesc w = MakeWorld();
    w.SetGridSize(100, 100);
    w.map.sequences.clear();
    // 300 exceeds the 256 a list holds, so 44 must be dropped from each. The i % 20 spread keeps
    // them all close to the view centre, so culling cannot explain the loss.
    for (int i = 0; i < 300; i++) {
        w.map.layers[3].push_back(MakeSeg(FOG, 1600 + i % 20, 800));   // drawn in the layer's own additive pass
        w.map.layers[5].push_back(MakeSeg(FOG, 1600 + i % 20, 800));   // kept for the scene's additive pass
    }
    w.map.layers[5].push_back(MakeSeg(SWAY, 1600, 800));
    Map map;
    ASSERT_TRUE(world.Load(map, w));
    ScrollManager::scroll = {1600, 800};
    ScrollManager::UpdateCannedValues();

    EXPECT_EQ(Submitted(map, 3, 4, &BlendState::Additive), AdditveSegStruct::MAX_ADDITIVE_SEGS);
    // Layer 3 draws its own list and empties it within Map::Draw, so nothing is left over for a
    // later pass.
    EXPECT_EQ(map.additiveSegs[Map::ADDITIVE_SEG_ANY].totalAdditiveSegs, 0);

    EXPECT_EQ(Submitted(map, 5, 6, &BlendState::Additive), 0);
    EXPECT_EQ(Count(&BlendState::NonPremultiplied), 1);   // the swaying sprite
    // Layer 5 only collects: its fog is not drawn by Map::Draw and waits in this list until
    // DrawForeAdditives.
    EXPECT_EQ(map.additiveSegs[Map::ADDITIVE_SEG_O_MID].totalAdditiveSegs, 256);

    video->record.clear();
    video->recording = true;
    // MapMgr borrows the local map for this one call. The pointer is cleared right after, before
    // the map goes out of scope and TearDown resets MapMgr.
    MapMgr::map = &map;
    MapMgr::DrawForeAdditives(0);
    MapMgr::map = nullptr;
    EXPECT_EQ(Count(&BlendState::Additive), 256);
    // Drawing the list also empties it; otherwise the next frame would start with a full one.
    EXPECT_EQ(map.additiveSegs[Map::ADDITIVE_SEG_O_MID].totalAdditiveSegs, 0);
}

// Real OpenGL through SDL's offscreen driver: a deep layer moves less on screen
// than the play plane when the scroll moves.
TEST(MapDrawGl, DeepLayerScrollsSlowerThanThePlayPlane) {
    // Must be set before Platform::Init, because SDL picks its video driver when video is
    // initialised.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(BackendKind::SdlGl))
        GTEST_SKIP() << "no OpenGL context available";
    {
        // The inner scope destroys the map, the pictures and the render target while the OpenGL
        // context still exists; Shutdown follows outside it.
        SpriteTools::Init();
        const int W = 320, H = 180;
        ScrollManager::Init(&Platform::Device(), {float(W), float(H)});
        WorldDesc w;
        for (const char* name : {"red", "green"}) {
            WorldSheetDesc s;
            s.name = name;
            s.width = 256;
            s.cells.push_back(WorldCellDesc{"c", 16, 16, {8, 8}, 0});
            w.sheets.push_back(s);
        }
        w.SetGridSize(100, 100);
        // One sprite lies above the view centre and the other below it, so neither covers the
        // other and each colour can be measured alone.
        Seg deep = MakeSeg(0, 1600, 800 - 400, "red");
        deep.scaling = {10, 10};
        Seg play = MakeSeg(0, 1600, 800 + 200, "green");
        play.scaling = {10, 10};
        w.map.layers[0].push_back(deep);
        w.map.layers[5].push_back(play);
        Map map;
        DrawWorld dw;
        ASSERT_TRUE(dw.Load(map, w, {Color{1, 0, 0}, Color{0, 1, 0}}));
        RenderTarget2D target(W, H);

        // Draws the scene at one scroll position and gives the mean x of the red and of the green
        // pixels. Results leave through references because gtest's ASSERT macros need a function
        // returning void.
        auto centres = [&](float scrollX, float& redX, float& greenX) {
            ScrollManager::scroll = {scrollX, 800};
            ScrollManager::UpdateCannedValues();
            Platform::Device().SetRenderTarget(&target);
            Platform::Device().Clear(Color{0, 0, 0, 1});
            SpriteTools::BeginPMAlpha();
            map.Draw(0, 6, nullptr, nullptr, 1, nullptr);
            SpriteTools::End();
            Platform::Device().SetRenderTarget(nullptr);
            std::vector<uint8_t> px = target.GetData();
            double rs = 0, rn = 0, gs = 0, gn = 0;
            for (int y = 0; y < H; y++)
                for (int x = 0; x < W; x++) {
                    const uint8_t* p = &px[(size_t(y) * W + x) * 4];
                    // A pixel counts only when one channel is clearly dominant, so the black
                    // background and faint edge pixels are left out.
                    if (p[0] > 128 && p[1] < 64) { rs += x; rn++; }
                    if (p[1] > 128 && p[0] < 64) { gs += x; gn++; }
                }
            // Guards the divisions below against a colour that never appeared.
            ASSERT_GT(rn, 0);
            ASSERT_GT(gn, 0);
            redX = float(rs / rn);
            greenX = float(gs / gn);
        };
        float r0 = 0, g0 = 0, r1 = 0, g1 = 0;
        centres(1600, r0, g0);
        centres(1800, r1, g1);
        // Scrolling right moves the picture left, so first minus second is positive.
        float deepShift = r0 - r1, playShift = g0 - g1;
        EXPECT_GT(deepShift, 0);
        EXPECT_GT(playShift, deepShift * 2);
        // The scroll moved by 1800 - 1600 = 200 world units, scaled by the size at each layer's
        // depth: 1 for the play plane, 20 for layer 0. The tolerance is 1.5 pixels.
        EXPECT_NEAR(playShift, 200 * ScrollManager::GetSize(1), 1.5);
        EXPECT_NEAR(deepShift, 200 * ScrollManager::GetSize(20), 1.5);
        // This test does not use the fixture, so it repeats the same order itself: table first,
        // then pictures.
        Textures::Reset();
        dw.pictures.clear();
    }
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}
