#pragma once
#include "world/particles/BaseParticle.h"

// An arrow: flies under light gravity, sticks in what it strikes or glances
// off a wall tumbling. flags: 12 fire, 14 poison, 6 a glowing holy arrow.
class Arrow : public BaseParticle {
public:
    static constexpr float LIFE = 5.0f, STUCK_LIFE = 0.5f, GRAVITY = 500;
    static constexpr int FLAGS_HOLY = 6, FLAGS_FIRE = 12, FLAGS_POISON = 14;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

protected:
    virtual void Trail(const Particle& p) const;
    virtual bool Holy(const Particle& p) const { return p.flags == FLAGS_HOLY; }
};

// A crossbow bolt: an arrow with no holy kind, whose trail also comes from
// the element of the owner's crossbow.
class Bolt : public Arrow {
public:
    void Draw(Particle& p, float brite) override;

protected:
    void Trail(const Particle& p) const override;
    bool Holy(const Particle&) const override { return false; }
};
