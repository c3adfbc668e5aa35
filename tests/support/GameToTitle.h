#pragma once
// Starting the whole game in a test or a benchmark, and taking it down again.
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"

namespace GameToTitle {

// The first frame starts the content thread: serve its uploads until it is
// done, then run frames through the start-up screens until the title's intro
// shows (the on-demand sheet loads wait for the save list). True when it shows.
inline bool Run(Game1& game) {
    using GSM = GameStateManager;
    game.RunFrames(1);
    while (!Loader::threadDone) {
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 60 * 40 && GSM::gameState != GSM::GAME_STATE_MENU_INTRO; i++) game.RunFrames(1);
    return GSM::gameState == GSM::GAME_STATE_MENU_INTRO;
}

// Drops the game, puts the shell, the settings and the platform back to their
// start, and removes the folder the run wrote in.
inline void Stop(std::unique_ptr<Game1>& game, const std::filesystem::path& dir) {
    game.reset();
    Game1::Reset();
    ConfigMgr::Reset();
    Platform::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace GameToTitle
