#pragma once
#include <array>
#include <cstdint>

// The orul cost of each character level.
class LevelMgr {
public:
    static constexpr int MAX_LEVEL = 550;
    static constexpr int START_ORUL_TO_LEVEL = 500;

    // orulToLevel[i]: the cost of going from level i to level i + 1.
    inline static std::array<int64_t, MAX_LEVEL> orulToLevel{};

    static void Init();
    // The cost of the levels from `level` up to `nextLevel` (0 when nextLevel
    // <= level). Both ends are clamped to the table, so a damaged or absurd
    // level never reads past it.
    static int GetLevelOrulDifference(int level, int nextLevel);
    static void Reset() { orulToLevel.fill(0); }
};
