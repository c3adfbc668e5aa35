#include "world/particles/ParticleList.h"

#include <cmath>

#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "core/GameClock.h"

ParticleList::ParticleList(int poolIdx, int slots) : type(poolIdx) {
    particle.reserve(slots);
    for (int i = 0; i < slots; i++) particle.emplace_back(i, poolIdx);
}

int ParticleList::Spawn(int idx, int t, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                        int owner) {
    // An angle that is no number (NaN or infinite) starts at 0, so that every
    // behaviour that flies or turns along its rotation stays in the world.
    if (!std::isfinite(rotation)) rotation = 0;
    particle[idx].Init(t, loc, traj, size, rotation, flags, owner);
    if (!particle[idx].exists) full = false;   // an Init that left its record dead kept a slot free
    else ParticleManager::spawnTally[size_t(t)]++;
    if (idx + 1 > totalParticles) totalParticles = idx + 1;
    return idx;
}

int ParticleList::AddParticle(int t, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    if (ParticleCatalog::Get(t) == nullptr || full) return -1;
    for (int i = 0; i < Size(); i++)
        if (!particle[i].exists) return Spawn(i, t, loc, traj, size, rotation, flags, owner);
    full = true;
    return -1;
}

int ParticleList::AddParticle(int t, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner,
                              bool) {
    if (ParticleCatalog::Get(t) == nullptr) return -1;
    for (int i = 0; i < Size(); i++) {
        const Particle& p = particle[i];
        if (!p.exists || p.type == ParticleCatalog::FIRE || p.type == ParticleCatalog::SPELL_SMOKE)
            return Spawn(i, t, loc, traj, size, rotation, flags, owner);
    }
    return -1;
}

void ParticleList::UpdateParticles() {
    int n = totalParticles;
    totalParticles = 0;
    full = false;
    for (int i = 0; i < n; i++) {
        Particle& p = particle[i];
        if (!p.exists) continue;
        p.Update(ParticleManager::GetStep(p.owner, GameClock::frameTime));
        if (!p.exists) full = false;
        if (i + 1 > totalParticles) totalParticles = i + 1;
    }
}

void ParticleList::Draw() {
    full = false;
    for (int i = 0; i < totalParticles && i < Size(); i++)
        if (particle[i].exists) {
            particle[i].Draw(1.0f);
            if (!particle[i].exists) full = false;
        }
}

void ParticleList::Reset() {
    // Each slot as built, not only dead: a new game's pools keep nothing of
    // the last game's records.
    for (int i = 0; i < Size(); i++) particle[i] = Particle(i, type);
    full = false;
}

void ParticleList::Clear() {
    for (int i = 0; i < Size(); i++) particle[i] = Particle(i, type);
    totalParticles = 0;
    full = false;
}

int ParticleList::LiveCount() const {
    int n = 0;
    for (const Particle& p : particle) n += p.exists ? 1 : 0;
    return n;
}
