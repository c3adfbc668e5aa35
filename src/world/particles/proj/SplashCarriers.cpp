/*
 * Moves two kinds of small damage carriers until they meet a body or the map. WaterHit falls under
 * gravity and is tested once after each move, while GrenadoHit flies straight and takes four
 * tested steps per update, leaving dust where it ends.
 */
#include "world/particles/proj/SplashCarriers.h"

#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

void WaterHit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    fx::Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    p.rDir = R(-5, 5);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void WaterHit::Update(Particle& p, float frameTime) {
    p.traj.Y += GRAVITY * frameTime;
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
    // The base update may already have ended the droplet, and one whose time is up must not
    // strike.
    if (p.exists && (HitManager::CheckHit(p) || CharCols::TestCol(p.loc, false, 0))) p.exists = false;
}

void GrenadoHit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    fx::Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void GrenadoHit::Update(Particle& p, float frameTime) {
    // Each step uses the full frameTime, so the 0.5 s life passes in an eighth of a second.
    // Testing between steps keeps fast pieces from skipping targets: 1000 px/s at 60 updates a
    // second is 17 px a step, not 67.
    for (int s = 0; s < 4; s++) {
        if (CharCols::TestCol(p.loc, false, 0) || HitManager::CheckHit(p)) {
            p.exists = false;
            PM::AddParticle(PM::FORE_NORMAL, PC::DUST, p.loc, {0, 0}, 1, 0, 0, -1);
            return;
        }
        BaseParticle::Update(p, frameTime);
        if (!p.exists) {
            // A piece that runs out in the air puffs somewhere back along its path, up to 200 px
            // behind at 500 px/s.
            PM::AddParticle(PM::FORE_NORMAL, PC::DUST, p.loc - p.traj * R(0, 0.4f), {0, 0}, 1, 0, 0, -1);
            return;
        }
    }
}
