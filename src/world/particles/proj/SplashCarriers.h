#pragma once
#include "world/particles/BaseParticle.h"

// The invisible droplets of a water or blood pot that carry its splash
// damage: they fall and end on the first body or wall.
class WaterHit : public BaseParticle {
public:
    static constexpr float LIFE = 5.0f, GRAVITY = 2500;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};
class BloodHit : public WaterHit {};

// A bomb's shrapnel: four steps a frame, a puff of dust where it stops.
class GrenadoHit : public BaseParticle {
public:
    static constexpr float LIFE = 0.5f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};
