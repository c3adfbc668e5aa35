#include "world/particles/proj/Dagger.h"

#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/proj/Missile.h"

using namespace fx;

namespace {
bool Bounces(int flags) { return flags == 94 || flags == 95; }

float Aim(const Particle& p) {
    const float spin = (p.frame - 4.75f) * 30 * (p.traj.X > 0 ? -1 : 1);
    if (p.flags == 94) return spin;
    float r = BaseParticle::AngleAgainst(p.traj) - Trig::PI / 2;
    if (p.frame > 4.75f || p.aux == Missile::DEFLECTED) r += spin;
    return r;
}
}  // namespace

int Dagger::Cell(int flags) {
    switch (flags) {
    case 62: return 77;
    case 63: return 78;
    case 69: return 130;
    case 94:
    case 95: return 163;
    default: return 76;
    }
}

void Dagger::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    p.aux = Missile::FLYING;
    p.rotation = AngleAgainst(traj) - Trig::PI / 2;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void Dagger::Update(Particle& p, float frameTime) {
    if (p.aux == Missile::STUCK) {
        p.frame -= frameTime;
        if (p.frame <= 0) p.exists = false;
        return;
    }
    const bool flying = p.aux == Missile::FLYING;
    const float f0 = p.frame;
    p.traj.Y += GRAVITY * frameTime;
    const Vector2 old = p.loc;
    p.loc += p.traj * frameTime;
    p.frame -= frameTime;
    if (flying) {
        if (CharCols::TestCol(p.loc, false, 0)) {
            p.aux = Missile::DEFLECTED;
            Missile::Deflect(p, old);
        } else if (HitManager::CheckHit(p)) {
            if (Bounces(p.flags)) {
                p.aux = Missile::DEFLECTED;
                Missile::Deflect(p, old);
            } else {
                p.aux = Missile::STUCK;
                p.frame = STUCK_LIFE;
                p.rotation = AngleAgainst(p.traj) - Trig::PI / 2;
            }
        }
    }
    if (p.aux != Missile::STUCK) p.rotation = Aim(p);
    Missile::ThrowPuff(p, f0, LIFE, 4.9f);
    if (p.aux == Missile::FLYING) {
        if (FarmTick(f0, p.frame, 30))
            PM::AddParticle(PM::FORE_NORMAL, PC::BONE_DUST, p.loc, p.traj * 0.01f, R(0.1f, 0.2f), 0, 0, -1);
        if (FarmTick(f0, p.frame, 60)) {
            if (p.flags == 62 || p.flags == 69) {
                for (int i = 0; i < 2; i++) {
                    const Vector2 poisonAt = p.loc + p.traj * R(-0.01f, 0);
                    const Vector2 poisonTraj = RV(-10, 10, -200, -10);
                    const float poisonSize = R(0, 0.1f);
                    PM::AddParticle(PM::FORE_SUB, PC::POISON, poisonAt, poisonTraj, poisonSize, R(0, Trig::TWO_PI), 0,
                                    -1);
                }
            } else if (p.flags == 63) {
                Missile::ElementTrail(p, Missile::TRAIL_FIRE_SMOKE);
            }
        }
    }
    if (p.frame <= 0) p.exists = false;
}

void Dagger::Draw(Particle& p, float) {
    DrawCellAt(p.loc, Cell(p.flags), {0.6f, 0.6f}, p.rotation, 1, 1, 1, p.frame * 2, p.traj.X < 0);
}

void Flintshot::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Flintshot::Update(Particle& p, float frameTime) {
    for (int s = 0; s < 4; s++) {
        if (CharCols::TestCol(p.loc, false, 0) || HitManager::CheckHit(p)) {
            p.exists = false;
            return;
        }
        BaseParticle::Update(p, frameTime);
        if (!p.exists) return;
    }
}

void Flintshot::Draw(Particle& p, float) {
    DrawCellAt(p.loc, 0, {1, 1}, AngleAlong(p.traj), 1, 1, 1, p.frame);
}
