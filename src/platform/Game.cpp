/*
 * Drives a game on a fixed step, paced by the clock in Run or for a given number of frames in
 * Step, and passes window calls on to the video backend. Both loops call Start first, then drain
 * the main-thread queue and pump window events before updating, and both end in OnExiting, which
 * the exited flag keeps to one call. Exit only sets a flag that the loops test between steps, so a
 * running Update finishes.
 */
#include "platform/Game.h"

#include <chrono>
#include <thread>

#include "platform/AudioBackend.h"
#include "platform/Input.h"
#include "platform/Platform.h"

void GraphicsDeviceManager::ApplyChanges() {
    WindowSettings s;
    s.width = PreferredBackBufferWidth;
    s.height = PreferredBackBufferHeight;
    s.fullScreen = IsFullScreen;
    Platform::Video().ApplyWindow(s);
}

std::vector<DisplayMode> GraphicsDeviceManager::SupportedDisplayModes() const {
    return Platform::Video().DisplayModes();
}

void GameWindow::SetBorder(int style) { Platform::Video().SetBorder(style); }
void GameWindow::SetPosition(int x, int y) { Platform::Video().SetWindowPosition(x, y); }
int GameWindow::BackBufferWidth() const { return Platform::Video().BackBufferWidth(); }
int GameWindow::BackBufferHeight() const { return Platform::Video().BackBufferHeight(); }

Game::Game() = default;
Game::~Game() = default;

bool Game::IsActive() const {
    if (activeOverride >= 0)
        return activeOverride != 0;
    return Platform::Video().IsActive();
}

void Game::Start() {
    if (started)
        return;
    // Set before Initialize, so a nested or later call cannot initialise twice.
    started = true;
    Initialize();
    LoadContent();
}

void Game::Tick(const GameTime& t, bool draw) {
    drawFollows = draw;
    Update(t);
    InputState::EndUpdate();
    ++updateCount;
    // An Update that asked to exit gets no draw after it.
    if (draw && !exitRequested) {
        Draw(t);
        ++drawCount;
    }
}

void Game::RunFrames(int frames) { Step(frames, true); }

void Game::RunUpdates(int frames) { Step(frames, false); }

void Game::Step(int frames, bool draw) {
    Start();
    for (int i = 0; i < frames && !exitRequested; ++i) {
        Platform::DrainMainThreadQueue();
        if (!Platform::Video().PumpEvents()) {
            exitRequested = true;
            break;
        }
        // Game time advances by the fixed step without reading the clock, so it depends only on
        // how many steps have run.
        total += TargetElapsedTime;
        Tick({TargetElapsedTime, total, false}, draw);
        Platform::Audio().Update();
        if (draw) Platform::Video().Present();
    }
    if (exitRequested && !exited) {
        exited = true;
        OnExiting();
    }
}

void Game::WaitUntil(Clock::time_point t) { Platform::ServeMainThreadUntil(t); }

void Game::Run() {
    Start();
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(TargetElapsedTime));
    auto next = Now();
    while (!exitRequested) {
        Platform::DrainMainThreadQueue();
        if (!Platform::Video().PumpEvents())
            break;
        auto now = Now();
        if (now < next) {
            WaitUntil(next);
            continue;
        }
        // Catch up with several updates before one draw, up to a limit; past
        // that the game slows down rather than spiralling.
        int updates = 0;
        // With now 40 ms past next, three updates run. The first two see drawFollows false and
        // IsRunningSlowly true; the third moves next to 50 ms, so it sees the reverse.
        while (now >= next && updates < MaxUpdatesPerDraw && !exitRequested) {
            total += TargetElapsedTime;
            next += step;
            ++updates;
            drawFollows = !(now >= next && updates < MaxUpdatesPerDraw);
            Update({TargetElapsedTime, total, now >= next});
            InputState::EndUpdate();
            ++updateCount;
        }
        if (now >= next)
            next = now + step;   // too far behind: drop the backlog
        drawFollows = true;
        if (!exitRequested) {
            Draw({TargetElapsedTime, total, false});
            ++drawCount;
        }
        Platform::Audio().Update();
        Platform::Video().Present();
    }
    // A closed window leaves the loop without setting this, so ExitRequested is true by the time
    // OnExiting runs.
    exitRequested = true;
    if (!exited) {
        exited = true;
        OnExiting();
    }
}
