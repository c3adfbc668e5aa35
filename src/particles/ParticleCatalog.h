#pragma once

// The particle behaviours by type id.
class ParticleCatalog {
public:
    static void Init();
};
