#pragma once
#include "world/particles/BaseParticle.h"

// The slash arc drawn along a swing: still, short-lived, mirrored when flags is 1.
class Slash : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// An airy streak of a blood arc, stretched along its flight.
class Woosh : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// The wake of an arrow or bolt in flight.
class ArrowTrail : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
