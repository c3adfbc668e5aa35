// The conjured weapons on the particle sheet: the rune sword, the scythe and
// its wake, the giant falling blade (free and sunk in the ground) and the
// blade that bursts from the ground. Drawn from signed distances in a cell's
// unit square (u, v in -1..1, y down); near-white, tinted when drawn. A blade
// that flies along its rotation points toward +u; the falling and rising
// blades point toward -u.
#include <algorithm>
#include <cmath>
#include <string>

#include "mkcontent/ShellArt.h"

using namespace paint;

namespace shellart {

namespace {

float Fill(float d) { return Smooth(0.04f, -0.02f, d); }
RGBA Shade(RGBA c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// A straight sword along u from its pommel at `back` to its tip at `tip`,
// `width` its half-width; lit on one facet, with a cross guard.
RGBA Sword(float u, float v, float back, float tip, float width, float runes, float seed) {
    const float dir = tip > back ? 1.f : -1.f;
    const float x = (u - back) * dir, len = std::fabs(tip - back);   // 0 at the pommel, len at the tip
    const float guardAt = len * 0.28f;
    const float bladeLen = len - guardAt;
    const float t = Clamp01((x - guardAt) / bladeLen);   // along the blade
    const float half = width * (t < 0.8f ? 1.f : (1 - t) / 0.2f);
    const float dBlade = std::max(std::fabs(v) - half, std::max(guardAt - x, x - len));
    const float dGuard = std::max(std::fabs(x - guardAt) - len * 0.03f, std::fabs(v) - width * 2.6f);
    const float dGrip = std::max(std::fabs(v) - width * 0.4f, std::max(-x, x - guardAt));
    const float dPommel = std::hypot(x, v) - width * 0.7f;
    RGBA out{};
    if (Fill(dBlade) > 0) {
        const float facet = v < 0 ? 1.f : 0.78f;
        out = Shade(RGBA{0.92f, 0.94f, 1, Fill(dBlade)}, facet);
        if (runes > 0) {
            // A row of small rune marks down the fuller.
            const float cell = bladeLen / 7;
            const float k = std::floor((x - guardAt) / cell);
            const float cx = guardAt + (k + 0.5f) * cell;
            const float n = Noise(k * 1.3f, seed, seed);
            const float mark = std::min(std::fabs(u * dir - (back * dir + cx)) - cell * 0.08f,
                                        std::fabs(v - (n - 0.5f) * half * 0.8f) - half * 0.12f);
            const float lit = Smooth(0.03f, 0.0f, std::max(mark, std::fabs(x - cx) - cell * 0.3f)) *
                              (k >= 0 && k < 6 ? 1.f : 0.f);
            out = Mix(out, RGBA{1, 1, 1, out.a}, lit * runes);
        }
    }
    const float dHilt = std::min({dGuard, dGrip, dPommel});
    if (Fill(dHilt) > 0) out = Mix(out, RGBA{0.62f, 0.6f, 0.58f, 1}, Fill(dHilt));
    return out;
}

// A scythe: a shaft across the cell and a long curved blade at its head.
RGBA ScytheShape(float u, float v) {
    const float dShaft = SegmentDistance(u, v, -0.75f, 0.55f, 0.45f, -0.55f) - 0.045f;
    const float r = std::hypot(u - 0.05f, v - 0.35f);
    const float ang = std::atan2(v - 0.35f, u - 0.05f);
    // The blade sweeps from the shaft's head round the top, thinning to a point.
    const float s = Clamp01((ang + 0.75f) / -2.2f);   // 0 at the head, 1 at the point
    const float inside = ang < -0.75f && ang > -2.95f ? 1.f : 0.f;
    const float dBlade = std::fabs(r - 0.72f) - 0.16f * (1 - s) * inside + (inside > 0 ? 0.f : 1.f);
    RGBA out{};
    if (Fill(dShaft) > 0) out = {0.55f, 0.52f, 0.5f, Fill(dShaft)};
    if (Fill(dBlade) > 0) {
        const float edge = Smooth(0.05f, 0.0f, std::fabs(r - 0.72f - 0.12f * (1 - s)));
        out = Mix(out, Mix(RGBA{0.85f, 0.86f, 0.9f, 1}, RGBA{1, 1, 1, 1}, edge), Fill(dBlade));
    }
    return out;
}

// The scythe's wake: a soft crescent.
RGBA Wake(float u, float v) {
    const float r = std::hypot(u, v - 0.3f);
    const float ang = std::atan2(v - 0.3f, u);
    const float span = Clamp01(1 - std::fabs(ang + 1.5708f) / 1.4f);
    const float a = std::exp(-std::pow((r - 0.7f) / (0.05f + 0.18f * span), 2.f)) * span;
    return {1, 1, 1, Clamp01(a)};
}

// The blade bursting from the ground: a barbed spike of dark steel.
RGBA Spike(float u, float v, float seed) {
    const float x = (u + 1) / 2;   // 0 at the tip (-u), 1 at the base
    const float half = 0.22f * std::pow(x, 0.8f);
    const float barb = 0.06f * std::max(0.f, std::sin(x * 18 + seed)) * x;
    const float d = std::fabs(v) - half - barb;
    const float a = Fill(std::max(d, -x));
    const float facet = v < 0 ? 1.f : 0.7f;
    return Shade(RGBA{0.9f, 0.88f, 0.9f, a}, facet);
}

RGBA Conjured(const std::string& shape, float u, float v, float seed) {
    if (shape == "runesword") return Sword(u, v, -0.95f, 0.95f, 0.09f, 1, seed);
    if (shape == "scythe") return ScytheShape(u, v);
    if (shape == "wake") return Wake(u, v);
    if (shape == "greatblade") return Sword(u, v, 0.95f, -0.95f, 0.13f, 0.6f, seed);
    if (shape == "sunkblade") {
        // The same blade with its point in the ground: only the part above shows, and a crack.
        RGBA b = Sword(u, v, 0.95f, -0.95f, 0.13f, 0.6f, seed);
        const float sunk = Smooth(-0.3f, -0.4f, u);
        b.a *= 1 - sunk;
        const float crack = Smooth(0.05f, 0.0f, std::fabs(u + 0.35f) - 0.02f) * Smooth(0.6f, 0.3f, std::fabs(v));
        return Mix(b, RGBA{0.3f, 0.28f, 0.26f, 1}, crack);
    }
    if (shape == "spike") return Spike(u, v, seed);
    return {};
}

}  // namespace

void PaintConjured(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    const std::string shape = a.empty() ? "runesword" : a[0];
    c.Paint(x, y, w, h, [&](float px, float py) {
        const float u = px / w * 2 - 1, v = py / h * 2 - 1;
        return Conjured(shape, u, v, seed);
    });
}

}  // namespace shellart
