// Small rules of the heads-up display: which bosses get a bar, the level-up
// and rune streaks' fade, and the quick-use row's fade.
#include <gtest/gtest.h>

#include "world/character/CharKeys.h"
#include "content/MonsterDef.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerDrawOverlays.h"
#include "world/player/HUD.h"

namespace {

// Bars are counted as drawn, not by slot: a ruin knight behind a ruin ghost
// still gets the first bar; a second ruin companion shares it.
TEST(HudRules, BossBarsAreFilteredByBarNotSlot) {
    using MD = MonsterDef;
    struct Case {
        int ai, drawn;
        bool bar;
    } cases[] = {
        {MD::AI_SOLDIER, 0, true},     {MD::AI_SOLDIER, 2, true},    {MD::AI_RUIN_GHOST, 0, false},
        {MD::AI_RUIN_KNIGHT, 0, true}, {MD::AI_RUIN_AXE, 0, true},   {MD::AI_RUIN_KNIGHT, 1, false},
        {MD::AI_RUIN_AXE, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HUD::TakesBossBar(c.ai, c.drawn), c.bar) << c.ai << " after " << c.drawn;
}

// a = 1 - t / 3, and below t = 0.5 also times t / 0.5.
TEST(HudRules, StreakAlphaFadesOutThenInBeforeThePayment) {
    struct Case {
        float t, alpha;
    } cases[] = {{3, 0}, {1.5f, 0.5f}, {0.5f, 5.f / 6}, {0.25f, (1 - 0.25f / 3) * 0.5f}, {0, 0}};
    for (const Case& c : cases) EXPECT_NEAR(PlayerDrawOverlays::StreakAlpha(c.t), c.alpha, 1e-5f) << c.t;
}

TEST(HudRules, QuickUseFadeIsHeldToHalfWhileBusy) {
    const float ft = 0.1f;
    EXPECT_FLOAT_EQ(PlayerDraw::QuickUseAlpha(1, ft, false), 0.9f);
    EXPECT_FLOAT_EQ(PlayerDraw::QuickUseAlpha(1, ft, true), 0.5f);
    EXPECT_FLOAT_EQ(PlayerDraw::QuickUseAlpha(0.45f, ft, true), 0.35f) << "below a half it only falls";
    EXPECT_FLOAT_EQ(PlayerDraw::QuickUseAlpha(0, ft, true), 0);
    CharKeys keys;
    EXPECT_FALSE(PlayerDraw::Busy(keys));
    for (bool CharKeys::*k : {&CharKeys::keyRightRun, &CharKeys::keyLeftRun, &CharKeys::keyAttack, &CharKeys::keyStrong,
                              &CharKeys::keyBlock, &CharKeys::keyJump}) {
        CharKeys pressed;
        pressed.*k = true;
        EXPECT_TRUE(PlayerDraw::Busy(pressed));
    }
}

}  // namespace
