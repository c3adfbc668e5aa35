#pragma once
#include "world/particles/BaseParticle.h"

// Water drawn as particles. Most come in pairs: a light copy in an additive
// pool and a refraction copy, green, in the refraction pool, which bends the
// scene behind it.

// The heat haze of fires: it swells in after a delay and fades out.
class RefractSmoke : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A drop of a cave trickle. aux: 1 falls, -1 rises; the rotation value is a
// brightness factor (1, or 0.25 for the light copy, which also thins as it
// ends); the owner value picks white (1) or refraction green.
class CaveTrickle : public BaseParticle {
public:
    static constexpr float LIFE = 1, ACCEL = 2000;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The spout of an Aldrene's fountain, which breaks up as it falls.
class AldrenWater : public BaseParticle {
public:
    explicit constexpr AldrenWater(bool refract) : refract(refract) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    const bool refract;
};

// Thrown holy water: it falls, and ends quickly inside walls and floors.
class HolyWater : public BaseParticle {
public:
    explicit constexpr HolyWater(bool refract) : refract(refract) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    const bool refract;
};

// A small rising red cross.
class HealGlow : public BaseParticle {
public:
    static constexpr float LIFE = 0.4f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// The splash of a step in deep water (flags: its shape, 1 to 3).
class WaterSplash : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class WaterSplashBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The splash of the fall into the sea at the end of the game, and its bubbles.
class EndWaterSplash : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class EndWaterSplashBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace waterfx {
void Register(BaseParticle** byId);
}
