#include "particles/ParticleCatalog.h"

#include "particles/BaseParticle.h"
#include "particles/StandInParticle.h"
#include "particles/glow/AldreneBeam.h"
#include "particles/glow/AldreneGlow.h"
#include "particles/hit/Hit.h"

namespace {
StandInParticle standIn;
Hit hit;
AldreneGlow aldreneGlow;
AldreneBeam aldreneBeam;
}  // namespace

void ParticleCatalog::Init() {
    particle.fill(&standIn);
    particle[HIT] = &hit;
    particle[ALDRENE_GLOW] = &aldreneGlow;
    particle[ALDRENE_BEAM] = &aldreneBeam;
}

bool ParticleCatalog::IsStandIn(int type) { return Get(type) == &standIn; }
