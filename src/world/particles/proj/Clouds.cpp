#include "world/particles/proj/Clouds.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/proj/PotVariants.h"

using namespace fx;

void PoisonBarf::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.flags = RI(1, 5);
    p.frame = LIFE;
    p.rotation = AngleAlong(traj);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void PoisonBarf::Update(Particle& p, float frameTime) {
    p.traj.Y -= 10 * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    if (FarmTick(f0, p.frame, 2)) p.traj *= 0.6f;
    if (p.frame <= 0.8f) return;
    if (FarmTick(f0, p.frame, 30) && p.frame < 2.9f) {
        const Vector2 backAt = p.loc + Spread(50);
        const Vector2 backTraj = Spread(10);
        const float backSize = R(0.25f, 0.5f);
        PM::AddParticle(PM::BACK_SUB, PC::POISON, backAt, backTraj, backSize, R(0, Trig::TWO_PI), 0, -1);
        const Vector2 foreAt = p.loc + Spread(50);
        const Vector2 foreTraj = Spread(10);
        const float foreSize = R(0.125f, 0.25f);
        PM::AddParticle(PM::FORE_SUB, PC::POISON, foreAt, foreTraj, foreSize, R(0, Trig::TWO_PI), 0, -1);
    }
    if (!FarmTick(f0, p.frame, 10)) return;
    const Character* thrower = GetOwner(p);
    if (thrower == nullptr) return;   // nobody's cloud poisons nobody
    const float strength = thrower->stats.GetAttackVal(p, 0) * (thrower->playerIdx >= 0 ? 0.5f : 1.0f);
    for (Character& c : CharMgr::character) {
        if (!c.exists || c.hp <= 0 || HitManager::GetSameTeam(c, *thrower)) continue;
        if (Trig::GetDist(c.loc + Vector2{0, -30}, p.loc) < REACH)
            c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, strength, 0.5f);
    }
}

void PoisonBarf::Draw(Particle& p, float) {
    float a = std::min(p.frame, 1.0f);
    if (p.frame > LIFE - 0.2f) a *= (LIFE - p.frame) * 5;
    float grow = (5 - p.frame) * 0.8f;
    if (p.frame > LIFE - 0.5f) grow *= (LIFE - p.frame) * 2;
    DrawCellAt(p.loc, p.flags, Vector2{1.5f, 1} * grow, p.rotation, 0.2f, 0.3f, 0, a);
}

void PotsAuxGas::Init(Particle& p, Vector2 loc, Vector2, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = {0, 0};
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.rotation = 0;
    p.frame = LIFE;
    BaseParticle::Init(p, loc, p.traj, size, 0, flags, owner);
}

void PotsAuxGas::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    const int s0 = static_cast<int>(f0), s1 = static_cast<int>(p.frame);
    if (s0 != s1 && (s0 == 2 || s0 == 1)) {
        Vector2 v = RV(-200, 200, -1000, 0);
        if (const Character* t = OwnerTarget(p)) {
            const Vector2 lob = Map::GetLobVec(p.loc, t->loc + RV(-5, 5, -40, -30), 15, 80, 2500, -1300,
                                               MapMgr::map);
            if (lob.X != 0 && lob.Y != 0) v = lob;
        }
        v += Vector2{0, R(-400, 200)};
        PM::AddParticle(PM::BACK_ADD, PC::AXE_LOB, p.loc, v, 0, 0, AxeLob::TYPE_POT, p.owner);
        WorldSound::Play3DSound("sword", p.loc, WorldSound::RANGE_CLOSE);
    }
    if (FarmTick(f0, p.frame, 30)) {
        const Vector2 smokeAt = p.loc + Spread(20);
        const Vector2 smokeTraj = RV(-10, 10, -200, 0);
        PM::AddParticle(PM::FORE_SUB, PC::SMOKE, smokeAt, smokeTraj, R(0.1f, 1), 0, 0, -1);
    }
}

void PotsAuxGas::Draw(Particle& p, float) {
    float a = std::min(p.frame, 1.0f);
    if (p.frame > LIFE - 0.2f) a *= (LIFE - p.frame) * 5;
    DrawCellAt(p.loc, 0, Vector2{2, 0.5f} * a, 0, 1, 1, 1, a);
}

void PotsFireChasers::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                           int owner) {
    fx::Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    p.rDir = R(-5, 5);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void PotsFireChasers::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    const float f = p.frame;
    if (p.aux == 1) {
        if (f > 1 && FarmTick(f0, f, 30)) PM::AddParticle(PM::FORE_ADD, PC::NOVA_SOURCE, p.loc, {0, 0}, 1, 0, 0, -1);
        if (f < 1) {
            p.traj.Y -= 300 * frameTime;
            const float dec = 100 * frameTime;
            p.traj.X = p.traj.X > 0 ? std::max(0.0f, p.traj.X - dec) : std::min(0.0f, p.traj.X + dec);
        }
        if (f > 4) p.traj = RV(-200, 200, -400, -390);
        else if (f > 3) p.traj.Y = 0;
        if (f < 3 && f > 2.5f)
            if (const Character* t = OwnerTarget(p)) p.traj.X = (t->loc.X < p.loc.X ? -1 : 1) * R(200, 300);
        if (f < 3 && f > 1 && FarmTick(f0, f, 3)) {
            WorldSound::Play3DSound("zexplode", p.loc, WorldSound::RANGE_CLOSE);
            PM::AddParticle(PM::FORE_ADD, PC::MAGIC_SPELL, p.loc, {0, 1000}, 0, 0, 0, p.owner);
        }
        if (f < 4.5f && HitManager::CheckHit(p)) {
            p.exists = false;
            for (int i = 0; i < 10; i++) {
                const Vector2 traj = Spread(120);
                PM::AddParticle(PM::BACK_ADD, PC::ZAP, p.loc, traj, R(0.1f, 1), 0, 0, -1);
            }
            WorldSound::Play3DSound("zelem", p.loc, WorldSound::RANGE_CLOSE);
        }
        return;
    }
    if (FarmTick(f0, f, 30)) {
        const Vector2 traj = Spread(120);
        PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, p.loc, traj, R(0.1f, 0.4f), 0, 0, -1);
    }
    if (FarmTick(f0, f, 60)) {
        if (Coin()) { const Vector2 traj = Spread(120); PM::AddParticle(PM::BACK_ADD, PC::FIRE, p.loc, traj, R(0.1f, 0.5f), 0, 0, -1); } else { const Vector2 traj = Spread(220); PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, traj, R(0.1f, 0.5f), 0, 0, -1); }
    }
    if (f < 4 && f > 3) p.traj = {0, 0};
    if (f0 > 3 && f <= 3)
        if (const Character* t = OwnerTarget(p))
            p.traj = Unit(t->loc + Vector2{0, -30} - p.loc) * 500 + Vector2{0, R(-100, 100)};
    if (CharCols::TestCol(p.loc, false, 0) || (f < 4.5f && HitManager::CheckHit(p))) {
        p.exists = false;
        for (int i = 0; i < 10; i++) {
            const Vector2 traj = Spread(120);
            PM::AddParticle(PM::BACK_ADD, PC::FIRE, p.loc, traj, R(0.1f, 1), 0, 0, -1);
        }
    }
}

void PotsFireChasers::Draw(Particle& p, float) {
    const float k = p.aux == 1 && p.frame < 1 ? p.frame : 1;
    DrawCellAt(p.loc, 0, Vector2{0.5f, 0.5f} * k, 0, 1, 1, 1, p.frame * 10);
    if (p.frame > 4.8f) DrawCellAt(p.loc, 0, Vector2{1, 1} * ((p.frame - 4.8f) * 15 * k), 0, 1, 1, 1, p.frame * 10);
}
