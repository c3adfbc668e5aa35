#pragma once
#include <array>
#include <string>

struct BeardType {
    std::string name;
    int textureIdx = -1, baseTextureIdx = -1;   // base: what shows under a beard-covering helm
};

// Beard styles (tinted with the hair colours).
class BeardCatalog {
public:
    static constexpr int BEARD_NONE = 0, TOTAL_BEARDS = 11;
    inline static std::array<BeardType, TOTAL_BEARDS> beardType{};
    static void Init();
    static void Reset() { beardType = {}; }
};
