#pragma once
#include "world/particles/BaseParticle.h"

// An invisible runner along the floor that raises a damaging bit at each
// tick of 60, snapping to the ground beneath it: the wave of a heavy blow.
// The five farms differ only in their row of numbers.
class SmashFarm : public BaseParticle {
public:
    struct Row {
        float life, speed;
        int subSteps;
        bool stops;   // a sub-step returns once the farm has died
        float quake;
        int bit;      // catalog id of the bit it raises
        float dustK;
    };
    explicit SmashFarm(const Row& row) : row(row) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;

    const Row row;
};

class MegaSmashFarm : public SmashFarm {
public:
    MegaSmashFarm();
};
class MegaSmashFarmShort : public SmashFarm {
public:
    MegaSmashFarmShort();
};
class TailSmashFarm : public SmashFarm {
public:
    TailSmashFarm();
};
class MegaSmashFarmFast : public SmashFarm {
public:
    MegaSmashFarmFast();
};
class MegaSmashFarmTall : public SmashFarm {
public:
    MegaSmashFarmTall();
};

// The rising, damaging column a smash farm raises. It ends in the update in
// which it hits, and stops testing once 0.08 s of life is left.
class MegaSmashBit : public BaseParticle {
public:
    static constexpr float LIFE = 0.2f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

protected:
    static void Start(Particle& p, Vector2 loc, Vector2 traj, int flags, int owner);
    // One step: spin, the hit window, the base update and the dust.
    void Step(Particle& p, float frameTime);
};

// The tall farm's bit: no sparks, two sub-steps, a taller thinner column.
class FastMegaSmashBit : public MegaSmashBit {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
