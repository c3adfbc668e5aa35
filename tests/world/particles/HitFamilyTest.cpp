#include <gtest/gtest.h>

#include "FamilyFixture.h"
#include "world/particles/hit/HitNumber.h"
#include "world/particles/hit/SmashFarm.h"

using namespace fixture;

namespace {

TEST_F(FamilyTest, HitNumbersMergeUntilTheShownIntegerChanges) {
    ParticleManager::ClearAll();
    auto add = [](float amount) { return PM::AddNormalParticle(PC::HIT_NUMBER, {100, 100}, {}, amount, 0, 0, 5); };
    ParticleList& pool = PM::particleList[PM::FORE_NORMAL];
    for (bool hud : {true, false}) {
        SCOPED_TRACE(hud ? "hud on" : "hud off");
        ParticleManager::ClearAll();
        DebugMgr::hudMode = hud;
        const int first = add(3.4f);
        ASSERT_GE(first, 0);
        EXPECT_EQ(HitNumber::Shown(pool.particle[first].size), 3);
        // 3.4 + 0.3 still shows 3: the amount joins the number, the new slot stays dead.
        const int second = add(0.3f);
        ASSERT_GE(second, 0);
        EXPECT_FALSE(pool.particle[second].exists);
        EXPECT_EQ(Live(PM::FORE_NORMAL, PC::HIT_NUMBER).size(), 1u);
        EXPECT_NEAR(pool.particle[first].size, 3.7f, 1e-5);
        // 3.7 + 0.5 would show 4: the old number fades in 0.25 s and a new one shows the sum.
        const int third = add(0.5f);
        ASSERT_GE(third, 0);
        EXPECT_FLOAT_EQ(pool.particle[first].frame, HitNumber::MERGE_FLOOR);
        EXPECT_TRUE(pool.particle[third].exists);
        EXPECT_EQ(HitNumber::Shown(pool.particle[third].size), 4);
        // Another owner's number never merges.
        EXPECT_TRUE(pool.particle[PM::AddNormalParticle(PC::HIT_NUMBER, {}, {}, 0.2f, 0, 0, 6)].exists);
    }
}

TEST_F(FamilyTest, SmashFarmsRunAlongTheGroundAndRaiseBitsTheirWay) {
    struct Case {
        int farm, bit;
        float life, speed;
        int subSteps;
    };
    for (Case k : {Case{PC::MEGA_SMASH_FARM, PC::MEGA_SMASH_BIT, 0.5f, 1000, 1},
                   Case{PC::MEGA_SMASH_FARM_SHORT, PC::MEGA_SMASH_BIT, 0.25f, 1000, 1},
                   Case{PC::TAIL_SMASH_FARM, PC::MEGA_SMASH_BIT, 0.9f, 1000, 4},
                   Case{PC::MEGA_SMASH_FARM_FAST, PC::MEGA_SMASH_BIT, 0.5f, 2000, 4},
                   Case{PC::MEGA_SMASH_FARM_TALL, PC::FAST_MEGA_SMASH_BIT, 0.5f, 1000, 2}}) {
        SCOPED_TRACE(k.farm);
        World();
        // From column 14 on the floor, running left: over the step down at column 6.
        Particle* farm = Spawn(PM::FORE_NORMAL, k.farm, {14 * 64.f, FLOOR_Y}, {-1000, 0}, 1, 0, -1, Hero().ID);
        ASSERT_NE(farm, nullptr);
        EXPECT_EQ(farm->face, 0);
        float lowest = farm->loc.Y;
        int bits = 0, frames = 0, badBits = 0;
        while (farm->exists && farm->type == k.farm && frames < 200) {
            Step();
            frames++;
            if (farm->loc.X < 5 * 64.f) lowest = std::max(lowest, farm->loc.Y);
            for (Particle* b : Live(PM::FORE_ADD, k.bit))
                if (b->flags != 99) {
                    bits++;
                    if (!(b->traj.X < 0) || b->face != 0) badBits++;
                    b->flags = 99;   // counted
                }
        }
        EXPECT_EQ(badBits, 0);
        EXPECT_GT(bits, 0);
        // It covers its life in a 1/subSteps of that time.
        EXPECT_NEAR(frames, k.life * 60 / k.subSteps, 1.5f);
        // Past the step it runs on the lower floor, when it gets that far.
        const float reach = 14 * 64.f - k.speed * k.life;
        if (reach < 5 * 64.f) { EXPECT_FLOAT_EQ(lowest, (FLOOR_ROW + 1) * 32.f); }
    }
}

TEST_F(FamilyTest, AMegaSmashBitEndsInTheUpdateOfItsHitAndATortureSmashHurtsOnce) {
    World();
    Character& s = Soldier({10 * 64.f, FLOOR_Y});
    const float hp0 = s.hp;
    Particle* bit = Spawn(PM::FORE_ADD, PC::MEGA_SMASH_BIT, s.loc + Vector2{0, -20}, {10, -800}, 0, 0, 0, Hero().ID);
    ASSERT_NE(bit, nullptr);
    EXPECT_EQ(Live(PM::FORE_ADD, PC::SMASH_SPARK).size(), 12u);
    Step();
    EXPECT_LT(s.hp, hp0);
    EXPECT_FALSE(bit->exists);

    // A bit that hits nothing fades out over its 0.2 s.
    Particle* miss = Spawn(PM::FORE_ADD, PC::MEGA_SMASH_BIT, {3 * 64.f, 100}, {10, -800}, 0, 0, 0, Hero().ID);
    EXPECT_NEAR(Life(*miss), 12, 1);

    s.hp = hp0;
    s.etherealFrame = 0;
    s.update.slowTime = 0;
    Particle* smash = Spawn(PM::FORE_NORMAL, PC::TORTURE_SMASH, s.loc + Vector2{0, -60}, {1, 0}, 1, 0, 0, Hero().ID);
    ASSERT_NE(smash, nullptr);
    float hp1 = s.hp;
    int hurts = 0;
    while (smash->exists) {
        Step();
        if (s.hp < hp1) hurts++;
        hp1 = s.hp;
        s.etherealFrame = 0;   // the pools run alone: nothing else wears off a hit's grace
        s.update.slowTime = 0;
    }
    EXPECT_EQ(hurts, 1);
}

TEST_F(FamilyTest, TheHangingGrabSwapsOnlyAfterThreeSecondsAndARoofKeepsTheVictimInPlace) {
    struct Case {
        bool roof;
    };
    for (Case k : {Case{false}, Case{true}}) {
        SCOPED_TRACE(k.roof ? "roof" : "open");
        World();
        Character& owner = Soldier({11 * 64.f + 32, FLOOR_Y});
        Character& victim = Hero();
        // A low, thick roof over the owner: no spot above it is clear.
        if (k.roof)
            for (int row = FLOOR_ROW - 6; row <= FLOOR_ROW - 3; row++) harness->world->map->At(11, row).col = sim::CodeOf('#');
        owner.anim.animName = "attack";
        const Vector2 victimAt = victim.loc, ownerAt = owner.loc;
        const float hp0 = victim.hp;
        Particle* grab = Spawn(PM::FORE_ADD, PC::HANG_IDEA, victim.loc, {}, 1, 0, victim.ID, owner.ID);
        ASSERT_NE(grab, nullptr);
        Step(179);
        EXPECT_TRUE(grab->exists);
        EXPECT_EQ(victim.loc, victimAt);
        EXPECT_FLOAT_EQ(victim.hp, hp0);
        Step(2);
        EXPECT_FALSE(grab->exists);
        EXPECT_LT(victim.hp, hp0);
        EXPECT_EQ(owner.loc, victimAt);
        if (k.roof) {
            EXPECT_EQ(victim.loc, victimAt);
        } else {
            EXPECT_FLOAT_EQ(victim.loc.X, ownerAt.X);
            EXPECT_LE(victim.loc.Y, ownerAt.Y);
        }
    }
    // The owner leaving its attack, or a victim index out of range, ends the grab without effect.
    World();
    Character& owner = Soldier({11 * 64.f, FLOOR_Y});
    owner.anim.animName = "attack";
    Particle* grab = Spawn(PM::FORE_ADD, PC::HANG_IDEA, {}, {}, 1, 0, -1, owner.ID);
    Step(200);
    EXPECT_FALSE(grab->exists);
    EXPECT_EQ(owner.loc, Vector2(11 * 64.f, FLOOR_Y));
    grab = Spawn(PM::FORE_ADD, PC::HANG_IDEA, {}, {}, 1, 0, Hero().ID, owner.ID);
    owner.anim.animName = "idle";
    Step();
    EXPECT_FALSE(grab->exists);
}

}  // namespace
