#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "core/TimedLock.h"

// The game's log: one plain line to standard output per call. Any thread may
// write; the lock is waited on for at most `lockTimeoutMs` (1000 ms) and the
// line is dropped when it is not obtained in time, so a stuck writer never
// stalls the game.
class GameConsole {
public:
    static void WriteLine(std::string_view s);

    // Lines written since the last call, kept for tests that check what was logged.
    static void StartCapture();
    static std::string StopCapture();

    // Back to the start state: the 1000 ms wait, no capture.
    static void Reset();

    inline static TimedLock consoleSemaphore;
    inline static std::atomic<bool> inited = false;       // set by the first WriteLine
    inline static std::atomic<int> lockTimeoutMs = 1000;
};
