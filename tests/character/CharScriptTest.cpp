#include "CharFixture.h"

using namespace charfix;

namespace {

class CharScriptTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        hero = &Spawn("hero");
        hero->face = Character::FACE_RIGHT;
        hero->stamina = 10;
    }
    // Plays until the keyframe changes (at most 2 s).
    static void NextKeyframe(Character& c) {
        int key = c.anim.key;
        std::string name = c.anim.animName;
        for (int i = 0; i < 120 && c.anim.key == key && c.anim.animName == name; i++) Play(c);
    }
    void Gotos() { hero->script.UpdateGotos(*hero, hero->keys, STEP); }
    Character* hero = nullptr;
};

TEST_F(CharScriptTest, GotoframeLandsAfterTheTargetAtAKeyframeEndAndOnItAtTheStart) {
    hero->anim.SetAnimation("jumper");   // keyframe 1 ends with "gotoframe 3"
    NextKeyframe(*hero);
    ASSERT_EQ(hero->anim.key, 1);
    NextKeyframe(*hero);
    EXPECT_EQ(hero->anim.key, 4);
    hero->anim.SetAnimation("startjumper");   // keyframe 0's start script jumps
    EXPECT_EQ(hero->anim.key, 3);
}

TEST_F(CharScriptTest, CommandsAfterSetanimStillRun) {
    hero->anim.SetAnimation("handoff");   // keyframe 1: "setanim walk", "slide 50"
    NextKeyframe(*hero);
    NextKeyframe(*hero);
    EXPECT_EQ(hero->anim.animName, "walk");
    EXPECT_EQ(hero->anim.key, 0);
    EXPECT_EQ(hero->traj.X, 50);
}

TEST_F(CharScriptTest, AnAttackInAnOpenWindowJumpsUnlessStaminaIsSpent) {
    struct Case {
        float stamina;
        int key;
        int pending;
    };
    // The roll press would cut in through any open window; a failed attack
    // requirement ends the evaluation before it.
    for (Case t : {Case{10, 3, CharKeys::PENDING_KEY_NONE}, Case{-1, 0, CharKeys::PENDING_KEY_NONE}}) {
        SCOPED_TRACE(t.stamina);
        hero->anim.SetAnimation("attack", true, true);
        hero->state = Character::STATE_GROUND;
        hero->stamina = t.stamina;
        hero->keys.keyAttack = true;
        hero->keys.keyRoll = true;
        Gotos();
        EXPECT_EQ(hero->anim.animName, "attack");
        EXPECT_EQ(hero->anim.key, t.key);
        EXPECT_EQ(hero->keys.pendingKey, t.pending);
    }
    // Without an attack press the roll cuts in and is buffered.
    hero->anim.SetAnimation("attack", true, true);
    hero->stamina = 10;
    hero->keys.keyAttack = false;
    hero->keys.keyRoll = true;
    Gotos();
    EXPECT_EQ(hero->anim.animName, "idle");
    EXPECT_EQ(hero->keys.pendingKey, CharKeys::PENDING_KEY_ROLL);
}

TEST_F(CharScriptTest, StartScriptsThatStartEachOtherStopAtTheNestingLimit) {
    GameConsole::StartCapture();
    hero->anim.SetAnimation("loopa");
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("nest"), std::string::npos);
    EXPECT_TRUE(hero->anim.animName == "loopa" || hero->anim.animName == "loopb");
    EXPECT_EQ(hero->anim.startDepth, 0);
    // The character plays on afterwards.
    Play(*hero, 30);
    EXPECT_TRUE(hero->exists);
}

TEST_F(CharScriptTest, TheHoldersFifthPressFreesAGrabbedCharacter) {
    Character& holder = Spawn("beast");
    hero->grabbedBy = holder.ID;
    holder.grabbing = hero->ID;
    hero->anim.SetAnimation("mash");   // opens the struggle window at keyframe 2
    for (int press = 1; press <= 5; press++) {
        holder.keys.keyAttack = press % 2 == 1;
        holder.keys.keyStrong = press % 2 == 0;
        Gotos();
        EXPECT_EQ(hero->anim.key, press < 5 ? 0 : 2) << press;
    }
    EXPECT_EQ(hero->script.mashThreshGoto, -1);
}

TEST_F(CharScriptTest, KeyframeIndicesFromDataStayInRange) {
    hero->anim.Gotoframe(5000);
    EXPECT_EQ(hero->anim.key, Animation::MAX_KEYFRAMES - 1);
    Play(*hero, 10);   // the empty keyframe past the end loops to the start
    EXPECT_EQ(hero->anim.key, 0);
    hero->anim.Gotoframe(-7);
    EXPECT_EQ(hero->anim.key, 0);
}

// The same behaviour from a definition that went through the file writer and reader.
TEST_F(CharScriptTest, ADefinitionReadBackFromItsFileBehavesTheSame) {
    RecordWriter w;
    std::string error;
    ASSERT_TRUE(CharDefMgr::charDefList[0].Write(w, &error)) << error;
    CharDef back;
    RecordReader r(w.Bytes(), "skin.zsx");
    ASSERT_TRUE(back.Read(r));
    CharDefMgr::charDefList[0] = std::move(back);

    hero->anim.SetAnimation("jumper");
    NextKeyframe(*hero);
    NextKeyframe(*hero);
    EXPECT_EQ(hero->anim.key, 4);
    hero->anim.SetAnimation("handoff");
    NextKeyframe(*hero);
    NextKeyframe(*hero);
    EXPECT_EQ(hero->anim.animName, "walk");
    EXPECT_EQ(hero->traj.X, 50);
    hero->anim.SetAnimation("attack");
    hero->keys.keyAttack = true;
    Gotos();
    EXPECT_EQ(hero->anim.key, 3);
}

}  // namespace
