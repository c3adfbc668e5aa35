/*
 * Starts a puff with a random life, cell and spin, brakes its vertical speed late in life, and
 * draws it larger and fainter as its frame value falls.
 */
#include "particles/smoke/Smoke.h"

#include <algorithm>

#include "core/Rand.h"

void Smoke::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = Rand::GetRandomFloat(0.4f, 0.8f);
    p.flags = Rand::GetRandomInt(41, 50);   // one of the smoke cells
    p.rDir = Rand::GetRandomFloat(-2, 2);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Smoke::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    // With 0.02 s frames a climb of -200 becomes -170, and the clamp stops at -50 without
    // overshooting.
    if (p.frame < 0.5f) {
        // An old puff loses its climb (or its fall) down to 50 px/s.
        if (p.traj.Y < -50)
            p.traj.Y = std::min(-50.f, p.traj.Y + 1500 * frameTime);
        else if (p.traj.Y > 50)
            p.traj.Y = std::max(50.f, p.traj.Y - 1500 * frameTime);
    }
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void Smoke::Draw(Particle& p, float) {
    Particle puff = p;
    puff.size = 1;
    // At frame 0.8 this adds 0.02 to the size, at 0 it adds 0.1.
    const float s = p.size + (1 - p.frame) * 0.1f;
    DrawCell(puff, p.flags, {s, s}, 1, 1, 1, p.frame * 2);
}
