#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

// A skin origin: its name, the body and eye sheets of each body type, whether
// eyebrows are drawn and its point on the origin map.
struct Skin {
    std::string skinName;
    std::array<int, 2> skinTextureIdx{};
    std::array<int, 2> eyeTextureIdx{};
    bool eyebrows = true;
    Vector2 mapVec;
};

// The skin origins and the two body types offered at character creation.
class SkinCatalog {
public:
    static constexpr int SKIN_CLASS_MALE = 0, SKIN_CLASS_FEMALE = 1, SKIN_TOTAL_CLASSES = 2;
    static constexpr int SKIN_KADANIAN = 0, SKIN_DORIAN = 1, SKIN_TRISTINI = 2, SKIN_KARHII = 3, SKIN_BIRIAN = 4,
                         SKIN_ASKARIAN = 5, SKIN_LIVENI = 6, SKIN_KULKAAN = 7, SKIN_COASTROCK = 8, SKIN_ISLE = 9,
                         SKIN_CITADEL = 10, SKIN_JONAS = 11, SKIN_GREEN = 12, SKIN_DEMON = 13, SKIN_TOTAL_SKINS = 14;

    inline static std::array<std::string, SKIN_TOTAL_CLASSES> skinClasses{};
    inline static std::array<Skin, SKIN_TOTAL_SKINS> skin{};

    static void Init();
    static void Reset();
    // A sheet index by name: 0 when no sheet has that name.
    static int SheetIdx(const char* name);
};
