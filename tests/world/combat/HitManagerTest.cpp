/*
 * Checks how a blow is resolved, from the particle that carries it to the state it leaves on both
 * fighters. Most tests place a victim and an attacker in the fixture's world, build one particle
 * by hand, pass it to HitManager::CheckHit and then read health, poise, stamina, movement or the
 * particles that were spawned. Others call the shape, team, blade share and defence queries
 * directly. Players, props, particles and the last blow's hVal live in static managers, so cases
 * that run in a loop clear or rebuild what the one before left behind.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/HitManager.h"
#include "world/combat/HitPoint.h"
#include "content/Triggers.h"
#include "world/particles/Particle.h"
#include "content/Rings.h"
#include "content/SmashCatalog.h"
#include "world/map/SmashMgr.h"
#include "world/player/InvLoot.h"

namespace {

using PC = ParticleCatalog;
using EL = CharEquipment::EquippedLoot;
// Absolute tolerance for the EXPECT_NEAR checks, so expected values need about four decimals to be
// told apart from a wrong formula.
constexpr float TOL = 1e-3f;

// A hit probe of a swing by `owner` facing right, reaching to x.
Particle Swing(const Character& owner, int trigger, float x, float y = -80) {
    Particle p;
    p.type = PC::HIT;
    p.exists = true;
    p.loc = Vector2(x, y);
    p.traj = Vector2(1, -1);   // y is negative while the attacker faces right
    p.face = 1;
    // For a HIT particle the flags hold the trigger, which decides damage, blade share and lift.
    p.flags = trigger;
    p.owner = owner.ID;
    return p;
}

// A free particle placed right where it should strike, because these tests never move particles.
// Its flags depend on the type, and its traj of 500 to the right is what the reflection test
// expects to see reversed.
Particle Shot(const Character& owner, int type, Vector2 at, int flags = 0) {
    Particle p;
    p.type = type;
    p.exists = true;
    p.loc = at;
    p.traj = Vector2(500, 0);
    p.flags = flags;
    p.owner = owner.ID;
    return p;
}

// Googletest builds a new fixture object, and so a new CombatWorld, for each test; the helpers
// below only fill player 0's entry and the character in slot 0.
struct HitTest : ::testing::Test {
    CombatWorld world;

    // Slot 0 is player 0's hero at x 100, facing left toward attackers on its left.
    Character& Hero(int level = 10) {
        Character& h = world.Place(0, CombatWorld::HERO, {100, 0}, Character::TEAM_GOOD_GUYS);
        h.playerIdx = 0;
        h.equipment.active = true;
        h.face = Character::FACE_LEFT;
        Player& pl = PlayerMgr::player[0];
        pl.charIdx = 0;
        pl.stats.level = level;
        // Filled last, after the player link and the level that the maximum may draw on are in
        // place.
        h.hp = h.stats.GetMaxHP();
        return h;
    }
    // A wielded sword in the hero's set 0 with STR 20 and DEX 10.
    void ArmHero(Character& h, bool shield) {
        Player& pl = PlayerMgr::player[0];
        pl.stats.stat[PlayerStats::STAT_STR] = 20;
        pl.stats.stat[PlayerStats::STAT_DEX] = 10;
        InvLoot sword;
        sword.category = 0;
        sword.catalogIdx = TestLoot::SWORD;
        pl.playerInv.inventory[3] = sword;
        // The three values are the catalogue index, the category and the inventory slot. The last
        // must match the slot filled just above, 3 for the sword and 4 for the kite.
        h.equipment.loadout[0][0] = EL{TestLoot::SWORD, 0, 3};
        if (shield) {
            InvLoot kite;
            kite.category = 1;
            kite.catalogIdx = TestLoot::KITE;
            pl.playerInv.inventory[4] = kite;
            h.equipment.loadout[0][1] = EL{TestLoot::KITE, 1, 4};
        }
        // Has to follow every change to the loadout: it settles whether the sword is held in both
        // hands, which the sword test sees as 75 against 65 attack.
        h.equipment.SetTwoHandeds();
    }
};

// Follows one plain blow from attack value to stagger. The soldier stands left of the hero and
// faces right, so the hero, who faces left, takes it from the front without a guard.
TEST_F(HitTest, SoldiersAxeHitsTheHeroThroughLevelDefence) {
    Character& hero = Hero(10);
    Character& soldier = world.Place(1, CombatWorld::SOLDIER, {0, 0});
    soldier.face = Character::FACE_RIGHT;
    float hp = hero.hp;
    Particle p = Swing(soldier, Triggers::TRIGGER_STRONG_AXE, 60);
    EXPECT_TRUE(HitManager::CheckHit(p));
    // 42 physical, half of it bladed; level 10 gives defence 11.25 in both.
    EXPECT_NEAR(HitManager::hVal[0], 21, TOL);
    // Entry 0 holds the blunt part and entry 6 the bladed part, both before defence is taken off.
    EXPECT_NEAR(HitManager::hVal[6], 21, TOL);
    // Each part shrinks by 200 / (200 + defence), so 42 x 200 / 211.25 = 39.7633.
    EXPECT_NEAR(hp - hero.hp, 39.7633f, TOL);
    // A tenth of the damage dealt is also booked against the health cap.
    EXPECT_NEAR(hero.hpCapDmg, 3.9763f, TOL);
    // Poise damage 40 against none: a stagger, turned to the blow and pushed away at 400 px/s.
    EXPECT_EQ(hero.face, Character::FACE_LEFT);
    EXPECT_NEAR(hero.traj.X, 400, TOL);
    EXPECT_NEAR(hero.poise, 0, TOL);   // refilled to its maximum, none without armour
    EXPECT_EQ(hero.update.slowTime, 0);
    EXPECT_EQ(soldier.update.slowTime, 0);
    EXPECT_EQ(hero.lastHitBy, soldier.ID);
}

// Runs the same strong blow with and without a shield in the other hand. The strong trigger
// multiplies the scaled attack by 1.5 (75 to 112.5, 65 to 97.5), and the bladed defence of 50
// leaves 200 / 250 of it, 90 and 78.
TEST_F(HitTest, HeroesSwordIsTwoHandedAloneAndBladed) {
    struct Case {
        bool shield;
        float scaled, strong, dealt, poise;
    };
    for (Case k : {Case{false, 75, 112.5f, 90, 37.5f}, Case{true, 65, 97.5f, 78, 30}}) {
        SCOPED_TRACE(k.shield);
        Character& hero = Hero(10);
        hero.face = Character::FACE_RIGHT;
        ArmHero(hero, k.shield);
        // The kind is changed before the soldier is placed, so that the soldier starts out with
        // the new poise of 35.
        world.Kind(CombatWorld::SOLDIER).bladedDef = 50;
        world.Kind(CombatWorld::SOLDIER).poise = 35;
        Character& soldier = world.Place(1, CombatWorld::SOLDIER, {200, 0});
        soldier.face = Character::FACE_LEFT;
        Particle slash = Swing(hero, Triggers::TRIGGER_SLASH_SWORD, 260);
        // The slash is only measured, never sent through CheckHit, so it doesn't use up the swing.
        EXPECT_NEAR(hero.stats.GetAttackVal(slash, 0), k.scaled, TOL);
        Particle strong = Swing(hero, Triggers::TRIGGER_STRONG_SWORD, 260);
        EXPECT_NEAR(hero.stats.GetAttackPoiseDamage(strong), k.poise, TOL);
        float hp = soldier.hp;
        EXPECT_TRUE(HitManager::CheckHit(strong));
        EXPECT_NEAR(HitManager::hVal[0], 0, TOL);
        // The whole value lies in entry 6 and entry 0 stays empty, so the bladed defence is the
        // only one that counts here.
        EXPECT_NEAR(HitManager::hVal[6], k.strong, TOL);
        EXPECT_NEAR(hp - soldier.hp, k.dealt, TOL);
        // 37.5 staggers a poise of 35 and refills it; 30 does not.
        EXPECT_NEAR(soldier.poise, k.shield ? 5 : 35, TOL);
        EXPECT_EQ(hero.update.slowTime, 0);   // all bladed: no hit-stop
        // Empties the list of characters this swing has struck. The hero and the soldier use the
        // same slots in the second case, whose blow would otherwise count as a repeat.
        hero.update.hitSwipeCount = 0;
    }
}

// Elemental damage lands in two parts: a quarter at once and the rest through buffs.Update, fire
// over eight ticks and lightning over two. The pot's 40 gives 10 and then 8 x 3.75 = 30; the zap's
// 20 gives 5 and then 2 x 7.5 = 15. The hero has level 0 so that no defence blurs these numbers.
TEST_F(HitTest, FireAndLightningBurnOnAfterTheirFirstQuarter) {
    Character& hero = Hero(0);
    hero.hpCapDmg = 0;
    world.Kind(CombatWorld::TROLL).attack = 160;   // a fire pot of 25 becomes 40
    Character& troll = world.Place(1, CombatWorld::TROLL, {0, 0});
    float hp = hero.hp;
    Particle pot = Shot(troll, PC::FIREPOT, {100, -50});
    ASSERT_TRUE(HitManager::CheckHit(pot));
    EXPECT_NEAR(hp - hero.hp, 10, TOL);
    // The point is stored relative to the hero's feet, which are at y 0 here, so the particle's
    // -50 comes through unchanged.
    EXPECT_NEAR(hero.rects.elementalHitRelative.Y, -50, TOL);
    for (int tick = 0; tick < 9; ++tick) {
        float before = hero.hp;
        hero.buffs.Update(0.13f);
        // The ninth tick must take nothing, which proves that the burn ends by itself and doesn't
        // run past its total of 30.
        EXPECT_NEAR(before - hero.hp, tick < 8 ? 3.75f : 0, TOL) << "tick " << tick;
    }

    world.Kind(CombatWorld::TROLL).attack = 200.0f / 3;   // a zap of 30 becomes 20
    // The pot left the hero briefly invulnerable, and buffs.Update doesn't count that down, so it
    // is cleared by hand before the zap.
    hero.etherealFrame = 0;
    hp = hero.hp;
    Particle zap = Shot(troll, PC::NOVA_BOLT, {100, -50});
    ASSERT_TRUE(HitManager::CheckHit(zap));
    EXPECT_NEAR(hp - hero.hp, 5, TOL);
    for (int tick = 0; tick < 3; ++tick) {
        float before = hero.hp;
        hero.buffs.Update(0.13f);
        EXPECT_NEAR(before - hero.hp, tick < 2 ? 7.5f : 0, TOL) << "tick " << tick;
    }
}

// The floor is a third of the victim's health, here 300 / 3 = 100. The doubled blow of 40 falls
// short by 60, and that gap is split evenly between the blunt and the bladed part, giving 10 + 30
// and 30 + 30.
TEST_F(HitTest, AnExecutionDealsAtLeastAThirdOfTheVictimsHealth) {
    world.Kind(CombatWorld::TROLL).attack = 50;
    Character& exe = world.Place(1, CombatWorld::TROLL, {0, 0});
    exe.face = Character::FACE_RIGHT;
    // Set before the victim is placed, so that the victim gets the 300 health the expected values
    // rest on.
    world.Kind(CombatWorld::SOLDIER).hp = 300;
    Character& victim = world.Place(2, CombatWorld::SOLDIER, {60, 0}, Character::TEAM_GOOD_GUYS);
    // Links the victim to its executioner by ID; this is what sets the blow apart from an ordinary
    // greatsword hit.
    victim.grabbedByExe = exe.ID;
    Particle p = Swing(exe, Triggers::TRIGGER_STRONGBIT_GREATSWORD, 60, -40);
    ASSERT_TRUE(HitManager::CheckHit(p));
    // 40 x 0.5 = 20 before doubling, three quarters bladed: 10 and 30 after it,
    // each topped up by (100 - 40) / 2.
    EXPECT_NEAR(HitManager::hVal[0], 40, TOL);
    EXPECT_NEAR(HitManager::hVal[6], 60, TOL);
}

// The same blow from behind meets a guarding soldier and then a guarding player. Only the player's
// guard counts, so 10 of the 20 gets through there and all 20 on the soldier.
TEST_F(HitTest, BlockingWithTheBackToTheBlowHoldsOnlyForPlayers) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player);
        // Both branches return a reference, so target is the character in slot 0 itself and not a
        // copy. Team and facing are set afterwards because the two helpers leave them different.
        Character& target = player ? Hero(0) : world.Place(0, CombatWorld::SOLDIER, {100, 0});
        target.team = Character::TEAM_GOOD_GUYS;
        target.face = Character::FACE_RIGHT;   // the blow comes from the left
        target.keys.keyBlock = true;
        target.anim.animName = "block";
        // Far more than the blow can cost, so the guard can't break and only the facing decides
        // the result.
        target.stamina = 1000;
        Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
        attacker.face = Character::FACE_RIGHT;
        float hp = target.hp;
        Particle p = Swing(attacker, Triggers::TRIGGER_SLASH_SWORD, 60);
        ASSERT_TRUE(HitManager::CheckHit(p));
        // Unblocked the troll's 20 lands in full; a bare-handed player's block
        // (no shield: half through) lets 10 through.
        EXPECT_NEAR(hp - target.hp, player ? 10 : 20, TOL);
    }
}

// Both blows drain the blocker from 0 to -20 stamina, past the limit of -10 set by its maximum.
// The stab breaks the guard there, while the kick leaves it up, so the blocker loses only 2 health
// and no poise.
TEST_F(HitTest, GuardBreaksBelowMinusMaximumStaminaButNeverOnAKick) {
    MonsterDef& k = world.Kind(CombatWorld::SOLDIER);
    k.stamina = 10;
    k.blockReduce = 90;   // the guard takes a fifth of the poise damage as stamina
    struct Case {
        int trigger;
        bool breaks;
    };
    for (Case c : {Case{Triggers::TRIGGER_MEGAPOISONSTAB, true}, Case{Triggers::TRIGGER_KICK, false}}) {
        SCOPED_TRACE(c.trigger);
        Character& blocker = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
        blocker.face = Character::FACE_LEFT;
        // The tests that raise a guard set both the key and the animation name, because a guard
        // needs the stance as well as the held key.
        blocker.keys.keyBlock = true;
        blocker.anim.animName = "block";
        // Starting from 0 makes the value read after the hit equal to the cost of the block: a
        // fifth of 100 poise damage is 20.
        blocker.stamina = 0;
        Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
        attacker.face = Character::FACE_RIGHT;
        float hp = blocker.hp;
        Particle p = Swing(attacker, c.trigger, 100, -40);
        ASSERT_TRUE(HitManager::CheckHit(p));
        EXPECT_NEAR(blocker.stamina, -20, TOL);
        if (c.breaks) {
            // The broken guard takes the blow in full, with the guard's reduced
            // poise damage: 30 - 20 leaves it standing.
            EXPECT_NEAR(hp - blocker.hp, 20, TOL);
            EXPECT_NEAR(blocker.poise, 10, TOL);
        } else {
            EXPECT_NEAR(hp - blocker.hp, 5 * 0.4f, TOL);   // a blocked kick of 5
            EXPECT_NEAR(blocker.poise, 30, TOL);
        }
    }
}

// With a guard and an open parry window together, the damage follows the guard, 20 x 0.8 = 16,
// while the poise follows the parry and stays at its full 30.
TEST_F(HitTest, ABlockedAndParriedBlowDealsBlockedDamage) {
    Character& blocker = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
    blocker.face = Character::FACE_LEFT;
    blocker.keys.keyBlock = true;
    blocker.anim.animName = "block";
    blocker.stamina = 1000;
    // Any time left here means that the parry window is still open as the blow lands.
    blocker.parryFrame = 0.2f;
    Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
    attacker.face = Character::FACE_RIGHT;
    float hp = blocker.hp;
    Particle p = Swing(attacker, Triggers::TRIGGER_SLASH_SWORD, 60);
    ASSERT_TRUE(HitManager::CheckHit(p));
    // A sword's blow is all bladed: kinds block every channel but the
    // physical one by their magic reduction.
    EXPECT_NEAR(hp - blocker.hp, 20 * 0.8f, TOL);
    EXPECT_NEAR(blocker.poise, 30, TOL);   // no poise lost on a parry
}

// During a parry the ring makes CheckHit rewrite the particle it was given: the hero becomes its
// owner and its sideways movement flips from 500 to -500. The call returns false because nobody
// was hit, and the hero is untouchable for a while afterwards.
TEST_F(HitTest, AReflectRingTurnsASpellBackOnItsCaster) {
    Character& hero = Hero(0);
    hero.parryFrame = 0.2f;
    // The inventory slot of -1 ties the ring to no carried item; the catalogue index is enough for
    // its effect.
    hero.equipment.ring[0] = EL{TestLoot::RING_REFLECT, 3, -1};
    Character& caster = world.Place(1, CombatWorld::TROLL, {0, 0});
    float hp = hero.hp;
    Particle spell = Shot(caster, PC::MAGIC_SPELL, {100, -50}, 8);
    EXPECT_FALSE(HitManager::CheckHit(spell));
    EXPECT_EQ(spell.owner, hero.ID);
    EXPECT_NEAR(spell.traj.X, -500, TOL);
    EXPECT_NEAR(hero.etherealFrame, 1, TOL);
    EXPECT_NEAR(hero.hp, hp, TOL);
}

// Two separate guards stop double hits. A short invulnerability blocks any particle right after a
// hit, and the attacker's swing list blocks later probes of the same swing. Each step removes one
// guard to show that the other still works by itself.
TEST_F(HitTest, OneSwingAndOneFrameHitACharacterOnce) {
    Character& soldier = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
    Character& troll = world.Place(1, CombatWorld::TROLL, {0, 0});
    troll.face = Character::FACE_RIGHT;
    Particle first = Swing(troll, Triggers::TRIGGER_SLASH_SWORD, 60);
    ASSERT_TRUE(HitManager::CheckHit(first));
    float hp = soldier.hp;
    // Another particle the same frame: the 0.1 s of invulnerability.
    Particle arrow = Shot(troll, PC::ARROW, {100, -50});
    EXPECT_FALSE(HitManager::CheckHit(arrow));
    // The next probe of the same swing a frame later: the swing list.
    soldier.etherealFrame = 0;
    Particle second = Swing(troll, Triggers::TRIGGER_SLASH_SWORD, 60);
    EXPECT_FALSE(HitManager::CheckHit(second));
    EXPECT_NEAR(soldier.hp, hp, TOL);
    // A new swing clears the list.
    troll.update.ResetSwipes();
    // The refused attempts neither used up this probe nor renewed the soldier's invulnerability,
    // so the same particle now lands.
    EXPECT_TRUE(HitManager::CheckHit(second));
}

// An owner is needed to tell teams and attack strength, so both a missing one (-1) and an index
// without a living character must end in no hit, although the arrow lies on the soldier.
TEST_F(HitTest, AParticleWithoutAnOwnerHitsNobody) {
    Character& soldier = world.Place(0, CombatWorld::SOLDIER, {100, 0});
    Character& troll = world.Place(1, CombatWorld::TROLL, {0, 0});
    Particle arrow = Shot(troll, PC::ARROW, {100, -50});
    arrow.owner = -1;
    EXPECT_FALSE(HitManager::CheckHit(arrow));
    arrow.owner = 77;   // a slot nobody lives in
    EXPECT_FALSE(HitManager::CheckHit(arrow));
    EXPECT_NEAR(soldier.hp, 100, TOL);
}

// GetSameTeam really answers whether the blow must be ignored, so true means no harm. The first
// argument is the victim and the second the attacker, and the order matters: NPC and boss rules
// look at the victim, the trap rule at the attacker. Each step changes one field and keeps the
// rest, so the steps can't be reordered freely.
TEST_F(HitTest, TeamsAndWhoMayHarmWhom) {
    Character& a = world.Place(0, CombatWorld::SOLDIER, {0, 0}, Character::TEAM_BAD_GUYS);
    Character& b = world.Place(1, CombatWorld::SOLDIER, {0, 0}, Character::TEAM_BAD_GUYS);
    EXPECT_TRUE(HitManager::GetSameTeam(a, b));
    b.team = Character::TEAM_GOOD_GUYS;
    EXPECT_FALSE(HitManager::GetSameTeam(a, b));
    // NPCs take no harm unless they turned to fight and the blow is the bad guys'.
    a.npcIdx = 3;
    EXPECT_TRUE(HitManager::GetSameTeam(a, b));
    a.npcFightMode = true;
    EXPECT_TRUE(HitManager::GetSameTeam(a, b));
    b.team = Character::TEAM_BAD_GUYS;
    // Both are on the bad guys' team here and harm is still allowed, so the NPC rule is applied
    // ahead of the plain team comparison.
    EXPECT_FALSE(HitManager::GetSameTeam(a, b));
    // Ends the NPC part; otherwise its rule would decide the trap checks that follow.
    a.npcIdx = -1;
    // A trap harms its own team, but not bosses.
    world.Kind(CombatWorld::TROLL).type = MonsterDef::TYPE_TRAP;
    Character& trap = world.Place(2, CombatWorld::TROLL, {0, 0}, Character::TEAM_BAD_GUYS);
    EXPECT_FALSE(HitManager::GetSameTeam(a, trap));
    a.boss = true;
    EXPECT_TRUE(HitManager::GetSameTeam(a, trap));
    // Players harm each other only in player-versus-player.
    Character& p1 = world.Place(3, CombatWorld::HERO, {0, 0}, Character::TEAM_GOOD_GUYS);
    Character& p2 = world.Place(4, CombatWorld::HERO, {0, 0}, Character::TEAM_GOOD_GUYS);
    p1.playerIdx = 0;
    p2.playerIdx = 1;
    EXPECT_TRUE(HitManager::GetSameTeam(p1, p2));
    GameStateManager::pvpMode = true;
    EXPECT_FALSE(HitManager::GetSameTeam(p1, p2));
}

// Pins the edges of the hit shapes. The box is 4000 wide, so x 1001 lies well inside it, and only
// the distance limit of 1000 can turn that arrow away.
TEST_F(HitTest, ShapesAreStrictAndFarParticlesNeverReachThem) {
    MonsterDef& wide = world.Kind(CombatWorld::SOLDIER);
    wide.boxWidth = 4000;
    Character& c = world.Place(0, CombatWorld::SOLDIER, {0, 0});
    Character& troll = world.Place(1, CombatWorld::TROLL, {-500, 0});
    EXPECT_TRUE(HitPoint::CheckHitPoint(Shot(troll, PC::ARROW, {1000, -50}), c));
    EXPECT_FALSE(HitPoint::CheckHitPoint(Shot(troll, PC::ARROW, {1001, -50}), c));
    // Changes the kind and not the character, and the soldier already placed follows it. Half of
    // 60 puts the side edges at x -30 and 30, and a point exactly on an edge is outside.
    wide.boxWidth = 60;
    EXPECT_FALSE(HitPoint::CheckPoint({30, -50}, c, 0));   // on the edge
    EXPECT_TRUE(HitPoint::CheckPoint({29, -50}, c, 0));
    EXPECT_FALSE(HitPoint::CheckPoint({0, 0}, c, 0));      // at the feet
    // The last argument widens the box, so a margin of 1 is enough to take in the point at the
    // feet.
    EXPECT_TRUE(HitPoint::CheckPoint({0, 0}, c, 1));
    // A gas blast reaches the point 40 px above the feet strictly inside 500 px.
    EXPECT_FALSE(HitPoint::CheckHitPoint(Shot(troll, PC::GAS_BLAST_FARM, {500, -40}), c));
    EXPECT_TRUE(HitPoint::CheckHitPoint(Shot(troll, PC::GAS_BLAST_FARM, {499, -40}), c));
}

// A hit breaks the prop at the particle's point once; single-point particles
// knock one there first, so two props standing together both go. Nova sparks
// and bolts, aura bits, flame-blade traps and the torture smash knock none
// first, nor do ring and circle particles.
TEST_F(HitTest, WhichPointParticlesKnockAPropBeforeTheHit) {
    SmashCatalog props;
    SmashDef jar;
    jar.name = "jar";
    jar.size = {40, 60};
    props.smash = {jar};
    // props lives on this test's stack, so the shared pointer has to be put back before the
    // function returns. The loop uses EXPECT, which doesn't leave the function early, so the
    // restoring lines are always reached.
    SmashCatalog* before = SmashMgr::smashCatalog;
    SmashMgr::smashCatalog = &props;
    Character& troll = world.Place(1, CombatWorld::TROLL, {0, 0});
    struct Case {
        int type;
        int broken;
    };
    for (Case k : {Case{PC::ARROW, 2}, Case{PC::SORCEROR_BOLT, 2}, Case{PC::CLOAK_BLADE, 2}, Case{PC::FLAME_JET, 2},
                   Case{PC::NOVA_SOURCE, 1}, Case{PC::NOVA_BOLT, 1}, Case{PC::AURA_FARM_BIT, 1},
                   Case{PC::FLAME_BLADE_TRAP, 1}, Case{PC::TORTURE_SMASH, 1}, Case{PC::BOULDER, 1}}) {
        SmashMgr::Clear();
        // Both jars stand on the same spot and the shot at (302, 560) lies within their 40 x 60
        // area. A particle that knocks first breaks one jar that way and the other with the hit
        // itself; the rest break only one.
        const Smashable& a = SmashMgr::smashable[size_t(SmashMgr::AddSmashable({300, 600}, 0))];
        const Smashable& b = SmashMgr::smashable[size_t(SmashMgr::AddSmashable({300, 600}, 0))];
        Particle shot = Shot(troll, k.type, {302, 560});
        // The result is ignored: no character stands near the jars, and only the props are
        // counted.
        HitManager::CheckHit(shot);
        EXPECT_EQ(int(!a.exists) + int(!b.exists), k.broken) << k.type;
    }
    SmashMgr::Clear();
    SmashMgr::smashCatalog = before;
}

// The six steps are 40 px apart. A monster's thrust counts only from half way, 120 px, and so
// passes over a target at 60, while a player's counts from the start.
TEST_F(HitTest, AMonstersLongThrustReachesOnlyFromHalfWay) {
    Character& c = world.Place(0, CombatWorld::SOLDIER, {60, 0}, Character::TEAM_GOOD_GUYS);
    Character& spear = world.Place(1, CombatWorld::TROLL, {0, 0});
    spear.face = Character::FACE_RIGHT;
    // 240 px of thrust: six steps; the target stands on the first ones.
    Particle thrust = Swing(spear, Triggers::TRIGGER_SPEAR_STAB, 240);
    EXPECT_FALSE(HitPoint::CheckHitPoint(thrust, c));
    // A player index is all that makes the same attacker count as a player for the reach rule.
    spear.playerIdx = 1;
    EXPECT_TRUE(HitPoint::CheckHitPoint(thrust, c));
}

// Beheading, lift and blade share are looked up separately and don't follow from one another: the
// kick and the upward dagger have no blade share yet may behead, while the axe slash is half
// bladed and may not.
TEST_F(HitTest, HeavyBluntKillsNeverBeheadAndLaunchersLift) {
    struct Case {
        int trigger;
        bool behead;
        int bigHit;
        float blade;
    };
    const Case cases[] = {
        {Triggers::TRIGGER_SLASH_MACE, false, HitManager::BIG_HIT_NONE, 0},
        {Triggers::TRIGGER_STRONGBIT_GREATHAMMER, false, HitManager::BIG_HIT_GREATSWORD, 0},
        {Triggers::TRIGGER_SLASH_SWORD, true, HitManager::BIG_HIT_NONE, 1},
        {Triggers::TRIGGER_STRONG_GREATSWORD, true, HitManager::BIG_HIT_GREATSWORD, 0.75f},
        {Triggers::TRIGGER_SLASH_AXE, false, HitManager::BIG_HIT_NONE, 0.5f},
        {Triggers::TRIGGER_UPPER_SWORD, true, HitManager::BIG_HIT_LIFTER, 1},
        {Triggers::TRIGGER_UPPER_GREATAXE, true, HitManager::BIG_HIT_MEGALIFTER, 0.5f},
        {Triggers::TRIGGER_UPPER_DAGGER, true, HitManager::BIG_HIT_LIFTER, 0},
        {Triggers::TRIGGER_SLAM_WHIP, true, HitManager::BIG_HIT_NONE, 1},
        {Triggers::TRIGGER_BLAST_SPEAR, true, HitManager::BIG_HIT_SPINBLAST, 0.5f},
        {Triggers::TRIGGER_KICK, true, HitManager::BIG_HIT_NONE, 0},
    };
    for (const Case& k : cases) {
        // No owner or position is set, since these lookups depend only on the particle's type and
        // trigger.
        Particle p;
        p.type = PC::HIT;
        p.flags = k.trigger;
        EXPECT_EQ(HitManager::MayBehead(k.trigger), k.behead) << Triggers::GetName(k.trigger);
        EXPECT_EQ(HitManager::GetBigHit(p), k.bigHit) << Triggers::GetName(k.trigger);
        EXPECT_NEAR(HitManager::GetBladeShare(p), k.blade, TOL) << Triggers::GetName(k.trigger);
    }
}

}  // namespace

namespace {

int CountType(int list, int type) {
    return CombatWorld::Count(list, type);
}

// Returns a pointer into the live list, so it holds only until the list is cleared or updated;
// null means that no such particle exists.
const Particle* FirstOf(int list, int type) {
    for (const Particle& p : ParticleManager::particleList[list].particle)
        if (p.exists && p.type == type)
            return &p;
    return nullptr;
}

// Leaves out the blood arc on purpose, because a blocked slash draws one too, without any blood.
int Blood() {
    return CountType(ParticleManager::FORE_SUB, PC::SPURT_SUB) + CountType(ParticleManager::FORE_SUB, PC::GLOB_SUB) +
           CountType(ParticleManager::BACK_REFRACT, PC::REFRACT_SPRAY);
}

// Guard and parry look alike, with a quiet arc and no blood, but only the guard throws the
// attacker back, at 300 against its facing.
TEST_F(HitTest, ABlockedSlashDrawsAQuietArcAndThrowsTheAttackerBack) {
    struct Case {
        bool block, parry;
        float recoil;
    };
    for (Case k : {Case{true, false, -300}, Case{false, true, 0}}) {
        SCOPED_TRACE(k.block);
        // Without this the second case could find the first one's arc and pass on it.
        ParticleManager::ClearAll();
        Character& target = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
        target.face = Character::FACE_LEFT;
        target.keys.keyBlock = k.block;
        target.anim.animName = "block";
        target.stamina = 1000;
        target.parryFrame = k.parry ? 0.2f : 0;
        Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
        attacker.face = Character::FACE_RIGHT;
        Particle p = Swing(attacker, Triggers::TRIGGER_SLASH_SWORD, 60);
        ASSERT_TRUE(HitManager::CheckHit(p));
        const Particle* arc = FirstOf(ParticleManager::FORE_NORMAL, PC::BLOOD_ARC);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->face, HitManager::BLOOD_DUST_QUIET);
        EXPECT_EQ(Blood(), 0);
        EXPECT_NEAR(attacker.traj.X, k.recoil, TOL);
    }
}

// Blood depends on the particle's type, its flags and the guard. The two DAGGER rows differ only
// in their flags, yet one bleeds and the other doesn't, and a guard stops the arrow's blood but
// not the blood spell's.
TEST_F(HitTest, WhatABlowShedsByWhatItIs) {
    struct Case {
        const char* what;
        int type, flags;
        bool block;
        int creature;
        bool blood;
    };
    const Case cases[] = {
        {"a thrown knife", PC::DAGGER, 0, false, MonsterDef::CREATURE_HUMAN, true},
        {"a potato only thuds", PC::DAGGER, 94, false, MonsterDef::CREATURE_HUMAN, false},
        {"a blood spell bleeds even when blocked", PC::BLOOD_SPELL, 0, true, MonsterDef::CREATURE_HUMAN, true},
        {"a blocked arrow", PC::ARROW, 0, true, MonsterDef::CREATURE_HUMAN, false},
        {"a sorceror bolt never bleeds", PC::SORCEROR_BOLT, 0, false, MonsterDef::CREATURE_HUMAN, false},
    };
    for (const Case& k : cases) {
        ParticleManager::ClearAll();
        world.Kind(CombatWorld::SOLDIER).creature = k.creature;
        Character& target = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
        // Facing the attacker keeps the guard valid, since a soldier's guard doesn't hold against
        // a blow from behind.
        target.face = Character::FACE_LEFT;
        target.keys.keyBlock = k.block;
        target.anim.animName = "block";
        target.stamina = 1000;
        Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
        Particle p = Shot(attacker, k.type, {100, -50}, k.flags);
        ASSERT_TRUE(HitManager::CheckHit(p)) << k.what;
        EXPECT_EQ(Blood() > 0, k.blood) << k.what;
    }
}

// The grenade run serves as the control: it also splashes but must add no beams, which ties the
// ten to holy damage.
TEST_F(HitTest, AHolyBlowAddsTenBeamsToItsSplash) {
    for (bool holy : {false, true}) {
        ParticleManager::ClearAll();
        Character& target = world.Place(0, CombatWorld::SOLDIER, {100, 0}, Character::TEAM_GOOD_GUYS);
        Character& attacker = world.Place(1, CombatWorld::TROLL, {0, 0});
        // A holy water flask carries holy damage; a grenade none.
        Particle p = Shot(attacker, holy ? PC::WATERPOT : PC::GRENADO_HIT, {100, -50});
        ASSERT_TRUE(HitManager::CheckHit(p));
        EXPECT_EQ(CountType(ParticleManager::FORE_ADD, PC::ALDRENE_BEAM), holy ? 10 : 0);
        (void)target;
    }
}

}  // namespace

namespace {

TEST_F(HitTest, APlayersDefenceLiveAndInTheStatsScreenPreview) {
    Character& hero = Hero(10);
    Player& pl = PlayerMgr::player[0];
    for (int stat = 0; stat <= 6; ++stat) {
        EXPECT_NEAR(hero.stats.GetDefense(stat), 11.25f, TOL) << stat;
        EXPECT_NEAR(hero.stats.GetDefense(stat, pl.stats), 1.25f, TOL) << stat;
    }
    // A ring of physical defence under the cursor adds 50 to blunt only.
    InvLoot ring;
    ring.category = 3;
    ring.catalogIdx = TestLoot::RING_PHYS;
    EXPECT_NEAR(hero.stats.GetDefense(CharStats::DEF_BLUNT, pl, &ring), 51.25f, TOL);
    EXPECT_NEAR(hero.stats.GetDefense(CharStats::DEF_FIRE, pl, &ring), 1.25f, TOL);
    // The ring is only looked at and not worn, so the preview reports its flag and the live query
    // doesn't.
    EXPECT_TRUE(hero.stats.GetRingFlag(Rings::RING_PHYS_DEFENSE, pl, &ring));
    EXPECT_FALSE(hero.stats.GetRingFlag(Rings::RING_PHYS_DEFENSE));
    // The golden buff adds to the live defence only.
    hero.buffs.SetBuff(CharBuffs::CHAR_BUFF_ALL, 5);
    // The buff is worth 200 on blunt but 100 on fire, on top of the 11.25 both had before.
    EXPECT_NEAR(hero.stats.GetDefense(CharStats::DEF_BLUNT), 211.25f, TOL);
    EXPECT_NEAR(hero.stats.GetDefense(CharStats::DEF_FIRE), 111.25f, TOL);
    EXPECT_NEAR(hero.stats.GetDefense(CharStats::DEF_BLUNT, pl.stats), 1.25f, TOL);
}

}  // namespace

#include "support/SimWorld.h"

namespace {

TEST_F(HitTest, NothingBurstsOnMapLayersSixAndSeven) {
    // This local world hides the fixture's member of the same name, so the lines below work on the
    // tile map and not on the combat fixture.
    sim::SimWorld world({"....", "....", "####"});
    Vector2 at = sim::SimWorld::Feet(1, 1);
    for (int layer : {0, 5, 6, 7, 8}) {
        world.map->At(1, 0).layer = layer;
        // Ten pixels above the feet position for row 1 lies in row 0, the cell whose layer is
        // being changed.
        EXPECT_EQ(HitManager::GibAllowedAt(at - Vector2(0, 10)), layer != 6 && layer != 7) << layer;
    }
}

}  // namespace
