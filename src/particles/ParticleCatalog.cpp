#include "particles/ParticleCatalog.h"

#include "particles/BaseParticle.h"
#include "particles/StandInParticle.h"
#include "particles/hit/Hit.h"

namespace {
StandInParticle standIn;
Hit hit;
}  // namespace

void ParticleCatalog::Init() {
    particle.fill(&standIn);
    particle[HIT] = &hit;
}

bool ParticleCatalog::IsStandIn(int type) { return Get(type) == &standIn; }
