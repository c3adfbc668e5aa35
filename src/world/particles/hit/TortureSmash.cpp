/*
 * Moves a faint blow that can hit once and sheds puffs of smoke along its way. aux is the blow's
 * charge: Init sets it to 1, and the first hit clears it while the flight goes on. The puffs
 * drift, turn and fade without a hit test of their own.
 */
#include "world/particles/hit/TortureSmash.h"

#include "world/combat/HitManager.h"
#include "world/particles/FamilyCommon.h"
#include "core/GameClock.h"

using namespace fx;

void TortureSmash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    p.rotation = 0;
    p.aux = 1;
    p.face = traj.X > 0 ? 1 : 0;
    BaseParticle::Init(p, loc, traj, size, 0, flags, owner);
}

void TortureSmash::Update(Particle& p, float frameTime) {
    // Two steps of the whole frameTime run per call; the exists test stops the second once the
    // first has ended the particle.
    for (int s = 0; s < 2 && p.exists; s++) {
        if (p.aux == 1 && HitManager::CheckHit(p)) p.aux = 0;
        const float f0 = p.frame;
        BaseParticle::Update(p, frameTime);
        if (p.exists && FarmTick(f0, p.frame, 60)) {
            const Vector2 bitTraj = p.traj * R(0, 0.1f);
            PM::AddParticle(PM::FORE_NORMAL, PC::TORTURE_SMASH_BIT, p.loc, bitTraj, R(1, 2), 0, -1, -1);
        }
    }
}

void TortureSmash::Draw(Particle& p, float) { DrawCellAt(p.loc, 0, {1, 1}, 0, 1, 1, 1, 0.1f); }

void TortureSmashBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.flags = RI(41, 50);
    p.frame = R(0.4f, 0.7f);
    p.rotation = R(0, Trig::TWO_PI);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void TortureSmashBit::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * GameClock::frameTime;
    BaseParticle::Update(p, frameTime);
}

void TortureSmashBit::Draw(Particle& p, float) {
    // At 0.7 left the scale factor is 1 and at 0 it is 1.7; opacity stays at or above 1 until 0.5
    // is left, then fades.
    DrawCell(p, p.flags, Vector2{1, 0.5f} * (1.7f - p.frame), 1, 1, 1, p.frame * 2);
}
