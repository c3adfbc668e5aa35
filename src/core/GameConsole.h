#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>

// A lock that can be waited on for a limited time. Built on a mutex and a
// condition variable rather than std::timed_mutex, whose timed wait the
// thread checker cannot follow.
class TimedLock {
public:
    void lock() {
        std::unique_lock guard(m);
        freed.wait(guard, [this] { return !held; });
        held = true;
    }
    bool try_lock_for(std::chrono::milliseconds wait) {
        std::unique_lock guard(m);
        if (!freed.wait_for(guard, wait, [this] { return !held; }))
            return false;
        held = true;
        return true;
    }
    void unlock() {
        {
            std::lock_guard guard(m);
            held = false;
        }
        freed.notify_one();
    }

private:
    std::mutex m;
    std::condition_variable freed;
    bool held = false;
};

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
