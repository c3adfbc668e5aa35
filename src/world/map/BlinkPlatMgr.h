#pragma once
#include "platform/Types.h"

class Map;

// The rhythm of the blink blocks and the runes that show red blocks and blue
// ether. The collision queries read the phases; the rhythm runs in the world
// update and the blocks are drawn in the map's additive pass.
class BlinkPlatMgr {
public:
    static constexpr int TOTAL_MAIN_BLINKS = 2, TOTAL_QUICK_BLINKS = 6;
    static constexpr int BLINK_OFF = 0, BLINK_ON = 1, BLINK_NEWLY_ON = 2;
    static constexpr int TYPE_MAIN = 0, TYPE_QUICK = 1;
    static constexpr float BLINK_MAX = 6, BLINK_RATE = 1.5f;
    static constexpr int RED_RUNE = 4, BLUE_RUNE = 5;

    inline static float blinkPhase = 0;
    inline static int mainBlinkPhase[TOTAL_MAIN_BLINKS] = {};
    inline static int quickBlinkPhase[TOTAL_QUICK_BLINKS] = {};
    inline static bool redBlockRune = false;
    inline static bool blueEtherRune = false;
    inline static bool glowBrite = false;
    inline static Vector2 glowTL, glowBR;

    static void Reset() {
        blinkPhase = 0;
        for (int& p : mainBlinkPhase) p = BLINK_OFF;
        for (int& p : quickBlinkPhase) p = BLINK_OFF;
        redBlockRune = blueEtherRune = false;
        glowBrite = false;
        glowTL = glowBR = {};
    }
    // The marker's cell takes its collision code.
    static void InitSeg(Map& map, Vector2 loc, int flag);
    // The "dart" of blocks drawn newly on, then the rhythm, then the runes.
    static void Update(float frameTime);
    // Whether a main or quick block is on at a rhythm value.
    static bool MainOn(int k, float phase);
    static bool QuickOn(int k, float phase);
    static void DrawBlink(int x, int y, int type, int idx);
    static void DrawRedBlock(int x, int y);
    static void DrawBlueEther(int x, int y);
    // How near a rune holder's point (50 px above the feet) is: 1 close, 0 far.
    static float GetRuneAlpha(Vector2 loc);
};
