/*
 * Copies the spawner's arguments into the record and starts its frame at half a second before the
 * base Init runs.
 */
#include "particles/StandInParticle.h"

void StandInParticle::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                           int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}
