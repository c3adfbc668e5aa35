#pragma once
#include "platform/Types.h"

// The shake of one player's camera: seconds of shake left, fed by requests
// that weaken with their distance from the camera's centre.
class PlayerQuake {
public:
    // Squared distance at which a shake fades to nothing.
    static constexpr float FADE_DISTANCE_SQ = 4000000;

    float quake = 0;

    void Update(float frameTime) {
        if (quake > 0)
            quake -= frameTime;
    }
    // A shake of v at loc: ignored outside the camera's rectangle (tL, bR);
    // else v x (1 - distance² / 4,000,000) replaces the current shake if larger.
    void SetQuake(float v, Vector2 loc, Vector2 tL, Vector2 bR);
};
