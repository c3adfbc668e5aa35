/*
 * Runs a light streak whose length is fixed at spawn from its speed, while its angle comes from
 * the spawner and its brightness from the life left.
 */
#include "world/particles/glow/AldreneBeam.h"

#include "core/Rand.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"

void AldreneBeam::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = traj.Length();   // the streak's length is its speed, whatever the spawner asks
    p.rotation = rotation;
    p.owner = owner;
    p.flags = Rand::GetRandomInt(1, 5);   // a puff cell
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, p.size, rotation, p.flags, owner);
}

void AldreneBeam::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    BaseParticle::Update(p, frameTime);
}

void AldreneBeam::Draw(Particle& p, float) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr) return;
    // Both branches give 0.5 at frame 1.5, so the alpha peaks at 0.75 there without a jump and is
    // zero at 2 and at 0.
    const float a = 1.5f * (p.frame <= 1.5f ? p.frame / 3 : 2 - p.frame);
    const float depth = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    // A speed of 100 gives a length scale of 2 before depth.
    sheet->Draw(ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH), p.flags, Vector2(p.size * 0.02f, 0.2f) * depth, p.rotation, 1,
                0.8f, 0.6f, a);
}
