/*
 * Plays whole sword fights between the hero and a soldier in a simulated world, without building
 * hit particles by hand. Each frame first runs the harness, where a swing leaves its probe, and
 * then updates the particles, where that probe strikes, so the two calls must stay in this order.
 * Particles live in a shared manager that the fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/LootCatalog.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

const std::vector<std::string> FLOOR = {
    "................", "................", "................", "................", "................",
    "................", "................", "................", "................", "................",
    "................", "................", "################",
};
// Index of the solid row beneath the twelve open ones in FLOOR; it has to change along with that
// map, or the characters won't start on the ground.
constexpr int FLOOR_ROW = 12;

// Searches every layer, since the different kinds of blood are spread over several lists.
int CountBlood() {
    static constexpr int BLOOD[] = {ParticleCatalog::SPURT_SUB, ParticleCatalog::GLOB_SUB,
                                    ParticleCatalog::BLOOD_SPRAY, ParticleCatalog::REFRACT_SPRAY,
                                    ParticleCatalog::BLOOD_ARC};
    int n = 0;
    for (ParticleList& list : ParticleManager::particleList)
        for (Particle& p : list.particle)
            for (int t : BLOOD)
                if (p.exists && p.type == t)
                    ++n;
    return n;
}

class MeleeSimTest : public ::testing::Test {
protected:
    // The catalogue is filled first, because particles depend on its entries once they are
    // updated.
    void SetUp() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override { ParticleManager::ClearAll(); }
};

// The hero's sword slashes a soldier of the sample catalog down: each swing's
// probe resolves on the particle update, the soldier bleeds, and it dies
// within a bounded number of blows.
TEST_F(MeleeSimTest, TheHeroCutsDownASoldierWithTheSword) {
    SimHarness h(FLOOR, SimWorld::Feet(6, FLOOR_ROW));
    Character& hero = h.Hero();
    InvLoot sword;
    sword.InitFromName("sword");
    // A negative index means the catalogue has no such name, and the loadout below would then
    // point at nothing.
    ASSERT_GE(sword.catalogIdx, 0);
    PlayerMgr::Get(0)->playerInv.inventory[0] = sword;
    hero.equipment.loadout[0][CharEquipment::LOADOUT_WEAPON] = {sword.catalogIdx, LootCatalog::CATEGORY_WEAPON, 0};
    hero.equipment.active = true;
    PlayerMgr::Get(0)->stats.itemClass[PlayerStats::CLASS_SWORD] = 20;   // trained with swords
    int idx = h.Add("soldier", hero.loc + Vector2(70, 0));
    ASSERT_GE(idx, 0);
    Character& soldier = CharMgr::character[idx];
    const float full = soldier.hp;
    ASSERT_GT(full, 0);

    int blows = 0, blood = 0;
    float last = soldier.hp;
    // Stops at the soldier's death, with 40 swings as a limit so that a fight without hits fails
    // instead of hanging.
    for (int swing = 0; swing < 40 && soldier.hp > 0; ++swing) {
        for (int f = 0; f < 40; ++f) {
            // The key is down for the first frame only and up for the other 39, so each round
            // starts with a fresh press.
            h.Run(1, {{h.frame, h.frame + 1, f == 0 ? ATTACK : 0u}});
            ParticleManager::UpdateParticles();
            // Keeps the highest count seen, as blood fades and may be gone by the last frame.
            blood = std::max(blood, CountBlood());
            soldier.etherealFrame = 0;   // the soldier's own update is what counts it down
        }
        // Compared once per swing, so a swing counts as one blow at most.
        if (soldier.hp < last)
            ++blows;
        last = soldier.hp;
        hero.loc.X = soldier.loc.X - 70;   // each blow pushes the soldier back a little
        hero.face = Character::FACE_RIGHT;
    }
    EXPECT_LE(soldier.hp, 0) << "after " << blows << " blows";
    EXPECT_GE(blows, 1);
    EXPECT_LE(blows, 20);
    EXPECT_GT(blood, 0);
    EXPECT_EQ(soldier.lastHitBy, hero.ID);
}

}  // namespace

namespace {

// The other way round: a sample soldier's lunge puts its blade into the hero.
TEST_F(MeleeSimTest, ASoldiersSwingWoundsTheHero) {
    SimHarness h(FLOOR, SimWorld::Feet(6, FLOOR_ROW));
    Character& hero = h.Hero();
    hero.face = Character::FACE_RIGHT;
    int idx = h.Add("soldier", hero.loc + Vector2(60, 0), Character::FACE_LEFT);
    ASSERT_GE(idx, 0);
    Character& soldier = CharMgr::character[idx];
    const float full = hero.hp;
    ASSERT_GT(full, 0);
    // Ends with the first wound; six swings are allowed because a single lunge may miss.
    for (int swing = 0; swing < 6 && hero.hp >= full; ++swing) {
        // Starts the attack directly, so the test doesn't depend on when the soldier would decide
        // to strike.
        soldier.anim.SetAnimation("attack", true, true);
        for (int f = 0; f < 40; ++f) {
            h.Run(1);
            ParticleManager::UpdateParticles();
            hero.etherealFrame = 0;
        }
        // Restores the starting distance and facing, which the lunge may have changed, before the
        // next try.
        soldier.loc.X = hero.loc.X + 60;
        soldier.face = Character::FACE_LEFT;
    }
    EXPECT_LT(hero.hp, full);
    EXPECT_EQ(hero.lastHitBy, soldier.ID);
}

}  // namespace
