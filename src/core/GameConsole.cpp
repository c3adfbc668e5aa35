/*
 * Writes log lines to standard output under one timed lock and copies them into a buffer while a
 * capture runs. StartCapture empties that buffer and StopCapture hands it over.
 */
#include "core/GameConsole.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {
// Both are only touched while consoleSemaphore is held.
bool capturing = false;
std::string captured;
}

void GameConsole::WriteLine(std::string_view s) {
    // On a timeout the lock is not held, so this returns without unlocking, and a running capture
    // misses the line too.
    if (!consoleSemaphore.try_lock_for(std::chrono::milliseconds(lockTimeoutMs.load())))
        return;
    inited = true;
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (capturing) {
        captured.append(s);
        captured.push_back('\n');
    }
    consoleSemaphore.unlock();
}

void GameConsole::StartCapture() {
    std::lock_guard lock(consoleSemaphore);
    capturing = true;
    captured.clear();
}

std::string GameConsole::StopCapture() {
    std::lock_guard lock(consoleSemaphore);
    capturing = false;
    std::string out;
    out.swap(captured);
    return out;
}

void GameConsole::Reset() {
    std::lock_guard lock(consoleSemaphore);
    capturing = false;
    captured.clear();
    lockTimeoutMs = 1000;
}
