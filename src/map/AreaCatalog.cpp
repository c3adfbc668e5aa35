/*
 * Builds each area's display name from the localized strings, plain and in parentheses, and turns
 * marker flags into an area index. That index ties the name arrays to MARKER_FLAGS, so their order
 * must follow the string ids counted from STR_AREA_ASHEN_SHORE.
 */
#include "map/AreaCatalog.h"

#include "content/LocStrings.h"

void AreaCatalog::Init() {
    for (int i = 0; i < TOTAL_AREAS; i++) {
        areaStr[size_t(i)] = LocStrings::GetLocString(LocStrings::STR_AREA_ASHEN_SHORE + i);
        parenAreaStr[size_t(i)] = "(" + areaStr[size_t(i)] + ")";
        // AWAITS(strings): the language-0 text when another language is chosen
        engStr[size_t(i)] = areaStr[size_t(i)];
    }
}

int AreaCatalog::GetAreaIndexFromSpriteFlags(int flags) {
    for (int i = 0; i < TOTAL_AREAS; i++)
        if (MARKER_FLAGS[i] == flags)
            return i;
    return 0;
}

void AreaCatalog::Reset() {
    for (int i = 0; i < TOTAL_AREAS; i++) {
        areaStr[size_t(i)].clear();
        parenAreaStr[size_t(i)].clear();
        engStr[size_t(i)].clear();
    }
}
