#pragma once
#include "world/particles/BaseParticle.h"

// A mote of an Aldrene: a soft puff with a tall thin gleam through it that
// swells and fades in half a second where it was put. `aux` picks its light:
// KIND_GREEN, KIND_BLUE, or the warm light of any other value.
class AldreneGlow : public BaseParticle {
public:
    static constexpr float LIFE = 0.5f;
    static constexpr int KIND_BLUE = 1, KIND_GREEN = 4;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
