#include "world/particles/proj/Arrow.h"

#include <algorithm>

#include "world/character/CharCols.h"
#include "world/character/Character.h"
#include "world/combat/HitManager.h"
#include "content/LootDef.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/proj/Missile.h"

using namespace fx;

void Arrow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    p.rotation = AngleAgainst(traj);
    p.rDir = 0;
    p.aux = Missile::FLYING;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void Arrow::Update(Particle& p, float frameTime) {
    if (p.aux == Missile::STUCK) {
        p.frame -= frameTime;
        if (p.frame <= 0) p.exists = false;
        return;
    }
    const bool flying = p.aux == Missile::FLYING;
    const float f0 = p.frame;
    p.traj.Y += GRAVITY * frameTime;
    const Vector2 old = p.loc;
    p.loc += p.traj * frameTime;
    p.frame -= frameTime;
    if (p.aux == Missile::DEFLECTED) {
        p.traj.Y += 1000 * frameTime;
        p.rotation += p.rDir * frameTime;
        if (Holy(p)) p.frame = std::min(p.frame, STUCK_LIFE);
    }
    if (flying) {
        bool wallDeflected = false;
        if (CharCols::TestCol(p.loc, false, 0)) {
            if (Coin()) {
                p.aux = Missile::DEFLECTED;
                p.rDir = R(-15, 15);
                Missile::Deflect(p, old);
                wallDeflected = true;
            } else {
                p.aux = Missile::STUCK;
                p.frame = STUCK_LIFE;
            }
        }
        if (HitManager::CheckHit(p)) {
            if (p.aux == Missile::FLYING) {
                p.aux = Missile::STUCK;
                p.frame = STUCK_LIFE;
            } else if (wallDeflected) {
                p.rDir = R(-10, 10);
                Missile::Deflect(p, old);
            }
        }
        Missile::ThrowPuff(p, f0, LIFE, 4.9f);
        if (FarmTick(f0, p.frame, 30))
            PM::AddParticle(PM::FORE_NORMAL, PC::ARROW_TRAIL, p.loc, p.traj * 0.01f, 0, 0, 0, -1);
        if (p.aux == Missile::FLYING && FarmTick(f0, p.frame, 60)) Trail(p);
    }
    if (p.frame <= 0) p.exists = false;
}

void Arrow::Trail(const Particle& p) const {
    switch (p.flags) {
    case FLAGS_FIRE: Missile::ElementTrail(p, Missile::TRAIL_FIRE_SMOKE); break;
    case FLAGS_POISON: Missile::ElementTrail(p, Missile::TRAIL_POISON); break;
    case FLAGS_HOLY: Missile::ElementTrail(p, Missile::TRAIL_HOLY); break;
    default: break;
    }
}

void Arrow::Draw(Particle& p, float) {
    if (p.aux == Missile::FLYING) p.rotation = AngleAgainst(p.traj);
    if (Holy(p)) {
        const float a = std::min(p.frame, 0.35f);
        DrawCellAt(p.loc, 132, {0.4f, 0.4f}, p.rotation, 1, 1, 1, a);
        DrawCellAt(p.loc, 0, Vector2{1, 0.5f} * 1.5f, p.rotation, 1, 1, 1, a);
    } else {
        DrawCellAt(p.loc, 22, {0.4f, 0.4f}, p.rotation, 1, 1, 1, p.frame * 2);
    }
}

void Bolt::Trail(const Particle& p) const {
    // The crossbow's own element first, when the owner carries one in the off hand.
    if (const Character* owner = GetOwner(p); owner != nullptr && owner->equipment.active) {
        if (const LootDef* bow = owner->equipment.GetOffhandWeapon()) {
            if (bow->flags == 1) Missile::ElementTrail(p, Missile::TRAIL_FIRE);
            else if (bow->flags == FLAGS_POISON) Missile::ElementTrail(p, Missile::TRAIL_POISON);
        }
    }
    if (p.flags == FLAGS_FIRE) Missile::ElementTrail(p, Missile::TRAIL_FIRE_SMOKE);
    else if (p.flags == FLAGS_POISON) Missile::ElementTrail(p, Missile::TRAIL_POISON);
}

void Bolt::Draw(Particle& p, float) {
    if (p.aux == Missile::FLYING) p.rotation = AngleAgainst(p.traj);
    DrawCellAt(p.loc, 119, {0.4f, 0.4f}, p.rotation, 1, 1, 1, p.frame * 2);
}
