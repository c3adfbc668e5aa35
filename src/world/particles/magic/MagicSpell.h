#pragma once
#include "world/particles/BaseParticle.h"

// Every elemental spell that flies: one behaviour over the spell kinds in
// flags, its start, work, finish and look chosen by kind.
class MagicSpell : public BaseParticle {
public:
    static constexpr int FLAGS_BOLT = 0, FLAGS_GREAT_BOLT = 1, FLAGS_FIREBALL = 7, FLAGS_GREAT_FIREBALL = 8,
                         FLAGS_STORM = 9, FLAGS_BALL = 19, FLAGS_GREAT_BALL = 20, FLAGS_RAPID = 28,
                         FLAGS_GREAT_RAPID = 29, FLAGS_DRAGONFIRE = 30, FLAGS_FLASHFIRE = 31, FLAGS_FIRESTAR = 38,
                         FLAGS_WITCH_LASER = 41;
    static constexpr float LIFE = 3.0f, REACH = 700;

    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;

    // The nearest enemy of the owner within 700 px (|dx| + |dy| to 40 px
    // above its feet): sets traj to that offset and answers its slot; -1 and
    // traj untouched when there is none or no owner.
    static int FindTarg(Particle& p);

private:
    static void Finish(Particle& p, Vector2 old);
    static void Work(Particle& p, float f0, Vector2 old, float frameTime);
    static void ZigZag(Particle& p);
    static void FireTrail(const Particle& p, float k);
    static void Flashfire(Particle& p, float f0, float frameTime);
    static void DrawStar(const Particle& p);
};
