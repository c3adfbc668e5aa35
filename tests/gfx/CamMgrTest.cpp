/*
 * Drives the camera directly with hand-placed characters and chosen time steps, then reads the
 * scroll goal, look-ahead, area blend, zoom and quake it arrives at. The camera tests build their
 * own CamMgr, so they share nothing, and the framing calls return the zoom through their last
 * argument. The QuakeManager test works on the static players and co-op index instead, and has to
 * put both back when it is done.
 */
#include <gtest/gtest.h>

#include <memory>

#include "character/CharMgr.h"
#include "gfx/CamMgr.h"
#include "gfx/QuakeManager.h"
#include "map/Map.h"
#include "player/PlayerMgr.h"
#include "shell/GameStateManager.h"

namespace {

// At this step 60 calls make one second, which is how the loop counts below are to be read.
constexpr float FT = 1.f / 60;

std::unique_ptr<Character> MakeChar(Vector2 loc, int face) {
    auto c = std::make_unique<Character>(0);
    c->exists = true;
    c->loc = loc;
    c->face = face;
    return c;
}

TEST(CamMgr, TurningAroundSwingsTheLookAheadOverTwoSeconds) {
    CamMgr cam;
    auto ch = MakeChar({1000, 500}, Character::FACE_RIGHT);
    for (int f = 0; f < 240; ++f) cam.UpdateLookAhead(*ch, FT, false);
    EXPECT_FLOAT_EQ(cam.xOut, 200);
    // The look-ahead adds 200 to the character's 1000, and the goal sits 100 above its Y of 500.
    EXPECT_FLOAT_EQ(cam.gScroll.X, 1200);
    EXPECT_FLOAT_EQ(cam.gScroll.Y, 400);
    ch->face = Character::FACE_LEFT;
    // From 200 to -200 is 400 px in 120 frames, so after the first 60 the look-ahead passes
    // through 0.
    for (int f = 0; f < 60; ++f) cam.UpdateLookAhead(*ch, FT, false);
    EXPECT_NEAR(cam.xOut, 0, 0.01);
    for (int f = 0; f < 60; ++f) cam.UpdateLookAhead(*ch, FT, false);
    EXPECT_NEAR(cam.xOut, -200, 0.01);
    for (int f = 0; f < 240; ++f) cam.UpdateLookAhead(*ch, FT, true);
    EXPECT_NEAR(cam.xOut, -100, 0.01);   // halved with a partner
}

// Seconds until a blend from one area kind to another ends.
float BlendTime(int from, int to) {
    CamMgr cam;
    // Equal layers mean no blend is running. A change sets curLayer at once, while prevLayer
    // follows only when the blend is over, which is what the loop waits for.
    cam.curLayer = cam.prevLayer = from;
    float t = 0;
    const float step = 1.f / 1000;
    cam.UpdateArea(to, step);
    // The 10 s cap turns a blend that never ends into a failed expectation instead of a hang.
    for (t = step; cam.prevLayer != to && t < 10; t += step) cam.UpdateArea(to, step);
    return t;
}

TEST(CamMgr, AreaBlendRates) {
    EXPECT_NEAR(BlendTime(Map::LAYER_OUTSIDE, Map::LAYER_DUNGEON), 0.1f, 0.002f);   // outdoor to indoor
    EXPECT_NEAR(BlendTime(Map::LAYER_OUTSIDE, Map::LAYER_FOREST), 1.f, 0.002f);     // outdoor to outdoor
    EXPECT_NEAR(BlendTime(Map::LAYER_OUTSIDE, Map::LAYER_STORMY), 4.f, 0.002f);
    EXPECT_NEAR(BlendTime(Map::LAYER_STORMY, Map::LAYER_FOREST), 4.f, 0.002f);

    // Turning back halfway runs the blend home from where it is.
    CamMgr cam;
    for (int f = 0; f < 30; ++f) cam.UpdateArea(Map::LAYER_DUNGEON, 1.f / 600);   // half of 0.1 s
    EXPECT_NEAR(cam.indoors, 0.5f, 0.01f);
    // A step of 0 turns the blend round without advancing it, so a jump in indoors at the turn
    // would show here.
    cam.UpdateArea(Map::LAYER_OUTSIDE, 0);
    EXPECT_EQ(cam.curLayer, Map::LAYER_OUTSIDE);
    EXPECT_NEAR(cam.layerTransitionFrame, 0.5f, 0.01f);
    EXPECT_NEAR(cam.indoors, 0.5f, 0.01f);
    // 30 steps cover the remaining 0.05 s; one more absorbs rounding.
    for (int f = 0; f < 31; ++f) cam.UpdateArea(Map::LAYER_OUTSIDE, 1.f / 600);
    EXPECT_EQ(cam.prevLayer, Map::LAYER_OUTSIDE);
    EXPECT_FLOAT_EQ(cam.indoors, 0);
}

TEST(CamMgr, ArenaFramingWeightsBossAndCharacterOneToTwo) {
    // The zoom falls by 1 for each 100 px between 300 and 700 and is held outside that: at 500 it
    // is -7 - 200 / 100 = -9.
    struct {
        float bossX, zoom;
    } cases[] = {{200, -7}, {300, -7}, {500, -9}, {700, -11}, {1500, -11}};
    for (auto& c : cases) {
        CamMgr cam;
        auto ch = MakeChar({0, 0}, Character::FACE_RIGHT);
        auto boss = MakeChar({c.bossX, 0}, Character::FACE_LEFT);
        boss->boss = true;
        const Character* bosses[] = {boss.get()};
        float z = CamMgr::DEFAULT_ZOOM;
        cam.gScroll = ch->loc;
        cam.FrameArena(*ch, nullptr, bosses, 1, Vector2{0, 0}, Vector2{10000, 10000}, z);
        EXPECT_NEAR(cam.gScroll.X, c.bossX / 3, 0.01) << c.bossX;
        EXPECT_NEAR(z, c.zoom, 0.01) << c.bossX;
    }
    // The goal stays inside the arena less its margins.
    CamMgr cam;
    auto ch = MakeChar({0, 0}, Character::FACE_RIGHT);
    float z = CamMgr::DEFAULT_ZOOM;
    // The goal starts far beyond the arena's corner at {800, 300}, so it has to be pulled back on
    // both axes.
    cam.gScroll = {5000, 5000};
    cam.FrameArena(*ch, nullptr, nullptr, 0, Vector2{0, 0}, Vector2{800, 300}, z);
    EXPECT_FLOAT_EQ(cam.gScroll.X, 300);
    EXPECT_FLOAT_EQ(cam.gScroll.Y, 200);
}

TEST(CamMgr, CoopZoomOpensWithDistanceButNeverBelowFifteen) {
    struct {
        // Height counts 16/9 as much as width: the third case is 225 px apart vertically, which
        // equals 400 px across and gives the same -12.
        float apartX, apartY, zoom;
    } cases[] = {{200, 0, -11}, {400, 0, -12}, {0, 9 * 100.f / 16 * 4, -12}, {5000, 0, -15}, {0, 8000, -15}};
    for (auto& c : cases) {
        CamMgr cam;
        auto a = MakeChar({0, 0}, Character::FACE_RIGHT);
        auto b = MakeChar({c.apartX, c.apartY}, Character::FACE_RIGHT);
        float z = CamMgr::DEFAULT_ZOOM;
        cam.FrameCoop(*a, *b, z);
        EXPECT_NEAR(z, c.zoom, 0.01) << c.apartX << "," << c.apartY;
        EXPECT_FLOAT_EQ(cam.gScroll.X, c.apartX / 2);
    }
}

TEST(CamMgr, QuakesWeakenWithDistanceAndKeepTheStrongest) {
    CamMgr cam;
    cam.tL = {-2000, -2000};
    cam.bR = {2000, 2000};
    cam.SetQuake(0.3f, {0, 0});
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.3f);
    cam.SetQuake(0.5f, {1000, 0});
    // At 1000 px from the centre 0.5 keeps three quarters, and 0.375 still beats the 0.3 already
    // running.
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.SetQuake(0.2f, {0, 0});   // weaker: kept as it was
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.SetQuake(5, {2500, 0});   // off the camera's rectangle
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.quake.Update(0.1f);
    // The shake fades by 1 per second: 0.375 less 0.1.
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.275f);
}

TEST(QuakeManager, ACoopShakeBetweenNonPlayersReachesTheMainCameraAtATenth) {
    PlayerMgr::Init();
    CamMgr& cam = PlayerMgr::player[0].camMgr;
    cam.tL = {-2000, -2000};
    cam.bR = {2000, 2000};
    QuakeManager::SetQuake(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.5f);
    // Without this the 0.5 still running would outrank the 0.05 expected next, as the stronger
    // shake is kept.
    cam.quake.quake = 0;
    GameStateManager::coopPlayerIdx = 1;
    QuakeManager::SetQuake(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.05f);
    EXPECT_EQ(PlayerMgr::player[1].camMgr.quake.quake, 0);
    // The index is static and would carry co-op into later tests.
    GameStateManager::coopPlayerIdx = -1;
    PlayerMgr::Reset();
}

}  // namespace
