#pragma once
#include "particles/BaseParticle.h"

// What a type does until its family is built: it keeps the spawner's
// arguments, lives a short while, moves by its velocity and draws nothing.
class StandInParticle : public BaseParticle {
public:
    static constexpr float LIFE = 0.5f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
};
