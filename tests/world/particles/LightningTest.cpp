/*
 * Checks how zap particles move, when they hurt and what they leave behind, in a small tile world
 * with a wall and a floor. Each test builds the world anew, spawns a particle straight into a
 * pool, often sets its frame to jump to a chosen moment of its life, steps the pools and then
 * reads a soldier's hp or the pools. The frame counts down, so a high value means a young
 * particle.
 */
#include <gtest/gtest.h>

#include "FamilyFixture.h"
#include "world/particles/zap/Lightning.h"

using namespace fixture;

namespace {

TEST_F(FamilyTest, ASparkInACornerBouncesOffBothWallsLosingATenth) {
    World();
    // Just left of the wall and just above the raised floor, flying into both.
    Particle* s = Spawn(PM::FORE_ADD, PC::SPARK, {WALL_X - 4, FLOOR_Y - 4}, {600, 600}, 1, 0, 0, -1);
    ASSERT_NE(s, nullptr);
    s->frame = 0.6f;
    Step();
    EXPECT_FLOAT_EQ(s->traj.X, -540.f);
    // Gravity joins the fall before the bounce scales it, so the expected speed is nine tenths of
    // 600 plus one step of gravity. The X speed has no such term: 600 * 0.9 = 540.
    EXPECT_NEAR(s->traj.Y, -0.9f * (600 + Spark::GRAVITY * STEP), 1e-2);
    EXPECT_FALSE(Solid(s->loc));
}

TEST_F(FamilyTest, ANovaSourceHurtsOnceAndOnlyInItsFirstFifthOfASecond) {
    World();
    Character& soldier = Soldier({10 * 64.f, FLOOR_Y});
    const Vector2 body = soldier.loc + Vector2{0, -60};
    const float hp0 = soldier.hp;
    // Past its first 0.2 s it is harmless.
    Particle* late = Spawn(PM::FORE_ADD, PC::NOVA_SOURCE, body, {}, 0, 0, 0, Hero().ID);
    ASSERT_NE(late, nullptr);
    // One step of 1/60 s is longer than the extra 0.001, so the first update already brings the
    // frame below the limit.
    late->frame = NovaSource::HURTS_ABOVE + 0.001f;
    Life(*late);
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    // Ownerless it never hurts.
    Particle* stray = Spawn(PM::FORE_ADD, PC::NOVA_SOURCE, body, {}, 0, 0, 0, -1);
    Life(*stray);
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    Particle* fresh = Spawn(PM::FORE_ADD, PC::NOVA_SOURCE, body, {}, 0, 0, 0, Hero().ID);
    Step();
    EXPECT_LT(soldier.hp, hp0);
    EXPECT_EQ(fresh->owner, -1);   // it let go of its owner after the one hit
}

TEST_F(FamilyTest, ABlueZapOnAWallIsAMineThatHurtsUntilItsLastHalfSecond) {
    World();
    Particle* z = Spawn(PM::FORE_ADD, PC::BLUEZAP_ZAP, {WALL_X - 200, FLOOR_Y - 60}, {1200, 0}, 1, 0, 0, Hero().ID);
    ASSERT_NE(z, nullptr);
    int frames = 0;
    while (z->aux == BlueZapZap::AUX_SHOOT && frames < 60) Step(), frames++;
    ASSERT_EQ(z->aux, BlueZapZap::AUX_MINE);
    EXPECT_GE(z->frame, BlueZapZap::MINE_MIN - STEP);
    EXPECT_LE(z->frame, BlueZapZap::MINE_MAX);
    EXPECT_LT(z->loc.X, WALL_X);
    // A soldier at the wall: harmless in its last half second, hurt before.
    Character& soldier = Soldier({WALL_X - 30, FLOOR_Y});
    const float hp0 = soldier.hp;
    z->frame = BlueZapZap::MINE_HARMLESS;
    Life(*z);
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    Particle* mine = Spawn(PM::FORE_ADD, PC::BLUEZAP_ZAP, {WALL_X - 30, FLOOR_Y - 60}, {0, 0}, 1, 0, 0, Hero().ID);
    mine->aux = BlueZapZap::AUX_MINE;
    mine->frame = 4;
    Step();
    EXPECT_LT(soldier.hp, hp0);
    // The type is checked as well, because a particle spawned as the mine ends may take over its
    // slot.
    EXPECT_FALSE(mine->exists && mine->type == PC::BLUEZAP_ZAP);
}

TEST_F(FamilyTest, ABlueNovaHurtsOnlyThroughItsTwoGroundWaves) {
    World();
    Character& soldier = Soldier({10 * 64.f, FLOOR_Y});
    const float hp0 = soldier.hp;
    Particle* n = Spawn(PM::FORE_ADD, PC::BLUENOVA, soldier.loc + Vector2{0, -60}, {0, 0}, 1, 0, 0, Hero().ID);
    ASSERT_NE(n, nullptr);
    Step(10);
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    // With less than one step of life left, the next update ends the nova and releases its waves.
    n->frame = 0.001f;
    Step();
    EXPECT_FALSE(n->exists && n->type == PC::BLUENOVA);
    auto waves = Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT);
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_FLOAT_EQ(waves[0]->traj.X + waves[1]->traj.X, 0.f);
    for (Particle* w : waves) EXPECT_EQ(w->owner, Hero().ID);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::BLUENOVA_EXPLODE).size(), 32u);
    for (Particle* e : Live(PM::FORE_ADD, PC::BLUENOVA_EXPLODE)) EXPECT_LE(e->traj.Y, 0.f);   // an upward fan
    Step(40);
    EXPECT_LT(soldier.hp, hp0);
}

}  // namespace
