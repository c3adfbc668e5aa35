/*
 * Passes a record's calls on to the behaviour its type selects; Init and Update mark a record dead
 * when its type finds none, while Draw just skips it.
 */
#include "world/particles/Particle.h"

#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"

void Particle::Init(int t, Vector2 l, Vector2 tr, float s, float rot, int f, int o) {
    BaseParticle* behaviour = ParticleCatalog::Get(t);
    if (behaviour == nullptr) {
        exists = false;
        return;
    }
    // Set before the behaviour's Init, so that it can still overwrite them.
    owner = -1;
    grounded = false;
    type = t;
    behaviour->Init(*this, l, tr, s, rot, f, o);
}

void Particle::Update(float frameTime) {
    if (BaseParticle* behaviour = ParticleCatalog::Get(type)) behaviour->Update(*this, frameTime);
    else exists = false;
}

void Particle::Draw(float brite) {
    if (BaseParticle* behaviour = ParticleCatalog::Get(type)) behaviour->Draw(*this, brite);
}
