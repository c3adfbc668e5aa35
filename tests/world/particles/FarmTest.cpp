#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "FamilyFixture.h"
#include "content/Magic.h"
#include "world/particles/aura/AuraFarm.h"

using namespace fixture;

namespace {

// The particles of a type that were not live at the previous call.
struct NewOnes {
    int list, type;
    std::set<const Particle*> seen;
    std::vector<Particle*> operator()() {
        std::vector<Particle*> out;
        std::set<const Particle*> now;
        for (Particle& q : PM::particleList[list].particle)
            if (q.exists && q.type == type) {
                now.insert(&q);
                if (!seen.count(&q)) out.push_back(&q);
            }
        seen = now;
        return out;
    }
};

TEST_F(FamilyTest, ASatelliteOrTurretFiresEveryTwoSecondsOnlyAtAnEnemyWithin800) {
    for (int kind : {Magic::FLAGS_SATELLITE, Magic::FLAGS_TURRET})
        for (float dist : {600.f, 850.f}) {
            SCOPED_TRACE(std::to_string(kind) + " at " + std::to_string(dist));
            World();
            Character& s = Soldier({Hero().loc.X + dist, FLOOR_Y});
            s.aggrod = true;
            s.hp = 1e6f;
            const float d = std::fabs(s.loc.X - Hero().loc.X) + std::fabs(s.loc.Y - Hero().loc.Y);
            Particle* farm = Spawn(PM::FORE_ADD, PC::AURA_FARM, Hero().loc + Vector2{0, -32}, {}, 1, 0, kind, Hero().ID);
            ASSERT_NE(farm, nullptr);
            NewOnes shots{PM::FORE_ADD, PC::MAGIC_SPELL, {}};
            int fired = 0;
            for (int f = 0; f < 270; f++) {   // 4.5 s: the shots at 2 and 4 s into its life
                Step();
                s.etherealFrame = 0;
                for (Particle* q : shots()) {
                    fired++;
                    EXPECT_TRUE(q->grounded);
                    EXPECT_EQ(q->flags, kind == Magic::FLAGS_SATELLITE ? 1 : 7);
                }
            }
            EXPECT_EQ(fired, d < 800 ? 2 : 0);
            EXPECT_EQ(AuraFarm::GetCloseTarg(800, Hero()), d < 800 ? s.ID : -1);
        }
}

TEST_F(FamilyTest, TheGhostWingLosesAQuarterMoreThanASecondPerBall) {
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy);
        World();
        Character& s = Soldier({Hero().loc.X + 400, FLOOR_Y});
        s.aggrod = enemy;
        Particle* wing = Spawn(PM::FORE_ADD, PC::AURA_FARM, Hero().loc, {}, 1, 0, Magic::FLAGS_GHOST_WING, Hero().ID);
        ASSERT_NE(wing, nullptr);
        wing->frame = 8.01f;
        Step();
        EXPECT_NEAR(wing->frame, 8.01f - STEP - (enemy ? 1.25f : 0), 1e-4);
        EXPECT_TRUE(std::isfinite(wing->loc.X) && std::isfinite(wing->loc.Y));
    }
}

TEST_F(FamilyTest, AHoverBladeSwingsOnlyOnAKeyHeldAfterItsLastSwing) {
    World();
    Character& hero = Hero();
    Particle* blade = Spawn(PM::FORE_ADD, PC::AURA_FARM, hero.loc, {}, 1, 0, Magic::FLAGS_HOVER_BLADE, hero.ID);
    ASSERT_NE(blade, nullptr);
    hero.keys = {};
    Step(30);
    EXPECT_EQ(blade->aux, 0);
    // Held throughout: one swing of 1.3 s, then the next starts.
    hero.keys.keyAttack = true;
    Step();
    ASSERT_EQ(blade->aux, 1);
    EXPECT_FLOAT_EQ(blade->size, AuraFarm::SWING);
    int frames = 1;
    while (blade->aux == 1 && frames < 200) {
        Step();
        hero.keys.keyAttack = true;
        frames++;
    }
    EXPECT_NEAR(frames, 1 + 78, 1);   // the step that starts it, then 1.3 s of its clock
    Step();
    EXPECT_EQ(blade->aux, 1);
    // A key let go during the swing does not start another.
    hero.keys = {};
    Step(90);
    EXPECT_EQ(blade->aux, 0);
}

// An angle of any size comes back from one update: a holy orbiter homing on a
// target and a hover blade in its swing, given rotations of 1e9 and infinity.
TEST_F(FamilyTest, AnyRotationWrapsInOneUpdate) {
    for (float r : {1e9f, INFINITY, -1e9f}) {
        SCOPED_TRACE(r);
        World();
        Character& s = Soldier({12 * 64.f, FLOOR_Y});
        Particle* orbiter = Spawn(PM::FORE_ADD, PC::AURA_FARM_BIT, Hero().loc + Vector2{0, -100}, {}, 1, 0,
                                  Magic::FLAGS_HOLY_ORBITERS, Hero().ID);
        ASSERT_NE(orbiter, nullptr);
        orbiter->traj = {1, 0};   // launched, homing on the soldier
        orbiter->aux = s.ID;
        orbiter->frame = 3;
        orbiter->rotation = r;
        Particle* blade = Spawn(PM::FORE_ADD, PC::AURA_FARM, Hero().loc, {}, 1, 0, Magic::FLAGS_HOVER_BLADE, Hero().ID);
        ASSERT_NE(blade, nullptr);
        blade->aux = 1;   // in its swing, where the blade's angle is wrapped
        blade->size = 0.5f;
        blade->rotation = r;
        Step();
        EXPECT_TRUE(std::isfinite(orbiter->rotation));
        EXPECT_TRUE(std::isfinite(blade->rotation));
    }
}

TEST_F(FamilyTest, AStormCastTowardALedgeRunsDownIt) {
    World();
    // From column 8 of the raised floor, running left over the step down at column 6.
    Particle* storm = Spawn(PM::FORE_ADD, PC::AURA_FARM, {8 * 64.f, FLOOR_Y - 32}, {-1000, 0}, 1, 0,
                            Magic::FLAGS_STORM, Hero().ID);
    ASSERT_NE(storm, nullptr);
    Step();
    EXPECT_FLOAT_EQ(storm->loc.Y, FLOOR_Y);
    float last = storm->loc.Y;
    while (storm->exists && storm->type == PC::AURA_FARM) {
        last = storm->loc.Y;
        Step();
    }
    EXPECT_FLOAT_EQ(last, (FLOOR_ROW + 1) * 32.f);
}

TEST_F(FamilyTest, OnlyAStormBitsFirstWildFireCanHurt) {
    World();
    Particle* bit = Spawn(PM::FORE_ADD, PC::AURA_FARM_BIT, {10 * 64.f, FLOOR_Y}, {}, 1, 0, Magic::FLAGS_STORM,
                          Hero().ID);
    ASSERT_NE(bit, nullptr);
    NewOnes fires{PM::FORE_ADD, PC::WILD_FIRE, {}};
    std::vector<int> owners;
    while (bit->exists && bit->type == PC::AURA_FARM_BIT) {
        Step();
        for (Particle* f : fires()) owners.push_back(f->owner);
    }
    ASSERT_GE(owners.size(), 20u);   // one every 1/30 s of its second
    EXPECT_EQ(owners[0], Hero().ID);
    for (size_t i = 1; i < owners.size(); i++) EXPECT_EQ(owners[i], -1);
}

}  // namespace
