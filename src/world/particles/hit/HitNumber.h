#pragma once
#include "world/particles/BaseParticle.h"

// The damage number that rises from a struck body (pool 4, owner = the
// damaged character, size = the amount). A new amount that leaves a showing
// number's integer part unchanged merges into it and the new record stays dead.
class HitNumber : public BaseParticle {
public:
    static constexpr float LIFE = 1.0f, MERGE_FLOOR = 0.25f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    // Screen space, only while the HUD is on.
    void Draw(Particle& p, float brite) override;
    // The integer the number shows (bounded so that any amount converts safely).
    static int Shown(float amount);
};
