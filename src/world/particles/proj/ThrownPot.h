#pragma once
#include "world/particles/BaseParticle.h"

// A pot or bomb thrown in a spinning arc under heavy gravity that breaks on
// impact. Each member gives its cell, when it breaks (a wall only, or also a
// body), its sound and what it leaves.
class ThrownPot : public BaseParticle {
public:
    static constexpr float LIFE = 5.0f, GRAVITY = 2500;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    // Spin sign of a throw: +2 thrown right, -2 thrown left (reversed for the hook and lava).
    static float SpinSign(Vector2 traj, bool reversed) { return (traj.X >= 0) != reversed ? 2.0f : -2.0f; }

protected:
    virtual int Cell(const Particle&) const = 0;
    virtual float Scale() const { return 0.4f; }
    virtual bool BreaksOnBodies() const { return true; }
    virtual const char* Cue() const { return "firepot"; }
    // What the pot leaves: `old` is where it was before this update's move.
    virtual void Break(Particle& p, Vector2 old) const = 0;
    // The splash velocity of the water and blood pots.
    static Vector2 Splash(const Particle& p);
};

class Firepot : public ThrownPot {
protected:
    int Cell(const Particle&) const override { return 70; }
    void Break(Particle& p, Vector2 old) const override;
};
class Waterpot : public ThrownPot {
protected:
    int Cell(const Particle&) const override { return 91; }
    const char* Cue() const override { return "waterpot"; }
    void Break(Particle& p, Vector2 old) const override;
};
class BloodPot : public ThrownPot {
protected:
    int Cell(const Particle&) const override { return 162; }
    const char* Cue() const override { return "waterpot"; }
    void Break(Particle& p, Vector2 old) const override;
};
// A monster's pot of fire (aux 0) or lightning (aux 1) that frees a chaser.
class PotsFire : public ThrownPot {
protected:
    int Cell(const Particle& p) const override { return p.aux == 1 ? 158 : 99; }
    bool BreaksOnBodies() const override { return false; }
    void Break(Particle& p, Vector2 old) const override;
};
// A monster's poison pot: a blob (while fewer than ten live), goo and a cloud.
class PotsPoison : public ThrownPot {
public:
    static constexpr int MAX_BLOBS = 10;
    static int LiveOfKind(const char* kind);

protected:
    int Cell(const Particle&) const override { return 98; }
    bool BreaksOnBodies() const override { return false; }
    void Break(Particle& p, Vector2 old) const override;
};
// A monster's gas pot: it leaves a gas that lobs more pots.
class PotsAux : public ThrownPot {
protected:
    int Cell(const Particle&) const override { return 100; }
    bool BreaksOnBodies() const override { return false; }
    void Break(Particle& p, Vector2 old) const override;
};
// An egg that hatches a "betus" in a poison cloud.
class Egg : public ThrownPot {
protected:
    int Cell(const Particle&) const override { return 120; }
    float Scale() const override { return 0.5f; }
    void Break(Particle& p, Vector2 old) const override;
};
