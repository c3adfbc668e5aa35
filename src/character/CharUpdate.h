#pragma once
#include <array>

#include "character/CharMovement.h"
#include "platform/Types.h"

class Character;

// A character's per-frame logic beyond animation: timers, regeneration,
// movement, locomotion and actions.
class CharUpdate {
public:
    static constexpr int WARP_SORCEROR = 0, WARP_CLOAK = 1;
    static constexpr int MAX_AIR_GLIDES = 2;
    static constexpr int MAX_HIT_SWIPES = 8;

    Character* c = nullptr;
    CharMovement movement;

    float dropFrame = 0, noladderFrame = 0;
    float chargeVal = 0;
    int bottleReadIdx = -1;
    Vector2 airJuggleVec;
    float airJuggleFrame = 0;
    float slowTime = 0;
    float gHP = 0, gMP = 0, gSP = 0;
    float showHP = 0, hpAlpha = 0, dmgVal = 0;
    float hitR = 0, hitG = 0, hitB = 0, hitP = 0;
    Vector2 lastGroundedLoc, lastSafeGroundedLoc, lastSafeLoc;
    std::array<int, MAX_HIT_SWIPES> hitSwipeIdx{};
    int hitSwipeCount = 0;
    float hitSwipeFrame = 0;
    bool canKeyItem = true;
    bool foreCape = false;
    float foreCapeTime = 0;
    int warpType = WARP_SORCEROR;
    float warpInFrame = 0, warpOutFrame = 0;
    int lastAttackIdx = 0;
    int offhandTorchCatalogIdx = -1;
    Vector2 leapGoal;
    int canAirGlide = MAX_AIR_GLIDES;
    bool canDoubleJump = true;
    int downedCount = 0;
    bool canStomp = false;
    Vector2 lastSnd;
    float lastSndFrame = 0;
    int pAldren = -1;

    void Update(float frameTime);
    float GetRunSpeed() const;
    void ResetSwipes() { hitSwipeCount = 0; }
    // Burns stamina and holds its regeneration for `hold` seconds.
    void BurnStamina(float cost, float hold);
    void BurnTorch(float frameTime);
    // Whether the attacking hand may attack now.
    bool CanAttackWithHand(int hand) const;
    // The ground action check: attacks, rolls, jumps, blocks from the key flags.
    void CheckAttack();
    void Warp();
    void TakeDamage(float dmg, Vector2 at);
};
