/*
 * Checks the frame counter and the reset of the static debug switches. Draw counts frames and
 * Update adds up time; once a whole second has passed, the count becomes fps and starts again from
 * zero.
 */
#include <gtest/gtest.h>

#include "core/DebugMgr.h"

namespace {
struct DebugMgrTest : ::testing::Test {
    void TearDown() override { DebugMgr::Reset(); }
};
}

TEST_F(DebugMgrTest, FpsIsTheFramesDrawnInEachWholeSecond) {
    DebugMgr::Reset();
    // Two seconds: 30 frames drawn in the first, 45 in the second.
    int previous = 0;
    for (int frames : {30, 45}) {
        for (int i = 0; i < frames; ++i)
            DebugMgr::Draw();
        // Quarter seconds are exact in binary, so three make 0.75 and the fourth completes the
        // second without rounding. Until then fps keeps the previous figure.
        for (int i = 0; i < 3; ++i)
            DebugMgr::Update(0.25f);
        EXPECT_EQ(DebugMgr::fps, previous);   // not yet a whole second
        DebugMgr::Update(0.25f);
        EXPECT_EQ(DebugMgr::fps, frames);
        EXPECT_EQ(DebugMgr::frameCount, 0);
        EXPECT_FLOAT_EQ(DebugMgr::timeCount, 0.f);
        previous = frames;
    }
    // A long frame carries its extra time into the next second.
    DebugMgr::Draw();
    // One second is taken out of the 1.5, and 0.5 stays on the clock.
    DebugMgr::Update(1.5f);
    EXPECT_EQ(DebugMgr::fps, 1);
    EXPECT_FLOAT_EQ(DebugMgr::timeCount, 0.5f);
}

TEST_F(DebugMgrTest, ResetRestoresEveryDefault) {
    // Pointers let one loop turn every switch on and another check it; a new switch that defaults
    // to off belongs in this list.
    bool* offSwitches[] = {
        &DebugMgr::particleStats, &DebugMgr::slowmo, &DebugMgr::onePunch, &DebugMgr::godMode,
        &DebugMgr::orulLogging, &DebugMgr::monsterInfoMode, &DebugMgr::noClip, &DebugMgr::autoDrops,
        &DebugMgr::perfMode, &DebugMgr::showCol, &DebugMgr::coopFollow, &DebugMgr::quickCreditsMode,
        &DebugMgr::autoUnavailable, &DebugMgr::unlimitedAmmo, &DebugMgr::disableCharUpdates,
        &DebugMgr::disableMapUpdates, &DebugMgr::disableParticleUpdates, &DebugMgr::disableCharDraw,
        &DebugMgr::disableMapDraw, &DebugMgr::showFPS, &DebugMgr::simpleDraw, &DebugMgr::layerWorkMode,
        &DebugMgr::showCoords, &DebugMgr::stressCharMode,
    };
    for (bool* s : offSwitches)
        *s = true;
    // These two default to on, so they are turned off to make the reset visible.
    DebugMgr::hudMode = DebugMgr::drawChars = false;
    DebugMgr::vidMode = DebugMgr::VID_MODE_SLOW;
    DebugMgr::fps = 12;

    DebugMgr::Reset();
    for (bool* s : offSwitches)
        EXPECT_FALSE(*s);
    EXPECT_TRUE(DebugMgr::hudMode);
    EXPECT_TRUE(DebugMgr::drawChars);
    EXPECT_EQ(DebugMgr::vidMode, DebugMgr::VID_MODE_OFF);
    EXPECT_EQ(DebugMgr::fps, 0);
}
