#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A lock that can be waited on for a limited time. Built on a mutex and a
// condition variable rather than std::timed_mutex, whose timed wait the
// thread checker cannot follow. The console and the texture sheets use it.
class TimedLock {
public:
    void lock() {
        std::unique_lock guard(m);
        freed.wait(guard, [this] { return !held; });
        held = true;
    }
    bool try_lock() {
        std::lock_guard guard(m);
        if (held) return false;
        held = true;
        return true;
    }
    bool try_lock_for(std::chrono::milliseconds wait) {
        std::unique_lock guard(m);
        if (!freed.wait_for(guard, wait, [this] { return !held; })) return false;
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

    // Puts the calling thread to sleep for `ms` milliseconds.
    static void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    std::mutex m;
    std::condition_variable freed;
    bool held = false;
};
