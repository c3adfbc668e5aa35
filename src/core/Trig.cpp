/*
 * Turns points into cells, angles and throws. A lob is found by simulation rather than by formula:
 * GetLobVec flies up to 14 candidate launches of 100 steps at 60 steps a second, raising the
 * launch between tries. Given a grid, it reads the starting area through GetLayer and has
 * StepBlocked test the path of each step; without one, it scores how near each flight came to the
 * goal.
 */
#include "core/Trig.h"

#include <algorithm>
#include <cmath>


int LobGrid::GetLayer(Vector2 point) const {
    int cx = static_cast<int>(point.X / CELL_WIDTH);
    int cy = static_cast<int>(point.Y / CELL_HEIGHT);
    // Truncation puts points less than a cell left of or above the origin in cell 0: X -30 gives
    // -30 / 64 = 0 and passes as inside.
    if (cx < 0 || cy < 0 || cx >= XUnits() || cy >= YUnits())
        return 0;
    return GetCellLayer(cx, cy);
}

float Trig::GetDist(Vector2 a, Vector2 b) { return (b - a).Length(); }

float Trig::GetAngle(Vector2 a, Vector2 b) {
    Vector2 d = b - a;
    // The axis directions come out exact rather than as rounded sums.
    if (d.Y == 0) {
        if (d.X < 0) return 0.f;
        if (d.X > 0) return PI;
    }
    if (d.X == 0) {
        if (d.Y < 0) return PI * 0.5f;
        if (d.Y > 0) return PI * 1.5f;
        return 0.f;
    }
    double r = std::atan2(static_cast<double>(d.Y), static_cast<double>(d.X)) + 3.14159265358979323846;
    if (r >= 2 * 3.14159265358979323846)
        r -= 2 * 3.14159265358979323846;
    auto f = static_cast<float>(r);
    // A double just under 2 pi can round up to TWO_PI as a float, which would break the half-open
    // range.
    if (f >= TWO_PI)
        f = 0.f;
    return f;
}

float Trig::GetCosProg(float p) { return 0.5f - 0.5f * std::cos(p * 3.14159f); }

Vector2 Trig::GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY) {
    return GetLobVec(orig, goal, speed, lift, gravity, minY, static_cast<const LobGrid*>(nullptr));
}

namespace {

// True when some sample point of the step q -> p lies in a blocking cell: a
// solid, rising or falling collision cell, or a cell of another area.
bool StepBlocked(const LobGrid& map, Vector2 q, Vector2 p, int startLayer) {
    Vector2 d = p - q;
    // Samples stay less than 30 px apart on either axis, so none skips a whole 32 px row: a 90 px
    // step gives n = 4, or 22.5 px spacing.
    int n = static_cast<int>(std::max(std::fabs(d.X), std::fabs(d.Y)) / 30.f) + 1;
    int xUnits = map.XUnits(), yUnits = map.YUnits();
    for (int i = 1; i <= n; ++i) {
        Vector2 s = q + d * (static_cast<float>(i) / static_cast<float>(n));
        int cx = static_cast<int>(s.X / LobGrid::CELL_WIDTH);
        int cy = static_cast<int>(s.Y / LobGrid::CELL_HEIGHT);
        // Samples in column 0, in row 0 or outside the grid never block.
        if (cx > 0 && cy > 0 && cx < xUnits && cy < yUnits) {
            int col = map.GetCol(cx, cy);
            if (col >= Trig::COL_FULL && col <= Trig::COL_FALL)
                return true;
            if (map.GetCellLayer(cx, cy) != startLayer)
                return true;
        }
    }
    return false;
}
}

Vector2 Trig::GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY,
                        const LobGrid* map) {
    Vector2 c = (goal - orig) * 0.1f * speed;
    int startLayer = map ? map->GetLayer(orig + Vector2(0, -4)) : 0;
    Vector2 best(0, 0);
    float bestScore = -1;
    const float dt = 1.f / 60.f;

    for (int t = 0; t < LOB_TRIES; ++t) {
        Vector2 p = orig;
        Vector2 v = c;
        float closest = -1;
        for (int step = 0; step < LOB_STEPS; ++step) {
            Vector2 q = p;
            p += v * dt;
            v.Y += gravity * dt;
            if (map) {
                if (StepBlocked(*map, q, p, startLayer))
                    break;
                // A flight below the goal goes on, since it may still be rising from a lower
                // start.
                if (p.Y > goal.Y)
                    continue;
                bool crossed = (q.X < goal.X && goal.X <= p.X) || (q.X > goal.X && goal.X >= p.X);
                if (crossed && p.Y < goal.Y)
                    return c;
            } else {
                float s = std::fabs(p.X - goal.X) + std::fabs(p.Y - goal.Y);
                if (closest < 0 || s < closest)
                    closest = s;
            }
        }
        // With a grid `closest` stays -1, so every finished try replaces best.
        if (bestScore < 0 || closest < bestScore) {
            best = c;
            bestScore = closest;
        }
        c.Y -= lift;
        if (c.Y < minY)
            c.Y = minY;
    }
    return best;
}
