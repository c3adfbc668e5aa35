#pragma once
#include "world/particles/BaseParticle.h"

// What the thrown and shot missiles share: the puff of a throw, the trail of
// an element and the glance off a wall.
class Missile {
public:
    // Flight states of the missiles that can stick.
    static constexpr int DEFLECTED = 0, FLYING = 1, STUCK = 2;
    static constexpr int TRAIL_NONE = 0, TRAIL_FIRE = 1, TRAIL_FIRE_SMOKE = 2, TRAIL_POISON = 3, TRAIL_HOLY = 4;

    // While frame is above `until`, one bone-dust puff per tick of 60 (f0 is
    // the life before this update; `life` the missile's starting life).
    static void ThrowPuff(const Particle& p, float f0, float life, float until);
    // One burst of an element's trail (the caller keeps the tick of 60).
    static void ElementTrail(const Particle& p, int trail);
    // Back to `old`, the x speed nearly stopped, thrown up at 300 to 600 px/s.
    static void Deflect(Particle& p, Vector2 old);
};
