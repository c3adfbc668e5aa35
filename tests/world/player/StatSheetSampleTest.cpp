// The stat sheet in the sample game on the null backend, with the keyboard
// alone: the inventory opens with the sheet beside it, Z and X turn its pages
// round and V switches the defences to percentages; closing the inventory
// hides the sheet.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

class StatSheetSample : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    static Player& P() { return PlayerMgr::player[0]; }
    static void Tap(Keys k, int after = 12) {
        InputState::keyboard.SetKey(k, true);
        Frames(4);
        InputState::keyboard.SetKey(k, false);
        Frames(after);
    }
};

TEST_F(StatSheetSample, TheKeysTurnThePagesBesideTheInventory) {
    PlayerStats& s = P().stats;
    EXPECT_FLOAT_EQ(s.alpha, 0);
    Tap(Keys::Escape, 30);
    ASSERT_TRUE(P().playerInv.active);
    EXPECT_TRUE(s.active);
    EXPECT_FLOAT_EQ(s.alpha, 1) << "the sheet has faded in";
    EXPECT_EQ(s.page, PlayerStats::PAGE_MAIN);

    struct Step {
        Keys key;
        int page;
        bool percent;
    };
    const Step steps[] = {{Keys::X, PlayerStats::PAGE_STATS, false}, {Keys::X, PlayerStats::PAGE_DEF, false},
                          {Keys::V, PlayerStats::PAGE_DEF, true},    {Keys::X, PlayerStats::PAGE_MAIN, true},
                          {Keys::Z, PlayerStats::PAGE_DEF, true},    {Keys::V, PlayerStats::PAGE_DEF, false}};
    for (const Step& st : steps) {
        Tap(st.key);
        EXPECT_EQ(s.page, st.page);
        EXPECT_EQ(s.percentMode, st.percent);
        EXPECT_FLOAT_EQ(s.pageAlpha[st.page], 1) << "the page faded in";
    }
    Tap(Keys::Escape, 40);
    EXPECT_FALSE(P().playerInv.active);
    EXPECT_FLOAT_EQ(s.alpha, 0) << "the sheet has faded out with the inventory";
}

}  // namespace
