#pragma once
// Shorthands the behaviour families share in their sources: one home for the
// small helpers every family uses.
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "gfx/ScrollManager.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

namespace fx {
using PM = ParticleManager;
using PC = ParticleCatalog;
inline float R(float a, float b) { return Rand::GetRandomFloat(a, b); }
inline int RI(int a, int b) { return Rand::GetRandomInt(a, b); }
inline bool Coin() { return Rand::GetRandomInt(0, 2) == 0; }
inline Vector2 RV(float x0, float x1, float y0, float y1) { return Rand::GetRandomVec2(x0, x1, y0, y1); }
// The spawned record when the add answered a slot, else nullptr.
inline Particle* At(int list, int idx) { return idx < 0 ? nullptr : ParticleManager::GetParticle(list, idx); }

// Whether the map is solid at a point: for a walking body, or (falling) for a
// falling one, which one-way ledges also stop.
inline bool Solid(Vector2 at, bool falling = false) { return CharCols::TestCol(at, falling, 0); }
// Whether a life counting down from f0 to f1 crossed `at` in this update.
inline bool Passes(float f0, float f1, float at) { return f0 > at && f1 <= at; }
// An angle brought into (-pi, pi]; anything not finite (NaN, infinity) becomes 0.
// One fmod, so any float returns at once.
inline float WrapAngle(float a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, Trig::TWO_PI);
    if (a > Trig::PI) a -= Trig::TWO_PI;
    if (a <= -Trig::PI) a += Trig::TWO_PI;
    return a;
}
// The same angle in [0, 2 pi).
inline float WrapTurn(float a) {
    a = WrapAngle(a);
    return a < 0 ? a + Trig::TWO_PI : a;
}
// The character in a slot when it exists, else nullptr.
inline Character* LiveChar(int idx) {
    Character* c = CharMgr::Get(idx);
    return c != nullptr && c->exists ? c : nullptr;
}
// The AI target of a particle's owner, when both are live.
inline Character* OwnerTarget(const Particle& p) {
    const Character* owner = BaseParticle::GetOwner(p);
    return owner != nullptr ? LiveChar(owner->charAI.targetIdx) : nullptr;
}
// The depth scale of the play plane's first layer, for sizes drawn by hand.
inline float Depth() { return ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE]; }
// A sound heard close by.
inline void Say(const char* cue, Vector2 at) { WorldSound::Play3DSound(cue, at, WorldSound::RANGE_CLOSE); }
// The record's common start: the spawner's place, speed, size, rotation, flags and owner.
inline void Keep(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
}
// The same with a life and a cell (kept in `flags`), for the members that choose their cell.
inline void Start(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int owner, float life, int cell) {
    Keep(p, loc, traj, size, rotation, cell, owner);
    p.frame = life;
}
}  // namespace fx
