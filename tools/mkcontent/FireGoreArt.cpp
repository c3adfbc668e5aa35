// The gore, crackle and spark cells of the particle sheet: blood drops that
// fly along +u (9-15), globs (16-20), the lightning crackles (59-60), the
// glow over a struck block (126), the sprays of blood and bits (145-150), the
// star farm's sparkle (164), the hover blade (165) and the smash spark's
// streak (166). Drawn in a cell's unit square (u, v in -1..1, y down),
// near-white with alpha, tinted when drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "mkcontent/ShellArt.h"

using namespace paint;

namespace shellart {

namespace {

float Fill(float d) { return Smooth(0.05f, -0.03f, d); }
// A repeatable number in 0..1 for a cell's seed and a slot.
float Hash(float seed, float slot) {
    uint32_t h = uint32_t(int32_t(seed * 97)) * 0x9E3779B1u ^ uint32_t(int32_t(slot * 13 + 7)) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Shading of a wet surface lit from the top left: a darker rim and a glint.
float Wet(float nx, float ny, float rim) {
    const float light = Clamp01(0.78f - 0.25f * (nx + ny));
    const float glint = std::exp(-((nx + 0.35f) * (nx + 0.35f) + (ny + 0.35f) * (ny + 0.35f)) * 18);
    return Clamp01(light * (0.75f + 0.25f * rim) + 0.5f * glint);
}

// A drop flying toward +u: a round head and a tapering tail, with a few
// droplets shaken off behind it. `seed` varies its length and the droplets.
RGBA BloodDrop(float u, float v, float seed) {
    const float len = 0.45f + 0.4f * Hash(seed, 1);
    const float head = 0.26f + 0.08f * Hash(seed, 2);
    const float hx = 0.55f - head;                       // centre of the head
    const float x = Clamp01((hx - u) / (len + head));    // 0 at the head, 1 at the tail's end
    const float half = head * std::pow(1 - x, 1.4f);
    const float dHead = std::hypot(u - hx, v) - head;
    const float dTail = u < hx ? std::max(std::fabs(v) - half, -(u - (hx - len - head))) : 1.f;
    float d = std::min(dHead, dTail);
    for (int i = 0; i < 3; i++) {
        const float dx = hx - len - head - 0.1f - 0.22f * i - 0.1f * Hash(seed, 10.f + i);
        const float dy = (Hash(seed, 20.f + i) - 0.5f) * 0.35f;
        const float r = 0.07f - 0.015f * i;
        d = std::min(d, std::hypot(u - dx, v - dy) - r);
    }
    const float a = Fill(d);
    if (a <= 0) return {};
    const float s = Wet((u - hx) / (head * 2), v / (head * 2), Clamp01(-d * 12));
    return {s, s, s, a};
}

// A lumpy glob of gore, irregular round its edge.
RGBA Glob(float u, float v, float seed) {
    const float r = std::hypot(u, v), ang = std::atan2(v, u);
    const float edge = 0.45f + 0.06f * std::sin(ang * 3 + seed * 2.1f) + 0.04f * std::sin(ang * 5 - seed) +
                       0.08f * (Fbm(std::cos(ang) * 1.5f, std::sin(ang) * 1.5f, seed, 3) - 0.5f);
    const float d = r - edge;
    const float a = Fill(d);
    if (a <= 0) return {};
    const float lump = 0.15f * Fbm(u * 5, v * 5, seed + 3, 3);
    const float s = Clamp01(Wet(u / edge * 0.7f, v / edge * 0.7f, Clamp01(-d * 6)) - lump);
    return {s, s, s, a};
}

// A spray flung toward +u: a fan of streaked droplets from the left edge,
// thinning as it spreads.
RGBA Spray(float u, float v, float seed) {
    float a = 0;
    for (int i = 0; i < 16; i++) {
        const float ang = (Hash(seed, i * 1.0f) - 0.5f) * 0.9f;
        const float dist = -0.6f + 1.45f * Hash(seed, i + 40.f);
        const float cx = -0.85f + (dist + 0.85f) * std::cos(ang), cy = (dist + 0.85f) * std::sin(ang);
        const float along = (u - cx) * std::cos(ang) + (v - cy) * std::sin(ang);
        const float across = -(u - cx) * std::sin(ang) + (v - cy) * std::cos(ang);
        const float r = 0.04f + 0.07f * Hash(seed, i + 80.f) * (1 - 0.4f * (dist + 0.6f) / 1.45f);
        const float stretch = 2.2f + 2.0f * Hash(seed, i + 120.f);
        const float d = std::hypot(along / stretch, across) - r;
        a = std::max(a, Fill(d * 2));
    }
    const float mist = std::exp(-v * v * 6) * Clamp01((u + 1) * 0.6f) * Clamp01(1 - u) * 0.25f;
    return {0.92f, 0.92f, 0.92f, Clamp01(a + mist * (Fbm(u * 4, v * 4, seed, 3) + 0.3f))};
}

// A crackle of lightning across the cell: a jagged line and one fork, with a glow.
RGBA Crackle(float u, float v, float seed) {
    constexpr int N = 9;
    float px[N], py[N];
    for (int i = 0; i < N; i++) {
        px[i] = -0.9f + 1.8f * i / (N - 1);
        py[i] = (i == 0 || i == N - 1) ? 0 : (Hash(seed, i * 1.f) - 0.5f) * 0.6f;
    }
    float d = 9;
    for (int i = 0; i + 1 < N; i++) d = std::min(d, SegmentDistance(u, v, px[i], py[i], px[i + 1], py[i + 1]));
    const int k = 3 + int(Hash(seed, 50) * 3);
    const float fx = px[k] + 0.35f, fy = std::clamp(py[k] + (Hash(seed, 51) > 0.5f ? 0.4f : -0.4f), -0.75f, 0.75f);
    const float mx = (px[k] + fx) / 2 + 0.1f, my = (py[k] + fy) / 2 - 0.08f;
    d = std::min(d, SegmentDistance(u, v, px[k], py[k], mx, my) + 0.01f);
    d = std::min(d, SegmentDistance(u, v, mx, my, fx, fy) + 0.02f);
    const float core = std::exp(-d * d * 2500), halo = std::exp(-d * d * 60) * 0.45f;
    return {Mix(0.75f, 1, core), Mix(0.85f, 1, core), 1, Clamp01(core + halo)};
}

// The glow rising over a struck block: a soft upright pillar, brightest low.
RGBA Pillar(float u, float v) {
    const float a = std::exp(-u * u * 7) * Smooth(1.0f, 0.2f, std::fabs(v)) * (0.7f + 0.3f * Clamp01(v + 0.5f));
    return {1, 1, 1, Clamp01(a)};
}

// A four-pointed sparkle with a bright heart.
RGBA Sparkle(float u, float v) {
    const float r2 = u * u + v * v;
    const float rays = std::exp(-std::fabs(v) * 30) * Clamp01(1 - std::fabs(u)) +
                       std::exp(-std::fabs(u) * 30) * Clamp01(1 - std::fabs(v));
    const float diag = std::exp(-std::fabs(u - v) * 40) * Clamp01(0.5f - std::sqrt(r2) * 0.7f) +
                       std::exp(-std::fabs(u + v) * 40) * Clamp01(0.5f - std::sqrt(r2) * 0.7f);
    const float core = std::exp(-r2 * 40), halo = std::exp(-r2 * 6) * 0.3f;
    return {1, 1, 1, Clamp01(rays + diag + core + halo)};
}

// The hover blade: a curved sabre pointing toward +u, its edge lit, in a faint glow.
RGBA HoverBlade(float u, float v) {
    const float spine = -0.05f - 0.22f * (u + 0.3f) * (u + 0.3f) / 1.7f;   // the back curves down to the tip
    const float t = Clamp01((u + 0.45f) / 1.4f);                          // along the blade
    const float width = 0.17f * (t < 0.75f ? 1.f : (1 - t) / 0.25f);
    const float across = v - spine;                                       // 0 at the back, + toward the edge
    const float dBlade = std::max({-across, across - width, -0.45f - u, u - 0.95f});
    const float dGuard = std::max(std::fabs(u + 0.5f) - 0.04f, std::fabs(v - 0.02f) - 0.22f);
    const float dGrip = std::max(std::fabs(v - 0.02f) - 0.05f, std::max(-0.92f - u, u + 0.5f));
    const float dPommel = std::hypot(u + 0.93f, v - 0.02f) - 0.07f;
    RGBA out{};
    const float glow = std::exp(-std::max(dBlade, 0.f) * std::max(dBlade, 0.f) * 120) * 0.35f;
    out.a = glow;
    out.r = out.g = out.b = 1;
    if (Fill(dBlade) > 0) {
        const float edge = Smooth(0.6f, 1.0f, across / std::max(width, 0.01f));
        const float s = Mix(0.8f, 1.f, edge) * (across < width * 0.3f ? 0.85f : 1.f);
        out = Mix(out, RGBA{s, s, s, 1}, Fill(dBlade));
    }
    const float dHilt = std::min({dGuard, dGrip, dPommel});
    if (Fill(dHilt) > 0) out = Mix(out, RGBA{0.6f, 0.58f, 0.55f, 1}, Fill(dHilt));
    return out;
}

// A hot streak flying toward +u: a white-hot head and a cooling tail.
RGBA Streak(float u, float v) {
    const float along = Smooth(-1.0f, -0.1f, u) * Smooth(1.0f, 0.75f, u);
    const float thick = 0.02f + 0.05f * Clamp01((u + 1) / 1.8f);
    const float core = std::exp(-v * v / (thick * thick)) * along;
    const float halo = std::exp(-v * v * 30) * along * 0.3f;
    const float heat = Clamp01((u + 0.6f) / 1.3f);
    return {1, Mix(0.7f, 1, heat * core), Mix(0.4f, 1, heat * core), Clamp01(core + halo)};
}

RGBA FireGore(const std::string& shape, float u, float v, float seed) {
    if (shape == "drop") return BloodDrop(u, v, seed);
    if (shape == "glob") return Glob(u, v, seed);
    if (shape == "spray") return Spray(u, v, seed);
    if (shape == "crackle") return Crackle(u, v, seed);
    if (shape == "pillar") return Pillar(u, v);
    if (shape == "sparkle") return Sparkle(u, v);
    if (shape == "hoverblade") return HoverBlade(u, v);
    if (shape == "streak") return Streak(u, v);
    return {};
}

}  // namespace

void PaintFireGore(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    const std::string shape = a.empty() ? "drop" : a[0];
    c.Paint(x, y, w, h, [&](float px, float py) {
        const float u = px / w * 2 - 1, v = py / h * 2 - 1;
        return FireGore(shape, u, v, seed);
    });
}

}  // namespace shellart
