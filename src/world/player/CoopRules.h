#pragma once
#include "platform/Types.h"

class Character;

// What the shared screen of two players asks of a hero's step: the main hero
// stays out of the well, indoor and outdoor changes bring the partner along
// or hold it back, nobody walks off the shared screen, and a shrine entered
// while the partner lies dying revives it there.
class CoopRules {
public:
    // After the horizontal part of c's move from pLoc by move; nothing unless
    // c is a player's character and a co-op player exists.
    static void ApplyMove(Character& c, Vector2 pLoc, Vector2 move);

    // Raises the fallen partner at a spot on the ground: full health,
    // "rescuedgetup", its camera on the rescuer's view, the monsters made anew.
    static void Revive(Character& fallen, Vector2 at);

    // Whether a world x lies beyond the shared screen's 1 % - 99 % band on the side of the step.
    static bool LeavesSharedScreen(float worldX, float stepX);
};
