#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

struct HairType {
    std::string name;
    int textureIdx = -1, baseTextureIdx = -1, hatHairTextureIdx = -1;
};

struct HairColor {
    std::string name;
    Color color;
};

// Hair styles and hair colours (the colours also tint eyebrows and beards).
class HairCatalog {
public:
    static constexpr int HAIR_BALD = 0, TOTAL_HAIR = 25, TOTAL_HAIR_COLOR = 18;

    inline static std::array<HairType, TOTAL_HAIR> hairType{};
    inline static std::array<HairColor, TOTAL_HAIR_COLOR> hairColor{};
    inline static int eyebrowTexIdx = 0;

    static void Init();
    static void Reset();
    // A sheet index by name: -1 for no sheet ("" or null), 0 when none has the name.
    static int SheetIdx(const char* name);
};
