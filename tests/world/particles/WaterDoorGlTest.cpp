// Real pixels on OpenGL (SDL's offscreen driver): the heat haze's green in the
// refraction map, and the guide door's black doorway beside its swung panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "GlSpritesFixture.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/glow/Glows.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "shell/Game1.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

class WaterDoorGl : public fixture::GlSpritesTest {
protected:
    static constexpr int SIZE = 128;
    WaterDoorGl() : GlSpritesTest({SIZE, SIZE}, true) {}
    // The RGB of a pixel of the target (rows from the top).
    static std::vector<int> At(const std::vector<uint8_t>& px, Vector2 p) {
        const size_t i = (size_t(p.Y) * SIZE + size_t(p.X)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

TEST_F(WaterDoorGl, HeatHazeDrawnIntoABlackRefractionMapShowsGreenOnly) {
    RenderTarget2D rt(SIZE, SIZE);
    const Vector2 mid = ScrollManager::GetRealLoc({SIZE / 2, SIZE / 2}, ScrollManager::PLAY_DEPTH);
    const int idx = PM::AddBackRefractParticle(PC::REFRACT_SMOKE, mid, {0, 0}, 1, 0, 0, -1);
    ASSERT_GE(idx, 0);
    PM::particleList[PM::BACK_REFRACT].particle[idx].frame = 0.4f;   // swelled in: alpha 0.64
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(0, 0, 0, 1));
    SpriteTools::BeginAdditive();
    PM::Draw(PM::BACK_REFRACT);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    const std::vector<int> c = At(rt.GetData(), {SIZE / 2, SIZE / 2});
    EXPECT_EQ(c[0], 0);
    EXPECT_NEAR(c[1], 163, 4);
    EXPECT_EQ(c[2], 0);
    // A young puff is not drawn yet.
    PM::particleList[PM::BACK_REFRACT].particle[idx].frame = 0.9f;
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(0, 0, 0, 1));
    SpriteTools::BeginAdditive();
    PM::Draw(PM::BACK_REFRACT);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    EXPECT_EQ(At(rt.GetData(), {SIZE / 2, SIZE / 2})[1], 0);
}

TEST_F(WaterDoorGl, AtTwoPointTwoSecondsLeftTheGuideDoorShowsABlackDoorwayBesideItsSwungPanel) {
    RenderTarget2D rt(SIZE, SIZE);
    const float d = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    ASSERT_GT(d, 0.f);
    // The doorway's foot at the middle of the bottom edge.
    const Vector2 foot{SIZE / 2.f, SIZE - 4.f};
    const Vector2 at = ScrollManager::GetRealLoc(foot, ScrollManager::PLAY_DEPTH);
    const int idx = PM::AddBackNormalParticle(PC::GUIDE_DOOR, at, {}, 1, 0, 0, -1);
    ASSERT_GE(idx, 0);
    PM::particleList[PM::BACK_NORMAL].particle[idx].frame = 2.2f;
    Platform::Device().SetRenderTarget(&rt);
    Platform::Device().Clear(Color(0.5f, 0.5f, 0.5f, 1));
    SpriteTools::BeginAlpha();
    PM::Draw(PM::BACK_NORMAL);
    SpriteTools::End();
    Platform::Device().SetRenderTarget(nullptr);
    const std::vector<uint8_t> px = rt.GetData();
    const float s = GuideDoor::Swing(2.2f);
    const float y = foot.Y - 85 * d;
    // The panel, narrowed to (1 - s) of the doorway at its left side, dark as it turns.
    const std::vector<int> panel = At(px, {foot.X - 50 * d + 50 * d * (1 - s) * 0.5f, y});
    EXPECT_NEAR(panel[0], int(255 * (1 - s)), 5);
    // Black through the open part of the doorway; the wall beside it untouched.
    const std::vector<int> open = At(px, {foot.X + 30 * d, y});
    EXPECT_EQ(open[0], 0);
    EXPECT_EQ(open[1], 0);
    const std::vector<int> wall = At(px, {std::min(float(SIZE - 1), foot.X + 60 * d), y});
    EXPECT_NEAR(wall[0], 128, 2);
}

}  // namespace
