#pragma once
#include "world/particles/BaseParticle.h"

// A streak of light that flies along its velocity, as long as it is fast:
// the sparks of a rest at an Aldrene, and the beams of heal auras and holy
// blood. It brightens over its first half second and fades over 1.5 s.
class AldreneBeam : public BaseParticle {
public:
    static constexpr float LIFE = 2.0f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
