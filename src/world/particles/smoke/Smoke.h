#pragma once
#include "world/particles/BaseParticle.h"

// A puff of smoke that rises, slows and fades while it slowly turns; in the
// subtractive pools the same puff darkens the scene.
class Smoke : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The soft puffs of the world (dust, bone dust, wisps, poison haze, breath,
// the smoke and dust of broken things): one behaviour over a row of the table.
class Puff : public BaseParticle {
public:
    // When the life passes `at`, the velocity and the spin are multiplied.
    struct Slow {
        float at, v, spin;
    };
    enum Scale { SCALE_GROW, SCALE_POISON, SCALE_BREATH, SCALE_SWELL, SCALE_SHRINK };
    enum Shade { SHADE_FIXED, SHADE_POISON, SHADE_BREATH };
    struct Kind {
        float life0, life1;
        int cell0, cells;
        float spin;            // spin random -spin..spin
        bool trim;
        bool randomRotation;
        float brakeRise;       // below 0.5 s a rise faster than 50 px/s slows by this (px/s²)
        float gravity;
        Slow slow[3];          // at 0 = unused
        int tick;              // on each tick of `tick` the velocity is multiplied by tickMul (0 = none)
        float tickMul;
        Scale scale;
        Shade shade;
        float r, g, b, alpha;  // colour; alpha = frame x alpha
        bool fadeIn;           // x (1.5 - frame) x 2 while above 1 s
    };
    explicit constexpr Puff(const Kind& k) : kind(k) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    const Kind kind;
};

// A flake of ash that jitters up and to the right and turns over once a second.
class Ash : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A curl of candle smoke: a streak along its flight that grows from nothing,
// then a turning puff.
class Candle : public BaseParticle {
public:
    static constexpr float LIFE = 0.5f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// An invisible sweep along a floor that throws up dust, highest where it starts.
class DustFarm : public BaseParticle {
public:
    struct Kind {
        int pool;
        bool slide;   // the dust drifts with a tenth of the sweep and rises less
    };
    static constexpr int SUB_STEPS = 4;
    explicit constexpr DustFarm(const Kind& k) : kind(k) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;

    const Kind kind;
};

// A fragment of a broken prop (its material rides in aux) or of rotting wood:
// it tumbles, bounces with the sound of its material and settles flat.
class Rubble : public BaseParticle {
public:
    static constexpr int MAT_WOOD = 0, MAT_JUNK = 1, MAT_POT = 2, MAT_ROCK = 3;
    static constexpr float GRAVITY = 1000, REST_SPEED = 300, LIE_SPEED = 40;
    explicit constexpr Rubble(bool rotWood) : rotWood(rotWood) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The sound of a material, or nullptr for none.
    static const char* MaterialSound(int material);
    // The rotation a resting piece turns toward in one step of dt.
    static float LieDown(float rotation, float dt);

    const bool rotWood;
};

// The rolling stone of a boulder trap: it crushes what it rolls into, rolls
// down slopes, and stops and fades against a wall.
class Boulder : public BaseParticle {
public:
    static constexpr float RADIUS = 110, LIFE = 30, GRAVITY = 2500, SLOPE_PUSH = 200, LOUD_SPEED = 300;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A wind streak that flies along its velocity at double speed.
class AirWoosh : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A wind streak that stays and turns at the rate of its x velocity.
class RotatairWoosh : public AirWoosh {
public:
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace smoke {
void Register(BaseParticle** byId);
}
