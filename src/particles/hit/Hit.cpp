#include "particles/hit/Hit.h"

void Hit::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.face = traj.X > 0 ? 1 : 0;
    BaseParticle::Init(p, loc, traj, 0, rotation, flags, owner);
}

void Hit::Update(Particle& p, float frameTime) {
    // AWAITS(combat): HitManager::CheckHit(p) resolves the probe against every character
    // AWAITS(character): the owner's held charge above 0 plays "bass" past 0.8, shakes by half of it and is spent
    p.exists = false;
    BaseParticle::Update(p, frameTime);
}
