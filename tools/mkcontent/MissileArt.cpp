// The pictures of the missiles, marks and spells on the particle sheet:
// flames, the slash arc, arrows and bolts, daggers, thrown pots, the bomb,
// the hook, the egg and lightning. Drawn from signed distances in a cell's
// unit square (u, v in -1..1, y down); what is drawn additively is near-white.
#include <algorithm>
#include <cmath>
#include <string>

#include "mkcontent/ShellArt.h"

using namespace paint;

namespace shellart {

namespace {

float Seg(float u, float v, float ax, float ay, float bx, float by) { return SegmentDistance(u, v, ax, ay, bx, by); }
// Coverage is full from 0.02 inside the outline and gone 0.04 outside it. The tests for Fill(d) >
// 0 below thus include the soft rim.
float Fill(float d) { return Smooth(0.04f, -0.02f, d); }   // 1 inside a distance, soft rim
// Alpha is left alone, so shading never changes a shape's coverage.
RGBA Shade(RGBA c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
// An argument that is not a number reads as 0, not as the fallback, which stands in for a missing
// one.
float Arg(const Args& a, size_t i, float fallback) { return i < a.size() ? std::strtof(a[i].c_str(), nullptr) : fallback; }

// A lick of flame rising from a round base, its tip bent by the seed.
RGBA Flame(float u, float v, float seed) {
    const float bend = 0.25f * std::sin(seed * 2.1f);
    // The flame runs from v = 0.7 (t = 0) up to v = -0.9 (t = 1).
    const float t = Clamp01((0.7f - v) / 1.6f);   // 0 at the base, 1 at the tip
    // Squaring t keeps the base in place while the tip moves by the full bend, at most 0.25 to
    // either side.
    const float cx = bend * t * t + 0.05f * Fbm(v * 3, seed, seed, 3);
    // The half-width shrinks with the square root: at t = 0.36 it is 0.5 * 0.8 = 0.4. The last
    // factor is 1 up to t = 0.6 and pinches the tip to nothing by t = 0.95.
    const float width = 0.5f * std::sqrt(std::max(0.0f, 1 - t)) * Smooth(-0.95f, -0.6f, -t);
    const float d = std::fabs(u - cx) - width;
    const float a = Fill(d) * Smooth(-0.9f, -0.75f, v) * (0.8f + 0.2f * Fbm(u * 4, v * 4, seed, 3));
    // The bright core is widest at the base; adding t * 0.3 narrows it until none is left at the
    // tip.
    const float core = Smooth(0.3f, 0.0f, std::fabs(u - cx) + t * 0.3f);
    return {1, Mix(0.75f, 1, core), Mix(0.45f, 0.95f, core), Clamp01(a)};
}

// The crescent a blade leaves: a thick arc thinning to points, open downward.
RGBA SlashArc(float u, float v) {
    // The arc lies on a circle of radius 0.95 about (0, 0.45), so its top is at v = -0.5.
    const float r = std::sqrt(u * u + (v - 0.45f) * (v - 0.45f));
    const float ang = std::atan2(v - 0.45f, u);
    // With y down, the top of the circle is at the angle -pi/2. The span falls from 1 there to 0
    // at 1.3 radians to either side.
    const float span = Clamp01(1 - std::fabs(ang + 1.5708f) / 1.3f);   // strongest at the top
    // Half the thickness is 0.2 * span: the band covers radii 0.75 to 1.15 at the top and tapers
    // to a line at the ends.
    const float d = std::fabs(r - 0.95f) - 0.2f * span;
    // Beyond the ends the distance is still 0 on the circle, where Fill alone would draw a thin
    // ring. The span factor removes it and fades the points.
    return {1, 1, 1, Fill(d) * Clamp01(span * 1.5f)};
}

// A shaft along x with its tip to the left (the missile flies toward -x).
RGBA Shot(float u, float v, RGBA shaft, RGBA head, RGBA feathers, float length, float thick) {
    // The length passed in is half the shot's: 0.9 for the arrow spans u from -0.9 to 0.9.
    const float half = length;
    const float tip = -half;
    const float dShaft = Seg(u, v, tip + 0.2f, 0, half - 0.05f, 0) - thick;
    // A triangle with its point at the tip, reaching a half-width of 0.14 at 0.25 behind it. The
    // max of the distances keeps just the area inside all the limits.
    const float dHead = std::max(std::fabs(v) - 0.14f * (u - tip) / 0.25f, std::max(tip - u, u - (tip + 0.25f)));
    // Taking |v| twice mirrors one vane into two, centred 0.08 from the axis. They widen over the
    // last 0.3 and at the very end cover |v| from 0.02 to 0.14.
    const float dFeather = std::max(std::fabs(std::fabs(v) - 0.08f) - 0.06f * (u - (half - 0.3f)) / 0.3f,
                                    std::max((half - 0.3f) - u, u - half));
    RGBA out{};
    if (Fill(dFeather) > 0) out = {feathers.r, feathers.g, feathers.b, Fill(dFeather)};
    // The shaft replaces the feathers where it covers more; the head is mixed over both
    // afterwards.
    if (Fill(dShaft) > out.a) out = {shaft.r, shaft.g, shaft.b, Fill(dShaft)};
    if (Fill(dHead) > 0) out = Mix(out, RGBA{head.r, head.g, head.b, 1}, Fill(dHead));
    // Shades the lower side, down to 0.65 from v = 0.25 on.
    const float light = 1.0f - 0.35f * Clamp01(v * 4);
    return Shade(out, light);
}

// A blade pointing up (-v), its grip below.
RGBA Dagger(float u, float v, RGBA blade, RGBA grip, RGBA edge) {
    const float dBlade = std::max(std::fabs(u) - 0.14f * Clamp01((0.15f - v) / 0.25f + 0.2f), std::max(-0.8f - v, v - 0.15f));
    const float dGuard = std::max(std::fabs(u) - 0.28f, std::fabs(v - 0.2f) - 0.05f);
    const float dGrip = std::max(std::fabs(u) - 0.07f, std::max(0.2f - v, v - 0.7f));
    const float pommel = std::hypot(u, v - 0.75f) - 0.1f;
    RGBA out{};
    if (Fill(dBlade) > 0) {
        const float s = u < 0 ? 1.0f : 0.75f;   // a lit and a shaded facet
        out = Shade(Mix(RGBA{blade.r, blade.g, blade.b, 1}, RGBA{edge.r, edge.g, edge.b, 1}, Smooth(-0.05f, 0.0f, -std::fabs(u) + 0.1f) * 0), s);
        // 0 at the outline and 1 from 0.04 inside, which leaves a thin border in the edge colour.
        const float rim = Smooth(0.0f, -0.04f, dBlade);
        out = Mix(RGBA{edge.r, edge.g, edge.b, 1}, out, rim);
        // The colours were mixed at alpha 1, so the blade's coverage has to be set last.
        out.a = Fill(dBlade);
    }
    // The min joins guard, grip and pommel into one shape, laid over the lower end of the blade.
    const float dHilt = std::min({dGuard, dGrip, pommel});
    if (Fill(dHilt) > 0) out = Mix(out, RGBA{grip.r, grip.g, grip.b, 1}, Fill(dHilt));
    return out;
}

// A round clay pot with a neck, a rim and something at its mouth.
RGBA Pot(float u, float v, RGBA body, RGBA mouth, float seed) {
    // The parts overlap so that they join without gaps: the body reaches up to about v = -0.40,
    // the neck spans -0.64 to -0.36 and the rim -0.68 to -0.56.
    const float dBody = std::hypot(u, (v - 0.15f) * 1.05f) - 0.58f;
    const float dNeck = std::max(std::fabs(u) - 0.22f, std::fabs(v + 0.5f) - 0.14f);
    const float dRim = std::max(std::fabs(u) - 0.3f, std::fabs(v + 0.62f) - 0.06f);
    // The seed shifts the mouth's contents sideways by up to 0.05.
    const float dMouth = std::hypot(u + 0.05f * std::sin(seed), v + 0.8f) - 0.16f;
    RGBA out{};
    const float d = std::min({dBody, dNeck, dRim});
    if (Fill(d) > 0) {
        const float light = Clamp01(0.95f - 0.45f * (u + 0.6f * v) + 0.08f * Fbm(u * 6, v * 6, seed, 3));
        // A darker stripe across the belly at v = 0.
        const float band = std::fabs(v - 0.0f) < 0.04f ? 0.7f : 1.0f;
        out = Shade(RGBA{body.r, body.g, body.b, Fill(d)}, light * band);
    }
    if (Fill(dMouth) > 0) out = Mix(out, RGBA{mouth.r, mouth.g, mouth.b, 1}, Fill(dMouth));
    return out;
}

// A zigzag of lightning along x, with a glow about it.
RGBA Lightning(float u, float v, float seed, bool fork) {
    // Larger than any distance within the cell, so the first segment always replaces it.
    float d = 10;
    float px = -0.95f, py = 0;
    for (int i = 1; i <= 6; ++i) {
        const float x = -0.95f + i * 0.32f;
        // Inner joints are displaced by noise from the seed; the last returns to 0, so the bolt
        // starts and ends on the axis.
        const float y = (i == 6 ? 0 : 0.35f * Noise(i * 1.7f, seed, seed));
        d = std::min(d, Seg(u, v, px, py, x, y));
        if (fork && (i == 2 || i == 4)) {
            // The branch at joint 2 goes up and the one at joint 4 goes down.
            const float fy = y + (i == 2 ? -0.45f : 0.45f);
            // The added 0.01 makes a branch thinner and fainter than the main bolt.
            d = std::min(d, Seg(u, v, x, y, x + 0.35f, fy) + 0.01f);
        }
        px = x;
        py = y;
    }
    const float core = Smooth(0.05f, 0.0f, d);
    // Spreads past the core: at d = 0.1 the core is gone and the glow still gives about 0.27.
    const float glow = std::exp(-d * d * 60) * 0.5f;
    return {Mix(0.8f, 1, core), Mix(0.9f, 1, core), 1, Clamp01(core + glow)};
}

// Chooses the drawing by name and supplies its colours. An unknown name gives a default RGBA
// rather than an error. The seed affects the flame, pots, egg and lightning; the other shapes
// ignore it.
RGBA Missile(const std::string& shape, float u, float v, float seed) {
    if (shape == "flame") return Flame(u, v, seed);
    if (shape == "slash") return SlashArc(u, v);
    if (shape == "arrow") return Shot(u, v, {0.55f, 0.38f, 0.22f, 1}, {0.7f, 0.72f, 0.76f, 1}, {0.85f, 0.82f, 0.75f, 1}, 0.9f, 0.035f);
    if (shape == "holyarrow") {
        RGBA c = Shot(u, v, {1, 0.92f, 0.6f, 1}, {1, 1, 0.9f, 1}, {1, 0.95f, 0.75f, 1}, 0.9f, 0.045f);
        const float glow = std::exp(-(v * v * 30 + u * u * 1.5f)) * 0.5f;
        // Blends the arrow's colour over the glow's by the arrow's own alpha, so pixels outside
        // the arrow take the pure glow colour instead of darkening it.
        return {c.r * c.a + (1 - c.a), c.g * c.a + (1 - c.a) * 0.95f, c.b * c.a + (1 - c.a) * 0.7f, Clamp01(c.a + glow)};
    }
    if (shape == "bolt") return Shot(u, v, {0.45f, 0.32f, 0.2f, 1}, {0.6f, 0.62f, 0.66f, 1}, {0.5f, 0.45f, 0.4f, 1}, 0.6f, 0.06f);
    if (shape == "dagger") return Dagger(u, v, {0.78f, 0.8f, 0.84f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.95f, 0.96f, 1, 1});
    if (shape == "poisondagger") return Dagger(u, v, {0.55f, 0.7f, 0.4f, 1}, {0.25f, 0.3f, 0.12f, 1}, {0.6f, 1, 0.3f, 1});
    if (shape == "firedagger") return Dagger(u, v, {0.85f, 0.55f, 0.35f, 1}, {0.3f, 0.15f, 0.1f, 1}, {1, 0.7f, 0.2f, 1});
    if (shape == "bonedagger") return Dagger(u, v, {0.85f, 0.8f, 0.68f, 1}, {0.3f, 0.28f, 0.25f, 1}, {0.95f, 0.9f, 0.8f, 1});
    if (shape == "crudedagger") return Dagger(u, v, {0.45f, 0.42f, 0.4f, 1}, {0.2f, 0.15f, 0.1f, 1}, {0.6f, 0.55f, 0.5f, 1});
    if (shape == "firepot") return Pot(u, v, {0.75f, 0.42f, 0.22f, 1}, {1, 0.75f, 0.3f, 1}, seed);
    if (shape == "waterpot") return Pot(u, v, {0.45f, 0.6f, 0.78f, 1}, {0.75f, 0.9f, 1, 1}, seed);
    if (shape == "bloodpot") return Pot(u, v, {0.45f, 0.12f, 0.1f, 1}, {0.7f, 0.05f, 0.05f, 1}, seed);
    if (shape == "poisonpot") return Pot(u, v, {0.4f, 0.55f, 0.22f, 1}, {0.6f, 0.95f, 0.3f, 1}, seed);
    if (shape == "flamepot") return Pot(u, v, {0.6f, 0.2f, 0.12f, 1}, {1, 0.55f, 0.15f, 1}, seed);
    if (shape == "gaspot") return Pot(u, v, {0.5f, 0.4f, 0.55f, 1}, {0.85f, 0.7f, 0.95f, 1}, seed);
    if (shape == "litpot") return Pot(u, v, {0.3f, 0.38f, 0.6f, 1}, {0.8f, 0.9f, 1, 1}, seed);
    if (shape == "bomb") {
        const float dBall = std::hypot(u, v - 0.1f) - 0.6f;
        const float dFuse = Seg(u, v, 0.2f, -0.45f, 0.45f, -0.85f) - 0.05f;
        const float light = Clamp01(0.9f - 0.5f * (u + v) * 0.8f);
        const float shine = std::exp(-((u + 0.25f) * (u + 0.25f) + (v + 0.15f) * (v + 0.15f)) * 30);
        RGBA out{};
        // The highlight is added on top of the shading: at its centre the red is 0.22 + 0.6 =
        // 0.82.
        if (Fill(dBall) > 0) out = {0.22f * light + shine * 0.6f, 0.22f * light + shine * 0.6f, 0.25f * light + shine * 0.6f, Fill(dBall)};
        if (Fill(dFuse) > 0) out = Mix(out, RGBA{0.7f, 0.6f, 0.4f, 1}, Fill(dFuse));
        const float spark = std::exp(-((u - 0.47f) * (u - 0.47f) + (v + 0.88f) * (v + 0.88f)) * 120);
        return Mix(out, RGBA{1, 0.85f, 0.4f, 1}, Clamp01(spark));
    }
    if (shape == "hook" || shape == "hookglow") {
        const float r = std::hypot(u - 0.1f, v - 0.2f);
        const float ang = std::atan2(v - 0.2f, u - 0.1f);
        // Keeps the lower half of a ring and a short piece up its right side; the distance of 10
        // cuts away the rest. The ring's left end, at u = -0.35, meets the shank.
        const float dCurve = ang > -0.6f ? std::fabs(r - 0.45f) - 0.13f : 10.0f;
        const float dShank = Seg(u, v, -0.35f, 0.2f, -0.35f, -0.85f) - 0.12f;
        const float dBarb = std::max(std::fabs(u - 0.55f) - 0.08f, std::fabs(v - 0.05f) - 0.12f);
        const float d = std::min({dCurve, dShank, dBarb});
        if (shape == "hookglow") {
            // Clamping d at 0 gives the inside of the hook full glow, fading outwards. The second
            // factor lets the glow die away towards the bottom.
            const float glow = std::exp(-std::max(d, 0.0f) * 12) * Smooth(0.6f, -0.6f, v);
            return {1, 0.85f, 0.6f, Clamp01(glow)};
        }
        const float light = Clamp01(0.85f - 0.4f * (u + v) * 0.5f);
        return {0.6f * light, 0.58f * light, 0.56f * light, Fill(d)};
    }
    if (shape == "egg") {
        // Scaling u by v makes the egg wider above and narrower below: the half-width is about
        // 0.50 at v = -0.4 and 0.41 at v = 0.4.
        const float d = std::hypot(u * (1 + 0.25f * v), v * 0.8f) - 0.55f;
        const float spots = Fbm(u * 5, v * 5, seed, 3) > 0.25f ? 0.7f : 1.0f;
        const float light = Clamp01(0.95f - 0.35f * (u + v) * 0.6f);
        return Shade(RGBA{0.8f, 0.85f, 0.65f, Fill(d)}, light * spots);
    }
    if (shape == "lightning") return Lightning(u, v, seed, false);
    if (shape == "fork") return Lightning(u, v, seed, true);
    return {};
}

}  // namespace

// The first argument names the shape, "flame" if there is none, and the second scales it about the
// cell's centre.
void PaintMissile(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    const std::string shape = a.empty() ? "flame" : a[0];
    const float grow = Arg(a, 1, 1);
    c.Paint(x, y, w, h, [&](float px, float py) {
        // Maps 0..w and 0..h to -1..1, then divides by the scale: with grow = 2 the cell shows
        // just -0.5..0.5, so the picture is twice as large and cropped at the edges.
        const float u = (px / w * 2 - 1) / grow, v = (py / h * 2 - 1) / grow;
        return Missile(shape, u, v, seed);
    });
}

}  // namespace shellart
