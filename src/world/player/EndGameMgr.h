#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

class Player;

// One drifting wisp of the ending, in screen pixels.
struct EndGameWisp {
    Vector2 loc, traj;
    float rDir = 0, rotation = 0;
    int idx = 0;
    float frame = 0, size = 1;
    // A random point of the screen, at rest, with a life of 1.
    void Init();
    void Update(float frameTime);
};

// The ending's poem, its drifting wisps and the nameless ending's camera path.
class EndGameMgr {
public:
    static constexpr int TOTAL_WISPS = 128;
    static constexpr int ESCAPE_POINTS = 134;

    using EndGameWisp = ::EndGameWisp;

    inline static bool goodEndGame = true;
    inline static std::array<std::string, 4> poem{};
    inline static std::array<EndGameWisp, TOTAL_WISPS> endGameWisp{};
    inline static std::array<Vector2, ESCAPE_POINTS> escapeVec{};
    inline static bool inited = false;

    // The creed whose poem the player gets: the highest with a level above 0, else 3.
    static int GetCreed(const Player& p);
    // The poem's string id by creed and ending.
    static int PoemId(int creed, bool good);
    // Splits a poem at '/' into four lines (missing lines empty).
    static std::array<std::string, 4> SplitPoem(const std::string& text);

    static void SetText(const Player& p, bool good);
    static void InitEscapeVec();
    // Every frame of the ending music.
    static void UpdateWisps();
    static void DrawWisps(float alpha);
    // The ending's own drawing over play (the emblem, the trees, the poem, the wisps).
    static void Draw(const Player& p);
    static void Reset();
};
