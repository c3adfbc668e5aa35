#include "particles/hit/Hit.h"

#include "audio/Sound.h"
#include "character/CharMgr.h"
#include "gfx/QuakeManager.h"

void Hit::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.face = traj.X > 0 ? 1 : 0;
    BaseParticle::Init(p, loc, traj, 0, rotation, flags, owner);
}

void Hit::Update(Particle& p, float frameTime) {
    // AWAITS(combat): HitManager::CheckHit(p) resolves the probe against every character
    // A held charge lands with this blow: a deep note for a near-full one,
    // a shake by half of it, and the charge is spent.
    Character* owner = CharMgr::Get(p.owner);
    if (owner && owner->exists && owner->script.chargeVal > 0) {
        if (owner->script.chargeVal > 0.8f) Sound::Play3D("bass", p.loc);
        QuakeManager::SetQuake(owner->script.chargeVal / 2, p.loc);
        owner->script.chargeVal = 0;
    }
    p.exists = false;
    BaseParticle::Update(p, frameTime);
}
