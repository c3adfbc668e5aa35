// The painted pages beside the item pictures: "gfx/parchment", the paper grain
// the grading shader samples (tiling: it repeats three times across the
// screen), and "gfx/worldmap", the world drawn as an old ink map on that paper.
#include <cmath>

#include <stb_perlin.h>

#include "mkcontent/Paint.h"
#include "mkcontent/Tool.h"

namespace {

using paint::RGBA;

// Fractal noise that tiles over the unit square: each octave wraps at its own
// lattice size (powers of two, as the noise lattice needs).
float TiledFbm(float u, float v, int seed, int octaves, int baseCells) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves && cells <= 256; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * stb_perlin_noise3(u * cells, v * cells, float(seed) * 7.31f + o, cells, cells, 0);
        norm += amp;
    }
    return sum / norm;
}

// Paper: warm, fibrous, blotched; the red channel carries the grain around 0.5.
RGBA Paper(float u, float v, int seed) {
    float blot = TiledFbm(u, v, seed, 4, 4);
    float fibre = TiledFbm(u * 0.25f, v, seed + 1, 3, 64);   // stretched across: long fibres
    float speck = TiledFbm(u, v, seed + 2, 2, 128);
    float g = 0.5f + 0.35f * blot + 0.18f * fibre + 0.12f * speck;
    g = paint::Clamp01(g);
    return RGBA{g, g * 0.92f, g * 0.78f, 1};
}

}  // namespace

bool BuildParchment(const BuildContext& ctx) {
    const int size = 512;
    paint::Canvas c(size, size);
    c.Paint(0, 0, size, size, [&](float x, float y) { return Paper(x / size, y / size, 3); });
    return WritePng(ctx, "gfx/parchment.png", c.ToImage());
}

// The world map: land masses from noise inked on dark paper, coasts traced
// twice, hatched heights, and a faded border.
bool BuildWorldMap(const BuildContext& ctx) {
    const int size = 1024;
    paint::Canvas c(size, size);
    c.Paint(0, 0, size, size, [&](float x, float y) {
        float u = x / size, v = y / size;
        RGBA paper = Paper(u, v, 9);
        paper = {paper.r * 0.55f, paper.g * 0.52f, paper.b * 0.46f, 1};
        // Land: noise raised toward the middle, so the world is an island.
        float cx = u - 0.5f, cy = v - 0.5f;
        float h = paint::Fbm(u * 3.5f, v * 3.5f, 21, 6) + 0.3f - 3.2f * (cx * cx + cy * cy);
        float coast = std::fabs(h);
        float ink = paint::Smooth(0.012f, 0.004f, coast);                                // the coast line
        ink = std::max(ink, 0.5f * paint::Smooth(0.008f, 0.002f, std::fabs(h + 0.05f)));   // the shallows
        float land = paint::Smooth(-0.005f, 0.005f, h);
        // Heights: hatching where the land rises.
        float hatch = land * paint::Smooth(0.3f, 0.5f, h) *
                      paint::Smooth(0.35f, 0.1f, std::fabs(std::fmod(x * 0.7f + y * 0.7f, 9.0f) - 4.5f) / 4.5f);
        RGBA sea{paper.r * 0.72f, paper.g * 0.78f, paper.b * 0.82f, 1};
        RGBA col = paint::Mix(sea, paper, land);
        float dark = paint::Clamp01(ink + hatch * 0.45f);
        col = paint::Mix(col, RGBA{0.08f, 0.06f, 0.05f, 1}, dark);
        // Edge: burnt and faded.
        float edge = std::min(std::min(u, v), std::min(1 - u, 1 - v));
        float burn = paint::Smooth(0.06f, 0.0f, edge + 0.02f * paint::Fbm(u * 9, v * 9, 33, 3));
        col = paint::Mix(col, RGBA{0.05f, 0.04f, 0.03f, 1}, burn);
        col.a = paint::Smooth(0.0f, 0.012f, edge);
        return col;
    });
    return WritePng(ctx, "gfx/worldmap.png", c.ToImage());
}
