// The play plane in the fortress hall, drawn on the null backend: the hall's
// floor and walkway segments reach the screen through the middle map layer's
// pass, which lays them down over the hall's back wall before the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ScenarioFixture.h"
#include "world/character/CharMgr.h"
#include "world/map/MapBlood.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"

namespace {

using GSM = GameStateManager;
using Draw = NullVideo::RecordedDraw;

class PlayPlaneDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.RunToTitle()) << Loader::failMessage;
        p = &PlayerMgr::player[0];
        p->active = true;
        GSM::mainPlayerIdx = 0;
        const int idx = CharMgr::AddCharacter("hero", HERO, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
        ASSERT_GE(idx, 0);
        p->charIdx = idx;
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        p->camMgr.scroll = HERO;
        for (int i = 0; i < 120; ++i) p->camMgr.Update();
        ASSERT_FLOAT_EQ(p->camMgr.indoors, 1) << "the hall is indoors";
        const int sheet = Textures::GetTextureIdx("mapfortress");
        ASSERT_GE(sheet, 0);
        // The sheet streams in on first sight: draw until it is there.
        for (int i = 0; i < 600 && Textures::Get(sheet)->GetTexture() == nullptr; ++i) {
            h.game->RunFrames(1);
            Platform::DrainMainThreadQueue();
        }
        ASSERT_NE(Textures::Get(sheet)->GetTexture(), nullptr);
        fortress = Textures::Get(sheet)->GetTexture()->Handle();
    }
    void TearDown() override { DebugMgr::simpleDraw = false; }

    // One frame of the playing scene, recorded.
    std::vector<Draw> Frame() {
        ScrollManager::scroll = p->camMgr.scroll;
        ScrollManager::UpdateCannedValues();
        RenderTarget2D goal(int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y));
        h.video->record.clear();
        h.video->recording = true;
        h.game->DrawGame(p, &goal);
        h.video->recording = false;
        return h.video->record;
    }
    // Whether a sprite of the draw covers the screen point.
    static bool Covers(const Draw& d, Vector2 at) {
        for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
            float x0 = d.vertices[q].x, x1 = x0, y0 = d.vertices[q].y, y1 = y0;
            for (size_t k = q; k < q + 4; ++k) {
                x0 = std::min(x0, d.vertices[k].x), x1 = std::max(x1, d.vertices[k].x);
                y0 = std::min(y0, d.vertices[k].y), y1 = std::max(y1, d.vertices[k].y);
            }
            if (at.X >= x0 && at.X <= x1 && at.Y >= y0 && at.Y <= y1) return true;
        }
        return false;
    }
    // Whether a sprite of the fortress sheet covering the world point (on the
    // play plane) was drawn on the target.
    bool SheetSpriteAt(const std::vector<Draw>& frame, Vector2 world, uint32_t target) const {
        const Vector2 at = ScrollManager::GetScreenLoc(world, 1);
        for (const Draw& d : frame)
            if (d.kind == Draw::Sprites && d.target == target && d.texture == fortress && Covers(d, at)) return true;
        return false;
    }

    const Vector2 HERO{3700, 4951};   // in the hall, between the lift and the walkways
    fixture::Harness h{fixture::Harness::SAMPLE};
    Player* p = nullptr;
    uint32_t fortress = 0;
};

}  // namespace

// The floor under the hero and the two walkways above it (rows 143 and 149) are drawn into the middle layer's target, and that target is laid on
// the back target, over the back wall, before the characters.
TEST_F(PlayPlaneDraw, TheHallsFloorAndWalkwaysAreDrawnAndLaidOverTheBackWall) {
    std::vector<Draw> frame = Frame();
    const uint32_t mid = MapBlood::bloodLayer[MapBlood::BLOOD_LAYER_MID].mapBloodTarg->Handle();
    for (Vector2 world : {Vector2{HERO.X, 4976}, Vector2{4100, 143 * 32 + 6}, Vector2{3600, 149 * 32 + 6}})
        EXPECT_TRUE(SheetSpriteAt(frame, world, mid)) << world.X << "," << world.Y;
    // A point of the hall with no walkway is left clear for the wall behind.
    EXPECT_FALSE(SheetSpriteAt(frame, Vector2{3600, 146 * 32 + 16}, mid));

    // The back wall goes on the back target first, then the middle layer over it.
    const uint32_t back = Game1::backTarg->Handle();
    auto firstOnBack = [&](uint32_t texture) {
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i].kind == Draw::Sprites && frame[i].target == back && frame[i].texture == texture) return int(i);
        return -1;
    };
    const int wall = firstOnBack(fortress), laid = firstOnBack(mid);
    ASSERT_GE(laid, 0) << "the middle layer never reached the scene";
    EXPECT_LT(wall, laid);
}

// The simple debug drawing puts the play plane straight onto its scene.
TEST_F(PlayPlaneDraw, TheSimpleDrawingShowsTheFloorToo) {
    DebugMgr::simpleDraw = true;
    std::vector<Draw> frame = Frame();
    EXPECT_TRUE(SheetSpriteAt(frame, Vector2{HERO.X, 4976}, Game1::auxTarg->Handle()));
}
