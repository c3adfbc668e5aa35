#pragma once
#include "world/particles/BaseParticle.h"

// The torture device's smash: a faint blow that hurts once and sheds smoke.
class TortureSmash : public BaseParticle {
public:
    static constexpr float LIFE = 0.4f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A puff of the smash's smoke.
class TortureSmashBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
