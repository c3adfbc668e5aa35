#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Types.h"

class Player;
class Character;
class RopeBunch;

// The game state, the main and co-op players, the global play timers and the
// death, victory and intro-text screens drawn over the playing scene.
class GameStateManager {
public:
    static constexpr int GAME_STATE_MENU = 0;
    static constexpr int GAME_STATE_PLAYING = 1;
    static constexpr int GAME_STATE_MENU_INTRO = 2;
    static constexpr int GAME_STATE_LOADING = 3;
    static constexpr int GAME_STATE_CREDITS = 4;

    // The fall at the end of the world: below world y 49900 gravity reverses
    // and the scene turns upside down, both complete 2100 px further down.
    static constexpr float FALL_START_Y_49900 = 49900;
    static constexpr float FALL_SPAN = 2100;
    // How far the fall has gone at world y: 0 above its start, 1 once complete.
    static float FallProgress(float y) {
        return y > FALL_START_Y_49900 ? std::min(1.f, (y - FALL_START_Y_49900) / FALL_SPAN) : 0.f;
    }

    static constexpr int VANQUISHED_MODE_VANQUISHED = 0;
    static constexpr int VANQUISHED_MODE_EXPUNGED = 1;

    static constexpr int WORDS_INTRO_1 = 0;
    static constexpr int WORDS_INTRO_2 = 1;

    static constexpr int MAX_PLAYTHROUGHS = 7;
    static constexpr int WISP_COUNT = 32;

    inline static int gameState = GAME_STATE_LOADING;
    inline static int mainPlayerIdx = 0;
    inline static int coopPlayerIdx = -1;
    inline static bool pvpMode = false;
    inline static bool activeFocus = true;
    inline static int playthroughCount = 0;
    inline static Vector2 simulationGravity{0, 10};
    inline static bool upsideDown = false;
    inline static RopeBunch* globalRopeBunch = nullptr;

    inline static float flashingEndFrame = 0;
    inline static float uberDeadFrame = 0;
    inline static float vanquishedFrame = 0;
    inline static int vanquishedMode = VANQUISHED_MODE_VANQUISHED;
    inline static Vector2 wisp[WISP_COUNT]{};
    inline static std::vector<std::string> obliteratedStr;

    inline static float wordsFrame = 0;
    inline static int wordsMode = WORDS_INTRO_1;
    inline static float wordsExitFrame = 0;
    inline static std::vector<std::vector<std::string>> wordsIntro1, wordsIntro2;
    inline static std::string wordsExitStr;

    inline static float newGameFrame = 0;
    inline static float tutorialFrameTime = 0;
    inline static float quitGameFrame = 0;
    // What the return to the title holds at while the End game saves are written.
    static constexpr float QUIT_WAIT_FRAME = 1e-4f;
    inline static float endGameMusicFrame = 0;
    inline static float quitFrame = 0;
    inline static float savingFrame = 0;
    inline static float storageFrame = 0;

    static void Init();
    static void Reset();

    static Player* GetMainPlayer();
    static Character* GetMainCharacter();
    static bool IsGamepadUsedByCoopPlayer(int ID, int gamepadIdx);
    // On the title screens and their menus, before any play.
    static bool InTitleMenus() { return gameState == GAME_STATE_MENU || gameState == GAME_STATE_MENU_INTRO; }

    static void SetWordsMode(int mode);
    static void Saving() { savingFrame = 3; }
    static void FlashingEnd() { flashingEndFrame = 3; }
    static void Vanquish();
    static void Expunge();
    static void RandomWisps();

    static void Update();
    static void Draw();
    static void SetObliteratedMessage(Player* p, int killerKind);
    static void DrawObliteratedWords(float frame);
    static void DrawScreen(int screen, float f);
    // The character stands in a ship area (area kind 6 or 7 of the cell 10 px
    // above its feet): its death screen is a plain white fade.
    static bool InShipArea(const Character* c);
    // Alpha of line i of an n-line death message on the death clock f: line i
    // fades in from f = 2.5 + 0.5 i (the last of more than three from 4.5).
    static float ObliteratedLineAlpha(int i, int n, float f);
    static void DrawWordsScreen();
};
