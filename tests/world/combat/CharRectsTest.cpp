#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "world/combat/CharRects.h"
#include "world/combat/HitPoint.h"

namespace {

constexpr float TOL = 1e-3f;

struct RectsTest : ::testing::Test {
    CombatWorld world;
};

TEST_F(RectsTest, AGiantPushesOthersOutFromItsCentreLine) {
    world.Kind(CombatWorld::TROLL).giant = true;
    Character& giant = world.Place(0, CombatWorld::TROLL, {0, 0});
    giant.rects.total = 2;
    giant.rects.rect[0] = Rectangle{-100, -200, 100, 100};
    giant.rects.rect[1] = Rectangle{0, -120, 100, 100};
    Character& other = world.Place(1, CombatWorld::SOLDIER, {0, -30});
    struct Case {
        float x, want;
    };
    // Inside some square horizontally, and between its top - 10 and bottom + 100.
    for (Case k : {Case{0, 0}, Case{-99, -0.99f}, Case{50, 0.5f}, Case{-100, 0}, Case{150, 0}}) {
        other.loc.X = k.x;
        EXPECT_NEAR(giant.rects.CheckCol(other), k.want, TOL) << k.x;
    }
    other.loc = {50, -131};   // above the second square's top - 10, and not under the first
    EXPECT_NEAR(giant.rects.CheckCol(other), 0, TOL);
}

TEST_F(RectsTest, AGiantIsHitOnlyThroughItsSquares) {
    world.Kind(CombatWorld::TROLL).giant = true;
    Character& giant = world.Place(0, CombatWorld::TROLL, {0, 0});
    giant.rects.total = 0;
    EXPECT_FALSE(HitPoint::CheckPoint({0, -50}, giant, 0));   // no body cells: no squares
    giant.rects.total = 1;
    giant.rects.rect[0] = Rectangle{-50, -100, 100, 100};
    EXPECT_TRUE(HitPoint::CheckPoint({0, -50}, giant, 0));
    EXPECT_FALSE(HitPoint::CheckPoint({-50, -50}, giant, 0));   // the edge does not hit
    EXPECT_TRUE(HitPoint::CheckPoint({0, 15}, giant, 0));       // 16 px below the bottom still does
    EXPECT_FALSE(HitPoint::CheckPoint({0, -100}, giant, 0));
    EXPECT_TRUE(HitPoint::CheckPoint({0, -100}, giant, 4));     // a swing's height widens it
}

}  // namespace
