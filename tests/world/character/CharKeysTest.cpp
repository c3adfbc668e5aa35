/*
 * Drives keyboard, mouse and pad state towards a character's key flags and checks what is left at
 * several points on the way. Some cases fill an InputProfile by hand and pass it to ReadProfile,
 * others set the shared InputState and update the hero's keys, and the pad cases stop at the
 * profile's bindings. Presses are found by comparing one update with the one before, so the number
 * and order of updates is part of what each such case tests. The last two cases cover the mouse
 * cursor's own state and the cool-down shared by a character's barks.
 */
#include "CharFixture.h"
#include "input/MouseMgr.h"
#include "core/GameClock.h"
#include "core/Settings.h"
#include "world/player/PlayerMgr.h"

using namespace charfix;

namespace {

class CharKeysTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        hero = &Spawn("hero");
        // Player index 0 makes this the main player's character, so its keys follow the keyboard
        // and mouse state that the tests set.
        hero->SetPlayerIdx(0);
    }
    // Sets the right-hand binding as a tilted stick would leave it.
    static void Tilt(InputProfile& p, int binding, float v) {
        // prevPressed has to take the old state before pressed is overwritten; in the other order
        // both would be equal and no press could be told from a hold. The limit is strict, so a
        // tilt of 0.3 stores its strength without counting as pressed.
        InputMapping& m = p.inputMapping[binding];
        m.prevPressed = m.pressed;
        m.pressed = v > 0.3f;
        m.pressedVal = v;
    }
    Character* hero = nullptr;
};

TEST_F(CharKeysTest, StickTiltWalksOrRuns) {
    struct Case {
        const char* what;
        float before;   // held for 30 frames first (0: from rest)
        float v;
        int frames;
        bool run, walk;
    };
    // The rows with 8 and 10 frames bracket the walk delay: the first must fall short of it and
    // the second must pass it. Changing STEP or the delay means choosing these counts again.
    const Case cases[] = {
        {"at 0.3 nothing", 0, 0.3f, 30, false, false},
        {"half tilt, before the walk delay", 0, 0.4f, 8, false, false},
        {"half tilt, after the walk delay", 0, 0.4f, 10, false, true},
        {"exactly 0.5 still walks", 0, 0.5f, 10, false, true},
        {"above 0.5 runs at once", 0, 0.51f, 1, true, false},
        {"from a run, half tilt keeps running", 0.9f, 0.4f, 8, true, false},
        {"from a run, half tilt walks after the delay", 0.9f, 0.4f, 10, false, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        // Fresh objects for each row keep the delay already counted in one row from leaking into
        // the next.
        InputProfile p(0);
        CharKeys keys;
        for (int i = 0; i < 30 && t.before > 0; i++) {
            Tilt(p, InputProfile::KEY_RIGHT, t.before);
            keys.ReadProfile(p, STEP);
        }
        for (int i = 0; i < t.frames; i++) {
            Tilt(p, InputProfile::KEY_RIGHT, t.v);
            keys.ReadProfile(p, STEP);
        }
        EXPECT_EQ(keys.keyRightRun, t.run);
        EXPECT_EQ(keys.keyRightWalk, t.walk);
        EXPECT_FALSE(keys.keyLeftRun || keys.keyLeftWalk);
    }
}

TEST_F(CharKeysTest, OpposedSticksTheLargerWins) {
    struct Case {
        float left, right, x;
    };
    // The weaker side is dropped, not subtracted: 0.8 left against 0.4 right gives -0.8, not -0.4.
    // Equal tilts cancel to 0.
    for (Case t : {Case{0.8f, 0.4f, -0.8f}, Case{0.4f, 0.8f, 0.8f}, Case{0.6f, 0.6f, 0}, Case{0, 0, 0}}) {
        InputProfile p(0);
        CharKeys keys;
        Tilt(p, InputProfile::KEY_LEFT, t.left);
        Tilt(p, InputProfile::KEY_RIGHT, t.right);
        keys.ReadProfile(p, STEP);
        EXPECT_EQ(keys.keyMove.X, t.x) << t.left << " vs " << t.right;
    }
}

TEST_F(CharKeysTest, PressesLastOneUpdateAndHeldFlagsFollowTheKey) {
    InputState::keyboard.SetKey(Keys::Space, true);   // jump
    InputState::mouse.LeftButton = ButtonState::Pressed;   // attack
    hero->keys.Update(-1);
    EXPECT_TRUE(hero->keys.keyJump);
    EXPECT_TRUE(hero->keys.keyAttack);
    EXPECT_TRUE(hero->keys.keyHoldX);
    // Nothing is released between the two updates, so only the press itself has passed: keyJump
    // and keyAttack drop while keyHoldX stays.
    hero->keys.Update(-1);
    EXPECT_FALSE(hero->keys.keyJump);
    EXPECT_FALSE(hero->keys.keyAttack);
    EXPECT_TRUE(hero->keys.keyHoldX);
    InputState::keyboard.SetKey(Keys::D, true);   // right, full strength
    hero->keys.Update(-1);
    EXPECT_TRUE(hero->keys.keyRightRun);
    EXPECT_EQ(hero->keys.keyMove.X, 1);
}

TEST_F(CharKeysTest, LosingFocusClearsEveryFlag) {
    InputState::keyboard.SetKey(Keys::D, true);
    InputState::keyboard.SetKey(Keys::Space, true);
    hero->keys.Update(-1);
    // Without this check the test could pass simply because the flags had never been set.
    ASSERT_TRUE(hero->keys.keyRightRun);
    GameStateManager::activeFocus = false;
    // W goes down only after focus is lost, so keyUp staying false shows that new presses are
    // ignored as well as old flags cleared.
    InputState::keyboard.SetKey(Keys::W, true);
    hero->keys.Update(-1);
    EXPECT_FALSE(hero->keys.keyRightRun || hero->keys.keyUp || hero->keys.keyJump || hero->keys.keyHoldX);
    EXPECT_EQ(hero->keys.keyMove, Vector2());
}

TEST_F(CharKeysTest, WithMouseControlTheCharacterAimsAndTurnsToThePointer) {
    Settings::mouseControl = Settings::MOUSE_CONTROL_ON;
    hero->aiming = true;
    hero->face = Character::FACE_RIGHT;
    InputState::keyboard.SetKey(Keys::D, true);   // running right, and keyboard in use
    hero->keys.Update(-1);
    Vector2 centre = hero->draw.GetScreenCenter();
    // The offset (-30, 40) is 50 long, so the aim direction comes out as (-30/50, 40/50) = (-0.6,
    // 0.8).
    MouseMgr::mLoc = centre + Vector2(-30, 40);
    InputState::mouse.LeftButton = ButtonState::Pressed;   // attack
    hero->keys.Update(-1);
    EXPECT_NEAR(hero->keys.keyMove.X, -0.6f, 1e-5);
    EXPECT_NEAR(hero->keys.keyMove.Y, 0.8f, 1e-5);
    EXPECT_FALSE(hero->keys.keyUp || hero->keys.keyDown || hero->keys.keyRightRun);
    // The attack press turns toward the pointer, on its left.
    EXPECT_TRUE(hero->keys.keyLeftRun);
    // The setting is static and outlives the test body. This line is reached even after a failed
    // check, because EXPECT macros carry on where ASSERT macros return.
    Settings::mouseControl = Settings::MOUSE_CONTROL_OFF;
}

TEST_F(CharKeysTest, TheMainProfileIgnoresTheCoopPlayersPad) {
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    GameStateManager::coopPlayerIdx = 1;
    PlayerMgr::player[1].gamepadIdx = 1;
    InputState::pads[1].IsConnected = true;
    InputState::pads[1].Buttons.A = ButtonState::Pressed;
    // Full left is -1 on the stick, but KEY_LEFT stores it as a positive strength of 1.
    InputState::pads[1].ThumbSticks.Left.X = -1;

    InputProfile& main = InputMgr::inputProfile[0];
    // Both profiles are updated with pad 1, so only the last argument, worked out from the
    // profile's ID, can keep the main one from reading it.
    main.Update(1, GameStateManager::activeFocus, GameStateManager::IsGamepadUsedByCoopPlayer(main.ID, 1));
    EXPECT_FALSE(main.inputMapping[InputProfile::KEY_JUMP].pressed);
    EXPECT_EQ(main.inputMapping[InputProfile::KEY_LEFT].pressedVal, 0);

    InputProfile& coop = InputMgr::inputProfile[1];
    coop.Update(1, GameStateManager::activeFocus, GameStateManager::IsGamepadUsedByCoopPlayer(coop.ID, 1));
    EXPECT_TRUE(coop.inputMapping[InputProfile::KEY_JUMP].pressed);
    EXPECT_EQ(coop.inputMapping[InputProfile::KEY_LEFT].pressedVal, 1);
    EXPECT_FALSE(coop.keyMouseEnable);
}

TEST_F(CharKeysTest, PadAnalogStrengthBelowTheThresholdDoesNotPress) {
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].Triggers.Right = 0.2f;   // dodge
    InputProfile& p = InputMgr::inputProfile[0];
    p.Update(0, GameStateManager::activeFocus, GameStateManager::IsGamepadUsedByCoopPlayer(p.ID, 0));
    // A reference, so the checks after the second update see the new values without another
    // lookup.
    const InputMapping& dodge = p.inputMapping[InputProfile::KEY_DODGE];
    EXPECT_FALSE(dodge.pressed);
    EXPECT_FLOAT_EQ(dodge.pressedVal, 0.2f);
    InputState::pads[0].Triggers.Right = 0.6f;
    p.Update(0, GameStateManager::activeFocus, GameStateManager::IsGamepadUsedByCoopPlayer(p.ID, 0));
    EXPECT_TRUE(dodge.pressed);
    EXPECT_FLOAT_EQ(dodge.pressedVal, 0.6f);
}

TEST_F(CharKeysTest, OnlyADiagonalMouseMoveWakesTheCursorAndClicksAndStepsLastOneFrame) {
    MouseMgr::Reset();
    InputState::mouse.X = 200;   // across only
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_FALSE(MouseMgr::isActive);
    // The pointer has now moved on both axes since the reset, yet the cursor stays asleep: each
    // update looks only at the change since the one before.
    InputState::mouse.Y = 150;   // down only
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_FALSE(MouseMgr::isActive);
    InputState::mouse.X = 210;
    InputState::mouse.Y = 160;
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_TRUE(MouseMgr::isActive);
    // A left press begins a click for the main player only.
    InputState::mouse.LeftButton = ButtonState::Pressed;
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_TRUE(MouseMgr::IsClick(PlayerMgr::OwnsMouse(&PlayerMgr::player[0])));
    EXPECT_FALSE(MouseMgr::IsClick(PlayerMgr::OwnsMouse(&PlayerMgr::player[1])));
    // The button is still down here, so a click is the moment of pressing and not the hold.
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_FALSE(MouseMgr::IsClick(PlayerMgr::OwnsMouse(&PlayerMgr::player[0])));
    // A wheel step lasts one frame; its timer lasts longer.
    InputState::mouse.ScrollWheelValue += 120;
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_EQ(MouseMgr::scrollStep, 1);
    MouseMgr::Update(GameStateManager::activeFocus, GameStateManager::InTitleMenus());
    EXPECT_EQ(MouseMgr::scrollStep, 0);
    EXPECT_GT(MouseMgr::isScrollDown, 0);
}

TEST_F(CharKeysTest, BarksShareOneCoolDown) {
    Character& b = Spawn("beast");
    b.vox.Jab();
    EXPECT_FLOAT_EQ(b.vox.frame, CharVox::COOLDOWN);
    // Update takes no step and counts down by the shared frame time: 0.5 less 0.2 leaves 0.3. A
    // restarted cool-down would read COOLDOWN again.
    GameClock::frameTime = 0.2f;
    b.vox.Update();
    b.vox.Jab();   // inside the cool-down: not played, not restarted
    EXPECT_FLOAT_EQ(b.vox.frame, 0.3f);
    // Zeroed first so that a cool-down still running cannot be the reason Growl does nothing.
    b.vox.frame = 0;
    b.vox.Growl();   // the kind has no growl: nothing plays and no cool-down starts
    EXPECT_EQ(b.vox.frame, 0);
}

}  // namespace
