/*
 * Runs the wave of a heavy blow: a farm races sideways, and on ticks of its life it sets a quake,
 * snaps to the ground and adds a damaging bit and two puffs of dust. One Init and one Update serve
 * the five farms. The bits then live on their own, keeping the farm's flags and owner for the hit
 * test.
 */
#include "world/particles/hit/SmashFarm.h"

#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "world/game/QuakeManager.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

// Row is filled by position: life, speed, subSteps, stops, quake, bit, dustK. Moving a field there
// means reordering these numbers too.
MegaSmashFarm::MegaSmashFarm() : SmashFarm({0.5f, 1000, 1, false, 0.5f, PC::MEGA_SMASH_BIT, 10}) {}
MegaSmashFarmShort::MegaSmashFarmShort() : SmashFarm({0.25f, 1000, 1, false, 0.6f, PC::MEGA_SMASH_BIT, 20}) {}
TailSmashFarm::TailSmashFarm() : SmashFarm({0.9f, 1000, 4, true, 0.5f, PC::MEGA_SMASH_BIT, 10}) {}
MegaSmashFarmFast::MegaSmashFarmFast() : SmashFarm({0.5f, 2000, 4, true, 0.5f, PC::MEGA_SMASH_BIT, 10}) {}
MegaSmashFarmTall::MegaSmashFarmTall() : SmashFarm({0.5f, 1000, 2, true, 0.6f, PC::FAST_MEGA_SMASH_BIT, 20}) {}

void SmashFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.face = traj.X > 0 ? 1 : 0;
    p.traj = {traj.X < 0 ? -row.speed : row.speed, 0};
    p.frame = row.life;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SmashFarm::Update(Particle& p, float frameTime) {
    for (int s = 0; s < row.subSteps; s++) {
        const float f0 = p.frame;
        // The whole frameTime goes into each sub-step, not a share of it, so a row with 4 runs the
        // base update up to four times per call.
        BaseParticle::Update(p, frameTime);
        if (row.stops && !p.exists) return;
        if (!FarmTick(f0, p.frame, 60)) continue;
        QuakeManager::SetQuake(row.quake, p.loc);
        p.loc.Y = CharCols::GetGround(p.loc + Vector2{0, -32});
        const int idx = PM::AddParticle(PM::FORE_ADD, row.bit, p.loc, {p.traj.X * 0.1f, -800}, 0, 0, p.flags, p.owner);
        // Start has just set this life to LIFE, so it is replaced after the add: a farm at 0.3
        // gives its bit 0.5, one at 0.1 gives 0.3.
        if (row.bit == PC::FAST_MEGA_SMASH_BIT)
            if (Particle* bit = At(PM::FORE_ADD, idx)) bit->frame = 0.2f + p.frame;
        for (int d = 0; d < 2; d++) {
            // The lift shrinks with the farm's life: with dustK 10 its upward limit is 2500 at 0.5
            // left and 500 at 0.1.
            const Vector2 traj{R(-10, 10), R(-500 * p.frame * row.dustK, 0)};
            PM::AddParticle(PM::FORE_NORMAL, PC::SMASH_DUST, p.loc, traj,
                            R(0.1f, 3), 0, -1, -1);
        }
    }
}

void MegaSmashBit::Start(Particle& p, Vector2 loc, Vector2 traj, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.flags = flags;
    p.owner = owner;
    p.size = 0;
    p.frame = LIFE;
    p.rotation = 0;
    p.rDir = R(-10, 10);
    p.face = traj.X > 0 ? 1 : 0;
}

void MegaSmashBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, flags, owner);
    // Live first, so that the sparks cannot take this slot.
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
    for (int i = 0; i < 12; i++) {
        const Vector2 traj{R(-300, 300), R(-1200, -100)};
        PM::AddParticle(PM::FORE_ADD, PC::SMASH_SPARK, loc, traj, R(0.05f, 0.15f), 0, -1,
                        owner);
    }
}

void MegaSmashBit::Step(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    // Setting frame to -1 ahead of the base update lets that same call end the bit, and the exists
    // test below then withholds the dust.
    if (p.frame > 0.08f && HitManager::CheckHit(p)) p.frame = -1;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (p.exists && FarmTick(f0, p.frame, 30))
        PM::AddParticle(PM::FORE_NORMAL, PC::SMASH_DUST, p.loc, {0, 0}, R(0, 1), 0, -1, -1);
}

void MegaSmashBit::Update(Particle& p, float frameTime) { Step(p, frameTime); }

void MegaSmashBit::Draw(Particle& p, float) {
    if (p.frame <= 0.1f) return;
    const float t = LIFE - p.frame;
    // From 0.2 to 0.1 of life the column narrows from 0.2 to 0.1, grows from 2 to 3 and fades from
    // 0.4 to nothing.
    DrawCellAt(p.loc + Vector2{0, -40 - t * 200}, 0, {p.frame, 2 + t * 10}, 0, 1, 1, 1, (p.frame - 0.1f) * 4);
    if (p.frame > 0.18f) DrawCellAt(p.loc, 0, {0.1f, 0.1f}, 0, 1, 1, 1, (p.frame - 0.18f) * 10);
}

void FastMegaSmashBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                            int owner) {
    Start(p, loc, traj, flags, owner);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void FastMegaSmashBit::Update(Particle& p, float frameTime) {
    Step(p, frameTime);
    if (p.exists) Step(p, frameTime);
}

void FastMegaSmashBit::Draw(Particle& p, float) {
    if (p.frame <= 0.1f) return;
    // 0.7 is the tall farm's 0.5 of life plus the 0.2 it adds, so t starts near zero for the
    // earliest bit and higher for later ones.
    const float t = 0.7f - p.frame;
    DrawCellAt(p.loc + Vector2{0, -40 - t * 100}, 0, {p.frame * 0.5f, 2 + t * 5}, 0, 1, 1, 1, (p.frame - 0.1f) * 0.5f);
}
