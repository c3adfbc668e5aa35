#pragma once
#include "world/particles/BaseParticle.h"

// An invisible sweep over a blow: it walks an ellipse of half-axes traj x 100
// px and sprays gore of its kind (face) along the curve, in front of the body
// or behind it as aux says.
class BloodArc : public BaseParticle {
public:
    static constexpr int AUX_BACK_TO_FRONT = 0, AUX_FRONT_TO_BACK = 1;
    static constexpr float LIFE = 0.12f;
    static constexpr float HALF = 0.06f;

    struct Pace {
        int subSteps;
        float clock;   // the arc's clock per step of the game's
        int tick;      // it acts when the tick of 1/tick s changes
    };
    static Pace PaceOf(int kind);
    // The point of the curve at `frame` and the angle its spray turns from.
    static void PointAt(const Particle& p, float frame, bool jitter, Vector2& at, float& angle);
    static bool InFront(const Particle& p) {
        return (p.aux == AUX_BACK_TO_FRONT && p.frame < HALF) || (p.aux == AUX_FRONT_TO_BACK && p.frame >= HALF);
    }

    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;

private:
    static void Act(Particle& p, float frameTime, float clock);
};

// Drops, globs and sprays: one behaviour over a row of the table below.
class Drop : public BaseParticle {
public:
    enum Shape { SHAPE_DROP, SHAPE_GLOB, SHAPE_SPRAY };
    enum Colour { COLOUR_FIXED, COLOUR_METAL, COLOUR_SPRAY };
    struct Kind {
        Shape shape;
        bool trim;
        int stain;            // MapBlood kind, 0 none
        int cell0, cells;     // first cell and how many
        float life0, life1;
        float scale;          // draw scale before the refraction ramp
        bool refractRamp;     // scale x min((0.6 - frame) x 3, 1)
        Colour colour;
        float r, g, b;        // COLOUR_FIXED; COLOUR_SPRAY: aux 0 (r, g, b), aux 1 (r1, g1, b1)
        float r1, g1, b1;
        float alpha;          // alpha = frame x alpha (sprays: min(frame x 5, 0.6))
    };
    static constexpr float BRAKE_RISE = -50, BRAKE = 1500, GRAVITY = 500, LATE_GRAVITY = 1000;
    static constexpr float LATE = 0.2f, SPRAY_SPIN_AT = 0.3f, STAIN_CHANCE = 0.01f, SPATTER_CHANCE = 0.65f;

    explicit constexpr Drop(const Kind& k) : kind(k) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    const Kind kind;
};

// A bit of a burst head: it falls, slows, and fades twice as fast at the end.
class BrainBit : public BaseParticle {
public:
    static constexpr int FACE_RED = 1;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A link of the streak behind a flying gib: it draws the segment to the
// previous link, whose slot its aux holds (-1 none).
class BloodTrail : public BaseParticle {
public:
    static constexpr float LIFE = 0.3f, GRAVITY = 1200, PARTNER_MIN = 0.05f;
    BloodTrail(int partnerList, bool demon) : list(partnerList), demon(demon) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The previous link when it may lend its place: same type, more than 0.05 s left.
    const Particle* Partner(const Particle& p) const;

    const int list;
    const bool demon;
};

// The gore members of the catalog, by id.
namespace gore {
void Register(BaseParticle** byId);
}
