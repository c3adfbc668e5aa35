/*
 * Holds ten named eye colours, which are blank until Init fills them and again after Reset.
 */
#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

struct EyeColor {
    std::string name;
    Color color;
};

// Eye colours offered at character creation.
class EyeCatalog {
public:
    static constexpr int TOTAL_EYES = 10;
    inline static std::array<EyeColor, TOTAL_EYES> eyeColor{};
    static void Init();
    static void Reset() { eyeColor = {}; }
};
