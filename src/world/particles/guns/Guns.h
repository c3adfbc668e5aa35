#pragma once
#include "world/particles/BaseParticle.h"

// A blunderbuss ball: it hurts the first body it meets, breaks into burning
// bits on a wall and sheds bits while young (rDir is that threshold).
class BlunderShot : public BaseParticle {
public:
    static constexpr float LIFE = 1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A burning bit of shot (flags its flame cell 5-8, aux the ammunition's colour).
class BlunderBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The colour of an ammunition kind: 13 blue, 14 green, others white.
    static Vector3 Colour(int variant);
};

// A muzzle flash; a lingering one (grounded) ages at double speed and drops
// burning bits as it goes.
class MuzzleFlash : public BaseParticle {
public:
    static constexpr float LIFE = 0.3f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static Vector3 Colour(int variant);
};

class BlunderRainFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

// One of four scythes: flags its index, aux 1 circling the owner, 2 circling
// the point held in traj, 0 launched.
class Scythe : public BaseParticle {
public:
    static constexpr int AUX_LAUNCHED = 0, AUX_OWNER = 1, AUX_POINT = 2;
    static constexpr float LIFE = 5, RADIUS = 150, SPEED = 800;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class ScytheTrail : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A giant blade that spins, drives into the ground (grounded: embedded),
// sends ground waves both ways and rises again.
class NameBlade : public BaseParticle {
public:
    static constexpr float LIFE = 5, ENDS = 3.2f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class NameVoidFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class NameVoidBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A void bolt that wanders, then turns on its target at 2 s left (aux the
// target's index, -1 a short flash; flags its fork cell; size its angle).
class NameVoidZap : public BaseParticle {
public:
    static constexpr int AUX_FLASH = -1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// Conjures a ring of rune swords around the caster (flags 0 mirrors it).
class SwordRuneCircle : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

// A rune sword: it hangs for a second, then flies out along its angle and
// hurts whoever it passes until it sticks in the map (aux 1).
class SwordRune : public BaseParticle {
public:
    static constexpr float LIFE = 5, LAUNCH = 4, SPEED = 1600;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class SwordRuneGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class GasBlastFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

class GasBlastBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace guns {
void Register(BaseParticle** byId);
}
