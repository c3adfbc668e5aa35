/*
 * Tests the effects that CharBuffs puts on a character over time: burns, shocks, poison, heals,
 * weapon imbues and the magic balance. Each test starts with a fresh troll from the fixture,
 * applies effects with SetBuff or AddMagBalance, lets time pass through Ticks or Update, and then
 * compares hp, stamina or the buff's own fields. Damage and healing come in ticks, so the expected
 * numbers are amounts per tick and depend on how much time each update passes.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "world/combat/CharBuffs.h"

namespace {

constexpr float TOL = 1e-3f;
// One update of this length runs exactly one tick.
constexpr float ONE_TICK = 0.13f;

struct BuffsTest : ::testing::Test {
    CombatWorld world;
    Character* c = nullptr;
    void SetUp() override {
        // Set on the kind before the troll is placed. It leaves room for the burns, and the heal
        // test counts on 1000 as the maximum.
        world.Kind(CombatWorld::TROLL).hp = 1000;
        c = &world.Place(1, CombatWorld::TROLL, {100, 500});
    }
    // HP lost on each of n ticks.
    std::vector<float> Ticks(int n) {
        std::vector<float> lost;
        for (int i = 0; i < n; ++i) {
            float before = c->hp;
            c->buffs.Update(ONE_TICK);
            // Positive for damage; healing would show up as a negative loss.
            lost.push_back(before - c->hp);
        }
        return lost;
    }
};

TEST_F(BuffsTest, FireBurnsItsTotalOverOneSecondAndWounds) {
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 40);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].dps, 40, TOL);
    std::vector<float> lost = Ticks(9);
    // Eight ticks of 40 x 0.125 = 5 use up the total of 40, so the ninth finds nothing left.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(lost[i], 5, TOL) << "tick " << i;
    EXPECT_NEAR(lost[8], 0, TOL);
    // A tenth of the 40 burnt also becomes a wound.
    EXPECT_NEAR(c->hpCapDmg, 4, TOL);
    EXPECT_EQ(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].dps, 0);
    EXPECT_GE(CombatWorld::Count(ParticleManager::FORE_NORMAL, ParticleCatalog::HIT_NUMBER), 8);
}

TEST_F(BuffsTest, MoreFireRaisesTheRateOnlyWhenTheNewTotalIsFaster) {
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 40);
    Ticks(4);   // 20 left at 40 per second
    // The 20 left and the new 10 make 30 over one second, slower than the current 40, so the rate
    // stays.
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 10);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].dps, 40, TOL);
    // Now 30 left and 30 more make 60, which beats 40.
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 30);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].dps, 60, TOL);
}

TEST_F(BuffsTest, LightningSpreadsOverAQuarterSecondAndTires) {
    c->stamina = 50;
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_LIGHTNING, 20);
    std::vector<float> lost = Ticks(3);
    // 20 over a quarter second is 80 a second, or 10 on each of two ticks.
    EXPECT_NEAR(lost[0], 10, TOL);
    EXPECT_NEAR(lost[1], 10, TOL);
    EXPECT_NEAR(lost[2], 0, TOL);
    EXPECT_NEAR(c->stamina, 50 - 0.2f * 20, TOL);
    EXPECT_NEAR(c->spCapDmg, 0.05f * 20, TOL);
}

TEST_F(BuffsTest, PoisonHurtsOnlyOnceBuildUpPassesTheResistance) {
    // Resistance 3 + 0 / 20: three hits of build-up 1 are not enough.
    for (int i = 0; i < 3; ++i)
        c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, 20, 1);
    std::vector<float> lost = Ticks(4);
    for (float l : lost)
        EXPECT_NEAR(l, 0, TOL);
    // Three hits bring the build-up level with the resistance, which does not count as passing it;
    // the fourth does.
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, 20, 1);
    lost = Ticks(2);
    EXPECT_GT(lost[0], 0);
}

TEST_F(BuffsTest, WeaponImbueKeepsTheStrongerAndRestartsItsTimer) {
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_FLAME, 5);
    Ticks(10);
    // Ten updates have run 1.3 s off the timer. The weaker imbue leaves the value at 5 but still
    // brings the time back to the full 30 s.
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_FLAME, 3);
    EXPECT_NEAR(c->buffs.GetMagicBuffVal(CharBuffs::CHAR_BUFF_FLAME), 5, TOL);
    EXPECT_NEAR(c->buffs.GetMagicBuffFrame(CharBuffs::CHAR_BUFF_FLAME), 30, TOL);
    EXPECT_EQ(c->buffs.GetMagicBuff(), CharBuffs::CHAR_BUFF_FLAME);
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_LIT, 1);
    EXPECT_EQ(c->buffs.GetMagicBuff(), CharBuffs::CHAR_BUFF_FLAME);   // the lowest active slot
}

TEST_F(BuffsTest, HealsRestoreUpToTheMaximum) {
    c->hp = 990;
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_FAST_HEAL, 50);   // 10 per second over 5 s
    Ticks(4);
    // Four ticks of 10 x 0.125 = 1.25 restore 5 hp.
    EXPECT_NEAR(c->hp, 995, TOL);
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_HEAL, 1000);
    Ticks(8);
    EXPECT_NEAR(c->hp, 1000, TOL);
    EXPECT_GT(CombatWorld::Count(ParticleManager::FORE_ADD, ParticleCatalog::HEAL_GLOW), 0);
}

TEST_F(BuffsTest, MagicBalanceOverloadsIntoFireOrLightning) {
    c->buffs.AddMagBalance(11, true);
    EXPECT_NEAR(c->buffs.magBalance, 10, TOL);
    // The balance is held at 10 and the excess does not scale the result: 1 over gives 250 here,
    // and 5 over on the other side (10 - 25 = -15) gives 250 as well.
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].totalVal, 250, TOL);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].dps, 250, TOL);   // spread over one second
    c->buffs.AddMagBalance(-25, true);
    EXPECT_NEAR(c->buffs.magBalance, -10, TOL);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_LIGHTNING].totalVal, 250, TOL);
    // It drifts back to 0 by half a unit a second.
    c->buffs.Update(1);
    EXPECT_NEAR(c->buffs.magBalance, -9.5f, TOL);
}

TEST_F(BuffsTest, DrunkBeyondThreeTurnsToPoison) {
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_DRUNK, 20, 2);
    Ticks(1);
    EXPECT_EQ(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].totalVal, 0);
    // The first drink's build-up of 2 stays under three; the second brings it to 4 and the poison
    // starts.
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_DRUNK, 20, 2);
    Ticks(1);
    EXPECT_GT(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].totalVal, 0);
    EXPECT_NEAR(c->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup, 0.1f, TOL);
}

TEST_F(BuffsTest, UpsideDownLastsUntilAShrineCleanses) {
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN, 1);
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, 10);
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_BLOODIED, 20);
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_PROTECT, 0);
    // Forty updates of 0.13 s pass 5.2 s.
    Ticks(40);
    EXPECT_TRUE(c->buffs.GetUpsideDown());
    // The plain cleanse removes the poison and the bloodied state but leaves upside down and the
    // protection; the argument true is what lifts upside down.
    c->buffs.Cleanse(false);
    EXPECT_TRUE(c->buffs.GetUpsideDown());
    EXPECT_FALSE(c->buffs.Active(CharBuffs::CHAR_DEBUFF_POISON));
    EXPECT_FALSE(c->buffs.GetBloodied());
    EXPECT_TRUE(c->buffs.GetProtect());   // 10 s of protection outlast 5 s of ticks
    c->buffs.Cleanse(true);
    EXPECT_FALSE(c->buffs.GetUpsideDown());
}

TEST_F(BuffsTest, TheAllBuffMeansGoldenWithActiveEquipment) {
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_ALL, 5);
    EXPECT_TRUE(c->buffs.GetAllBuff());
    EXPECT_FALSE(c->buffs.GetGoldenBuff());
    // The buff itself is untouched; the same one is reported as golden instead of all once the
    // equipment is active.
    c->equipment.active = true;
    EXPECT_FALSE(c->buffs.GetAllBuff());
    EXPECT_TRUE(c->buffs.GetGoldenBuff());
}

// A reset (a reused character slot) starts the buffs' tick clock afresh: a
// new occupant set on fire ticks its first burn a full tick later, not when
// the last occupant's clock would have ticked.
TEST_F(BuffsTest, AResetStartsTheTickClockAfresh) {
    c->buffs.Update(0.1f);   // most of a tick gone on the old occupant's clock
    c->buffs.Reset();
    c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 40);
    const float before = c->hp;
    // Had the old clock carried on, it would stand at 0.2 s here, past the 0.125 s tick, and the
    // fire would already have burnt. The extra 0.05 s below brings the new clock to 0.15 s, enough
    // for one tick of 5.
    c->buffs.Update(0.1f);
    EXPECT_EQ(c->hp, before) << "burnt before a tick of its own had passed";
    c->buffs.Update(0.05f);
    EXPECT_NEAR(before - c->hp, 5, TOL);
}

}  // namespace
