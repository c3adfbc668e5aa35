#pragma once
#include <array>

#include "character/Character.h"

// The fixed pool of characters: updated in slot order, drawn from the top down.
class CharMgr {
public:
    static constexpr int MAX_CHARACTERS = 128;
    inline static std::array<Character, MAX_CHARACTERS> character{};
    // Number of updates run (the shell's tests read it).
    inline static int updateCount = 0;

    static void Init();
    static void Reset();
    static void Update(float frameTime);
    static void Draw();
    static void DrawAldreneChars();
    static void DrawDyingBosses();
    static Character* Get(int idx) {
        return idx >= 0 && idx < MAX_CHARACTERS ? &character[idx] : nullptr;
    }
};
