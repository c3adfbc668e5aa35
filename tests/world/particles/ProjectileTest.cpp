/*
 * Flies arrows, daggers, grenades and pots through small worlds and checks how they end: stuck,
 * deflected, burst, or broken into a splash. A typical test builds a world, spawns a particle with
 * a velocity, flags and an owner, steps the world, and reads the result back through the same
 * pointer. The particle's aux carries its state, while exists and type together tell whether the
 * slot still holds what was thrown. Where the outcome is drawn at random, a test runs twelve seeds
 * and gathers the results.
 */
#include <gtest/gtest.h>

#include <set>

#include "FamilyFixture.h"
#include "world/particles/proj/PotVariants.h"
#include "TriggerFixture.h"
#include "world/particles/proj/Missile.h"
#include "world/particles/proj/ThrownPot.h"
#include "support/SimWorld.h"
#include "core/GameClock.h"

using namespace fixture;

namespace {

// A missile flown into the wall from 60 px before it, at hand height.
Particle* IntoTheWall(int type, int flags, int owner) {
    // At 1200 px a second and 60 updates a second the 60 px take about three updates, far inside
    // the caller's limit of 30.
    return ParticleManager::GetParticle(
        PM::FORE_NORMAL, PM::AddNormalParticle(type, {WALL_X - 60, FLOOR_Y - 60}, {1200, 0}, 1, 0, flags, owner));
}

// The outcome is drawn, so no single seed can show both. The set must end up holding exactly the
// two states, and a third one would fail the test.
TEST_F(FamilyTest, AnArrowInAWallSticksOrGlancesOffAndAStuckOneIsGoneHalfASecondLater) {
    std::set<int> outcomes;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        World(seed);
        Particle* a = IntoTheWall(PC::ARROW, 10, Hero().ID);
        ASSERT_NE(a, nullptr);
        int frames = 0;
        while (a->aux == Missile::FLYING && frames < 30) {
            Step();
            frames++;
        }
        outcomes.insert(a->aux);
        if (a->aux == Missile::STUCK) {
            EXPECT_TRUE(Solid(a->loc));
            EXPECT_NEAR(Life(*a), 30, 1);
        } else {
            ASSERT_EQ(a->aux, Missile::DEFLECTED);
            EXPECT_FALSE(Solid(a->loc));
            // The kick upward lies between 300 and 600, and the fall added in the same update
            // shifts the bounds to about -592 and -275.
            EXPECT_GE(a->traj.Y, -600 + 500 * STEP);
            EXPECT_LE(a->traj.Y, -300 + 1500 * STEP);
            EXPECT_LE(std::fabs(a->traj.X), 1200 * 0.1f + 1);
        }
    }
    EXPECT_EQ(outcomes, (std::set<int>{Missile::DEFLECTED, Missile::STUCK}));
}

TEST_F(FamilyTest, AMissileThatStrikesWallAndBodyInOneUpdateIsNotLeftStuckInTheBody) {
    // The soldier's back is against the wall; one step takes the missile into both.
    int bounced = 0;
    for (uint64_t seed = 1; seed <= 12; seed++) {
        for (int type : {PC::ARROW, PC::DAGGER}) {
            World(seed);
            Character& s = Soldier({WALL_X - 8, FLOOR_Y});
            // One update moves it 20 px, from 14 px before the wall to 6 px inside it, passing the
            // soldier's place 8 px before the wall. Flags 61 are among those that let a dagger
            // stick in a body, so the flags alone do not explain a bounce.
            Particle* m = Spawn(PM::FORE_NORMAL, type, {WALL_X - 14, FLOOR_Y - 60}, {1200, 0}, 1, 0,
                                type == PC::DAGGER ? 61 : 10, Hero().ID);
            ASSERT_NE(m, nullptr);
            const Vector2 from = m->loc;
            Step();
            ASSERT_TRUE(m->exists);
            if (m->aux == Missile::DEFLECTED) {
                bounced++;
                EXPECT_FALSE(Solid(m->loc));
                EXPECT_LT(m->traj.Y, -300 + 2000 * STEP);
                EXPECT_NEAR(m->loc.X, from.X, 1);
            } else {
                // Stuck in the wall it may be; stuck in the body it is not.
                EXPECT_EQ(m->aux, Missile::STUCK);
                EXPECT_TRUE(Solid(m->loc));
            }
            (void)s;
        }
    }
    EXPECT_GT(bounced, 0);
}

TEST_F(FamilyTest, MonsterDaggersBounceOffABodyWhereOthersStick) {
    struct Case {
        int flags, aux;
    };
    for (Case k : {Case{61, Missile::STUCK}, Case{63, Missile::STUCK}, Case{94, Missile::DEFLECTED},
                   Case{95, Missile::DEFLECTED}}) {
        SCOPED_TRACE(k.flags);
        World();
        Character& s = Soldier({10 * 64.f, FLOOR_Y});
        const float hp0 = s.hp;
        // From behind the soldier (it faces left), so that no guard turns the blade.
        Particle* d = Spawn(PM::FORE_NORMAL, PC::DAGGER, s.loc + Vector2{80, -60}, {-1600, -100}, 1, 0, k.flags,
                            Hero().ID);
        for (int i = 0; i < 10 && d->aux == Missile::FLYING; i++) Step();
        // Damage is expected in all four cases, so a dagger that merely missed cannot pass for one
        // that bounced.
        EXPECT_LT(s.hp, hp0);
        EXPECT_EQ(d->aux, k.aux);
    }
}

TEST_F(FamilyTest, AGrenadeBouncesRestsAndBurstsIntoTwentyFourCarriers) {
    World();
    // Dropped from 100 px above the floor with a little sideways speed.
    Particle* g = Spawn(PM::FORE_NORMAL, PC::GRENADO, {8 * 64.f, FLOOR_Y - 100}, {60, 0}, 1, 0, 0, Hero().ID);
    ASSERT_NE(g, nullptr);
    int bounces = 0, frames = 0;
    float lastVy = 0;
    Vector2 last;
    while (g->exists && g->type == PC::GRENADO) {
        // Kept from before the step, because the burst ends the loop and the checks below need the
        // grenade's last place.
        last = g->loc;
        Step();
        frames++;
        // A bounce is a fall faster than 100 that turns into a rise within one update; smaller
        // hops are not counted.
        if (lastVy > 100 && g->traj.Y < 0) bounces++;
        EXPECT_LE(g->loc.Y, FLOOR_Y + 1);
        lastVy = g->traj.Y;
    }
    EXPECT_NEAR(frames, 66, 1);
    EXPECT_GE(bounces, 1);
    EXPECT_EQ(g->aux, 0);   // it came to rest
    EXPECT_NEAR(last.Y, FLOOR_Y, 12);
    std::vector<Particle*> shrapnel = Live(PM::FORE_NORMAL, PC::GRENADO_HIT);
    ASSERT_EQ(shrapnel.size(), 24u);
    for (size_t k = 0; k < shrapnel.size(); k++) {
        const float speed = shrapnel[k]->traj.Length();
        // Fast and slow carriers alternate in the order Live returns them, so this check depends
        // on that order.
        EXPECT_NEAR(speed, k % 2 == 0 ? 1000 : 500, 1) << k;
        EXPECT_NEAR(shrapnel[k]->loc.Y, last.Y - 20, 12);
    }
}

// A bomb at rest that rolls off a ledge falls to the ground below rather than
// hanging where the ledge ended (the floor steps down 32 px left of column 6).
TEST_F(FamilyTest, ARestingGrenadeThatRollsOffALedgeFallsToTheGroundBelow) {
    World();
    Particle* g = Spawn(PM::FORE_NORMAL, PC::GRENADO, {7 * 64.f + 40, FLOOR_Y - 1}, {-300, 0}, 1, 0, 0, Hero().ID);
    ASSERT_NE(g, nullptr);
    Step(4);
    ASSERT_EQ(g->aux, 0) << "at rest on the upper floor";
    // The fuse runs about 66 updates in the test above. These 45 with the 4 before make 49, so the
    // grenade has time to roll and drop but not to burst.
    for (int frame = 0; frame < 45 && g->exists; frame++) Step();
    ASSERT_TRUE(g->exists) << "the fuse still burns";
    EXPECT_LT(g->loc.X, 6 * 64.f);
    EXPECT_NEAR(g->loc.Y, FLOOR_Y + 32, 3) << "on the lower floor, not in the air where the ledge ended";
    EXPECT_TRUE(Solid(g->loc + Vector2{0, Grenado::REST_PROBE}));
}

TEST_F(FamilyTest, MonsterPotsPassThroughBodiesAndBreakOnlyOnTheMap) {
    for (int type : {PC::POTS_FIRE, PC::POTS_POISON, PC::POTS_AUX, PC::FIREPOT}) {
        SCOPED_TRACE(type);
        World();
        Character& s = Soldier({10 * 64.f, FLOOR_Y});
        const float hp0 = s.hp;
        Particle* pot = Spawn(PM::FORE_NORMAL, type, s.loc + Vector2{60, -70}, {-600, -100}, 1, 0, 0, Hero().ID);
        const int frames = Life(*pot, 120);
        EXPECT_LT(frames, 120);
        if (type == PC::FIREPOT) {
            EXPECT_LT(s.hp, hp0);   // the player's pot breaks on the body
        } else {
            EXPECT_FLOAT_EQ(s.hp, hp0);
            EXPECT_LT(pot->loc.X, s.loc.X);   // it flew on past the soldier
        }
    }
}

TEST_F(FamilyTest, ThePoisonCloudPoisonsEnemiesInReachTenTimesASecondAtHalfStrengthFromAPlayer) {
    struct Case {
        bool playerThrew;
    };
    for (Case k : {Case{true}, Case{false}}) {
        SCOPED_TRACE(k.playerThrew ? "player" : "monster");
        World();
        Character& near = Soldier({8 * 64.f, FLOOR_Y});
        Character& far = Soldier({8 * 64.f + 260, FLOOR_Y});
        Character& thrower = k.playerThrew ? Hero() : near;
        Character& victim = k.playerThrew ? near : Hero();
        // The roles swap when a monster throws: the near soldier owns the cloud and the hero is
        // the victim, so the hero is brought close.
        if (!k.playerThrew) Hero().loc = near.loc + Vector2{100, 0};
        const Vector2 at = (k.playerThrew ? near.loc : Hero().loc) + Vector2{0, -30};
        Particle* cloud = Spawn(PM::FORE_NORMAL, PC::POISON_BARF, at, {0, 0}, 1, 0, 0, thrower.ID);
        ASSERT_NE(cloud, nullptr);
        Particle probe;
        const float strength = thrower.stats.GetAttackVal(probe, 0) * (k.playerThrew ? 0.5f : 1.0f);
        // One second gives ten ticks of 0.5 buildup, 5 in all. The tolerances below allow one tick
        // more or less.
        Step(60);
        const CharBuffs::CharBuff& b = victim.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON];
        EXPECT_NEAR(b.buildup, 10 * 0.5f, 0.51f);
        EXPECT_NEAR(b.totalVal, 10 * strength, strength + 0.01f);
        // With the player's cloud this soldier is 260 px off, out of reach. With the monster's it
        // is 160 px away but on the thrower's side.
        EXPECT_EQ(far.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup, 0);
        EXPECT_EQ(thrower.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup, 0);
    }
    // Nobody's cloud poisons nobody.
    World();
    Character& s = Soldier({8 * 64.f, FLOOR_Y});
    Spawn(PM::FORE_NORMAL, PC::POISON_BARF, s.loc + Vector2{0, -30}, {0, 0}, 1, 0, 0, -1);
    Step(60);
    EXPECT_EQ(s.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup, 0);
}

// A catalog without the kind adds no blob, and ten live blobs stop the next;
// the pot splashes either way.
class PoisonPotTest : public TriggerTest {};

TEST_F(PoisonPotTest, NoBlobIsAddedWhileTenLiveAndTheSplashHappensAnyway) {
    sim::SimWorld world({"....................", "....................", "....................", "####################"});
    auto throwPot = [] {
        Particle* pot = ParticleManager::GetParticle(
            PM::FORE_NORMAL, PM::AddNormalParticle(PC::POTS_POISON, {300, 40}, {100, 0}, 1, 0, 0, 1));
        // Particles are updated alone here, without the rest of the world, so the frame time is
        // set by hand before the update.
        for (int i = 0; i < 120 && pot->exists && pot->type == PC::POTS_POISON; i++) {
            GameClock::frameTime = STEP;
            ParticleManager::UpdateParticles();
        }
    };
    // No "blob" kind at all: no character, but the goo and the cloud.
    throwPot();
    EXPECT_EQ(PotsPoison::LiveOfKind("blob"), 0);
    EXPECT_EQ(Live(PM::FORE_SUB, PC::GOO_SPURT).size(), 10u);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::POISON_BARF).size(), 1u);

    SetKinds({"tester", "blob"});
    for (int i = 0; i < 10; i++) ASSERT_GE(CharMgr::AddCharacter("blob", {500, 90}, 0, -1, 1), 0);
    throwPot();
    EXPECT_EQ(PotsPoison::LiveOfKind("blob"), 10);
    // Frees one of the ten places by clearing exists, so that the next pot finds nine blobs and
    // may add one.
    for (Character& ch : CharMgr::character)
        if (ch.exists && ch.GetDef() != nullptr && ch.GetDef()->name == "blob") {
            ch.exists = false;
            break;
        }
    throwPot();
    EXPECT_EQ(PotsPoison::LiveOfKind("blob"), 10);
    // The spawnedChild mark shows that exactly one blob came from a pot: the last throw added it,
    // and the throw made while ten lived added none.
    int spawned = 0;
    for (const Character& ch : CharMgr::character) spawned += ch.exists && ch.spawnedChild;
    EXPECT_EQ(spawned, 1);
}

}  // namespace
