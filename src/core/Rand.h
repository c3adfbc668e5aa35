#pragma once
#include <cstdint>

#include "platform/Types.h"

// The one shared random generator. Every thread draws from it; a lock keeps
// the generator state whole. Tests seed it for repeatable runs.
//
// Drawing has a stream of its own: while a DrawScope is open on a thread, that
// thread's draws come from it. What a frame draws depends on what is loaded
// (a sheet still streaming in draws nothing), so draws from drawing would
// shift the world's rolls with the machine's speed. Threads other than the
// one that seeded the generator (the world's) draw from that stream too.
class Rand {
public:
    struct DrawScope {
        DrawScope();
        ~DrawScope();
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;
    private:
        bool outer;
    };

    static void Init();                 // seeds from the clock
    static void Seed(uint64_t seed);
    static void Reset();                // both streams back to the fixed start seed

    static double NextDouble();         // uniform in [0, 1)
    // min + trunc(u * (max - min)): min..max-1 for max > min, min for max == min,
    // max+1..min for max < min.
    static int GetRandomInt(int min, int max);
    // min + u * (max - min) in double, then float; never returns max itself
    // (a value that rounds up to max in float is stepped back below it).
    static float GetRandomFloat(float min, float max);
    static Vector2 GetRandomVec2(float xMin, float xMax, float yMin, float yMax);
    // True when GetRandomFloat(0, 1) < chance: never for chance <= 0, always for chance >= 1.
    static bool CoinToss(float chance);

    static constexpr uint64_t START_SEED = 0x5eed;
};
