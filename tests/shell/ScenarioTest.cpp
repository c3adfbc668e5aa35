#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScenarioFixture.h"
#include "support/SimHarness.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "world/combat/PlayerLink.h"
#include "core/DrawTrace.h"
#include "gfx/BloomComponent.h"
#include "world/map/MapBlood.h"
#include "gfx/RefractDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "gfx/SpriteTools.h"

using GSM = GameStateManager;

namespace {

// The drawing steps of one frame, up to and including the post-HUD layer
// (the saving icon and storage spinner that may follow are not part of the scene).
std::vector<std::string> DrawOneFrame(fixture::Harness& h) {
    std::vector<std::string> passes;
    DrawTrace::Install([&](const char* step) { passes.push_back(step); });
    h.game->RunFrames(1);
    DrawTrace::Remove();
    passes.erase(std::remove_if(passes.begin(), passes.end(),
                                [](const std::string& s) {
                                    return s == "HUD.DrawSaving" || s == "HUD.DrawStorage" ||
                                           s.ends_with(".Update");   // the frame's update runs first
                                }),
                 passes.end());
    return passes;
}

// Render targets in the order the frame switched to them (repeats folded).
std::vector<uint32_t> TargetOrder(NullVideo* video) {
    std::vector<uint32_t> order;
    for (const NullVideo::RecordedDraw& r : video->record)
        if (r.kind == NullVideo::RecordedDraw::SetTarget && (order.empty() || order.back() != r.target))
            order.push_back(r.target);
    return order;
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.RunToTitle()) << "still loading: " << Loader::failMessage;
    }
    void StartPlaying(bool coop) {
        GSM::gameState = GSM::GAME_STATE_PLAYING;
        if (coop) {
            PlayerMgr::player[1].active = true;
            GSM::coopPlayerIdx = 1;
        }
    }
    fixture::Harness h;
};

}  // namespace

TEST_F(ScenarioTest, StartUpReachesTheTitleWithTheLogoTimelineRunning) {
    EXPECT_TRUE(Loader::loaded);
    EXPECT_NE(SpriteTools::nullTex, nullptr);
    EXPECT_TRUE(PlayerMgr::player[0].active);
    EXPECT_NEAR(static_cast<double>(h.game->updateCount), 900, 3);   // three 5 s screens
    EXPECT_FLOAT_EQ(LogoRender::drawFrame, -1);
    float titleClock = LogoRender::frame;
    h.game->RunFrames(60);
    EXPECT_NEAR(LogoRender::drawFrame, 0, 0.01);
    EXPECT_NEAR(LogoRender::frame - titleClock, 1, 0.02);   // the title scene's water pass keeps the clock
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

TEST(SampleContentTest, StartUpOnTheSampleContentReachesTheTitle) {
    fixture::Harness h(fixture::Harness::SAMPLE);
    EXPECT_TRUE(h.RunToTitle()) << Loader::failMessage;
    EXPECT_FALSE(Loader::failed) << Loader::failMessage;
    EXPECT_NE(SpriteTools::nullTex, nullptr);
    h.game->RunFrames(120);   // the title scene runs and draws
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

// The loader reads the skill tree; a game torn down takes it along. A fixture
// started after it knows no tree, so its hero, who has trained in nothing, is
// held to no item-class rank and wields what a trained hero would.
TEST(SampleContentTest, AGameTornDownLeavesNoSkillTreeToHoldALaterHeroToItsRanks) {
    {
        fixture::Harness h(fixture::Harness::SAMPLE);
        ASSERT_TRUE(h.RunToTitle()) << Loader::failMessage;
    }
    sim::SimHarness sim({"..........", "##########"}, sim::SimWorld::Feet(2, 1));
    const LootDef* ranked = nullptr;
    for (const LootDef& def : Catalogs::lootCatalog->category[LootCatalog::CATEGORY_WEAPON].loot)
        if (def.Value(LootDef::WEAP_REQ_PRIM) > 0) {
            ranked = &def;
            break;
        }
    ASSERT_NE(ranked, nullptr) << "a weapon that asks for a class rank";
    EXPECT_EQ(PlayerLink::Equippable(sim.Hero(), *ranked), LootDef::EQUIPPABLE_TRUE) << ranked->name;
}

TEST_F(ScenarioTest, MenuSceneDrawsItsChainInOrder) {
    std::vector<std::string> expected = {
        "LogoRender.Prepare", "backTarg", "Water.Prepare", "mainTarg", "Water.Draw", "sceneTarg",
        "LayerTintCatalog.Finalize", "LogoRender.Draw", "BloomComponent.Draw", "menu"};
    EXPECT_EQ(DrawOneFrame(h), expected);

    GSM::gameState = GSM::GAME_STATE_MENU;   // the title menus without the logo
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const std::string& s) { return s.rfind("LogoRender", 0) == 0; }),
                   expected.end());
    EXPECT_EQ(DrawOneFrame(h), expected);
}

TEST_F(ScenarioTest, SoloPlayingSceneDrawsItsChainInOrder) {
    StartPlaying(false);
    h.video->record.clear();
    h.video->recording = true;
    std::vector<std::string> passes = DrawOneFrame(h);
    h.video->recording = false;
    std::vector<std::string> expected = {
        "MapBlood.Prepare", "backTarg", "MapBlood.DrawBack", "MapBlood.DrawMid", "RefractDraw.Draw",
        "CharMgr.Draw", "Water.Prepare", "mainTarg", "Water.Draw", "sceneTarg", "LayerTintCatalog.Finalize",
        "BloomComponent.Draw", "hud", "HUD.Draw", "HUD.DrawPostHUD"};
    EXPECT_EQ(passes, expected);
    // Each blood layer's map target then its stain target; the scene chain;
    // the bloom's two half-size targets (extract, blur across, blur down); the screen.
    const auto& blood = MapBlood::bloodLayer;
    const uint32_t bloom1 = BloomComponent::renderTarget1->Handle(), bloom2 = BloomComponent::renderTarget2->Handle();
    std::vector<uint32_t> targets = {blood[0].mapBloodTarg->Handle(), blood[0].bloodTarg->Handle(),
                                     blood[1].mapBloodTarg->Handle(), blood[1].bloodTarg->Handle(),
                                     Game1::backTarg->Handle(), RefractDraw::refractTarg->Handle(),
                                     Game1::auxTarg->Handle(), Game1::mainTarg->Handle(), Game1::sceneTarg->Handle(),
                                     bloom1, bloom2, bloom1, 0};
    EXPECT_EQ(TargetOrder(h.video), targets);
}

TEST_F(ScenarioTest, CoopSceneDrawsBothHudsAndOnePostHudLayer) {
    StartPlaying(true);
    std::vector<std::string> passes = DrawOneFrame(h);
    std::vector<std::string> tail(passes.end() - std::min<size_t>(4, passes.size()), passes.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"hud", "HUD.Draw", "HUD.Draw", "HUD.DrawPostHUD"}));
    EXPECT_EQ(std::count(passes.begin(), passes.end(), "HUD.DrawPostHUD"), 1);
    EXPECT_EQ(std::count(passes.begin(), passes.end(), "BloomComponent.Draw"), 1);
}

TEST_F(ScenarioTest, BossSnapshotIsTakenOnceAndTheBannerWaitsForIt) {
    StartPlaying(false);
    BossToast::active = true;
    BossToast::confirmedOkay = true;   // a hero stands ready: the clock runs
    BossToast::frame = 4.5f;   // flying in: no snapshot yet, banner not drawn
    BossToast::needsTarg = true;
    std::vector<std::string> passes = DrawOneFrame(h);
    EXPECT_EQ(std::count(passes.begin(), passes.end(), "BossToast.snapshot"), 0);
    EXPECT_EQ(std::count(passes.begin(), passes.end(), "BossToast.Draw"), 0);

    BossToast::frame = 3.5f;
    passes = DrawOneFrame(h);
    EXPECT_EQ(std::count(passes.begin(), passes.end(), "BossToast.snapshot"), 1);
    EXPECT_EQ(passes.back(), "BossToast.Draw");
    EXPECT_FALSE(BossToast::needsTarg);
}

TEST_F(ScenarioTest, QuitFadeEndsTheProgramInTheFrameItRunsOut) {
    GSM::quitFrame = 3.5f / 60;
    long long updates = h.game->updateCount, draws = h.game->drawCount;
    h.game->RunFrames(10);
    EXPECT_TRUE(h.game->ExitRequested());
    EXPECT_EQ(h.game->updateCount - updates, 4);
    EXPECT_EQ(h.game->drawCount - draws, 3);   // the frame that ends the program draws nothing
    EXPECT_EQ(Game1::exitCode, 0);
}
