#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mkcontent/Tool.h"

// A small procedural painter for the interface and effect art: a float RGBA
// canvas, shapes given by signed distance with soft edges, noise-based
// shading, and a stroke alphabet for lettering.
namespace paint {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

float Clamp01(float v);
float Smooth(float e0, float e1, float x);
float Mix(float a, float b, float t);
RGBA Mix(const RGBA& a, const RGBA& b, float t);

// Fractal noise in about -1..1 (stb_perlin), seeded by z.
float Fbm(float x, float y, float seed, int octaves = 4);
float Noise(float x, float y, float seed);

class Canvas {
public:
    Canvas(int w, int h);
    int width, height;
    std::vector<RGBA> px;

    RGBA& At(int x, int y) { return px[size_t(y) * width + x]; }
    // Source-over blend of a straight-alpha colour.
    void Over(int x, int y, const RGBA& c);
    // Paints every pixel of the rectangle through fn(local x, local y) -> colour
    // (local coordinates in pixels from the rectangle's top-left, pixel centres).
    void Paint(int x0, int y0, int w, int h, const std::function<RGBA(float, float)>& fn);
    // Copies a canvas in at (x0, y0), blending over.
    void Stamp(const Canvas& src, int x0, int y0);
    // A box blur of the given radius, repeated (three passes look Gaussian).
    void Blur(int radius, int passes = 3);
    Image ToImage() const;
};

// Signed distance to a segment with round ends (capsule of radius r).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);

// Stroke letters: each glyph is polylines on a 4 x 6 grid (x 0-4, y 0-6, y down).
// Returns the distance from (x, y) to the text's strokes, the text laid out
// from (0, 0) with cells `cell` units per grid step and one step of spacing.
float TextDistance(const std::string& text, float x, float y, float cell);
// Width of the text in the same units.
float TextWidth(const std::string& text, float cell);

// A brushed, shaded lettering of text centred in the rectangle: a dark rim
// and a lit face with painterly noise.
void PaintLettering(Canvas& c, int x0, int y0, int w, int h, const std::string& text, float stroke, RGBA face,
                    RGBA rim, float seed);

}  // namespace paint
