#pragma once
#include <cstdint>

#include "platform/Types.h"

// The one shared random generator. Every thread draws from it; a lock keeps
// the generator state whole. Tests seed it for repeatable runs.
class Rand {
public:
    static void Init();                 // seeds from the clock
    static void Seed(uint64_t seed);

    static double NextDouble();         // uniform in [0, 1)
    // min + trunc(u * (max - min)): min..max-1 for max > min, min for max == min,
    // max+1..min for max < min.
    static int GetRandomInt(int min, int max);
    static float GetRandomFloat(float min, float max);
    static Vector2 GetRandomVec2(float xMin, float xMax, float yMin, float yMax);
    static bool CoinToss(float chance);
};
