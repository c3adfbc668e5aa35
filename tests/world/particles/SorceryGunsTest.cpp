#include <gtest/gtest.h>

#include <cmath>

#include "FamilyFixture.h"
#include "core/Trig.h"
#include "world/particles/guns/Guns.h"
#include "world/particles/sorcery/Sorcery.h"

using namespace fixture;

namespace {

float Wrap(float a) {
    a = std::fmod(a, Trig::TWO_PI);
    if (a > Trig::PI) a -= Trig::TWO_PI;
    if (a <= -Trig::PI) a += Trig::TWO_PI;
    return a;
}

// A soldier that hunts the hero: its bolts home on the hero.
Character& Hunting(Character& soldier, const Character& hero) {
    soldier.charAI.targetIdx = hero.ID;
    return soldier;
}

class SorceryTest : public FamilyTest {
protected:
    // One step of a fresh bolt of a variant at a given life, aimed a radian
    // off the hero: the speed it flew at and the turning gain it showed.
    struct Turn {
        float speed, gain;
    };
    Turn OneStep(Character& caster, int variant, float frame) {
        const Vector2 at{500, FLOOR_Y - 250};
        Particle* b = Spawn(PM::FORE_ADD, PC::SORCEROR_BOLT, at, {1, 0}, 1, 0, 0, caster.ID);
        EXPECT_NE(b, nullptr);
        EXPECT_EQ(b->face, Hero().ID);
        b->aux = variant;
        b->frame = frame;
        const Vector2 goal = Hero().loc + Vector2{0, -50};
        const float r0 = BaseParticle::AngleAlong(goal - at) + 1;
        b->rotation = r0;
        Step();
        const float want = BaseParticle::AngleAlong(goal - b->loc);
        const Turn t{b->traj.Length(), (b->rotation - r0) / (Wrap(want - r0) * STEP)};
        b->exists = false;
        return t;
    }
};

TEST_F(SorceryTest, EachBoltVariantFliesAndTurnsByItsOwnTable) {
    World();
    Character& caster = Hunting(Soldier({900, FLOOR_Y}), Hero());
    using SB = SorcerorBolt;
    struct Case {
        const char* what;
        int variant;
        float frame, speed, gain;
    } cases[] = {
        {"a witch bolt drifts slowly, barely turning", SB::AUX_WITCH, 1.9f, 300, 1},
        {"then speeds up and turns harder", SB::AUX_WITCH, 1.25f, 550, 3},
        {"turning hardest at 1 s left", SB::AUX_WITCH, 1.0f, 800, 5},
        {"and its turning fades in its last second", SB::AUX_WITCH, 0.2f, 1300, 1},
        {"a name bolt flies straight at first", SB::AUX_NAME, 1.7f, 500, 0},
        {"and homes after its first half second", SB::AUX_NAME, 1.0f, 500, 4},
        {"a griffin bolt never turns", SB::AUX_GRIFF, 1.0f, 1200, 0},
        {"a rapid bolt never turns", SB::AUX_WITCH_RAPID, 1.0f, 1400, 0},
        {"a ghost bolt never turns", SB::AUX_GHOST, 1.0f, 1500, 0},
        {"a zap bolt turns less as it ages", SB::AUX_ZAP, 1.5f, 500, 1.5f},
        {"and not at all near its end", SB::AUX_ZAP, 0.5f, 500, 0},
        {"a stone bolt slows to 600", SB::AUX_STONE, 1.0f, 600, 2},
        {"a laser bolt snaps round at its start", SB::AUX_WITCH_LASER, 1.9f, 1200, 20},
        {"a sorcery bolt", SB::AUX_SORCERY, 1.0f, 500, 4},
    };
    for (const Case& c : cases) {
        const Turn t = OneStep(caster, c.variant, c.frame);
        EXPECT_NEAR(t.speed, c.speed, 1) << c.what;
        EXPECT_NEAR(t.gain, c.gain, 0.05f * c.gain + 0.01f) << c.what;
    }
}

TEST_F(SorceryTest, ANameBoltVanishesAtEvenOddsAtATenthOfASecond) {
    World(7);
    Character& caster = Hunting(Soldier({900, FLOOR_Y}), Hero());
    std::vector<Particle*> bolts;
    for (int i = 0; i < 400; i++) {
        Particle* b = Spawn(PM::FORE_ADD, PC::SORCEROR_BOLT, {300.f + i % 20, FLOOR_Y - 300}, {0, -1}, 1, 0, 0,
                            caster.ID);
        ASSERT_NE(b, nullptr);
        b->aux = SorcerorBolt::AUX_NAME;
        bolts.push_back(b);
    }
    Step(5);
    for (Particle* b : bolts) EXPECT_TRUE(b->exists);
    Step(2);   // past 1.9 s left
    int alive = 0;
    for (Particle* b : bolts) alive += b->exists && b->type == PC::SORCEROR_BOLT;
    EXPECT_GT(alive, 160);
    EXPECT_LT(alive, 240);
}

TEST_F(SorceryTest, ABoltHurtsTheHeroItHomesOn) {
    World();
    Character& caster = Hunting(Soldier({900, FLOOR_Y}), Hero());
    Hero().etherealFrame = 0;
    const float hp0 = Hero().hp;
    Particle* b = Spawn(PM::FORE_ADD, PC::SORCEROR_BOLT, {600, FLOOR_Y - 200}, {-500, -150}, 1, 0, 0, caster.ID);
    ASSERT_NE(b, nullptr);
    Life(*b, 130);
    EXPECT_LT(Hero().hp, hp0);
}

TEST_F(SorceryTest, TheFlameTrapHurtsOnlyBodiesOnItsPointsAtTheEruption) {
    World();
    Character& caster = Soldier({WALL_X - 40, FLOOR_Y});
    Hero().etherealFrame = 0;
    const float hp0 = Hero().hp;
    // A level line 300 px above the hero never touches it.
    Particle* above = Spawn(PM::FORE_ADD, PC::FLAME_BLADE_TRAP, Hero().loc + Vector2{0, -360}, {}, 1, 0, 0, caster.ID);
    ASSERT_NE(above, nullptr);
    above->frame = 1.1f;
    Step(10);
    EXPECT_FLOAT_EQ(Hero().hp, hp0);
    // A line past its eruption is harmless.
    Particle* late = Spawn(PM::FORE_ADD, PC::FLAME_BLADE_TRAP, Hero().loc + Vector2{0, -60}, {}, 1, 0, 0, caster.ID);
    late->frame = 0.99f;
    Life(*late);
    EXPECT_FLOAT_EQ(Hero().hp, hp0);
    // A level line through the hero's body, erupting in half a second.
    Particle* on = Spawn(PM::FORE_ADD, PC::FLAME_BLADE_TRAP, Hero().loc + Vector2{0, -60}, {}, 1, 0, 0, caster.ID);
    ASSERT_NE(on, nullptr);
    on->frame = 1.5f;
    Step(29);
    EXPECT_FLOAT_EQ(Hero().hp, hp0);   // the warning line does no harm
    Step(2);
    EXPECT_LT(Hero().hp, hp0);
    EXPECT_FALSE(Live(PM::BACK_ADD, PC::FIRE).empty());
    // The caster's own side is never on its points.
    const float casterHp = caster.hp;
    Particle* own = Spawn(PM::FORE_ADD, PC::FLAME_BLADE_TRAP, caster.loc + Vector2{0, -60}, {}, 1, 0, 0, caster.ID);
    own->frame = 1.01f;
    Step(2);
    EXPECT_FLOAT_EQ(caster.hp, casterHp);
}

TEST_F(SorceryTest, APriestTrapArmsAfterAboutAsecondAndTwoThirdsAndDisarmsAfterOneHit) {
    World();
    Character& soldier = Soldier({600, FLOOR_Y});
    const float hp0 = soldier.hp;
    Particle* t = Spawn(PM::FORE_ADD, PC::PRIEST_TRAP, soldier.loc + Vector2{0, -60}, {300, 0}, 1, 0, 176, Hero().ID);
    ASSERT_NE(t, nullptr);
    const Vector2 at = t->loc;
    Step(97);   // 1.617 s of game time: the clock is still above 4 s
    EXPECT_FLOAT_EQ(soldier.hp, hp0);
    EXPECT_EQ(t->aux, 1);
    Step(5);
    EXPECT_LT(soldier.hp, hp0);
    EXPECT_EQ(t->aux, 0);
    EXPECT_EQ(t->loc, at);   // it never moves
    EXPECT_EQ(Live(PM::FORE_ADD, PC::SORCEROR_TRAIL).size(), 8u);
    const float hp1 = soldier.hp;
    for (int i = 0; i < 60; i++) {
        soldier.etherealFrame = 0;
        Step();
    }
    EXPECT_FLOAT_EQ(soldier.hp, hp1);
    EXPECT_NEAR(Life(*t), PriestTrap::LIFE / PriestTrap::CLOCK * 60 - 162, 2);
}

TEST_F(SorceryTest, PartnersAndTargetsThatAreGoneMeanNoHoming) {
    World();
    // A build-glow bit whose partner slot is out of range or holds another kind keeps its heading.
    for (int partner : {-1, 5000, 3}) {
        Particle* bit = Spawn(PM::FORE_ADD, PC::BUILD_GLOW_BIT, {300, 100}, {10, 0}, 1, 0.5f, partner, -1);
        ASSERT_NE(bit, nullptr);
        Step();
        EXPECT_FLOAT_EQ(bit->rotation, 0.5f) << partner;
    }
    Particle* glow = Spawn(PM::FORE_ADD, PC::BUILD_GLOW, {300, 300}, {}, 1, 0, 0, -1);
    Particle* bit = Spawn(PM::FORE_ADD, PC::BUILD_GLOW_BIT, {300, 100}, {10, 0}, 1, 0.5f, glow->ID, -1);
    Step();
    EXPECT_NEAR(bit->rotation, Trig::PI / 2, 0.05f);
    // A bolt whose target index names nobody flies straight.
    Particle* b = Spawn(PM::FORE_ADD, PC::SORCEROR_BOLT, {300, 100}, {1, 0}, 1, 0, 0, -1);
    b->face = 90;
    Step(3);
    EXPECT_FLOAT_EQ(b->rotation, 0);
    // A trail whose owner is gone draws unstretched.
    Particle* trail = Spawn(PM::FORE_ADD, PC::SORCEROR_TRAIL, {300, 100}, {}, 1, 0, 0, 99);
    EXPECT_FLOAT_EQ(SorcerorTrail::WarpStretch(*trail), 0);
}

// ---- Guns and conjured weapons -------------------------------------------------------------

TEST_F(FamilyTest, FourScythesOrbitOutTo150AndLaunchBetween3And1SecondsLeft) {
    World(3);
    Character& caster = Soldier({600, FLOOR_Y});
    caster.charAI.targetIdx = Hero().ID;
    std::vector<Particle*> s;
    for (int i = 0; i < 4; i++) s.push_back(Spawn(PM::FORE_ADD, PC::SCYTHE, caster.loc, {}, 1, 0, i, caster.ID));
    const Vector2 centre = caster.loc + Vector2{0, -60};
    Step(30);
    for (Particle* p : s) EXPECT_NEAR((p->loc - centre).Length(), 75, 3);
    Step(30);
    for (Particle* p : s) EXPECT_NEAR((p->loc - centre).Length(), 150, 3);
    float launchedAt[4] = {-1, -1, -1, -1};
    for (int f = 0; f < 240; f++) {
        caster.etherealFrame = 0;
        Step();
        for (int i = 0; i < 4; i++)
            if (launchedAt[i] < 0 && s[i]->aux == Scythe::AUX_LAUNCHED) {
                launchedAt[i] = s[i]->frame;
                EXPECT_NEAR(s[i]->traj.Length(), Scythe::SPEED, 1);
                EXPECT_LT(s[i]->traj.X, 0);   // toward the hero, on the left
            }
    }
    for (float at : launchedAt) {
        EXPECT_LE(at, 3.f);
        EXPECT_GE(at, 1.f - STEP);
    }
    // Circling a fixed point, they never launch.
    Particle* still = Spawn(PM::FORE_ADD, PC::SCYTHE, {300, 100}, {300, 100}, 1, 0, 0, caster.ID);
    still->aux = Scythe::AUX_POINT;
    still->frame = 0.5f;
    Step(20);
    EXPECT_EQ(still->aux, Scythe::AUX_POINT);
    EXPECT_NEAR((still->loc - Vector2{300, 100}).Length(), 150, 1);
}

TEST_F(FamilyTest, TheFallingBladeMakesItsWavesOnceAndNoneOverNothing) {
    World();
    Particle* b = Spawn(PM::FORE_NORMAL, PC::NAMEBLADE, {600, FLOOR_Y - 300}, {}, 1, 0, 1, Hero().ID);
    ASSERT_NE(b, nullptr);
    int waves = 0, embedded = 0;
    while (b->exists && b->type == PC::NAMEBLADE) {
        const int before = int(Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT).size());
        Step();
        const int after = int(Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT).size());
        if (after > before) waves += after - before;
        if (b->grounded && b->frame > 3.5f) {   // it lifts 20 px as it frees itself
            embedded++;
            EXPECT_NEAR(b->loc.Y, FLOOR_Y - 30, 1);
        }
    }
    EXPECT_EQ(waves, 2);
    EXPECT_GT(embedded, 0);
    for (Particle* w : Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT)) EXPECT_EQ(w->owner, Hero().ID);
    // High above the map nothing solid is met before 3.5 s left.
    ParticleManager::ClearAll();
    Particle* high = Spawn(PM::FORE_NORMAL, PC::NAMEBLADE, {600, -5000}, {}, 1, 0, 0, Hero().ID);
    Life(*high);
    EXPECT_TRUE(Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT).empty());
}

TEST_F(FamilyTest, AFreeRuneSwordHitsSeveralAndAStuckOneNone) {
    World();
    Character& a = Soldier({600, FLOOR_Y});
    Character& b = Soldier({800, FLOOR_Y});
    const float hpA = a.hp, hpB = b.hp;
    // Just before its launch, flying right through both soldiers into the wall.
    Particle* r = Spawn(PM::FORE_NORMAL, PC::SWORD_RUNE, {450, FLOOR_Y - 60}, {}, 1, 0, 0, Hero().ID);
    ASSERT_NE(r, nullptr);
    r->frame = SwordRune::LAUNCH + 0.01f;
    Step(60);
    EXPECT_LT(a.hp, hpA);
    EXPECT_LT(b.hp, hpB);
    ASSERT_EQ(r->aux, 1);   // stuck in the wall
    EXPECT_EQ(r->traj, Vector2(0, 0));
    // A soldier standing at the stuck sword is not hurt by it.
    Character& c = Soldier({r->loc.X - 10, FLOOR_Y});
    c.loc.Y = FLOOR_Y;
    const float hpC = c.hp;
    for (int i = 0; i < 30; i++) {
        c.etherealFrame = 0;
        Step();
    }
    EXPECT_FLOAT_EQ(c.hp, hpC);
}

TEST_F(FamilyTest, ALingeringMuzzleFlashLivesAboutAHalfAndDropsBurningBits) {
    World();
    Particle* m = Spawn(PM::FORE_ADD, PC::MUZZLE_FLASH, {300, 100}, {100, 0}, 1, 0, 13, Hero().ID);
    ASSERT_NE(m, nullptr);
    m->grounded = true;
    EXPECT_EQ(m->aux, 13);
    EXPECT_GE(m->flags, 5);
    EXPECT_LE(m->flags, 8);
    const int frames = Life(*m);
    EXPECT_NEAR(frames, 9, 1);   // 0.15 s
    std::vector<Particle*> bits = Live(PM::BACK_ADD, PC::BLUNDER_BIT);
    EXPECT_GE(bits.size(), 2u);
    for (Particle* b : bits) EXPECT_EQ(b->aux, 13);   // the blue of its shot
    // A free flash lives its whole 0.3 s.
    Particle* free = Spawn(PM::FORE_ADD, PC::MUZZLE_FLASH, {300, 100}, {100, 0}, 1, 0, 0, Hero().ID);
    EXPECT_NEAR(Life(*free), 18, 1);
}

TEST_F(FamilyTest, AVoidZapTakesItsTargetFromFlagsAndAFlashIsBrief) {
    World();
    Character& s = Soldier({600, FLOOR_Y});
    Particle* z = Spawn(PM::FORE_ADD, PC::NAME_VOID_ZAP, {300, 100}, {-1000, -1000}, 1, 0, s.ID, Hero().ID);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->aux, s.ID);
    EXPECT_GE(z->flags, 65);
    EXPECT_LE(z->flags, 66);
    Step(62);   // its life passes 2 s: it turns on the soldier
    EXPECT_GT(z->traj.X, 0);
    EXPECT_GT(z->traj.Y, 0);
    Particle* flash = Spawn(PM::FORE_ADD, PC::NAME_VOID_ZAP, {300, 100}, {}, 1, 0, -1, Hero().ID);
    EXPECT_EQ(flash->aux, NameVoidZap::AUX_FLASH);
    EXPECT_NEAR(Life(*flash), 15, 1);
    // A target index that names nobody: it never turns, and nothing faults.
    Particle* lost = Spawn(PM::FORE_ADD, PC::NAME_VOID_ZAP, {300, 100}, {-1000, -1000}, 1, 0, 4000, Hero().ID);
    Step(62);
    EXPECT_LT(lost->traj.X, 0);
}

}  // namespace
