/*
 * Runs the electric effects: sparks, arcs, nova orbs and bolts, and the two heavy shots, the blue
 * nova and the blue zap. Init fills the Particle, Update moves and ages it and spawns further
 * particles through the particle manager, and Draw turns the life left in frame into alpha and
 * size. The class objects are shared by all their particles, so aux, flags, grounded and even size
 * are reused with a meaning that differs by class. Fast shots take four full steps per frame,
 * which makes them fly and age at four times the clock while still testing for hits or walls at
 * each step.
 */
#include "world/particles/zap/Lightning.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "world/game/QuakeManager.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;


// ---- Sparks and zaps ---------------------------------------------------------------

void Spark::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    // Passing p.flags back in leaves that field as it was; the line below then sets it.
    Keep(p, loc, traj, size, rotation, p.flags, owner);
    p.frame = R(0.3f, 0.7f);
    p.flags = 0;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// The axes are moved and tested one after the other, so a wall turns only the sideways speed and a
// floor only the vertical one. A blocked axis goes back to its old coordinate, which keeps the
// spark out of the solid. This method ages the spark itself and does not call the base Update.
void Spark::Update(Particle& p, float frameTime) {
    const Vector2 old = p.loc;
    p.loc.X += p.traj.X * frameTime;
    if (Solid(p.loc, true)) {
        p.loc.X = old.X;
        p.traj.X *= BOUNCE;
    }
    p.traj.Y += GRAVITY * frameTime;
    p.loc.Y += p.traj.Y * frameTime;
    if (Solid(p.loc, true)) {
        p.loc.Y = old.Y;
        p.traj.Y *= BOUNCE;
    }
    const float f0 = p.frame;
    p.frame -= frameTime;
    // At 0.3 s left the spark drops to 40% of its speed, and from then on random kicks make it
    // jitter.
    if (Passes(f0, p.frame, 0.3f)) p.traj *= 0.4f;
    if (p.frame < 0.3f && FarmTick(f0, p.frame, 30)) p.traj += Spread(200);
    if (p.frame <= 0) p.exists = false;
}

void Spark::Draw(Particle& p, float) {
    p.rotation = AngleAgainst(p.traj);
    // The streak follows the speed: 1000 px/s gives a length of 0.5.
    const float l = p.traj.Length() * 0.0005f;
    DrawCellAt(p.loc, 0, {l, 0.2f}, p.rotation, 0.1f, 0.1f, 1, p.frame * 8);
    // The white core flickers out under a steady blue glow. The chance of skipping it grows from 0
    // at 0.5 s left through a half at 0.25 to certain at the end.
    if (p.frame < 0.5f && Rand::CoinToss((0.5f - p.frame) * 2)) return;
    DrawCellAt(p.loc, 0, {l, 0.02f}, p.rotation, 1, 1, 1, p.frame * 8);
}

void Zap::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, p.flags, owner);
    p.frame = R(0.1f, 0.2f);
    p.flags = RI(56, 59);
    // Cleared on each spawn, so whoever wants the dim look that Draw gives for aux 1 has to set it
    // after AddParticle. That look starts at an alpha of 0.1 to 0.2 in place of 0.5 to 1.
    p.aux = 0;
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Zap::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void Zap::Draw(Particle& p, float) { DrawCell(p, p.flags, {1, 1}, 1, 1, 1, p.aux == 1 ? p.frame : p.frame * 5); }

void ZapArc::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, p.flags, owner);
    p.frame = R(0.1f, 0.2f);
    p.flags = RI(59, 61);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void ZapArc::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void ZapArc::Draw(Particle& p, float) {
    // A new cell and a slightly different angle on each draw make the arc crackle.
    p.flags = RI(59, 61);
    DrawCellAt(p.loc, p.flags, {p.size, p.size}, p.rotation + R(-0.1f, 0.1f), 1, 1, 1, p.frame * 4);
}

// ---- Novas -----------------------------------------------------------------------------

void NovaSource::Init(Particle& p, Vector2 loc, Vector2 traj, float, float, int flags, int owner) {
    const float startSize = R(0, 4);
    Keep(p, loc, traj, startSize, R(0, Trig::TWO_PI), p.flags, owner);
    p.frame = LIFE;
    p.flags = flags;
    p.aux = RI(0, 4);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, flags, owner);
}

void NovaSource::Update(Particle& p, float frameTime) {
    p.frame -= frameTime;
    p.loc += p.traj * frameTime;
    p.rotation += p.rDir * frameTime;
    // The owner doubles as the licence to hurt: after one hit it becomes -1 and the orb flies on
    // harmless. Orbs spawned with -1, such as a nova bolt's trail, never hurt at all.
    if (p.owner >= 0 && p.frame > HURTS_ABOVE && HitManager::CheckHit(p)) p.owner = -1;
    if (p.frame <= 0) p.exists = false;
}

// Shared by the nova source and the nova bolt. k scales the alpha of all layers; coreAlpha applies
// to the wide blue glow, while the small white core uses frame * k alone.
void NovaSource::DrawOrb(const Particle& p, float k, float coreAlpha) {
    if (p.frame > 0.4f) {
        // aux becomes a choice from 0 to 3, also when negative: the parity picks the cell and the
        // upper half the squatter shape. A 3 gives cell 66 at 2 to 1. This layer fades to 0 at 0.4
        // s left, so the test hides no jump.
        const int choice = ((p.aux % 4) + 4) % 4;
        const Vector2 s = (choice >= 2 ? Vector2{2, 1} : Vector2{4, 1}) * (0.05f * p.size);
        DrawCellAt(p.loc, 65 + choice % 2, s, p.rotation, 1, 1, 1, (p.frame - 0.4f) * 13 * k, choice >= 2);
    }
    const float c = 0.05f * p.size, g = 0.5f * p.size;
    DrawCellAt(p.loc, 0, {c, c}, p.rotation, 1, 1, 1, p.frame * k);
    DrawCellAt(p.loc, 0, {g, g}, p.rotation, 0.1f, 0.1f, 1, p.frame * coreAlpha * k);
}

void NovaSource::Draw(Particle& p, float) { DrawOrb(p, 1, 0.5f); }

void NovaBlast::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, 0, p.flags, owner);
    p.frame = 0.5f;
    BaseParticle::Init(p, loc, traj, size, 0, flags, owner);
}

void NovaBlast::Update(Particle& p, float frameTime) {
    p.frame -= frameTime;
    p.loc += p.traj * frameTime;
    if (p.frame <= 0) p.exists = false;
}

// The glow is ten times as wide as the core and twice as strong, starting at full alpha against a
// half.
void NovaBlast::Draw(Particle& p, float) {
    const float c = 0.05f * p.size, g = 0.5f * p.size;
    DrawCellAt(p.loc, 0, {c, c}, 0, 1, 1, 1, p.frame);
    DrawCellAt(p.loc, 0, {g, g}, 0, 0.1f, 0.1f, 1, p.frame * 2);
}

void NovaBolt::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    Keep(p, loc, traj, 2, rotation, p.flags, owner);
    p.frame = 1;
    p.aux = RI(0, 4);
    BaseParticle::Init(p, loc, traj, 2, rotation, flags, owner);
}

void NovaBolt::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    p.frame -= frameTime;
    p.loc += p.traj * frameTime;
    // The trail orbs carry owner -1, so they are only for show. NovaSource picks its own size, and
    // the 1 passed here has no effect.
    if (FarmTick(f0, p.frame, 60))
        PM::AddParticle(PM::FORE_ADD, PC::NOVA_SOURCE, p.loc, {0, R(-500, 0)}, 1, 0, 0, -1);
    if (HitManager::CheckHit(p)) {
        for (int i = 0; i < 32; i++) {
            // Velocity and size are drawn in statements of their own, which fixes the order of the
            // random calls; within an argument list C++ leaves it open. The ranges throw the arcs
            // mainly up and down.
            const Vector2 traj = RV(-100, 100, -1500, 1500);
            const float size = R(0.1f, 1);
            PM::AddParticle(PM::FORE_ADD, PC::ZAP_ARC, p.loc, traj, size,
                            R(0, Trig::TWO_PI), 0, p.owner);
        }
        p.exists = false;
        return;
    }
    if (p.frame <= 0) p.exists = false;
}

// Cell and size change on each draw, so the values from Init last only until the first one. k is
// 4, which makes the bolt four times as bright as a nova source of the same age.
void NovaBolt::Draw(Particle& p, float) {
    p.aux = RI(0, 4);
    p.size = R(2, 5);
    NovaSource::DrawOrb(p, 4, 0.5f);
}

void LitBallZap::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, p.flags, owner);
    p.frame = 0.5f;
    p.flags = RI(56, 59);
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// Each of the four steps uses the whole frameTime, so the life of 0.5 lasts about an eighth of a
// second. On a hit or a wall, frame goes to -1 and the base Update that follows ends the particle;
// the loop then stops on exists.
void LitBallZap::Update(Particle& p, float frameTime) {
    for (int s = 0; s < 4 && p.exists; s++) {
        p.rotation += p.rDir * frameTime;
        if (HitManager::CheckHit(p) || Solid(p.loc)) p.frame = -1;
        BaseParticle::Update(p, frameTime);
    }
}

void LitBallZap::Draw(Particle& p, float) {
    const float s = R(0, 1);
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 1, 1, 1, p.frame);
    if (p.frame > 0.3f) {
        // The blue flash shrinks from 10 at the start to 0 at 0.3 left.
        const float f = (p.frame - 0.3f) * 50;
        DrawCellAt(p.loc, 0, {f, f}, p.rotation, 0.1f, 0.1f, 1, p.frame * 5);
    }
}

// ---- Blue nova --------------------------------------------------------------------------

void BlueNova::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, p.flags, owner);
    p.frame = 5;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// Four full steps per frame use up the life of 5 in 1.25 s. Each step tests for walls, so the nova
// advances by a quarter of its frame's travel between tests. It does no hit test of its own in
// flight: a wall or the end of its life sets off the explosion.
void BlueNova::Update(Particle& p, float frameTime) {
    for (int s = 0; s < 4; s++) {
        const float f0 = p.frame;
        p.frame -= frameTime;
        p.loc += p.traj * frameTime;
        // The tick reads the nova's own clock, so the trail stays as dense along the path as it
        // would with single steps. flags 0 makes the dark smoke and flags 1 the light copy.
        if (FarmTick(f0, p.frame, 60))
            PM::AddParticle(PM::FORE_NORMAL, PC::BLUENOVA_TRAIL, p.loc, p.traj * R(0, 0.1f), 1, 0, 0, p.owner);
        if (FarmTick(f0, p.frame, 30))
            PM::AddParticle(PM::FORE_ADD, PC::BLUENOVA_TRAIL, p.loc, p.traj * R(0, 0.1f), 1, 0, 1, p.owner);
        if (Solid(p.loc)) p.frame = -1;
        if (p.frame <= 0) {
            Explode(p);
            // Without this return the remaining steps would explode again, since frame stays below
            // 0 and the loop does not look at exists.
            return;
        }
    }
}

void BlueNova::Explode(Particle& p) {
    WorldSound::Play3DSound("zexplode", p.loc, WorldSound::RANGE_CLOSE);
    QuakeManager::SetQuake(0.5f, p.loc);
    for (float dir : {-1000.f, 1000.f})
        PM::AddParticle(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT, p.loc, {dir, 0}, 1, 0, 0, p.owner);
    // Gives a random velocity in the upper half circle, as negative Y is up. The halved cosine
    // narrows the fan: up to 5000 px/s straight up but only 2500 sideways.
    auto fan = [] {
        const float a = R(0, Trig::PI);
        return Vector2{std::cos(a) * 0.5f, -std::sin(a)} * R(500, 5000);
    };
    for (int i = 0; i < 32; i++) {
        PM::AddParticle(PM::FORE_NORMAL, PC::BLUENOVA_EXPLODE, p.loc, fan(), 1, 0, 0, p.owner);
        PM::AddParticle(PM::FORE_ADD, PC::BLUENOVA_EXPLODE, p.loc, fan(), 1, 0, 1, p.owner);
    }
    p.exists = false;
}

void BlueNova::Draw(Particle& p, float) {
    DrawCellAt(p.loc, 0, {2, 2}, 0, 1, 1, 1, 0.5f);
    DrawCellAt(p.loc, 0, {1, 1}, 0, 0.1f, 0.1f, 1, 1);
}

void BlueNovaTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = RI(65, 67);
    p.aux = RI(41, 50);
    // grounded has nothing to do with the floor here; it marks the light copy for Update and Draw.
    p.grounded = flags == 1;
    p.rDir = R(-1, 1);
    p.frame = explode ? R(1, 2) : 1;
    // size is no size but a moment: the life left at which a light copy flashes. It is drawn from
    // the life, so frame has to be set first, or the moment could lie before the particle's start.
    p.size = explode ? R(0, p.frame) : R(0, 1);
    BaseParticle::Init(p, loc, traj, p.size, rotation, flags, owner);
}

void BlueNovaTrail::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // Plain trail smoke ends here. Only explosion pieces crackle as their flash moment passes, and
    // lose half their speed at each tick.
    if (!explode) return;
    if (p.grounded && Passes(f0, p.frame, p.size)) WorldSound::Play3DSound("zelem", p.loc, WorldSound::RANGE_CLOSE);
    if (FarmTick(f0, p.frame, 20)) p.traj *= 0.5f;
}

void BlueNovaTrail::Draw(Particle& p, float) {
    if (p.grounded) {
        DrawCellAt(p.loc, p.aux, {1, 1}, p.rotation, 1, 1, 1, p.frame);
        // The flash is brightest at its moment and gone 0.1 s to either side. With size 0.6 and
        // frame 0.65, off is 0.05 and the alpha 0.5.
        const float off = std::fabs(p.frame - p.size);
        if (off < 0.1f)
            DrawCellAt(p.loc, p.flags, Vector2{1, R(0.5f, 1)} * 0.5f, p.rotation, 1, 1, 1, (0.1f - off) * 10);
        return;
    }
    const float s = explode ? 1.5f : 1;
    // Explosion smoke keeps an alpha of 1 or more until 0.2 s is left, then fades fast; trail
    // smoke fades all along.
    DrawCellAt(p.loc, p.aux, {s, s}, p.rotation, 0, 0, 0.5f, explode ? p.frame * 5 : p.frame);
}

// ---- Blue zap ---------------------------------------------------------------------------

void BlueZapBuild::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, R(0, Trig::TWO_PI), p.flags, owner);
    p.frame = R(0.3f, 0.7f);
    p.flags = RI(56, 59);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void BlueZapBuild::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void BlueZapBuild::Draw(Particle& p, float) {
    DrawCell(p, p.flags, {1, 1}, 1, 1, 1, p.frame * 0.5f);
    // The second cell follows from the first: 57 % 3 is 0 and gives 65, while 58 gives 66. It
    // shows only above 0.5 s left, where its alpha begins at 0, and reaches 0.8 for the longest
    // life of 0.7.
    if (p.frame > 0.5f) DrawCell(p, 65 + p.flags % 3, {1, 1}, 1, 1, 1, p.frame * 4 - 2);
    AddLight(p.loc, 0, 1, 1, 1, Depth() * p.frame * 4);
    AddLight(p.loc, 1, p.frame * 0.01f, p.frame * 0.01f, p.frame * 0.1f, Depth() * 5);
}

void BlueZapZap::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, AngleAlong(traj), p.flags, owner);
    p.frame = LIFE;
    p.aux = AUX_SHOOT;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// The zap has two states. In flight it takes four full steps per frame, trailing smoke and sparks;
// when it meets a wall it becomes a mine, which stays put and ages at normal speed.
void BlueZapZap::Update(Particle& p, float frameTime) {
    auto trail = [&p](int list, Vector2 vel, float size, float rot) {
        // AddParticle takes no aux, so the look is set on the new particle afterwards; the test
        // skips this when At yields none.
        if (Particle* t = At(list, PM::AddParticle(list, PC::SORCEROR_TRAIL, p.loc, vel, size, rot, 0, p.owner)))
            t->aux = TRAIL_BLUE_ZAP;
    };
    if (p.aux == AUX_MINE) {
        p.frame -= frameTime;
        // The mine hurts only while more than MINE_HARMLESS is left, so its last moments are just
        // a fade. A hit uses it up.
        if (p.frame > MINE_HARMLESS && HitManager::CheckHit(p)) p.frame = -1;
        if (p.frame <= 0) p.exists = false;
        return;
    }
    for (int s = 0; s < 4; s++) {
        const Vector2 old = p.loc;
        p.loc += p.traj * frameTime;
        // A hit does not end the zap on the spot: the negative frame carries it down to the burst
        // below.
        if (HitManager::CheckHit(p)) p.frame = -1;
        if (Solid(p.loc)) {
            // Stepping back leaves the mine at the last free spot, not inside the wall. The return
            // drops the frame's remaining steps, which belong to the flight.
            p.loc = old;
            p.aux = AUX_MINE;
            p.frame = R(MINE_MIN, MINE_MAX);
            WorldSound::Play3DSound("zelem", p.loc, WorldSound::RANGE_CLOSE);
            return;
        }
        const float f0 = p.frame;
        p.frame -= frameTime;
        if (p.frame <= 0) {
            const Vector2 burstVel = Spread(40) + p.traj * 0.5f;
            const float burstSize = R(0, 1);
            trail(PM::FORE_ADD, burstVel, burstSize, R(0, Trig::TWO_PI));
            WorldSound::Play3DSound("zelem", p.loc, WorldSound::RANGE_CLOSE);
            p.exists = false;
            return;
        }
        if (FarmTick(f0, p.frame, 60)) {
            const Vector2 zapTraj = RV(-10, 10, -100, 10);
            PM::AddParticle(PM::BACK_SUB, PC::ZAP, p.loc, zapTraj, R(0, 0.75f), 0, 0, -1);
            const Vector2 backTrailVel = Spread(10);
            trail(PM::BACK_ADD, backTrailVel, R(0.2f, 0.6f), p.rotation);
            const Vector2 foreTrailVel = Spread(10);
            trail(PM::FORE_ADD, foreTrailVel, R(0.2f, 0.6f), p.rotation);
            // Only the first step may add haze, which limits it to two puffs per frame instead of
            // eight.
            if (s == 0)
                for (int k = 0; k < 2; k++) {
                    const Vector2 traj = Spread(10);
                    PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, p.loc, traj, R(0.2f, 0.6f), 0, 0,
                                    -1);
                }
        }
    }
}

void BlueZapZap::Draw(Particle& p, float) {
    // A mine dims over its last half second: at 0.25 s left m is 0.5. In flight m stays 1.
    const float m = p.aux == AUX_MINE ? std::min(p.frame * 2, 1.f) : 1;
    DrawCellAt(p.loc, 0, {0.25f, 0.25f}, p.rotation, 1, 1, 1, m);
    DrawCellAt(p.loc, 0, Vector2{4, 1} * 0.25f, p.rotation, 1, 1, 1, m);
    if (p.aux != AUX_MINE) {
        // The launch flash, a large white glow that has faded to 0 by the time frame reaches 1.9.
        if (p.frame > 1.9f) DrawCellAt(p.loc, 0, {3, 3}, p.rotation, 1, 1, 1, (p.frame - 1.9f) * 10);
        return;
    }
    // Only a mine gets this far. Its upright streak, 40 px higher, changes height between 2.5 and
    // 3.5 on each draw, and the cell below it flickers too.
    DrawCellAt(p.loc + Vector2{0, -40}, 0, Vector2{1, R(10, 14)} * 0.25f, 0, 1, 1, 1, m);
    const float f = R(0.5f, 0.6f);
    DrawCellAt(p.loc, RI(65, 68), {f, f}, -Trig::PI / 2, 1, 1, 1, m);
}

// ---- Catalog ----------------------------------------------------------------------------

namespace {
Spark spark;
Zap zap;
ZapArc zapArc;
NovaSource novaSource;
NovaBlast novaBlast;
NovaBolt novaBolt;
LitBallZap litBallZap;
BlueNova blueNova;
// The same class under two ids: explode picks the longer life, the slowing and the crackle of the
// blast pieces.
BlueNovaTrail blueNovaTrail(false), blueNovaExplode(true);
BlueZapBuild blueZapBuild;
BlueZapZap blueZapZap;
}  // namespace

// Until this has run, the ids spawned above, such as ZAP_ARC or BLUENOVA_TRAIL, are not tied to
// their objects in byId.
void lightning::Register(BaseParticle** byId) {
    byId[PC::SPARK] = &spark;
    byId[PC::ZAP] = &zap;
    byId[PC::ZAP_ARC] = &zapArc;
    byId[PC::NOVA_SOURCE] = &novaSource;
    byId[PC::NOVA_BLAST] = &novaBlast;
    byId[PC::NOVA_BOLT] = &novaBolt;
    byId[PC::LIT_BALL_ZAP] = &litBallZap;
    byId[PC::BLUENOVA] = &blueNova;
    byId[PC::BLUENOVA_TRAIL] = &blueNovaTrail;
    byId[PC::BLUENOVA_EXPLODE] = &blueNovaExplode;
    byId[PC::BLUEZAP_BUILD] = &blueZapBuild;
    byId[PC::BLUEZAP_ZAP] = &blueZapZap;
}
