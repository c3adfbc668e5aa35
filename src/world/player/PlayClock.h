#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

// The clock play time is counted on: monotonic, in 100 ns ticks, so a change
// of the wall clock never adds or takes away play time. A test may freeze it.
class PlayClock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

    static int64_t Now() {
        int64_t f = frozen.load(std::memory_order_acquire);
        if (f >= 0)
            return f;
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch()).count();
        return ns / 100;
    }
    static void Freeze(int64_t ticks) { frozen.store(ticks, std::memory_order_release); }
    static void Reset() { frozen.store(-1, std::memory_order_release); }

private:
    inline static std::atomic<int64_t> frozen{-1};
};
