/*
 * Checks the numbers a monster's CharStats gives: damage per channel and poise damage for an
 * attack particle, maximum health, and what defence, blocking and poison resistance do to a hit. A
 * test places a character of a kind in a CombatWorld, changes the kind, the character or the game
 * state, and asks for the number. Kind definitions are read when a stat is asked for, so the
 * defence tests can change them after Place. Play-through and co-op settings are static, and the
 * new CombatWorld of each test resets them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/CharStats.h"
#include "content/Triggers.h"
#include "world/particles/Particle.h"

namespace {

using PC = ParticleCatalog;
constexpr float TOL = 1e-3f;

// Builds a particle that is never put into a pool. For a HIT, flags holds the trigger; the other
// types in the tables use flags, aux or face to pick the element.
Particle Probe(int type, int flags = 0, int aux = 0, int face = 0) {
    Particle p;
    p.type = type;
    p.flags = flags;
    p.aux = aux;
    p.face = face;
    return p;
}

struct StatsTest : ::testing::Test {
    CombatWorld world;
};

TEST_F(StatsTest, MonsterAttackValuesByParticleAndTrigger) {
    struct Case {
        const char* what;
        int kind;
        int playthrough;
        Particle p;
        float want[10];
    };
    // The wanted values are for channels 0 to 9. Damage grows with the kind's attack: the axe
    // swing's 42 at attack 150 stands for 28 at 100. The troll's sword slash is 20 in a first
    // play-through, as the orul test below shows, and 130 here.
    const Case cases[] = {
        {"strong axe swing, attack 150", CombatWorld::SOLDIER, 0, Probe(PC::HIT, Triggers::TRIGGER_STRONG_AXE),
         {42, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"sword slash in new game plus 2", CombatWorld::TROLL, 2, Probe(PC::HIT, Triggers::TRIGGER_SLASH_SWORD),
         {130, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an unlisted trigger deals 5", CombatWorld::TROLL, 0, Probe(PC::HIT, Triggers::TRIGGER_SPEAR_STAB),
         {5, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"slime strike overrides to poison", CombatWorld::TROLL, 0, Probe(PC::HIT, Triggers::TRIGGER_SLIME_STRIKE),
         {5, 0, 0, 0, 0, 15, 0, 0, 0, 0}},
        {"star slash is holy only", CombatWorld::TROLL, 0, Probe(PC::HIT, Triggers::TRIGGER_MAGIC_STAR_SLASH),
         {0, 0, 0, 0, 0, 0, 0, 0, 40, 0}},
        {"fire arrow", CombatWorld::TROLL, 0, Probe(PC::ARROW, 12), {0, 0, 15, 0, 0, 0, 0, 0, 0, 0}},
        {"holy code on a flint shot stays physical", CombatWorld::TROLL, 0, Probe(PC::FLINT_SHOT, 6),
         {15, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"sorceror bolt of lightning and light", CombatWorld::TROLL, 0, Probe(PC::SORCEROR_BOLT, 0, 3),
         {0, 0, 0, 20, 0, 0, 0, 0, 20, 0}},
        {"blue dragon fire", CombatWorld::TROLL, 0, Probe(PC::DRAGON_FIRE, 0, 0, 1), {0, 0, 0, 20, 0, 0, 0, 0, 0, 0}},
        // An egg has no row: 5 x attack / 100 in every channel, 1, 4 and 7 included.
        {"unlisted particle, attack 150", CombatWorld::SOLDIER, 0, Probe(PC::EGG),
         {7.5f, 7.5f, 7.5f, 7.5f, 7.5f, 7.5f, 7.5f, 7.5f, 7.5f, 7.5f}},
        {"unlisted spell id", CombatWorld::TROLL, 0, Probe(PC::MAGIC_SPELL, 3), {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& k : cases) {
        GameStateManager::playthroughCount = k.playthrough;
        Character& c = world.Place(1, k.kind, {0, 0});
        for (int ch = 0; ch < 10; ++ch)
            EXPECT_NEAR(c.stats.GetAttackVal(k.p, ch), k.want[ch], TOL) << k.what << " channel " << ch;
    }
}

TEST_F(StatsTest, MonsterPoiseDamage) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::HIT, Triggers::TRIGGER_STRONG_AXE)), 40, TOL);
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::HIT, Triggers::TRIGGER_UPPER_GREATHAMMER)), 110, TOL);
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::HIT, Triggers::TRIGGER_SLASHBIT_WHIP)), 5, TOL);
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::MAGIC_SPELL, 20)), 50, TOL);
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::BOULDER)), 80, TOL);
    world.Kind(CombatWorld::SOLDIER).poiseAttack = 50;
    c.buffs.SetBuff(CharBuffs::CHAR_BUFF_ALL, 5);
    EXPECT_NEAR(c.stats.GetAttackPoiseDamage(Probe(PC::HIT, Triggers::TRIGGER_KICK)), 100, TOL);
}

TEST_F(StatsTest, KindHealthGrowsInCoopAndNewGamePlus) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    EXPECT_NEAR(c.stats.GetMaxHP(), 100, TOL);
    GameStateManager::coopPlayerIdx = 1;
    EXPECT_NEAR(c.stats.GetMaxHP(), 150, TOL);
    GameStateManager::playthroughCount = 1;
    // Co-op is still on here, so 370 is the result of both together and not of new game plus
    // alone.
    EXPECT_NEAR(c.stats.GetMaxHP(), 370, TOL);
}

TEST_F(StatsTest, BossHealthBonusOnlyInNewGamePlus) {
    Character& b = world.Place(2, CombatWorld::BOSS, {0, 0});
    // Place clears the boss flag, so it has to be set afterwards.
    b.boss = true;
    EXPECT_NEAR(b.stats.GetMaxHP(), 1000, TOL);
    GameStateManager::playthroughCount = 2;
    EXPECT_NEAR(b.stats.GetMaxHP(), 1000 + 500 + 200 + 100 + 80 + 2000 + 1000, TOL);
}

TEST_F(StatsTest, DefenceReducesDamageByItsShare) {
    world.Kind(CombatWorld::SOLDIER).defense = 200;
    world.Kind(CombatWorld::SOLDIER).bladedDef = 50;
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    // Damage loses the share defence / (defence + 200): 200 / 400 takes half, and 50 / 250 takes a
    // fifth of 112.5, which leaves 90.
    EXPECT_NEAR(c.stats.GetAdjustedDamage(100, CharStats::ATK_PHYS), 50, TOL);
    EXPECT_NEAR(c.stats.GetAdjustedDamage(112.5f, CharStats::ATK_BLADED), 90, TOL);
    EXPECT_NEAR(c.stats.GetAdjustedDamage(100, 4), 100, TOL);   // unnamed channel: no defence
    // Protection doubles defence only with active equipment.
    c.buffs.SetBuff(CharBuffs::CHAR_BUFF_PROTECT, 1);
    EXPECT_NEAR(c.stats.GetAdjustedDamage(100, CharStats::ATK_PHYS), 50, TOL);
    c.equipment.active = true;
    EXPECT_NEAR(c.stats.GetAdjustedDamage(100, CharStats::ATK_PHYS), 100 - 100 * 400.0f / 600, TOL);
}

// Bloodied: x1.25 on every channel but poison (5) and holy (8), and a
// positive defence counts as 0 on those channels.
TEST_F(StatsTest, BloodiedDropsDefenceAndTakesMoreExceptPoisonAndHoly) {
    MonsterDef& k = world.Kind(CombatWorld::SOLDIER);
    k.defense = k.fireDef = k.litDef = k.bladedDef = k.poisonDef = k.holyDef = k.darkDef = 200;
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_BLOODIED, 20);
    // Channels 5 and 8 keep the plain rule, 100 less half, while the rest take 100 x 1.25 with no
    // defence.
    const float want[10] = {125, 125, 125, 125, 125, 50, 125, 125, 50, 125};
    for (int ch = 0; ch < 10; ++ch)
        EXPECT_NEAR(c.stats.GetAdjustedDamage(100, ch), want[ch], TOL) << "channel " << ch;
    // A negative defence still adds damage while bloodied.
    k.defense = -100;
    // Defence -100 gives the share -100 / 100, or -1, so the hit doubles after the 1.25 and comes
    // to 250.
    EXPECT_NEAR(c.stats.GetAdjustedDamage(100, 0), 125 + 125, TOL);
}

TEST_F(StatsTest, DefenceAtOrBelowMinusTwoHundredStaysFiniteAndHurts) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    // At -200 the divisor defence + 200 is zero, and below it the share turns positive again: -250
    // / -50 is 5, which would leave 10 - 50 = -40 and heal the target.
    for (float d : {-200.0f, -250.0f, -1e6f}) {
        world.Kind(CombatWorld::SOLDIER).defense = d;
        float dmg = c.stats.GetAdjustedDamage(10, 0);
        EXPECT_TRUE(std::isfinite(dmg)) << d;
        EXPECT_GE(dmg, 10) << d;
    }
    world.Kind(CombatWorld::SOLDIER).defense = -100;
    EXPECT_NEAR(c.stats.GetAdjustedDamage(10, 0), 20, TOL);
}

TEST_F(StatsTest, KindsBlockByTheirReductions) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    // blockDmgReduce 60 leaves 40 of 100 on channel 0, blockMagReduce 20 leaves 80 on channel 2,
    // and blockReduce 25 leaves a poise factor of 0.75.
    EXPECT_NEAR(c.stats.GetBlockAdjustedDamage(100, 0), 40, TOL);
    EXPECT_NEAR(c.stats.GetBlockAdjustedDamage(100, 2), 80, TOL);
    EXPECT_NEAR(c.stats.GetShieldAdjustedPoise(), 0.75f, TOL);
}

TEST_F(StatsTest, PoisonResistanceNeverFallsToZero) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    EXPECT_NEAR(c.stats.GetPoisonBuildupDefense(), 3, TOL);
    world.Kind(CombatWorld::SOLDIER).poisonDef = 40;
    EXPECT_NEAR(c.stats.GetPoisonBuildupDefense(), 5, TOL);
    world.Kind(CombatWorld::SOLDIER).poisonDef = -60;
    // The first two results rise by 1 for each 20 points of poisonDef, so on that line -60 would
    // come to exactly 0; the result must stay above it.
    EXPECT_GT(c.stats.GetPoisonBuildupDefense(), 0);
}

TEST_F(StatsTest, NonPlayersNeverDropAndStayHeavy) {
    Character& c = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    EXPECT_FALSE(c.stats.GetDropSuccess(100));
    EXPECT_EQ(c.stats.GetWeightClass(), CharStats::WEIGHT_HEAVY);
    EXPECT_NEAR(c.stats.GetEquipWeight(), 0, TOL);
}

}  // namespace

namespace {

// A monster holding a player's orul hits x1.25 and staggers x2; a boss
// holding it hits x1.05 in place of x1.25 and staggers x1.1 in place of x2.
TEST_F(StatsTest, OrulHoldingBossFactorsReplaceTheMonsterOnes) {
    Player& p = PlayerMgr::player[0];
    p.active = true;
    p.orulOwnerVec = Vector2(640, 320);
    Character& c = world.Place(1, CombatWorld::TROLL, {0, 0});
    Particle slash = Probe(PC::HIT, Triggers::TRIGGER_SLASH_SWORD);
    EXPECT_NEAR(c.stats.GetAttackVal(slash, 0), 20, TOL);
    // The monster counts as the holder when its origVec equals the player's orulOwnerVec. The
    // check above came first, so 20 is the damage without the orul.
    c.origVec = p.orulOwnerVec;
    struct Case {
        bool boss;
        float attack, poise;
    };
    // 20 x 1.25 is 25 and 20 x 1.05 is 21; with both factors the boss would reach 26.25. Poise
    // starts from 20 as well, which gives 40 and 22.
    for (Case k : {Case{false, 25, 40}, Case{true, 21, 22}}) {
        c.boss = k.boss;
        EXPECT_NEAR(c.stats.GetAttackVal(slash, 0), k.attack, TOL) << k.boss;
        EXPECT_NEAR(c.stats.GetAttackPoiseDamage(slash), k.poise, TOL) << k.boss;
    }
}

}  // namespace
