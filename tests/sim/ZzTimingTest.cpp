/*
 * Times 1200 frames of play at each of four spots and prints the milliseconds, with no limit
 * checked.
 */
#include <gtest/gtest.h>
#include <chrono>
#include "world/character/CharMgr.h"
#include "world/player/PlayerMgr.h"
#include "platform/Input.h"
#include "support/ScenarioFixture.h"
namespace {
class ZzTiming : public fixture::SampleGameTest {};
TEST_F(ZzTiming, Frames) {
    StartNewGame();
    // One game serves all four spots, so its state carries over from one to the next.
    for (auto at : {Vector2{3377, 4951}, Vector2{9000, 11904}, Vector2{3600, 14816}, Vector2{10000, 12800}}) {
        StandHero(at);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 1200; i++) {
            // Refilled before each frame, so wounds don't add up over the run.
            hero->hp = hero->stats.GetMaxHealth();
            // Down for frames 0-4 of every 20, which makes 60 separate presses per spot.
            InputState::mouse.LeftButton = (i % 20) < 5 ? ButtonState::Pressed : ButtonState::Released;
            Frames(1);
        }
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        int n = 0; for (auto& c : CharMgr::character) n += c.exists;
        printf("at %g,%g: 1200 frames %.1f ms, chars %d\n", at.X, at.Y, ms, n);
    }
}
}
