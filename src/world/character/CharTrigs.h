#pragma once
#include <array>
#include <cstdint>

#include "content/Magic.h"
#include "content/Triggers.h"
#include "world/character/CharTrigEffects.h"
#include "platform/Types.h"

class Character;
class Frame;
class Particle;
struct Part;

// Fires the trigger points of a character's poses: pays the stamina of an
// attack, spawns hit probes, projectiles, spells and effects, adds boss parts
// and companions. Also steers an aiming player's torso.
class CharTrigs {
public:
    static constexpr float ANGLE_RANGE_MAX = 1.1f;
    // Radians within which an aimed direction may replace the drawn one.
    static constexpr float VALID_PROJ_ANGLE = 0.7f;

    Character* c = nullptr;
    CharTrigEffects effects;

    // Free-running clock in seconds, advanced by playback and wrapped below 20 pi.
    float trigDelta = 0;
    // The previous flame of a flame chain (slot in its pool), -1 none.
    int lastFlame = -1;
    float torsoAngle = 0;
    float torsoGoalAngle = 0;
    // This frame's trigger points stand on the posed skeleton (a turned torso).
    bool torsoPosed = false;

    // One-shot triggers of pose frameIdx at a keyframe's end; pDelta is the
    // trigger clock before this frame's advance.
    void UpdateTrigs(int frameIdx, float pDelta);
    // Continuous triggers while a keyframe plays: next is the pose blended
    // toward (-1 none), prog the progress through the keyframe.
    void UpdateTrigs(int frameIdx, int next, float prog, float pDelta);
    // Forgets the flame particles the triggers remembered.
    void ForgetFlames() { lastFlame = -1; }
    // The aimed direction in a y-up frame (callers negate y for world use).
    // A stick pushed past 0.7 turns the character and sets the torso goal.
    Vector2 GetSteeredSTraj();
    void UpdateTorsoAngles(float frameTime);
    // The execution blow: shakes, breaks the victim's poise, resolves the
    // probe now and cuts the execution link.
    void CheckGrabbingExe(Particle* probe);
    // straj when it lies within 0.7 rad of gTraj, else gTraj.
    static Vector2 GetValidProjTraj(Vector2 gTraj, Vector2 straj);

    // Whether a trigger id fires in the continuous or in the one-shot call.
    static bool Fires(int id, bool continuous);
    // How many times each trigger id fired, over every character, since the
    // tally was last cleared: a plain count the content census reads after a
    // play run.
    inline static std::array<uint32_t, Triggers::TOTAL_TRIGGERS> fireTally{};
    static void ClearFireTally() { fireTally.fill(0); }
    // How many spells of each magic type and kind every caster cast (paid
    // for and let go) since the tally was last cleared; counted where a cast
    // is paid, for the content census.
    inline static std::array<std::array<uint32_t, Magic::FLAGS_MAX>, Magic::TYPE_MAX> castTally{};
    static void ClearCastTally() { castTally = {}; }
    static void NoteCast(int type, int kind) {
        if (type >= 0 && type < Magic::TYPE_MAX && kind >= 0 && kind < Magic::FLAGS_MAX)
            castTally[size_t(type)][size_t(kind)]++;
    }

    // The stamina an attack trigger burns and the seconds its regeneration holds.
    struct StaminaCost {
        float cost = 0, hold = 0;
        float grip1h = 1, grip2h = 1;   // factors with active equipment
        bool weapon = false;            // a weapon attack: x 0.65
        bool Costed() const { return cost > 0; }
    };
    static StaminaCost GetStaminaCost(int id);
    // What a character pays for a trigger: equipment, grip and the stamina charm applied.
    static float GetStaminaPaid(int id, bool activeEquipment, bool twoHanding, bool staminaCharm);

    // The trigger geometry of one part: position, rotation, scale, flip, and
    // the derived directions.
    struct Geometry {
        Vector2 P;             // world position
        float r = 0;           // rotation, mirrored by the facing
        Vector2 S;             // part scaling x character scale
        bool f = false;        // the part's flip equals the facing
        float stored = 0;      // the part's rotation as stored
        Vector2 A;             // GetTrajFromFaceRot(face, r) x S.x
        Vector2 Ahat;          // A with y negated
        Vector2 u;             // unit vector of Ahat, (0, 0) for a zero A
    };
    Geometry GetGeometry(const Frame& frame, int slot, const Frame* next, float prog, int id) const;

private:
    void Run(int frameIdx, bool continuous, int next, float prog, float pDelta);
    void Fire(int id, Geometry& g, bool continuous);
    void PayStamina(int id);
    // A held character posed at P inside a wall, or hanging over nothing
    // below the holder's feet, is walked back toward the holder's last safe
    // x and stood on the ground.
    void GuardHeld(Vector2 P);
    // The hit probe of the trigger at g, in the foreground normal pool.
    int AddProbe(int id, const Geometry& g, int flags) const;
    void FireMeleeSlash(int id, Geometry& g);
    void FireProjectile(int id, const Geometry& g);
    // A player's shot uses up one piece of the ammunition after the attacking
    // hand; elemental ammunition gives its flags. Answers the shot's flags.
    int UseAmmunition(int flags);
    void FireSpell(const Geometry& g);
    void FireBlood(int id, const Geometry& g);
    // A flame chain head moving v with three fire bits, linked to the previous head.
    void FireFlame(Vector2 P, Vector2 v, int list, int headType, int flags);
    void FireFlameJet(int id, const Geometry& g);
    void FireCrash(int id, const Geometry& g);
    void FireBossPart(int id, const Geometry& g);
    void FireCompanion(int id, const Geometry& g);
    // The AI target when this character has one that still exists.
    Character* GetTarget() const;
    bool IsTrapKind() const;
    // The direction toward the AI target from `from` (its chest 60 px lower when
    // upside down), kept only within 0.7 rad of `fallback`.
    Vector2 AimAtTarget(Vector2 from, Vector2 fallback, float raise) const;
    void ClearHitList(float olderThan);
    Vector2 Steered();   // GetSteeredSTraj with y negated: a world direction
};
