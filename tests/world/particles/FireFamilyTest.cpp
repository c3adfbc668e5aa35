/*
 * Drops single flames and jets into the yard and checks how they meet the floor, whom they burn
 * and how long they last. Each test steps the pools by hand and reads the particle or the
 * characters' buffs and health afterwards.
 */
#include <gtest/gtest.h>

#include "FamilyFixture.h"
#include "world/combat/CharBuffs.h"
#include "world/particles/fire/Flames.h"

using namespace fixture;

namespace {

TEST_F(FamilyTest, ADragonFlameMeetingTheFloorTurnsItsFallAlongItsTravelAndHops) {
    World();
    for (float dir : {1.f, -1.f}) {
        // A fall of 600 covers 10 units in one frame against a gap of 2, so the floor is met on
        // the first step.
        SCOPED_TRACE(dir);
        // Over the raised floor of columns 6-15, falling onto it.
        Particle* f = Spawn(PM::FORE_ADD, PC::DRAGON_FIRE, {10 * 64.f, FLOOR_Y - 2}, {200 * dir, 600}, 0, 0, 0, -1);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->aux, -1);
        Step();
        EXPECT_LT(f->loc.Y, FLOOR_Y);
        // The fall speed replaces the old 200 along the floor and keeps its sign.
        EXPECT_FLOAT_EQ(f->traj.X, 600 * dir);
        EXPECT_GE(f->traj.Y, -300.f);
        EXPECT_LE(f->traj.Y, 0.f);
    }
}

TEST_F(FamilyTest, ALandedDropletBurnsBodiesNearItButNeverChestsAndSwapsItsFlames) {
    World();
    Character& soldier = Soldier({10 * 64.f, FLOOR_Y});
    Character& chest = *CharMgr::Get(harness->Add("chest", {10 * 64.f + 20, FLOOR_Y}));
    // 232 units from the droplet, while the chest is only 20 away: distance spares this soldier,
    // kind spares the chest.
    Character& far = Soldier({13 * 64.f + 40, FLOOR_Y});
    CharMgr::Draw();
    Particle* d = Spawn(PM::FORE_ADD, PC::FLAME_TRAIL, {10 * 64.f, FLOOR_Y - 40}, {0, 0}, 1, 0, 0, -1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->aux, FlameTrail::AUX_FALLING);
    int frames = 0;
    while (d->aux == FlameTrail::AUX_FALLING && frames < 60) Step(), frames++;
    ASSERT_EQ(d->aux, FlameTrail::AUX_LANDED);
    EXPECT_LT(d->loc.Y, FLOOR_Y + 1);
    // Flames shed after landing are body fire only.
    for (Particle* f : Live(PM::FORE_ADD, PC::FIRE)) f->exists = false;
    // The falling flames were removed just above, so a FIRE particle found after these steps was
    // shed after landing.
    Step(40);
    EXPECT_GT(Live(PM::FORE_ADD, PC::BODYFIRE).size(), 0u);
    EXPECT_EQ(Live(PM::FORE_ADD, PC::FIRE).size(), 0u);
    auto fire = [](Character& c) { return c.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].buildup; };
    EXPECT_GT(fire(soldier), 0);
    EXPECT_TRUE(soldier.aggrod);
    EXPECT_EQ(fire(chest), 0);
    EXPECT_EQ(fire(far), 0);
    EXPECT_FALSE(FlameTrail::Burnable(chest));
}

TEST_F(FamilyTest, AnOwnerlessFlameJetHurtsNobodyAndLivesAThirdOfASecond) {
    World();
    Character& soldier = Soldier({10 * 64.f, FLOOR_Y});
    const float hp0 = soldier.hp;
    Particle* jet = Spawn(PM::FORE_ADD, PC::FLAME_JET, soldier.loc + Vector2{0, -60}, {0, 0}, 0, 0, 0, -1);
    ASSERT_NE(jet, nullptr);
    const float y0 = jet->loc.Y;
    Step(5);
    EXPECT_LT(jet->loc.Y, y0);   // it rises
    const int frames = 5 + Life(*jet);
    // 20 frames at 60 a second, counting the five already stepped.
    EXPECT_NEAR(frames, 20, 1);
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    // An owned jet hurts the soldier in its path and lives half a second.
    Particle* owned = Spawn(PM::FORE_ADD, PC::FLAME_JET, soldier.loc + Vector2{0, -60}, {0, 0}, 0, 0, 0, Hero().ID);
    ASSERT_NE(owned, nullptr);
    EXPECT_NEAR(Life(*owned), 30, 1);
    EXPECT_LT(soldier.hp, hp0);
}

}  // namespace
