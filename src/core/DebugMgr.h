#pragma once
#include <string>

// The debug switches (written only by the debug menu) and the frame-rate
// counter. The switches are read directly by the code they affect.
class DebugMgr {
public:
    static constexpr int VID_MODE_OFF = 0;
    static constexpr int VID_MODE_ZOOM = 1;
    static constexpr int VID_MODE_SLOW = 2;       // halves game time
    static constexpr int VID_MODE_SHELLZOOM = 3;
    static constexpr int TOTAL_VID_MODES = 4;

    inline static bool particleStats = false;
    inline static bool slowmo = false;
    inline static bool onePunch = false;
    inline static bool godMode = false;
    inline static bool hudMode = true;
    inline static bool drawChars = true;
    inline static bool orulLogging = false;
    inline static bool monsterInfoMode = false;
    inline static bool noClip = false;
    inline static bool autoDrops = false;
    inline static bool perfMode = false;
    inline static bool showCol = false;
    inline static bool coopFollow = false;
    inline static bool quickCreditsMode = false;
    inline static bool autoUnavailable = false;
    inline static int vidMode = VID_MODE_OFF;
    inline static bool unlimitedAmmo = false;
    inline static bool disableCharUpdates = false;
    inline static bool disableMapUpdates = false;
    inline static bool disableParticleUpdates = false;
    inline static bool disableCharDraw = false;
    inline static bool disableMapDraw = false;
    inline static bool showFPS = false;
    inline static bool simpleDraw = false;
    inline static bool layerWorkMode = false;
    inline static bool showCoords = false;
    inline static bool stressCharMode = false;

    // Frame-rate counter.
    inline static float timeCount = 0;     // seconds since the last fps update
    inline static int frameCount = 0;      // frames drawn since then
    inline static int fps = 0;
    inline static const std::string fpsStr = "FPS: ";

    // Every update: adds the frame's real time; each time a whole second has
    // gathered, the frames drawn in it become `fps`.
    static void Update(float realTime);
    // Every draw: counts the frame.
    static void Draw();
    // The shell draws the count when showFPS is on.

    // Every switch back to its default and the counter to zero.
    static void Reset();
};
