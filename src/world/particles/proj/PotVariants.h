#pragma once
#include "world/particles/BaseParticle.h"

// A burning hook on a chain: never tests the map, turns back off what it hits.
class Hook : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    // Switches the batch to additive for its flame and back to the blend its pool was begun with.
    void Draw(Particle& p, float brite) override;
    static Vector2 FlamePoint(const Particle& p);
};

// A lobbed axe, severed arm or pot: flags holds its cell and kind.
class AxeLob : public BaseParticle {
public:
    static constexpr int TYPE_AXE = 69, TYPE_ARMS = 143, TYPE_POT = 96;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A gob of lava that bursts into a trail of flame where it lands.
class LavaBarf : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A fused bomb: bounces, rolls, rests and bursts after 1.1 s wherever it lies.
class Grenado : public BaseParticle {
public:
    static constexpr float LIFE = 1.1f, GRAVITY = 2500, SHRAPNEL = 24;
    // How far below a resting bomb the ground must be for it to stay at rest
    // (it comes to rest less than 2 px above the ground).
    static constexpr float REST_PROBE = 4;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static void Burst(Particle& p);
};
