#pragma once

// Areas and boss arenas.
class AreaCatalog {
public:
    static constexpr int AREA_ASHEN_SHORE = 0;
    static constexpr int AREA_PARTY_FORT = 17;
    static void Init();
    // Area index of a zone's sprite flags (0 for any unknown value).
    static int GetAreaIndexFromSpriteFlags(int flags);
};
