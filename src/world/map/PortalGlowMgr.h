#pragma once
#include "platform/Types.h"

class Map;
class Player;

// The doorways between outdoor and indoor areas near the camera: warm light
// and drifting motes mark where the roof begins.
class PortalGlowMgr {
public:
    static constexpr int TOTAL_VECS = 32;
    // The search window around the camera's cell, in cells either way.
    static constexpr int RANGE_X = 14, RANGE_Y = 15;
    // The strength of the two warm glows each doorway row lays beside it. A
    // glow is 48 px across and the rows lie 32 px apart, so the glows of a
    // doorway overlap down its height and along it: each is faint, and
    // together they read as soft light (the light map and bloom come after).
    static constexpr float GLOW_ALPHA = 0.25f;

    // The clock: cycles through one second, allowing motes every tenth.
    static void Update(float frameTime);
    // Sends motes from the doorways found last time, then finds them again
    // around this player's camera (none while it frames a boss arena).
    static void Update(Player* player);
    // Finds the doorways in the window of cells around a cell.
    static void FindDoorways(const Map& map, int cx, int cy);
    // The doorways' warm light, in an additive batch the caller opened.
    static void Draw(Player* player);
    static void Reset();

    inline static Vector2 glowVec[TOTAL_VECS] = {};
    inline static int vecDir[TOTAL_VECS] = {};
    inline static int totalVecs = 0;
    inline static float frame = 0;
    inline static bool canGlow = false;
};
