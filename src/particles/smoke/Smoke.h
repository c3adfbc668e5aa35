#pragma once
#include "particles/BaseParticle.h"

// A puff of smoke that rises, slows and fades while it slowly turns; in the
// subtractive pools the same puff darkens the scene.
class Smoke : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
