/*
 * Checks how an animation runs through time: the carry-over between keyframes, the follower of a
 * finished animation, scripts run again by loops, and the states that hold or stretch a pose. Each
 * test starts an animation with SetAnimation, plants a key, frame or character state where needed,
 * then steps with Play or asks the animation directly. Lengths are in ticks, 30 a second, and a
 * plain Play step is a sixtieth of a second, so it is worth half a tick.
 */
#include "CharFixture.h"

using namespace charfix;

namespace {

class CharAnimTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        hero = &Spawn("hero");
    }
    Character* hero = nullptr;
};

TEST_F(CharAnimTest, AnOvershootingFrameEndsOneKeyframeAndCarriesTheRest) {
    hero->anim.SetAnimation("walk");   // two keyframes of 6 ticks
    Play(*hero, 1, 1.0f);              // 30 ticks in one frame
    EXPECT_EQ(hero->anim.key, 1);
    EXPECT_FLOAT_EQ(hero->anim.frame, 24);
    // No time passes here, yet the 24 ticks carried over end keyframe 1 as well: 24 - 6 leaves 18.
    // One update ends at most one keyframe, however much time is left.
    Play(*hero, 1, 0);
    EXPECT_EQ(hero->anim.key, 0);   // looped past the end marker
    EXPECT_FLOAT_EQ(hero->anim.frame, 18);
    EXPECT_EQ(hero->anim.animName, "walk");
}

TEST_F(CharAnimTest, FinishedAnimationsChainToTheirFollowers) {
    struct Case {
        const char* from;
        const char* to;
    };
    for (Case t : {Case{"walkstart", "walk"}, Case{"jmid", "jfall"}, Case{"idle", "idle"}}) {
        SCOPED_TRACE(t.from);
        hero->anim.SetAnimation(t.from, true, true);
        Play(*hero, 1, 0.25f);   // past a 3-tick keyframe, not past two 10-tick ones
        // Four steps of 7.5 ticks make 30, more than the 20 ticks of idle, so it has really ended
        // and followed itself.
        if (std::string(t.from) == "idle") Play(*hero, 3, 0.25f);
        EXPECT_EQ(hero->anim.animName, t.to);
    }
}

TEST_F(CharAnimTest, ARunRerunsItsFirstScriptEachCycleOtherLoopsDoNot) {
    hero->SetPlayerIdx(0);
    hero->face = Character::FACE_RIGHT;
    struct Case {
        const char* anim;
        float speed;   // set by the start script
        bool again;
    };
    for (Case t : {Case{"run", 300, true}, Case{"sway", 200, false}}) {
        SCOPED_TRACE(t.anim);
        hero->anim.SetAnimation(t.anim, true, true);
        EXPECT_EQ(hero->traj.X, t.speed);
        // Cleared so that a speed seen later can only come from the script running again. The wait
        // is bounded at 60 steps, or 30 ticks, for the loop that does not rerun it.
        hero->traj.X = 0;
        // Through keyframe 1 and the loop back, then through keyframe 0 again.
        for (int i = 0; i < 60 && hero->traj.X == 0; i++) Play(*hero);
        EXPECT_EQ(hero->traj.X != 0, t.again);
    }
}

TEST_F(CharAnimTest, ADyingCharacterHoldsItsLastRealPose) {
    hero->anim.SetAnimation("die");
    hero->dyingFrame = 1;
    // 300 steps are 150 ticks against the 18 of the whole animation, so the last pose is held at
    // its full 6 ticks.
    Play(*hero, 300);
    EXPECT_EQ(hero->anim.animName, "die");
    EXPECT_EQ(hero->anim.key, 2);
    EXPECT_FLOAT_EQ(hero->anim.frame, 6);
}

TEST_F(CharAnimTest, AHeldChargeStretchesTheKeyframeToHalfASecond) {
    hero->SetPlayerIdx(0);
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "released");
        hero->anim.SetAnimation("strongcharge", true, true);
        ASSERT_EQ(hero->script.chargeMode, CharScript::CHARGE_ATK);
        hero->keys.keyHoldX = held;
        int frames = 0;
        // The limit of 100 keeps a keyframe that does not end from hanging the test.
        while (hero->anim.key == 0 && frames < 100) {
            Play(*hero);
            frames++;
        }
        // 6 ticks: 0.2 s at 30 ticks a second, 0.5 s while charging.
        EXPECT_NEAR(frames, held ? 30 : 12, 1);
        EXPECT_EQ(hero->script.chargeMode, CharScript::CHARGE_NONE);
    }
}

TEST_F(CharAnimTest, AHolderKeepsItsPose) {
    hero->anim.SetAnimation("walk");
    hero->grabbing = Spawn("beast").ID;
    // These 15 ticks would carry a free character past the first 6-tick keyframe.
    Play(*hero, 30);
    EXPECT_EQ(hero->anim.key, 0);
    EXPECT_EQ(hero->anim.frame, 0);
}

TEST_F(CharAnimTest, AnAirComboWaitsForTheRiseToSlow) {
    hero->anim.SetAnimation("jfall");
    hero->stamina = 10;
    hero->anim.airCombo = true;
    hero->script.lastKey = CharScript::GOTOKEY_ATTACK;
    // Negative Y is upward. At -200 the combo stays pending; at -50 it starts and airCombo is used
    // up.
    hero->traj.Y = -200;
    Play(*hero);
    EXPECT_EQ(hero->anim.animName, "jfall");
    hero->traj.Y = -50;
    Play(*hero);
    EXPECT_EQ(hero->anim.animName, "fatk");
    EXPECT_FALSE(hero->anim.airCombo);
}

TEST_F(CharAnimTest, TicksUntilTheNextBlow) {
    // From frame 2 of keyframe 0 there are 4 ticks left, then 6 for the next pose and 6 for the
    // slash: 16. The result is -1 when no blow lies ahead.
    struct Case {
        const char* anim;
        int key;
        float frame;
        float ticks;
    };
    // "swing": a plain pose, a pose with a non-attack trigger, the slash
    // (whose trigger fires as its keyframe ends).
    for (Case t : {Case{"swing", 0, 2, 16}, Case{"swing", 1, 0, 12}, Case{"swing", 2, 1, 5}, Case{"swing", 3, 0, -1},
                   Case{"feint", 0, 0, -1}, Case{"walk", 0, 0, -1}}) {
        SCOPED_TRACE(::testing::Message() << t.anim << " at " << t.key);
        hero->anim.SetAnimation(t.anim, true, false);
        hero->anim.key = t.key;
        hero->anim.frame = t.frame;
        EXPECT_FLOAT_EQ(hero->anim.GetTimeTilAttack(), t.ticks);
    }
}

TEST_F(CharAnimTest, GoreGrowsThroughADeathAnimation) {
    hero->anim.SetAnimation("die");   // three keyframes of 6 ticks
    // Gore is 10 times the elapsed share of the 18 ticks, less 0.5: at key 2, frame 3, that is 15
    // / 18, or about 7.83. Half a tick in, the sum would be below zero, and the answer is -1, as
    // for an animation that is no death.
    struct Case {
        int key;
        float frame;
        float gore;
    };
    for (Case t : {Case{0, 0.5f, -1}, Case{2, 3, 10 * 15 / 18.0f - 0.5f}, Case{1, 0, 10 * 6 / 18.0f - 0.5f}}) {
        hero->anim.key = t.key;
        hero->anim.frame = t.frame;
        EXPECT_NEAR(hero->anim.GetGore(), t.gore, 1e-4) << t.key << " " << t.frame;
    }
    hero->anim.SetAnimation("walk");
    EXPECT_EQ(hero->anim.GetGore(), -1);
}

}  // namespace
