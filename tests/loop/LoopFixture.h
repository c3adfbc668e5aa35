#pragma once
// The game run by its own loop, `Game::Run`, on a real window (SDL's
// offscreen driver and real OpenGL), played with key and mouse events pushed
// into SDL's event queue, as a player on a slow machine plays it.
//
// The loop keeps its own time here: each drawn frame costs `drawCost` of the
// loop's clock (a sixth of a second: software OpenGL under a virtual display
// draws five to eight frames a second), so the loop runs up to five updates
// before each draw, drops what it cannot catch up, and pumps SDL's events once
// per draw, as it does for that player. No real time is waited for: the loop
// runs as fast as the machine draws.
//
// The loop runs on a thread of its own (the window and its OpenGL context are
// that thread's). After each draw it stops and waits for the test, which reads
// and pushes what it likes while the loop stands still, then lets it draw a
// number of frames more. The two never run at once.
//
// Sheets load when first drawn and the storage worker finishes within the
// update that queued its job, as in the other tests that play the sample game,
// so that a run plays the same frames whatever the machine's load.
//
// Set ALDRENE_SNAPSHOT_DIR to have `Snapshot` write the drawn frame there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/MonsterDef.h"
#include "core/Settings.h"
#include "gfx/Textures.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "shell/Loader.h"
#include "shell/StorageJobMgr.h"
#include "core/Rand.h"
#include "shell/NewGameManager.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/game/GameStateManager.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "world/player/SaveSlotFile.h"
#include "support/SteadyStorage.h"
#include "support/TitleNewGame.h"

namespace loop {

using namespace std::chrono_literals;

// The game object with the loop's clock kept by the frames it draws.
class LoopGame final : public Game1 {
public:
    Clock::time_point Now() const override { return now; }
    // Nothing to wait for: the clock jumps to the next step (the main-thread
    // queue is served as a waiting loop serves it).
    void WaitUntil(Clock::time_point t) override {
        Platform::DrainMainThreadQueue();
        if (t > now) now = t;
    }
    void Draw(const GameTime& t) override {
        Game1::Draw(t);
        now += drawCost;
        if (onDrawn) onDrawn();
    }

    Clock::time_point now{};
    Clock::duration drawCost = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 6));
    std::function<void()> onDrawn;
};

// The loop's thread, and the test's hold on it.
class Loop {
public:
    // Starts the game on its thread and lets it draw its first frame; false
    // when no OpenGL context could be made.
    bool Start(const std::filesystem::path& configDir) {
        thread = std::thread([this, configDir] { Body(configDir); });
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return held || ended; });
        return started;
    }

    // Lets the loop draw `n` frames more and waits until it stands still
    // again; false once the loop has ended (the game exited).
    bool Frames(int n) {
        std::unique_lock lock(m);
        if (ended) return false;
        framesLeft = n;
        held = false;
        cv.notify_all();
        cv.wait(lock, [this] { return held || ended; });
        return !ended;
    }

    // Asks the game to end and lets the loop run out.
    void Stop() {
        if (!thread.joinable()) return;
        {
            std::unique_lock lock(m);
            if (game && !ended) game->Exit();
            stopping = true;
            held = false;
            cv.notify_all();
        }
        thread.join();
    }

    LoopGame* Game() const { return game.get(); }
    long long Drawn() const { return drawn; }

private:
    void Body(const std::filesystem::path& configDir) {
        Game1::Reset();
        ConfigMgr::Reset();
        if (Platform::Init(BackendKind::SdlGl)) {
            Settings::configDir = configDir.string();
            game = std::make_unique<LoopGame>();
            game->onDrawn = [this] { Hold(); };
            started = true;
            game->Run();
            game.reset();
        }
        Game1::Reset();
        ConfigMgr::Reset();
        Platform::Shutdown();
        std::lock_guard lock(m);
        ended = true;
        cv.notify_all();
    }

    // After a draw: stands still until the test lets it go on, serving the
    // content and sheet threads' uploads meanwhile.
    void Hold() {
        drawn++;
        std::unique_lock lock(m);
        if (--framesLeft > 0 || stopping) return;
        held = true;
        cv.notify_all();
        while (held && !stopping) {
            lock.unlock();
            Platform::DrainMainThreadQueue();
            lock.lock();
            cv.wait_for(lock, 1ms, [this] { return !held || stopping; });
        }
    }

    std::thread thread;
    std::unique_ptr<LoopGame> game;
    std::mutex m;
    std::condition_variable cv;
    int framesLeft = 1;
    bool held = false, stopping = false, ended = false, started = false;
    std::atomic<long long> drawn{0};
};

// A suite of the sample game played through its loop: the game starts once
// for the suite and is run to its title.
class LoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        dir = std::filesystem::temp_directory_path() / ("aldrene-loop-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        // A window, not full screen, at 640 x 360: the game shows the same
        // world at any size of the same shape, and a software rasteriser
        // pays for every pixel of every pass, four times over at 1280 x 720.
        std::ofstream(dir / "config" / "config.ini") << "display_width=640\ndisplay_height=360\nfullscreen=0\n";
        UseSteadyStorage((dir / "savedata").string());
        loop = new Loop();
        if (!loop->Start(dir / "config")) {
            skip = true;
            return;
        }
        // The content thread loads while the loop stands still after its first frame.
        while (!Loader::threadDone) std::this_thread::sleep_for(1ms);
        for (int i = 0; i < 60 * 20 && GameStateManager::gameState != GameStateManager::GAME_STATE_MENU_INTRO; i++)
            if (!loop->Frames(1)) break;
        atTitle = GameStateManager::gameState == GameStateManager::GAME_STATE_MENU_INTRO;
    }
    static void TearDownTestSuite() {
        if (loop) loop->Stop();
        delete loop;
        loop = nullptr;
        RestoreStorage();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void SetUp() override {
        if (skip) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
        ASSERT_TRUE(atTitle) << Loader::failMessage;
    }
    void TearDown() override {
        if (skip) return;
        // Every key and button let go, for the next test.
        for (SDL_Scancode k : downKeys) Key(k, false);
        downKeys.clear();
        if (leftDown) MouseButton(SDL_BUTTON_LEFT, false);
        Frames(2);
    }

    // ---- the loop ----
    // Lets the loop draw `n` frames (each after up to five updates).
    static void Frames(int n) { loop->Frames(n); }
    // Draws frames until `done` holds, at most `frames`; false if it never did.
    template <class F>
    static bool Until(F done, int frames) {
        for (int i = 0; i < frames; i++) {
            if (done()) return true;
            if (!loop->Frames(1)) return false;
        }
        return done();
    }
    // Frames for about `seconds` of game time (twelve drawn frames a second).
    static void Wait(float seconds) { Frames(std::max(1, int(std::lround(seconds * 12)))); }

    // ---- what the player does: events into SDL's queue ----
    static void Key(SDL_Scancode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = k;
        e.key.keysym.sym = SDL_GetKeyFromScancode(k);
        SDL_PushEvent(&e);
        if (down) downKeys.push_back(k);
        else std::erase(downKeys, k);
    }
    // A key pressed and let go again after `frames` drawn frames (a quick tap
    // is one: the loop sees it down for the five updates before a draw).
    static void Tap(SDL_Scancode k, int frames = 1, int after = 2) {
        Key(k, true);
        Frames(frames);
        Key(k, false);
        Frames(after);
    }
    // A key held until `done` or `frames` drawn frames; false when they ran out.
    template <class F>
    static bool Hold(SDL_Scancode k, int frames, F done) {
        Key(k, true);
        const bool ok = Until(done, frames);
        Key(k, false);
        return ok;
    }
    // Letters typed as text, as a keyboard sends them.
    static void Type(const std::string& text) {
        for (char ch : text) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.text[0] = ch;
            SDL_PushEvent(&e);
            Frames(1);
        }
    }
    // The mouse pointer at (x, y) of the window.
    static void MouseTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        mouseX = x;
        mouseY = y;
    }
    static void MouseButton(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = Uint8(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = mouseX;
        e.button.y = mouseY;
        SDL_PushEvent(&e);
        if (button == SDL_BUTTON_LEFT) leftDown = down;
    }
    static void Click(int frames = 1) {
        MouseButton(SDL_BUTTON_LEFT, true);
        Frames(frames);
        MouseButton(SDL_BUTTON_LEFT, false);
        Frames(1);
    }

    // ---- a game to play ----
    // A new game named "Wren" for player 0, begun as the title's New game
    // begins it (the menus' own road is played in a test of its own), with
    // the world's dice at their start so the road plays alike each run; the
    // loop draws until the hero has risen from his prayer and the opening
    // words are over.
    static void StartNewGame() {
        Rand::Reset();
        NewGameManager::Choices choices;
        choices.name = "Wren";
        TitleNewGame(choices);
        AwaitRisen();
    }
    // Draws until the hero has risen and the opening words no longer hold the keys.
    static void AwaitRisen() {
        Until([] { return Hero() && Hero()->anim.animName != "prayout" && GameStateManager::wordsFrame <= 0; },
              12 * 60);
    }
    // Stands the hero at `at` (on the ground below it), at rest and facing
    // `face`, with his camera on him, and sends away the foes within a screen
    // or two: a road's test starts where a walker comes to it.
    static void StandHero(Vector2 at, int face) {
        Character* h = Hero();
        h->loc = {at.X, CharCols::GetGround(at - Vector2{0, 40})};
        h->traj = {};
        h->platform = -1;
        h->state = Character::STATE_GROUND;
        h->face = face;
        h->anim.SetAnimation("idle", true, true);
        h->update.lastGroundedLoc = h->update.lastSafeGroundedLoc = h->loc;
        P().camMgr.SnapTo(*h, 16);
        Frames(2);
        for (Character& c : CharMgr::character)
            if (c.exists && &c != h && c.team != h->team && c.GetDef() &&
                c.GetDef()->type == MonsterDef::TYPE_MONSTER && std::fabs(c.loc.X - h->loc.X) < 2000 &&
                std::fabs(c.loc.Y - h->loc.Y) < 1000)
                c.exists = false;
        Frames(1);
    }

    // ---- looking ----
    static Player& P() { return PlayerMgr::player[0]; }
    static Character* Hero() { return P().active ? P().GetCharacter() : nullptr; }
    // The first live character of the kind so named within 64 px of height
    // `y`, or nullptr.
    static Character* KindAt(const std::string& name, float y) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name && std::fabs(c.loc.Y - y) < 64) return &c;
        return nullptr;
    }
    // The lift whose deck stands at x (its middle), or nullptr.
    static MapPlatform* LiftAt(float x) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++) {
            MapPlatform& l = MapMgr::entityMgr.platform[size_t(i)];
            if (l.type == MapPlatform::TYPE_VERTICAL && std::fabs(l.segLoc.X - x) < 1) return &l;
        }
        return nullptr;
    }
    // The prompt of kind `which` with message `msg` shows in the frame drawn last.
    static bool PromptShows(int which, int msg) {
        const Prompt& pr = P().prompts.prompt[size_t(which)];
        return pr.active && pr.alpha > 0 && pr.msgIdx == msg;
    }
    // The frame last drawn, written to ALDRENE_SNAPSHOT_DIR as NAME.png.
    static void Snapshot(const std::string& name) {
        const char* out = std::getenv("ALDRENE_SNAPSHOT_DIR");
        if (!out || !*out) return;
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        // The window's context is the loop's thread's: it reads, standing still.
        Platform::RunOnMainThread([&] { px = Platform::Video().ReadBackBuffer(w, h); });
        if (w > 0 && h > 0)
            stbi_write_png((std::string(out) + "/" + name + ".png").c_str(), w, h, 4, px.data(), w * 4);
    }

    inline static Loop* loop = nullptr;
    inline static std::filesystem::path dir;
    inline static bool skip = false, atTitle = false, leftDown = false;
    inline static int mouseX = 640, mouseY = 360;
    inline static std::vector<SDL_Scancode> downKeys;
};

}  // namespace loop
