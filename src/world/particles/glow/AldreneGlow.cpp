/*
 * Runs a motionless puff of light: Init drops the spawner's velocity, and Draw lays two sprites
 * over each other, coloured by aux.
 */
#include "world/particles/glow/AldreneGlow.h"

#include "core/Rand.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"

void AldreneGlow::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int, int owner) {
    p.loc = loc;
    p.traj = {0, 0};
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = Rand::GetRandomInt(1, 5);   // a puff cell
    // Init resets the kind to the warm light, so a spawner that wants green or blue must set aux
    // after Init has run.
    p.aux = -1;
    p.frame = LIFE;
    BaseParticle::Init(p, loc, {}, size, rotation, p.flags, owner);
}

void AldreneGlow::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    BaseParticle::Update(p, frameTime);
}

void AldreneGlow::Draw(Particle& p, float) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    // The value peaks at 0.25 halfway, so the warm puff reaches alpha 0.125 and its gleam 0.0625.
    if (sheet == nullptr) return;
    // Swells over its first quarter second, fades over the last.
    const float t = p.frame <= 0.25f ? p.frame : 2 * 0.25f - p.frame;
    float r = 1, g = 0.8f, b = 0.6f, a0 = t * 0.5f, a1 = t * 0.25f;
    if (p.aux == KIND_GREEN) {
        r = 0.6f, g = 1, b = 0.8f, a0 = t * 0.25f, a1 = t * 0.125f;
    } else if (p.aux == KIND_BLUE) {
        r = 0.6f, g = 0.8f, b = 1, a0 = t * 0.25f, a1 = t * 0.25f;
    }
    const float depth = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    const Vector2 at = ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH);
    sheet->Draw(at, p.flags, Vector2(p.size, p.size) * depth, p.rotation, r, g, b, a0);
    // The gleam keeps a fixed angle of 0.5, whatever the puff's rotation.
    sheet->Draw(at, p.flags, Vector2(0.1f, 2) * (p.size * depth), 0.5f, r, g, b, a1);
}
