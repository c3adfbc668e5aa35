/*
 * Puts a character's key flags and its move and look vectors back to rest.
 */
#include "character/CharKeys.h"

// Flags are listed one by one, so one added to the class keeps its value until it is listed here.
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
void CharKeys::Update(int) {}
void CharKeys::ReadProfile(const InputProfile&, float) {}
