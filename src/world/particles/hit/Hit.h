#pragma once
#include "world/particles/BaseParticle.h"

// The one-update hit probe of a melee swing: it asks hit resolution once, on
// its first update, then ends. It draws nothing.
class Hit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};
