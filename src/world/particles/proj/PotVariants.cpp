/*
 * Flies and draws four thrown things that spin under gravity: a hook, a lobbed axe, arm or pot, a
 * gob of lava and a fused bomb. PotStart gives them a common start with aux at 1. Hook and AxeLob
 * drop aux to 0 when TurnBack sends them off a body, LavaBarf ends itself in flame, and Grenado
 * uses aux to tell flight from rest until Burst throws its shrapnel. Each update saves the old
 * frame in f0 before time passes, because ThrowPuff and FarmTick need it beside the new one.
 */
#include "world/particles/proj/PotVariants.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "world/game/QuakeManager.h"
#include "gfx/SpriteTools.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/proj/Missile.h"
#include "world/particles/proj/ThrownPot.h"

using namespace fx;

namespace {

// Fills the fields that the throws share. What differs, such as the bomb's shorter life or the
// arm's slower spin, must be set after this call or it is overwritten.
void PotStart(Particle& p, Vector2 loc, Vector2 traj, float size, int flags, int owner, bool reversed) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.frame = ThrownPot::LIFE;
    p.rotation = Trig::PI / 2;
    p.aux = 1;
    p.rDir = ThrownPot::SpinSign(traj, reversed);
}

// Turned back off a body: x nearly stopped and reversed, thrown up.
void TurnBack(Particle& p) {
    // A hook flying at 600 px/s leaves at -60, and the changed sign also mirrors its sprite and
    // its flame point.
    p.traj.X *= -0.1f;
    p.traj.Y = R(-600, -400);
    // Bodies are tested only while aux is 1, so a throw that has turned back cannot strike again.
    p.aux = 0;
}

// Begins the shared batch again in the blend a pool is drawn with.
void BeginPoolBlend(int pool) {
    switch (pool) {
    case PM::BACK_SUB:
    case PM::FORE_SUB: SpriteTools::BeginSubtractive(); break;
    case PM::BACK_ADD:
    case PM::FORE_ADD:
    case PM::BACK_REFRACT: SpriteTools::BeginAdditive(); break;
    default: SpriteTools::BeginAlpha(); break;
    }
}

}  // namespace

void Hook::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    PotStart(p, loc, traj, size, flags, owner, true);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// Steps 32 px back against the hook's angle, then mirrors X for a hook flying left to match its
// flipped sprite.
Vector2 Hook::FlamePoint(const Particle& p) {
    Vector2 o = Dir(p.rotation) * -32.0f;
    if (p.traj.X < 0) o.X = -o.X;
    return p.loc + o;
}

void Hook::Update(Particle& p, float frameTime) {
    p.traj.Y += ThrownPot::GRAVITY * frameTime;
    p.rotation += p.rDir * frameTime * 20;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    Missile::ThrowPuff(p, f0, ThrownPot::LIFE, 4.9f);
    if (p.aux == 1 && HitManager::CheckHit(p)) TurnBack(p);
    if (FarmTick(f0, p.frame, 30))
        PM::AddParticle(PM::FORE_ADD, PC::FIRE, FlamePoint(p), {0, 0}, R(0, 0.5f), 0, 0, -1);
}

void Hook::Draw(Particle& p, float) {
    const bool left = p.traj.X < 0;
    const float a = p.frame * 2;
    DrawCellAt(p.loc, 106, {0.4f, 0.4f}, p.rotation, 1, 1, 1, a, left);
    // The blend belongs to the whole batch, so the running batch has to end before an additive one
    // can begin. With no shared batch both switches are skipped.
    const bool batch = SpriteTools::sprite != nullptr;
    if (batch) {
        SpriteTools::End();
        SpriteTools::BeginAdditive();
    }
    DrawCellAt(p.loc, 107, {0.4f, 0.4f}, p.rotation, 1, 1, 1, a, left);
    DrawCellAt(FlamePoint(p), 0, {1, 1}, 0, 1, 0.5f, 0.15f, std::min(p.frame * 2, 1.0f) * 0.5f);
    if (batch) {
        SpriteTools::End();
        BeginPoolBlend(p.particleType);
    }
    AddLight(p.loc, 0, 1, 1, 1, 5);
}

void AxeLob::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    // Limits only the pot's sideways speed: 900 px/s becomes 600, and the limited value is what
    // gets stored and passed on.
    if (flags == TYPE_POT) traj.X = std::clamp(traj.X, -600.0f, 600.0f);
    PotStart(p, loc, traj, size, flags, owner, false);
    // Halves the spin from 2 to 1, which the factor of 20 in Update makes 20 rad/s instead of 40.
    if (flags == TYPE_ARMS) p.rDir *= 0.5f;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void AxeLob::Update(Particle& p, float frameTime) {
    p.traj.Y += ThrownPot::GRAVITY * frameTime;
    if (CharCols::TestCol(p.loc, false, 0)) p.exists = false;   // the rest of the update still runs
    if (p.aux == 1 && HitManager::CheckHit(p)) TurnBack(p);
    p.rotation += p.rDir * frameTime * 20;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (FarmTick(f0, p.frame, 60)) {
        if (p.flags == TYPE_POT && p.frame > 4) {
            const Vector2 traj = Spread(100);
            // The pot smokes only in its first second, and ever less: with 4.5 s left the sizes
            // run from 0.05 to 0.35.
            PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, traj, R(0.1f, 0.7f) * (p.frame - 4), 0, 0, -1);
        } else if (p.flags == TYPE_ARMS) {
            // One toss decides both pool and type, since two separate tosses could put a type into
            // the other one's pool.
            const bool spurt = Coin();
            const Vector2 traj = Spread(100);
            PM::AddParticle(spurt ? PM::FORE_SUB : PM::FORE_NORMAL, spurt ? PC::SPURT_SUB : PC::SPLASH_NORM, p.loc,
                            traj, R(0.1f, 1.5f) * 0.95f, 0, 0, -1);
        }
    }
    Missile::ThrowPuff(p, f0, ThrownPot::LIFE, 4.9f);
}

void AxeLob::Draw(Particle& p, float) {
    const bool pot = p.flags == TYPE_POT;
    DrawCellAt(p.loc, p.flags, {0.5f, 0.5f}, p.rotation, 1, pot ? 0.5f : 1, 1, p.frame * 2);
    if (pot) DrawCellAt(p.loc, 0, {1, 1}, 0, 1, 0, 1, 0.5f);
}

void LavaBarf::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    PotStart(p, loc, traj, size, RI(5, 9), owner, true);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void LavaBarf::Update(Particle& p, float frameTime) {
    p.traj.Y += ThrownPot::GRAVITY * frameTime;
    p.rotation += p.rDir * frameTime * 20;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    Missile::ThrowPuff(p, f0, ThrownPot::LIFE, 4.9f);
    // Bodies stop the lava at any time but the map only while it falls, so it can rise through a
    // ceiling. The return keeps the spent gob from shedding more fire in the same update.
    if (p.aux == 1 && (HitManager::CheckHit(p) || (p.traj.Y > 0 && CharCols::TestCol(p.loc, true, 0)))) {
        p.exists = false;
        PM::AddParticle(PM::FORE_ADD, PC::FLAME_TRAIL, p.loc, p.traj * 0.25f + RV(-400, 400, -200, 0), 0.5f, 0, 0,
                        p.owner);
        return;
    }
    // Sheds growing bits of fire for the first tenth of a second: at 4.95 the factor is 0.5,
    // giving sizes from 0.25 to 0.5.
    if (p.frame > 4.9f && FarmTick(f0, p.frame, 60))
        PM::AddParticle(PM::FORE_ADD, PC::DRAGON_FIRE_BIT, p.loc, p.traj, R(0.5f, 1) * (5 - p.frame) * 10,
                        AngleAlong(p.traj), 0, -1);
    if (FarmTick(f0, p.frame, 30)) {
        const Vector2 at = Hook::FlamePoint(p);
        PM::AddParticle(PM::FORE_ADD, PC::FIRE, at, {0, 0}, R(0, 0.5f), 0, 0, -1);
        PM::AddParticle(PM::FORE_SUB, PC::SMOKE, at, {0, 0}, R(0, 0.5f), 0, 0, -1);
    }
}

void LavaBarf::Draw(Particle& p, float) {
    // Swells to full size within a fifth of a second; at 4.9 it is half grown.
    const float grow = std::min((ThrownPot::LIFE - p.frame) * 5, 1.0f);
    const float a = p.frame * 2;
    DrawCellAt(p.loc, p.flags, Vector2{0.4f, 0.4f} * grow, p.rotation, 1, 1, 1, a);
    DrawCellAt(p.loc, p.flags, Vector2{2 * 0.4f, 0.4f} * grow, AngleAlong(p.traj), 1, 1, 1, a);
}

void Grenado::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    PotStart(p, loc, traj, size, flags, owner, false);
    // Has to follow PotStart, which sets the 5 s life of a pot.
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void Grenado::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    if (p.aux == 1) {
        p.traj.Y += GRAVITY * frameTime;
        p.rotation += p.rDir * frameTime * 20;
        const float dy = p.traj.Y * frameTime;
        p.loc.Y += dy;
        if (p.traj.Y >= 0 && Solid(p.loc, true)) {
            p.loc.Y -= dy;
            // A fall at 400 px/s turns into a rise at 200 with half the sideways speed, while one
            // at 100 or less settles.
            if (p.traj.Y > 100) {
                p.traj.Y *= -0.5f;
                p.traj.X *= 0.5f;
                p.rDir = R(-2, 2);
            } else {
                p.aux = 0;   // at rest: no more gravity or vertical move
                p.traj.Y = 0;
            }
        } else if (p.traj.Y < 0 && Solid(p.loc)) {
            // A ceiling stops the rise; the bomb falls back rather than resting against it.
            p.loc.Y -= dy;
            p.traj.Y = 0;
        }
    }
    // The sideways move also runs at rest and has no friction, so a settled bomb slides on until a
    // wall sends it back, 300 px/s becoming -120.
    const float dx = p.traj.X * frameTime;
    p.loc.X += dx;
    if (Solid(p.loc)) {
        p.loc.X -= dx;
        p.traj.X *= -0.4f;
        p.rDir = R(-2, 2);
    }
    // A resting bomb that rolled off its ledge has nothing under it: it falls
    // again rather than hanging in the air until it bursts.
    if (p.aux == 0 && !Solid(p.loc + Vector2{0, REST_PROBE}, true)) p.aux = 1;
    // The base update is not called, as the bomb has already moved itself one axis at a time, so
    // its fuse is counted down here.
    p.frame -= frameTime;
    Missile::ThrowPuff(p, f0, LIFE, 1.0f);
    if (p.frame <= 0) Burst(p);
}

void Grenado::Burst(Particle& p) {
    p.exists = false;
    WorldSound::Play3DSound("explode", p.loc, WorldSound::RANGE_CLOSE);
    for (int i = 0; i < 4; i++)
        PM::AddParticle(PM::FORE_ADD, PC::GRENADO_TRAIL, p.loc, RV(-600, 600, -600, 0), 0.5f, 0, 0, -1);
    for (int i = 0; i < 8; i++) PM::AddParticle(PM::FORE_ADD, PC::SPARK_FARM, p.loc, Spread(600), 1, 0, 0, -1);
    PM::AddParticle(PM::FORE_ADD, PC::SPARK_GLOW, p.loc, {0, 0}, 3, 0, 0, -1);
    // Starts the shrapnel 20 px up, because GrenadoHit tests the map before its first step and a
    // piece begun in the ground would end at once.
    const Vector2 from = p.loc + Vector2{0, -20};
    // SHRAPNEL is a float, so the division keeps its fraction and the 24 pieces stand 15 degrees
    // apart. Even ones fly at 1000 px/s and odd ones at 500, in two rings of 12.
    for (int k = 0; k < SHRAPNEL; k++)
        PM::AddParticle(PM::FORE_NORMAL, PC::GRENADO_HIT, from, Dir(k / SHRAPNEL * Trig::TWO_PI) * (k % 2 ? 500.f : 1000.f),
                        0, 0, p.flags, p.owner);
    QuakeManager::SetQuake(1.0f, p.loc);
}

void Grenado::Draw(Particle& p, float) { DrawCellAt(p.loc, 75, {0.4f, 0.4f}, p.rotation, 1, 1, 1, 1); }
