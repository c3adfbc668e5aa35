// The pictures of the screen effects ("gfx/water", "gfx/noise",
// "gfx/waterstain", "gfx/glowingdeath"), painted from the lines of
// content-src/fx/textures.txt: name, size, kind of noise and seed.
#include <cmath>
#include <fstream>
#include <sstream>

#include <stb_perlin.h>

#include "mkcontent/Paint.h"
#include "mkcontent/Tool.h"

namespace {

using paint::RGBA;

// Fractal noise over the unit square that wraps at its edges.
float Tiled(float u, float v, int seed, int octaves, int cells) {
    float sum = 0, amp = 0.5f, norm = 0;
    // The noise repeats after `cells` lattice steps, and u * cells runs through exactly that many,
    // so u = 0 and u = 1 meet. The wrap of stb_perlin must be a power of two no larger than 256:
    // start with one, and doubling keeps it so. Five octaves from 8 use 8, 16, 32, 64 and 128.
    for (int o = 0; o < octaves && cells <= 256; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * stb_perlin_noise3(u * cells, v * cells, float(seed) * 3.7f + o, cells, cells, 0);
        norm += amp;
    }
    // Dividing by the weights used keeps the range the same for any number of octaves; three of
    // them weigh 0.5 + 0.25 + 0.125 = 0.875.
    return sum / norm;
}

// A kind that matches none of the names gets the plain grey noise at the end, without an error.
RGBA Paint(const std::string& kind, float u, float v, int seed) {
    if (kind == "waves") {
        float r = 0.5f + 0.5f * Tiled(u, v, seed, 3, 4);
        float g = 0.5f + 0.5f * Tiled(u, v, seed + 1, 3, 8);
        return RGBA{paint::Clamp01(r), paint::Clamp01(g), 0.5f, 1};
    }
    if (kind == "stains") {
        float n = 0.5f + 0.8f * Tiled(u, v, seed, 4, 2);
        n = paint::Smooth(0.35f, 0.75f, n);
        return RGBA{n, n, n, 1};
    }
    if (kind == "cracks") {
        // Lines appear where the noise crosses zero: 0 gives full white, while 0.2 gives 0.56,
        // squared to about 0.31.
        float n = 1 - std::fabs(Tiled(u, v, seed, 4, 4)) * 2.2f;
        n = paint::Clamp01(n * n);
        return RGBA{n, n, n, 1};
    }
    float n = paint::Clamp01(0.5f + 0.7f * Tiled(u, v, seed, 5, 8));
    return RGBA{n, n, n, 1};
}

}  // namespace

bool BuildScreenArt(const BuildContext& ctx) {
    const std::string path = ctx.sourceDir + "/fx/textures.txt";
    std::ifstream in(path);
    if (!in) {
        ctx.Error("cannot read " + path);
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word, name, kind;
        int size = 0, seed = 0;
        // The first bad line stops the build; pictures of earlier lines are already written by
        // then.
        if (!(words >> word >> name >> size >> kind >> seed) || word != "texture" || size < 8 || size > 2048) {
            ctx.Error(path + ":" + std::to_string(lineNo) + ": expected 'texture NAME SIZE KIND SEED'");
            return false;
        }
        paint::Canvas c(size, size);
        c.Paint(0, 0, size, size, [&](float x, float y) { return Paint(kind, x / size, y / size, seed); });
        if (!WritePng(ctx, "gfx/" + name + ".png", c.ToImage())) return false;
    }
    return true;
}
