#include <gtest/gtest.h>

#include "platform/Input.h"

namespace {
struct InputStateTest : ::testing::Test {
    void SetUp() override { InputState::Reset(); }
    void TearDown() override {
        InputState::Reset();
        vibrationHandler = nullptr;
    }
};
}

// Independent axes: each axis on its own is zero inside the dead zone (about
// 0.24 left, 0.265 right) and rescaled to reach 1 at the edge.
TEST_F(InputStateTest, IndependentAxesDeadZone) {
    struct Case {
        float raw, left, right;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},  {0.2f, 0.0f, 0.0f},     {-0.23f, 0.0f, 0.0f},
        {0.25f, 0.0144f, 0.0f}, {0.62f, 0.5f, 0.483f}, {-0.62f, -0.5f, -0.483f},
        {1.0f, 1.0f, 1.0f},  {-1.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        GamePadState raw;
        raw.IsConnected = true;
        raw.ThumbSticks.Left = {c.raw, 0};
        raw.ThumbSticks.Right = {0, c.raw};
        GamePadState s = InputState::ApplyDeadZone(raw, GamePadDeadZone::IndependentAxes);
        EXPECT_NEAR(s.ThumbSticks.Left.X, c.left, 2e-3) << c.raw;
        EXPECT_NEAR(s.ThumbSticks.Right.Y, c.right, 2e-3) << c.raw;
    }

    // Axes are independent: a small x does not vanish because y is large, as
    // it would in a round dead zone, nor does y shrink.
    InputState::pads[0].IsConnected = true;
    InputState::pads[0].ThumbSticks.Left = {0.1f, 0.9f};
    GamePadState s = GamePad::GetState(0);
    EXPECT_EQ(s.ThumbSticks.Left.X, 0.f);
    EXPECT_NEAR(s.ThumbSticks.Left.Y, (0.9f - 0.2395f) / 0.7605f, 2e-3);
    // Without a dead zone the values pass through.
    s = GamePad::GetState(0, GamePadDeadZone::None);
    EXPECT_FLOAT_EQ(s.ThumbSticks.Left.X, 0.1f);
    EXPECT_FLOAT_EQ(s.ThumbSticks.Left.Y, 0.9f);
}

TEST_F(InputStateTest, PadIndexOutsideZeroToThreeReadsDisconnected) {
    InputState::pads[0].IsConnected = true;
    EXPECT_FALSE(GamePad::GetState(-1).IsConnected);
    EXPECT_FALSE(GamePad::GetState(4).IsConnected);
    EXPECT_FALSE(GamePad::SetVibration(4, 1, 1));
}

TEST_F(InputStateTest, VibrationIsClampedAndReachesTheHandlerOfConnectedPadsOnly) {
    static int calls;
    static float low, high;
    calls = 0;
    vibrationHandler = [](int, float l, float h) {
        ++calls;
        low = l;
        high = h;
        return true;
    };
    EXPECT_FALSE(GamePad::SetVibration(2, 0.5f, 0.5f));   // not connected
    EXPECT_EQ(calls, 0);
    InputState::pads[2].IsConnected = true;
    EXPECT_TRUE(GamePad::SetVibration(2, 1.5f, -0.2f));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(low, 1.f);
    EXPECT_EQ(high, 0.f);
    EXPECT_EQ(InputState::vibration[2].X, 1.f);
}
