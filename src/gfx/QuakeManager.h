#pragma once
#include "platform/Types.h"

// Routes screen-shake requests to the cameras.
class QuakeManager {
public:
    static void SetQuake(float v, Vector2 loc);
    static void SetQuake(float v, int cIdx, int otherIdx, Vector2 loc);
};
