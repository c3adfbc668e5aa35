// The pictures of coins, the trap boulder, ash flakes, the big splash of the
// sea and the panel of a guide door on the particle sheet. Drawn in a cell's
// unit square (u, v in -1..1, y down); art that is tinted when drawn is light.
#include <algorithm>
#include <cmath>
#include <string>

#include "mkcontent/ShellArt.h"

using namespace paint;

namespace shellart {

namespace {

float Fill(float d) { return Smooth(0.04f, -0.02f, d); }

RGBA Debris(const std::string& shape, float u, float v, float seed) {
    if (shape == "coin") {
        // A round coin seen face on, a raised rim and a stamped mark.
        const float r = std::hypot(u, v);
        const float rim = Smooth(0.06f, 0.0f, std::fabs(r - 0.72f));
        const float mark = Smooth(0.05f, 0.0f, std::fabs(std::max(std::fabs(u), std::fabs(v)) - 0.3f));
        const float light = Clamp01(0.95f - 0.3f * (u + v));
        const float s = light * (1 - 0.25f * rim) * (1 - 0.2f * mark);
        return {s, s * 0.97f, s * 0.9f, Fill(r - 0.8f)};
    }
    if (shape == "boulder") {
        // A rough round stone, lit from the top left, with cracks.
        const float r = std::hypot(u, v);
        const float edge = 0.92f + 0.06f * Fbm(std::atan2(v, u) * 2, seed, seed, 3);
        const float light = Clamp01(0.85f - 0.35f * (u + v) * 0.7f);
        const float grain = 0.75f + 0.25f * Fbm(u * 5, v * 5, seed + 3, 4);
        const float crack = Fbm(u * 3 + 7, v * 3, seed, 3) > 0.42f ? 0.6f : 1.0f;
        const float s = light * grain * crack;
        return {s * 0.62f, s * 0.58f, s * 0.52f, Fill(r - edge)};
    }
    if (shape == "flake") {
        // A ragged flake of ash.
        const float d = std::hypot(u * 1.3f, v * 0.8f) - 0.45f - 0.2f * Fbm(u * 3, v * 3, seed, 3);
        return {1, 1, 1, Fill(d) * 0.9f};
    }
    if (shape == "bigsplash") {
        // A crown of water thrown up from a line: tall in the middle, low at the sides.
        const float crown = 0.9f - 0.8f * u * u;
        const float jag = 0.15f * Fbm(u * 6, seed, seed, 3);
        const float d = std::max(-(v - (0.9f - crown - jag)), v - 0.9f);
        const float body = Fill(d) * Smooth(1.0f, 0.85f, std::fabs(u));
        const float foam = 0.8f + 0.2f * Fbm(u * 8, v * 8, seed + 1, 3);
        return {foam, foam, foam, body};
    }
    if (shape == "door") {
        // A panel of planks with two iron bands, filling the cell.
        const float plank = std::fabs(std::fmod((u + 1) * 2.5f, 1.0f) - 0.5f);
        const float band = std::min(std::fabs(v + 0.55f), std::fabs(v - 0.55f));
        const float grain = 0.8f + 0.2f * Fbm(u * 3, v * 12, seed, 3);
        float r = 0.45f * grain, g = 0.3f * grain, b = 0.18f * grain;
        if (plank > 0.46f) r *= 0.5f, g *= 0.5f, b *= 0.5f;
        if (band < 0.07f) r = g = b = 0.3f;
        return {r, g, b, 1};
    }
    return {};
}

}  // namespace

void PaintDebris(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    const std::string shape = a.empty() ? "coin" : a[0];
    c.Paint(x, y, w, h, [&](float px, float py) { return Debris(shape, px / w * 2 - 1, py / h * 2 - 1, seed); });
}

}  // namespace shellart
