#pragma once
// The whole game started on real OpenGL (SDL's offscreen driver) and run until
// its title shows, for tests that look at rendered pixels; skipped where no
// OpenGL context can be made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "map/MapMgr.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "shell/Loader.h"

class GlTitleFixture : public ::testing::Test {
protected:
    explicit GlTitleFixture(std::string name) : name(std::move(name)) {}

    void SetUp() override {
        using GSM = GameStateManager;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        Game1::Reset();
        ConfigMgr::Reset();
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
        started = true;
        dir = std::filesystem::temp_directory_path() / ("aldrene-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ConfigMgr::configDir = (dir / "config").string();
        game = std::make_unique<Game1>();
        game->RunFrames(1);
        while (!Loader::threadDone) {
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 60 * 40 && GSM::gameState != GSM::GAME_STATE_MENU_INTRO; i++) game->RunFrames(1);
        ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO) << Loader::failMessage;
        ASSERT_NE(MapMgr::map, nullptr);
    }
    void TearDown() override {
        if (!started) return;
        game.reset();
        Game1::Reset();
        ConfigMgr::Reset();
        Platform::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string name;
    bool started = false;
    std::filesystem::path dir;
    std::unique_ptr<Game1> game;
};
