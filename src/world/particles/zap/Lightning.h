#pragma once
#include "world/particles/BaseParticle.h"

// A spark that bounces off the map and skitters as it dies.
class Spark : public BaseParticle {
public:
    static constexpr float GRAVITY = 2500, BOUNCE = -0.9f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A bolt sprite that flickers for a tenth of a second (aux 1: dimmer).
class Zap : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class ZapArc : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A small crackling orb that can hurt once, in its first 0.2 s.
class NovaSource : public BaseParticle {
public:
    static constexpr float LIFE = 0.5f, HURTS_ABOVE = 0.3f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static void DrawOrb(const Particle& p, float alphaScale, float coreAlpha);
};

class NovaBlast : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class NovaBolt : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class LitBallZap : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A slow orb that bursts into a fan of sparks and two ground waves, which
// carry its damage.
class BlueNova : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static void Explode(Particle& p);
};

// The blue nova's smoke: a bright copy (grounded) flashes a fork once, at
// the moment its size holds; a dark copy darkens the scene.
class BlueNovaTrail : public BaseParticle {
public:
    explicit BlueNovaTrail(bool explode) : explode(explode) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    const bool explode;
};

class BlueZapBuild : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A bolt that flies until it strikes something; on a wall it sticks and is a
// mine for 3 to 5 s that hurts until its last half second.
class BlueZapZap : public BaseParticle {
public:
    static constexpr int AUX_SHOOT = 0, AUX_MINE = 1;
    static constexpr int TRAIL_BLUE_ZAP = 99;
    static constexpr float LIFE = 2, MINE_MIN = 3, MINE_MAX = 5, MINE_HARMLESS = 0.5f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace lightning {
void Register(BaseParticle** byId);
}
