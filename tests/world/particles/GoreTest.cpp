#include <gtest/gtest.h>

#include <map>

#include "FamilyFixture.h"
#include "world/particles/gore/Gore.h"

using namespace fixture;

namespace {

// Counts the records it is asked to make and keeps them all alive, so that
// a spawner's rate shows whatever the real member's life.
struct Tally : BaseParticle {
    std::map<int, int> made;   // by pool
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override {
        made[p.particleType]++;
        p.loc = loc;
        p.traj = traj;
        p.frame = 10;
        BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
    }
};

int CountOf(int list, int type) {
    int n = 0;
    for (const Particle& q : ParticleManager::particleList[list].particle) n += q.exists && q.type == type;
    return n;
}

TEST_F(FamilyTest, ABloodArcSpraysBehindThenInFrontOrTheReverse) {
    for (int aux : {BloodArc::AUX_BACK_TO_FRONT, BloodArc::AUX_FRONT_TO_BACK}) {
        SCOPED_TRACE(aux);
        ParticleManager::ClearAll();
        Particle* arc = Spawn(PM::FORE_NORMAL, PC::BLOOD_ARC, {500, 300}, {1, 1}, 0, 0, 1, 3);
        ASSERT_NE(arc, nullptr);
        arc->face = 3;
        arc->aux = aux;
        // front: spurts in pool 3, splashes in pool 4; behind: refraction sprays in pool 6, splashes in pool 1, globs in pool 0
        auto front = [] { return CountOf(PM::FORE_SUB, PC::SPURT_SUB) + CountOf(PM::FORE_NORMAL, PC::SPLASH_NORM) +
                                 CountOf(PM::FORE_SUB, PC::SPLASH_NORM); };
        auto behind = [] { return CountOf(PM::BACK_REFRACT, PC::REFRACT_ARC_SPRAY) +
                                  CountOf(PM::BACK_NORMAL, PC::SPLASH_NORM) + CountOf(PM::BACK_SUB, PC::GLOB_SUB); };
        int firstHalf = 0, secondHalf = 0;
        while (arc->exists && arc->type == PC::BLOOD_ARC) {
            const bool early = arc->frame >= BloodArc::HALF;
            const int f0 = front(), b0 = behind();
            Step();
            const bool late = arc->frame < BloodArc::HALF;
            const int df = front() - f0, db = behind() - b0;
            const int nearSide = aux == 0 ? db : df, farSide = aux == 0 ? df : db;
            if (early && !late) { EXPECT_EQ(farSide, 0); }
            if (!early) { EXPECT_EQ(nearSide, 0); }
            if (early) firstHalf += nearSide;
            if (late) secondHalf += farSide;
        }
        EXPECT_GT(firstHalf, 0);
        EXPECT_GT(secondHalf, 0);
        // Everything the arc made is its owner's; the marked globs are the ones behind.
        for (Particle* g : Live(PM::BACK_SUB, PC::GLOB_SUB)) EXPECT_EQ(g->aux, 1);
        for (int list = 0; list < PM::TOTAL_LISTS; list++)
            for (Particle& q : PM::particleList[list].particle)
                if (q.exists) { EXPECT_EQ(q.owner, 3); }
    }
}

TEST_F(FamilyTest, AnArcsClockAndTickFollowItsKind) {
    struct Case {
        int kind, frames, made, list;
    };
    // 0.12 s of its clock: at 2, 3 and 1 frame times per update; 60 or 240 ticks a second.
    for (Case k : {Case{0, 4, PC::BONE_DUST, PM::FORE_NORMAL}, Case{5, 3, PC::WOOSH, -1},
                   Case{10, 8, PC::WISP, PM::BACK_ADD}}) {
        SCOPED_TRACE(k.kind);
        ParticleManager::ClearAll();
        Rand::Seed(11);   // each case alike, whatever the members an earlier case spawned drew
        Particle* arc = Spawn(PM::FORE_NORMAL, PC::BLOOD_ARC, {500, 300}, {-1, 0.5f}, 0, 0, 0, -1);
        ASSERT_NE(arc, nullptr);
        EXPECT_FLOAT_EQ(arc->traj.X, 1);   // the half-axes are made non-negative
        arc->face = k.kind;
        Tally tally;
        ParticleCatalog::particle[k.made] = &tally;
        EXPECT_EQ(Life(*arc), k.frames);
        ParticleCatalog::Init();
        int made = k.list >= 0 ? tally.made[k.list] : tally.made[PM::FORE_NORMAL] + tally.made[PM::BACK_NORMAL];
        // Two points a tick, over all the clock its sub-steps spent (a little past 0).
        const BloodArc::Pace pace = BloodArc::PaceOf(k.kind);
        const float clock = k.frames * pace.subSteps * pace.clock * STEP;
        EXPECT_NEAR(made, 2 * clock * pace.tick, 4);
        for (int list = 0; list < PM::TOTAL_LISTS; list++)
            for (Particle& q : PM::particleList[list].particle)
                if (q.exists) {
                    EXPECT_TRUE(std::isfinite(q.loc.X) && std::isfinite(q.loc.Y));
                    EXPECT_TRUE(std::isfinite(q.traj.X) && std::isfinite(q.traj.Y));
                }
    }
}

TEST_F(FamilyTest, DropsStopRisingAndSlowToAFifthLate) {
    for (int type : {PC::SPURT_SUB, PC::SPLASH_NORM, PC::GOO_SPURT, PC::METAL_SPURT}) {
        SCOPED_TRACE(type);
        ParticleManager::ClearAll();
        Particle* d = Spawn(PM::FORE_SUB, type, {300, 100}, {40, -200}, 1, 0, 0, -1);
        ASSERT_NE(d, nullptr);
        d->frame = 0.3f;
        Step(6);
        EXPECT_GT(d->traj.Y, -50.f);   // braked by 2000 px/s each second, then falling
        d->traj = {100, 0};
        d->frame = Drop::LATE + 0.01f;
        Step();
        EXPECT_NEAR(d->traj.X, 20.f, 1e-3);
    }
    // A glob brakes and falls too but keeps its pace late; a spray turns instead of slowing.
    ParticleManager::ClearAll();
    Particle* g = Spawn(PM::FORE_SUB, PC::GLOB_SUB, {300, 100}, {100, 0}, 1, 0, 0, -1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->aux, 0);   // only its spawner marks it for a spatter
    g->frame = 0.21f;
    Step();
    EXPECT_FLOAT_EQ(g->traj.X, 100.f);
    Particle* s = Spawn(PM::FORE_SUB, PC::BLOOD_SPRAY, {300, 100}, {100, 0}, 1, 0, 0, -1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rDir, 0.f);
    s->frame = 0.31f;
    Step();
    EXPECT_FLOAT_EQ(s->traj.X, 100.f);
}

TEST_F(FamilyTest, ATrailDrawsOnlyTowardALinkOfItsOwnTypeWithTimeLeft) {
    Particle* first = Spawn(PM::BACK_REFRACT, PC::BLOOD_TRAIL, {100, 100}, {}, 1, 0, 0, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->aux, -1);
    Particle* second = Spawn(PM::BACK_REFRACT, PC::BLOOD_TRAIL, {140, 100}, {}, 1, 0, 0, -1);
    ASSERT_NE(second, nullptr);
    second->aux = first->ID;
    const auto* trail = static_cast<BloodTrail*>(PC::Get(PC::BLOOD_TRAIL));
    EXPECT_EQ(trail->Partner(*second), first);
    EXPECT_EQ(trail->Partner(*first), nullptr);
    for (int slot : {-7, 100000}) {
        second->aux = slot;
        EXPECT_EQ(trail->Partner(*second), nullptr);
    }
    second->aux = first->ID;
    first->frame = 0.04f;   // too short-lived
    EXPECT_EQ(trail->Partner(*second), nullptr);
    first->frame = 0.2f;
    first->type = PC::REFRACT_SPRAY;   // the slot went to another kind of particle
    EXPECT_EQ(trail->Partner(*second), nullptr);
}

}  // namespace
