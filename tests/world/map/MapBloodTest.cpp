// Blood stains on the map: where gore may leave one, how many there can be,
// and how long they last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "core/Rand.h"
#include "gfx/ScrollManager.h"
#include "world/map/Map.h"
#include "world/map/MapBlood.h"
#include "world/map/MapMgr.h"

namespace {

class MapBloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScrollManager::Init(nullptr, Vector2{1280, 720});
        ScrollManager::scroll = {1000, 1000};
        ScrollManager::UpdateCannedValues();
        MapMgr::map = &map;
        MapBlood::Reset();
        for (auto& grid : map.bloodDrawable) std::fill(std::begin(grid), std::end(grid), true);
        Rand::Seed(7);
        GameClock::frameTime = 1.f / 60;
    }
    void TearDown() override {
        MapMgr::map = nullptr;
        MapBlood::Reset();
        ScrollManager::Reset();
    }
    Map map;
};

TEST_F(MapBloodTest, OneStainPerSpotAndNoneWhereTheMapDrewNothing) {
    const Vector2 at = ScrollManager::scroll;
    EXPECT_GE(MapBlood::Add(at, 0), 0);
    EXPECT_EQ(MapBlood::Add(at + Vector2{20, 20}, 0), -1) << "within sqrt(1500) px of a live stain";
    EXPECT_GE(MapBlood::Add(at + Vector2{40, 0}, 0), 0);
    EXPECT_EQ(MapBlood::LiveCount(), 2);

    // The view cell of a point 400 px left of the centre: nothing drew there.
    const Vector2 left = at - Vector2{400, 0};
    const Vector2 s = ScrollManager::GetScreenLoc(left, 1);
    const int cell = int(s.Y / 720 * 5) * 7 + int(s.X / 1280 * 7);
    map.bloodDrawable[0][cell] = map.bloodDrawable[1][cell] = false;
    EXPECT_EQ(MapBlood::Add(left, 0), -1);
    map.bloodDrawable[1][cell] = true;   // a wall behind: a wall stain only
    const int i = MapBlood::Add(left, 0);
    ASSERT_GE(i, 0);
    EXPECT_EQ(MapBlood::bloodDrop[size_t(i)].floorIdx, -1);
    EXPECT_GE(MapBlood::bloodDrop[size_t(i)].wallIdx, 23);
    EXPECT_LE(MapBlood::bloodDrop[size_t(i)].wallIdx, 30);

    // Gore beyond the view's edges leaves nothing (no cell of the grid is read).
    for (Vector2 far : {at + Vector2{5000, 0}, at - Vector2{0, 5000}, Vector2{NAN, 0}})
        EXPECT_EQ(MapBlood::Add(far, 0), -1);
}

TEST_F(MapBloodTest, The513thStainIsRefusedAndStainsLastSixtySeconds) {
    // Screen points 40 px apart lie farther apart than that in the world (its scale is below 1).
    ASSERT_LT(ScrollManager::GetSize(1), 1);
    auto world = [](float x, float y) { return ScrollManager::GetRealLoc(Vector2{x, y}, 1); };
    int added = 0;
    for (int y = 0; y < 17 && added < 512; y++)
        for (int x = 0; x < 31 && added < 512; x++)
            added += MapBlood::Add(world(20.f + x * 40, 20.f + y * 40), 0) >= 0 ? 1 : 0;
    ASSERT_EQ(added, 512);
    EXPECT_EQ(MapBlood::Add(world(1260, 700), 0), -1);

    GameClock::frameTime = 59.f;
    MapBlood::Update(nullptr);
    EXPECT_EQ(MapBlood::LiveCount(), 512);
    GameClock::frameTime = 1.01f;
    MapBlood::Update(nullptr);
    EXPECT_EQ(MapBlood::LiveCount(), 0);
}

}  // namespace
