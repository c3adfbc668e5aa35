/*
 * Resets the indoors flag and update counter; drawing does nothing here.
 */
#include "particles/ParticleManager.h"

void ParticleManager::Init() {}
void ParticleManager::Reset() {
    indoors = false;
    updateCount = 0;
}
void ParticleManager::UpdateParticles() { updateCount++; }
void ParticleManager::Draw(int) {}
