#include "world/map/AreaCatalog.h"

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/Catalogs.h"

void AreaCatalog::Init() {
    for (int i = 0; i < TOTAL_AREAS; i++) {
        const int id = LocStrings::STR_AREA_ASHEN_SHORE + i;
        // The language-0 name names the online boards, so it never follows the
        // chosen language; a language without its own name shows that one.
        engStr[size_t(i)] = Catalogs::dialog ? Catalogs::dialog->GetEnglishLocStr(id) : std::string();
        areaStr[size_t(i)] = LocStrings::GetLocString(id);
        if (areaStr[size_t(i)].empty()) areaStr[size_t(i)] = engStr[size_t(i)];
        parenAreaStr[size_t(i)] = "(" + areaStr[size_t(i)] + ")";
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
