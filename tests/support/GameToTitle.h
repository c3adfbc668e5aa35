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
#include "shell/StorageJobMgr.h"

namespace GameToTitle {

// The first frame starts the content thread: serve its uploads until it is
// done, then run the start-up screens' frames until the title's intro shows
// (the on-demand sheet loads wait for the save list). True when it shows.
//
// No caller looks at the start-up screens (the loader's own tests do, without
// this): their 15 s of game time run update by update as in play, but undrawn,
// which on a software rasteriser saves seconds. A file job queued meanwhile
// (the first settings file) gets the real time it had behind the drawn
// screens. The frame that ends them draws the title, as it does in play.
inline bool Run(Game1& game) {
    using GSM = GameStateManager;
    game.RunFrames(1);
    while (!Loader::threadDone) {
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < 60 * 40 && GSM::gameState == GSM::GAME_STATE_LOADING && !game.ExitRequested(); i++) {
        while (StorageState::busy && !StorageJobMgr::storageJob.empty() &&
               !StorageJobMgr::storageJob.front()->workComplete && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        game.RunUpdates(1);
        if (GSM::gameState != GSM::GAME_STATE_LOADING && !game.ExitRequested()) {
            game.Draw(GameTime{});
            Platform::Video().Present();
        }
    }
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
