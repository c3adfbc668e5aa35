#include <gtest/gtest.h>

#include "FamilyFixture.h"
#include "core/Trig.h"
#include "world/particles/magic/BloodSpell.h"
#include "world/particles/magic/MagicSpell.h"

using namespace fixture;
using MS = MagicSpell;

namespace {

TEST_F(FamilyTest, AZigzagBoltEndsAtTheFirstOfItsTestPointsInsideAWall) {
    for (uint64_t seed = 1; seed <= 8; seed++) {
        SCOPED_TRACE(seed);
        World(seed);
        // Cast right at the wall from 200 px before it, above the soldiers' heads.
        Particle* b = Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, {WALL_X - 200, FLOOR_Y - 200}, {500, 0}, 1, 0,
                            MS::FLAGS_BOLT, Hero().ID);
        ASSERT_NE(b, nullptr);
        Life(*b, 30);
        ASSERT_FALSE(b->exists);
        // It ends inside the wall, no further in than one test point (a sixth of a 150 px jump).
        EXPECT_TRUE(Solid(b->loc));
        EXPECT_LT(b->loc.X - WALL_X, 150.0f / 6 + 0.5f);
    }
}

TEST_F(FamilyTest, BladeStormKind9NeverEndsOnAHitAndHitsAroundItsFourCorners) {
    World();
    Character& s = Soldier({8 * 64.f, FLOOR_Y});
    const float hp0 = s.hp;
    // The lower-right corner (100, 100) out lies on the soldier's middle.
    Particle* storm = Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, s.loc + Vector2{-100, -160}, {0, 0}, 1, 0, MS::FLAGS_STORM,
                            Hero().ID);
    ASSERT_NE(storm, nullptr);
    int hits = 0;
    float hp = hp0;
    for (int frame = 0; frame < 170; frame++) {
        Step();
        ASSERT_TRUE(storm->exists) << frame;
        if (s.hp < hp) hits++;
        hp = s.hp;
        s.etherealFrame = 0;   // the pools run alone: reset what the characters' update would
        Hero().update.hitSwipeCount = 0;
        s.hp = hp0;
        hp = hp0;
    }
    EXPECT_GT(hits, 100);
    EXPECT_NEAR(Life(*storm), 10, 2);   // its full 3 s
    EXPECT_FALSE(Live(PM::FORE_ADD, PC::SPELL_BLADE).empty());
}

// A storm standing still over an enemy cuts it: its centre is tested too.
TEST_F(FamilyTest, AStillBladeStormHurtsAnEnemyAtItsCentre) {
    World();
    Character& s = Soldier({8 * 64.f, FLOOR_Y});
    const float hp0 = s.hp;
    Particle* storm =
        Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, s.loc + Vector2{0, -60}, {0, 0}, 1, 0, MS::FLAGS_STORM, Hero().ID);
    ASSERT_NE(storm, nullptr);
    int hits = 0;
    for (int frame = 0; frame < 60; frame++) {
        Step();
        ASSERT_TRUE(storm->exists) << frame;
        if (s.hp < hp0) hits++;
        s.hp = hp0;
        s.etherealFrame = 0;
        Hero().update.hitSwipeCount = 0;
    }
    EXPECT_GT(hits, 30);
}

TEST_F(FamilyTest, AFirestarStopsShortOfAWallAndLightsItsFivePointsThreeQuartersOfASecondOn) {
    World();
    const Vector2 from{WALL_X - 150, FLOOR_Y - 120};
    const Vector2 v{500, 0};
    Particle* star = Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, from, v, 1, 0, MS::FLAGS_FIRESTAR, Hero().ID);
    ASSERT_NE(star, nullptr);
    Step();
    EXPECT_FALSE(Solid(star->loc));
    EXPECT_TRUE(Solid(star->loc + v * 0.025f));
    EXPECT_EQ(star->traj, Vector2(0, 0));
    std::vector<int> lit;
    for (int frame = 2; frame <= 70; frame++) {
        Step();
        for (Particle* f : Live(PM::FORE_ADD, PC::MAGIC_SPELL))
            if (f->flags == MS::FLAGS_FLASHFIRE && f->grounded == false && f->rDir != 123) {
                lit.push_back(frame);
                f->rDir = 123;   // counted
            }
    }
    ASSERT_EQ(lit.size(), 5u);
    for (int f : lit) {
        EXPECT_GE(f, 0.75f * 60 - 1);
        EXPECT_LE(f, 0.95f * 60 + 1);
    }
}

TEST_F(FamilyTest, AFlashfireWithNoEnemyInReachBurnsOutWhereItHovers) {
    World();
    Particle* f = Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, {5 * 64.f, FLOOR_Y - 150}, {0, 0}, 1, 0, MS::FLAGS_FLASHFIRE,
                        Hero().ID);
    f->frame = 2.01f;
    const Vector2 at = f->loc;
    Vector2 last = at;
    int frames = 0;
    while (f->exists && f->type == PC::MAGIC_SPELL && frames < 120) {
        last = f->loc;
        Step();
        frames++;
    }
    EXPECT_LT(frames, 60);   // aimed at once, then 0.65 s of life at eight steps a frame
    EXPECT_EQ(last, at);
    // FindTarg without an owner finds nobody and leaves the velocity alone.
    Particle q;
    q.owner = -1;
    q.traj = {3, 4};
    EXPECT_EQ(MS::FindTarg(q), -1);
    EXPECT_EQ(q.traj, Vector2(3, 4));
}

TEST_F(FamilyTest, AMonstersLightningBallReleasesThreeSorcererBoltsAndAPlayersNone) {
    for (bool monster : {true, false}) {
        SCOPED_TRACE(monster ? "monster" : "player");
        World();
        Character& s = Soldier({12 * 64.f, FLOOR_Y});
        const int caster = monster ? s.ID : Hero().ID;
        Particle* ball =
            Spawn(PM::FORE_ADD, PC::MAGIC_SPELL, {4 * 64.f, FLOOR_Y - 150}, {0, 0}, 1, 0, MS::FLAGS_BALL, caster);
        Life(*ball, 120);
        EXPECT_EQ(Live(PM::FORE_ADD, PC::LIT_BALL_ZAP).size(), 24u);
        std::vector<Particle*> bolts = Live(PM::FORE_ADD, PC::SORCEROR_BOLT);
        EXPECT_EQ(bolts.size(), monster ? 3u : 0u);
        for (Particle* b : bolts) EXPECT_EQ(b->aux, 2);
    }
}

TEST_F(FamilyTest, ABloodSpellTurnsAtMostEightRadiansASecondAndOnlyInItsFirstQuarterSecond) {
    World();
    // The soldier stands behind the caster's line, so the spell has to turn for it.
    Character& s = Soldier({9 * 64.f, FLOOR_Y});
    Particle* b = Spawn(PM::FORE_SUB, PC::BLOOD_SPELL, {5 * 64.f, FLOOR_Y - 60}, {300, -400}, 1, 0, 0, Hero().ID);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->aux, s.ID);
    float r0 = b->rotation;
    int turning = 0;
    for (int frame = 1; frame <= 40 && b->exists; frame++) {
        Step();
        float d = std::remainder(b->rotation - r0, Trig::TWO_PI);
        EXPECT_LE(std::fabs(d), 8.0f / 60 + 1e-4f) << frame;
        if (std::fabs(d) > 1e-5f) {
            turning++;
            EXPECT_LE(frame, 16) << "turned after its first quarter second";
        }
        r0 = b->rotation;
    }
    EXPECT_GT(turning, 5);
    // A target index out of range or gone: it curves on its own spin.
    b->aux = 200;
    Step();
    EXPECT_TRUE(std::isfinite(b->rotation));
}

// A blood spell whose target is gone keeps its turn limit (2 rad per second of
// its clock, four sub-steps a frame): it flies on rather than spinning.
TEST_F(FamilyTest, ABloodSpellWhoseTargetIsGoneKeepsItsTurnLimit) {
    for (uint64_t seed = 1; seed <= 6; seed++) {
        SCOPED_TRACE(seed);
        World(seed);
        Character& s = Soldier({9 * 64.f, FLOOR_Y});
        Particle* b = Spawn(PM::FORE_SUB, PC::BLOOD_SPELL, {5 * 64.f, FLOOR_Y - 60}, {300, -400}, 1, 0, 0, Hero().ID);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->aux, s.ID);
        Step();
        s.exists = false;   // the target is cleared after one frame
        float r0 = b->rotation;
        for (int frame = 2; frame <= 20 && b->exists; frame++) {
            Step();
            EXPECT_LE(std::fabs(std::remainder(b->rotation - r0, Trig::TWO_PI)), 0.134f) << frame;
            r0 = b->rotation;
        }
    }
}

}  // namespace
