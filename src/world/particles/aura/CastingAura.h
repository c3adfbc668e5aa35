#pragma once
#include "world/particles/BaseParticle.h"

class Character;
class Player;

// The aura of a chanted incantation (flags = the spell kind; 7 a monster's
// special charge): it follows the caster, and at its cast moment charges the
// chant's cost and makes the spell.
class MagicAura : public BaseParticle {
public:
    static constexpr float LIFE = 2, SPECIAL_LIFE = 4, FOLLOW_ABOVE = 1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    // The life left at which a kind is cast.
    static float CastMoment(int kind);
    // Ends every live aura farm of that kind and caster in the front additive pool.
    static void ClearFarm(int flag, int owner);
    // The chant's charge: stamina and capped stamina by the caster's weight share.
    static float CapShare(float cost, float weightShare) { return cost * (weightShare * 0.65f + 0.35f) / 2; }

private:
    static void Cast(Particle& p, Character& c);
    static void CastMonster(Particle& p, Character& c);
    static void BoltFan(Character& c);
};

// The aura of a prayer (flags = the prayer kind, or a bell: 66 return, 91 co-op).
class HealAura : public BaseParticle {
public:
    static constexpr int AUX_NORMAL = 0;
    static constexpr int BELL_RETURN = 66, BELL_COOP = 91;
    static constexpr float LIFE = 2, FOLLOW_ABOVE = 0.7f, PARTNER_REACH = 300;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    static float CastMoment(int kind) { return kind == 9 || kind == 10 ? 1.65f : 1.0f; }
    static float CapShare(float cost, float weightShare) { return cost * ((1 - weightShare) * 0.5f + 0.5f) / 2; }
    // The co-op partner's character within reach of the aura, else nullptr.
    static Character* Partner(const Particle& p, const Character& caster);
    // A buff of the scaled heal (unless buff is -1) and the wound mended by the scaled amount.
    static void DoHeal(Character& c, const Character& caster, int buff, float hp, float wound);
    static void CastPrayer(Particle& p, Character& c);
};

// A rising streak of a chant's flame (aux = the spell kind).
class SpellFire : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// A mote of a chant's smoke (aux = the spell kind).
class SpellSmoke : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace auras {
void Register(BaseParticle** byId);
}
