#pragma once
#include "world/particles/BaseParticle.h"

// The two blood spells (flags 0 or 1). Kind 0 seeks the monster nearest its
// line of flight and turns toward it in its first second; without one it
// curves by its own spin. aux holds the target's slot or -1.
class BloodSpell : public BaseParticle {
public:
    static constexpr float LIFE = 3.0f, SPEED = 400, REACH = 900, TURN = 2.0f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static int Seek(const Particle& p);
};
