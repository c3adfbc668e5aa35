#include "world/player/LevelMgr.h"

#include <algorithm>

void LevelMgr::Init() {
    // Each step costs 5 i + 21 more than the last; the table shows the sums
    // rounded down to a multiple of 20, the running sum stays exact.
    orulToLevel[0] = 0;
    int64_t exact = START_ORUL_TO_LEVEL;
    orulToLevel[1] = exact;
    for (int i = 2; i < MAX_LEVEL; i++) {
        exact += 5 * i + 21;
        orulToLevel[i] = exact;
    }
    for (int i = 1; i < MAX_LEVEL; i++)
        orulToLevel[i] = orulToLevel[i] / 20 * 20;
}

int LevelMgr::GetLevelOrulDifference(int level, int nextLevel) {
    if (nextLevel <= level)
        return 0;
    int a = std::clamp(level, 0, MAX_LEVEL);
    int b = std::clamp(nextLevel, 0, MAX_LEVEL);
    int64_t sum = 0;
    for (int i = a; i < b; i++)
        sum += orulToLevel[i];
    return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}
