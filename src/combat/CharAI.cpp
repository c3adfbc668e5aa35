#include "combat/CharAI.h"

void CharAI::Init() {
    alertMode = 0;
    alertFrame = 0;
    job = 0;
    jobFrame = 0;
    attackType = 0;
    attackFrame = 0;
    searchFrame = 0;
    timeSinceAttack = 0;
    targetIdx = -1;
    leapVec = {};
    leapGoal = {};
}
void CharAI::Update(float) {
    // AWAITS(ai): clears the key flags and presses them by the kind's behaviour
}
void CharAI::FindTarget() {
    // AWAITS(ai): chooses the nearest foe in sight
}
