#pragma once
#include "platform/Types.h"

class Character;
class Particle;

// The hit shapes of attacks: whether a damaging particle's shape (a point, a
// ring of points, a circle, a sweep along a swing, a line, a hook, a fist
// pattern) touches a character's body. Stateless.
class HitPoint {
public:
    // Particles farther than this to the side, above or below never reach the shape tests.
    static constexpr float FAR_DISTANCE = 1000;
    // Sweeps sample one point per this many pixels.
    static constexpr float SWEEP_STEP = 40;

    static bool CheckHitPoint(const Particle& p, const Character& c);
    // Whether one point lies on the character's body (its box, widened up and
    // down by yAdd; a giant's body squares). All bounds are strict.
    static bool CheckPoint(Vector2 loc, const Character& c, float yAdd);

    // Probe triggers whose shape is a sweep along the swing.
    static bool IsSweepTrigger(int trigger);
    // Sweeps whose end is the probe's own place (thrusts).
    static bool IsThrustTrigger(int trigger);
    // Where a probe's sweep ends: its location for thrusts, else the swing's rotated end.
    static Vector2 SweepEnd(const Particle& p);
    // Number of steps of a sweep from `from` to `to`: |dx| / 40, at least 1.
    static int SweepSteps(Vector2 from, Vector2 to);
    // Particle types that keep a swing list on their owner (one swing hits a character once).
    static bool UsesSwingList(int type);

private:
    static bool Sweep(const Particle& p, const Character& owner, const Character& c);
    static bool Line(const Particle& p, const Character& owner, const Character& c);
    static bool Hook(const Particle& p, const Character& c, bool fist);
};
