#pragma once

// The game's clock: the scaled length of this frame (game logic) and its
// unscaled length (menus, fades, storage jobs), in seconds, and whether the
// game runs fast forward. The application sets them at the start of each update.
class GameClock {
public:
    inline static float frameTime = 1.0f / 60.0f;
    inline static float realTime = 1.0f / 60.0f;
    inline static bool fastForwardMode = false;

    static void Reset() {
        frameTime = realTime = 1.0f / 60.0f;
        fastForwardMode = false;
    }
};
