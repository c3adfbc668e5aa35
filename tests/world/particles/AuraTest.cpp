/*
 * Checks how casting auras pay for and release a chant, and how the farms they leave behind end or
 * replace one another. Each simulated test rebuilds the scene with World, places a caster, spawns
 * an aura tied to it by ID and then advances time. Results are read back from the caster's
 * stamina, spCapDmg and buffs, and from the particles still live in the front additive layer. The
 * caster's animation name and charge have to be set before time advances, because they decide
 * whether the aura casts at all.
 */
#include <gtest/gtest.h>

#include "FamilyFixture.h"
#include "world/combat/CharBuffs.h"
#include "content/Magic.h"
#include "world/particles/aura/AuraFarm.h"
#include "world/particles/aura/CastingAura.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

using namespace fixture;

namespace {

// Falls back to a cost of 5 when no loot catalog is loaded.
float Cost(int type, int kind) { return Catalogs::lootCatalog ? Magic::GetCost(*Catalogs::lootCatalog, type, kind) : 5.f; }

TEST_F(FamilyTest, TheChantChargeFollowsTheWeightShare) {
    // Elemental: 20 * (0.4 * 0.65 + 0.35) / 2 = 6.1, so a heavier load raises the charge. Holy,
    // below: 20 * (0.6 * 0.5 + 0.5) / 2 = 8, where a heavier load lowers it.
    EXPECT_NEAR(MagicAura::CapShare(20, 0.4f), 6.1f, 1e-4);
    EXPECT_NEAR(HealAura::CapShare(20, 0.4f), 8.0f, 1e-4);
}

// The aura casts at its moment, only for a caster still chanting who can cast.
TEST_F(FamilyTest, AnIncantationIsPaidAndCastAtItsMomentOnlyByAChanterWhoCan) {
    struct Case {
        int type, kind;
        const char* anim;
        bool canCast;
        int castFrame;   // frames into the chant; -1 nothing cast
    };
    // Storms go off 0.35 s into the chant (21 frames), the vision buff and the heal after 1 s (60
    // frames). The last three rows each break one condition: a wrong animation or a caster who
    // cannot cast.
    const Case cases[] = {
        {PC::MAGIC_AURA, Magic::FLAGS_STORM, "chant", true, 21},
        {PC::MAGIC_AURA, Magic::FLAGS_GREAT_STORM, "fchant", true, 21},
        {PC::MAGIC_AURA, Magic::FLAGS_VISION_BUFF, "chant", true, 60},
        {PC::HEAL_AURA, Magic::FLAGS_HEAL, "chant", true, 60},
        {PC::MAGIC_AURA, Magic::FLAGS_STORM, "idle", true, -1},
        {PC::MAGIC_AURA, Magic::FLAGS_VISION_BUFF, "chant", false, -1},
        {PC::HEAL_AURA, Magic::FLAGS_HEAL, "run", true, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.anim) + " kind " + std::to_string(k.kind));
        World();
        Character& hero = Hero();
        hero.anim.animName = k.anim;
        hero.stamina = 100;
        // A huge charge is what makes the caster unable to cast. It is read back into cap0 so that
        // the checks below measure only what the aura adds.
        hero.spCapDmg = k.canCast ? 0 : 1e6f;
        const float cap0 = hero.spCapDmg;
        Particle* aura = Spawn(PM::BACK_ADD, k.type, hero.loc, {}, 1, 0, k.kind, hero.ID);
        ASSERT_NE(aura, nullptr);
        int paidAt = -1;
        // The first drop in stamina marks the moment of the cast. The bound of 120 frames is twice
        // the latest expected moment, so a paidAt of -1 means that nothing was paid at all.
        for (int f = 1; f <= 120 && paidAt < 0; f++) {
            Step();
            if (hero.stamina < 100) paidAt = f;
        }
        if (k.castFrame < 0) EXPECT_EQ(paidAt, -1);
        else EXPECT_NEAR(paidAt, k.castFrame, 1);   // 0.35 s or 1 s into the chant, give or take the step
        // Counted in the very frame of the payment, before a farm has had time to run out.
        const int farms = static_cast<int>(Live(PM::FORE_ADD, PC::AURA_FARM).size());
        if (k.castFrame < 0) {
            EXPECT_FLOAT_EQ(hero.spCapDmg, cap0);
            EXPECT_EQ(farms, 0);
            continue;
        }
        const bool holy = k.type == PC::HEAL_AURA;
        const float cost = Cost(holy ? Magic::TYPE_HOLY_INCANTATION : Magic::TYPE_ELEMENTAL_INCANTATION, k.kind);
        EXPECT_NEAR(hero.stamina, 100 - cost, 1e-3);
        const float w = hero.stats.GetWeightPerc();
        // The charge taken is the chant's share of the cost, once (elemental
        // c (w 0.65 + 0.35) / 2, holy c ((1 - w) 0.5 + 0.5) / 2), besides the
        // quarter percent of the cost that every stamina burn adds.
        const float share =
            (holy ? cost * ((1 - w) * 0.5f + 0.5f) / 2 : cost * (w * 0.65f + 0.35f) / 2) + cost * 0.0025f;
        // With a cost of 20 and a weight share of 0.4 this would be 6.1 + 0.05 = 6.15 for an
        // elemental chant and 8.05 for a holy one. A second payment in the same frame would show
        // here as a doubled charge.
        EXPECT_NEAR(hero.spCapDmg - cap0, share, 1e-3);
        if (k.kind == Magic::FLAGS_STORM && !holy) { EXPECT_EQ(farms, 2); }
        if (k.kind == Magic::FLAGS_VISION_BUFF) {
            EXPECT_GT(hero.buffs.charbuffs[CharBuffs::CHAR_BUFF_VISION].totalVal, 0);
        }
        if (holy) { EXPECT_GT(hero.buffs.charbuffs[CharBuffs::CHAR_BUFF_FAST_HEAL].totalVal, 0); }
    }
}

TEST_F(FamilyTest, AnAuraWhoseCasterIsGoneEndsAndTakesItsFarmsWithIt) {
    World();
    Character& s = Soldier({10 * 64.f, FLOOR_Y});
    Particle* aura = Spawn(PM::BACK_ADD, PC::MAGIC_AURA, s.loc, {}, 1, 0, Magic::FLAGS_VISION_BUFF, s.ID);
    Particle* sat = Spawn(PM::FORE_ADD, PC::AURA_FARM, s.loc, {}, 1, 0, Magic::FLAGS_SATELLITE, s.ID);
    Particle* orb = Spawn(PM::FORE_ADD, PC::AURA_FARM, s.loc, {}, 1, 0, Magic::FLAGS_ORBITERS, s.ID);
    Step();
    ASSERT_TRUE(aura->exists && sat->exists && orb->exists);
    // One step is enough for the satellite and orbiter farms to put out their bits, four between
    // them.
    EXPECT_EQ(Live(PM::FORE_ADD, PC::AURA_FARM_BIT).size(), 4u);
    // Only the flag is cleared, as the particles refer to their caster by ID. The aura, both farms
    // and their bits must all be gone after a single step, so no bit outlives its farm by a frame.
    s.exists = false;
    Step();
    EXPECT_FALSE(aura->exists);
    EXPECT_FALSE(sat->exists);
    EXPECT_FALSE(orb->exists);
    EXPECT_EQ(Live(PM::FORE_ADD, PC::AURA_FARM_BIT).size(), 0u);
}

TEST_F(FamilyTest, ASecondSatelliteTurretOrBladeReplacesTheFirst) {
    World();
    Character& hero = Hero();
    for (int kind : {Magic::FLAGS_SATELLITE, Magic::FLAGS_TURRET, Magic::FLAGS_HOVER_BLADE}) {
        SCOPED_TRACE(kind);
        // Stamina and charge are restored once for each kind, not for each cast, so the two casts
        // draw on the same 100 stamina.
        hero.stamina = 100;
        hero.spCapDmg = 0;
        hero.anim.animName = "chant";
        for (int cast = 0; cast < 2; cast++) {
            // The blade's second cast comes from the other aura type, so replacement has to go by
            // kind and owner and not by which aura made the farm.
            const int type = kind == Magic::FLAGS_HOVER_BLADE && cast == 1 ? PC::HEAL_AURA : PC::MAGIC_AURA;
            Particle* aura = Spawn(PM::BACK_ADD, type, hero.loc, {}, 1, 0, kind, hero.ID);
            ASSERT_NE(aura, nullptr);
            Life(*aura);
        }
        int mine = 0;
        // Farms of the kinds tried earlier may still be live, hence the filter on both kind and
        // owner.
        for (Particle* f : Live(PM::FORE_ADD, PC::AURA_FARM)) mine += f->flags == kind && f->owner == hero.ID;
        EXPECT_EQ(mine, 1);
    }
}

TEST_F(FamilyTest, TheHealPrayerHealsTheCoopPartnerAtHalfStrengthOnlyWithinReach) {
    World();
    Character& hero = Hero();
    Player* second = PlayerMgr::Get(1);
    ASSERT_NE(second, nullptr);
    for (float dist : {250.f, 350.f}) {
        SCOPED_TRACE(dist);
        Character& partner = Soldier({hero.loc.X + dist, FLOOR_Y});
        // The second player's slot is shared state, so its values are kept here and put back once
        // the aura has run.
        const bool wasActive = second->active;
        const int wasChar = second->charIdx;
        second->active = true;
        second->charIdx = partner.ID;
        GameStateManager::coopPlayerIdx = 1;
        hero.anim.animName = "chant";
        hero.stamina = 100;
        hero.spCapDmg = 0;
        // Buffs from the previous distance would otherwise still count in totalVal.
        hero.buffs.Reset();
        Particle* aura = Spawn(PM::BACK_ADD, PC::HEAL_AURA, hero.loc, {}, 1, 0, Magic::FLAGS_HEAL, hero.ID);
        ASSERT_NE(aura, nullptr);
        Life(*aura);
        GameStateManager::coopPlayerIdx = -1;
        second->active = wasActive;
        second->charIdx = wasChar;
        const float mine = hero.buffs.charbuffs[CharBuffs::CHAR_BUFF_FAST_HEAL].totalVal;
        const float theirs = partner.buffs.charbuffs[CharBuffs::CHAR_BUFF_FAST_HEAL].totalVal;
        EXPECT_GT(mine, 0);
        // The aura stands 50 px to the hero's facing side; reach is from the aura.
        if (dist < 300 - 50) { EXPECT_NEAR(theirs, mine / 2, 1e-3); }
        if (dist > 300 + 50) { EXPECT_EQ(theirs, 0); }
        partner.exists = false;
    }
}

}  // namespace
