#pragma once
#include <string_view>
#include <mutex>
#include <string>

// The game's log: one plain line to standard output per call. Any thread may
// write; the lock is waited on for at most 1000 ms and the line is dropped when
// it is not obtained in time, so a stuck writer never stalls the game.
class GameConsole {
public:
    static void WriteLine(std::string_view s);

    // Lines written since the last call, kept for tests that check what was logged.
    static void StartCapture();
    static std::string StopCapture();

    inline static std::timed_mutex consoleSemaphore;
    inline static int lockTimeoutMs = 1000;
};
