#include "core/Rand.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

namespace {
std::mutex randLock;
std::mt19937_64 engine(Rand::START_SEED);
std::mt19937_64 drawEngine(Rand::START_SEED);
thread_local bool drawing = false;
// The thread that last seeded the generator runs the world; draws from any
// other thread (loading, storage, online) come from the drawing stream too,
// so that when they happen does not shift the world's rolls.
std::thread::id worldThread = std::this_thread::get_id();
}

Rand::DrawScope::DrawScope() : outer(drawing) { drawing = true; }
Rand::DrawScope::~DrawScope() { drawing = outer; }

void Rand::Init() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Seed(static_cast<uint64_t>(now));
}

void Rand::Seed(uint64_t seed) {
    std::lock_guard lock(randLock);
    worldThread = std::this_thread::get_id();
    engine.seed(seed);
}

void Rand::Reset() {
    Seed(START_SEED);
    std::lock_guard lock(randLock);
    drawEngine.seed(START_SEED);
}

double Rand::NextDouble() {
    uint64_t bits;
    {
        std::lock_guard lock(randLock);
        bits = drawing || std::this_thread::get_id() != worldThread ? drawEngine() : engine();
    }
    // 53 random bits give a double uniform in [0, 1).
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

int Rand::GetRandomInt(int min, int max) {
    // The span can exceed the int range (min = INT_MIN, max = INT_MAX), so the
    // offset is truncated into 64 bits; min + offset always lies between min and max.
    double span = static_cast<double>(max) - static_cast<double>(min);
    auto offset = static_cast<int64_t>(NextDouble() * span);
    return static_cast<int>(static_cast<int64_t>(min) + offset);
}

float Rand::GetRandomFloat(float min, float max) {
    double v = static_cast<double>(min) + NextDouble() * (static_cast<double>(max) - min);
    auto f = static_cast<float>(v);
    // u just below 1 can round up to max in float; keep the range half-open.
    if (f == max && max != min)
        f = std::nextafter(max, min);
    return f;
}

Vector2 Rand::GetRandomVec2(float xMin, float xMax, float yMin, float yMax) {
    float x = GetRandomFloat(xMin, xMax);
    float y = GetRandomFloat(yMin, yMax);
    return {x, y};
}

bool Rand::CoinToss(float chance) {
    return GetRandomFloat(0.f, 1.f) < chance;
}
