#include <gtest/gtest.h>

#include <memory>

#include "world/character/CharMgr.h"
#include "world/game/CamMgr.h"
#include "world/game/QuakeManager.h"
#include "world/game/LogoRender.h"
#include "world/game/TitleScene.h"
#include "content/MonsterDef.h"
#include "support/SimHarness.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "gfx/ScrollManager.h"
#include "core/GameClock.h"
#include <algorithm>
#include <cmath>

namespace {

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
    EXPECT_FLOAT_EQ(cam.gScroll.X, 1200);
    EXPECT_FLOAT_EQ(cam.gScroll.Y, 400);
    ch->face = Character::FACE_LEFT;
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
    cam.curLayer = cam.prevLayer = from;
    float t = 0;
    const float step = 1.f / 1000;
    cam.UpdateArea(to, step);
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
    cam.UpdateArea(Map::LAYER_OUTSIDE, 0);
    EXPECT_EQ(cam.curLayer, Map::LAYER_OUTSIDE);
    EXPECT_NEAR(cam.layerTransitionFrame, 0.5f, 0.01f);
    EXPECT_NEAR(cam.indoors, 0.5f, 0.01f);
    for (int f = 0; f < 31; ++f) cam.UpdateArea(Map::LAYER_OUTSIDE, 1.f / 600);
    EXPECT_EQ(cam.prevLayer, Map::LAYER_OUTSIDE);
    EXPECT_FLOAT_EQ(cam.indoors, 0);
}

TEST(CamMgr, ArenaFramingWeightsBossAndCharacterOneToTwo) {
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
    cam.gScroll = {5000, 5000};
    cam.FrameArena(*ch, nullptr, nullptr, 0, Vector2{0, 0}, Vector2{800, 300}, z);
    EXPECT_FLOAT_EQ(cam.gScroll.X, 300);
    EXPECT_FLOAT_EQ(cam.gScroll.Y, 200);
}

TEST(CamMgr, CoopZoomOpensWithDistanceButNeverBelowFifteen) {
    struct {
        float apartX, apartY, zoom;
    } cases[] = {{200, 0, -11}, {400, 0, -12}, {0, 9 * 100.f / 16 * 4, -12}, {5000, 0, -15}, {0, 8000, -15}};
    for (auto& c : cases) {
        CamMgr cam;
        auto a = MakeChar({0, 0}, Character::FACE_RIGHT);
        auto b = MakeChar({c.apartX, c.apartY}, Character::FACE_RIGHT);
        float z = CamMgr::DEFAULT_ZOOM;
        cam.gScroll = a->loc;
        cam.FrameCoop(*a, *b, b->loc, z);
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
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.SetQuake(0.2f, {0, 0});   // weaker: kept as it was
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.SetQuake(5, {2500, 0});   // off the camera's rectangle
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.375f);
    cam.quake.Update(0.1f);
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.275f);
}

TEST(QuakeManager, ACoopShakeBetweenNonPlayersReachesTheMainCameraAtATenth) {
    PlayerMgr::Init();
    CamMgr& cam = PlayerMgr::player[0].camMgr;
    cam.tL = {-2000, -2000};
    cam.bR = {2000, 2000};
    QuakeManager::SetQuake(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.5f);
    cam.quake.quake = 0;
    GameStateManager::coopPlayerIdx = 1;
    QuakeManager::SetQuake(0.5f, {0, 0});
    EXPECT_FLOAT_EQ(cam.quake.quake, 0.05f);
    EXPECT_EQ(PlayerMgr::player[1].camMgr.quake.quake, 0);
    GameStateManager::coopPlayerIdx = -1;
    PlayerMgr::Reset();
}

}  // namespace

namespace {

struct CamPlayTest : ::testing::Test {
    void SetUp() override {
        PlayerMgr::Init();
        CharMgr::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        GameClock::frameTime = 1.f / 60;
        p = &PlayerMgr::player[0];
        p->active = true;
        p->charIdx = 3;
        ch = &CharMgr::character[3];
        ch->exists = true;
        ch->playerIdx = 0;
        ch->loc = {5000, 3000};
        ch->state = Character::STATE_GROUND;
        ch->face = Character::FACE_RIGHT;
        p->camMgr.scroll = ch->loc;
    }
    void TearDown() override {
        GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
        CharMgr::Reset();
        PlayerMgr::Reset();
        ScrollManager::Reset();
    }
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) p->camMgr.Update();
    }
    Player* p = nullptr;
    Character* ch = nullptr;
};

// In play the camera settles on the character with its look-ahead, hands its
// view to the projection and opens up to the default zoom.
TEST_F(CamPlayTest, SettlesAheadOfTheCharacter) {
    Run(600);
    const CamMgr& cam = p->camMgr;
    EXPECT_NEAR(cam.scroll.X, 5200, 1);
    EXPECT_NEAR(cam.scroll.Y, 2900, 1);
    EXPECT_NEAR(cam.zoom, CamMgr::DEFAULT_ZOOM, 0.01);
    EXPECT_EQ(ScrollManager::scroll, cam.scroll);
    EXPECT_LT(cam.tL.X, cam.scroll.X);
    EXPECT_GT(cam.bR.X, cam.scroll.X);

    p->playerInv.active = true;   // the inventory frames the character close up
    Run(600);
    EXPECT_NEAR(cam.scroll.X, 5060, 1);
    EXPECT_NEAR(cam.zoom, -4, 0.05);
}

// In an Aldrene the view keeps within 400 px of the statue and no further out
// than -8; a wayside shrine is centred, and its candles burn while it is being claimed.
TEST_F(CamPlayTest, AldrenesHoldTheView) {
    AldreneMgr::Reset();
    Aldrene& a = AldreneMgr::aldrenes[0];
    a.InitFromMarker(0, ch->loc - Vector2{400, 8}, "");
    AldreneMgr::count = 1;
    ch->loc.X -= 10;
    ch->face = Character::FACE_LEFT;
    Run(600);
    const CamMgr& cam = p->camMgr;
    EXPECT_NEAR(cam.scroll.X, ch->loc.X - 200, 1) << "the look-ahead as usual";
    EXPECT_NEAR(cam.zoom, -8, 0.01);
    EXPECT_FLOAT_EQ(cam.candleAlpha, 0);

    ch->face = Character::FACE_RIGHT;
    ch->loc.X = a.loc.X + 350;
    Run(600);
    EXPECT_NEAR(cam.scroll.X, a.loc.X + 400, 1) << "held within 400 px";

    a.InitFromMarker(0, a.loc - Vector2{0, 6.4f}, "shrine\ncreed iron");
    ch->loc.X = a.loc.X + 200;
    Run(600);
    EXPECT_NEAR(cam.scroll.X, a.loc.X, 1) << "a wayside shrine is centred";
    EXPECT_FLOAT_EQ(cam.candleAlpha, 0) << "lit long ago: no claim under way";
    // Its claim lights the candles while it runs, and they die down after.
    a.claimFrame = 0;
    Run(30);
    EXPECT_NEAR(cam.candleAlpha, 0.5f, 0.01f);
    a.claimFrame = 1;
    Run(15);
    EXPECT_NEAR(cam.candleAlpha, 0.25f, 0.01f);
    AldreneMgr::Reset();
}

// The shared view is the main camera's rectangle; a respawn snaps to the
// character with no blend.
TEST_F(CamPlayTest, ViewTestAndSnap) {
    Run(600);
    EXPECT_TRUE(CamMgr::IsInView(ch->loc, {200, 100}));
    EXPECT_FALSE(CamMgr::IsInView(ch->loc + Vector2{5000, 0}, {0, 0}));
    const CamMgr& cam = p->camMgr;
    EXPECT_FALSE(CamMgr::IsInView(Vector2{cam.bR.X - 150, ch->loc.Y}, {200, 100}));   // inside, but within the inset
    ch->loc = {9000, 1000};
    p->camMgr.curLayer = 4;
    p->camMgr.layerTransitionFrame = 0.5f;
    p->camMgr.SnapTo(*ch, 16);
    EXPECT_EQ(cam.scroll, (Vector2{9000, 900}));
    EXPECT_EQ(cam.curLayer, cam.prevLayer);
    EXPECT_EQ(cam.layerTransitionFrame, 0);
}

// A full shake throws the goal up to 550 px per axis, never further.
TEST_F(CamPlayTest, ShakeDisplacesTheGoalWithinReach) {
    Run(600);
    float most = 0;
    for (int f = 0; f < 200; ++f) {
        p->camMgr.quake.quake = 1.f + GameClock::frameTime;   // 1 after this frame's decay
        p->camMgr.Update();
        const Vector2 d = p->camMgr.gScroll - Vector2{5200, 2900};
        EXPECT_LE(std::fabs(d.X), 550.5f);
        EXPECT_LE(std::fabs(d.Y), 550.5f);
        most = std::max(most, std::fabs(d.X));
    }
    EXPECT_GT(most, 400);
}

}  // namespace

namespace {

// Two heroes facing right at x 5000 and 5100 share one goal: the mean of the
// two cameras' own goals (each 100 px ahead of its hero), not of the heroes.
TEST_F(CamPlayTest, CoopGoalIsTheMeanOfBothCamerasGoalsAndEachKeepsItsOwnView) {
    Player& q = PlayerMgr::player[1];
    q.active = true;
    q.charIdx = 4;
    Character& partner = CharMgr::character[4];
    partner.exists = true;
    partner.playerIdx = 1;
    partner.hp = 100;
    partner.loc = {5100, 3000};
    partner.state = Character::STATE_GROUND;
    partner.face = Character::FACE_RIGHT;
    ch->hp = 100;
    GameStateManager::coopPlayerIdx = 1;
    for (int f = 0; f < 600; ++f) {
        p->camMgr.Update();
        q.camMgr.Update();
    }
    EXPECT_NEAR(p->camMgr.gScroll.X, 5150, 0.5f);
    EXPECT_NEAR(q.camMgr.gScroll.X, 5150, 0.5f);
    EXPECT_NEAR(p->camMgr.gScroll.Y, 2900, 0.5f);

    // The partner's camera, thrown far off, measures its own view and leaves the projection alone.
    q.camMgr.scroll = {9000, 2900};
    const Vector2 mainTL = p->camMgr.tL;
    q.camMgr.Update();
    EXPECT_EQ(ScrollManager::scroll, p->camMgr.scroll);
    EXPECT_EQ(p->camMgr.tL, mainTL);
    EXPECT_LT(q.camMgr.tL.X, q.camMgr.scroll.X);
    EXPECT_GT(q.camMgr.bR.X, q.camMgr.scroll.X);
    EXPECT_GT(q.camMgr.tL.X, mainTL.X + 1000);
    EXPECT_FALSE(CamMgr::IsInView(q.camMgr.scroll, {0, 0})) << "not in the main view";
    GameStateManager::coopPlayerIdx = -1;
}

TEST_F(CamPlayTest, ZoomTargetsAndSituations) {
    Run(1);   // the projection takes the camera
    CamMgr& cam = p->camMgr;
    EXPECT_FLOAT_EQ(cam.ZoomTarget(*ch, 0), -11);
    ch->update.airJuggleFrame = 1;
    EXPECT_FLOAT_EQ(cam.ZoomTarget(*ch, 0), -9) << "+2 while juggled";
    ch->update.airJuggleFrame = 0;

    // Two heroes executing one another: both in view, close, at rate 2.
    Character& partner = CharMgr::character[4];
    partner.exists = true;
    partner.loc = ch->loc + Vector2{100, 0};
    partner.ID = 4;
    ch->ID = 3;
    partner.grabbingExe = 3;
    float z = -11;
    EXPECT_FLOAT_EQ(cam.FrameSituation(*ch, &partner, z), 2);
    EXPECT_EQ(cam.gScroll, (Vector2{5050, 2900}));
    EXPECT_FLOAT_EQ(z, -6);
    partner.grabbingExe = -1;
    z = -11;
    EXPECT_FLOAT_EQ(cam.FrameSituation(*ch, &partner, z), 3);
    EXPECT_FLOAT_EQ(z, -11);

    // "takehead": the camera holds, then from key frame 6 closes on the head.
    ch->anim.animName = "takehead";
    ch->anim.key = 2;
    cam.scroll = {4000, 2000};
    cam.FrameTakeHead(*ch, z);
    EXPECT_EQ(cam.gScroll, cam.scroll);
    EXPECT_FLOAT_EQ(z, -8);
    ch->anim.key = 6;
    ch->draw.drawCenter = ScrollManager::GetScreenLoc(Vector2{5000, 2950}, 0);
    cam.FrameTakeHead(*ch, z);
    EXPECT_NEAR(cam.gScroll.X, 5000, 0.5f);
    EXPECT_NEAR(cam.gScroll.Y, 2900, 0.5f);
    EXPECT_FLOAT_EQ(z, -6);
}

// Behind the title the camera sweeps across the title hero's spot: at every
// point of a full turn of the title clock the hero stands well inside the
// view and right of the menu wheel (the left quarter), on a wide view and on
// a narrow one, and the view still travels.
TEST_F(CamPlayTest, TheTitleCameraKeepsTheTitleHeroInView) {
    GameStateManager::gameState = GameStateManager::GAME_STATE_MENU_INTRO;
    const Vector2 feet{TitleScene::HERO_LOC.X, 14816};
    for (Vector2 view : {Vector2{1280, 720}, Vector2{1024, 768}}) {
        SCOPED_TRACE(view.X);
        ScrollManager::Init(nullptr, view);
        float left = 1e9f, right = -1e9f;
        for (float t = 0; t < 63; t += 0.25f) {
            LogoRender::frame = t;
            p->camMgr.Update();
            const Vector2 at = ScrollManager::GetScreenLoc(feet, ScrollManager::PLAY_DEPTH);
            ASSERT_GT(at.X, 0.3f * view.X) << "t " << t;
            ASSERT_LT(at.X, 0.85f * view.X) << "t " << t;
            ASSERT_GT(at.Y, 0.5f * view.Y) << "t " << t;
            ASSERT_LT(at.Y, 0.9f * view.Y) << "t " << t;
            left = std::min(left, at.X);
            right = std::max(right, at.X);
            if (t == 0) { EXPECT_GT(at.X, 0.75f * view.X) << "it starts toward the right edge"; }
        }
        EXPECT_GT(right - left, 0.4f * view.X) << "the view sweeps across the hero";
    }
    LogoRender::frame = 0;
    ScrollManager::Init(nullptr, {1280, 720});
}

// Holding a zombie (a creature of type 1) closes the view in over the holder and stops it.
TEST_F(CamPlayTest, GrabbingAZombieFramesTheHolder) {
    sim::SimHarness::LoadContent();
    const int soldier = CharMgr::AddCharacter("soldier", ch->loc + Vector2{40, 0}, 0, -1, Character::TEAM_BAD_GUYS);
    ASSERT_GE(soldier, 0);
    ASSERT_EQ(CharMgr::character[size_t(soldier)].GetDef()->creature, MonsterDef::CREATURE_ZOMBIE);
    ch->grabbing = soldier;
    ch->traj = {300, 0};
    CamMgr& cam = p->camMgr;
    EXPECT_FLOAT_EQ(cam.ZoomTarget(*ch, 0), -9) << "+1 grabbing, +1 for the zombie";
    EXPECT_EQ(cam.gScroll, (ch->loc + Vector2{0, -100}));
    EXPECT_EQ(ch->traj.X, 0);
}

}  // namespace
