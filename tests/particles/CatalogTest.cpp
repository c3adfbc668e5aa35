/*
 * Checks the particle catalog, the pools and the helpers that particle types share, without
 * drawing anything. Most tests add a particle through ParticleManager, keep a reference to its
 * record by the index they get back, and run updates while watching that record change. The
 * reference names a pool slot, so it can still be read after the particle has died. Ages run down
 * in seconds through the frame field, and tests often set it by hand to reach a late stage of life
 * quickly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "ParticleFixture.h"
#include "core/Trig.h"
#include "particles/StandInParticle.h"

using fixture::ParticleTest;
using PM = ParticleManager;
using PC = ParticleCatalog;

// Adds each type number to one and the same pool, so no type may be refused a slot or replace its
// type on the way in. The numbers just outside the range, -1 and TOTAL_PARTICLES, must give null
// instead of reading past the table.
TEST_F(ParticleTest, EveryTypeSpawnsALiveRecordWithItsType) {
    for (int type = 0; type < PC::TOTAL_PARTICLES; type++) {
        ASSERT_NE(PC::Get(type), nullptr) << type;
        int idx = PM::AddParticle(PM::FORE_ADD, type, {5, 6}, {1, 0}, 1, 0, 0, -1);
        ASSERT_GE(idx, 0) << type;
        EXPECT_TRUE(Pool(PM::FORE_ADD).particle[idx].exists) << type;
        EXPECT_EQ(Pool(PM::FORE_ADD).particle[idx].type, type);
    }
    EXPECT_EQ(PC::Get(-1), nullptr);
    EXPECT_EQ(PC::Get(PC::TOTAL_PARTICLES), nullptr);
}

// The types whose family is still to come share the stand-in. This list
// shrinks as the families arrive.
TEST_F(ParticleTest, TypesAwaitingTheirFamilyAreTheStandIn) {
    std::vector<int> standIns;
    for (int type = 0; type < PC::TOTAL_PARTICLES; type++)
        if (PC::IsStandIn(type)) standIns.push_back(type);
    // When a type gets its own class, its name goes in here and the count below goes up with it.
    const std::set<int> built = {
        PC::HIT, PC::ALDRENE_GLOW, PC::ALDRENE_BEAM, PC::SMOKE, PC::FIRE, PC::TORCH_SPARK,
        // hits
        PC::SLASH, PC::WOOSH, PC::ARROW_TRAIL, PC::TENDENCY_BIT, PC::ELEMENTAL_BIT, PC::ELEMENTAL_DECAY,
        PC::MEGA_SMASH_FARM, PC::MEGA_SMASH_BIT, PC::MEGA_SMASH_FARM_SHORT, PC::TAIL_SMASH_FARM,
        PC::MEGA_SMASH_FARM_FAST, PC::MEGA_SMASH_FARM_TALL, PC::FAST_MEGA_SMASH_BIT, PC::HIT_NUMBER, PC::HANG_IDEA,
        PC::TORTURE_SMASH, PC::TORTURE_SMASH_BIT,
        // missiles
        PC::ARROW, PC::BOLT, PC::DAGGER, PC::FLINT_SHOT, PC::FIREPOT, PC::WATERPOT, PC::BLOOD_POT, PC::POTS_FIRE,
        PC::POTS_POISON, PC::POTS_AUX, PC::EGG, PC::HOOK, PC::AXE_LOB, PC::LAVA_BARF, PC::GRENADO, PC::WATER_HIT,
        PC::BLOOD_HIT, PC::GRENADO_HIT, PC::POISON_BARF, PC::POTS_AUX_GAS, PC::POTS_FIRE_CHASERS,
        // spells
        PC::MAGIC_SPELL, PC::BLOOD_SPELL, PC::MAGIC_BUILD, PC::BLOOD_BUILD, PC::MAGIC_SPRAY, PC::BLOOD_MAGIC_TRAIL,
        PC::SPELL_BLADE,
        // gore
        PC::BLOOD_ARC, PC::SPURT_SUB, PC::SPLASH_NORM, PC::GLOB_SUB, PC::DEMON_SPURT, PC::DEMON_SPLASH, PC::DEMON_GLOB,
        PC::GOO_SPURT, PC::GOO_SPLASH, PC::GOO_GLOB, PC::METAL_SPURT, PC::BLOOD_SPRAY, PC::DEMON_BLOOD_SPRAY,
        PC::REFRACT_SPRAY, PC::REFRACT_ARC_SPRAY, PC::BRAIN_BIT, PC::BLOOD_TRAIL, PC::DEMON_BLOOD_TRAIL,
        // fire
        PC::BODYFIRE, PC::FLAME_TRAIL, PC::GRENADO_TRAIL, PC::SPARK_FARM, PC::SPARK_GLOW, PC::GLOW_SPARK,
        PC::DRAGON_FIRE, PC::FLAME_JET, PC::POISON_FIRE, PC::DRAGON_FIRE_BIT, PC::GOLEM_FIRE, PC::GOLEM_SPARK,
        PC::BLOCK_GLOW, PC::SMASH_SPARK,
        // lightning
        PC::SPARK, PC::ZAP, PC::ZAP_ARC, PC::NOVA_SOURCE, PC::NOVA_BLAST, PC::NOVA_BOLT, PC::LIT_BALL_ZAP, PC::BLUENOVA,
        PC::BLUENOVA_TRAIL, PC::BLUENOVA_EXPLODE, PC::BLUEZAP_BUILD, PC::BLUEZAP_ZAP,
        // casting auras
        PC::MAGIC_AURA, PC::HEAL_AURA, PC::SPELL_FIRE, PC::SPELL_SMOKE,
        // aura farms
        PC::AURA_FARM, PC::AURA_FARM_BIT, PC::WILD_FIRE, PC::STARFALL_FARM, PC::HOLY_CONE_FARM, PC::HOLY_CONE_FARM_BIT,
        PC::HOLY_CONE_BIT,
        // sorcery and traps
        PC::SORCEROR_BOLT, PC::SORCEROR_TRAIL, PC::SORCERORY, PC::SORCERY_RUNE, PC::SORCERY_RUNE_BOLT, PC::BUILD_GLOW,
        PC::BUILD_GLOW_BIT, PC::BUILD_GLOW_BLAST, PC::FLAME_BLADE_TRAP, PC::PRIEST_TRAP_FARM, PC::PRIEST_TRAP,
        PC::CLOAK_BLADE_FARM, PC::CLOAK_BLADE,
        // guns and conjured weapons
        PC::BLUNDER_SHOT, PC::BLUNDER_BIT, PC::MUZZLE_FLASH, PC::BLUNDER_RAIN_FARM, PC::SCYTHE, PC::SCYTHE_TRAIL,
        PC::NAMEBLADE, PC::NAME_VOID_FARM, PC::NAME_VOID_BIT, PC::NAME_VOID_ZAP, PC::SWORD_RUNE_CIRCLE, PC::SWORD_RUNE,
        PC::SWORD_RUNE_GLOW, PC::GAS_BLAST_FARM, PC::GAS_BLAST_BIT};
    // A set drops repeats silently, so a name listed twice shows up only as a wrong count here.
    EXPECT_EQ(built.size(), 134u);
    std::vector<int> expected;
    // Both lists are filled in rising type order, so they can be compared as vectors without
    // sorting.
    for (int type = 0; type < PC::TOTAL_PARTICLES; type++)
        if (!built.count(type)) expected.push_back(type);
    EXPECT_EQ(standIns, expected);
}

TEST_F(ParticleTest, TheStandInKeepsItsArgumentsAndLivesBriefly) {
    int idx = PM::AddNormalParticle(PC::DUST, {1, 2}, {60, 0}, 0.5f, 0.25f, 7, 3);
    const Particle& p = Pool(PM::FORE_NORMAL).particle[idx];
    EXPECT_EQ(p.flags, 7);
    EXPECT_EQ(p.owner, 3);
    EXPECT_FLOAT_EQ(p.rotation, 0.25f);
    int frames = 0;
    // The cap of 1000 frames ends the loop if the particle fails to die; the check on its life
    // then fails instead of the test hanging.
    while (p.exists && frames < 1000) {
        PM::UpdateParticles();
        frames++;
    }
    EXPECT_NEAR(frames, StandInParticle::LIFE * 60, 1);
}

TEST_F(ParticleTest, AReInitOnALiveRecordResetsOwnerAndLatchButKeepsAux) {
    int idx = PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, 4);
    Particle& p = Pool(PM::FORE_NORMAL).particle[idx];
    // Dirties two fields that the first Init left alone, so that the second one shows which it
    // resets. aux outlives it, so code that reuses a live record must set aux itself if the old
    // value matters.
    p.aux = 12;
    p.grounded = true;
    p.Init(PC::DUST, {3, 3}, {-1, 0}, 1, 0, 0, -1);
    EXPECT_TRUE(p.exists);
    EXPECT_EQ(p.type, PC::DUST);
    EXPECT_EQ(p.owner, -1);
    EXPECT_FALSE(p.grounded);
    EXPECT_EQ(p.aux, 12);
    // An Init with a type number the catalog does not hold kills the record, even though it was
    // live as DUST a moment before.
    p.Init(999, {}, {}, 1, 0, 0, -1);
    EXPECT_FALSE(p.exists);
}

// The pool's mark decides the extra ageing: up to 100 adds nothing, 101 to 200 takes one more STEP
// from the frame, and 201 takes two. The cases sit on both sides of each limit, so an off-by-one
// in the comparison is caught.
TEST_F(ParticleTest, TrimFrameAgesFasterInACrowdedPool) {
    struct Case {
        int mark;
        float extraSteps;
    };
    for (Case c : {Case{100, 0}, Case{101, 1}, Case{200, 1}, Case{201, 2}}) {
        Particle& p = Pool(PM::FORE_ADD).particle[0];
        // The mark is set by hand with no particles added, so the ageing has to follow
        // totalParticles and not a count of live records.
        Pool(PM::FORE_ADD).totalParticles = c.mark;
        p.frame = 1;
        BaseParticle::TrimFrame(p);
        EXPECT_NEAR(p.frame, 1 - c.extraSteps * STEP, 1e-6) << c.mark;
    }
}

// FarmTick gets the age before and after a step and says whether a tick fell between them. The
// rate therefore follows the particle's own clock: with n = 20, sixty steps at full speed give
// about 20 ticks, and at quarter speed about 5. The tolerance of 1 allows for a tick that falls
// right at either end.
TEST_F(ParticleTest, AFarmTickOfNFiresOncePerNthOfItsOwnClock) {
    for (int n : {10, 20, 30, 60}) {
        for (float speed : {1.0f, 0.25f}) {
            float frame = 1, step = STEP * speed;
            int ticks = 0;
            for (int i = 0; i < 60; i++) {
                float f0 = frame;
                frame -= step;
                ticks += BaseParticle::FarmTick(f0, frame, n) ? 1 : 0;
            }
            EXPECT_NEAR(ticks, n * speed, 1) << n << " at " << speed;
        }
    }
}

TEST_F(ParticleTest, DirectionHelpersAreSafeAndSayWhichWayTheyPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero vector has no direction and a NaN would spread into positions and angles, so both
    // must come out as a zero vector.
    for (Vector2 v : {Vector2{0, 0}, Vector2{nan, 1}, Vector2{1, nan}}) {
        Vector2 u = BaseParticle::Unit(v);
        EXPECT_EQ(u.X, 0);
        EXPECT_EQ(u.Y, 0);
    }
    // The length of (3, -4) is 5, which gives 0.6 and -0.8.
    Vector2 u = BaseParticle::Unit({3, -4});
    EXPECT_FLOAT_EQ(u.X, 0.6f);
    EXPECT_FLOAT_EQ(u.Y, -0.8f);

    // The angles are compared through their cosine and sine, so a result that differs by a full
    // turn still passes. The angle against a direction points the opposite way, hence the negated
    // values.
    for (Vector2 v : {Vector2{10, 0}, Vector2{0, -5}, Vector2{-3, 4}, Vector2{-1, -1}}) {
        float along = BaseParticle::AngleAlong(v), against = BaseParticle::AngleAgainst(v);
        Vector2 n = BaseParticle::Unit(v);
        EXPECT_NEAR(std::cos(along), n.X, 1e-5);
        EXPECT_NEAR(std::sin(along), n.Y, 1e-5);
        EXPECT_NEAR(std::cos(against), -n.X, 1e-5);
        EXPECT_NEAR(std::sin(against), -n.Y, 1e-5);
    }
}

// A particle may hold on to the index of another one after that one has died or its slot has been
// reused. GetPartner therefore wants a valid pool, a valid index, a live record and the expected
// type, and gives null if one of them is wrong.
TEST_F(ParticleTest, PartnersAndOwnersAreCheckedBeforeUse) {
    int idx = PM::AddAdditiveParticle(PC::FIRE, {}, {}, 1, 0, 0, 200);
    EXPECT_NE(BaseParticle::GetPartner(PM::FORE_ADD, idx, PC::FIRE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, idx, PC::SMOKE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, idx + 1, PC::FIRE), nullptr);   // not live
    EXPECT_EQ(BaseParticle::GetPartner(PM::FORE_ADD, -1, PC::FIRE), nullptr);
    EXPECT_EQ(BaseParticle::GetPartner(9, idx, PC::FIRE), nullptr);

    const Particle& p = Pool(PM::FORE_ADD).particle[idx];
    EXPECT_EQ(BaseParticle::GetOwner(p), nullptr);   // slot 200 is outside the pool of characters
    // Goes through the pool because p is const; both name the same record, so GetOwner sees the
    // change.
    Pool(PM::FORE_ADD).particle[idx].owner = 5;
    EXPECT_EQ(BaseParticle::GetOwner(p), nullptr);   // no character there
    CharMgr::character[5].exists = true;
    EXPECT_EQ(BaseParticle::GetOwner(p), &CharMgr::character[5]);
}

// Only the sign of the sideways speed picks the face: 25 gives 1 and -25 gives 0, while the -30
// upwards plays no part. The flags and rotation must arrive unchanged, since they describe the
// blow.
TEST_F(ParticleTest, AHitProbeFacesItsBlowAndEndsInItsFirstUpdate) {
    for (float x : {25.f, -25.f}) {
        int idx = PM::AddNormalParticle(PC::HIT, {100, 50}, {x, -30}, 0, 1.5f, 19, -1);
        const Particle& p = Pool(PM::FORE_NORMAL).particle[idx];
        EXPECT_EQ(p.face, x > 0 ? 1 : 0);
        EXPECT_EQ(p.flags, 19);
        EXPECT_FLOAT_EQ(p.rotation, 1.5f);
        EXPECT_TRUE(p.exists);
        PM::UpdateParticles();
        EXPECT_FALSE(p.exists);
    }
}

// The charge is spent in the update, not when the probe is added. The second probe names a slot
// without a character and must still end like the first, which the live count of 0 shows.
TEST_F(ParticleTest, AProbeSpendsItsOwnersHeldCharge) {
    Character& owner = CharMgr::character[2];
    owner.exists = true;
    owner.script.chargeVal = 0.9f;
    PM::AddNormalParticle(PC::HIT, {0, 0}, {10, 0}, 0, 0, 0, 2);
    PM::AddNormalParticle(PC::HIT, {0, 0}, {10, 0}, 0, 0, 0, 127);   // no character there: skipped
    PM::UpdateParticles();
    EXPECT_EQ(owner.script.chargeVal, 0);
    EXPECT_EQ(Pool(PM::FORE_NORMAL).LiveCount(), 0);
}

// Torch licks, smoke and sparks: how long they live and where they go.
TEST_F(ParticleTest, FlamesSmokeAndSparksRiseAndFade) {
    // A torch's lick lives 0.35 s and climbs faster in its last 0.3 s.
    int lick = PM::AddBackAdditiveParticle(PC::FIRE, {0, 0}, {0, -100}, 0.15f, 0, 1, -1);
    const Particle& f = Pool(PM::BACK_ADD).particle[lick];
    // The 1 passed in as flags ends up in aux, and flags then holds a value from 5 to 8.
    EXPECT_EQ(f.aux, 1);
    EXPECT_GE(f.flags, 5);
    EXPECT_LE(f.flags, 8);
    int frames = 0;
    float lastY = 0;
    while (f.exists && frames < 100) {
        // Read before the update, so it keeps the last place where the lick was still alive.
        lastY = f.loc.Y;
        PM::UpdateParticles();
        frames++;
    }
    EXPECT_NEAR(frames, 0.35f * 60, 1);
    // Up is negative: at a steady -100 px/s the lick would reach -35 in 0.35 s, so a smaller value
    // means it sped up.
    EXPECT_LT(lastY, -100 * 0.35f);   // more than it would climb at its own speed

    // A puff's climb is pulled back to 50 px/s once it is young no more.
    int puff = PM::AddBackSubtractiveParticle(PC::SMOKE, {0, 0}, {0, -300}, 0.2f, 0, 0, -1);
    Particle& s = Pool(PM::BACK_SUB).particle[puff];
    // Skips the puff's youth. The 20 updates take a third of a second, so the 0.49 s left outlasts
    // them.
    s.frame = 0.49f;
    for (int i = 0; i < 20; i++) PM::UpdateParticles();
    EXPECT_FLOAT_EQ(s.traj.Y, -50);

    // A spark's size is its speed, and it keeps it up to date as it wanders.
    int spark = PM::AddAdditiveParticle(PC::TORCH_SPARK, {0, 0}, {30, -40}, 0.1f, 0, 0, -1);
    Particle& k = Pool(PM::FORE_ADD).particle[spark];
    // The speed (30, -40) has length 50, which replaces the 0.1 that was passed in.
    EXPECT_FLOAT_EQ(k.size, 50);
    k.frame = 0.3f;
    for (int i = 0; i < 7; i++) PM::UpdateParticles();
    EXPECT_NEAR(k.size, k.traj.Length(), 1e-3f);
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
    // The 9 passed in as size is ignored: the length of (30, -40) is 50.
    EXPECT_FLOAT_EQ(b.size, 50);
    EXPECT_FLOAT_EQ(b.rotation, 0.5f);
    EXPECT_FLOAT_EQ(m.size, 0.7f);
    for (int f = 0; f < 60; f++) {
        // Both records are stepped directly, without the manager, so nothing but the given 1/60 s
        // acts on their age.
        b.Update(1 / 60.f);
        m.Update(1 / 60.f);
    }
    // One second of flight: 100 + 30 = 130 across and 100 - 40 = 60 down.
    EXPECT_NEAR(b.loc.X, 130, 0.01f);
    EXPECT_NEAR(b.loc.Y, 60, 0.01f);
    EXPECT_TRUE(b.exists);
    EXPECT_FALSE(m.exists);
    // The mote was given a speed of -300 and must not have moved by it.
    EXPECT_EQ(m.loc, Vector2(200, 100));
    // Makes 121 updates in all, one past two seconds, so that rounding in the age cannot keep the
    // streak alive.
    for (int f = 0; f < 61; f++) b.Update(1 / 60.f);
    EXPECT_FALSE(b.exists);
}
