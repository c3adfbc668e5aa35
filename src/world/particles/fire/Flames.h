#pragma once
#include "world/particles/BaseParticle.h"

// Flames that cling to burning bodies: white-hot when young, red as they die.
class BodyFire : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A burning droplet: it falls, lands, and sheds flames (and smoke or dust)
// until it ends. A fire pot's droplet burns whoever stands in it; a grenade's
// only smokes. Not drawn: its flames are the picture.
class FlameTrail : public BaseParticle {
public:
    static constexpr int AUX_LANDED = 0, AUX_FALLING = 1;
    static constexpr float BURN_REACH = 100;
    explicit FlameTrail(bool grenado) : grenado(grenado) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    // Sets alight every character the droplet may burn.
    static void Burn(const Particle& p);
    // Chests, switches, tripwires and traps never burn.
    static bool Burnable(const Character& c);

    const bool grenado;
};

// A grenade's burst: when it ends, a glow and five sparks.
class SparkFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

class SparkGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class GlowSpark : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// A link of a breathed flame chain: a point that runs along floors and
// ceilings, hurts as it goes and draws a streak toward the link laid before
// it (its aux slot in the chain's pool) and a spinning puff.
class FlameChain : public BaseParticle {
public:
    struct Kind {
        int type;
        int pool;
        bool jet;              // buoyant, ages faster, hurts only while owned
        bool poison;           // spills poison instead of smoke and fire
        int cell0, cells;
        float unit;            // length unit of the streak
        float streakY;         // streak scale y = T x streakY
        float sr, sg, sb;      // streak colour
        float puff;            // puff factor
        float pr, pg, pb;      // puff colour
    };
    static constexpr int FACE_FIRE = 0, FACE_BLUEFIRE = 1;
    explicit constexpr FlameChain(const Kind& k) : kind(k) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The link laid before this one: the slot holds a record of the chain's type.
    const Particle* Partner(const Particle& p) const;

    const Kind kind;
};

class DragonFireBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class GolemFire : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class GolemSpark : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class BlockGlow : public BaseParticle {
public:
    static constexpr int GLOW_RED = 0, GLOW_BLUE = 1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

class SmashSpark : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace flames {
void Register(BaseParticle** byId);
}
