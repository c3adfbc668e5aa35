/*
 * Flies a blood spell and ends it in a burst of spray and smoke on a hit, a wall or the end of its
 * life. For kind 0, Init fixes the target slot in aux, Update steers by it early in the flight,
 * and both rebuild traj from rotation so that heading and speed stay in step. Kind 1 keeps the
 * heading it was given and has a life of 1 instead of 3.
 */
#include "world/particles/magic/BloodSpell.h"

#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;


int BloodSpell::Seek(const Particle& p) {
    const Character* caster = GetOwner(p);
    if (caster == nullptr) return -1;
    int best = -1;
    // p.rotation must already hold the line of flight. The starting 1.5 doubles as the limit: a
    // monster 1.5 radians or more off that line is not taken, however near it is.
    float bestAngle = 1.5f;
    for (int i = 0; i < CharMgr::maxChars && i < CharMgr::MAX_CHARS; i++) {
        const Character& c = CharMgr::character[i];
        if (i == p.owner || !c.exists) continue;
        const MonsterDef* def = c.GetDef();
        if (def == nullptr || (def->type != MonsterDef::TYPE_MONSTER && def->type != MonsterDef::TYPE_MIMIC)) continue;
        if (HitManager::GetSameTeam(c, *caster)) continue;
        const Vector2 d = c.loc - p.loc;
        if (d.Length() >= REACH) continue;
        const float diff = std::fabs(WrapAngle(AngleAlong(d) - p.rotation));
        if (diff < bestAngle) {
            bestAngle = diff;
            best = i;
        }
    }
    return best;
}

void BloodSpell::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.rotation = AngleAlong(traj);
    p.frame = LIFE;
    p.rDir = R(-9, 9);
    if (flags == 0) {
        p.aux = Seek(p);
        if (p.aux >= 0) {
            p.rotation += traj.X <= 0 ? R(-1, 1.5f) : R(-1.5f, 1);
        } else {
            const float r = R(-1, 1);
            p.rotation += r;
            // The spin undoes the offset during the steered second: r = 0.6 with a factor of 1.5
            // gives -0.9, which ends 0.3 past the first heading.
            p.rDir = -r * R(1, 1.5f);
        }
        p.traj = Dir(p.rotation) * SPEED;
    } else if (flags == 1) {
        p.frame = 1;
    }
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void BloodSpell::Update(Particle& p, float frameTime) {
    // Kinds 0 and 1 take four whole frameTimes per call, so 3.0 of life lasts 0.75 s and a speed
    // of 400 covers 1600 units a second.
    const int steps = p.flags == 0 || p.flags == 1 ? 4 : 1;
    for (int s = 0; s < steps; s++) {
        if (p.flags == 0 && p.frame > LIFE - 1) {
            if (const Character* t = LiveChar(p.aux)) {
                const float want = AngleAlong(t->loc + Vector2{0, -60} - p.loc);
                const float d = WrapAngle(want - p.rotation);
                // Taking the smaller of the turn limit and the remaining angle keeps the spell
                // from swinging past its target; copysign restores the side.
                p.rotation += std::copysign(std::fmin(TURN * frameTime, std::fabs(d)), d);
            } else {
                // A target that is gone leaves the spell flying straight on;
                // only one cast without a target curves, by its own gentle spin.
                if (p.aux >= 0) {
                    p.aux = -1;
                    // A spell that found a target still carries the rDir from Init's R(-9, 9);
                    // left in place, it would now start to spin the spell.
                    p.rDir = 0;
                }
                p.rotation += p.rDir * frameTime;
            }
            p.rotation = WrapTurn(p.rotation);
            p.traj = Dir(p.rotation) * SPEED;
        }
        const float f0 = p.frame;
        p.loc += p.traj * frameTime;
        if (HitManager::CheckHit(p) || CharCols::TestCol(p.loc, false, 0)) p.frame = -1;
        p.frame -= frameTime;
        if (p.frame <= 0) {
            p.exists = false;
            for (int i = 0, n = p.flags == 1 ? 8 : 3; i < n; i++) {
                const Vector2 spray = Spread(100);
                if (Particle* q = At(PM::FORE_SUB, PM::AddParticle(PM::FORE_SUB, PC::BLOOD_SPRAY, p.loc, spray,
                                                                     R(0, 1), 0, 0, -1)))
                    q->aux = 1;
                const Vector2 traj = Spread(50);
                PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, traj, R(0, 1), 0, 0, -1);
            }
            return;
        }
        if (p.flags == 0 && FarmTick(f0, p.frame, 60)) {
            const Vector2 traj = Spread(10);
            PM::AddParticle(PM::FORE_SUB, PC::BLOOD_MAGIC_TRAIL, p.loc, traj, R(0, 0.2f), p.rotation, 0, -1);
        }
        if (p.flags == 1 && FarmTick(f0, p.frame, 30)) {
            // 1 - p.frame climbs from 0 to 1 over kind 1's life, so the trail first hangs back and
            // later keeps up with the spell.
            const Vector2 trailTraj = Spread(10) + p.traj * (1 - p.frame);
            PM::AddParticle(PM::FORE_SUB, PC::BLOOD_MAGIC_TRAIL, p.loc, trailTraj, R(0.9f, 1), p.rotation, 1, -1);
            PM::AddParticle(PM::FORE_SUB, PC::BLOOD_BUILD, p.loc, {0, 0}, R(0.3f, 0.5f), p.rotation, 1, -1);
        }
        if (FarmTick(f0, p.frame, 10) && Coin()) {
            const Vector2 traj = RV(-10, 10, -100, 10);
            PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, traj, R(0, 0.35f), 0, 0, -1);
        }
    }
}

void BloodSpell::Draw(Particle& p, float) {
    if (p.flags != 0 && p.flags != 1) return;
    DrawCellAt(p.loc, 0, {1, 0.3f}, p.rotation, 0.4f, 1, 1, 0.1f);
}
