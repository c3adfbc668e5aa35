#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/Game.h"
#include "platform/Graphics.h"

class Player;
class CharSaveList;

// The one game object. Nearly all of its state is static because every
// subsystem reads it directly.
class Game1 : public Game {
public:
    Game1();
    ~Game1() override;

    // The running game object, or nullptr.
    inline static Game1* instance = nullptr;


    // The scene chain, each of the view size.
    inline static RenderTarget2D* lightTarg = nullptr;
    inline static RenderTarget2D* mainTarg = nullptr;
    inline static RenderTarget2D* backTarg = nullptr;
    inline static RenderTarget2D* auxTarg = nullptr;
    inline static RenderTarget2D* sceneTarg = nullptr;

    inline static Effect* mainEffect = nullptr;             // may stay null: plain alpha passes then
    inline static Effect* detailBloomTintEffect = nullptr;
    inline static Effect* pmaEffect = nullptr;
    inline static Effect* pmaDetailEffect = nullptr;
    inline static Effect* coopCircleEffect = nullptr;


    // Window-border request for the next update: 0 none, 1 border, -1 borderless at (0, 0).
    inline static int needsBorderChange = 0;

    // Wall-clock length of the last update and draw, in 100-ns ticks.
    int64_t updateTicks = 0, drawTicks = 0;


    // The localised strings are read (the loading screen polls it).
    static bool StringsLoaded();
    // Ends the program with a failure exit code (start-up could not finish).
    static void Fail();
    inline static int exitCode = 0;

    static void SetResolution(int width, int height, int fullScreen);
    static void CreateTargs();

    // The content thread's body.
    static void ThreadedContentLoad();

    // Puts every static back to its start state (tests).
    static void Reset();

    // The device changes (back buffer, full screen) of the running game.
    static GraphicsDeviceManager* Graphics();

    void Initialize() override;
    void LoadContent() override;
    void Update(const GameTime& gameTime) override;
    void Draw(const GameTime& gameTime) override;
    void OnExiting() override;
    void UnloadContent() {}

    void UpdateMenu();
    void UpdateGame();
    void DrawMenu(Player* p, bool logo);
    void DrawGame(Player* p, RenderTarget2D* goal);
    void DrawSimple(Player* p, RenderTarget2D* goal);

private:
    void SetBorder(int p);
    // Asks the content thread to stop and waits for it, serving its uploads meanwhile.
    void StopContentThread();
    std::thread contentThread;
};
