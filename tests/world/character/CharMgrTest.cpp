#include <cmath>
#include <limits>

#include "CharFixture.h"

using namespace charfix;

namespace {

class CharMgrTest : public CharFixture {};

TEST_F(CharMgrTest, SlotsAreHandedOutAboveTheMainPlayersSlot) {
    // Before a character is bound, the main player's recorded slot is 0.
    EXPECT_EQ(CharMgr::AddCharacter("hero", {700, -700}, 0, -1, 0), 1);
    EXPECT_EQ(CharMgr::AddCharacter("beast", {0, 0}, 0, -1, 1), 2);
    EXPECT_EQ(CharMgr::maxChars, 3);
    EXPECT_FALSE(CharMgr::character[0].exists);

    // Once the main player holds slot 5, slot 0 is free for others.
    CharMgr::character[5].exists = true;
    PlayerMgr::player[0].charIdx = 5;
    EXPECT_EQ(CharMgr::AddCharacter("beast", {0, 0}, 0, -1, 1), 0);
}

TEST_F(CharMgrTest, UnknownKindsAndAFullPoolAnswerMinusOne) {
    GameConsole::StartCapture();
    EXPECT_EQ(CharMgr::AddCharacter("nosuchkind", {0, 0}, 0, -1, 1), -1);
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("nosuchkind"), std::string::npos);
    EXPECT_FALSE(CharMgr::character[1].exists);

    for (int i = 1; i < CharMgr::MAX_CHARS; i++) ASSERT_EQ(CharMgr::AddCharacter("beast", {0, 0}, 0, -1, 1), i);
    EXPECT_EQ(CharMgr::AddCharacter("beast", {0, 0}, 0, -1, 1), -1);
}

TEST_F(CharMgrTest, InitStartsTheKindFresh) {
    Character& c = Spawn("hero", {40, 60});
    EXPECT_TRUE(c.exists);
    EXPECT_EQ(c.loc, Vector2(40, 60));
    EXPECT_EQ(c.update.lastGroundedLoc, Vector2(40, 60));
    EXPECT_EQ(c.hp, 100);
    // "idle" then "fly": a new character starts in the air pose.
    EXPECT_EQ(c.anim.animName, "fly");

    // A kind with its own names maps the generic ones.
    Character& b = Spawn("beast");
    b.anim.SetAnimation("idle");
    EXPECT_EQ(b.anim.animName, "crouch");
}

TEST_F(CharMgrTest, AReusedSlotNeverShowsTheLastOccupantsAnimation) {
    Character& c = Spawn("hero");
    c.anim.SetAnimation("walk");
    Play(c, 5);
    c.exists = false;
    int idx = CharMgr::AddCharacter("dummy", {0, 0}, 0, -1, 1);
    ASSERT_EQ(idx, c.ID);
    EXPECT_EQ(c.anim.anim, 0);
    EXPECT_EQ(c.anim.key, 0);
    EXPECT_EQ(c.anim.frame, 0);
    EXPECT_EQ(c.anim.animName, "");
}

// A new game's hero often lands in the slot of the last game's hero: it must
// not come with that hero's spells, set, held keys, auras or hit pause.
TEST_F(CharMgrTest, AReusedSlotHandsTheNewcomerNoneOfTheLastOccupantsGearKeysOrPause) {
    Character& c = Spawn("hero");
    c.equipment.loadout[1][0] = {0, 0, 3};
    c.equipment.incantation[2] = {1, 5, 7};
    c.equipment.ring[0] = {0, 3, 4};
    c.equipment.loadoutIdx = 1;
    c.keys.keyRightRun = true;
    c.update.slowTime = 0.08f;
    c.buffs.vision = c.buffs.light = 0.6f;
    c.exists = false;

    ASSERT_EQ(CharMgr::AddCharacter("hero", {0, 0}, Character::FACE_LEFT, 0, 0), c.ID);
    EXPECT_EQ(c.equipment.loadout[1][0], CharEquipment::EquippedLoot{});
    EXPECT_EQ(c.equipment.incantation[2], CharEquipment::EquippedLoot{});
    EXPECT_EQ(c.equipment.ring[0], CharEquipment::EquippedLoot{});
    EXPECT_EQ(c.equipment.loadoutIdx, 0);
    EXPECT_EQ(c.update.slowTime, 0);
    EXPECT_EQ(c.buffs.vision, 0) << "ghosts would show to the newcomer";
    EXPECT_EQ(c.buffs.light, 0);
    c.anim.SetAnimation("idle", true);   // turns to a held stick
    EXPECT_EQ(c.face, Character::FACE_LEFT);
}

// The face and the buffs run on clocks of their own, and a reused slot winds
// them back: the last occupant's must not decide when the newcomer first looks
// about, blinks or ticks its buffs, which would shift every roll drawn after.
TEST_F(CharMgrTest, AReusedSlotStartsItsFaceAndBuffClocksAfresh) {
    auto drawAfterAFewFrames = [&](Character& c) {
        Rand::Seed(7);
        for (int i = 0; i < 30; i++) {
            c.anim.Update(STEP, false);
            c.buffs.Update(STEP);
        }
        return Rand::NextDouble();
    };
    Character& c = Spawn("hero");
    const double fresh = drawAfterAFewFrames(c);
    // The last occupant leaves with every clock part-way.
    c.anim.eyeFrame = c.anim.blinkFrame = 4;
    c.anim.mouthFrame = 0.3f;
    c.buffs.frame = 0.1f;
    c.exists = false;
    ASSERT_EQ(CharMgr::AddCharacter("hero", {100, 100}, Character::FACE_RIGHT, -1, Character::TEAM_BAD_GUYS), c.ID);
    c.state = Character::STATE_GROUND;
    c.equipment.active = false;
    EXPECT_EQ(drawAfterAFewFrames(c), fresh);
}

// Stamina decides whether a monster may block, and magic whether it may
// cast: a newcomer in a reused slot starts them as one in a slot never used,
// whatever the last occupant spent or kept.
TEST_F(CharMgrTest, AReusedSlotStartsItsStaminaAndMagicAsAFreshSlot) {
    Character& c = Spawn("beast");
    const float stamina = c.stamina, hold = c.staminaHold, mp = c.mp;
    for (float left : {-4.0f, 37.5f}) {
        c.stamina = left;
        c.staminaHold = 2;
        c.mp = left;
        c.exists = false;
        ASSERT_EQ(CharMgr::AddCharacter("beast", {0, 0}, 0, -1, 1), c.ID);
        EXPECT_EQ(c.stamina, stamina) << "the last occupant left " << left;
        EXPECT_EQ(c.staminaHold, hold);
        EXPECT_EQ(c.mp, mp);
    }
}

TEST_F(CharMgrTest, ABossPartGoesTheFrameItsParentStartsDying) {
    Character& parent = Spawn("hero");   // slot 1, updated before its part
    Character& part = Spawn("beast");    // slot 2
    part.bossParentIdx = parent.ID;
    parent.anim.SetAnimation("doomed");
    parent.anim.key = 1;
    parent.anim.frame = 5.9f;   // keyframe 1 ("killme") ends this frame
    CharMgr::Update(STEP);
    EXPECT_GT(parent.dyingFrame, 0);
    EXPECT_FALSE(part.exists);
    EXPECT_TRUE(parent.exists);
}

TEST_F(CharMgrTest, TheBoundOfLiveSlotsFollowsTheHighestLivingSlot) {
    Spawn("beast");
    Character& top = Spawn("beast");
    CharMgr::Update(STEP);
    EXPECT_EQ(CharMgr::maxChars, top.ID + 1);
    top.exists = false;
    CharMgr::Update(STEP);
    EXPECT_EQ(CharMgr::maxChars, top.ID);
}

TEST_F(CharMgrTest, AHolderIsNotDrawnAndLetsGoOnceItsVictimIsGone) {
    Character& holder = Spawn("hero");
    Character& victim = Spawn("beast");
    holder.anim.SetAnimation("walk");
    holder.grabbing = victim.ID;
    victim.grabbedBy = holder.ID;
    holder.Draw(false);
    EXPECT_EQ(holder.grabbing, victim.ID);
    EXPECT_EQ(holder.anim.animName, "walk");
    victim.exists = false;
    holder.Draw(false);
    EXPECT_EQ(holder.grabbing, -1);
    EXPECT_EQ(holder.anim.animName, "idle");
}

TEST_F(CharMgrTest, FallingTestsByDistanceAndController) {
    struct Case {
        float drop;
        bool player, tooFar, pain, majorPain, death, monsterDeath;
    };
    const Case cases[] = {
        {300, true, false, false, false, false, false},
        {301, true, true, false, false, false, false},
        {721, true, true, true, false, false, false},
        {1081, true, true, true, true, false, false},
        {1440, true, true, true, true, true, false},
        {1441, true, true, true, true, true, true},
        {1441, false, false, false, false, false, true},
    };
    Character& c = Spawn("hero");
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message() << t.drop << (t.player ? " player" : " ai"));
        c.playerIdx = t.player ? 0 : -1;
        c.state = Character::STATE_AIR;
        c.update.lastGroundedLoc = {0, 100};
        c.loc = {0, 100 + t.drop};
        EXPECT_EQ(c.FallingTooFar(), t.tooFar);
        EXPECT_EQ(c.FallingPain(), t.pain);
        EXPECT_EQ(c.FallingMajorPain(), t.majorPain);
        EXPECT_EQ(c.FallingDeath(), t.death);
        EXPECT_EQ(c.FallingMonsterDeath(), t.monsterDeath);
        c.state = Character::STATE_GROUND;
        EXPECT_FALSE(c.FallingDeath());
        EXPECT_FALSE(c.FallingMonsterDeath());
    }
}

TEST_F(CharMgrTest, PositionsThatAreNotNumbersAreResetOnce) {
    Character& c = Spawn("beast");
    c.traj = {std::numeric_limits<float>::quiet_NaN(), 0};
    c.loc = {std::numeric_limits<float>::infinity(), 50};
    GameConsole::StartCapture();
    CharMgr::Update(STEP);
    c.traj.X = std::numeric_limits<float>::quiet_NaN();
    CharMgr::Update(STEP);
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(c.loc, Vector2(0, 50));
    EXPECT_EQ(c.traj, Vector2(0, 0));
    size_t first = log.find("not a number");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("not a number", first + 1), std::string::npos);
}

TEST_F(CharMgrTest, AggroSpreadsToNearbyFriendsOfTheTeam) {
    Character& a = Spawn("beast", {0, 0});
    Character& near = Spawn("beast", {300, 100});
    Character& far = Spawn("beast", {750, 0});   // 450 px from the nearest one
    Character& other = Spawn("beast", {100, 0});
    other.team = Character::TEAM_GOOD_GUYS;
    a.Aggro(false);
    EXPECT_TRUE(a.aggrod);
    EXPECT_TRUE(near.aggrod);
    EXPECT_FALSE(far.aggrod);
    EXPECT_FALSE(other.aggrod);
}

}  // namespace
