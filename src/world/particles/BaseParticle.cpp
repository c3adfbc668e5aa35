/*
 * Gives particle behaviours their default motion and ageing, plus shared helpers for timing,
 * angles, look-ups and drawing. All state lives in the record passed in, whose frame is the life
 * left and counts down to its end. The drawing helpers take world positions and turn them into
 * screen positions themselves.
 */
#include "world/particles/BaseParticle.h"

#include <cmath>

#include "world/character/CharMgr.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "world/map/GlowMgr.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "core/GameClock.h"

void BaseParticle::Init(Particle& p, Vector2, Vector2, float, float, int, int) { p.exists = true; }

void BaseParticle::Update(Particle& p, float frameTime) {
    p.loc += p.traj * frameTime;
    p.frame -= frameTime;
    if (p.frame <= 0) p.exists = false;
}

void BaseParticle::Draw(Particle&, float) {}

// The two tests add up: at 250 particles both apply and two extra frames of life go. The pool is
// found by particleType, and a record without one keeps its life.
void BaseParticle::TrimFrame(Particle& p) {
    const ParticleList* list = ParticleManager::GetList(p.particleType);
    if (list == nullptr) return;
    if (list->totalParticles > 100) p.frame -= GameClock::frameTime;
    if (list->totalParticles > 200) p.frame -= GameClock::frameTime;
}

// With n = 10, a life going from 0.52 to 0.49 gives 5 and 4, so it ticks. A step that crosses
// several marks still ticks once, and going from 0.05 to -0.05 does not tick, as both round to 0.
bool BaseParticle::FarmTick(float f0, float f1, int n) {
    // Whole steps compared without a cast to int: a clock gone wild (not a
    // number, or past int's range) never ticks rather than converting out of
    // range, and in range trunc() is the cast's own rounding.
    const float a = f0 * float(n), b = f1 * float(n);
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    return std::trunc(a) != std::trunc(b);
}

// Turns the backward angle by half a circle; 0.5 becomes -2.64, then about 3.64 after the full
// turn is added.
float BaseParticle::AngleAlong(Vector2 v) {
    float a = AngleAgainst(v) - Trig::PI;
    return a < 0 ? a + Trig::TWO_PI : a;
}

float BaseParticle::AngleAgainst(Vector2 v) { return Trig::GetAngle(Vector2{0, 0}, v); }

Vector2 BaseParticle::Unit(Vector2 v) {
    float len = v.Length();
    // Written as a negated test so that a NaN length is caught too; an infinite one also gives
    // zero.
    if (!(len > 0) || !std::isfinite(len)) return {0, 0};
    return v / len;
}

Character* BaseParticle::GetOwner(const Particle& p) {
    Character* c = CharMgr::Get(p.owner);
    return c != nullptr && c->exists ? c : nullptr;
}

// The type test catches a slot that has since been taken by another kind of particle.
Particle* BaseParticle::GetPartner(int list, int idx, int type) {
    Particle* q = ParticleManager::GetParticle(list, idx);
    return q != nullptr && q->exists && q->type == type ? q : nullptr;
}

void BaseParticle::DrawCell(const Particle& p, int cell, Vector2 scale, float r, float g, float b, float a,
                            bool flipped) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr) return;
    Vector2 at = ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH);
    Vector2 s = scale * (ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE] * p.size);
    if (flipped) sheet->DrawFlipped(at, cell, s, p.rotation, r, g, b, a);
    else sheet->Draw(at, cell, s, p.rotation, r, g, b, a);
}

// Has no record to read, so a caller that wants a particle's size must put it into `scale`.
void BaseParticle::DrawCellAt(Vector2 loc, int cell, Vector2 scale, float rotation, float r, float g, float b,
                              float a, bool flipped) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr) return;
    Vector2 at = ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH);
    Vector2 s = scale * ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    if (flipped) sheet->DrawFlipped(at, cell, s, rotation, r, g, b, a);
    else sheet->Draw(at, cell, s, rotation, r, g, b, a);
}

Vector2 BaseParticle::Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Each axis is drawn within its own range, so the points fill a square and can lie up to about
// 1.41 r away.
Vector2 BaseParticle::Spread(float r) { return Rand::GetRandomVec2(-r, r, -r, r); }

void BaseParticle::AddLight(Vector2 loc, int list, float r, float g, float b, float size) {
    GlowMgr::Add(list, ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH), r, g, b, size);
}
