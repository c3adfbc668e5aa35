/*
 * Checks the particle catalog, the spawning and re-use of pool records, and the small helpers that
 * particle behaviours share. Most tests add a particle through the manager, which returns an index
 * into the chosen layer's pool, then read that record before and after updates. Others call a
 * BaseParticle helper directly with chosen numbers. A record's frame is a clock that runs down, so
 * tests set it by hand to jump to a later phase of a particle's life.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ParticleFixture.h"
#include "core/Trig.h"

using fixture::ParticleTest;
using PM = ParticleManager;
using PC = ParticleCatalog;

TEST_F(ParticleTest, EveryTypeSpawnsALiveRecordWithItsType) {
    for (int type = 0; type < PC::TOTAL_PARTICLES; type++) {
        ASSERT_NE(PC::Get(type), nullptr) << type;
        // No update runs between the spawns, so the records pile up in one pool. A negative index
        // means a failed spawn and must stop the test before it is used as a subscript.
        int idx = PM::AddParticle(PM::FORE_ADD, type, {5, 6}, {1, 0}, 1, 0, 0, -1);
        ASSERT_GE(idx, 0) << type;
        EXPECT_TRUE(Pool(PM::FORE_ADD).particle[idx].exists) << type;
        EXPECT_EQ(Pool(PM::FORE_ADD).particle[idx].type, type);
    }
    // The ids just outside either end of the catalog must give null, not a read past its table.
    EXPECT_EQ(PC::Get(-1), nullptr);
    EXPECT_EQ(PC::Get(PC::TOTAL_PARTICLES), nullptr);
}

// Every id has its behaviour; ids outside the catalog have none.
TEST_F(ParticleTest, EveryIdHasItsBehaviour) {
    // EXPECT rather than ASSERT, so one run names every id that lacks a behaviour.
    for (int type = 0; type < PC::TOTAL_PARTICLES; type++) EXPECT_NE(PC::Get(type), nullptr) << type;
}

// Missiles, thrown things, bolts and blade and fire bits hit at their point;
// probes, rings, circles, farms and harmless particles do not.
TEST(ParticleCatalogFlags, SinglePointHitByType) {
    struct Case {
        int type;
        bool singlePoint;
    };
    // Related types can differ: TORTURE_SMASH hits at its point while TORTURE_SMASH_BIT does not.
    // The last two ids lie just outside the catalog and must answer false.
    for (Case c : {Case{PC::ARROW, true}, Case{PC::BOLT, true}, Case{PC::DAGGER, true}, Case{PC::MAGIC_SPELL, true},
                   Case{PC::NOVA_BOLT, true}, Case{PC::AURA_FARM_BIT, true}, Case{PC::FLAME_BLADE_TRAP, true},
                   Case{PC::CLOAK_BLADE, true}, Case{PC::TORTURE_SMASH, true}, Case{PC::HIT, false},
                   Case{PC::AURA_FARM, false}, Case{PC::BOULDER, false}, Case{PC::PRIEST_TRAP, false},
                   Case{PC::GAS_BLAST_FARM, false}, Case{PC::SMOKE, false}, Case{PC::TORTURE_SMASH_BIT, false},
                   Case{-1, false}, Case{PC::TOTAL_PARTICLES, false}})
        EXPECT_EQ(PC::IsSinglePointHit(c.type), c.singlePoint) << c.type;
}

TEST_F(ParticleTest, AReInitOnALiveRecordResetsOwnerAndLatchButKeepsAux) {
    int idx = PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, 4);
    Particle& p = Pool(PM::FORE_NORMAL).particle[idx];
    // Init leaves aux alone here, so whoever re-uses a record cannot count on finding it zero.
    p.aux = 12;
    p.grounded = true;
    p.Init(PC::DUST, {3, 3}, {-1, 0}, 1, 0, 0, -1);
    EXPECT_TRUE(p.exists);
    EXPECT_EQ(p.type, PC::DUST);
    EXPECT_EQ(p.owner, -1);
    EXPECT_FALSE(p.grounded);
    EXPECT_EQ(p.aux, 12);
    // A type that Init cannot serve must leave the record dead, otherwise the dust from the call
    // before would live on.
    p.Init(999, {}, {}, 1, 0, 0, -1);
    EXPECT_FALSE(p.exists);
}

TEST_F(ParticleTest, TrimFrameAgesFasterInACrowdedPool) {
    struct Case {
        int mark;
        float extraSteps;
    };
    // One extra step is taken for each hundred begun beyond the first, as in (mark - 1) / 100 in
    // whole numbers: 100 gives 0, 101 and 200 give 1, 201 gives 2.
    for (Case c : {Case{100, 0}, Case{101, 1}, Case{200, 1}, Case{201, 2}}) {
        Particle& p = Pool(PM::FORE_ADD).particle[0];
        // The mark is set by hand, so no crowd has to be spawned.
        Pool(PM::FORE_ADD).totalParticles = c.mark;
        p.frame = 1;
        BaseParticle::TrimFrame(p);
        EXPECT_NEAR(p.frame, 1 - c.extraSteps * STEP, 1e-6) << c.mark;
    }
}

TEST_F(ParticleTest, AFarmTickOfNFiresOncePerNthOfItsOwnClock) {
    for (int n : {10, 20, 30, 60}) {
        for (float speed : {1.0f, 0.25f}) {
            float frame = 1, step = STEP * speed;
            int ticks = 0;
            for (int i = 0; i < 60; i++) {
                float f0 = frame;
                frame -= step;
                // The helper is handed the clock before and after the step, so it fires on
                // crossing a boundary and needs no stored state.
                ticks += BaseParticle::FarmTick(f0, frame, n) ? 1 : 0;
            }
            // At quarter speed the clock covers only 0.25 in sixty steps, so n = 60 ticks about 15
            // times. The tolerance of 1 allows for rounding at a boundary.
            EXPECT_NEAR(ticks, n * speed, 1) << n << " at " << speed;
        }
    }
}

TEST_F(ParticleTest, AFarmTickOfAClockGoneWildIsSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // With n = 10 the boundaries are tenths. From 0.55 to 0.45 the clock passes 0.5 and ticks;
    // 0.54 and 0.51 lie in the same tenth and do not. A NaN or infinite end never ticks, and
    // neither does rising through zero.
    struct Case {
        float f0, f1;
        bool ticks;
    } cases[] = {{nan, 0.5f, false}, {0.5f, nan, false}, {inf, 0.5f, false}, {0.5f, -inf, false},
                 {1e30f, 0.5f, true},  // beyond int's range: still a step apart
                 {0.55f, 0.45f, true}, {0.54f, 0.51f, false}, {-0.05f, 0.05f, false}};
    for (const Case& c : cases) EXPECT_EQ(BaseParticle::FarmTick(c.f0, c.f1, 10), c.ticks) << c.f0 << " " << c.f1;
}

TEST_F(ParticleTest, DirectionHelpersAreSafeAndSayWhichWayTheyPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A direction that cannot be normalised becomes the zero vector, so no NaN spreads into
    // positions.
    for (Vector2 v : {Vector2{0, 0}, Vector2{nan, 1}, Vector2{1, nan}}) {
        Vector2 u = BaseParticle::Unit(v);
        EXPECT_EQ(u.X, 0);
        EXPECT_EQ(u.Y, 0);
    }
    Vector2 u = BaseParticle::Unit({3, -4});
    EXPECT_FLOAT_EQ(u.X, 0.6f);
    EXPECT_FLOAT_EQ(u.Y, -0.8f);

    for (Vector2 v : {Vector2{10, 0}, Vector2{0, -5}, Vector2{-3, 4}, Vector2{-1, -1}}) {
        float along = BaseParticle::AngleAlong(v), against = BaseParticle::AngleAgainst(v);
        Vector2 n = BaseParticle::Unit(v);
        // Sines and cosines are compared instead of the angles, so a result a full turn away still
        // counts as equal. For {-3, 4} along must give (-0.6, 0.8) and against (0.6, -0.8).
        EXPECT_NEAR(std::cos(along), n.X, 1e-5);
        EXPECT_NEAR(std::sin(along), n.Y, 1e-5);
        EXPECT_NEAR(std::cos(against), -n.X, 1e-5);
        EXPECT_NEAR(std::sin(against), -n.Y, 1e-5);
    }
}

TEST_F(ParticleTest, PartnersAndOwnersAreCheckedBeforeUse) {
    // The spawn accepts an owner number that no character can have, which is why the lookup has to
    // check it.
    int idx = PM::AddAdditiveParticle(PC::FIRE, {}, {}, 1, 0, 0, 200);
    // A partner is returned only if layer, slot, liveness and type all fit; each call below breaks
    // one of these.
    EXPECT_NE(BaseParticle::GetPartner(PM::FORE_ADD, idx, PC::FIRE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, idx, PC::SMOKE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, idx + 1, PC::FIRE), nullptr);   // not live
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, -1, PC::FIRE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(9, idx, PC::FIRE), nullptr);

    const Particle& p = Pool(PM::FORE_ADD).particle[idx];
    EXPECT_EQ(BaseParticle::GetOwner(p), nullptr);   // slot 200 is outside the pool of characters
    Pool(PM::FORE_ADD).particle[idx].owner = 5;
    EXPECT_EQ(BaseParticle::GetOwner(p), nullptr);   // no character there
    // The same owner number resolves as soon as the character exists, so the answer depends on the
    // moment of the call.
    CharMgr::character[5].exists = true;
    EXPECT_EQ(BaseParticle::GetOwner(p), &CharMgr::character[5]);
}

TEST_F(ParticleTest, AHitProbeFacesItsBlowAndEndsInItsFirstUpdate) {
    for (float x : {25.f, -25.f}) {
        int idx = PM::AddNormalParticle(PC::HIT, {100, 50}, {x, -30}, 0, 1.5f, 19, -1);
        // The reference stays bound to the pool slot, so exists can be read again after the update
        // has ended the probe.
        const Particle& p = Pool(PM::FORE_NORMAL).particle[idx];
        EXPECT_EQ(p.face, x > 0 ? 1 : 0);
        EXPECT_EQ(p.flags, 19);
        EXPECT_FLOAT_EQ(p.rotation, 1.5f);
        EXPECT_TRUE(p.exists);
        PM::UpdateParticles();
        EXPECT_FALSE(p.exists);
    }
}

TEST_F(ParticleTest, AProbeSpendsItsOwnersHeldCharge) {
    Character& owner = CharMgr::character[2];
    owner.exists = true;
    owner.script.chargeVal = 0.9f;
    PM::AddNormalParticle(PC::HIT, {0, 0}, {10, 0}, 0, 0, 0, 2);
    PM::AddNormalParticle(PC::HIT, {0, 0}, {10, 0}, 0, 0, 0, 127);   // no character there: skipped
    PM::UpdateParticles();
    EXPECT_EQ(owner.script.chargeVal, 0);
    // Both probes are gone, so the one without an owner was not left behind in the pool.
    EXPECT_EQ(Pool(PM::FORE_NORMAL).LiveCount(), 0);
}

// Torch licks, smoke and sparks: how long they live and where they go.
TEST_F(ParticleTest, FlamesSmokeAndSparksRiseAndFade) {
    // A torch's lick lives 0.35 s and climbs faster in its last 0.3 s.
    int lick = PM::AddBackAdditiveParticle(PC::FIRE, {0, 0}, {0, -100}, 0.15f, 0, 1, -1);
    const Particle& f = Pool(PM::BACK_ADD).particle[lick];
    // The 1 passed as flags ends up in aux, while flags itself holds a value from 5 to 8.
    EXPECT_EQ(f.aux, 1);
    EXPECT_GE(f.flags, 5);
    EXPECT_LE(f.flags, 8);
    int frames = 0;
    float lastY = 0;
    while (f.exists && frames < 100) {
        // Read before the update, so lastY is the height at the start of the lick's final step. Up
        // is negative, and a steady 100 px/s would reach only -35 in 0.35 s.
        lastY = f.loc.Y;
        PM::UpdateParticles();
        frames++;
    }
    EXPECT_NEAR(frames, 0.35f * 60, 1);
    EXPECT_LT(lastY, -100 * 0.35f);   // more than it would climb at its own speed

    // A puff's climb is pulled back to 50 px/s once it is young no more.
    int puff = PM::AddBackSubtractiveParticle(PC::SMOKE, {0, 0}, {0, -300}, 0.2f, 0, 0, -1);
    Particle& s = Pool(PM::BACK_SUB).particle[puff];
    // Skips the young phase. Twenty updates take a third of a second, so the puff is still live
    // when its speed is read, and it must settle at exactly -50 without overshooting.
    s.frame = 0.49f;
    for (int i = 0; i < 20; i++) PM::UpdateParticles();
    EXPECT_FLOAT_EQ(s.traj.Y, -50);

    // A spark's size is its speed, and it keeps it up to date as it wanders.
    int spark = PM::AddAdditiveParticle(PC::TORCH_SPARK, {0, 0}, {30, -40}, 0.1f, 0, 0, -1);
    Particle& k = Pool(PM::FORE_ADD).particle[spark];
    // The speed of (30, -40) is 50, which replaces the 0.1 passed as size.
    EXPECT_FLOAT_EQ(k.size, 50);
    k.frame = 0.3f;
    for (int i = 0; i < 7; i++) PM::UpdateParticles();
    EXPECT_NEAR(k.size, k.traj.Length(), 1e-3f);
    // Without a changed course, the comparison of size and speed above would prove nothing.
    EXPECT_NE(k.traj, Vector2(30, -40));
}

// An Aldrene's streak is as long as it is fast, whatever size it is given,
// and flies its two seconds; its mote stays where it was put for half a second.
TEST_F(ParticleTest, AldreneBeamsFlyAndMotesStay) {
    const int beam = PM::AddAdditiveParticle(PC::ALDRENE_BEAM, {100, 100}, {30, -40}, 9, 0.5f, 0, -1);
    const int mote = PM::AddBackAdditiveParticle(PC::ALDRENE_GLOW, {200, 100}, {0, -300}, 0.7f, 0, 0, -1);
    ASSERT_GE(beam, 0);
    ASSERT_GE(mote, 0);
    Particle& b = Pool(PM::FORE_ADD).particle[beam];
    Particle& m = Pool(PM::BACK_ADD).particle[mote];
    // The beam's given size of 9 gives way to its speed of 50, while the mote keeps the 0.7 it was
    // given.
    EXPECT_FLOAT_EQ(b.size, 50);
    EXPECT_FLOAT_EQ(b.rotation, 0.5f);
    EXPECT_FLOAT_EQ(m.size, 0.7f);
    for (int f = 0; f < 60; f++) {
        b.Update(1 / 60.f);
        m.Update(1 / 60.f);
    }
    // After one second at (30, -40) the beam has gone from (100, 100) to (130, 60).
    EXPECT_NEAR(b.loc.X, 130, 0.01f);
    EXPECT_NEAR(b.loc.Y, 60, 0.01f);
    EXPECT_TRUE(b.exists);
    EXPECT_FALSE(m.exists);
    // The mote was given a speed of -300 and must ignore it.
    EXPECT_EQ(m.loc, Vector2(200, 100));
    // This makes 121 steps in all, one more than two seconds need, so rounding in the clock cannot
    // keep the beam alive.
    for (int f = 0; f < 61; f++) b.Update(1 / 60.f);
    EXPECT_FALSE(b.exists);
}
