// A body burst by a real blow in the sample world: the hero's strong halberd
// swing kills a wounded soldier and the soldier bursts into pieces that come
// to rest on the hall floor.
#include <gtest/gtest.h>

#include "world/character/CharCols.h"
#include "world/character/CharGib.h"
#include "content/LootCatalog.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"
#include "support/SampleSimFixture.h"

using namespace sim;

namespace {

constexpr float HALL_Y = 4951;

using SampleGibSim = SampleSimFixture;

TEST_F(SampleGibSim, AStrongHalberdBlowBurstsAWoundedSoldier) {
    SimHarness h({4380, HALL_Y}, 5);
    Character& hero = h.Hero();
    InvLoot halberd;
    halberd.InitFromName("halberd");
    ASSERT_GE(halberd.catalogIdx, 0);
    PlayerMgr::Get(0)->playerInv.inventory[0] = halberd;
    hero.equipment.loadout[0][CharEquipment::LOADOUT_WEAPON] = {halberd.catalogIdx, LootCatalog::CATEGORY_WEAPON, 0};
    hero.equipment.active = true;
    PlayerMgr::Get(0)->stats.itemClass[PlayerStats::CLASS_POLEAXE] = 20;
    const int idx = h.Add("soldier", hero.loc + Vector2(80, 0), Character::FACE_RIGHT);   // his back to the hero
    ASSERT_GE(idx, 0);
    Character& soldier = CharMgr::character[idx];
    ASSERT_NE(soldier.GetDef(), nullptr);
    soldier.hp = 1;   // wounded: the blow that kills him takes far more than half a soldier's health

    // The soldier's own choices are taken out of the run: each frame he is
    // put back at his post, his back to the hero, as long as he stands.
    auto hold = [&] {
        if (soldier.hp > 0) {
            soldier.loc = {hero.loc.X + 80, soldier.loc.Y};
            soldier.face = Character::FACE_RIGHT;
            soldier.traj.X = 0;
            soldier.etherealFrame = 0;
            if (!soldier.anim.animName.starts_with("hit")) soldier.anim.SetAnimation("idle", true, true);
        }
    };
    bool burst = false;
    for (int swing = 0; swing < 8 && !burst; ++swing) {
        hero.face = Character::FACE_RIGHT;
        hero.stamina = hero.update.MaxStamina();
        for (int f = 0; f < 60 && !burst; ++f) {
            hold();
            h.Run(1, {{h.frame, h.frame + 1, f == 0 ? STRONG : 0u}});
            ParticleManager::UpdateParticles();
            burst = soldier.draw.charGib && soldier.draw.charGib->active;
        }
    }
    ASSERT_TRUE(burst) << "hp " << soldier.hp << ", anim " << soldier.anim.animName;
    EXPECT_LE(soldier.hp, 0);
    EXPECT_EQ(soldier.lastHitBy, hero.ID);

    // Within 3 s every piece lies still on the floor, none inside a wall.
    for (int f = 0; f < 180; ++f) {
        h.Run(1);
        ParticleManager::UpdateParticles();
    }
    CharGib& g = *soldier.draw.charGib;
    int pieces = 0;
    for (CharGibPart& p : g.part) {
        if (!p.exists || p.parentIdx >= 0) continue;
        ++pieces;
        EXPECT_EQ(p.state, CharGibPart::STATE_GROUND) << p.idx;
        EXPECT_FALSE(CharCols::TestCol(p.loc, false, 0)) << p.idx;
        EXPECT_NEAR(p.loc.Y, CharCols::GetGround({p.loc.X, p.loc.Y - 40}), 40) << p.idx << " on the floor";
    }
    EXPECT_GT(pieces, 0);
    // At rest they stay where they lie.
    std::vector<Vector2> rest;
    for (const CharGibPart& p : g.part) rest.push_back(p.loc);
    g.Update();
    for (size_t i = 0; i < rest.size(); ++i)
        if (g.part[i].exists && g.part[i].parentIdx < 0) { EXPECT_EQ(g.part[i].loc, rest[i]) << i; }
}

}  // namespace
