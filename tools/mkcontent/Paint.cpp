/*
 * Draws on a float canvas with straight alpha and turns the result into an 8-bit image. Paint and
 * Stamp both put their pixels down through Over, which clips to the canvas and blends, so shapes
 * may hang over its edges. Colours are not limited while drawing; ToImage clamps them at the end.
 * Lettering is drawn from distances: TextDistance finds how far a pixel lies from the nearest
 * glyph stroke, and PaintLettering turns that into a rim, a face and light, roughened by noise.
 */
#include "mkcontent/Paint.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <stb_perlin.h>

namespace paint {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// An S-curve from 0 at e0 to 1 at e1. The edges may be given in reverse for a falling curve:
// Smooth(16, 12, d) is 1 up to 12, 0.5 at 14 and 0 from 16 on. They must not be equal, since their
// difference is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// t is not clamped, so values outside 0..1 run past a or b.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
RGBA Mix(const RGBA& a, const RGBA& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// The seed picks a slice along z. Perlin noise is zero at whole-number grid points, and the half
// keeps seed 0 between them. Each octave doubles the frequency and halves the strength.
float Fbm(float x, float y, float seed, int octaves) {
    return stb_perlin_fbm_noise3(x, y, seed * 7.31f + 0.5f, 2.0f, 0.5f, octaves);
}
float Noise(float x, float y, float seed) { return stb_perlin_noise3(x, y, seed * 7.31f + 0.5f, 0, 0, 0); }

Canvas::Canvas(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}

// The division by outA brings the sum back to straight alpha. Alpha 0.5 over alpha 0.5 gives 0.5 +
// 0.5 * 0.5 = 0.75, so the new colour weighs 0.5 / 0.75, or two thirds.
void Canvas::Over(int x, int y, const RGBA& c) {
    if (x < 0 || y < 0 || x >= width || y >= height || c.a <= 0)
        return;
    RGBA& d = At(x, y);
    float a = Clamp01(c.a);
    float outA = a + d.a * (1 - a);
    if (outA <= 0)
        return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::Paint(int x0, int y0, int w, int h, const std::function<RGBA(float, float)>& fn) {
    // Clipping moves the loop bounds but not the origin: with x0 = -10 the first pixel gets local
    // x 10.5, so a shape is cut off at the edge, not shifted.
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
            Over(x, y, fn(float(x - x0) + 0.5f, float(y - y0) + 0.5f));
}

void Canvas::Stamp(const Canvas& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            Over(x0 + x, y0 + y, src.px[size_t(y) * src.width + x]);
}

// Slides a window of 2 * radius + 1 pixels along each row, then along each column, so the cost
// does not grow with the radius. Pixels beyond the canvas count as transparent: with radius 2, the
// end pixel of an opaque row drops to alpha 3/5.
void Canvas::Blur(int radius, int passes) {
    if (radius <= 0)
        return;
    // A pass cannot work in place, because the window still has to subtract the old value of
    // pixels it has already written.
    std::vector<RGBA> tmp(px.size());
    auto pass = [&](bool horizontal) {
        int n = horizontal ? width : height, lines = horizontal ? height : width;
        for (int l = 0; l < lines; ++l) {
            auto idx = [&](int i) { return horizontal ? size_t(l) * width + i : size_t(i) * width + l; };
            // Premultiplied sums so transparent pixels do not darken edges.
            float sr = 0, sg = 0, sb = 0, sa = 0;
            auto add = [&](int i, float s) {
                if (i < 0 || i >= n)
                    return;
                const RGBA& p = px[idx(i)];
                sr += s * p.r * p.a;
                sg += s * p.g * p.a;
                sb += s * p.b * p.a;
                sa += s * p.a;
            };
            for (int i = -radius; i <= radius; ++i)
                add(i, 1);
            float inv = 1.0f / float(2 * radius + 1);
            for (int i = 0; i < n; ++i) {
                RGBA& o = tmp[idx(i)];
                o.a = sa * inv;
                // Dividing by the summed alpha undoes the premultiplication; a window without
                // coverage becomes black instead of dividing by zero.
                o.r = sa > 0 ? sr / sa : 0;
                o.g = sa > 0 ? sg / sa : 0;
                o.b = sa > 0 ? sb / sa : 0;
                // Moves the window on to pixel i + 1. With radius 2 at i = 0, pixel -2 leaves and
                // pixel 3 enters, giving -1..3.
                add(i - radius, -1);
                add(i + radius + 1, 1);
            }
        }
        px.swap(tmp);
    };
    for (int p = 0; p < passes; ++p) {
        pass(true);
        pass(false);
    }
}

Image Canvas::ToImage() const {
    Image img(width, height);
    for (size_t i = 0; i < px.size(); ++i) {
        const RGBA& p = px[i];
        // Rounds to the nearest step, so 0.5 becomes 128 where a plain cast would give 127.
        img.rgba[i * 4 + 0] = uint8_t(std::lround(Clamp01(p.r) * 255));
        img.rgba[i * 4 + 1] = uint8_t(std::lround(Clamp01(p.g) * 255));
        img.rgba[i * 4 + 2] = uint8_t(std::lround(Clamp01(p.b) * 255));
        img.rgba[i * 4 + 3] = uint8_t(std::lround(Clamp01(p.a) * 255));
    }
    return img;
}

// Projects the point on the line and clamps to the segment's ends. For (0,0)-(4,0) and the point
// (7,4), t is 1.75, clamped to 1, so the nearest point is (4,0) and the distance 5. A segment of
// no length counts as a point.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

namespace {

// Polylines per letter on the 4 x 6 grid; -1 separates strokes.
const std::map<char, std::vector<float>>& Glyphs() {
    // Numbers are x, y pairs. A negative number where an x is due ends the stroke, so no point may
    // have a negative x.
    static const std::map<char, std::vector<float>> g = {
        {'A', {0, 6, 2, 0, 4, 6, -1, 0.8f, 3.8f, 3.2f, 3.8f}},
        {'B', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3, -1, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6}},
        {'C', {4, 1, 3, 0, 1, 0, 0, 1, 0, 5, 1, 6, 3, 6, 4, 5}},
        {'D', {0, 0, 0, 6, 2.5f, 6, 4, 4.5f, 4, 1.5f, 2.5f, 0, 0, 0}},
        {'E', {4, 0, 0, 0, 0, 6, 4, 6, -1, 0, 3, 3, 3}},
        {'F', {4, 0, 0, 0, 0, 6, -1, 0, 3, 3, 3}},
        {'G', {4, 1, 3, 0, 1, 0, 0, 1, 0, 5, 1, 6, 3, 6, 4, 5, 4, 3.5f, 2.5f, 3.5f}},
        {'H', {0, 0, 0, 6, -1, 4, 0, 4, 6, -1, 0, 3, 4, 3}},
        {'I', {1, 0, 3, 0, -1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
        {'J', {4, 0, 4, 5, 3, 6, 1, 6, 0, 5}},
        {'K', {0, 0, 0, 6, -1, 4, 0, 0, 3.5f, 4, 6}},
        {'L', {0, 0, 0, 6, 4, 6}},
        {'M', {0, 6, 0, 0, 2, 3, 4, 0, 4, 6}},
        {'N', {0, 6, 0, 0, 4, 6, 4, 0}},
        {'O', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0}},
        {'P', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3}},
        {'Q', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -1, 2.5f, 4.5f, 4.2f, 6.4f}},
        {'R', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3, -1, 2, 3, 4, 6}},
        {'S', {4, 1, 3, 0, 1, 0, 0, 1, 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 3, 6, 1, 6, 0, 5}},
        {'T', {0, 0, 4, 0, -1, 2, 0, 2, 6}},
        {'U', {0, 0, 0, 5, 1, 6, 3, 6, 4, 5, 4, 0}},
        {'V', {0, 0, 2, 6, 4, 0}},
        {'W', {0, 0, 1, 6, 2, 3, 3, 6, 4, 0}},
        {'X', {0, 0, 4, 6, -1, 4, 0, 0, 6}},
        {'Y', {0, 0, 2, 3, 4, 0, -1, 2, 3, 2, 6}},
        {'Z', {0, 0, 4, 0, 0, 6, 4, 6}},
        {'0', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -1, 4, 1, 0, 5}},
        {'1', {1, 1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
        {'2', {0, 1, 1, 0, 3, 0, 4, 1, 4, 2, 0, 6, 4, 6}},
        {'3', {0, 1, 1, 0, 3, 0, 4, 1, 4, 2, 3, 3, 1.5f, 3, -1, 3, 3, 4, 4, 4, 5, 3, 6, 1, 6, 0, 5}},
        {'.', {1.8f, 5.8f, 2.2f, 5.8f}},
        {'-', {1, 3, 3, 3}},
    };
    return g;
}

}  // namespace

float TextWidth(const std::string& text, float cell) {
    if (text.empty())
        return 0;
    // Four steps per glyph and one between glyphs, with none after the last: three letters take 14
    // cells.
    return (float(text.size()) * 5 - 1) * cell;
}

float TextDistance(const std::string& text, float x, float y, float cell) {
    float best = 1e9f;
    for (size_t i = 0; i < text.size(); ++i) {
        float ox = float(i) * 5 * cell;
        // Skips glyphs more than two cells away sideways. Far from the text the result may
        // therefore stay at 1e9, which callers should read as "not near", not as a real distance.
        if (x < ox - 2 * cell || x > ox + 6 * cell)
            continue;
        // Lower case is drawn with the capitals. The cast matters because toupper is undefined for
        // negative char values. A character without a glyph, such as a space, leaves its width
        // blank.
        auto it = Glyphs().find(char(std::toupper(static_cast<unsigned char>(text[i]))));
        if (it == Glyphs().end())
            continue;
        const std::vector<float>& p = it->second;
        bool havePrev = false;
        float px = 0, py = 0;
        for (size_t k = 0; k < p.size();) {
            if (p[k] < 0) {   // stroke separator
                havePrev = false;
                ++k;
                continue;
            }
            if (k + 1 >= p.size())
                break;
            float qx = ox + p[k] * cell, qy = p[k + 1] * cell;
            if (havePrev)
                best = std::min(best, SegmentDistance(x, y, px, py, qx, qy));
            px = qx;
            py = qy;
            havePrev = true;
            k += 2;
        }
    }
    return best;
}

void PaintLettering(Canvas& c, int x0, int y0, int w, int h, const std::string& text, float stroke, RGBA face,
                    RGBA rim, float seed) {
    // Takes the largest cell that fits both ways, with two strokes of margin on each side for the
    // rim. "ABC" in 200 x 60 with stroke 3 gets min(188 / 14, 48 / 6) = 8. The max keeps an empty
    // text from dividing by zero.
    float cell = std::min((w - 4 * stroke) / std::max(1.0f, TextWidth(text, 1)), (h - 4 * stroke) / 6.0f);
    float ox = (w - TextWidth(text, cell)) / 2, oy = (h - 6 * cell) / 2;
    c.Paint(x0, y0, w, h, [&](float x, float y) {
        // Shifts the distance by up to about a third of the stroke, so the edges waver like
        // brushwork.
        float wobble = Fbm(x * 0.05f, y * 0.05f, seed, 3) * stroke * 0.35f;
        float d = TextDistance(text, x - ox, y - oy, cell) + wobble;
        // With stroke 10 the rim is solid to distance 12 and gone at 16, while the face is solid
        // to 7 and gone at 10; the band between them shows the rim colour.
        float rimA = Smooth(stroke * 1.6f, stroke * 1.2f, d);
        float faceA = Smooth(stroke, stroke * 0.7f, d);
        if (rimA <= 0)
            return RGBA{};
        // Lit from the top left: brighter toward the top of each stroke.
        float grain = 0.85f + 0.15f * Fbm(x * 0.2f, y * 0.2f, seed + 3, 3);
        // On a stroke's centre line this gives 1.1, clamped to 1, at the top of the rectangle and
        // 0.85 at the bottom.
        float light = Clamp01(0.75f + 0.35f * (1 - d / stroke) - 0.25f * (y / float(h)));
        RGBA f{face.r * light * grain, face.g * light * grain, face.b * light * grain, face.a};
        RGBA out = Mix(rim, f, faceA);
        // Replaces the blended alpha, so the face's soft edge does not thin out the rim beneath
        // it.
        out.a = std::max(rimA * rim.a, faceA * face.a);
        return out;
    });
}

}  // namespace paint
