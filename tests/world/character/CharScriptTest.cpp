/*
 * Runs keyframe scripts on a spawned hero and checks their effect on animation, movement and holds
 * between characters. Whole animations are started by name and stepped with NextKeyframe, which
 * shows when a script runs: at a keyframe's start or at its end. Input windows are tested by
 * setting key flags and calling Gotos, and single commands by parsing one line into a KeyFrame and
 * passing it to DoScript. The last case writes the definition out, reads it back and repeats a few
 * of the earlier checks on the result.
 */
#include <functional>

#include "CharFixture.h"
#include "world/particles/ParticleManager.h"

using namespace charfix;

namespace {

class CharScriptTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        hero = &Spawn("hero");
        hero->face = Character::FACE_RIGHT;
        // Enough stamina for the attack window to accept a press; the stamina test lowers it to -1
        // to see the press refused.
        hero->stamina = 10;
    }
    // Plays until the keyframe changes (at most 2 s).
    static void NextKeyframe(Character& c) {
        int key = c.anim.key;
        // The name is compared as well as the key, because setanim can lead to the same key number
        // in another animation. It is copied, since animName itself changes during play. The cap
        // of 120 steps ends the loop when a keyframe never gives way.
        std::string name = c.anim.animName;
        for (int i = 0; i < 120 && c.anim.key == key && c.anim.animName == name; i++) Play(c);
    }
    // Evaluates the input windows without advancing the animation, so a changed key must come from
    // a jump and not from time passing.
    void Gotos() { hero->script.UpdateGotos(*hero, hero->keys, STEP); }
    Character* hero = nullptr;
};

// At a keyframe's end the usual step to the next keyframe still follows the jump, so "gotoframe 3"
// ends on 4. A start script has no such step after it and stays on 3.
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
    // The first call reaches keyframe 1 and this one plays it out, which runs its script. The
    // speed of 50 proves that "slide" ran after the animation had already changed.
    NextKeyframe(*hero);
    EXPECT_EQ(hero->anim.animName, "walk");
    EXPECT_EQ(hero->anim.key, 0);
    EXPECT_EQ(hero->traj.X, 50);
}

TEST_F(CharScriptTest, SetanimInAStartScriptPlaysTheNewKeyframeZeroAgain) {
    hero->anim.SetAnimation("starthandoff");   // keyframe 0 starts with "setanim run"
    EXPECT_EQ(hero->anim.animName, "run");
    EXPECT_EQ(hero->anim.key, -1);
    EXPECT_EQ(hero->traj.X, 300);   // run's own start script ran once
    // Cleared so that a second run of the script can be told from the first: 300 appears again
    // only if the script sets it again.
    hero->traj.X = 0;
    NextKeyframe(*hero);   // keyframe 0 plays as key -1 and its script runs again as it ends
    EXPECT_EQ(hero->anim.key, 0);
    EXPECT_EQ(hero->traj.X, 300);
    hero->traj.X = 0;
    NextKeyframe(*hero);   // then as keyframe 0, whose script ran at the start
    EXPECT_EQ(hero->anim.key, 1);
    EXPECT_EQ(hero->traj.X, 0);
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
        // Back to keyframe 0 for each row, since the row with enough stamina leaves the hero on
        // keyframe 3.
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
    // The roll press ends the attack but does not start a roll here: the hero goes to idle and the
    // press waits in pendingKey.
    EXPECT_EQ(hero->anim.animName, "idle");
    EXPECT_EQ(hero->keys.pendingKey, CharKeys::PENDING_KEY_ROLL);
}

TEST_F(CharScriptTest, StartScriptsThatStartEachOtherStopAtTheNestingLimit) {
    GameConsole::StartCapture();
    hero->anim.SetAnimation("loopa");
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("nest"), std::string::npos);
    // Which of the two is left depends on where the nesting limit cuts the chain, so either is
    // accepted.
    EXPECT_TRUE(hero->anim.animName == "loopa" || hero->anim.animName == "loopb");
    // Each nested start has to take back its own count. A depth left above 0 would bring the limit
    // closer for later animations.
    EXPECT_EQ(hero->anim.startDepth, 0);
    // The character plays on afterwards.
    Play(*hero, 30);
    EXPECT_TRUE(hero->exists);
}

TEST_F(CharScriptTest, TheHoldersFifthPressFreesAGrabbedCharacter) {
    Character& holder = Spawn("beast");
    // The hold is recorded on both characters; the hero's side is what leads the window check to
    // the holder's keys.
    hero->grabbedBy = holder.ID;
    holder.grabbing = hero->ID;
    hero->anim.SetAnimation("mash");   // opens the struggle window at keyframe 2
    for (int press = 1; press <= 5; press++) {
        // Presses alternate between attack and strong, so both must count towards the same total
        // of five. The first four leave the hero on keyframe 0 and the fifth jumps to 2.
        holder.keys.keyAttack = press % 2 == 1;
        holder.keys.keyStrong = press % 2 == 0;
        Gotos();
        EXPECT_EQ(hero->anim.key, press < 5 ? 0 : 2) << press;
    }
    EXPECT_EQ(hero->script.mashThreshGoto, -1);
}

TEST_F(CharScriptTest, KeyframeIndicesFromDataStayInRange) {
    // An index past the end is held to the last keyframe and a negative one to 0, so a bad number
    // in the data cannot index outside the array.
    hero->anim.Gotoframe(5000);
    EXPECT_EQ(hero->anim.key, Animation::MAX_KEYFRAMES - 1);
    Play(*hero, 10);   // the empty keyframe past the end loops to the start
    EXPECT_EQ(hero->anim.key, 0);
    hero->anim.Gotoframe(-7);
    EXPECT_EQ(hero->anim.key, 0);
}

TEST_F(CharScriptTest, CommandsSetTheirFields) {
    struct Case {
        const char* line;
        std::function<void(Character&)> before;
        std::function<bool(const Character&)> after;
    };
    auto none = [](Character&) {};
    // Y grows downward, so "setfall 300" gives +300 and "setjump 900" gives -900. The paired rows
    // show what a command depends on: "killme" starts dyingFrame at 1 but leaves a running count
    // of 3 alone, and "ifupgoto 4" without the key stays on the keyframe 1 set below.
    const Case cases[] = {
        {"slide 100", none, [](const Character& c) { return c.traj.X == 100; }},
        {"slide 100", [](Character& c) { c.update.chargeVal = 0.5f; },
         [](const Character& c) { return c.traj.X == 850; }},
        {"slide 100", [](Character& c) { c.face = Character::FACE_LEFT; },
         [](const Character& c) { return c.traj.X == -100; }},
        {"backup 50", none, [](const Character& c) { return c.traj.X == -50; }},
        {"setfall 300", none,
         [](const Character& c) { return c.state == Character::STATE_AIR && c.traj.Y == 300; }},
        {"setjump 900", none,
         [](const Character& c) { return c.state == Character::STATE_AIR && c.traj.Y == -900; }},
        {"float", none, [](const Character& c) { return c.floating; }},
        {"killme", none, [](const Character& c) { return c.dyingFrame == 1; }},
        {"killme", [](Character& c) { c.dyingFrame = 3; }, [](const Character& c) { return c.dyingFrame == 3; }},
        {"ethereal", none, [](const Character& c) { return c.ethereal; }},
        {"solid", [](Character& c) { c.ethereal = true; }, [](const Character& c) { return !c.ethereal; }},
        {"canroll", none, [](const Character& c) { return c.anim.canRoll; }},
        {"canroll", [](Character& c) { c.hp = 0; }, [](const Character& c) { return !c.anim.canRoll; }},
        {"cantturn", none, [](const Character& c) { return !c.anim.canComboTurn; }},
        {"frictionoff", none, [](const Character& c) { return !c.anim.friction; }},
        {"ifupgoto 4", [](Character& c) { c.keys.keyUp = true; }, [](const Character& c) { return c.anim.key == 4; }},
        {"ifupgoto 4", none, [](const Character& c) { return c.anim.key == 1; }},
        {"setoffgoto 2", none, [](const Character& c) { return c.script.gotos[CharScript::GOTOKEY_OFF] == 2; }},
        {"setstrongonlygoto 5", none,
         [](const Character& c) {
             // One command fills three neighbouring entries, while entry 1 must keep -1, the value
             // for no target.
             return c.script.gotos[4] == 5 && c.script.gotos[5] == 5 && c.script.gotos[6] == 5 &&
                    c.script.gotos[1] == -1;
         }},
        {"charge 7", [](Character& c) { c.update.chargeVal = 0.4f; },
         [](const Character& c) { return c.script.gotos[CharScript::GOTOKEY_CHARGE] == 7 && c.update.chargeVal == 0; }},
        {"atkcharge", none, [](const Character& c) { return c.script.chargeMode == CharScript::CHARGE_ATK; }},
        {"aimoff", [](Character& c) { c.aiming = true; c.trigs.torsoGoalAngle = 1; },
         [](const Character& c) { return !c.aiming && c.trigs.torsoGoalAngle == 0; }},
        {"hidehelm", none, [](const Character& c) { return c.draw.specialCosmeticMode == 1; }},
        {"ladderoffup", [](Character& c) { c.state = Character::STATE_AIR; },
         [](const Character& c) {
             // The spawn is at X 100, so leaving the ladder shifts the character 22 px.
             return c.state == Character::STATE_GROUND && c.loc.X == 122 && c.anim.animName == "land";
         }},
        {"leap", [](Character& c) { c.charAI.leapVec = {200, 100}; },
         [](const Character& c) {
             // The leap takes leapVec unchanged as its speed, and Y goes from 100 to 101.
             return c.state == Character::STATE_AIR && c.traj == Vector2(200, 100) && c.loc.Y == 101;
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.line);
        Character& c = Spawn("hero", {100, 100});
        c.anim.SetAnimation("walk");
        // Starting from keyframe 1 lets the goto rows tell a jump to 4 from no jump at all.
        c.anim.key = 1;
        c.stamina = 10;
        c.keys.Clear();            // a reused slot keeps its last flags and charge
        c.update.chargeVal = 0;
        // Must come after the resets above, which would otherwise wipe the held key or charge that
        // a row sets up.
        t.before(c);
        KeyFrame k;
        ASSERT_TRUE(k.SetScript(0, t.line));
        EXPECT_TRUE(c.script.DoScript(k, c));
        EXPECT_TRUE(t.after(c));
        // Frees the slot so that the next row can spawn into it instead of using up the pool.
        c.exists = false;
    }
}

TEST_F(CharScriptTest, ExecutionsStrikeTheVictim) {
    Character& victim = Spawn("beast", {160, 100});
    hero->grabbingExe = victim.ID;
    victim.grabbedByExe = hero->ID;
    KeyFrame impale;
    ASSERT_TRUE(impale.SetScript(0, "impale"));
    hero->script.DoScript(impale, *hero);
    EXPECT_EQ(victim.anim.animName, "impaled");
    // The probe is resolved on the spot and leaves nothing in the pool.
    for (const Particle& p : ParticleManager::particleList[ParticleManager::FORE_ADD].particle) EXPECT_FALSE(p.exists);

    KeyFrame barge;
    ASSERT_TRUE(barge.SetScript(0, "exebarge"));
    hero->script.DoScript(barge, *hero);
    EXPECT_EQ(victim.anim.animName, "bighit");
    EXPECT_EQ(victim.traj.X, 1200);   // the executioner faces right
    EXPECT_EQ(hero->traj.X, 800);
    // The barge ends the hold, so both ends are cleared; an index left on either side would still
    // tie it to a character no longer held.
    EXPECT_EQ(hero->grabbingExe, -1);
    EXPECT_EQ(victim.grabbedByExe, -1);
}

// The same behaviour from a definition that went through the file writer and reader.
TEST_F(CharScriptTest, ADefinitionReadBackFromItsFileBehavesTheSame) {
    RecordWriter w;
    std::string error;
    ASSERT_TRUE(CharDefMgr::charDefList[0].Write(w, &error)) << error;
    CharDef back;
    RecordReader r(w.Bytes(), "skin.zsx");
    ASSERT_TRUE(back.Read(r));
    // Replaces the list entry in place, so the hero spawned in SetUp plays the remaining steps
    // from the definition that was read back.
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
    // Relies on the stamina of 10 from SetUp; with it spent, the hero would stay on keyframe 0.
    hero->keys.keyAttack = true;
    Gotos();
    EXPECT_EQ(hero->anim.key, 3);
}

}  // namespace
