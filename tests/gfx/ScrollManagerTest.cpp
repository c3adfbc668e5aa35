/*
 * Checks the mapping between world and screen positions at different layer depths and camera
 * zooms. A layer's size comes from canned values that depend on the zoom, so a test that changes
 * the zoom calls UpdateCannedValues before it asks for sizes or positions. Scroll, zoom and the
 * canned values are static state in ScrollManager, set up for a 1280 x 720 view before each test
 * and reset after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gfx/ScrollManager.h"

namespace {

struct ScrollFixture : ::testing::Test {
    void SetUp() override { ScrollManager::Init(nullptr, {1280, 720}); }
    void TearDown() override { ScrollManager::Reset(); }
};

}  // namespace

TEST_F(ScrollFixture, ScreenToWorldAndBackAtDepthsAndZooms) {
    // The list mixes depths that have a canned size of their own with ones between them or beyond
    // them, such as 1.5 and 30. The way there and back must agree on the size in both cases.
    const float depths[] = {1, 0, -1, -2, -4, 2, 4, 8, 12, 20, 1.5f, -0.5f, -6, 30};
    const float zooms[] = {-10, -11, -8, -25};
    const Vector2 worlds[] = {{0, 0}, {700, -700}, {-691, 14757.99f}, {3377, 4951}};
    for (float z : zooms) {
        ScrollManager::zoom = z;
        ScrollManager::scroll = {-691, 14757.99f};
        ScrollManager::UpdateCannedValues();
        for (float d : depths)
            for (Vector2 w : worlds) {
                Vector2 s = ScrollManager::GetScreenLoc(w, d);
                Vector2 back = ScrollManager::GetRealLoc(s, d);
                // The tolerance is 0.001 up to 1000 units and grows with the coordinate beyond
                // that. At 14757.99 it is about 0.015, as neighbouring floats there already lie
                // about 0.001 apart.
                EXPECT_NEAR(back.X, w.X, 1e-3 * std::max(1.f, std::fabs(w.X) / 1000)) << "zoom " << z << " depth " << d;
                EXPECT_NEAR(back.Y, w.Y, 1e-3 * std::max(1.f, std::fabs(w.Y) / 1000)) << "zoom " << z << " depth " << d;
            }
    }
}

TEST_F(ScrollFixture, SizesOfDepths) {
    // The play plane at the start zoom, in closed form.
    const float expect1 = 0.01f * 1280 / (2 * (1280.f / 720.f) * std::tan(std::numbers::pi_v<float> / 8) * 11);
    // At distance 11 a 45 degree view is 2 * tan(22.5 degrees) * 11 = 9.11 high and, at 16:9, 16.2
    // wide. The size is then 0.01 * 1280 / 16.2, about 0.79.
    EXPECT_NEAR(ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE], expect1, 1e-6);
    // Depths between the standard ones take the bucket's canned size.
    EXPECT_EQ(ScrollManager::GetSize(1.5f), ScrollManager::GetSize(2));
    // A depth between two buckets takes the one farther from zero: -0.5 goes to -1, 0.01 to 1, 13
    // to 20 and -3 to -4.
    EXPECT_EQ(ScrollManager::GetSize(-0.5f), ScrollManager::GetSize(-1));
    EXPECT_EQ(ScrollManager::GetSize(0.01f), ScrollManager::GetSize(1));
    EXPECT_EQ(ScrollManager::GetSize(13), ScrollManager::GetSize(20));
    EXPECT_EQ(ScrollManager::GetSize(-3), ScrollManager::GetSize(-4));
    EXPECT_NEAR(ScrollManager::GetSize(-6), ScrollManager::GetCannedSize(-6), 1e-6);
    // Farther layers are smaller; a more negative zoom shrinks every layer, and the far ones stay the smaller.
    EXPECT_GT(ScrollManager::GetSize(1), ScrollManager::GetSize(20));
    EXPECT_GT(ScrollManager::GetSize(-4), ScrollManager::GetSize(0));
    // Both sizes are kept from the start zoom, since UpdateCannedValues overwrites them.
    float near10 = ScrollManager::GetSize(1), far10 = ScrollManager::GetSize(20);
    ScrollManager::zoom = -20;
    ScrollManager::UpdateCannedValues();
    EXPECT_LT(ScrollManager::GetSize(1), near10);
    EXPECT_LT(ScrollManager::GetSize(20), far10);
    EXPECT_LT(ScrollManager::GetSize(20), ScrollManager::GetSize(1));
}

TEST_F(ScrollFixture, ScrollPointIsTheViewCentreOnEveryLayer) {
    ScrollManager::scroll = {500, 250};
    for (float d : {20.f, 1.f, -4.f}) {
        Vector2 s = ScrollManager::GetScreenLoc(Vector2{500, 250}, d);
        // The point's offset from the scroll is zero, so the layer's size drops out and half of
        // 1280 x 720 must come out exactly.
        EXPECT_EQ(s, Vector2(640, 360));
    }
    // A 3D point rises by its height; canned indices match their depths.
    EXPECT_EQ(ScrollManager::GetScreenLoc(Vector3{600, 300, 50}, 1), ScrollManager::GetScreenLoc(Vector2{600, 250}, 1));
    EXPECT_EQ(ScrollManager::GetScreenLocCanned({900, 0}, ScrollManager::DEPTH_EIGHT),
              ScrollManager::GetScreenLoc(Vector2{900, 0}, 8));
}
