#include "particles/ParticleCatalog.h"

void ParticleCatalog::Init() {}
