/*
 * Checks the record of beasts and the challenges kept in the player's flags. Kills, deaths and
 * drops build up entries, which are written to a record and read back into a fresh object to be
 * compared. Challenges go from flag strings into category state and from there back into flags.
 */
#include "PlayerFixture.h"

#include "content/MonsterDef.h"

namespace {

using BestiaryTest = PlayerFixture;

// One knight kill makes two entries, ruinknight and then ruinghost, each credited with the kill.
// So two kills and one death leave four entries, in the order they were first added.
TEST_F(BestiaryTest, KeepsOrderAndTwinsShareKills) {
    MonsterDef bat, knight;
    bat.name = "bat";
    knight.name = "ruinknight";
    PlayerBeasts& b = p->playerBeasts;
    b.AddKill(bat);
    b.AddKill(knight);
    b.AddKilledBy("skeleton");
    b.AddDrop(bat, 5);
    b.AddDrop(bat, 6);   // no such drop
    ASSERT_EQ(b.playerBeast.size(), 4u);
    std::vector<std::string> order;
    for (const auto& [n, e] : b.playerBeast) order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"bat", "ruinknight", "ruinghost", "skeleton"}));
    EXPECT_EQ(b.Find("ruinghost")->kills, 1);
    EXPECT_TRUE(b.HasBeastDrop(bat, 5));
    EXPECT_FALSE(b.HasBeastDrop(bat, 4));

    RecordWriter w;
    b.Write(w);
    PlayerBeasts copy;
    RecordReader r(w.Take(), "beasts");
    ASSERT_TRUE(copy.Read(r));
    EXPECT_EQ(copy.playerBeast, b.playerBeast);
}

TEST_F(BestiaryTest, ChallengeFlags) {
    struct Case { const char* flag; int cat, challenge; };
    const Case cases[] = {
        {"ch@n_1_2", 1, 2}, {"ch@n_3_0_extra", 3, 0}, {"ch@n_x_1", -1, 0},
        {"ch@n_1", -1, 0}, {"ch@n_7_0", -1, 0}, {"dread", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        p->flags = {"___empty___", c.flag};
        p->challenge.ReadFlags();
        // With cat -1 no index matches, so all categories must read -1, which means inactive; 0 is
        // a real challenge.
        for (int i = 0; i < PlayerChallenges::TOTAL_CATEGORIES; i++)
            EXPECT_EQ(p->challenge.Active(i), i == c.cat ? c.challenge : -1);
    }
    // Written once, and a co-op partner is refused while any is active.
    p->flags = {"___empty___"};
    p->challenge.Reset();
    EXPECT_TRUE(p->challenge.CanCoop());
    p->challenge.category[0]->activeChallenge = 0;
    p->challenge.WriteFlags();
    p->challenge.WriteFlags();
    EXPECT_EQ(p->flags, (std::vector<std::string>{"___empty___", "ch@n_0_0"}));
    EXPECT_FALSE(p->challenge.CanCoop());
}

}  // namespace
