#pragma once
#include "world/particles/BaseParticle.h"

// A thrown dagger under heavy gravity. flags are the item's: 61 plain, 62 and
// 69 poison, 63 fire, 94 and 95 monster daggers that bounce off what they hit.
class Dagger : public BaseParticle {
public:
    static constexpr float LIFE = 5.0f, STUCK_LIFE = 0.5f, GRAVITY = 2500;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static int Cell(int flags);
};

// The flintlock's shot: four short steps a frame, gone at a wall or a hit.
class Flintshot : public BaseParticle {
public:
    static constexpr float LIFE = 0.35f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
