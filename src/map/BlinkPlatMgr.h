#pragma once

// The rhythm of the blink blocks and the runes that show red blocks and blue
// ether. The collision queries read the phases; the rhythm and the drawing
// are driven from the world update.
class BlinkPlatMgr {
public:
    static constexpr int TOTAL_MAIN_BLINKS = 2, TOTAL_QUICK_BLINKS = 6;
    static constexpr int BLINK_OFF = 0, BLINK_ON = 1, BLINK_NEWLY_ON = 2;
    static constexpr float BLINK_MAX = 6;

    inline static float blinkPhase = 0;
    inline static int mainBlinkPhase[TOTAL_MAIN_BLINKS] = {};
    inline static int quickBlinkPhase[TOTAL_QUICK_BLINKS] = {};
    inline static bool redBlockRune = false;
    inline static bool blueEtherRune = false;

    static void Reset() {
        blinkPhase = 0;
        for (int& p : mainBlinkPhase) p = BLINK_OFF;
        for (int& p : quickBlinkPhase) p = BLINK_OFF;
        redBlockRune = blueEtherRune = false;
    }
    // AWAITS(platforms): advances the blink rhythm and recomputes the runes each frame.
    static void Update() {}
};
