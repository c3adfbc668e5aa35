#include "particles/ParticleCatalog.h"

#include "particles/BaseParticle.h"
#include "particles/StandInParticle.h"
#include "particles/fire/Fire.h"
#include "particles/fire/TorchSpark.h"
#include "particles/glow/AldreneBeam.h"
#include "particles/glow/AldreneGlow.h"
#include "particles/hit/Hit.h"
#include "particles/smoke/Smoke.h"

namespace {
StandInParticle standIn;
Hit hit;
Fire fire;
TorchSpark torchSpark;
Smoke smoke;
AldreneGlow aldreneGlow;
AldreneBeam aldreneBeam;
}  // namespace

void ParticleCatalog::Init() {
    // Filling comes first, since it would overwrite the real entries set below.
    particle.fill(&standIn);
    particle[HIT] = &hit;
    particle[SMOKE] = &smoke;
    particle[FIRE] = &fire;
    particle[TORCH_SPARK] = &torchSpark;
    particle[ALDRENE_GLOW] = &aldreneGlow;
    particle[ALDRENE_BEAM] = &aldreneBeam;
}

bool ParticleCatalog::IsStandIn(int type) { return Get(type) == &standIn; }
