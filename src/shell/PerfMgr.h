#pragma once
#include <array>

class Texture2D;

// One frame's record of the performance graph.
struct PerfBlip {
    float updateTime = 0;   // seconds
    float drawTime = 0;     // seconds
};

// The performance graph: the update and draw lengths of the last 100 frames,
// newest first, drawn as a row of bars.
class PerfMgr {
public:
    static constexpr int TOTAL_PERF_BLIPS = 100;

    inline static std::array<PerfBlip, TOTAL_PERF_BLIPS> perfBlip{};

    // Clears every record.
    static void Init();
    static void Reset() { Init(); }

    // Moves every record one place toward the end (the oldest falls off) and
    // stores the new pair at index 0.
    static void Update(float updateTime, float drawTime);

    // Draws into the running sprite-batch pass: for record i a green bar at
    // (100 + 2i, 100) and a red one at (100 + 2i, 200), 2 px wide and
    // 2 + time * 4000 px tall, stretched from the 1 x 1 white texture `bar`.
    // Nothing when `bar` is null or no pass is running.
    static void Draw(Texture2D* bar);
    // The same with the game's 1 x 1 white texture, `barTex`, which start-up
    // points at the game's white texture once it is loaded.
    static void Draw();
    // The frame-rate overlay at (view width / 2, 100): the count DebugMgr keeps.
    static void DrawFPS();

    inline static Texture2D* barTex = nullptr;
};
