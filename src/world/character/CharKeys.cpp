/*
 * Turns bindings, mouse and pad state into the key flags of a player's character, once per frame.
 * Update clears the flags, has ReadProfile fill them from the polled profile, and then lets mouse
 * aiming, the debug stick gestures and the co-op follower change the result, so a later step
 * overrides an earlier one. Walk timers, debug windows and the last pad state survive between
 * frames. Lost focus or an open menu ends Update early, which skips the later steps.
 */
#include "world/character/CharKeys.h"

#include <cmath>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/Rand.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

// Steps a side's walk timer and answers run or walk for an analog value v.
void RunOrWalk(float v, bool wasRun, float realTime, float& timer, bool& run, bool& walk) {
    run = walk = false;
    if (v > CharKeys::RUN_THRESHOLD) {
        run = true;
        timer = 0;
    } else if (v > CharKeys::WALK_THRESHOLD) {
        // Between the thresholds a former run goes on for WALK_DELAY, so a stick passing through
        // on its way to rest never flickers into a walk. With frames of 0.06 s, a stick dropping
        // from 0.9 to 0.4 still runs at 0.06 and 0.12 and walks at 0.18. From rest, neither flag
        // is set until the delay is over.
        timer += realTime;
        if (wasRun) {
            if (timer < CharKeys::WALK_DELAY) run = true;
            else walk = true;
        } else if (timer >= CharKeys::WALK_DELAY) {
            walk = true;
        }
    } else if (v > 0) {
        timer = 0;
    }
}

// The signed stick value from two opposite bindings: the larger side wins,
// equal strengths cancel.
float Axis(const InputMapping& neg, const InputMapping& pos) {
    float n = neg.pressedVal, p = pos.pressedVal;
    if (n > 0 && n > p) return -n;
    if (p > 0 && p > n) return p;
    return 0;
}

constexpr float DEBUG_STICK = 0.3f, DEBUG_REPEAT_DELAY = 0.5f, DEBUG_REPEAT = 0.05f;

// One debug gesture direction: a press when the stick crosses the threshold,
// then repeats every DEBUG_REPEAT once held beyond DEBUG_REPEAT_DELAY.
bool DebugRepeat(float now, float before, float& window, float realTime) {
    if (now <= DEBUG_STICK) {
        window = 0;
        return false;
    }
    if (before <= DEBUG_STICK) {
        window = 0;
        return true;
    }
    window += realTime;
    if (window > DEBUG_REPEAT_DELAY) {
        // Taking off one repeat step instead of zeroing the window makes the next repeat due after
        // another 0.05 s of holding, not after the full delay. A window of 0.52 fires and drops to
        // 0.47, then fires again once it passes 0.5.
        window -= DEBUG_REPEAT;
        return true;
    }
    return false;
}

}  // namespace

void CharKeys::Clear() {
    keyLeftRun = keyRightRun = keyLeftWalk = keyRightWalk = false;
    keyUp = keyDown = false;
    keyAttack = keyHoldX = keyStrong = keyHoldY = keyJump = false;
    keyUse = keyHoldB = keyRoll = keyOff = keyBlock = false;
    keyToggleWeapon = keyInv = keyItem = false;
    keyDpadLeft = keyDpadRight = keyDpadDown = keyHoldTorch = false;
    keySpecial = keyLeftBackup = keyRightBackup = false;
    keyDebugUp = keyDebugDown = keyDebugLeft = keyDebugRight = keyDebugClick = false;
    keyMove = {};
    lookVec = {};
}

void CharKeys::ReadProfile(const InputProfile& profile, float realTime) {
    // Must be read before the flags are overwritten below: the caller has to leave last frame's
    // run flags in place for RunOrWalk.
    bool wasLeftRun = keyLeftRun, wasRightRun = keyRightRun;
    auto& m = profile.inputMapping;
    auto press = [&](int b) { return m[b].pressed && !m[b].prevPressed; };
    auto held = [&](int b) { return m[b].pressed; };

    keyUp = held(InputProfile::KEY_UP);
    keyDown = held(InputProfile::KEY_DOWN);
    keyAttack = press(InputProfile::KEY_ATTACK);
    keyHoldX = held(InputProfile::KEY_ATTACK);
    keyStrong = press(InputProfile::KEY_STRONG);
    keyHoldY = held(InputProfile::KEY_STRONG);
    keyJump = press(InputProfile::KEY_JUMP);
    keyUse = press(InputProfile::KEY_USE);
    keyHoldB = held(InputProfile::KEY_USE);
    keyRoll = press(InputProfile::KEY_DODGE);
    keyOff = press(InputProfile::KEY_OFFHAND);
    keyBlock = held(InputProfile::KEY_OFFHAND);
    keyToggleWeapon = press(InputProfile::KEY_SWITCH_LOADOUT);
    keyInv = press(InputProfile::KEY_INVENTORY);
    keyItem = press(InputProfile::KEY_USE_ITEM);
    keyDpadLeft = press(InputProfile::KEY_ITEM_LEFT);
    keyDpadRight = press(InputProfile::KEY_ITEM_RIGHT);
    keyDpadDown = press(InputProfile::KEY_TORCH);
    keyHoldTorch = held(InputProfile::KEY_TORCH);

    // Left and up are the negative sides, so a stick pushed up gives a negative Y, as in world
    // coordinates.
    keyMove = Vector2(Axis(m[InputProfile::KEY_LEFT], m[InputProfile::KEY_RIGHT]), Axis(m[InputProfile::KEY_UP], m[InputProfile::KEY_DOWN]));
    lookVec = Vector2(Axis(m[InputProfile::KEY_LOOK_LEFT], m[InputProfile::KEY_LOOK_RIGHT]), Axis(m[InputProfile::KEY_LOOK_UP], m[InputProfile::KEY_LOOK_DOWN]));

    RunOrWalk(m[InputProfile::KEY_LEFT].pressedVal, wasLeftRun, realTime, walkLeftFrame, keyLeftRun, keyLeftWalk);
    RunOrWalk(m[InputProfile::KEY_RIGHT].pressedVal, wasRightRun, realTime, walkRightFrame, keyRightRun, keyRightWalk);
}

void CharKeys::Update(int gamepadIdx) {
    bool wasLeftRun = keyLeftRun, wasRightRun = keyRightRun;
    Clear();

    // Debug stress: random presses that hold even while input is ignored.
    bool stress[10] = {};
    // Rolled once per update, so both calls of applyStress press the same keys.
    if (DebugMgr::stressCharMode) {
        for (int i = 0; i < 9; i++) stress[i] = Rand::CoinToss(0.02f);
        stress[9] = Rand::CoinToss(0.01f);
    }
    auto applyStress = [&] {
        if (!DebugMgr::stressCharMode) return;
        keyLeftRun |= stress[0];
        keyRightRun |= stress[1];
        keyAttack |= stress[2];
        keyStrong |= stress[3];
        keyJump |= stress[4];
        keyOff |= stress[5];
        keyBlock |= stress[6];
        keyRoll |= stress[7];
        keyItem |= stress[8];
        keyToggleWeapon |= stress[9];
    };
    // Applied ahead of the input check so that the presses survive its early return.
    applyStress();

    if (!GameStateManager::activeFocus || GameStateManager::wordsFrame > 2) return;

    // The test for playerIdx >= 0 keeps a character without a player from matching a co-op index
    // that is also negative. Without a character, profile 0 is used.
    int profIdx = c && c->playerIdx >= 0 && c->playerIdx == GameStateManager::coopPlayerIdx ? 1 : 0;
    InputProfile& profile = InputMgr::inputProfile[profIdx];
    profile.Update(gamepadIdx, GameStateManager::activeFocus,
                   GameStateManager::IsGamepadUsedByCoopPlayer(profile.ID, gamepadIdx));
    // Clear forgot last frame's run keys; the walk rules need them.
    keyLeftRun = wasLeftRun;
    keyRightRun = wasRightRun;
    ReadProfile(profile, GameClock::realTime);
    // ReadProfile assigns its flags rather than merging them, so the stress presses have to be
    // added again.
    applyStress();
    // With the inventory screen or an in-world menu (a shop, the message writer)
    // open the hero ignores game input: the screen owns the keys. The
    // inventory key still closes the inventory.
    if (c && c->update.InventoryOpen() && c->GetPlayer() &&
        (c->GetPlayer()->playerInv.active || c->GetPlayer()->dialogMenu.active)) {
        const bool inv = keyInv;
        Clear();
        keyInv = inv;
        return;
    }

    // Mouse aiming and turning toward the pointer.
    if (c && Settings::mouseControl == Settings::MOUSE_CONTROL_ON && PlayerMgr::IsMouseKeyboardActive(c->playerIdx)) {
        Vector2 centre = c->draw.GetScreenCenter();
        Vector2 toMouse = MouseMgr::mLoc - centre;
        // A pointer exactly on the centre has no direction, and dividing by its zero length would
        // spoil keyMove. An offset of (30, 40) becomes (0.6, 0.8).
        if (c->aiming && (toMouse.X != 0 || toMouse.Y != 0)) {
            keyMove = toMouse / toMouse.Length();
            keyLeftRun = keyRightRun = keyUp = keyDown = false;
        }
        // Comes after the aiming step, which clears the run flags that this one sets to turn the
        // character.
        if (keyAttack || keyStrong) {
            bool right = MouseMgr::mLoc.X > centre.X;
            keyRightRun = right;
            keyLeftRun = !right;
        }
    }

    if (gamepadIdx > -1 && gamepadIdx < GamePad::MaxPads) {
        GamePadState g = GamePad::GetState(gamepadIdx);
        if (g.Triggers.Left > DEBUG_STICK && g.Buttons.LeftStick == ButtonState::Pressed) {
            float rt = GameClock::realTime;
            Vector2 now = g.ThumbSticks.Right, before = pgs.ThumbSticks.Right;
            keyDebugUp = DebugRepeat(now.Y, before.Y, debugUpWindow, rt);
            // The negated axis lets the same upward threshold test serve the opposite direction.
            keyDebugDown = DebugRepeat(-now.Y, -before.Y, debugDownWindow, rt);
            // Left and right fire only on the frame the stick crosses the threshold and don't
            // repeat.
            keyDebugLeft = now.X < -DEBUG_STICK && before.X >= -DEBUG_STICK;
            keyDebugRight = now.X > DEBUG_STICK && before.X <= DEBUG_STICK;
            keyDebugClick = g.Buttons.RightStick == ButtonState::Pressed && pgs.Buttons.RightStick != ButtonState::Pressed;
        }
        // Stored even when the gesture buttons are up, so a stick already tilted when they go down
        // counts as held, not as a new press.
        pgs = g;
    }

    if (DebugMgr::coopFollow && c && c->playerIdx >= 0 && c->playerIdx == GameStateManager::coopPlayerIdx &&
        c->hp > 0)
        CoopFollow();
}

void CharKeys::CoopFollow() {
    Character* leader = GameStateManager::GetMainCharacter();
    if (!leader || leader == c || !leader->exists) return;
    // Points from the follower to the leader; negative Y means the leader is higher up.
    Vector2 d = leader->loc - c->loc;
    if (d.X > 50) keyRightRun = true;
    if (d.X < -50) keyLeftRun = true;
    if (d.Y < -100) {
        keyJump = true;
        keyUp = true;
    }
    keyAttack |= leader->keys.keyAttack;
    keyStrong |= leader->keys.keyStrong;
    keyRoll |= leader->keys.keyRoll;
    auto onLadder = [](const Character* ch) {
        static const char* const LADDERS[] = {"ladder", "ladderup", "ladderdown", "ladderupoff", "ladderupon"};
        for (const char* n : LADDERS)
            if (ch->anim.animName == n) return true;
        return false;
    };
    // On a ladder the vertical keys are assigned, replacing the climb key set above; at equal
    // height both are released.
    if (onLadder(c)) {
        keyUp = d.Y < 0;
        keyDown = d.Y > 0;
    } else if (onLadder(leader)) {
        // A follower not yet on the ladder takes over the leader's place, state and animation
        // instead of finding its own way on.
        c->loc = leader->loc;
        c->state = leader->state;
        c->anim.SetAnimation(leader->anim.animName, true, false);
    }
    if (d.Length() > 400) {
        c->loc = leader->loc;
        // Speed from before the jump to the leader would otherwise carry on at the new place.
        c->traj = {};
    } else if (DebugMgr::noClip) {
        // Closes a share of the gap each frame: at 1/60 s a sixth of it, so 120 units away moves
        // 20.
        c->loc += d * (10 * GameClock::frameTime);
    }
}
