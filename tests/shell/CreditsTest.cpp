// The credits' lines and clock: the scroll stops when the last line reaches
// the middle of the view, and the title follows 6 s later.
#include <gtest/gtest.h>

#include "gfx/ScrollManager.h"
#include "shell/Credits.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"

namespace {

using GSM = GameStateManager;

struct CreditsTest : ::testing::Test {
    void SetUp() override {
        Credits::Reset();
        GSM::Reset();
        ScrollManager::Reset();
        ScrollManager::screenSize = {1280, 720};
        // Nothing here runs the game clock, so this fixed value makes each Credits::Update worth
        // 1/60 s.
        GameClock::frameTime = 1.f / 60;
        Credits::BuildLines();
        GSM::gameState = GSM::GAME_STATE_CREDITS;
    }
    void TearDown() override {
        Credits::Reset();
        GSM::Reset();
        ScrollManager::Reset();
        DebugMgr::Reset();
    }
};

TEST_F(CreditsTest, TheLinesEndWithTheirClosingWordsAndMarkTheirHeadings) {
    ASSERT_EQ(Credits::creditLine.size(), size_t(Credits::TOTAL_LINES));
    EXPECT_EQ(Credits::creditLine[151].name, "Thanks for playing!");
    EXPECT_EQ(Credits::creditLine[152].name, "A new adventure awaits...");
    EXPECT_EQ(Credits::creditLine[0].type, CreditLine::TYPE_HEADING);
    // Headings are marked in the source text; the marker sets the type and must not reach the
    // screen.
    EXPECT_EQ(Credits::creditLine[0].name[0], 'A') << "the marker is removed";
    bool sub = false;
    for (const CreditLine& l : Credits::creditLine) sub = sub || (l.type == CreditLine::TYPE_SUB_HEADING && l.name[0] != '-');
    EXPECT_TRUE(sub);
}

TEST_F(CreditsTest, TheScrollStopsAtTheCentreAndTheTitleFollowsSixSecondsLater) {
    float t = 0;
    // A negative maxScroll means the scroll is still running. The time limit keeps a scroll that
    // never stops from hanging the test.
    while (Credits::maxScroll < 0 && t < 200) {
        Credits::Update();
        t += GameClock::frameTime;
    }
    const float lastLine = (Credits::TOTAL_LINES - 1) * Credits::LINE_HEIGHT;
    // One frame at 100 px a second moves about 1.67 px, so a stop up to a frame late stays within
    // 2.
    EXPECT_NEAR(Credits::maxScroll, lastLine, 2);
    EXPECT_NEAR(t, 3 + lastLine / 100, 0.05f) << "100 px a second after 3 s";
    const float stopped = Credits::Scroll();
    for (int i = 0; i < 60 * 5; i++) Credits::Update();
    EXPECT_EQ(Credits::Scroll(), stopped);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_GT(Credits::outFrame, 3) << "the white cover is fading in";
    // 300 updates came before, and 62 more make 362, or about 6.03 s; the two extra frames absorb
    // float rounding.
    for (int i = 0; i < 60 * 1 + 2; i++) Credits::Update();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

TEST_F(CreditsTest, QuickCreditsLeaveWithoutWaitingForTheScroll) {
    DebugMgr::quickCreditsMode = true;
    // The same 6 s run from the start, with no scroll to wait for.
    for (int i = 0; i < 60 * 6 + 2; i++) Credits::Update();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

}  // namespace
