#pragma once
// The whole game started on real OpenGL (SDL's offscreen driver) and run until
// its title shows, for tests that look at rendered pixels; skipped where no
// OpenGL context can be made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameToTitle.h"
#include "map/MapMgr.h"

class GlTitleFixture : public ::testing::Test {
protected:
    explicit GlTitleFixture(std::string name) : name(std::move(name)) {}

    void SetUp() override {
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
        ASSERT_TRUE(GameToTitle::Run(*game)) << Loader::failMessage;
        ASSERT_NE(MapMgr::map, nullptr);
    }
    void TearDown() override {
        if (started) GameToTitle::Stop(game, dir);
    }

    std::string name;
    bool started = false;
    std::filesystem::path dir;
    std::unique_ptr<Game1> game;
};
