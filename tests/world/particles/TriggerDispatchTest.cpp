/*
 * Fires the trigger parts of hand-made poses and reads back what they leave in the particle pools
 * and on the character. AddPose stores a frame in definition 0 and answers its index, UpdateTrigs
 * dispatches that frame for the character standing at (100, 200) facing left, and Live collects
 * the resulting particles. UpdateTrigs has two forms: with a pose and a clock value it is the
 * one-shot call, and with a next pose (or -1) and a blend it is the continuous call. Pools,
 * definitions and characters are shared statics, so a loop over cases calls SetUp or Reset again
 * before it counts anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TriggerFixture.h"
#include "core/Trig.h"
#include "content/LootCatalog.h"
#include "gfx/Textures.h"
#include "world/player/PlayerMgr.h"

using fixture::TriggerTest;
using PM = ParticleManager;
using PC = ParticleCatalog;

// The expected costs are written as base times factors, so a failure shows which factor is off.
// Each weapon attack here pays 0.65 of its base, then a factor for the grip, then 0.8 with the
// charm.
TEST(TriggerCost, AttacksPayByWeaponGripAndCharm) {
    struct Case {
        int id;
        bool equipped, twoHanded, charm;
        float cost, hold;
    };
    // A greatsword swing has base 70. Held in two hands it costs 70 * 0.65 * 0.8 = 36.4, in one
    // hand 1.1 replaces the 0.8, and unequipped the grip is ignored even though twoHanded is set.
    // The axe goes the other way: two hands raise its cost by 1.25.
    for (Case c : {Case{Triggers::TRIGGER_SLASH_GREATSWORD, true, true, false, 36.4f, 1},
                   Case{Triggers::TRIGGER_SLASH_GREATSWORD, true, false, false, 70 * 0.65f * 1.1f, 1},
                   Case{Triggers::TRIGGER_SLASH_GREATSWORD, false, true, false, 70 * 0.65f, 1},
                   Case{Triggers::TRIGGER_SLASH_GREATSWORD, true, true, true, 36.4f * 0.8f, 1},
                   Case{Triggers::TRIGGER_SLASH_AXE, true, false, false, 30 * 0.65f, 1},
                   Case{Triggers::TRIGGER_SLASH_AXE, true, true, false, 30 * 0.65f * 1.25f, 1},
                   Case{Triggers::TRIGGER_STRONG_GREATHAMMER, true, true, false, 160 * 0.65f * 0.8f, 2},
                   Case{Triggers::TRIGGER_ARROW, true, true, true, 30, 1},   // not a weapon attack: no discounts
                   Case{Triggers::TRIGGER_SPEAR_SPIN, false, false, false, 0.5f, 1},
                   Case{Triggers::TRIGGER_STEP, true, true, false, 0, 0}}) {
        SCOPED_TRACE(c.id);
        // The paid cost is a product of several float factors and may be rounded differently from
        // the table's, hence the tolerance; the hold value is compared as a plain float.
        EXPECT_NEAR(CharTrigs::GetStaminaPaid(c.id, c.equipped, c.twoHanded, c.charm), c.cost, 1e-4);
        EXPECT_FLOAT_EQ(CharTrigs::GetStaminaCost(c.id).hold, c.hold);
    }
}

// The second argument of Fires picks the call: true asks about the continuous one, false about the
// one-shot one. The two answers are independent, since some ids fire in both.
TEST(TriggerCost, ContinuousAndOneShotCallsFireTheirOwnIds) {
    struct Case {
        int id;
        bool continuous, oneShot;
    };
    for (Case c : {Case{Triggers::TRIGGER_SLASH_SWORD, false, true}, Case{Triggers::TRIGGER_DRAGON_FLAME, true, false},
                   Case{Triggers::TRIGGER_POISON_FIRE, true, false}, Case{Triggers::TRIGGER_DARK_GLOW, true, false},
                   Case{Triggers::TRIGGER_CRUSHER_RISE, true, true}, Case{Triggers::TRIGGER_CLAY_FIST, true, true},
                   Case{Triggers::TRIGGER_SPRAY, true, true}, Case{Triggers::TRIGGER_STUMP_BLOOD, true, true},
                   Case{Triggers::TRIGGER_TORTURE_VIC_3, true, true}, Case{Triggers::TRIGGER_ARROW, false, true}}) {
        EXPECT_EQ(CharTrigs::Fires(c.id, true), c.continuous) << c.id;
        EXPECT_EQ(CharTrigs::Fires(c.id, false), c.oneShot) << c.id;
    }
}

TEST_F(TriggerTest, AProbeStartsAtThePosedPointWithTheFacingInItsVector) {
    // This first pose only supplies the index. SetUp in the loop resets the definitions, so the
    // same pose is added again for each case and must land at the same index.
    int pose = AddPose({{Trigger(Triggers::TRIGGER_SWORD_STAB), 20, -50, 0.3f, 2, 1.5f, 0}});
    struct Case {
        int face;
        float x, probeX, probeY;
    };
    // Definitions face left: facing right mirrors x about the feet. An
    // unflipped part is "f" while facing left, which keeps the probe's x.
    for (Case k : {Case{Character::FACE_LEFT, 120, 2, 1.5f}, Case{Character::FACE_RIGHT, 80, -2, -1.5f}}) {
        SCOPED_TRACE(k.face);
        SetUp();
        AddPose({{Trigger(Triggers::TRIGGER_SWORD_STAB), 20, -50, 0.3f, 2, 1.5f, 0}});
        c->face = k.face;
        c->trigs.UpdateTrigs(pose, 0);
        // The part's scaling (2, 1.5) is not a size here: it travels as the probe's vector, and
        // facing right negates both components. The position is the feet plus the part's offset:
        // 100 + 20 = 120 facing left, 100 - 20 = 80 facing right, and 200 - 50 = 150 either way.
        auto probes = Live(PM::FORE_NORMAL, PC::HIT);
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_FLOAT_EQ(probes[0]->loc.X, k.x);
        EXPECT_FLOAT_EQ(probes[0]->loc.Y, 150);
        EXPECT_FLOAT_EQ(probes[0]->traj.X, k.probeX);
        EXPECT_FLOAT_EQ(probes[0]->traj.Y, k.probeY);
        EXPECT_FLOAT_EQ(probes[0]->rotation, 0.3f);   // as stored, never mirrored
        // The probe carries the trigger's id in its flags and the character's slot, 1, as its
        // owner.
        EXPECT_EQ(probes[0]->flags, Triggers::TRIGGER_SWORD_STAB);
        EXPECT_EQ(probes[0]->owner, 1);
    }
}

TEST_F(TriggerTest, MeleeSlashesFireOnlyInTheOneShotCallAndFlamesOnlyInTheContinuousOne) {
    int pose = AddPose({{Trigger(Triggers::TRIGGER_SLASH_SWORD)}, {Trigger(Triggers::TRIGGER_DRAGON_FLAME)}});
    // One pose holds both kinds of trigger, so each call has something that it must leave alone as
    // well as something to fire.
    c->trigs.UpdateTrigs(pose, -1, 0.5f, 0);
    EXPECT_TRUE(Live(PM::FORE_NORMAL, PC::HIT).empty());
    EXPECT_TRUE(Live(PM::FORE_NORMAL, PC::SLASH).empty());
    EXPECT_EQ(Live(PM::FORE_ADD, PC::DRAGON_FIRE).size(), 1u);

    ParticleManager::Reset();
    // The remembered flame head is an index into the pool that was just emptied, so it is dropped
    // along with the particles.
    c->trigs.ForgetFlames();
    c->trigs.UpdateTrigs(pose, 0);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::HIT).size(), 1u);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::SLASH).size(), 1u);
    EXPECT_TRUE(Live(PM::FORE_ADD, PC::DRAGON_FIRE).empty());
    EXPECT_EQ(c->anim.mouthMode, CharAnim::MOUTHMODE_ATTACK);
}

TEST_F(TriggerTest, ATriggerTwiceInAPoseFiresTwice) {
    // The middle part is a plain cell, so the two bites are not neighbours. Live answers in slot
    // order, which is why the first probe is the first part's: 100 + 10 = 110, then 100 - 10 = 90.
    int pose = AddPose({{Trigger(Triggers::TRIGGER_BITE), 10, 0}, {0}, {Trigger(Triggers::TRIGGER_BITE), -10, 0}});
    c->trigs.UpdateTrigs(pose, 0);
    auto probes = Live(PM::FORE_NORMAL, PC::HIT);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_FLOAT_EQ(probes[0]->loc.X, 110);
    EXPECT_FLOAT_EQ(probes[1]->loc.X, 90);
}

TEST_F(TriggerTest, SpinningAttacksEmptyTheHitListAfterTheirInterval) {
    struct Case {
        int id;
        float sinceLast;
        bool emptied;
    };
    // The strong spear empties the list with no wait at all, while the plain stab keeps it even
    // after a full second.
    for (Case k : {Case{Triggers::TRIGGER_SPEAR_SPIN, 0.04f, false}, Case{Triggers::TRIGGER_SPEAR_SPIN, 0.06f, true},
                   Case{Triggers::TRIGGER_DAGGER_SPIN, 0.02f, false}, Case{Triggers::TRIGGER_DAGGER_SPIN, 0.03f, true},
                   Case{Triggers::TRIGGER_STRONG_SPEAR, 0, true}, Case{Triggers::TRIGGER_SPEAR_STAB, 1, false}}) {
        SCOPED_TRACE(testing::Message() << k.id << " after " << k.sinceLast);
        SetUp();
        int pose = AddPose({{Trigger(k.id)}});
        c->update.hitSwipeCount = 3;
        c->update.hitSwipeFrame = k.sinceLast;
        c->trigs.UpdateTrigs(pose, 0);
        // The starting count of 3 makes a kept list distinguishable from an emptied one. The probe
        // itself appears in both cases.
        EXPECT_EQ(c->update.hitSwipeCount, k.emptied ? 0 : 3);
        EXPECT_EQ(Live(PM::FORE_NORMAL, PC::HIT).size(), 1u);
    }
}

TEST_F(TriggerTest, ContinuousTriggersFollowTheBlendTowardTheNextPose) {
    int from = AddPose({{Trigger(Triggers::TRIGGER_CRUSHER_RISE), 0, 0}});
    int to = AddPose({{Trigger(Triggers::TRIGGER_CRUSHER_RISE), -40, -80}});
    // A quarter of the way from (0, 0) to (-40, -80) is (-10, -20), which puts the probe at (90,
    // 180) from the feet at (100, 200).
    c->trigs.UpdateTrigs(from, to, 0.25f, 0);
    auto probes = Live(PM::FORE_NORMAL, PC::HIT);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FLOAT_EQ(probes[0]->loc.X, 90);
    EXPECT_FLOAT_EQ(probes[0]->loc.Y, 180);
}

TEST_F(TriggerTest, FlameHeadsChainThroughAMiddleLink) {
    int pose = AddPose({{Trigger(Triggers::TRIGGER_DRAGON_FLAME), 0, -40}});
    c->trigs.UpdateTrigs(pose, -1, 0, 0);
    int first = c->trigs.lastFlame;
    ASSERT_GE(first, 0);
    const Particle& head1 = PM::particleList[PM::FORE_ADD].particle[first];
    EXPECT_EQ(head1.type, PC::DRAGON_FIRE);
    // With no earlier flame to join, the first head links to nothing.
    EXPECT_EQ(head1.aux, -1);

    c->trigs.UpdateTrigs(pose, -1, 0, 0);
    int second = c->trigs.lastFlame;
    const Particle& head2 = PM::particleList[PM::FORE_ADD].particle[second];
    // The links run backwards through aux: the new head names the middle particle, and the middle
    // names the previous head.
    const Particle* middle = PM::GetParticle(PM::FORE_ADD, head2.aux);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->type, PC::DRAGON_FIRE);
    EXPECT_EQ(middle->aux, first);
    // Two calls have run by now, so the six bits are the total of both.
    EXPECT_EQ(Live(PM::FORE_ADD, PC::DRAGON_FIRE_BIT).size(), 6u);

    // A refused head breaks the chain.
    for (int i = 0; PM::AddAdditiveParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1) >= 0; i++) {
    }
    // The loop above took every free slot of the pool, so this call's head cannot be added, and -1
    // must replace the index remembered from the second call.
    c->trigs.UpdateTrigs(pose, -1, 0, 0);
    EXPECT_EQ(c->trigs.lastFlame, -1);
}

// The arrow leaves at 1200 either way; the target only decides its direction. A target outside the
// valid angle does not stop the shot, which then follows the part.
TEST_F(TriggerTest, AnArcherAimsAtItsTargetOnlyWithinTheValidAngle) {
    int pose = AddPose({{Trigger(Triggers::TRIGGER_ARROW), 0, -60, Trig::PI}});
    Character& target = CharMgr::character[2];
    target.exists = true;
    c->charAI.targetIdx = 2;
    struct Case {
        Vector2 targetLoc;
        bool aimed;
    };
    // Facing left with the part turned by pi, the drawn direction is straight left from (100, 140).
    for (Case k : {Case{{-400, 100}, true}, Case{{100, -400}, false}, Case{{600, 200}, false}}) {
        SCOPED_TRACE(testing::Message() << k.targetLoc.X << "," << k.targetLoc.Y);
        ParticleManager::Reset();
        target.loc = k.targetLoc;
        c->trigs.UpdateTrigs(pose, 0);
        auto arrows = Live(PM::FORE_NORMAL, PC::ARROW);
        ASSERT_EQ(arrows.size(), 1u);
        EXPECT_NEAR(arrows[0]->traj.Length(), 1200, 60);   // the aimed one is raised a little after normalising
        if (k.aimed) {
            // For the target at (-400, 100) the line from the feet is (-500, -100), whose unit x
            // is about -0.98. Only x is compared, because the aimed shot is raised a little in y.
            Vector2 toTarget = BaseParticle::Unit(k.targetLoc - c->loc);
            EXPECT_NEAR(arrows[0]->traj.X / 1200, toTarget.X, 0.06);
        } else {
            EXPECT_NEAR(arrows[0]->traj.X, -1200, 1e-2);
            EXPECT_NEAR(arrows[0]->traj.Y, 0, 1e-2);
        }
        EXPECT_EQ(arrows[0]->flags, 10);
    }
}

// The stick's y points down and the answer's points up, so a move of (0.8, -0.6) gives the angle
// atan2(0.6, 0.8), about 0.64. The aim may leave the old facing by at most 1.1 radians, while the
// facing itself may change in the same call.
TEST_F(TriggerTest, TheSteeredAimStaysWithinRangeOfTheOldFacing) {
    struct Case {
        Vector2 move;
        int face, faceAfter;
        float angle;   // of the answer, y up
    };
    // Straight up is 1.57 from facing right and is cut to 1.1. Pushing right while facing left
    // asks for a half turn, so the aim stops 1.1 short of the old facing, at pi - 1.1, although
    // the character now faces right.
    for (Case k : {Case{{0, 0}, Character::FACE_RIGHT, Character::FACE_RIGHT, 0},
                   Case{{0.4f, -0.4f}, Character::FACE_LEFT, Character::FACE_LEFT, Trig::PI},   // stick too short
                   Case{{0, -1}, Character::FACE_RIGHT, Character::FACE_LEFT, 1.1f},            // up: clamped
                   Case{{1, 0}, Character::FACE_LEFT, Character::FACE_RIGHT, Trig::PI - 1.1f},  // turn: old facing holds
                   Case{{0.8f, -0.6f}, Character::FACE_RIGHT, Character::FACE_RIGHT, std::atan2(0.6f, 0.8f)}}) {
        SCOPED_TRACE(testing::Message() << k.move.X << "," << k.move.Y);
        c->face = k.face;
        c->keys.keyMove = k.move;
        Vector2 d = c->trigs.GetSteeredSTraj();
        // The remainder makes pi and -pi count as the same angle.
        EXPECT_NEAR(std::remainder(std::atan2(d.Y, d.X) - k.angle, Trig::TWO_PI), 0, 1e-4);
        EXPECT_EQ(c->face, k.faceAfter);
    }
    // GetValidProjTraj answers the wanted direction unchanged when it lies close enough to the
    // given one, and otherwise the given one. The limit lies between 0.6 and 0.8 radians.
    Vector2 g{1, 0};
    EXPECT_EQ(CharTrigs::GetValidProjTraj(g, {std::cos(0.6f), std::sin(0.6f)}).Y, std::sin(0.6f));
    EXPECT_EQ(CharTrigs::GetValidProjTraj(g, {std::cos(0.8f), std::sin(0.8f)}), g);
    EXPECT_EQ(CharTrigs::GetValidProjTraj({-1, 0}, {-1, 0.1f}), Vector2(-1, 0.1f));   // across the wrap
}

TEST_F(TriggerTest, SmashesSendTheirFarmsTowardThePartsDirection) {
    int pose = AddPose({{Trigger(Triggers::TRIGGER_MEGASMASH), 0, 0, 0}, {Trigger(Triggers::TRIGGER_DOUBLE_MEGASMASH)}});
    c->trigs.UpdateTrigs(pose, 0);
    auto farms = Live(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM);
    // The single smash sends one farm and the double one sends two. Slot order puts the single one
    // first.
    ASSERT_EQ(farms.size(), 3u);
    EXPECT_FLOAT_EQ(farms[0]->traj.X, 1000);   // A.x = 32 cos 0 facing left
    // The pair runs in opposite directions at equal speed, so their x velocities cancel.
    EXPECT_FLOAT_EQ(farms[1]->traj.X + farms[2]->traj.X, 0);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::SMASH_DUST).size(), 10u);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::DUST_FARM).size(), 2u);
}

TEST_F(TriggerTest, BossPartsAreAddedOnceAndPlacedBelowTheTrigger) {
    // The tester stays first in the list because the character keeps monsterIdx 0 when the catalog
    // is replaced.
    SetKinds({"tester", "tortured"});
    int pose = AddPose({{Trigger(Triggers::TRIGGER_TORTURE_VIC_2), 0, -100}});
    c->trigs.UpdateTrigs(pose, -1, 0, 0);
    // The repeated call stands for the next frame of the same pose and must find the part already
    // there.
    c->trigs.UpdateTrigs(pose, -1, 0, 0);
    int parts = 0;
    for (const Character& o : CharMgr::character)
        if (o.exists && o.bossParentIdx == 1) {
            parts++;
            EXPECT_EQ(o.bossChildIdx, 1);
            // The trigger is at 200 - 100 = 100, so the part's feet are 220 below it.
            EXPECT_FLOAT_EQ(o.loc.Y, 320);
        }
    EXPECT_EQ(parts, 1);
    EXPECT_EQ(c->bossChildCount, 1);
}

TEST_F(TriggerTest, SprayBleedsByTheCreatureOfTheKind) {
    struct Case {
        int creature;
        std::vector<int> types;   // what may appear; empty: nothing at all
    };
    for (Case k : {Case{MonsterDef::CREATURE_HUMAN, {PC::SPURT_SUB, PC::SPLASH_NORM, PC::GLOB_SUB, PC::BLOOD_SPRAY,
                                                      PC::REFRACT_SPRAY}},
                   Case{MonsterDef::CREATURE_INSECT, {PC::DEMON_SPURT, PC::DEMON_SPLASH, PC::DEMON_GLOB,
                                                       PC::DEMON_BLOOD_SPRAY, PC::REFRACT_SPRAY}},
                   Case{MonsterDef::CREATURE_BLOB, {PC::GOO_SPURT, PC::GOO_SPLASH, PC::GOO_GLOB}},
                   Case{MonsterDef::CREATURE_STONE, {}}}) {
        SCOPED_TRACE(k.creature);
        SetUp();
        // This must follow SetUp, which reads the catalog anew and would undo the change.
        catalog.catalog[0].creature = k.creature;
        int pose = AddPose({{Trigger(Triggers::TRIGGER_SPRAY), 0, -50, 1}});
        // Twenty rounds give the different effects a chance to turn up; the checks then ask for
        // membership in the list, not for exact numbers.
        for (int i = 0; i < 20; i++) c->trigs.UpdateTrigs(pose, 0);
        int count = 0;
        // The allowed types are spread over several pools, so all of them are searched.
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle)
                if (p.exists) {
                    count++;
                    EXPECT_NE(std::find(k.types.begin(), k.types.end(), p.type), k.types.end()) << p.type;
                }
        // This works both ways: a kind that bleeds must have left at least one particle, and stone
        // must have left none.
        EXPECT_EQ(count == 0, k.types.empty());
    }
}

TEST_F(TriggerTest, ThePlayersLastArrowEmptiesTheAmmunitionSlot) {
    PlayerMgr::Init();
    c->SetPlayerIdx(0);
    PlayerInv& inv = PlayerMgr::Get(0)->playerInv;
    int pose = AddPose({{Trigger(Triggers::TRIGGER_ARROW), 0, -60, Trig::PI}});
    InvLoot arrows;
    arrows.category = LootCatalog::CATEGORY_CONSUMABLE;
    arrows.catalogIdx = 0;
    arrows.count = 2;
    inv.inventory[7] = arrows;
    // The equipment slot does not hold the arrows; it points at inventory entry 7 through invIdx,
    // and the count lives there.
    CharEquipment::EquippedLoot& slot = c->equipment.Slot(1);
    slot.category = LootCatalog::CATEGORY_CONSUMABLE;
    slot.catalogIdx = 0;
    slot.invIdx = 7;
    c->update.lastAttackIdx = 0;

    c->trigs.UpdateTrigs(pose, 0);
    ASSERT_TRUE(inv.inventory[7].has_value());
    EXPECT_EQ(inv.inventory[7]->count, 1);
    EXPECT_EQ(slot.invIdx, 7);
    c->trigs.UpdateTrigs(pose, 0);
    // The second shot uses up the stack. The entry is removed rather than left at zero, and the
    // slot lets go of both its indices so that it does not point at an empty entry.
    EXPECT_FALSE(inv.inventory[7].has_value());
    EXPECT_EQ(slot.invIdx, -1);
    EXPECT_EQ(slot.catalogIdx, -1);
    EXPECT_EQ(Live(PM::FORE_NORMAL, PC::ARROW).size(), 2u);
}

TEST_F(TriggerTest, AHeldCharacterPosedOverNothingWalksBackTowardSafeGround) {
    // No map: nothing is solid, so a grab point at the holder's feet hangs over nothing.
    struct Case {
        float pointY;
        bool moved;
    };
    for (Case k : {Case{0, true}, Case{-60, false}}) {
        SCOPED_TRACE(k.pointY);
        SetUp();
        int pose = AddPose({{CharDef::ACTOR_IDX + 3, 10, k.pointY}});
        // The dispatching character is held; its frame poses the holder at the grab point.
        Character& holder = CharMgr::character[5];
        holder.exists = true;
        holder.ID = 5;
        Character::LinkGrab(holder, *c);
        holder.update.lastSafeLoc = {150, 200};
        // The safe spot is to the right at x 150, so a step toward it shows as 100 becoming 105.
        // With the grab point 60 higher the character stays at 100.
        c->loc = {100, 100};
        c->trigs.UpdateTrigs(pose, 0);
        EXPECT_FLOAT_EQ(c->loc.X, k.moved ? 105 : 100);
        // Both ends of the link are cleared, since the two characters are slots of an array that
        // outlives the case.
        holder.grabbing = c->grabbedBy = -1;
    }
}

TEST_F(TriggerTest, SpriteEffectsEmitOncePerSixtiethOfTheTriggerClock) {
    // The body sheet: cell 3 is a golem helm, cell 4 a wraith's smoking heart.
    auto sheet = std::make_unique<XTexture>();
    sheet->cell.resize(5);
    sheet->cell[3].present = sheet->cell[4].present = true;
    sheet->cell[3].flags = CharTrigEffects::CHAR_FLAGS_GOLEM_HELM;
    sheet->cell[4].flags = CharTrigEffects::CHAR_FLAGS_PHANTASM_HEART;
    Textures::tex.push_back(std::move(sheet));
    // Parts 3 and 4 of the pose are looked up as cells of this sheet, so the character is pointed
    // at the texture just added.
    c->draw.texIdx = static_cast<int>(Textures::tex.size()) - 1;
    int pose = AddPose({{3, 0, -100}, {4, 0, -60}});
    struct Case {
        float before, after;
        bool emits;
    };
    // Counted in sixtieths, 1.0 to 1.01 runs from 60 to 60.6 and passes no whole step, while 1.01
    // to 1.02 runs from 60.6 to 61.2 and passes 61.
    for (Case k : {Case{1.0f, 1.01f, false}, Case{1.01f, 1.02f, true}}) {
        ParticleManager::Reset();
        // The trigger clock already holds the new time when the call is made, and the argument is
        // the time before it.
        c->trigs.trigDelta = k.after;
        c->trigs.UpdateTrigs(pose, k.before);
        EXPECT_EQ(Live(PM::FORE_ADD, PC::MAGIC_BUILD).size(), k.emits ? 1u : 0u) << k.before;
        EXPECT_EQ(Live(PM::BACK_SUB, PC::WISP).size(), k.emits ? 1u : 0u) << k.before;
        EXPECT_EQ(Live(PM::FORE_SUB, PC::ASH).size(), k.emits ? 1u : 0u) << k.before;
    }
    // The texture list is shared, so the sheet is removed before another test runs.
    Textures::Reset();
}
