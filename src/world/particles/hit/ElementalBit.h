#pragma once
#include "world/particles/BaseParticle.h"

// The bits an enchanted weapon sheds along a swing, by element (flags):
// 1 fire, 2 lightning, 3 poison, 4 frost, 5 holy, 6 dark. Other kinds draw nothing.
class ElementalBit : public BaseParticle {
public:
    static constexpr int FIRE = 1, LIGHTNING = 2, POISON = 3, FROST = 4, HOLY = 5, DARK = 6;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

protected:
    // Shared start: stores, scatters by up to `offset` px and throws back
    // against the swing by `back`.
    static void Start(Particle& p, Vector2 loc, Vector2 traj, float size, int flags, int owner, float offset,
                      float back);
};

// The variant with three kinds of its own: 1 a spinning mote, 2 a hot streak, 3 a blue mote.
class TendencyBit : public ElementalBit {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// What an element leaves behind: embers rise, sparks flash, drops fall, wisps hang.
class ElementalDecay : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
