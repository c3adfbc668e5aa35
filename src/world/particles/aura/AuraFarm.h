#pragma once
#include "world/particles/BaseParticle.h"

class Character;

// The lasting body of a cast incantation or prayer (flags = the spell kind):
// storms that run along the floor, orbiters and stars made at the caster, the
// satellite and turret that shoot, the ghost wing, the hover blade.
class AuraFarm : public BaseParticle {
public:
    static constexpr float SWING = 1.5f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    // The nearest enemy of the owner by |dx| + |dy| below maxDist, else -1.
    static int GetCloseTarg(float maxDist, const Character& owner);
    // The kinds that live only with their caster.
    static bool NeedsCaster(int kind);

private:
    static void UpdateBlade(Particle& p, Character& c, float frameTime, float f0);
    static void Shoot(const Particle& p, Vector2 from, Vector2 vel, int kind, float life = -1);
};

// A bit of a farm: stars, orbiters, holy orbiters and the storms' bits.
class AuraFarmBit : public BaseParticle {
public:
    static constexpr int AUX_LAUNCHED = -1, AUX_STAR_FARM_TRAP = 10;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A burning bit of the fire storm; only one spawned with an owner hurts.
class WildFire : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The starfall column: stars fall toward it from above.
class StarfallFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The cone of holy light, its two runners along the ground and their bits.
class HolyConeFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class HolyConeFarmBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

class HolyConeBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

namespace farms {
void Register(BaseParticle** byId);
}
