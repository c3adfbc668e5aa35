#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/VideoBackend.h"

struct GameTime {
    double ElapsedGameTime = 1.0 / 60.0;   // seconds of this update
    double TotalGameTime = 0;
    bool IsRunningSlowly = false;
};

// Window-size and full-screen wishes, applied by ApplyChanges.
class GraphicsDeviceManager {
public:
    int PreferredBackBufferWidth = 1280;
    int PreferredBackBufferHeight = 720;
    bool IsFullScreen = false;
    void ApplyChanges();
    // The display modes the adapter offers (width, height), largest first.
    std::vector<DisplayMode> SupportedDisplayModes() const;
};

class GameWindow {
public:
    void SetBorder(int style);          // 0 none, 2 fixed
    void SetPosition(int x, int y);
    int BackBufferWidth() const;
    int BackBufferHeight() const;
};

// The game object: Initialize, LoadContent, then Update and Draw on a fixed
// step of 1/60 s, then OnExiting. When the machine falls behind, several
// updates run before one draw (at most MaxUpdatesPerDraw); an update always
// precedes the first draw.
class Game {
public:
    static constexpr double TargetElapsedTime = 1.0 / 60.0;
    static constexpr int MaxUpdatesPerDraw = 5;

    Game();
    virtual ~Game();

    // Runs until Exit() or the window closes. On the null backend it runs
    // without pacing; prefer RunFrames there.
    void Run();
    // Null backend and tests: starts the game (Initialize, LoadContent) on first
    // call, then runs `frames` fixed updates, each followed by a draw.
    void RunFrames(int frames);
    // Tests: `frames` fixed updates with no draw between them, as the loop
    // runs while it catches up (nothing is presented).
    void RunUpdates(int frames);
    void Exit() { exitRequested = true; }
    bool ExitRequested() const { return exitRequested; }
    bool IsActive() const;
    // Null backend: scripted window focus.
    void SetActiveOverride(int active) { activeOverride = active; }   // -1 none, 0 inactive, 1 active

    // Whether a draw follows the update now running: false while the loop
    // catches up with more updates before its next draw.
    inline static bool drawFollows = true;

    bool IsFixedTimeStep = true;
    GraphicsDeviceManager graphics;
    GameWindow window;
    ContentManager Content;
    long long updateCount = 0, drawCount = 0;

protected:
    // The loop's clock: the machine's steady clock, and a wait for the next
    // step that serves the main-thread queue meanwhile. A game that keeps time
    // of its own (a replay run at full speed, a test that plays a slow
    // machine's frames) overrides both; the loop is the same.
    using Clock = std::chrono::steady_clock;
    virtual Clock::time_point Now() const { return Clock::now(); }
    virtual void WaitUntil(Clock::time_point t);

    virtual void Initialize() {}
    virtual void LoadContent() {}
    virtual void Update(const GameTime& gameTime) = 0;
    virtual void Draw(const GameTime& gameTime) = 0;
    virtual void OnExiting() {}

private:
    void Start();
    void Tick(const GameTime& t, bool draw);
    void Step(int frames, bool draw);
    bool started = false;
    bool exitRequested = false;
    bool exited = false;
    int activeOverride = -1;
    double total = 0;
};
