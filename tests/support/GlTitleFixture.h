#pragma once
// The whole game started on real OpenGL (SDL's offscreen driver) and run until
// its title shows, for tests that look at rendered pixels; skipped where no
// OpenGL context can be made.
//
// A software rasteriser pays for every pixel of every pass, so a test names
// the smallest back buffer that shows what it checks: the fixture writes it
// as the settings file the game reads at start (a window, not full screen);
// without one the game starts as it does with no settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "shell/StorageJobMgr.h"

class GlTitleFixture : public ::testing::Test {
protected:
    explicit GlTitleFixture(std::string name, int width = 0, int height = 0)
        : name(std::move(name)), width(width), height(height) {}

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        Game1::Reset();
        ConfigMgr::Reset();
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
        started = true;
        dir = std::filesystem::temp_directory_path() / ("aldrene-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "config");
        Settings::configDir = (dir / "config").string();
        if (width > 0 && height > 0) {
            std::ofstream ini(dir / "config" / "config.ini");
            ini << "display_width=" << width << "\ndisplay_height=" << height << "\nfullscreen=0\n";
        }
        game = std::make_unique<Game1>();
        ASSERT_TRUE(GameToTitle::Run(*game)) << Loader::failMessage;
        ASSERT_NE(MapMgr::map, nullptr);
    }
    void TearDown() override {
        if (started) GameToTitle::Stop(game, dir);
    }

    // Sheets load on first use, on the loader thread: draws once, serves the
    // loader's uploads until no sheet is loading, and again while a draw
    // starts new loads (a body shown asks for its skin's variant only once the
    // body is in). False when the sheets are not all in after 120 s.
    template <class DrawFn>
    static bool DrawUntilSheetsLoaded(DrawFn draw) {
        // A bound on a hung loader only: a loaded machine can take long to read every sheet.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        auto anyLoading = [] {
            for (const auto& t : Textures::tex)
                if (t->isLoading) return true;
            return false;
        };
        while (std::chrono::steady_clock::now() < deadline) {
            // No sheet starts loading while a storage job runs or in the
            // storage pause after one: let the storage clock run them out.
            while ((StorageJobMgr::busy || StorageJobMgr::timeOut > 0) && std::chrono::steady_clock::now() < deadline) {
                StorageJobMgr::Update(1.f / 60);
                Platform::DrainMainThreadQueue();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            draw();
            if (!anyLoading()) return true;
            while (anyLoading() && std::chrono::steady_clock::now() < deadline) {
                Platform::DrainMainThreadQueue();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return false;
    }

    std::string name;
    int width, height;
    bool started = false;
    std::filesystem::path dir;
    std::unique_ptr<Game1> game;
};
