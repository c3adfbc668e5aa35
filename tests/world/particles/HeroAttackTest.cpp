#include <gtest/gtest.h>

#include <vector>

#include "content/LootCatalog.h"
#include "content/Triggers.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

const std::vector<std::string> FLOOR = {
    "................", "................", "................", "................", "................",
    "................", "................", "................", "................", "................",
    "................", "................", "################",
};
constexpr int FLOOR_ROW = 12;

struct Probe {
    int frame;
    Vector2 loc, traj;
    int flags;
};

// Runs the hero with the keys and collects every hit probe the frames spawn.
std::vector<Probe> Probes(SimHarness& h, int frames, const std::vector<Span>& timeline) {
    std::vector<Probe> out;
    ParticleList& pool = ParticleManager::particleList[ParticleManager::FORE_NORMAL];
    for (int i = 0; i < frames; i++) {
        h.Run(1, timeline);
        for (Particle& p : pool.particle)
            if (p.exists && p.type == ParticleCatalog::HIT) {
                out.push_back({h.frame, p.loc, p.traj, p.flags});
                p.exists = false;
            }
    }
    return out;
}

class HeroAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override { ParticleManager::ClearAll(); }
};

TEST_F(HeroAttackTest, AttacksFireTheirProbesAtTheHandInFrontOfTheHero) {
    struct Case {
        const char* weapon;   // nullptr: bare hands
        int trigger;
    };
    for (Case k : {Case{nullptr, Triggers::TRIGGER_PUNCH}, Case{"sword", Triggers::TRIGGER_SLASH_SWORD}}) {
        SCOPED_TRACE(k.weapon ? k.weapon : "unarmed");
        ParticleManager::ClearAll();
        SimHarness h(FLOOR, SimWorld::Feet(6, FLOOR_ROW));
        Character& hero = h.Hero();
        if (k.weapon != nullptr) {
            hero.equipment.loadout[0][CharEquipment::LOADOUT_WEAPON].SetForNPC(LootCatalog::CATEGORY_WEAPON, k.weapon);
            hero.equipment.active = true;
            // The hero has trained with swords: an unusable weapon would only flub.
            PlayerMgr::Get(0)->stats.itemClass[PlayerStats::CLASS_SWORD] = 20;
        }
        h.Run(10);
        const Vector2 feet = hero.loc;
        std::vector<Probe> probes = Probes(h, 60, {{12, 14, ATTACK}});
        ASSERT_FALSE(probes.empty()) << hero.anim.animName;
        const Probe& p = probes.front();
        EXPECT_EQ(p.flags, k.trigger);
        // Facing right: the hand is in front of the body, between the hips and above the head.
        EXPECT_GT(p.loc.X, feet.X + 5);
        EXPECT_LT(p.loc.X, feet.X + 120);
        EXPECT_LT(p.loc.Y, feet.Y - 40);
        EXPECT_GT(p.loc.Y, feet.Y - 160);
        EXPECT_LT(p.traj.Y, 0);   // the probe's y carries the right facing
    }
}

}  // namespace
