// The grading table and what it sets each frame: the main shader's values,
// the bloom's and the weather's, blended between two areas and raised by the
// passing looks. On the null backend with the built "fx/main".
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameConsole.h"
#include "gfx/BloomComponent.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "world/map/AldreneMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"

namespace {

using GSM = GameStateManager;
using LTC = LayerTintCatalog;

// Loads the main shader once per test and reads grades back from two places: the effect's
// parameters, and the static fields of BloomComponent and GlowMgr. Because the tables, timers and
// shrines are static too, they are reset around each test, while the player p is new with every
// fixture object.
class Grading : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body, but TearDown still runs; content is then
        // still null, and resetting a null unique_ptr does nothing.
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        content = std::make_unique<ContentManager>("Content");
        main = content->LoadEffect("fx/main");
        ASSERT_NE(main, nullptr);
        LTC::Reset();
        GSM::Reset();
        // Another static, set by hand: at 5 the lightning flash adds nothing, while 0.2 is its
        // full strength.
        MapMgr::lightningFrame = 5;
        p.camMgr = CamMgr{};
        p.charIdx = -1;
    }
    void TearDown() override {
        AldreneMgr::Reset();
        LTC::Reset();
        GSM::Reset();
        // The content manager goes before the backend it loaded its effects on. The raw pointer
        // main must not be used after this.
        content.reset();
        Platform::Shutdown();
    }
    // at() throws when a parameter has no values, which the test framework reports as a failure
    // instead of reading past the end.
    float Param(const char* name) { return main->Parameters(name).values.at(0); }
    // The area being entered comes first and the one being left second. t is the share of the
    // entered area, so at 0.25 the old one still counts for 0.75.
    void Grade(int cur, int prev, float t, Player* who) { LTC::PrepareMainEffect(main, cur, prev, t, who); }

    std::unique_ptr<ContentManager> content;
    Effect* main = nullptr;
    Player p;
};

TEST_F(Grading, HalfwayFromOutsideToDungeonBlendsEveryValue) {
    // With no player the passing looks drop out and only the two table rows are blended.
    Grade(Map::LAYER_DUNGEON, Map::LAYER_OUTSIDE, 0.5f, nullptr);
    EXPECT_NEAR(Param("gamma"), 0, 1e-6);
    for (const char* burn : {"burnR", "burnG", "burnB"}) EXPECT_NEAR(Param(burn), -0.5f, 1e-6) << burn;
    // Outside has 0.75 and the dungeon 0.75 x 1.306667 = 0.98, so halfway is 0.865.
    EXPECT_NEAR(Param("brite"), 0.75f * (1 + 1.306667f) / 2, 1e-5);
    EXPECT_NEAR(BloomComponent::bloomThreshhold, (0.2f + 0.5133333f) / 2, 1e-6);
    EXPECT_NEAR(BloomComponent::baseSat, 0.45f, 1e-6);
    EXPECT_NEAR(GlowMgr::alpha, 0.025f, 1e-6);
    // The light factor of the screen effects blends "darkens or not", not the strength.
    EXPECT_NEAR(BloomComponent::lightFac, 0.5f, 1e-6);
}

TEST_F(Grading, LevelUpRaisesBloomByItsTimer) {
    struct Case {
        float timer, rise;
    };
    // At 1.0 and 2.05 s the rise is the timer divided by 1.5, or 0.667 and 1.367; by 3.0 it has
    // dropped to 0.25, and at 4.0 and 5 it is gone. Intensity and saturation gain the same amount.
    // Each call has to start again from the table, or the rises would add up from case to case.
    for (Case k : {Case{2.05f, 2.05f / 1.5f}, Case{1.0f, 1 / 1.5f}, Case{3.0f, 0.25f}, Case{4.0f, 0}, Case{5, 0}}) {
        p.levelupFrame = k.timer;
        Grade(0, 0, 0, &p);
        EXPECT_NEAR(BloomComponent::bloomIntensity, 1.2f + k.rise, 1e-5) << "at " << k.timer << " s";
        EXPECT_NEAR(BloomComponent::bloomSat, 0.1f + k.rise, 1e-5) << "at " << k.timer << " s";
    }
}

TEST_F(Grading, PassingLooksOfRespawnFastTravelNewGameAndBossKill) {
    Grade(0, 0, 0, &p);   // "Outside" as it stands: gamma 0.1, sat 0.4, base 1, threshold 0.2
    // The expectations below are offsets from this 0.1, so the test stops here if the table's
    // value has changed.
    ASSERT_NEAR(Param("gamma"), 0.1f, 1e-6);

    p.respawnFrame = 0.5f;
    Grade(0, 0, 0, &p);
    EXPECT_NEAR(BloomComponent::bloomBase, 0.5f, 1e-6);
    EXPECT_NEAR(BloomComponent::bloomThreshhold, 0.2f, 1e-6);
    EXPECT_NEAR(Param("gamma"), 0.0f, 1e-6);
    EXPECT_NEAR(BloomComponent::baseSat, 0.3f, 1e-6);
    // Each timer goes back to 0 before the next look is tried; otherwise two looks would act on
    // the same values.
    p.respawnFrame = 0;

    // The two times lie equally far from 2 s and must give the same look, as the travel fades in
    // and out symmetrically.
    for (float t : {1.5f, 2.5f}) {   // half a second into and out of the travel
        p.fastTravelFrame = t;
        Grade(0, 0, 0, &p);
        EXPECT_NEAR(BloomComponent::bloomBase, 0.5f, 1e-6) << t;
        EXPECT_NEAR(Param("gamma"), 0.0f, 1e-6) << t;
    }
    p.fastTravelFrame = 3.5f;   // outside its window: no change
    Grade(0, 0, 0, &p);
    EXPECT_NEAR(BloomComponent::bloomBase, 1, 1e-6);
    p.fastTravelFrame = 0;

    GSM::newGameFrame = 0.5f;
    Grade(0, 0, 0, &p);
    EXPECT_NEAR(Param("gamma"), 0.1f + 0.6f, 1e-6);
    EXPECT_NEAR(BloomComponent::baseSat, 0.0f, 1e-6);
    GSM::newGameFrame = 0;

    GSM::flashingEndFrame = 2.5f;
    Grade(0, 0, 0, &p);
    EXPECT_NEAR(Param("gamma"), 0.1f + 0.15f, 1e-6);
    EXPECT_NEAR(Param("brite"), 0.75f + 0.25f, 1e-6);
}

TEST_F(Grading, LeavingAClaimedAldreneFadesItsLookOverTheTransition) {
    // PrepareMainEffect finds the shrine through the player's pAldrenIn, an index into this static
    // array, so slot 0 has to be filled and counted first.
    AldreneMgr::count = 1;
    Aldrene& a = AldreneMgr::aldrenes[0];
    a = Aldrene{};
    a.claimFrame = 0;   // c = 0.25: gamma - 0.225 w, saturation x (1 - 0.75 w)
    p.pAldrenIn = 0;
    p.camMgr.prevLayer = Map::LAYER_ALDRENE;
    p.camMgr.curLayer = Map::LAYER_OUTSIDE;
    float gammaAt[3];
    const float ts[3] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; i++) {
        const float t = ts[i];
        Grade(Map::LAYER_OUTSIDE, Map::LAYER_ALDRENE, t, &p);
        // The table's own gamma for the same blend. Subtracting it leaves the shrine's part alone,
        // which shrinks with the share of the area being left: at t = 0.25 it is -0.225 x 0.75 =
        // -0.16875.
        const float plain = LTC::Blend(0, 2, t, [](const LayerTintData& d) { return d.gamma; });
        gammaAt[i] = Param("gamma") - plain;
        EXPECT_NEAR(gammaAt[i], -0.225f * (1 - t), 1e-5) << t;
        EXPECT_EQ(p.pAldrenIn, 0) << "the shrine is remembered while the transition runs";
    }
    // Once the transition is over the look is gone and nothing is remembered.
    p.camMgr.prevLayer = Map::LAYER_OUTSIDE;
    // Grading writes to the player here: once prevLayer is no longer the shrine's area it sets
    // pAldrenIn to -1. Index 0 is a real shrine, so 0 could not stand for none.
    Grade(0, 0, 0, &p);
    EXPECT_NEAR(Param("gamma"), 0.1f, 1e-6);
    EXPECT_EQ(p.pAldrenIn, -1);
}

TEST_F(Grading, MenuLook) {
    // The menu takes no area, blend or player, so its values are fixed. It has to set the bloom
    // and glow fields itself, since they are static and would otherwise keep the last world
    // frame's grade.
    LTC::PrepareMenuEffect(main);
    EXPECT_FLOAT_EQ(Param("gamma"), 0.1f);
    EXPECT_FLOAT_EQ(Param("kcube"), 0.05f);
    EXPECT_FLOAT_EQ(Param("burnR"), 0);
    EXPECT_FLOAT_EQ(Param("brite"), 1);
    EXPECT_FLOAT_EQ(BloomComponent::bloomThreshhold, 0.1f);
    EXPECT_FLOAT_EQ(BloomComponent::bloomSat, 0);
    EXPECT_FLOAT_EQ(BloomComponent::baseSat, 0);
    EXPECT_FLOAT_EQ(BloomComponent::bloomVignette, 2);
    EXPECT_FLOAT_EQ(BloomComponent::lightFac, 0);
    EXPECT_FLOAT_EQ(GlowMgr::alpha, 0);
}

TEST_F(Grading, LayerTintTakesLightningAndTheScarecrowByLayer) {
    Effect* layerFx = content->LoadEffect("fx/bloomtintgrain");
    ASSERT_NE(layerFx, nullptr);
    auto value = [&](const char* n) { return layerFx->Parameters(n).values.at(0); };
    // With both areas the same, the expected values come from one table row and no blend enters
    // into them.
    p.camMgr.curLayer = p.camMgr.prevLayer = Map::LAYER_STORMY;
    const LayerTintData& stormy = LTC::Get(Map::LAYER_STORMY);
    MapMgr::lightningFrame = 0.2f;   // the flash at full strength
    struct Case {
        int layer;
        float k;
    };
    // k is how strongly a layer takes the flash. For red, layer 3 gains 0.5 x 0.2 = 0.1, while
    // layer 7 gains the full 0.5.
    for (Case c : {Case{0, 0.5f}, Case{3, 0.2f}, Case{4, 0.1f}, Case{7, 1}}) {
        LTC::SetBloomTint(layerFx, c.layer, 1, &p);
        const LayerTintLayer& l = stormy.layerTintLayer[size_t(c.layer)];
        EXPECT_NEAR(value("r"), l.r + 0.5f * c.k, 1e-5) << c.layer;
        EXPECT_NEAR(value("sat"), l.sat * 0.5f * c.k, 1e-5) << c.layer;
    }
    // The flash is put out again so that the change in green below comes from the scarecrow alone.
    MapMgr::lightningFrame = 5;
    p.camMgr.scarecrowfreak = 0.5f;
    // The layers have other weights here than for the flash: layer 3 now has 0.8, so its green is
    // multiplied by 1 - 0.5 x 0.8 = 0.6.
    for (Case c : {Case{0, 1}, Case{2, 0.9f}, Case{3, 0.8f}, Case{4, 0.7f}, Case{13, 0.95f}, Case{6, 1}}) {
        LTC::SetBloomTint(layerFx, c.layer, 1, &p);
        const LayerTintLayer& l = stormy.layerTintLayer[size_t(c.layer)];
        EXPECT_NEAR(value("g"), l.g * (1 - 0.5f * c.k), 1e-5) << c.layer;
    }
}

TEST(GradingTable, IndoorFlagsAndNamesOfAll27Kinds) {
    // The position in all three arrays is the kind number: "Village" at 5 is the "kind 5" the
    // editor test finds in its file. A kind inserted before the end would shift every later row.
    const char* names[27] = {"Outside", "Dungeon", "Aldrene", "Fortress", "Forest", "Village", "ShipIn",
                             "ShipOut", "Dark Cave", "Red Dungeon", "Blue Cave", "Swamp", "Stormy", "Dome",
                             "Ruins", "Lake", "Darkwoods", "Pyramid", "Mine", "Lab", "Tomb", "Palace",
                             "Inner Palace", "Well", "Inner Dungeon", "Rescued", "Starry"};
    const bool indoors[27] = {false, true, true,  true, false, false, true,  false, true,
                              true,  true, false, false, true, true,  false, false, true,
                              true,  true, false, true, false, true,  false, false, false};
    // The light map does not follow the indoor flag: Forest is outdoors with 0.01, and Aldrene is
    // indoors with 0.
    const float lightMap[27] = {0, 0.05f, 0, 0.02f, 0.01f, 0.006666667f, 0.04666667f, 0, 0.5f,
                                0.05f, 0.04666667f, 0.05f, 0.1f, 0.1f, 0.1f, 0, 0.05f, 0.1f,
                                0.2f, 0.05f, 0.05f, 0, 0.35f, 0.1f, 0.06666667f, 0, 0.01f};
    LTC::Reset();
    for (int k = 0; k < 27; k++) {
        const LayerTintData& d = LTC::Get(k);
        EXPECT_EQ(d.name, names[k]);
        EXPECT_EQ(d.indoors, indoors[k]) << names[k];
        EXPECT_EQ(LTC::GetIndoorf(k), indoors[k] ? 1.f : 0.f) << names[k];
        EXPECT_FLOAT_EQ(LTC::GetLightMap(k), lightMap[k]) << names[k];
        EXPECT_EQ(d.pA, 0) << names[k];
    }
}

TEST(GradingTable, AKindOutsideTheTableGradesAsOutsideWithOneLine) {
    LTC::Reset();
    GameConsole::StartCapture();
    // Comparing addresses shows that an unknown kind gets row 0 itself and not a copy. Three calls
    // with two different bad numbers must leave two lines, as the repeated 27 is reported only
    // once.
    for (int k : {27, 27, -5}) EXPECT_EQ(&LTC::Get(k), &LTC::Get(0));
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

TEST(GradingTable, EditorWritesTheTableBesideTheConfigurationAndReportsAFailure) {
    LTC::Reset();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "grading-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    LTC::tablePath = dir + "/layertints.txt";
    LTC::BeginWorkingLayerTint(Map::LAYER_VILLAGE);
    EXPECT_TRUE(LTC::EndWorkingLayerTint());
    std::ifstream in(LTC::tablePath);
    // The extra parentheses round the first iterator keep this from being parsed as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("kind 5 \"Village\""), std::string::npos);
    EXPECT_NE(text.find("rainAlpha 0.6"), std::string::npos);

    // The parent folders do not exist and are not created on saving, so the write fails; it must
    // return false and log a single line.
    LTC::tablePath = dir + "/missing/folder/layertints.txt";
    GameConsole::StartCapture();
    EXPECT_FALSE(LTC::EndWorkingLayerTint());
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    std::filesystem::remove_all(dir);
    LTC::Reset();
}

}  // namespace

namespace {

// The weapon-gore shader's gradient by weapon type and index, and its element colours.
TEST(CharEffectsTest, WeaponGoreGradientAndElementByTable) {
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    SpriteTools::Init();
    {
        // The inner block ends the content manager's life before SpriteTools and the platform are
        // shut down below.
        ContentManager content("Content");
        CharEffects::Init(&content);
        Effect* e = CharEffects::weaponGoreEffect;
        ASSERT_NE(e, nullptr);
        auto v = [&](const char* n, size_t i = 0) { return e->Parameters(n).values.at(i); };
        struct Case {
            int type, idx;
            float start, end;
        };
        // The index can scale a type's gradient: type 2 runs from 50 to 150 at index 0, and at
        // index 5 both ends shrink by 0.67 to 33.5 and 100.5.
        for (Case c : {Case{0, 0, 50, 100}, Case{2, 0, 50, 150}, Case{4, 1, 150, 200}, Case{12, 0, 150, 200},
                       Case{2, 5, 50 * 0.67f, 150 * 0.67f}, Case{7, 3, 75, 100}, Case{1, 6, 25, 50}}) {
            SpriteTools::BeginAlpha();
            // The second and third arguments are the element's strength and type. Both are 0 here,
            // so elemEnable stays 0 and the weapon alone sets the gradient.
            CharEffects::StartWeaponGore(0.5f, 0, 0, Vector2{1, 2}, c.type, c.idx);
            SpriteTools::End();
            EXPECT_FLOAT_EQ(v("gradstart"), c.start) << c.type << "/" << c.idx;
            EXPECT_FLOAT_EQ(v("gradend"), c.end) << c.type << "/" << c.idx;
            EXPECT_EQ(v("elemEnable"), 0);
        }
        struct Elem {
            int type;
            Vector3 color, haze;
        };
        // These types number elements, not weapons: 12 here has nothing to do with weapon type 12
        // above.
        for (Elem k : {Elem{8, {1.2f, 1, 0.5f}, {1, -0.5f, -0.5f}}, Elem{9, {0.25f, 0.25f, 0.25f}, {0, 0, 1}},
                       Elem{12, {0.7f, 0.7f, 0.7f}, {2, 1, 0}}, Elem{3, {2, 2, 2}, {1, -1, -1}}}) {
            SpriteTools::BeginAlpha();
            CharEffects::StartWeaponGore(0.5f, 0.8f, k.type, Vector2{}, 0, 0);
            SpriteTools::End();
            EXPECT_EQ(v("elemEnable"), 1);
            EXPECT_FLOAT_EQ(v("elemFac"), 0.8f);
            EXPECT_FLOAT_EQ(v("elemColor", 0), k.color.X) << k.type;
            EXPECT_FLOAT_EQ(v("elemColor", 2), k.color.Z) << k.type;
            EXPECT_FLOAT_EQ(v("elemHaze", 1), k.haze.Y) << k.type;
        }
        // The glowing death's value rises five times as fast below 1.1.
        SpriteTools::BeginAlpha();
        // 1.05 is 0.05 above 1, and five times that is 0.25.
        CharEffects::StartGlowingDeath(3, {0, 0}, {1, 1}, 1.05f);
        SpriteTools::End();
        EXPECT_NEAR(CharEffects::glowingDeathEffect->Parameters("val").values.at(0), 0.25f, 1e-5);
        SpriteTools::BeginAlpha();
        // The steep part ends at 1.1 with 0.5; the other 0.5 up to 1.6 counts once, which makes
        // 1.0.
        CharEffects::StartGlowingDeath(3, {0, 0}, {1, 1}, 1.6f);
        SpriteTools::End();
        EXPECT_NEAR(CharEffects::glowingDeathEffect->Parameters("val").values.at(0), 1.0f, 1e-5);
        // CharEffects holds static pointers to effects loaded through content, so it is reset
        // while content still exists.
        CharEffects::Reset();
    }
    SpriteTools::Reset();
    Platform::Shutdown();
}

}  // namespace
