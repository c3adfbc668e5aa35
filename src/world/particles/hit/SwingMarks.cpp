/*
 * Draws short-lived marks: a slash arc that stands still, and two kinds of streak laid along a
 * direction of travel. The Inits put the particle's life in frame, and the Draws work out opacity,
 * and partly size, from what is left of it, so changing a life also changes the look.
 */
#include "world/particles/hit/SwingMarks.h"

#include <algorithm>
#include <cmath>

#include "world/particles/FamilyCommon.h"

using namespace fx;

void Slash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = {std::fabs(traj.X), std::fabs(traj.Y)};   // a size vector of the arc
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.frame = R(0.1f, 0.2f);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Slash::Update(Particle& p, float frameTime) {
    // traj holds the arc's size here, so loc must not be moved by it; the life is counted down
    // directly.
    p.frame -= frameTime;
    if (p.frame <= 0) p.exists = false;
}

void Slash::Draw(Particle& p, float) {
    // At 0.2 left the factor is 0.5 and at 0 it is 0.6: the arc grows slightly while its opacity
    // falls to nothing.
    const Vector2 s = p.traj * (0.5f * (1.2f - p.frame));
    if (p.flags == 1) DrawCellAt(p.loc, 21, s, -p.rotation, 1, 1, 1, p.frame, true);
    else DrawCellAt(p.loc, 21, s, p.rotation, 1, 1, 1, p.frame);
}

void Woosh::Init(Particle& p, Vector2 loc, Vector2 traj, float, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.owner = owner;
    p.flags = RI(1, 5);
    p.size = R(1, 2);
    p.frame = R(0.01f, 0.2f);
    p.rotation = AngleAlong(traj);
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, p.flags, owner);
}

void Woosh::Draw(Particle& p, float) {
    // Opacity holds at 0.0625 until 0.125 of life is left, then falls to zero.
    const float a = std::min(p.frame * 2, 0.25f) * 0.25f;
    DrawCellAt(p.loc, p.flags, {p.size * 0.3f, 0.3f + (0.2f - p.frame)}, p.rotation, 1, 1, 1, a);
}

void ArrowTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.owner = owner;
    p.flags = RI(1, 5);
    p.size = R(0.1f, 0.2f);
    p.frame = R(0.1f, 0.5f);
    p.rotation = AngleAlong(traj);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, p.flags, owner);
}

void ArrowTrail::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void ArrowTrail::Draw(Particle& p, float) {
    DrawCell(p, p.flags, {10, 1}, 1, 1, 1, std::min(p.frame * 0.5f, 1.0f));
}
