// The boss banner's clock and camera flight, without a world: a hero stands
// ready, the clock runs at its three rates, and the projection flies out and back.
#include <gtest/gtest.h>

#include "world/character/CharMgr.h"
#include "world/game/CamMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"

namespace {

using GSM = GameStateManager;

struct BossToastTest : ::testing::Test {
    void SetUp() override {
        BossToast::Reset();
        ScrollManager::Reset();
        GameClock::frameTime = 1.f / 60;
    }
    void TearDown() override {
        BossToast::Reset();
        ScrollManager::Reset();
    }
};

// Seconds the confirmed clock takes from one value down to another.
float Seconds(float from, float to) {
    BossToast::active = true;
    BossToast::confirmedOkay = true;
    BossToast::frame = from;
    const float step = 1.f / 600;
    GameClock::frameTime = step;
    float t = 0;
    while (BossToast::active && BossToast::frame > to && t < 20) {
        BossToast::Update();
        t += step;
    }
    return t;
}

TEST_F(BossToastTest, ClockRunsFlyInHoldAndFlyBackAtTheirRates) {
    EXPECT_NEAR(Seconds(5, 4), 1 / 0.9f, 0.01f);
    EXPECT_NEAR(Seconds(4, 1), 3 / 0.615f, 0.01f);
    EXPECT_NEAR(Seconds(1, 0), 1, 0.01f);
    EXPECT_FALSE(BossToast::active) << "the banner ends at 0";
    EXPECT_TRUE(BossToast::confirmedOkay) << "the fight stays confirmed for the bar and the music";
}

// Unconfirmed, the clock stands still; with no main character in an arena the banner is called off.
TEST_F(BossToastTest, UnconfirmedItWaitsAndLeavingCancelsIt) {
    BossToast::active = true;
    BossToast::frame = 5;
    BossToast::Update();
    EXPECT_FALSE(BossToast::active);
    EXPECT_FALSE(BossToast::confirmedOkay);
    EXPECT_FLOAT_EQ(BossToast::frame, 5);
}

TEST_F(BossToastTest, TheFlightEasesOutHoldsAndReturns) {
    CamMgr cam;
    cam.originVec = {0, 0};
    cam.origZoom = -11;
    BossToast::destVec = {1000, -200};
    BossToast::destZoom = -5.2f;
    struct Case {
        float clock;
        Vector2 at;
        float zoom;
    } cases[] = {
        {5, {0, 0}, -11},               // no share of the move yet
        {2.5f, {1000, -200}, -5.2f},    // held on the boss
        {0.5f, {500, -100}, -8.1f},     // half way back along the cosine ease
        {0, {0, 0}, -11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        ScrollManager::scroll = {0, 0};
        ScrollManager::zoom = -11;
        BossToast::frame = c.clock;
        BossToast::UpdateScroll(cam);
        EXPECT_NEAR(ScrollManager::scroll.X, c.at.X, 0.5f);
        EXPECT_NEAR(ScrollManager::scroll.Y, c.at.Y, 0.5f);
        EXPECT_NEAR(ScrollManager::zoom, c.zoom, 0.01f);
    }
    // From 4.5 on the projection takes the whole of the eased target.
    ScrollManager::scroll = {0, 0};
    BossToast::frame = 4.5f;
    BossToast::UpdateScroll(cam);
    EXPECT_NEAR(ScrollManager::scroll.X, 500, 0.5f);
}

TEST_F(BossToastTest, FramedHeightByKind) {
    EXPECT_EQ(BossToast::FramedHeight("soldier", 120, false, 300), 120);
    EXPECT_EQ(BossToast::FramedHeight("giantkind", 120, true, 300), 300);
    EXPECT_EQ(BossToast::FramedHeight("dragon", 120, true, 300), 400);
    EXPECT_EQ(BossToast::FramedHeight("torturetree", 120, true, 300), 1200);
}

// A boss index that names no character leaves the banner as it was.
TEST_F(BossToastTest, SetWithoutABossChangesNothing) {
    CharMgr::Reset();
    CamMgr cam;
    BossToast::Set(-1, cam);
    BossToast::Set(5, cam);
    EXPECT_FALSE(BossToast::active);
    EXPECT_EQ(BossToast::bossIdx, -1);
}

}  // namespace
