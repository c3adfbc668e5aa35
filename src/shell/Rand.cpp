/*
 * Draws every random value from one locked 64-bit Mersenne Twister. The integer, float, vector and
 * coin helpers all go through NextDouble, so a seed fixes their results only while the order of
 * calls stays the same.
 */
#include "shell/Rand.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {
std::mutex randLock;
std::mt19937_64 engine(0x5eed);
}

void Rand::Init() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Seed(static_cast<uint64_t>(now));
}

void Rand::Seed(uint64_t seed) {
    std::lock_guard lock(randLock);
    engine.seed(seed);
}

double Rand::NextDouble() {
    uint64_t bits;
    {
        std::lock_guard lock(randLock);
        bits = engine();
    }
    // 53 random bits give a double uniform in [0, 1).
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

int Rand::GetRandomInt(int min, int max) {
    // Subtracting as doubles keeps a wide range from overflowing int. With min 3 and max 7, u =
    // 0.99 gives 3 + trunc(3.96) = 6.
    double span = static_cast<double>(max) - static_cast<double>(min);
    return min + static_cast<int>(NextDouble() * span);
}

float Rand::GetRandomFloat(float min, float max) {
    return static_cast<float>(static_cast<double>(min) + NextDouble() * (static_cast<double>(max) - min));
}

Vector2 Rand::GetRandomVec2(float xMin, float xMax, float yMin, float yMax) {
    float x = GetRandomFloat(xMin, xMax);
    float y = GetRandomFloat(yMin, yMax);
    return {x, y};
}

bool Rand::CoinToss(float chance) {
    // The draw can be exactly 0, so the strict comparison makes a chance of 0 always fail.
    return GetRandomFloat(0.f, 1.f) < chance;
}
