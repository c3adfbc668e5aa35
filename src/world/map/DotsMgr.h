#pragma once
#include <array>

#include "platform/Types.h"

class Player;
class XTexture;

// The weather of one camera: dust motes, snow, rain and leaves drifting
// around the view at several depths, faded in and out by the area's grading,
// and the shooting star of the starry sky. Every pool is fixed; a kind whose
// alpha is 0 is neither updated nor drawn.
class DotsMgr {
public:
    static constexpr int TOTAL_DOTS = 64, TOTAL_BACK_FLAKES = 240, TOTAL_FORE_FLAKES = 96, TOTAL_BACK_RAIN = 128,
                         TOTAL_FORE_RAIN = 64, TOTAL_BACK_LEAVES = 160, TOTAL_FORE_LEAVES = 32;

    struct Dot {
        Vector2 loc, traj;
        int depth = 0;
        float frame = 0, size = 0;
        float r = 1, g = 0.9f, b = 0.8f;
    };
    struct Snowflake {
        Vector2 loc, traj;
        int depth = 0;
        float frame = 0, size = 0, rotation = 0, rDir = 0;
        int idx = 92;
        bool fore = false;
    };
    struct Raindrop {
        Vector2 loc, traj;
        int depth = 0;
        float frame = 0, size = 0;
        int idx = 92;
        bool fore = false;
    };
    struct Leaf {
        Vector2 loc, traj;
        int depth = 0;
        float frame = 0, size = 0, rotation = 0, rDir = 0;
        int idx = 101;
        bool fore = false;
    };

    std::array<Dot, TOTAL_DOTS> dot{};
    std::array<Snowflake, TOTAL_BACK_FLAKES> backFlake{};
    std::array<Snowflake, TOTAL_FORE_FLAKES> foreFlake{};
    std::array<Raindrop, TOTAL_BACK_RAIN> backRain{};
    std::array<Raindrop, TOTAL_FORE_RAIN> foreRain{};
    std::array<Leaf, TOTAL_BACK_LEAVES> backLeaf{};
    std::array<Leaf, TOTAL_FORE_LEAVES> foreLeaf{};

    float dotsAlpha = 0, snowAlpha = 0, rainAlpha = 0, leavesAlpha = 0;
    Vector2 starVec;
    float starRotation = 0, starFrame = 0, starLife = 0;
    Player* player = nullptr;
    bool isInited = false;
    // The area kind of the last update.
    int area = 0;

    // One step of every kind whose alpha is above 0 (the camera calls it).
    void Update(float frameTime, int areaKind);
    void DrawBack();
    void DrawFore();
    void DrawStar();

    // The vertical speed snow drifts toward in an area kind, and how fast it gets there.
    static float SnowTargetSpeed(int areaKind);
    static float SnowAccel(int areaKind);

private:
    void Init();
    void InitDot(Dot& d) const;
    void InitFlake(Snowflake& f, bool fore) const;
    void InitRain(Raindrop& r, bool fore) const;
    void InitLeaf(Leaf& l, bool fore) const;
    static XTexture* Sheet();
};
