#pragma once
#include <string>

#include "platform/Types.h"

class RenderTarget2D;

// The banner shown when a player enters a boss arena; it holds the world
// while its clock is between 1 and 4.
class BossToast {
public:
    inline static bool active = false;
    inline static float frame = 0;
    inline static bool confirmedOkay = false;
    inline static bool needsTarg = false;
    inline static RenderTarget2D* toastTarg = nullptr;
    inline static Vector2 destVec;
    inline static float destZoom = 0;
    inline static std::string title, locTitle;
    inline static int bossIdx = -1;

    static void Reset();
    static void Update();
    static bool GetNoUpdate() { return active && frame > 1 && frame < 4; }
    static void Draw();
};
