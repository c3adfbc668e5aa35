#pragma once
#include "world/particles/BaseParticle.h"

class Character;

// The casters' shared bolt. Its variant (aux) picks its speed, its homing and
// its look; face holds the homing target's character index, or -1.
class SorcerorBolt : public BaseParticle {
public:
    static constexpr int AUX_SORCERY = 0, AUX_WITCH = 1, AUX_ZAP = 2, AUX_GRIFF = 3, AUX_WITCH_RAPID = 4,
                         AUX_HOLY = 5, AUX_GHOST = 6, AUX_STONE = 7, AUX_NAME = 8, AUX_WITCH_LASER = 9;
    static constexpr float LIFE = 2;
    // A player's bolt looks for monsters closer than this (squared px).
    static constexpr float SEEK_SQ = 2e6f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The flight speed and the homing gain of a variant at a given life left.
    static float Speed(int variant, float frame);
    static float Gain(int variant, float frame);
    static bool Homes(int variant) { return variant != AUX_GRIFF && variant != AUX_WITCH_RAPID && variant != AUX_GHOST; }
    // The homing target when the index names a live character, else nullptr.
    static Character* Target(const Particle& p);
};

// The smoke a bolt, a rune or a caster's warp leaves; aux is the variant of
// what made it (99 the blue zap), owner the caster whose warp stretches it.
class SorcerorTrail : public BaseParticle {
public:
    static constexpr int AUX_BLUE_ZAP = 99;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // How far the owner's warp stretches the trail: 0 for none or no owner.
    static float WarpStretch(const Particle& p);
};

// The sorcerer's warp: ground runes rise at its destination in its last second.
class Sorcerory : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class SorceryRune : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class SorceryRuneBolt : public BaseParticle {
public:
    static constexpr int SUB_STEPS = 6;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A charged beam's gathering glow: bits stream into it from all around.
class BuildGlow : public BaseParticle {
public:
    static constexpr int AUX_NORMAL = 0, AUX_GRIFF_GLOW = 1;
    static constexpr float LIFE = 3.15f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// flags: the partner glow's slot in the fore additive pool, or -1.
class BuildGlowBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class BuildGlowBlast : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A warning line that erupts in flame at 1 s left, hurting whoever stands on
// one of its twenty sample points at that moment.
class FlameBladeTrap : public BaseParticle {
public:
    static constexpr float ERUPT = 1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class PriestTrapFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A holy trap that ages at 0.6 speed, arms once its clock passes 4 s and
// disarms after one hit (aux 1 armed).
class PriestTrap : public BaseParticle {
public:
    static constexpr float LIFE = 5, CLOCK = 0.6f, ARMS_BELOW = 4;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class CloakBladeFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A blade that thrusts up out of the ground between 2 and 1.9 s left.
class CloakBlade : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace sorcery {
void Register(BaseParticle** byId);
}
