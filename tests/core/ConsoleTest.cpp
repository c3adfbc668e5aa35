/*
 * Checks GameConsole under several threads: a writer that cannot get the lock in time drops its
 * line and carries on, and lines written at once are never mixed. Both tests read the result
 * through the capture buffer, and the fixture resets the static console afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameConsole.h"

namespace {
struct ConsoleTest : ::testing::Test {
    void TearDown() override { GameConsole::Reset(); }
};
}

TEST_F(ConsoleTest, ALineWrittenWhileTheLockIsHeldTooLongIsDroppedAndTheWriterGoesOn) {
    // Short beside the holder's ten-second limit, so a writer that never gave up would be noticed.
    GameConsole::lockTimeoutMs = 50;
    GameConsole::StartCapture();

    std::atomic<bool> locked{false}, writerDone{false}, holderTimedOut{false};
    std::thread holder([&] {
        GameConsole::consoleSemaphore.lock();
        locked = true;
        // Hold the lock until the writer has given up, or far longer than its wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!writerDone) {
            if (std::chrono::steady_clock::now() > deadline) {
                holderTimedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        GameConsole::consoleSemaphore.unlock();
    });
    // Waits until the other thread really has the lock; otherwise the line could be written before
    // it is taken.
    while (!locked)
        std::this_thread::yield();
    GameConsole::WriteLine("lost line");
    // Lets the holder go, and the join makes sure the lock is free before the next line is
    // written.
    writerDone = true;
    holder.join();

    EXPECT_FALSE(holderTimedOut) << "the writer waited until the lock came free";
    GameConsole::WriteLine("kept line");
    EXPECT_EQ(GameConsole::StopCapture(), "kept line\n");
}

TEST_F(ConsoleTest, LinesFromSeveralThreadsStayWhole) {
    GameConsole::StartCapture();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                GameConsole::WriteLine("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& t : threads)
        t.join();
    std::istringstream lines(GameConsole::StopCapture());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        EXPECT_NE(line.find(" line "), std::string::npos) << line;
    }
    // Four threads with 50 lines each; none may be lost.
    EXPECT_EQ(count, 200);
    EXPECT_TRUE(GameConsole::inited);
}
