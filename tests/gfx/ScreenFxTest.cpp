// The screen effects on the null backend: the blur's weights, blood stains,
// the weather, and the water and bloom passes of a playing frame of the
// sample game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "platform/Content.h"
#include "gfx/BloomComponent.h"
#include "gfx/CharEffects.h"
#include "world/map/MapBlood.h"
#include "gfx/RefractDraw.h"
#include "gfx/Water.h"
#include "world/map/DotsMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "support/ScenarioFixture.h"
#include "core/GameClock.h"

namespace {

using GSM = GameStateManager;

TEST(BloomWeights, FillExactlyTheShadersTapsAndSumToOne) {
    struct Case {
        int count;
        int pairs;   // weighted pairs either side of the centre
    };
    for (Case c : {Case{15, 7}, Case{7, 3}, Case{1, 0}, Case{8, 3}}) {
        std::vector<float> w;
        std::vector<Vector2> o;
        BloomComponent::ComputeGaussian(c.count, Vector2{1.f / 640, 0}, w, o);
        ASSERT_EQ(int(w.size()), c.count);
        ASSERT_EQ(int(o.size()), c.count);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.f), 1.f, 1e-5) << c.count;
        EXPECT_EQ(o[0].X, 0);
        for (int i = 0; i < c.pairs; i++) {
            EXPECT_FLOAT_EQ(o[size_t(2 * i + 1)].X, (2 * i + 1.5f) / 640) << c.count;
            EXPECT_FLOAT_EQ(o[size_t(2 * i + 2)].X, -(2 * i + 1.5f) / 640) << c.count;
            EXPECT_FLOAT_EQ(w[size_t(2 * i + 1)], w[size_t(2 * i + 2)]);
            EXPECT_GT(w[size_t(2 * i)], w[size_t(2 * i + 1)]) << "weights fall off from the centre";
        }
        if (c.count % 2 == 0) { EXPECT_EQ(w.back(), 0) << "an even count leaves its spare tap unweighted"; }
    }
    // G(x) = exp(-x^2 / 32) / sqrt(8 pi)
    EXPECT_NEAR(BloomComponent::Gaussian(2), std::exp(-4.f / 32) / std::sqrt(8 * 3.14159265f), 1e-6);
}

// A content folder without the bloom's effects: Init fails at the first one
// and names it, for the loader to stop start-up with.
TEST(BloomInit, AMissingEffectIsNamedForTheLoader) {
    ContentManager none("no-such-content");
    EXPECT_FALSE(BloomComponent::Init(&none));
    EXPECT_EQ(BloomComponent::initError, "missing asset \"fx/bloom/BloomExtract\"");
    BloomComponent::Reset();
}

TEST(Weather, EachKindMovesAsItsAreaSays) {
    ScrollManager::Init(nullptr, Vector2{1280, 720});
    Rand::Seed(3);
    DotsMgr d;
    d.rainAlpha = 1;
    d.Update(0.01f, Map::LAYER_TOMB);
    for (const auto& r : d.backRain) ASSERT_EQ(r.traj.Y, -1500) << "rain rises in the tomb";
    d.Update(0.01f, Map::LAYER_VILLAGE);
    for (const auto& r : d.foreRain) ASSERT_EQ(r.traj.Y, 1500);

    // Snow at the lake eases up toward -80 px/s at 40 px/s/s.
    d.snowAlpha = 1;
    for (auto& f : d.backFlake) {
        f.traj = {0, 0};
        f.frame = 1.52f;   // no tick of its clock in this step
    }
    d.Update(0.01f, Map::LAYER_LAKE);
    for (const auto& f : d.backFlake) ASSERT_NEAR(f.traj.Y, -0.4f, 1e-5);
    EXPECT_EQ(DotsMgr::SnowTargetSpeed(Map::LAYER_LAKE), -80);
    EXPECT_EQ(DotsMgr::SnowTargetSpeed(Map::LAYER_WELL), -280);
    EXPECT_EQ(DotsMgr::SnowTargetSpeed(Map::LAYER_OUTSIDE), 180);

    // A kind at alpha 0 stands still.
    d.snowAlpha = d.rainAlpha = 0;
    const Vector2 flake = d.backFlake[0].loc, drop = d.backRain[0].loc;
    const float life = d.backFlake[0].frame;
    d.Update(0.5f, Map::LAYER_OUTSIDE);
    EXPECT_EQ(d.backFlake[0].loc, flake);
    EXPECT_EQ(d.backFlake[0].frame, life);
    EXPECT_EQ(d.backRain[0].loc, drop);

    // The starry sky's shooting star flies at 1000 px/s.
    d.starFrame = 0;
    d.Update(0.001f, Map::LAYER_STARRY);
    const Vector2 from = d.starVec;
    d.Update(0.01f, Map::LAYER_STARRY);
    EXPECT_NEAR((d.starVec - from).Length(), 10, 1e-3);
    ScrollManager::Reset();
}

// The sample game at its title, then playing with the hero placed where a
// test wants it; loaded once per test (ctest runs each in a process of its own).
class SampleScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.RunToTitle()) << Loader::failMessage;
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        p = PlayerMgr::Get(0);
        hero = CharMgr::Get(p->charIdx);
        ASSERT_NE(hero, nullptr);
    }
    void PlaceHero(Vector2 at) {
        hero->loc = at;
        hero->traj = {0, 0};
        p->camMgr.SnapTo(*hero, 10);
        h.game->RunFrames(2);
    }
    // The draws of one frame.
    std::vector<NullVideo::RecordedDraw> RecordFrame() {
        h.video->record.clear();
        h.video->recording = true;
        h.game->RunFrames(1);
        h.video->recording = false;
        return h.video->record;
    }
    fixture::Harness h{fixture::Harness::SAMPLE};
    Player* p = nullptr;
    Character* hero = nullptr;
};

TEST_F(SampleScene, TheSeaHasItsSurfaceOnTheBeachAndNoneInTheHall) {
    PlaceHero({900, 14800});
    EXPECT_FLOAT_EQ(Water::waterLev, 14840);
    const uint32_t water = Water::waterTarg->Handle();
    const float y = Water::ScreenY();
    bool drawn = false;
    for (const auto& d : RecordFrame())
        if (d.kind == NullVideo::RecordedDraw::Sprites && d.texture == water) {
            drawn = true;
            EXPECT_NEAR(d.vertices[0].y, y, 1) << "the surface starts at the water line";
        }
    EXPECT_TRUE(drawn);

    PlaceHero({3377, 4951});
    EXPECT_EQ(Water::waterLev, -1);
    for (const auto& d : RecordFrame())
        EXPECT_NE(d.texture, water) << "no surface in the hall";
}

TEST_F(SampleScene, TheBloomTakesTheBlendedGrading) {
    PlaceHero({3377, 4951});
    RecordFrame();
    const int k = p->camMgr.curLayer;
    ASSERT_EQ(k, Map::LAYER_FORTRESS);
    const LayerTintData& d = LayerTintCatalog::Get(k);
    Effect* combine = BloomComponent::bloomCombineEffect;
    ASSERT_NE(combine, nullptr);
    EXPECT_FLOAT_EQ(combine->Parameters("BloomIntensity").values.at(0), d.bloomIntensity);
    EXPECT_FLOAT_EQ(combine->Parameters("BaseIntensity").values.at(0), d.bloomBase);
    EXPECT_FLOAT_EQ(combine->Parameters("darkBlur").values.at(0), d.darkBlur);
    EXPECT_FLOAT_EQ(combine->Parameters("BloomVignette").values.at(0), 0.5f);
    EXPECT_FLOAT_EQ(BloomComponent::bloomExtractEffect->Parameters("BloomThreshold").values.at(0),
                    d.bloomThreshhold);
    EXPECT_FLOAT_EQ(GlowMgr::alpha, d.lightMap);
    EXPECT_FLOAT_EQ(p->camMgr.dotsMgr.dotsAlpha, d.dotsAlpha);
    // The hall's torches lit the light target: the light map was composited.
    EXPECT_GT(GlowMgr::alpha, 0);
}

TEST_F(SampleScene, WithoutTheOptionalEffectsEveryPassStillDraws) {
    PlaceHero({900, 14800});
    const size_t withAll = RecordFrame().size();
    Game1::mainEffect = nullptr;
    Water::waterEffect = nullptr;
    MapBlood::mapBloodEffect = nullptr;
    RefractDraw::refractEffect = nullptr;
    GlowMgr::lightEffect = nullptr;
    LayerTintCatalog::gameParchEffect = nullptr;
    std::vector<std::string> passes;
    DrawTrace::Install([&](const char* s) { passes.push_back(s); });
    const auto plain = RecordFrame();
    DrawTrace::Remove();
    for (const char* pass : {"MapBlood.DrawBack", "MapBlood.DrawMid", "RefractDraw.Draw", "Water.Prepare",
                             "Water.Draw", "BloomComponent.Draw"})
        EXPECT_NE(std::find(passes.begin(), passes.end(), pass), passes.end()) << pass;
    // The same draws, only without effects.
    EXPECT_NEAR(double(plain.size()), double(withAll), double(withAll) * 0.1);
    for (const auto& d : plain)
        for (const char* gone : {"fx/water", "fx/mapblood", "fx/refract", "fx/main"}) EXPECT_NE(d.effect, gone);
}

TEST_F(SampleScene, AStainOnTheHallFloorFadesOverItsLastMoments) {
    PlaceHero({3377, 4951});   // the frames drew the hall's floor around the hero
    const int i = MapBlood::Add(hero->loc, 0);
    ASSERT_GE(i, 0);
    ASSERT_GE(MapBlood::bloodDrop[size_t(i)].floorIdx, 31);
    const uint32_t stains = MapBlood::bloodLayer[MapBlood::BLOOD_LAYER_MID].bloodTarg->Handle();
    // The stain's alpha in the frame's stain pass of the floor.
    auto alpha = [&](float life) {
        // The frame's update takes its 1/60 s off first.
        MapBlood::bloodDrop[size_t(i)].frame = life + 1.f / 60;
        float a = -1;
        for (const auto& d : RecordFrame())
            if (d.kind == NullVideo::RecordedDraw::Sprites && d.target == stains && !d.vertices.empty())
                a = d.vertices[0].a;
        return a;
    };
    h.game->RunFrames(1);
    EXPECT_NEAR(alpha(30), 0.35f, 0.01f);
    EXPECT_NEAR(alpha(0.2f), 0.2f, 0.01f);
    EXPECT_NEAR(alpha(0.05f), 0.05f, 0.01f);
}

}  // namespace
