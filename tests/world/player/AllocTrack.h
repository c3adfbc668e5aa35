#pragma once
#include <atomic>
#include <cstddef>

// The largest single allocation made while tracking is on (this test
// program replaces the global operator new to see it).
namespace alloc_track {
extern std::atomic<bool> on;
extern std::atomic<size_t> largest;
inline void Start() {
    largest = 0;
    on = true;
}
inline size_t Stop() {
    on = false;
    return largest;
}
}  // namespace alloc_track
