#pragma once
#include <string>

#include "platform/Types.h"

class CamMgr;
class Effect;
class RenderTarget2D;
class XTexture;

// The banner shown when a player enters a boss arena: the camera flies to the
// boss, the world holds while its clock is between 1 and 4, then the camera
// flies back. Its clock runs only once a player stands ready in the arena.
class BossToast {
public:
    static constexpr int WISP_COUNT = 32;
    static constexpr float START_FRAME = 5;

    inline static bool active = false;
    inline static float frame = 0;
    inline static bool confirmedOkay = false;
    inline static bool needsTarg = false;
    inline static RenderTarget2D* toastTarg = nullptr;
    inline static Vector2 destVec;
    inline static float destZoom = 0;
    inline static Vector2 wisp[WISP_COUNT]{};
    inline static std::string title, locTitle;
    inline static int bossIdx = -1;

    static void Reset();
    // Starts the banner for the boss character setBossIdx, the camera flight
    // starting from the projection; a boss that is not there changes nothing.
    static void Set(int setBossIdx, CamMgr& camMgr);
    static void Update();
    // Moves the projection along the banner's camera flight.
    static void UpdateScroll(CamMgr& camMgr);
    static bool GetNoUpdate() { return active && frame > 1 && frame < 4; }
    // Draws the banner; `grade` is the scene grade the snapshot is drawn through.
    static void Draw(Effect* grade);
    // The snapshot at the view centre, turned and scaled by the clock, times s.
    static void DrawSnapshot(Vector2 centre, float alpha, float s);
    // The 32 wisps in their four mirrored copies.
    static void DrawWisps(XTexture* sprites, Vector2 centre);

    // The height the camera frames a boss kind by: its box height, a giant's
    // body height, and fixed heights for the dragon and the torture tree.
    static float FramedHeight(const std::string& defName, float boxHeight, bool giant, float bodyHeight);
};
