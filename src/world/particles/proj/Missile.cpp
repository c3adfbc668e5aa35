#include "world/particles/proj/Missile.h"

#include "world/particles/FamilyCommon.h"

using namespace fx;

void Missile::ThrowPuff(const Particle& p, float f0, float life, float until) {
    if (p.frame > until && BaseParticle::FarmTick(f0, p.frame, 60))
        PM::AddParticle(PM::FORE_NORMAL, PC::BONE_DUST, p.loc, p.traj * 0.01f, R(0.5f, 1) * (life - p.frame) * 10, 0,
                        0, -1);
}

void Missile::ElementTrail(const Particle& p, int trail) {
    auto pair = [&](int list, int type, float s0, float s1, int flags) {
        for (int i = 0; i < 2; i++) {
            const Vector2 trailAt = p.loc + p.traj * R(0, 0.05f);
            const Vector2 trailTraj = p.traj * 0.025f + RV(-10, 10, -80, 0);
            PM::AddParticle(list, type, trailAt, trailTraj, R(s0, s1), 0, flags, -1);
        }
    };
    switch (trail) {
    case TRAIL_FIRE: pair(PM::FORE_ADD, PC::FIRE, 0.1f, 0.25f, 0); break;
    case TRAIL_FIRE_SMOKE: {
        pair(PM::FORE_ADD, PC::FIRE, 0.1f, 0.25f, 0);
        const Vector2 smokeTraj = RV(-10, 100, -300, 0);
        const float smokeSize = R(0.1f, 0.3f);
        PM::AddParticle(PM::BACK_SUB, PC::SMOKE, p.loc, smokeTraj, smokeSize, R(-1, 1), 0, -1);
        break;
    }
    case TRAIL_POISON: pair(PM::FORE_SUB, PC::POISON, 0.05f, 0.125f, 0); break;
    case TRAIL_HOLY: {
        for (int i = 0; i < 2; i++) {
            const Vector2 trailAt = p.loc + p.traj * R(0, 0.05f);
            const Vector2 trailTraj = p.traj * 0.025f + RV(-10, 10, -80, 0);
            PM::AddParticle(PM::FORE_ADD, PC::ELEMENTAL_DECAY, trailAt, trailTraj, R(0.05f, 0.125f) * 5, 0, 5, -1);
        }
        break;
    }
    default: break;
    }
}

void Missile::Deflect(Particle& p, Vector2 old) {
    p.loc = old;
    p.traj.X *= R(-0.1f, 0.01f);
    p.traj.Y = R(-600, -300);
}
