#pragma once
#include "world/particles/BaseParticle.h"

class Character;

// A poison cloud: drifts, slows, and poisons every enemy of its thrower
// within 200 px ten times a second (half strength from a player).
class PoisonBarf : public BaseParticle {
public:
    static constexpr float LIFE = 3.0f, REACH = 200;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The gas a gas pot leaves: it lobs two more pots, at 2 and at 1 s left.
class PotsAuxGas : public BaseParticle {
public:
    static constexpr float LIFE = 3.0f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A fire (aux 0) or lightning (aux 1) spirit freed by a monster's fire pot.
class PotsFireChasers : public BaseParticle {
public:
    static constexpr float LIFE = 5.0f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
