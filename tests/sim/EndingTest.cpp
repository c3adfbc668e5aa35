// The ending of the sample world, played through the whole game loop on the
// null backend: the hero walks into the abyss west of the beach, falls past
// the ending depth into the water, and the credits roll into the title.
#include <gtest/gtest.h>

#include <algorithm>

#include "character/CharMgr.h"
#include "map/MapMgr.h"
#include "platform/Input.h"
#include "player/EndGameMgr.h"
#include "player/PlayerMgr.h"
#include "shell/Credits.h"
#include "shell/NewGameManager.h"
#include "shell/SaveSlotFile.h"
#include "shell/ScenarioFixture.h"
#include "shell/StorageJobMgr.h"

namespace {

using GSM = GameStateManager;

// One harness, brought to the title once, serves the whole suite, while each test gets its own new
// game and fetches its hero afresh in SetUp.
class Ending : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        h = new fixture::Harness(fixture::Harness::SAMPLE);
        // This delay and the save folder are static, so they outlast the harness;
        // TearDownTestSuite sets the delay to 100 and clears the folder for whatever suite runs
        // next.
        StorageJobMgr::finishDelayMs = 0;
        SaveSlotFile::folderOverride = (h->dir / "savedata").string();
        ASSERT_TRUE(h->RunToTitle()) << Loader::failMessage;
    }
    static void TearDownTestSuite() {
        InputState::Reset();
        delete h;
        h = nullptr;
        StorageJobMgr::finishDelayMs = 100;
        SaveSlotFile::folderOverride.clear();
    }
    void SetUp() override {
        ASSERT_NE(h, nullptr);
        InputState::Reset();
        Player& p = PlayerMgr::player[0];
        GSM::mainPlayerIdx = 0;
        p.active = true;
        NewGameManager::Choices choices;
        choices.name = "Wren";
        NewGameManager::NewGame(&p, choices);
        ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
        GSM::wordsFrame = 0;
        Frames(5);
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
    }
    void Frames(int n) { h->game->RunFrames(n); }

    inline static fixture::Harness* h = nullptr;
    Character* hero = nullptr;
};

TEST_F(Ending, WalkingWestOffTheBeachFallsIntoTheEndingAndTheCredits) {
    Player& p = PlayerMgr::player[0];
    // Starting from 2 lets the check for 3 after the credits show a step up from the current
    // value.
    p.playthroughNumber = 2;
    hero->loc = Vector2{900, 14800};
    // Both remembered ground positions move with the hero, so neither still points at the place
    // where the new game put him.
    hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
    p.camMgr.SnapTo(*hero, 16);
    InputState::keyboard.SetKey(Keys::A, true);
    float maxAt48800 = 0;
    bool started = false;
    // The cap of 5,400 frames, 90 seconds at 60 a second, ends the loop even if the hero gets
    // stuck on the way.
    for (int i = 0; i < 60 * 90 && hero->loc.Y < 52100; i++) {
        Frames(1);
        // The key is let go once he is 100 below his starting height of 14800, which means he has
        // left the beach and is falling.
        if (hero->loc.Y > 14900) InputState::keyboard.SetKey(Keys::A, false);
        if (hero->loc.Y > 47500) started = started || GSM::endGameMusicFrame > 0;
        // Keeps the fastest fall seen between 48700 and 48900; the check below holds it to the cap
        // at the upper edge of that band, with 1 to spare.
        if (hero->loc.Y > 48700 && hero->loc.Y < 48900) maxAt48800 = std::max(maxAt48800, hero->traj.Y);
    }
    ASSERT_GT(hero->loc.Y, 52100) << "the hero reaches the water at the bottom of the abyss";
    EXPECT_TRUE(started) << "the ending clock runs from 47500 down";
    EXPECT_LE(maxAt48800, Player::EndFallSpeedCap(48700) + 1);
    EXPECT_EQ(hero->anim.animName, "endrescued");
    Frames(60 * 3);
    EXPECT_LE(hero->loc.Y, 52250) << "the depth stops at 52250";
    EXPECT_EQ(hero->anim.animName, "endsurf");
    EXPECT_FALSE(p.playerInv.active);

    // The ending's clock runs out: the credits, then the title.
    GSM::endGameMusicFrame = 59.9f;
    // The clock was just moved forward by hand, so twenty frames are enough to reach the credits
    // without playing out the whole ending.
    Frames(20);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_EQ(p.playthroughNumber, 3);
    // 900 is the x where the hero was set down before his walk, not where he fell.
    EXPECT_EQ(p.respawnLoc.X, 900);
    Credits::outFrame = 5.9f;
    Credits::maxScroll = 0;
    Frames(10);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_EQ(hero->loc.X, 900);
    EXPECT_EQ(GSM::endGameMusicFrame, 0);
}

}  // namespace
