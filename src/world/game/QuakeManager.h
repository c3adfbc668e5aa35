#pragma once
#include "platform/Types.h"

// Routes screen-shake requests to the cameras. Two players share the main
// player's view, so only the main camera shakes; a shake that does not
// involve both players' characters reaches it at a tenth.
class QuakeManager {
public:
    static void SetQuake(float v, Vector2 loc);
    static void SetQuake(float v, int cIdx, int otherIdx, Vector2 loc);
};
