/*
 * Draws procedural pictures into rectangles of a canvas, working out each pixel's colour and alpha
 * from formulas. PaintCell finds a painter by name in the Painters table and calls it; the painter
 * reads its optional text arguments through Arg, SArg or Col and then, as a rule, hands a
 * per-pixel lambda to the canvas, directly or by way of PaintUnit. The lambdas get a shape from a
 * radius or distance and a shade from light and noise terms. In them u grows to the right and v
 * downward, so a term that falls with v lightens the top.
 */
#include "mkcontent/ShellArt.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "mkcontent/Tool.h"

using namespace paint;

namespace shellart {

namespace {

constexpr float PI = 3.14159265f;

// A missing argument gives the fallback, but one that is present and not a number gives 0, because
// strtof returns 0 when it converts nothing. Arguments can therefore be left off only from the
// end.
float Arg(const Args& a, size_t i, float fallback) { return i < a.size() ? std::strtof(a[i].c_str(), nullptr) : fallback; }
std::string SArg(const Args& a, size_t i, const std::string& fallback) { return i < a.size() ? a[i] : fallback; }

// A colour from args i..i+2, or the fallback.
RGBA Col(const Args& a, size_t i, RGBA fallback) {
    // All three components have to be there: with i = 2, four arguments give the fallback and five
    // give a colour.
    if (i + 2 >= a.size())
        return fallback;
    return {Arg(a, i, 1), Arg(a, i + 1, 1), Arg(a, i + 2, 1), 1};
}

// Calls fn with coordinates centred on the rectangle and scaled to -1..1.
void PaintUnit(Canvas& c, int x, int y, int w, int h, const std::function<RGBA(float, float)>& fn) {
    // The callback works in pixels from the rectangle's own corner, so px = 0 maps to -1, w / 2 to
    // 0 and w to 1. The axes are scaled separately: in a rectangle that is not square, a circle in
    // u and v comes out as an ellipse.
    c.Paint(x, y, w, h, [&](float px, float py) { return fn(px / w * 2 - 1, py / h * 2 - 1); });
}

// Soft radial glow: particle art is near-white and tinted when drawn.
void Glow(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    float power = Arg(a, 0, 2);
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float n = 0.9f + 0.1f * Fbm(u * 3, v * 3, seed);
        // The clamp comes before pow because r exceeds 1 in the corners, and a negative base with
        // a fractional power gives NaN.
        return RGBA{1, 1, 1, std::pow(Clamp01(1 - r), power) * n};
    });
}

// A billowing puff: fractal noise inside a soft disc, shaded from above.
void Smoke(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float n = Fbm(u * 2.2f, v * 2.2f, seed, 5);
        // Noise is added to the radius, not to the alpha, so it pushes the outline in and out and
        // the puff gets lobes. At r = 0.5 a noise value of 0.4 acts like a radius of 0.68.
        float a = Smooth(1.0f, 0.35f, r + 0.45f * n);
        float shade = Clamp01(0.75f - 0.25f * v + 0.3f * Fbm(u * 4 + 9, v * 4, seed, 3));
        return RGBA{shade, shade, shade, a * 0.9f};
    });
}

// A streak of light, long along x.
void Spark(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // Two falloffs across v are summed: a narrow core, about 0.55 at v = 0.1, and a wider,
        // weaker halo. Both reach 0 at |u| = 1, so the streak has no cut ends.
        float core = std::exp(-v * v * 60) * Clamp01(1 - std::abs(u));
        float halo = std::exp(-v * v * 8) * Clamp01(1 - u * u) * 0.35f;
        float a = Clamp01(core + halo);
        return RGBA{1, Mix(0.85f, 1, core), Mix(0.6f, 1, core), a};
    });
}

// A falling drop, round below and pointed above, lit from the top left.
void Drop(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float vy = v - 0.25f;
        // The half width grows from 0 at v = -0.9 to 0.55 at v = 0.25, where the round part of
        // radius 0.55 begins. Changing one of these numbers means changing the others, or a step
        // shows at the join.
        float width = 0.55f * Clamp01((v + 0.9f) / 1.15f);
        float d = vy > 0 ? std::sqrt(u * u + vy * vy) - 0.55f : std::abs(u) - width;
        float a = Smooth(0.06f, -0.04f, d);
        float light = Clamp01(0.6f - 0.5f * (u + vy) + 0.1f * Noise(u * 5, v * 5, seed));
        float spec = std::exp(-((u + 0.2f) * (u + 0.2f) + (vy + 0.15f) * (vy + 0.15f)) * 40);
        float s = Clamp01(light + spec);
        return RGBA{s, s, s, a};
    });
}

// An irregular chip of stone or wood, cut from noise and shaded.
void Shard(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    RGBA base = Col(a, 0, {0.55f, 0.5f, 0.45f, 1});
    // Gives 5 to 7 corners for a seed of 0 or more: seed 3 makes 11.1, whose remainder by 3 is
    // 2.1, so 7.
    int sides = 5 + int(std::fmod(seed * 3.7f, 3.0f));
    std::vector<float> radius(sides);
    for (int i = 0; i < sides; ++i)
        radius[i] = 0.55f + 0.35f * (0.5f + 0.5f * Noise(float(i) * 1.3f, seed, seed));
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float ang = std::atan2(v, u) + PI;
        float f = ang / (2 * PI) * sides;
        // At a full turn f equals sides, one past the last radius, and the remainder wraps it to
        // 0. The same wrap in i1 joins the last corner to the first, so the outline closes.
        int i0 = int(f) % sides, i1 = (i0 + 1) % sides;
        float rr = Mix(radius[i0], radius[i1], f - std::floor(f));
        float r = std::sqrt(u * u + v * v);
        float al = Smooth(rr, rr - 0.06f, r);
        // Lit from the top left, with a bevelled rim and a crack or two.
        float light = 0.8f - 0.3f * (u + v) * 0.7f;
        float grain = 0.75f + 0.25f * Fbm(u * 5, v * 5, seed, 5);
        float rim = 0.75f + 0.25f * Smooth(rr - 0.02f, rr - 0.18f, r);
        float crack = std::abs(Noise(u * 2.5f + seed, v * 2.5f, seed + 5)) < 0.03f ? 0.6f : 1.0f;
        float s = light * grain * rim * crack;
        return RGBA{base.r * s, base.g * s, base.b * s, al};
    });
}

// A curling wisp of spirit light.
void Wisp(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        // Makes two spiral arms, bent by r. The factor on ang has to stay a whole number: ang
        // jumps by 2 PI at the left side, and a fraction would show a seam there.
        float swirl = std::sin(ang * 2 + r * 6 + seed) * 0.5f + 0.5f;
        float n = 0.5f + 0.5f * Fbm(u * 3 + swirl, v * 3, seed, 4);
        float a = Clamp01(1 - r) * n * Smooth(0.2f, 0.8f, swirl * n + 0.3f);
        return RGBA{1, 1, 1, a};
    });
}

// A ring with a noisy, hand-drawn edge.
void Ring(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    float radius = Arg(a, 0, 0.7f), thick = Arg(a, 1, 0.12f);
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        // Noise is read at a point on a circle rather than by angle, so the wobble meets itself
        // where atan2 jumps from PI to -PI.
        float wob = 0.03f * Fbm(std::cos(ang) * 2, std::sin(ang) * 2, seed, 3);
        // Distance from the ring's centre line in units of thick, which must not be 0. With the
        // defaults and no wobble, r = 0.82 gives d = 1, where just the glow's 0.21 is left.
        float d = std::abs(r - radius + wob) / thick;
        float al = Smooth(1, 0.6f, d);
        float glow = std::exp(-d * d * 0.5f) * 0.35f;
        return RGBA{1, 1, 1, Clamp01(al + glow)};
    });
}

// A soft dark band, stretched across the screen behind titles.
void Band(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float a = Smooth(1, 0.2f, std::abs(v)) * Smooth(1, 0.6f, std::abs(u));
        return RGBA{1, 1, 1, a};
    });
}

// A four-pointed star glint.
void Star(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float cross = std::exp(-std::abs(u) * 12) * Clamp01(1 - std::abs(v)) + std::exp(-std::abs(v) * 12) * Clamp01(1 - std::abs(u));
        float core = std::exp(-(u * u + v * v) * 20);
        return RGBA{1, 1, 1, Clamp01(cross * 0.8f + core)};
    });
}

// A weapon trail: a crescent, bright on its leading edge, fading to its tail.
void Swoosh(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    // The sweep is an arc in radians centred on the right: the default 2.4 covers -1.2 to 1.2. It
    // divides the angle to give t, so it must not be 0.
    float sweep = Arg(a, 0, 2.4f), thick = Arg(a, 1, 0.22f);
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float ang = std::atan2(-v, u);   // 0 to the right, counter-clockwise
        float t = (ang + sweep / 2) / sweep;   // 0 tail .. 1 head
        if (t < 0 || t > 1)
            return RGBA{};
        // The inner edge moves to thin the blade towards its tail: with thick 0.22 it lies at 0.68
        // at the head and about 0.86 at the tail.
        float outer = 0.9f, inner = outer - thick * (0.2f + 0.8f * t);
        float inside = Smooth(outer + 0.02f, outer - 0.03f, r) * Smooth(inner - 0.05f, inner + 0.05f, r);
        float edge = Smooth(inner, outer, r);
        float streak = 0.75f + 0.25f * Fbm(r * 14, t * 2, seed, 3);
        float al = inside * t * t * streak * Smooth(1.0f, 0.92f, t);   // a soft leading tip
        float s = Mix(0.7f, 1, edge);
        return RGBA{s, s, s, al};
    });
}

// Breakable props: shaded wooden and clay bodies.
void Barrel(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float bulge = 0.62f + 0.12f * (1 - v * v);
        float al = Smooth(bulge + 0.03f, bulge - 0.02f, std::abs(u)) * Smooth(0.92f, 0.88f, std::abs(v));
        // Depth of a round body, 1 facing the viewer and 0 at the silhouette. The clamp keeps the
        // root valid in the soft edge just outside the bulge.
        float round = std::sqrt(Clamp01(1 - (u / bulge) * (u / bulge)));
        float plank = 0.85f + 0.15f * std::cos(u / bulge * 9 * PI / 2);
        float grain = 0.85f + 0.15f * Fbm(u * 3, v * 14, seed, 4);
        float hoop = (std::abs(std::abs(v) - 0.55f) < 0.06f) ? 1.f : 0.f;
        float light = Clamp01(0.35f + 0.65f * round - 0.15f * u);
        RGBA wood{0.42f * plank * grain * light, 0.28f * plank * grain * light, 0.16f * plank * grain * light, al};
        RGBA iron{0.3f * light, 0.3f * light, 0.32f * light, al};
        return hoop > 0 ? iron : wood;
    });
}

void Crate(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float al = Smooth(0.92f, 0.88f, std::max(std::abs(u), std::abs(v)));
        // Board number 0 to 4 from the top. It shifts the noise below by 3 per board, so the grain
        // breaks off at each joint instead of running through.
        float board = std::floor((v + 1) * 2.5f);
        float grain = 0.8f + 0.2f * Fbm(u * 12, v * 2 + board * 3, seed, 4);
        float frame = std::max(std::abs(u), std::abs(v)) > 0.75f ? 0.8f : 1.0f;
        float diag = std::abs(u - v) < 0.1f ? 0.8f : 1.0f;
        float gap = std::fmod((v + 1) * 2.5f, 1.0f) < 0.05f ? 0.5f : 1.0f;
        float s = grain * frame * diag * gap * (0.9f - 0.2f * v);
        return RGBA{0.5f * s, 0.36f * s, 0.2f * s, al};
    });
}

void Pot(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    RGBA clay = Col(a, 0, {0.55f, 0.33f, 0.2f, 1});
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // The neck is a straight 0.3 down to v = -0.55, where the belly starts at about 0.65 and
        // so forms a shoulder; it is widest, 0.75, at v = -0.1.
        float width = v < -0.55f ? 0.3f : 0.35f + 0.4f * std::cos((v + 0.1f) * 1.6f);
        float al = Smooth(width + 0.03f, width - 0.02f, std::abs(u)) * Smooth(0.92f, 0.88f, std::abs(v));
        float round = std::sqrt(Clamp01(1 - (u / std::max(width, 0.01f)) * (u / std::max(width, 0.01f))));
        float light = Clamp01(0.3f + 0.7f * round - 0.25f * (u / std::max(width, 0.01f)));
        float grain = 0.88f + 0.12f * Fbm(u * 8, v * 8, seed, 4);
        float stripe = std::abs(v - 0.1f) < 0.04f ? 0.6f : 1.0f;
        float s = light * grain * stripe;
        return RGBA{clay.r * s, clay.g * s, clay.b * s, al};
    });
}

// A relief landscape silhouette: hills with a ragged top, lit from above.
void Land(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // The skyline depends on u alone, as the noise's second coordinate is 0. The exp term
        // raises the middle by up to 0.25, since a smaller v is higher.
        float top = -0.1f + 0.35f * Fbm(u * 1.5f, 0, seed, 5) - 0.25f * std::exp(-u * u * 6);
        float al = Smooth(top - 0.02f, top + 0.02f, v) * Smooth(1, 0.7f, std::abs(u)) * Smooth(1, 0.8f, v);
        float s = Clamp01(0.9f - (v - top) * 0.8f) * (0.8f + 0.2f * Fbm(u * 6, v * 6, seed + 1, 4));
        return RGBA{s, s * 0.95f, s * 0.85f, al};
    });
}

// Roots spreading downward: branching strokes.
void Roots(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    struct Seg {
        float ax, ay, bx, by, r;
    };
    std::vector<Seg> segs;
    std::function<void(float, float, float, float, int)> grow = [&](float px, float py, float ang, float r, int depth) {
        // Depths 0 to 5 give 63 strokes. By then the radius is 0.06 * 0.7^5, about 0.01, so with
        // these numbers the depth limit is the one that ends the growth.
        if (depth > 5 || r < 0.004f)
            return;
        float len = 0.35f - 0.04f * depth;
        float nx = px + std::cos(ang) * len, ny = py + std::sin(ang) * len;
        segs.push_back({px, py, nx, ny, r});
        float k = Noise(float(depth) + px * 3, py * 3, seed);
        grow(nx, ny, ang - 0.45f + 0.2f * k, r * 0.7f, depth + 1);
        grow(nx, ny, ang + 0.45f + 0.2f * k, r * 0.7f, depth + 1);
    };
    grow(0, -0.9f, PI / 2, 0.06f, 0);
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float best = 1e9f;
        // The nearest stroke wins, and subtracting its radius makes the distance negative inside,
        // so thick and thin roots share one edge test. Each pixel visits every stroke, so one more
        // depth level about doubles the work.
        for (const Seg& s : segs)
            best = std::min(best, SegmentDistance(u, v, s.ax, s.ay, s.bx, s.by) - s.r);
        float al = Smooth(0.01f, -0.005f, best);
        float s = 0.75f + 0.25f * Fbm(u * 10, v * 10, seed, 3);
        return RGBA{s, s, s, al};
    });
}

// Three interlocked triangles.
void Tris(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float best = 1e9f;
        for (int t = 0; t < 3; ++t) {
            // A triangle looks the same after 120 degrees, so steps of a third of that, 40
            // degrees, spread the nine corners evenly. The seed just turns the whole figure, by
            // 0.01 radian per unit.
            float rot = float(t) * 2 * PI / 9 + seed * 0.01f;
            for (int k = 0; k < 3; ++k) {
                float a0 = rot + float(k) * 2 * PI / 3 - PI / 2, a1 = a0 + 2 * PI / 3;
                best = std::min(best, SegmentDistance(u, v, 0.85f * std::cos(a0), 0.85f * std::sin(a0),
                                                      0.85f * std::cos(a1), 0.85f * std::sin(a1)));
            }
        }
        float al = Smooth(0.035f, 0.015f, best) + std::exp(-best * best * 400) * 0.3f;
        return RGBA{1, 1, 1, Clamp01(al)};
    });
}

// A field of small stars.
void Stars(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // Splits the square into 24 by 24 boxes with one star each. The floored values name the
        // box, so all pixels in it compute the same star.
        float gx = (u + 1) * 12, gy = (v + 1) * 12;
        float cx = std::floor(gx) + 0.5f + 0.35f * Noise(std::floor(gx), std::floor(gy), seed);
        float cy = std::floor(gy) + 0.5f + 0.35f * Noise(std::floor(gy), std::floor(gx), seed + 2);
        // A box whose noise is 0 or less stays empty, and full brightness starts at 0.5, which
        // hides the regular grid.
        float bright = Clamp01(Noise(std::floor(gx) * 0.7f, std::floor(gy) * 0.7f, seed + 4) * 2);
        float d2 = (gx - cx) * (gx - cx) + (gy - cy) * (gy - cy);
        float al = std::exp(-d2 * 30) * bright * Clamp01(1 - std::sqrt(u * u + v * v));
        return RGBA{1, 1, 1, al};
    });
}

// A globe with noise continents, shaded as a sphere.
void Earth(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    RGBA land = Col(a, 0, {0.45f, 0.42f, 0.3f, 1});
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float al = Smooth(0.92f, 0.88f, r);
        // Height of the sphere's surface towards the viewer, 1 at the centre. Without the clamp
        // the root would be NaN in the corners, where r exceeds 1.
        float z = std::sqrt(Clamp01(1 - r * r));
        float light = Clamp01(0.25f + 0.75f * (z * 0.7f - u * 0.3f - v * 0.3f));
        float n = Fbm(u * 2.5f, v * 2.5f, seed, 5);
        RGBA sea{0.12f, 0.14f, 0.16f, 1};
        RGBA col = Mix(sea, land, Smooth(-0.05f, 0.05f, n));
        return RGBA{col.r * light, col.g * light, col.b * light, al};
    });
}

// Circles strung along a line.
void Alignment(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // Adding 1 beyond |u| = 0.95 puts those pixels far outside the edge range, so the line
        // stops short of the sides.
        float best = std::abs(v) + (std::abs(u) > 0.95f ? 1.f : 0.f);
        best = std::max(best, 0.0f) - 0.01f;
        for (int k = -2; k <= 2; ++k) {
            float cx = float(k) * 0.4f, rr = 0.12f - 0.02f * std::abs(float(k));
            best = std::min(best, std::abs(std::sqrt((u - cx) * (u - cx) + v * v * 16) - rr * 4) * 0.25f);
        }
        return RGBA{1, 1, 1, Smooth(0.03f, 0.01f, best)};
    });
}

// One of five arc pieces of the relic body around the title.
void Relic(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    int piece = int(Arg(a, 0, 0));
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u) + PI;
        // Pieces 0 to 4 each take a fifth of the turn less a gap of 0.15: piece 1 spans about 1.26
        // to 2.36. Angle 0 is on the left and the angle grows clockwise on screen.
        float start = float(piece) * 2 * PI / 5, end = start + 2 * PI / 5 - 0.15f;
        bool in = ang >= start && ang <= end;
        float band = std::abs(r - 0.72f);
        float al = in ? Smooth(0.16f, 0.12f, band) : 0.f;
        float carve = 0.75f + 0.25f * std::cos((ang - start) * 20) * (band < 0.05f ? 1.f : 0.f);
        float grain = 0.8f + 0.2f * Fbm(u * 6, v * 6, seed, 4);
        float light = Clamp01(0.9f - v * 0.3f);
        float s = carve * grain * light;
        return RGBA{0.78f * s, 0.7f * s, 0.55f * s, al};
    });
}

// A solid orb body, shaded.
void Orb(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    RGBA col = Col(a, 0, {0.7f, 0.62f, 0.48f, 1});
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float al = Smooth(0.92f, 0.86f, r);
        float z = std::sqrt(Clamp01(1 - r * r));
        float light = Clamp01(0.2f + 0.8f * (z * 0.6f - u * 0.25f - v * 0.35f));
        float grain = 0.85f + 0.15f * Fbm(u * 5, v * 5, seed, 4);
        float s = light * grain;
        return RGBA{col.r * s, col.g * s, col.b * s, al};
    });
}

// Gathers its arguments, text first, then stroke and face colour, and leaves the drawing to
// PaintLettering. Art lines are split at blanks, so the text arrives as a single word.
void Lettering(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    std::string text = SArg(a, 0, "A");
    float stroke = Arg(a, 1, float(h) / 14);
    RGBA face = Col(a, 2, {0.85f, 0.75f, 0.55f, 1});
    PaintLettering(c, x, y, w, h, text, stroke, face, {0.08f, 0.05f, 0.04f, 1}, seed);
}

// A panel of worn parchment and dark wood: the interface frames' backing.
void Panel(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    // Works in pixels, not in the unit square, so the grain keeps its size whatever the panel's
    // size.
    c.Paint(x, y, w, h, [&](float px, float py) {
        float n = Fbm(px * 0.03f, py * 0.03f, seed, 5);
        float s = 0.22f + 0.08f * n;
        return RGBA{s * 1.1f, s * 0.95f, s * 0.8f, 0.92f};
    });
}

// A nine-piece frame block: a carved border on the inner part of the 32 px
// band (the outer part stays clear, so frames drawn close together do not
// cover each other's contents) around a dark centre.
void Frame(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    RGBA metal = Col(a, 0, {0.7f, 0.62f, 0.5f, 1});
    c.Paint(x, y, w, h, [&](float px, float py) {
        // Distance in pixels to the nearest side: 10 is clear, 25 is the crest of the bevel, 40 is
        // centre. A block has to be over 62 pixels wide and high to reach the pure centre colour.
        float edge = std::min(std::min(px, py), std::min(float(w) - px, float(h) - py));
        float inBorder = Smooth(31, 29, edge);
        float bevel = Clamp01(1 - std::abs(edge - 25) / 5);
        float grain = 0.8f + 0.2f * Fbm(px * 0.15f, py * 0.15f, seed, 4);
        float light = 0.6f + 0.4f * bevel - 0.2f * (py / float(h));
        float s = grain * light;
        RGBA border{metal.r * s, metal.g * s, metal.b * s, Smooth(19, 22, edge)};
        float cn = 0.1f + 0.05f * Fbm(px * 0.05f, py * 0.05f, seed + 1, 4);
        RGBA centre{cn, cn * 0.9f, cn * 0.8f, 0.85f};
        return Mix(centre, border, inBorder);
    });
}

// An interface icon: a seeded emblem of strokes inside a round plate.
void Icon(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    // The whole part of the seed picks the emblem, and the fraction affects just the plate's
    // grain. A grid line adds 1 per cell, so each cell gets its own variant.
    int variant = int(seed);
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float plate = Smooth(0.9f, 0.84f, r);
        float best = 1e9f;
        int strokes = 2 + variant % 3;
        for (int k = 0; k < strokes; ++k) {
            // The ends depend on variant and k, not on the pixel, so every pixel measures against
            // the same chords of a circle of radius 0.55. A noise value of 0 in a1 spans 108
            // degrees.
            float a0 = Noise(float(variant) * 0.37f, float(k), 1) * PI * 2;
            float a1 = a0 + PI * (0.6f + 0.4f * Noise(float(k), float(variant) * 0.21f, 2));
            best = std::min(best, SegmentDistance(u, v, 0.55f * std::cos(a0), 0.55f * std::sin(a0),
                                                  0.55f * std::cos(a1), 0.55f * std::sin(a1)));
        }
        float mark = Smooth(0.1f, 0.06f, best);
        float plateS = 0.18f + 0.06f * Fbm(u * 4, v * 4, seed, 3);
        float markS = 0.85f - 0.2f * v;
        RGBA p{plateS, plateS * 0.9f, plateS * 0.8f, plate * 0.9f};
        RGBA m{markS * 0.95f, markS * 0.85f, markS * 0.65f, plate};
        return Mix(p, m, mark);
    });
}

// An arrow head pointing right.
void Arrow(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        // The maximum of two half-plane tests is their intersection, below 0 inside: the sloping
        // sides meet at u = 0.5625 and the flat back lies at u = -0.5.
        float d = std::max(std::abs(v) * 1.3f + u * 0.8f - 0.45f, -u - 0.5f);
        float al = Smooth(0.04f, -0.02f, d);
        float s = 0.9f - 0.3f * v;
        return RGBA{s, s * 0.92f, s * 0.8f, al};
    });
}

// A plain white bar with soft vertical shading (tinted when drawn).
void Bar(Canvas& c, int x, int y, int w, int h, float, const Args&) {
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float s = 1 - 0.25f * v * v;
        float al = Smooth(0.9f, 0.7f, std::abs(v)) * Smooth(1.0f, 0.8f, std::abs(u));
        return RGBA{s, s, s, al};
    });
}

// The distance from (u, v) to a named status symbol (negative inside), in the
// unit square of a round plate.
float SymbolDistance(const std::string& shape, float u, float v) {
    // In the shapes below, min joins parts, max keeps their overlap, and abs of a disc less a
    // width makes a ring. Symbol uses a narrow band around 0, so values further away need not be
    // true distances.
    auto seg = [&](float ax, float ay, float bx, float by, float r) { return SegmentDistance(u, v, ax, ay, bx, by) - r; };
    auto disc = [&](float cx, float cy, float r) { return std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy)) - r; };
    if (shape == "sword")
        return std::min({seg(0, -0.6f, 0, 0.25f, 0.09f), seg(-0.25f, 0.25f, 0.25f, 0.25f, 0.06f), seg(0, 0.25f, 0, 0.55f, 0.06f)});
    if (shape == "swords")
        return std::min(seg(-0.45f, -0.45f, 0.35f, 0.35f, 0.08f), seg(0.45f, -0.45f, -0.35f, 0.35f, 0.08f));
    if (shape == "shield") {
        float half = v < 0.05f ? 0.45f : 0.45f * (1 - (v - 0.05f) / 0.6f);
        return std::max({-v - 0.5f, std::abs(u) - half, v - 0.65f});
    }
    if (shape == "cross") return std::min(seg(0, -0.5f, 0, 0.5f, 0.13f), seg(-0.4f, -0.1f, 0.4f, -0.1f, 0.13f));
    if (shape == "drop") return std::min(disc(0, 0.15f, 0.35f), std::max(std::abs(u) - (0.55f + v) * 0.45f, std::max(-v - 0.6f, v - 0.15f)));
    if (shape == "eye") return std::min(std::abs(disc(0, 0, 0.38f)) - 0.07f, disc(0, 0, 0.13f));
    if (shape == "coin") return std::min(std::abs(disc(0, 0, 0.42f)) - 0.08f, seg(0, -0.2f, 0, 0.2f, 0.07f));
    if (shape == "star") {
        // The cosine peaks every 72 degrees, giving five points that reach 0.53 from valleys at
        // 0.28; the cube sharpens them.
        float a = std::atan2(v, u), r = std::sqrt(u * u + v * v);
        return r - (0.28f + 0.25f * std::pow(std::abs(std::cos(2.5f * a)), 3.f));
    }
    if (shape == "bolt") return std::min({seg(0.2f, -0.6f, -0.15f, 0.0f, 0.08f), seg(-0.15f, 0.0f, 0.15f, 0.0f, 0.08f), seg(0.15f, 0.0f, -0.2f, 0.6f, 0.08f)});
    if (shape == "flask") return std::min(disc(0, 0.2f, 0.35f), seg(0, -0.55f, 0, 0.0f, 0.1f));
    if (shape == "mace") return std::min(disc(0, -0.3f, 0.25f), seg(0, -0.1f, 0, 0.6f, 0.07f));
    if (shape == "dagger") return std::min({seg(0, -0.5f, 0, 0.1f, 0.08f), seg(-0.2f, 0.1f, 0.2f, 0.1f, 0.06f), seg(0, 0.1f, 0, 0.4f, 0.06f)});
    if (shape == "crossbow") return std::min({seg(-0.5f, -0.1f, 0.5f, -0.1f, 0.07f), seg(0, -0.5f, 0, 0.55f, 0.07f), seg(-0.5f, -0.1f, 0, 0.3f, 0.03f), seg(0.5f, -0.1f, 0, 0.3f, 0.03f)});
    if (shape == "armor") return std::max({std::abs(u) - 0.4f + 0.25f * std::max(0.0f, -v - 0.3f), std::abs(v) - 0.55f});
    if (shape == "whip") return std::abs(disc(0.1f, 0, 0.4f)) - 0.06f + std::max(0.0f, -u - 0.1f);
    if (shape == "wand") return std::min(seg(-0.4f, 0.5f, 0.3f, -0.3f, 0.07f), disc(0.35f, -0.35f, 0.13f));
    // Any other name, a misspelt one included, ends here without an error, whereas PaintCell
    // rejects an unknown painter. The value 1 is far outside the mark's edge range.
    return 1;   // "plate": the plate alone
}

// A status icon: a light symbol on a dark round plate (tinted when drawn).
void Symbol(Canvas& c, int x, int y, int w, int h, float seed, const Args& a) {
    const std::string shape = SArg(a, 0, "plate");
    const float brite = Arg(a, 1, 1);   // below 1: the dim version of the mark
    PaintUnit(c, x, y, w, h, [&](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float plate = Smooth(0.92f, 0.85f, r);
        float mark = Smooth(0.04f, -0.04f, SymbolDistance(shape, u, v));
        float ring = Smooth(0.06f, 0.0f, std::abs(r - 0.82f)) * 0.8f;
        float n = 0.85f + 0.15f * Fbm(u * 4, v * 4, seed, 3);
        float ps = 0.16f * n;
        float ms = (0.92f - 0.15f * v) * brite;
        // Each layer's alpha has plate as a factor, so ring and mark cannot show outside the disc.
        // The mark is mixed in last and covers the ring where they meet.
        RGBA p{ps, ps * 0.95f, ps * 0.9f, plate * 0.9f};
        RGBA m{ms, ms, ms, plate};
        return Mix(Mix(p, RGBA{0.75f, 0.72f, 0.66f, plate}, ring), m, mark);
    });
}

// A corner of the HUD's background trim: a dark wash fading away from the
// top-left corner, crossed by a faint carved arc.
void Trim(Canvas& c, int x, int y, int w, int h, float seed, const Args&) {
    c.Paint(x, y, w, h, [&](float px, float py) {
        // Measured from the corner, not the centre, so d is 0 at the top left and the wash ends at
        // d = 1. At d = 0.5 the wash is about 0.33.
        float u = px / float(w), v = py / float(h);
        float d = std::sqrt(u * u + v * v);
        float wash = std::pow(Clamp01(1 - d), 1.6f);
        float arc = Smooth(0.015f, 0.0f, std::abs(d - 0.45f)) * Clamp01(1 - d);
        float n = 0.85f + 0.15f * Fbm(px * 0.02f, py * 0.02f, seed, 4);
        float s = 0.06f * n + 0.5f * arc;
        return RGBA{s * 1.1f, s, s * 0.85f, Clamp01(wash * 0.9f + arc * 0.6f)};
    });
}

// The keys are the words that art lines use, so renaming one breaks those lines. A new painter has
// to be entered here and take the same parameters, which is why some painters leave seed or args
// unnamed. The map is built at the first call and then kept.
const std::map<std::string, void (*)(Canvas&, int, int, int, int, float, const Args&)>& Painters() {
    static const std::map<std::string, void (*)(Canvas&, int, int, int, int, float, const Args&)> p = {
        {"glow", Glow},       {"smoke", Smoke},   {"spark", Spark},         {"drop", Drop},
        {"shard", Shard},     {"wisp", Wisp},     {"ring", Ring},           {"band", Band},
        {"star", Star},       {"swoosh", Swoosh}, {"barrel", Barrel},       {"crate", Crate},
        {"pot", Pot},         {"land", Land},     {"roots", Roots},         {"tris", Tris},
        {"stars", Stars},     {"earth", Earth},   {"alignment", Alignment}, {"relic", Relic},
        {"orb", Orb},         {"text", Lettering}, {"panel", Panel},        {"frame", Frame},
        {"icon", Icon},       {"arrow", Arrow},   {"bar", Bar},             {"trim", Trim},
        {"symbol", Symbol},
        {"missile", PaintMissile},
        {"conjured", PaintConjured},
        {"debris", PaintDebris},
        {"firegore", PaintFireGore},
    };
    return p;
}

}  // namespace

// An unknown name leaves the canvas untouched, and the error text is up to the caller. So is the
// choice of a rectangle that fits the canvas.
bool PaintCell(Canvas& c, const std::string& painter, int x, int y, int w, int h, float seed, const Args& args) {
    auto it = Painters().find(painter);
    if (it == Painters().end())
        return false;
    it->second(c, x, y, w, h, seed, args);
    return true;
}

}  // namespace shellart
