#pragma once
#include "character/CharTrigEffects.h"
#include "platform/Types.h"

class Character;

// Fires the trigger points of a character's poses (hits, projectiles,
// effects) and steers its torso while aiming.
class CharTrigs {
public:
    Character* c = nullptr;
    CharTrigEffects effects;

    // Free-running clock in seconds, wrapped below 20 pi.
    float trigDelta = 0;
    float torsoAngle = 0;
    float torsoGoalAngle = 0;

    // One-shot triggers of pose frameIdx at a keyframe's end.
    void UpdateTrigs(int frameIdx, float pDelta);
    // Continuous triggers while a keyframe plays: next is the pose blended
    // toward (-1 none), prog the progress through the keyframe.
    void UpdateTrigs(int frameIdx, int next, float prog, float pDelta);
    // Forgets the flame particles the triggers remembered.
    void ForgetFlames();
    // The aimed direction while aiming.
    Vector2 GetSteeredSTraj();
};
