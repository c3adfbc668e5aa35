#pragma once
#include "platform/Types.h"

class Character;

// Draws a stand-alone character (a creation preview, a roster portrait, a
// bestiary display) at a screen position and scale inside a menu, outside
// the world's camera. The caller keeps its sprite batch open.
class MenuCharDraw {
public:
    // Feet at screen position loc; nothing for a free slot.
    static void Draw(Character& c, Vector2 loc, float scale);
    // The scale at which the kind's bounding box fits px pixels (never above 1).
    static float FitScale(const Character& c, float px);
    // Plays "idle" and advances the animation and the cape, charm and cloth.
    static void Idle(Character& c, float frameTime);
};
