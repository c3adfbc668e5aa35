#include "world/particles/magic/SpellEffects.h"

#include <algorithm>
#include <cmath>

#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/magic/MagicSpell.h"

using namespace fx;
using MS = MagicSpell;

namespace {
bool FireKind(int k) {
    return k == MS::FLAGS_FIREBALL || k == MS::FLAGS_GREAT_FIREBALL || k == MS::FLAGS_FLASHFIRE ||
           k == MS::FLAGS_FIRESTAR;
}
}  // namespace

void MagicBuild::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = R(0.3f, 0.7f);
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void MagicBuild::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    if (FireKind(p.flags)) {
        p.traj.Y -= 200 * frameTime;
        if (p.frame < 0.3f) p.traj.Y -= 300 * frameTime;
        const float dx = 200 * frameTime;
        if (p.traj.X > 10) p.traj.X = std::max(10.0f, p.traj.X - dx);
        else if (p.traj.X < -10) p.traj.X = std::min(-10.0f, p.traj.X + dx);
        if (p.traj.Y > 0) p.traj.Y = std::max(0.0f, p.traj.Y - 300 * frameTime);
    }
    BaseParticle::Update(p, frameTime);
}

void MagicBuild::Draw(Particle& p, float) {
    switch (p.flags) {
    case MS::FLAGS_BOLT:
    case MS::FLAGS_BALL:
    case MS::FLAGS_RAPID: DrawCellAt(p.loc, 56, {p.size, p.size}, p.rotation, 1, 1, 1, p.frame * 0.5f); break;
    case MS::FLAGS_GREAT_BOLT:
    case MS::FLAGS_GREAT_BALL:
        DrawCellAt(p.loc, 56, Vector2{p.size, p.size} * 1.25f, p.rotation, 1, 1, 1, p.frame * 0.5f);
        break;
    case MS::FLAGS_FIREBALL:
    case MS::FLAGS_GREAT_FIREBALL:
    case MS::FLAGS_GREAT_RAPID:
    case MS::FLAGS_DRAGONFIRE:
    case MS::FLAGS_FLASHFIRE:
    case MS::FLAGS_FIRESTAR: {
        float w = 0.5f + (p.frame - 0.2f) * 5;
        if (p.frame > 0.3f) w = 1;
        else if (p.frame < 0.2f) w = 0.5f;
        DrawCellAt(p.loc, 5, Vector2{w, 1} * p.size, p.frame * p.rotation, 1, 1, 1, p.frame * 2);
        break;
    }
    default: break;
    }
    const float depth = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    AddLight(p.loc, 0, 0.05f, 0.05f, 0.05f, depth * p.frame * 4);
    AddLight(p.loc, 1, 0.02f, 0.02f, 0.02f, depth * p.frame * 2);
}

void BloodBuild::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = R(0.3f, 0.7f);
    p.aux = RI(145, 151);
    p.rDir = R(-2, 2);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BloodBuild::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void BloodBuild::Draw(Particle& p, float) {
    const float s = p.size * R(1.8f, 2);
    DrawCellAt(p.loc, p.aux, {s, s}, p.rotation, 0.5f, 1, R(0.5f, 1), p.frame * 10);
}

void MagicSpray::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    if (flags == MS::FLAGS_FLASHFIRE) rotation = WrapAngle(rotation);   // it flies along it
    Keep(p, loc, traj, size, rotation, flags, owner);
    if (flags == MS::FLAGS_FLASHFIRE) {
        p.frame = R(0.1f, 0.25f);
        p.size = R(1000, 1500);   // its speed
        // It turns the short way from its rotation to the angle given in `size`.
        p.rDir = WrapAngle(size - rotation) / p.frame;
        p.traj = Dir(rotation) * p.size;
        p.loc += p.traj * 0.01f;
        p.aux = RI(5, 9);
    } else {
        p.frame = R(0.3f, 0.7f);
    }
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void MagicSpray::Update(Particle& p, float frameTime) {
    BaseParticle::Update(p, frameTime);
    if (p.flags != MS::FLAGS_FLASHFIRE) return;
    p.rotation += p.rDir * frameTime;
    p.traj = Dir(p.rotation) * p.size;
}

void MagicSpray::Draw(Particle& p, float) {
    if (p.flags != MS::FLAGS_FLASHFIRE) return;
    DrawCellAt(p.loc, p.aux, {1 + (0.5f - p.frame) * 2, 0.45f}, AngleAlong(p.traj), 1, 1, 1, p.frame);
}

void BloodMagicTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                           int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = R(0.4f, 0.5f);
    if (Coin()) p.rotation += Trig::PI;
    p.rDir = R(-1, 1);
    p.aux = RI(41, 50);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void BloodMagicTrail::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void BloodMagicTrail::Draw(Particle& p, float) {
    const float b = R(0.5f, 1);
    if (p.flags == 1)
        DrawCellAt(p.loc, p.aux, {1.5f, std::min((0.5f - p.frame) * 5, 0.8f)}, p.rotation, 0.5f, 1, b, p.frame * 5);
    else
        DrawCellAt(p.loc, p.aux, {R(0.5f, 0.6f), R(0.5f, 1) * p.size}, p.rotation, 0.5f, 1, b, p.frame * 10);
}

void SpellBlade::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, R(0, Trig::TWO_PI), flags, owner);
    p.frame = LIFE;
    p.aux = RI(5, 9);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void SpellBlade::Update(Particle& p, float frameTime) {
    if (p.traj.Y < -50) p.traj.Y += 1500 * frameTime;
    BaseParticle::Update(p, frameTime);
}

void SpellBlade::Draw(Particle& p, float) {
    const Vector2 o = Dir(p.rotation) * (p.frame - 0.125f);
    const float b = 8 * (p.frame <= 0.125f ? p.frame : 0.25f - p.frame);
    DrawCellAt(p.loc + o * 2400, 0, {1, 0.1f}, p.rotation, 1, 1, 1, b);
    if (b - 0.5f > 0) DrawCellAt(p.loc + o * 1200, p.aux, {1, 0.2f}, p.rotation, 1, 1, 1, (b - 0.5f) * 2);
}
