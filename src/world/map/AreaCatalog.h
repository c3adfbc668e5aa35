#pragma once
#include <array>
#include <string>

// The named regions of the world, with their names in three forms.
class AreaCatalog {
public:
    static constexpr int AREA_ASHEN_SHORE = 0, AREA_FORSAKEN_VILLAGE = 1, AREA_BANDITS_PASS = 2,
                         AREA_CASTLE_OF_STORMS = 3, AREA_SUNKEN_KEEP = 4, AREA_RED_DUNGEON = 5, AREA_LOST_WOODS = 6,
                         AREA_CAVES = 7, AREA_SWAMP = 8, AREA_DOME = 9, AREA_SKY_CASTLE = 10,
                         AREA_DUNGEON_CAVE = 11, AREA_FAR_BEACH = 12, AREA_COASTAL_FORT = 13, AREA_SIAM_LAKE = 14,
                         AREA_DARKWOOD = 15, AREA_ZIGGURAT = 16, AREA_PARTY_FORT = 17, AREA_RUINS = 18,
                         AREA_LAB = 19, AREA_TOMB = 20, AREA_PALACE = 21, AREA_DARK_CREED = 22;
    static constexpr int TOTAL_AREAS = 23;
    // The marker sprite flag of each area, in area order.
    static constexpr int MARKER_FLAGS[TOTAL_AREAS] = {36, 40, 42, 37, 38, 44, 43, 41, 51, 45, 93, 85,
                                                      50, 52, 49, 48, 46, 39, 47, 80, 81, 82, 90};

    inline static std::array<std::string, TOTAL_AREAS> areaStr, parenAreaStr, engStr;

    // Builds the names from the localised area strings.
    static void Init();
    // Area index of a marker's sprite flag (0 for any unknown value).
    static int GetAreaIndexFromSpriteFlags(int flags);
    static void Reset();
};
