#pragma once
// Shorthands the behaviour families share in their sources.
#include "core/Rand.h"
#include "core/Trig.h"
#include "particles/BaseParticle.h"
#include "particles/ParticleCatalog.h"
#include "particles/ParticleManager.h"

namespace fx {
using PM = ParticleManager;
using PC = ParticleCatalog;
inline float R(float a, float b) { return Rand::GetRandomFloat(a, b); }
inline int RI(int a, int b) { return Rand::GetRandomInt(a, b); }
inline bool Coin() { return Rand::GetRandomInt(0, 2) == 0; }
inline Vector2 RV(float x0, float x1, float y0, float y1) { return Rand::GetRandomVec2(x0, x1, y0, y1); }
// The spawned record when the add answered a slot, else nullptr.
inline Particle* At(int list, int idx) { return idx < 0 ? nullptr : ParticleManager::GetParticle(list, idx); }
}  // namespace fx
