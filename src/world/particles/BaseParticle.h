#pragma once
#include "world/particles/Particle.h"
#include "platform/Types.h"

class Character;

// A particle behaviour: one shared, stateless object per catalog id that
// acts on the record it is given. The base moves and ages the record and
// draws nothing. The static helpers are the idioms every family shares.
class BaseParticle {
public:
    virtual ~BaseParticle() = default;

    // Stores what the behaviour uses, then makes the record live (the base sets exists only).
    virtual void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner);
    // Moves by traj, ages by the step, and ends the record when its life is out.
    virtual void Update(Particle& p, float frameTime);
    virtual void Draw(Particle& p, float brite);

    // A crowded pool clears faster: one more frame of age above 100 at the
    // mark of the particle's pool, two more above 200.
    static void TrimFrame(Particle& p);

    // True when a farm of tick n crosses a 1/n s step of its own clock
    // between f0 (its life before the base update) and f1 (after).
    static bool FarmTick(float f0, float f1, int n);

    // The angle whose (cos, sin) points along v: the direction of flight for a velocity.
    static float AngleAlong(Vector2 v);
    // The angle that points back against v (the convention of Trig::GetAngle(0, v)).
    static float AngleAgainst(Vector2 v);
    // v scaled to length 1; (0, 0) for a zero or not-a-number vector.
    static Vector2 Unit(Vector2 v);

    // The owning character when the record names a live slot, else nullptr.
    static Character* GetOwner(const Particle& p);
    // A partner particle in a pool: nullptr unless the slot is in range, live
    // and of the expected type.
    static Particle* GetPartner(int list, int idx, int type);

    // One cell of the "sprites" sheet at the particle's place on the play
    // plane, scaled by scale x the plane's depth x p.size, turned by p.rotation.
    static void DrawCell(const Particle& p, int cell, Vector2 scale, float r, float g, float b, float a,
                         bool flipped = false);
    // One cell of the "sprites" sheet at a world point on the play plane,
    // scaled by scale x the plane's depth only.
    static void DrawCellAt(Vector2 loc, int cell, Vector2 scale, float rotation, float r, float g, float b, float a,
                           bool flipped = false);

    // The unit vector at an angle: (cos a, sin a).
    static Vector2 Dir(float angle);
    // A random vector within +-r on both axes.
    static Vector2 Spread(float r);
    // Adds a light of the glow manager at the particle's screen position.
    static void AddLight(Vector2 loc, int list, float r, float g, float b, float size);
};
