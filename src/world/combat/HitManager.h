#pragma once
#include <array>

#include "platform/Types.h"

class Character;
class Particle;

// Where every damaging particle meets the characters: teams and shrines,
// boss arenas, the shape of the blow, the ten-channel damage vector, the
// blade share, executions, block and parry, poise and staggers, launches,
// damage per channel with its damage over time, thorns, grabs, hit-stop,
// leech, kills and gibs; and what a landed blow shows and sounds like.
// Not re-entrant: `hVal` is the one damage vector of the hit being resolved.
class HitManager {
public:
    static constexpr int BIG_HIT_NONE = 0, BIG_HIT_UPPER = 1, BIG_HIT_KICK = 2, BIG_HIT_BLAST = 3,
                         BIG_HIT_GREATSWORD = 4, BIG_HIT_TRAMPLE = 5, BIG_HIT_LIFTER = 6, BIG_HIT_MEGALIFTER = 7,
                         BIG_HIT_SLAM = 8, BIG_HIT_SPINBLAST = 9, BIG_HIT_TORTURETREE = 10;
    // Arc directions.
    static constexpr int HIT_SLASH_UP = 0, HIT_SLASH_DOWN = 1;
    // Blood kinds of the arcs.
    static constexpr int BLOOD_DUST = 0, BLOOD_DUST_QUIET = 1, BLOOD_RED = 3, BLOOD_GOO = 6, BLOOD_STONE = 9;
    // Gib kinds.
    static constexpr int TYPE_GIBBED = 0, TYPE_DECAPPED = 1, TYPE_GROUND_GIBBED = 2, TYPE_GROUND_DECAPPED = 3;

    static constexpr int TOTAL_CHANNELS = 10;
    inline static std::array<float, TOTAL_CHANNELS> hVal{};

    // Resolves the particle against every character: true when at least one
    // was hit (damaged, blocked or parried) and the last such outcome was not
    // a reflection.
    static bool CheckHit(Particle& p);
    // Whether owner may not harm c.
    static bool GetSameTeam(const Character& c, const Character& owner);
    static bool GetSameTeam(const Character& c, const Character& owner, bool attack) {
        (void)attack;
        return GetSameTeam(c, owner);
    }

    // The launch a blow gives a staggered target.
    static int GetBigHit(const Particle& p);
    // The part of a blow's physical damage that is bladed, before the weapon's special.
    static float GetBladeShare(const Particle& p);
    // Probe trigger tables.
    static bool IsParryProof(int trigger);
    static bool IsSwingTrigger(int trigger);
    static float GetGuardFactor(int trigger);
    static bool NeedsBloodyToGib(int trigger);
    static bool MayBehead(int trigger);
    // Whether a body may burst here (never on map layers 6 and 7).
    static bool GibAllowedAt(Vector2 loc);

    // Effects.
    static void AddArc(Vector2 loc, Vector2 traj, float rotation, int owner, int type, int flags);
    static void MakeBloodsplosion(Vector2 location, Character* c, Character* other);
    static void MakeBloodSplash(const Character& c, const Particle& p);

    // Back to the start state.
    static void Reset() { hVal.fill(0); }

private:
    enum class Outcome { Hit, Reflected };
    static bool BossHittable(const Character& boss);
    static Outcome Resolve(Particle& p, Character& c, Character& owner);
    static void Damage(Character& c, const Particle& p, Character* owner, bool block);
    static void Launch(Character& c, const Particle& p, Character* owner, int bigHit);
    static void Kill(Character& c, const Particle& p, Character& owner, float hpBefore, bool corpseFalling);
    static void HitEffects(Character& c, const Particle& p, Character& owner, bool blocked, bool parried, float f);
    static void PropsAlongBlow(const Particle& p, const Character& owner);
};
