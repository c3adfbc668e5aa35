#pragma once
#include "world/particles/BaseParticle.h"

// A spark thrown off a torch or a fire: a thin streak that wanders, drifting
// right and up. Its size holds its speed.
class TorchSpark : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
