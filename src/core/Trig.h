#pragma once
#include "platform/Types.h"


// What a lobbed throw needs to know of the world's cell grid: its size, the
// collision code and the area layer of each cell (cells are 64 x 32 px). The
// map implements it; tests use a small fake grid.
class LobGrid {
public:
    virtual ~LobGrid() = default;
    virtual int XUnits() const = 0;
    virtual int YUnits() const = 0;
    virtual int GetCol(int cx, int cy) const = 0;        // collision code of a cell inside the grid
    virtual int GetCellLayer(int cx, int cy) const = 0;  // area layer of a cell inside the grid

    // The area layer under a world point: the cell (X / 64, Y / 32), each
    // truncated toward zero; 0 outside the grid.
    virtual int GetLayer(Vector2 point) const;

    static constexpr int CELL_WIDTH = 64;
    static constexpr int CELL_HEIGHT = 32;
};

// Plane geometry shared by every subsystem. Angles are in radians with the
// world's y axis growing downward.
class Trig {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float TWO_PI = 6.28318530717959f;

    static float GetDist(Vector2 a, Vector2 b);

    // atan2 of b - a plus pi, in [0, 2 pi): -x gives 0, -y (up) pi/2, +x pi,
    // +y 3 pi/2, each exactly. Equal points give 0.
    static float GetAngle(Vector2 a, Vector2 b);

    // An ease from 0 at p = 0 to 1 at p = 1 along half a cosine wave.
    static float GetCosProg(float p);

    // A launch velocity (px per second) that lobs a throw from orig to goal.
    // Each try starts from (goal - orig) * 0.1 * speed and raises the launch by
    // `lift` (not below minY) after it. Without a grid the try that came
    // closest wins; with one, the first unblocked try that passes over the
    // goal wins, and failing that the last candidate tried.
    static Vector2 GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY);
    static Vector2 GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY,
                             const LobGrid* map);

    static constexpr int LOB_TRIES = 14;
    static constexpr int LOB_STEPS = 100;
    static constexpr int COL_FULL = 1;
    static constexpr int COL_RISE = 2;
    static constexpr int COL_FALL = 3;
};
