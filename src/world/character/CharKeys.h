#pragma once
#include "platform/Input.h"
#include "platform/Types.h"

class Character;
class InputProfile;

// The key flags that drive a character. Players fill them from their input
// profile every frame; every other character has them pressed by its AI.
// Press flags are true on one update only; held flags follow the binding.
class CharKeys {
public:
    static constexpr int PENDING_KEY_NONE = 0, PENDING_KEY_ROLL = 1, PENDING_KEY_JUMP = 2, PENDING_KEY_OFF = 3,
                         PENDING_KEY_BLOCK = 4;
    // Below this a stick does nothing; up to RUN_THRESHOLD it walks after WALK_DELAY.
    static constexpr float WALK_THRESHOLD = 0.3f, RUN_THRESHOLD = 0.5f, WALK_DELAY = 0.15f;

    Character* c = nullptr;

    bool keyLeftRun = false, keyRightRun = false;
    bool keyLeftWalk = false, keyRightWalk = false;
    bool keyUp = false, keyDown = false;
    bool keyAttack = false, keyHoldX = false;
    bool keyStrong = false, keyHoldY = false;
    bool keyJump = false;
    bool keyUse = false, keyHoldB = false;
    bool keyRoll = false;
    bool keyOff = false, keyBlock = false;
    bool keyToggleWeapon = false;
    bool keyInv = false;
    bool keyItem = false;
    bool keyDpadLeft = false, keyDpadRight = false, keyDpadDown = false;
    bool keyHoldTorch = false;
    bool keySpecial = false;
    bool keyLeftBackup = false, keyRightBackup = false;
    bool keyDebugUp = false, keyDebugDown = false, keyDebugLeft = false, keyDebugRight = false,
         keyDebugClick = false;

    Vector2 keyMove;
    Vector2 lookVec;
    float walkLeftFrame = 0, walkRightFrame = 0;
    int pendingKey = PENDING_KEY_NONE;
    float debugUpWindow = 0, debugDownWindow = 0;
    GamePadState pgs;

    // Every flag false, the sticks zero; the buffered key and timers stay.
    void Clear();
    // Fills the flags of a player character from its input profile (-1: keyboard and mouse only).
    void Update(int gamepadIdx);
    // Reads the flags from a polled profile; realTime is the frame's unscaled time.
    // Tests and replays feed profiles through here as the devices do.
    void ReadProfile(const InputProfile& profile, float realTime);
    // Debug co-op follow: the co-op character trails the main player's.
    void CoopFollow();
    // Any walk or run key to that side.
    bool HeldLeft() const { return keyLeftRun || keyLeftWalk; }
    bool HeldRight() const { return keyRightRun || keyRightWalk; }
};
