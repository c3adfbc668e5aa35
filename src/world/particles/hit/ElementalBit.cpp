/*
 * Makes the small coloured particles of elemental hits. In all three classes flags picks the kind;
 * Init rolls random values once into fields such as aux, rDir and frame, and Update and Draw read
 * them back, so the meaning of rDir depends on the kind. TendencyBit shares Start and Update with
 * ElementalBit but reads flags as kinds of its own. Draw bases opacity on frame.
 */
#include "world/particles/hit/ElementalBit.h"

#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {
struct BitLook {
    Vector2 scale;
    float r, g, b;
};
// By element 1 to 6; the cell is chosen at Init (lightning anew each frame).
constexpr BitLook BIT_LOOK[7] = {
    {{0, 0}, 0, 0, 0},
    {{2 * 0.05f, 0.05f}, 1, 1, 1},
    {{2 * 0.05f, 0.05f}, 1, 1, 1},
    {{0.125f, 0.125f}, 0.35f, 0.9f, 0.2f},
    {{0.125f, 0.125f}, 1, 1, 1},
    {{2 * 0.1f, 0.1f}, 1, 0.9f, 0.8f},
    {{2 * 0.1f, 0.1f}, 0.9f, 1, 0.8f},
};
// Guards the index into BIT_LOOK, whose entry 0 is a blank filler; a kind of 7 or -1 would read
// outside the table.
bool Known(int kind) { return kind >= 1 && kind <= 6; }
}  // namespace

void ElementalBit::Start(Particle& p, Vector2 loc, Vector2 traj, float size, int flags, int owner, float offset,
                         float back) {
    p.flags = flags;
    p.owner = owner;
    // A random share of a hundred times the size asked for: 0.5 gives 0 to 50.
    p.size = size * 100 * R(0, 1);
    p.loc = loc + RV(-offset, offset, -offset, offset);
    p.traj = traj * -back;
    p.rotation = 0;
    p.frame = R(0.1f, 0.2f);
}

void ElementalBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, flags, owner, 10, 10);
    p.rotation = rotation;
    switch (flags) {
    case FIRE: p.aux = RI(5, 9); break;
    case LIGHTNING: p.aux = RI(56, 59); break;
    default: p.aux = RI(1, 5); break;
    }
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void ElementalBit::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    BaseParticle::Update(p, frameTime);
}

void ElementalBit::Draw(Particle& p, float) {
    if (!Known(p.flags)) return;
    const BitLook& l = BIT_LOOK[p.flags];
    const int cell = p.flags == LIGHTNING ? RI(56, 59) : p.aux;
    DrawCell(p, cell, l.scale, l.r, l.g, l.b, p.frame);
}

void TendencyBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    // ElementalBit::Init would pick cells by element, but here 2 means a streak, thrown back five
    // times as hard as the others.
    Start(p, loc, traj, size, flags, owner, 20, flags == 2 ? 50 : 10);
    p.rotation = rotation;
    p.aux = RI(1, 5);
    p.rDir = 0;
    if (flags == 1) {
        p.frame *= 2;
        p.rDir = R(-1, 1) * 10;
    } else if (flags == 2) {
        p.frame *= 0.5f;
        p.rDir = R(0, 1);   // the streak's colour
    }
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void TendencyBit::Update(Particle& p, float frameTime) {
    // Kind 2 keeps its colour in rDir, so the spin must stay limited to kind 1.
    if (p.flags == 1) p.rotation += p.rDir * frameTime;
    ElementalBit::Update(p, frameTime);
}

void TendencyBit::Draw(Particle& p, float) {
    switch (p.flags) {
    case 1: DrawCell(p, p.aux, {0.125f, 0.125f}, 0.35f, 0.5f, 0.2f, p.frame); break;
    case 2:
        // The streak grows while it fades: frame 0.1 gives a scale factor of 0.55 and opacity 0.5,
        // and near 0 the factor is almost 0.6. rDir sets green, from red at 0 to yellow at 1.
        DrawCellAt(p.loc, 0, Vector2{1, 0.1f} * (0.5f * (1.2f - p.frame)), p.rotation, 1, p.rDir, p.rDir * 0.1f,
                   p.frame * 5);
        break;
    case 3: DrawCell(p, p.aux, {0.125f, 0.125f}, 0.25f, 0.5f, 1, p.frame); break;
    default: break;
    }
}

void ElementalDecay::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.flags = flags;
    p.owner = owner;
    p.rotation = rotation;
    p.frame = R(0.4f, 0.6f);
    p.rDir = 0;
    p.size = 0;
    p.aux = 1;
    switch (flags) {
    case 1:
        p.rDir = R(-10, 10);
        // Negative Y is up, so an ember starts level or rising and Update speeds the climb.
        p.traj.Y = R(-100, 0);
        p.aux = RI(5, 9);
        p.size = R(0, 4);
        break;
    case 2:
        p.aux = RI(0, 4);   // the fork choice
        p.size = R(0, 4);
        p.rotation = R(0, 6.28f);
        p.rDir = R(-1, 1);
        break;
    case 3:
    case 4:
        p.size = R(0, 2);
        p.rotation = R(0, Trig::TWO_PI);
        p.rDir = R(-5, 5);
        break;
    case 5:
    case 6:
        p.aux = RI(41, 50);
        p.size = R(0, 2);
        p.rotation = R(0, Trig::TWO_PI);
        p.rDir = R(-1, 1);
        break;
    default: break;
    }
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, flags, owner);
}

void ElementalDecay::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    p.rotation += p.rDir * frameTime;
    switch (p.flags) {
    case 1: p.traj.Y -= 300 * frameTime; break;
    case 3:
        p.traj.Y += 500 * frameTime;
        p.traj.X += 100 * frameTime;
        break;
    case 4: p.traj.Y += 300 * frameTime; break;
    default: break;
    }
    BaseParticle::Update(p, frameTime);
}

void ElementalDecay::Draw(Particle& p, float) {
    switch (p.flags) {
    case 1: DrawCell(p, p.aux, {0.05f, 0.05f}, 1, 1, 1, p.frame * 0.5f); break;
    case 2: {
        float a = p.frame * 0.1f;
        // Frame 0.6 gives 0.06, which this lifts to 1.06, while 0.5 gives 0.05 and stays there, so
        // the fork flares above 0.5 and is faint below it.
        if (a > 0.05f) a += (a - 0.05f) * 100;
        // The low bit of aux picks cell 65 or 66, and 2 or 3 also sets the last argument.
        DrawCell(p, 65 + (p.aux & 1), {2 * 0.05f, 0.05f}, 1, 1, 1, a, p.aux == 2 || p.aux == 3);
        DrawCell(p, 0, {0.05f, 0.05f}, 1, 1, 1, p.frame * 0.5f);
        break;
    }
    case 3: DrawCell(p, 1, {0.125f, 0.125f}, 0.65f, 0.9f, 0.2f, p.frame); break;
    case 4: DrawCell(p, 1, {0.125f, 0.125f}, 1, 1, 1, p.frame); break;
    case 5: DrawCell(p, p.aux, {0.35f, 0.35f}, 1, 0.9f, 0.8f, p.frame); break;
    case 6: DrawCell(p, p.aux, {0.35f, 0.35f}, 0.8f, 1, 0.5f, p.frame * 0.5f); break;
    default: break;
    }
}
