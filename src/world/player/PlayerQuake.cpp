/*
 * Raises a player's camera shake from one request; the larger of old and new wins, never their
 * sum.
 */
#include "world/player/PlayerQuake.h"

void PlayerQuake::SetQuake(float v, Vector2 loc, Vector2 tL, Vector2 bR) {
    if (loc.X < tL.X || loc.X > bR.X || loc.Y < tL.Y || loc.Y > bR.Y)
        return;
    const Vector2 centre = (tL + bR) * 0.5f;
    const float f = (loc - centre).LengthSquared() / FADE_DISTANCE_SQ;
    if (f < 1 && v * (1 - f) > quake)
        quake = v * (1 - f);
}
