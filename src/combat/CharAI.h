#pragma once
#include "platform/Types.h"

class Character;

// A non-player character's mind: alert mode, job, attack type and timers,
// target and steering point. It drives the character through its key flags.
class CharAI {
public:
    Character* c = nullptr;

    int alertMode = 0;
    float alertFrame = 0;
    int job = 0;
    float jobFrame = 0;
    int attackType = 0;
    float attackFrame = 0;
    float searchFrame = 0;
    float timeSinceAttack = 0;
    int targetIdx = -1;
    Vector2 leapVec;
    Vector2 leapGoal;

    void Init();
    // Clears and presses the key flags for this frame.
    void Update(float frameTime);
    // Picks the character to go after.
    void FindTarget();
};
