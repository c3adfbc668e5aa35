#pragma once
#include "world/particles/BaseParticle.h"

// The spark of a casting hand (flags = the spell kind): fire kinds rise as flames.
class MagicBuild : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A blood spell's build-up: a dark spray.
class BloodBuild : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// With flags 31 a flame that curves from its rotation to the angle given as
// its size; otherwise an invisible drifting mote.
class MagicSpray : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The smoky wake of a blood spell (flags 0 or 1).
class BloodMagicTrail : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A blade of the fire storm passing through.
class SpellBlade : public BaseParticle {
public:
    static constexpr float LIFE = 0.25f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
