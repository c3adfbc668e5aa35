// The ending's poem by creed, its lines, and the fall's speed by depth.
#include <gtest/gtest.h>

#include "world/player/EndGameMgr.h"
#include "world/player/Player.h"

namespace {

// Creeds without a poem of their own fall into two groups: none and 3 share the pair 1040 and
// 1041, while 0, 7 and 9 get 1040 for both endings.
TEST(EndGame, ThePoemFollowsTheHighestCreedAndTheEnding) {
    struct Case {
        int creed;   // -1: no creed
        int good, bad;
    } cases[] = {{-1, 1040, 1041}, {3, 1040, 1041}, {1, 1044, 1045}, {2, 1042, 1043}, {4, 1046, 1047},
                 {5, 1050, 1051}, {6, 1052, 1053}, {8, 1048, 1049}, {7, 1040, 1040}, {9, 1040, 1040},
                 {0, 1040, 1040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creed);
        Player p;
        // The guard matters because -1 stands for no creed and must not be used as an index.
        if (c.creed >= 0) p.creedLevel[c.creed] = 2;
        const int creed = EndGameMgr::GetCreed(p);
        EXPECT_EQ(EndGameMgr::PoemId(creed, true), c.good);
        EXPECT_EQ(EndGameMgr::PoemId(creed, false), c.bad);
    }
    // With two creeds, the higher one speaks.
    Player p;
    // The highest creed means its number, not its rank: creed 6 at level 1 wins over creed 2 at
    // level 5.
    p.creedLevel[2] = 5;
    p.creedLevel[6] = 1;
    EXPECT_EQ(EndGameMgr::GetCreed(p), 6);
}

// Missing parts come back as empty strings, so there are four lines even for an empty poem.
TEST(EndGame, APoemSplitsIntoFourLines) {
    EXPECT_EQ(EndGameMgr::SplitPoem("one/two/three"), (std::array<std::string, 4>{"one", "two", "three", ""}));
    EXPECT_EQ(EndGameMgr::SplitPoem("a/b/c/d"), (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(EndGameMgr::SplitPoem(""), (std::array<std::string, 4>{"", "", "", ""}));
}

TEST(EndGame, TheFallSlowsWithDepth) {
    EXPECT_FLOAT_EQ(Player::EndFallSpeedCap(47900), 2000);
    EXPECT_FLOAT_EQ(Player::EndFallSpeedCap(48800), 1000);
    EXPECT_FLOAT_EQ(Player::EndFallSpeedCap(49850), 100) << "never below 100";
    EXPECT_FLOAT_EQ(Player::EndFallSpeedCap(52000), 100);
}

}  // namespace
