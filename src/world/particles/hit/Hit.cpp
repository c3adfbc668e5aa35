/*
 * Resolves one melee blow in a single update, then spends the owner's charge on sound and shaking.
 */
#include "world/particles/hit/Hit.h"

#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "world/combat/HitManager.h"
#include "world/game/QuakeManager.h"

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
    // Comes first, so the charge is still set while the hit is resolved.
    HitManager::CheckHit(p);
    // A held charge is spent on the blow it powered.
    if (Character* owner = GetOwner(p); owner && owner->script.chargeVal > 0) {
        // A charge of 0.9 plays the sound and quakes at 0.45; 0.8 just quakes, at 0.4.
        if (owner->script.chargeVal > 0.8f)
            WorldSound::Play3DSound("bass", p.loc, WorldSound::RANGE_CLOSE);
        QuakeManager::SetQuake(owner->script.chargeVal / 2, p.loc);
        owner->script.chargeVal = 0;
    }
    p.exists = false;
    BaseParticle::Update(p, frameTime);
}
