#pragma once
#include "world/particles/BaseParticle.h"

// A monster's hanging grab: four marks close in on the victim (flags) for
// three seconds; then, if the monster is still in its attack and the victim
// alive, the two trade places and the victim hangs and is hurt.
class HangIdea : public BaseParticle {
public:
    static constexpr float LIFE = 3.0f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
