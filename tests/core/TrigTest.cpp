#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/map/Map.h"
#include "core/Trig.h"

TEST(Trig, GetAngleTable) {
    const float pi = Trig::PI;
    struct Case {
        Vector2 d;
        float angle;
    };
    const Case cases[] = {
        {{-5, 0}, 0},                 // -x
        {{0, -5}, pi / 2},            // up on the screen
        {{5, 0}, pi},                 // +x
        {{0, 5}, 3 * pi / 2},         // down
        {{3, 3}, 5 * pi / 4},
        {{-3, -3}, pi / 4},
        {{-3, 3}, 7 * pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Trig::GetAngle({10, 10}, Vector2(10, 10) + c.d), c.angle, 1e-6f) << c.d.X << "," << c.d.Y;
    // Axis directions are exact, not merely close.
    EXPECT_EQ(Trig::GetAngle({0, 0}, {-5, 0}), 0.f);
    EXPECT_EQ(Trig::GetAngle({0, 0}, {0, -5}), pi / 2);
    // Just below -x the sum lands a hair under 2 pi and must not round up to it.
    for (float dy : {1e-6f, 1e-3f}) {
        float a = Trig::GetAngle({0, 0}, {-5, dy});
        EXPECT_GE(a, 0.f);
        EXPECT_LT(a, Trig::TWO_PI);
    }
}

TEST(Trig, DistanceAndCosineEase) {
    EXPECT_FLOAT_EQ(Trig::GetDist({1, 1}, {4, 5}), 5.f);
    EXPECT_FLOAT_EQ(Trig::GetCosProg(0), 0.f);
    EXPECT_NEAR(Trig::GetCosProg(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(Trig::GetCosProg(1), 1.f, 1e-5f);
}

namespace {
// A small world grid: every cell open and in area 1 unless painted.
class FakeGrid : public LobGrid {
public:
    FakeGrid(int w, int h) : w(w), h(h), col(w * h, 0), layer(w * h, 1) {}
    int XUnits() const override { return w; }
    int YUnits() const override { return h; }
    int GetCol(int cx, int cy) const override { return col[cy * w + cx]; }
    int GetCellLayer(int cx, int cy) const override { return layer[cy * w + cx]; }
    void PaintColumn(int cx, int cyFrom, int cyTo, int code, int area) {
        for (int cy = cyFrom; cy <= cyTo; ++cy) {
            col[cy * w + cx] = code;
            layer[cy * w + cx] = area;
        }
    }
    int w, h;
    std::vector<int> col, layer;
};

// Flies a launch velocity step by step and says whether it passes over the
// goal without touching a cell that is solid or of another area.
bool FliesOver(Vector2 orig, Vector2 v, Vector2 goal, float gravity, const FakeGrid& g) {
    Vector2 p = orig;
    for (int i = 0; i < 100; ++i) {
        Vector2 q = p;
        p += v * (1.f / 60.f);
        v.Y += gravity / 60.f;
        int cx = static_cast<int>(p.X / 64), cy = static_cast<int>(p.Y / 32);
        if (cx > 0 && cy > 0 && cx < g.w && cy < g.h && (g.GetCol(cx, cy) != 0 || g.GetCellLayer(cx, cy) != 1))
            return false;
        if (q.X < goal.X && goal.X <= p.X)
            return p.Y < goal.Y;
    }
    return false;
}
}

// Flat ground, 300 px away, horizontal speed 300 px/s and gravity 1000: the
// throw lands on the goal when launched at -500 px/s, the eleventh try.
TEST(TrigLob, WithoutAMapTheClosestTryWinsAndMinYBoundsTheLift) {
    struct Case {
        float minY;
        Vector2 expected;
    };
    const Case cases[] = {
        {-1000, {300, -500}},
        {-200, {300, -200}},   // the lift stops at minY; the highest allowed try comes closest
    };
    for (const Case& c : cases) {
        Vector2 v = Trig::GetLobVec({0, 0}, {300, 0}, 10, 50, 1000, c.minY);
        EXPECT_FLOAT_EQ(v.X, c.expected.X) << c.minY;
        EXPECT_FLOAT_EQ(v.Y, c.expected.Y) << c.minY;
    }
}

TEST(TrigLob, WithAMapTheFirstThrowPassingOverTheGoalWins) {
    FakeGrid open(20, 30);
    Vector2 orig(100, 600), goal(400, 600);
    Vector2 flat = Trig::GetLobVec(orig, goal, 10, 50, 1000, -1000, &open);
    EXPECT_FLOAT_EQ(flat.X, 300);
    EXPECT_FLOAT_EQ(flat.Y, -500);   // the first try whose arc is above the goal where it crosses it
    EXPECT_TRUE(FliesOver(orig, flat, goal, 1000, open));

    // A wall four cells tall halfway: the throw must go higher to clear it.
    FakeGrid walled(20, 30);
    walled.PaintColumn(4, 15, 19, 1, 1);
    Vector2 over = Trig::GetLobVec(orig, goal, 10, 50, 1000, -1000, &walled);
    EXPECT_FLOAT_EQ(over.X, 300);
    EXPECT_LT(over.Y, flat.Y);
    EXPECT_TRUE(FliesOver(orig, over, goal, 1000, walled));
    EXPECT_FALSE(FliesOver(orig, flat, goal, 1000, walled));
}

TEST(TrigLob, ABlockedThrowReturnsTheLastCandidate) {
    Vector2 orig(100, 600), goal(400, 600);
    struct Case {
        const char* label;
        int code, area;
    };
    const Case cases[] = {
        {"solid wall to the top", 1, 1},
        {"rising slope cells", 2, 1},
        {"open cells of another area", 0, 2},
    };
    for (const Case& c : cases) {
        FakeGrid g(20, 30);
        g.PaintColumn(4, 1, 29, c.code, c.area);
        Vector2 v = Trig::GetLobVec(orig, goal, 10, 50, 1000, -1000, &g);
        // 14 tries lift the launch by 50 thirteen times.
        EXPECT_FLOAT_EQ(v.X, 300) << c.label;
        EXPECT_FLOAT_EQ(v.Y, -650) << c.label;
    }
}

TEST(TrigLob, StartAreaIsTakenJustAboveTheOrigin) {
    // The thrower stands at the bottom of an area-3 room: every cell it flies
    // through is area 3, so nothing blocks.
    FakeGrid g(20, 30);
    for (int cx = 0; cx < 20; ++cx)
        g.PaintColumn(cx, 0, 29, 0, 3);
    Vector2 v = Trig::GetLobVec({100, 600}, {400, 600}, 10, 50, 1000, -1000, &g);
    EXPECT_FLOAT_EQ(v.Y, -500);
}

TEST(TrigLob, TheWorldMapIsReadThroughItsCollisionAndAreaGrids) {
    Map map;
    map.xUnits = 20;
    map.yUnits = 30;
    map.col.assign(20 * 30, Col{0, 1});
    Vector2 orig(100, 600), goal(400, 600);
    EXPECT_FLOAT_EQ(Map::GetLobVec(orig, goal, 10, 50, 1000, -1000, &map).Y, -500);
    // A wall four cells tall halfway: only higher throws clear it.
    for (int cy = 15; cy <= 19; ++cy)
        map.At(4, cy).col = Trig::COL_FULL;
    EXPECT_LT(Map::GetLobVec(orig, goal, 10, 50, 1000, -1000, &map).Y, -500);
    // Closed to the top: every try is blocked and the last one comes back.
    for (int cy = 1; cy < 30; ++cy)
        map.At(4, cy).col = Trig::COL_FULL;
    EXPECT_FLOAT_EQ(Map::GetLobVec(orig, goal, 10, 50, 1000, -1000, &map).Y, -650);
}
