#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "core/Rand.h"

namespace {
struct RandTest : ::testing::Test {
    void SetUp() override { Rand::Seed(12345); }
    void TearDown() override { Rand::Reset(); }
};
}

TEST_F(RandTest, GetRandomIntStaysInItsRangeForEveryOrderOfBounds) {
    struct Case {
        int min, max, lo, hi;   // every result in lo..hi, and both ends seen
    };
    const Case cases[] = {
        {0, 1, 0, 0},            // max is never returned
        {3, 3, 3, 3},            // empty range gives min
        {5, 2, 3, 5},            // reversed: max + 1 .. min
        {-3, 3, -3, 2},
        {0, 2, 0, 1},
        {-1, -4, -3, -1},
    };
    for (const Case& c : cases) {
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            int v = Rand::GetRandomInt(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            sawLo |= v == c.lo;
            sawHi |= v == c.hi;
        }
        EXPECT_TRUE(sawLo && sawHi) << c.min << ".." << c.max;
    }
}

TEST_F(RandTest, GetRandomIntHandlesTheWholeIntRange) {
    // The span does not fit an int; the result must still lie between the bounds.
    for (int i = 0; i < 1000; ++i) {
        int v = Rand::GetRandomInt(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        int w = Rand::GetRandomInt(INT_MAX, INT_MIN);
        EXPECT_GT(w, INT_MIN);
    }
}

TEST_F(RandTest, GetRandomFloatNeverReturnsMaxEvenWhenDoubleRoundsUpToIt) {
    // Ranges one float step wide: about half the doubles round to max.
    const float denorm = std::numeric_limits<float>::denorm_min();
    const float aboveOne = std::nextafter(1.f, 2.f);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Rand::GetRandomFloat(0.f, denorm), 0.f);
        EXPECT_EQ(Rand::GetRandomFloat(1.f, aboveOne), 1.f);
        float v = Rand::GetRandomFloat(-2.f, 5.f);
        EXPECT_GE(v, -2.f);
        EXPECT_LT(v, 5.f);
    }
    EXPECT_EQ(Rand::GetRandomFloat(4.f, 4.f), 4.f);
}

TEST_F(RandTest, CoinTossAtAndBeyondItsLimits) {
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(Rand::CoinToss(0.f));
        EXPECT_FALSE(Rand::CoinToss(-1.f));
        EXPECT_TRUE(Rand::CoinToss(1.f));
        EXPECT_TRUE(Rand::CoinToss(2.f));
    }
}

TEST_F(RandTest, SeedRepeatsTheSequenceAndVec2DrawsXFirst) {
    Rand::Seed(99);
    float x = Rand::GetRandomFloat(0, 10);
    float y = Rand::GetRandomFloat(20, 30);
    Rand::Seed(99);
    Vector2 v = Rand::GetRandomVec2(0, 10, 20, 30);
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
}

TEST_F(RandTest, SeveralThreadsDrawFromTheOneGenerator) {
    std::atomic<int> outOfRange{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                int v = Rand::GetRandomInt(0, 10);
                if (v < 0 || v > 9)
                    ++outOfRange;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(outOfRange, 0);
}

// What a frame draws depends on what has loaded, and the other threads run
// when they run: neither may shift the world's rolls. Draws inside a
// DrawScope and draws from another thread come from a stream of their own.
TEST(RandStreams, DrawingAndOtherThreadsLeaveTheWorldsRollsAlone) {
    auto worldRolls = [](bool interleave) {
        Rand::Reset();
        std::vector<double> rolls;
        for (int i = 0; i < 8; i++) {
            rolls.push_back(Rand::NextDouble());
            if (!interleave) continue;
            {
                Rand::DrawScope drawing;
                for (int k = 0; k < i; k++) Rand::GetRandomFloat(0, 1);
                {
                    Rand::DrawScope nested;
                    Rand::CoinToss(0.5f);
                }
                Rand::GetRandomInt(0, 10);   // still the drawing stream after the nested scope
            }
            std::thread([] { Rand::GetRandomInt(0, 100); }).join();
        }
        return rolls;
    };
    EXPECT_EQ(worldRolls(true), worldRolls(false));
    // A reset starts the drawing stream over too, so what is drawn repeats.
    auto drawingRolls = [] {
        Rand::Reset();
        Rand::DrawScope drawing;
        return std::vector<double>{Rand::NextDouble(), Rand::NextDouble()};
    };
    const std::vector<double> first = drawingRolls();
    EXPECT_EQ(drawingRolls(), first);
    Rand::Reset();
}
