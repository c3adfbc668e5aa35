/*
 * Draws the pictures of a game world in code: sheet cells chosen by painter name, and full map
 * backdrops. PaintWorldCell wraps the image and one cell in a Canvas and hands it to a painter,
 * which works in cell coordinates and sends its pixels through Canvas::Over for clipping and
 * blending. PaintMapBack writes its sky straight into a new image and uses a Canvas just for the
 * moon. No state is kept between calls: variation comes from Fbm and Hash fed with the seed and
 * the position, so the same inputs repeat the same picture. Within a painter the order of calls is
 * the stacking order, later shapes covering earlier ones.
 */
#include "mkcontent/WorldArt.h"

#include <algorithm>
#include <cmath>

#include <stb_perlin.h>

namespace {

constexpr float PI = 3.14159265f;

// Channels are nominally 0 to 1 but may leave that range while shading multiplies them; they are
// clamped when turned into bytes.
struct Rgb {
    float r, g, b;
};

// t is not clamped here, so a value outside 0 to 1 extrapolates past the two colours.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// Smoothstep between two edges, which must differ because their difference is the divisor. The
// edges may be given in falling order to reverse the ramp: Smooth(1, 0.9, 0.95) gives t = 0.5 and
// returns 0.5, while any v at or below 0.9 returns 1.
float Smooth(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Signed noise around zero, each octave at double the frequency and half the strength of the one
// before. Callers either add it to a base shade or remap it with * 0.5 + 0.5. Most painters pass
// the seed as z, which picks another slice of the same 3D noise; the differing offsets and factors
// on the seed keep one painter's pattern from matching another's.
float Fbm(float x, float y, float z, int octaves = 5) {
    return stb_perlin_fbm_noise3(x, y, z, 2.0f, 0.5f, octaves);
}

// Repeatable pseudo-random value from 0 up to but not including 1, so int(Hash(...) * 3) gives 0,
// 1 or 2. The arithmetic is unsigned because it relies on wrapping. The order of the arguments
// matters: Hash(x, seed) and Hash(seed, x) serve as two separate draws for the same item.
float Hash(int a, int b) {
    unsigned h = unsigned(a) * 374761393u + unsigned(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return float(h & 0xffffff) / float(0x1000000);
}

// Painter's canvas: one cell's area of the sheet, straight-alpha compositing.
struct Canvas {
    Image& img;
    // Offset and size of the cell in the sheet; coordinates passed to the methods below are
    // relative to its corner.
    CellArea a;
    // Blends one pixel over what is already there. Anything outside the cell is dropped, so shapes
    // may overhang without touching a neighbouring cell. The test is against the cell and not the
    // image, so the cell itself must lie within the image.
    void Over(int x, int y, Rgb c, float alpha) {
        if (x < 0 || y < 0 || x >= a.w || y >= a.h || alpha <= 0)
            return;
        uint8_t* p = img.At(a.x + x, a.y + y);
        float da = p[3] / 255.f, sa = Clamp01(alpha);
        // Colour is stored without being multiplied by alpha, so the weighted sum has to be
        // divided by the resulting alpha. White at 0.5 over an empty pixel gives oa = 0.5 and o =
        // 0.5 / 0.5 = 1: the bytes become 255 for colour and 128 for alpha, with no darkening from
        // the empty background.
        float oa = sa + da * (1 - sa);
        auto ch = [&](int i, float s) {
            float d = p[i] / 255.f;
            float o = oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0;
            p[i] = uint8_t(Clamp01(o) * 255.f + 0.5f);
        };
        ch(0, c.r);
        ch(1, c.g);
        ch(2, c.b);
        p[3] = uint8_t(Clamp01(oa) * 255.f + 0.5f);
    }
    // Measures from pixel centres and fades the rim over one pixel. With r = 3, a centre 2.5 away
    // gets full alpha, one 3 away gets half and one 3.5 away gets none; the extra pixel in the
    // loop bounds leaves room for that fade.
    void Disc(float cx, float cy, float r, Rgb c, float alpha) {
        for (int y = int(cy - r - 1); y <= int(cy + r + 1); y++)
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); x++) {
                float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
                Over(x, y, c, alpha * Clamp01(r - d + 0.5f));
            }
    }
    // Stamps discs about one pixel apart, with the radius running from r0 to r1. Below full alpha
    // the overlapping stamps build up: two full hits at 0.5 leave 0.75, so a stroke can come out
    // denser than the alpha passed in.
    void Line(float x0, float y0, float x1, float y1, float r0, float r1, Rgb c, float alpha) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // At least one step, so a line of zero length does not divide by zero below.
        int steps = std::max(1, int(len));
        for (int i = 0; i <= steps; i++) {
            float t = float(i) / steps;
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r0 + (r1 - r0) * t, c, alpha);
        }
    }
};

// Dark stone with cracks and a cool highlight from above.
void PaintStone(Canvas& cv, int seed, Rgb base, bool topLit) {
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float n = Fbm(x * 0.03f, y * 0.05f, seed * 1.7f);
            // Noise crosses zero along thin winding curves, so keeping just the values close to
            // zero draws lines instead of blotches. The three zeros ask for no custom wrapping
            // period.
            float crack = std::fabs(stb_perlin_noise3(x * 0.05f, y * 0.08f, seed + 9.f, 0, 0, 0));
            float shade = 0.75f + 0.5f * n;
            if (crack < 0.04f)
                shade *= 0.45f;
            // The highlight fades over ten rows, from a factor of 1.35 at y = 0 to 1 at y = 10.
            if (topLit)
                shade *= 1.0f + 0.35f * Clamp01(1 - y / 10.f);
            // Distance to the nearest border in units of 3 px. The factor is 0.7 on the border,
            // 0.8 one pixel in and 1 from three pixels in, which outlines each block.
            float edge = std::min({x, y, cv.a.w - 1 - x, cv.a.h - 1 - y}) / 3.f;
            shade *= 0.7f + 0.3f * Clamp01(edge);
            cv.Over(x, y, Scale(base, shade), 1);
        }
}

void PaintGroundTop(Canvas& cv, int seed) {
    Rgb soil{0.20f, 0.15f, 0.11f}, moss{0.16f, 0.20f, 0.11f};
    for (int x = 0; x < cv.a.w; x++) {
        // Height of the ground line for this column, around row 10. Rows above it are left as they
        // were, so the cell keeps its background there.
        float surface = 10 + 5 * Fbm(x * 0.04f, seed * 0.3f, 1.f, 3);
        for (int y = 0; y < cv.a.h; y++) {
            if (y < surface)
                continue;
            float n = Fbm(x * 0.08f, y * 0.08f, seed + 3.f);
            float depthT = Clamp01((y - surface) / 18.f);
            Rgb c = Mix(moss, soil, depthT);
            // Besides the noise, the first three pixels under the surface get extra light that
            // fades with depth.
            c = Scale(c, 0.8f + 0.45f * n + 0.25f * Clamp01(1 - (y - surface) / 3.f));
            cv.Over(x, y, c, Clamp01(y - surface + 0.5f));
        }
        // Tufts of dry grass along the surface.
        if (Hash(x, seed) < 0.18f) {
            float h = 4 + 9 * Hash(seed, x);
            float lean = (Hash(x + 7, seed) - 0.5f) * 5;
            cv.Line(float(x), surface + 1, x + lean, surface - h, 0.9f, 0.3f, Rgb{0.22f, 0.24f, 0.12f}, 0.9f);
        }
    }
}

void PaintSlope(Canvas& cv, int seed, bool rise) {
    Rgb base{0.17f, 0.15f, 0.16f};
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float fx = float(x) / cv.a.w;
            // y grows downward, so a rise starts at the bottom left and ends at the top right. In
            // a 64 by 64 cell, column 16 has its surface at row 48 for a rise and at row 16 for a
            // fall.
            float surface = rise ? (1 - fx) * cv.a.h : fx * cv.a.h;
            if (y < surface)
                continue;
            float n = Fbm(x * 0.05f, y * 0.07f, seed * 2.1f);
            float top = Clamp01(1 - (y - surface) / 6.f);
            Rgb c = Mix(Scale(base, 0.75f + 0.5f * n), Rgb{0.22f, 0.22f, 0.13f}, top);
            cv.Over(x, y, c, Clamp01(y - surface + 0.5f));
        }
}

void PaintPlank(Canvas& cv, int seed) {
    Rgb wood{0.30f, 0.20f, 0.12f};
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            // x is scaled far less than y, which stretches the noise into long horizontal fibres.
            float grain = Fbm(x * 0.01f, y * 0.4f, seed + 5.f, 3);
            float shade = 0.7f + 0.5f * grain;
            if (y == 0)
                shade *= 1.3f;
            if (y == cv.a.h - 1 || x == 0 || x == cv.a.w - 1)
                shade *= 0.4f;
            // A board ends every 64 px. The factors multiply, so the seam at x = 0 is also a
            // border and gets 0.4 * 0.5 = 0.2.
            if (x % 64 == 0)
                shade *= 0.5f;
            cv.Over(x, y, Scale(wood, shade), 1);
        }
    // One nail per board, 10 px to the right of its seam.
    for (int x = 10; x < cv.a.w; x += 64)
        cv.Disc(float(x), cv.a.h * 0.5f, 1.6f, Rgb{0.08f, 0.08f, 0.09f}, 1);
}

// A lift's deck: pale oak boards bound by iron straps top and bottom, with
// rivets, so a moving floor reads apart from the stone floor and the wall.
void PaintLiftDeck(Canvas& cv, int seed) {
    Rgb oak{0.46f, 0.33f, 0.19f}, iron{0.22f, 0.23f, 0.25f};
    // The strap is a seventh of the height but at least 3 px: 4 px for a height of 32, 3 px for a
    // height of 14.
    const int w = cv.a.w, h = cv.a.h, strap = std::max(3, h / 7);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float grain = Fbm(x * 0.02f, y * 0.3f, seed + 9.f, 3);
            float shade = 0.75f + 0.45f * grain;
            if (x % 17 == 0) shade *= 0.55f;   // the seams between the boards
            Rgb c = Scale(oak, shade);
            // This replaces the oak colour altogether, so the seams do not show through the iron.
            // The border darkening comes afterwards so that it reaches wood and iron alike.
            if (y < strap || y >= h - strap) c = Scale(iron, y == 0 ? 1.6f : 1.0f + 0.2f * grain);
            if (x == 0 || x == w - 1 || y == h - 1) c = Scale(c, 0.45f);
            cv.Over(x, y, c, 1);
        }
    // Uses the same 17 px step as the seams, which puts the rivets 6 px to the right of each seam.
    for (int x = 6; x < w; x += 17) {
        cv.Disc(float(x), strap * 0.5f, 1.3f, Rgb{0.55f, 0.55f, 0.58f}, 1);
        cv.Disc(float(x), h - strap * 0.5f, 1.3f, Rgb{0.55f, 0.55f, 0.58f}, 1);
    }
}

void PaintLadder(Canvas& cv, int seed) {
    Rgb wood{0.28f, 0.19f, 0.11f};
    float w = float(cv.a.w), h = float(cv.a.h);
    cv.Line(w * 0.2f, 0, w * 0.2f, h, 3, 3, Scale(wood, 0.8f), 1);
    cv.Line(w * 0.8f, 0, w * 0.8f, h, 3, 3, Scale(wood, 0.8f), 1);
    // Rungs sit at 6, 22, 38 and so on, so cells whose height is a multiple of 16 can be stacked
    // without a change in spacing. j lies between -1 and 1 and serves twice: it tilts the rung by
    // moving its ends in opposite directions, and it varies its brightness.
    for (float y = 6; y < h; y += 16) {
        float j = (Hash(int(y), seed) - 0.5f) * 2;
        cv.Line(w * 0.2f, y + j, w * 0.8f, y - j, 2, 2, Scale(wood, 1.0f + 0.2f * j), 1);
    }
}

// A spike cell is solid: a low stone curb fills the whole cell (the bottom 32
// px of the picture, which a player bumps into), with a pale, chipped top edge
// and an iron band so the step reads even in the dark; a row of iron spikes
// rises from its top into the picture's upper part, pale steel with rust-red
// points, so it reads as danger.
void PaintSpikes(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    // A picture 64 px high starts its curb at row 32. At 32 px or less the curb takes the whole
    // picture and leaves the spikes hardly any room.
    const float cellTop = std::max(0.f, h - 32);
    const Rgb stone{0.46f, 0.44f, 0.42f}, edge{0.78f, 0.76f, 0.70f}, iron{0.30f, 0.29f, 0.31f};
    const Rgb steel{0.66f, 0.66f, 0.70f}, rust{0.62f, 0.16f, 0.10f};
    for (int y = int(cellTop); y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            // Integer division gives patches of 6 by 5 px one shared brightness, like rough
            // blocks. The seed shifts the pattern by whole rows of patches.
            const float v = 0.85f + 0.3f * Hash(x / 6, y / 5 + seed);
            Rgb c = Scale(stone, v);
            // The first match wins, so the top edge and the iron band run unbroken across the side
            // joints. The band covers rows 12 to 16 below the curb's top.
            if (y - cellTop < 3) c = Scale(edge, 0.9f + 0.1f * Hash(x, seed));          // the lit top edge
            else if (std::fabs(y - cellTop - 14) < 3) c = Scale(iron, v);                 // the iron band
            else if (x < 2 || x >= cv.a.w - 2 || y >= cv.a.h - 2) c = Scale(stone, 0.6f);  // the joints
            cv.Over(x, y, c, 1);
        }
    const int spikes = 5;
    // The spikes are drawn after the curb and reach two rows into it, so they look set in the
    // stone.
    const float base = cellTop + 2;
    for (int k = 0; k < spikes; k++) {
        float cx = (k + 0.5f) * w / spikes + (Hash(k, seed) - 0.5f) * 3;
        // Tips start 5 to 20 percent of the way down the space above the base, which makes the
        // heights uneven.
        float top = base * (0.05f + 0.15f * Hash(k + 7, seed));
        float half = w / spikes * 0.42f;
        for (int y = int(top); y < int(base); y++) {
            // t runs from 0 at the tip to 1 at the base. The first row can lie slightly above top
            // and give a negative t, hence the clamp on the radius below.
            float t = (y - top) / std::max(1.f, base - top);
            float r = half * std::min(1.f, std::max(0.f, t));
            for (int x = int(cx - r - 1); x <= int(cx + r + 1); x++) {
                // The floor of 0.5 avoids dividing by zero at the tip and keeps it about one pixel
                // wide. d runs from -1 at the left flank to 1 at the right.
                float d = (x + 0.5f - cx) / std::max(r, 0.5f);
                if (std::fabs(d) > 1) continue;
                Rgb c = Mix(Scale(steel, 0.55f), steel, 0.5f - 0.5f * d);   // lit from the left
                if (t < 0.3f) c = Mix(rust, c, t / 0.3f);
                cv.Over(x, y, c, 1);
            }
        }
    }
}

// Draws one ridge, solid from its outline to the bottom of the cell. The outline depends on x /
// width, so it scales with the cell, and a larger rough packs more peaks into the same width.
void PaintMountains(Canvas& cv, int seed, Rgb top, Rgb bottom, float rough) {
    for (int x = 0; x < cv.a.w; x++) {
        float u = float(x) / cv.a.w;
        // Peaks fall off toward both ends so neighbouring copies overlap softly.
        float envelope = std::sin(u * PI);
        // With the noise at zero the middle of the ridge stands at 45 percent of the height from
        // the top; at the left end the envelope is 0 and the ridge sinks to the cell's bottom.
        float ridge = cv.a.h * (1 - envelope * (0.55f + 0.35f * Fbm(u * 3 * rough, seed * 0.37f, 2.f, 6)));
        for (int y = 0; y < cv.a.h; y++) {
            if (y + 1 < ridge)
                continue;
            float t = float(y) / cv.a.h;
            float n = Fbm(x * 0.02f, y * 0.02f, seed + 11.f, 4);
            Rgb c = Scale(Mix(top, bottom, t), 0.85f + 0.3f * n);
            // Alpha is the part of the row lying under the ridge line: with ridge = 20.25, row 20
            // gets 0.75 and row 19 is skipped.
            cv.Over(x, y, c, Clamp01(y - ridge + 1));
        }
    }
}

void PaintCastle(Canvas& cv, int seed) {
    Rgb stone{0.10f, 0.10f, 0.14f};
    float w = float(cv.a.w), h = float(cv.a.h);
    // The colour depends on nothing but the pixel position and is opaque, so overlapping
    // rectangles merge into one mass without seams.
    auto rect = [&](float x0, float y0, float x1, float y1) {
        for (int y = int(y0); y < int(y1); y++)
            for (int x = int(x0); x < int(x1); x++) {
                float n = Fbm(x * 0.05f, y * 0.05f, seed + 1.f, 3);
                cv.Over(x, y, Scale(stone, 0.8f + 0.4f * n), 1);
            }
    };
    rect(w * 0.05f, h * 0.55f, w * 0.95f, h);   // curtain wall
    // Gives 3 to 5 towers.
    int towers = 3 + int(Hash(seed, 1) * 3);
    for (int i = 0; i < towers; i++) {
        // Towers are spread evenly and then nudged by up to 2.5 percent of the width. Three towers
        // start from 0.23, 0.5 and 0.77 of the width.
        float cx = w * (0.1f + 0.8f * (i + 0.5f) / towers) + (Hash(seed, i) - 0.5f) * w * 0.05f;
        float tw = w * (0.06f + 0.04f * Hash(i, seed));
        float top = h * (0.08f + 0.35f * Hash(seed + i, 3));
        rect(cx - tw, top, cx + tw, h);
        // Each tooth is half as wide as the step, so teeth and gaps are equal.
        for (float bx = cx - tw; bx < cx + tw; bx += tw / 2)   // battlements
            rect(bx, top - h * 0.03f, bx + tw / 4, top);
        // A spire on some towers.
        if (Hash(i, seed + 5) < 0.5f)
            for (int y = 0; y < int(h * 0.1f); y++) {
                float half = tw * (1 - float(y) / (h * 0.1f));
                rect(cx - half, top - h * 0.03f - y, cx + half, top - h * 0.03f - y + 1);
            }
        // Faint warm windows.
        for (int k = 0; k < 3; k++)
            if (Hash(i * 5 + k, seed) < 0.6f)
                cv.Disc(cx, top + h * 0.1f + k * h * 0.12f, 1.6f, Rgb{0.9f, 0.6f, 0.25f}, 0.7f);
    }
    for (float bx = w * 0.05f; bx < w * 0.95f; bx += 12)
        rect(bx, h * 0.55f - 6, bx + 6, h * 0.55f);
}

// Draws one limb, then calls itself for two or three thinner ones from its end. Angles are in
// radians with y pointing down, so -PI / 2 is straight up. Depth bounds the recursion: the tree's
// starting depth of 5 gives at most six levels.
void Branch(Canvas& cv, float x, float y, float angle, float len, float width, int depth, int seed, Rgb c) {
    float x1 = x + std::cos(angle) * len, y1 = y + std::sin(angle) * len;
    cv.Line(x, y, x1, y1, width, width * 0.7f, c, 1);
    // Tested after drawing, so the last twigs still appear; it also stops early once a limb is
    // shorter than 6 px.
    if (depth <= 0 || len < 6)
        return;
    int n = 2 + int(Hash(depth * 13 + int(x), seed) * 2);
    for (int i = 0; i < n; i++) {
        // The first two limbs turn to opposite sides and a third goes straight on. The turn is
        // 0.25 to 0.7 radians.
        float side = (i % 2 ? 1.f : -1.f) * (n == 3 && i == 2 ? 0.f : 1.f);
        float da = side * (0.25f + 0.45f * Hash(i + depth * 7, seed + int(y)));
        // Passing seed + i lets sibling limbs fork differently. Children start at 0.65 of the
        // width, just under the 0.7 to which the parent tapers, so the joints look continuous.
        Branch(cv, x1, y1, angle + da, len * (0.55f + 0.2f * Hash(i, depth + seed)), width * 0.65f, depth - 1, seed + i,
               c);
    }
}

void PaintDeadTree(Canvas& cv, int seed) {
    Rgb bark{0.09f, 0.08f, 0.08f};
    float w = float(cv.a.w), h = float(cv.a.h);
    Branch(cv, w * 0.5f, h, -PI / 2 + (Hash(seed, 2) - 0.5f) * 0.15f, h * 0.36f, w * 0.04f, 5, seed, bark);
}

// Each pixel is painted at most once, so opacity carries straight into the result: 0.55 on an
// empty cell leaves an alpha of 0.55 inside the outline.
void PaintPillar(Canvas& cv, int seed, Rgb stone, float opacity = 1) {
    float w = float(cv.a.w), h = float(cv.a.h);
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            // The top and bottom 8 percent form a cap and a foot over the full width; the shaft
            // between them is 72 percent as wide.
            bool cap = y < h * 0.08f || y > h * 0.92f;
            float half = cap ? w * 0.5f : w * 0.36f;
            float dx = x + 0.5f - w / 2;
            if (std::fabs(dx) > half)
                continue;
            float round = std::cos(dx / half * PI / 2);   // cylindrical light from the left
            // Light is 0.35 at the rims. Near the middle it is about 1.1 on the left half and
            // 0.875 on the right.
            float light = 0.35f + 0.75f * round * (dx < 0 ? 1.0f : 0.7f);
            float n = Fbm(x * 0.06f, y * 0.03f, seed + 2.f, 4);
            float flute = cap ? 1 : 0.85f + 0.15f * std::cos(dx * 0.6f);
            cv.Over(x, y, Scale(stone, light * flute * (0.8f + 0.4f * n)), opacity * Clamp01(half - std::fabs(dx) + 0.5f));
        }
}

void PaintTorch(Canvas& cv, int) {
    float w = float(cv.a.w), h = float(cv.a.h);
    cv.Line(w * 0.5f, h * 0.95f, w * 0.5f, h * 0.55f, 2.5f, 3.5f, Rgb{0.15f, 0.10f, 0.07f}, 1);
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = (x + 0.5f - w / 2) / (w * 0.3f), dy = (y + 0.5f - h * 0.42f) / (h * 0.2f);
            // The different weights above and below the centre stretch the ellipse upward: the
            // flame reaches about 0.26 of the height up but 0.16 down. That is enough to cover the
            // top of the handle, which is drawn first.
            float d = dx * dx + dy * dy * (dy < 0 ? 0.6f : 1.6f);
            if (d > 1)
                continue;
            Rgb c = Mix(Rgb{1.0f, 0.85f, 0.45f}, Rgb{0.8f, 0.25f, 0.05f}, Clamp01(d));
            cv.Over(x, y, c, Clamp01((1 - d) * 2));
        }
}

// A camp fire: crossed logs over a bed of embers and a low flame.
void PaintCampfire(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    Rgb bark{0.18f, 0.11f, 0.07f};
    cv.Line(w * 0.18f, h * 0.95f, w * 0.78f, h * 0.72f, 5.0f, 6.0f, bark, 1);
    cv.Line(w * 0.82f, h * 0.95f, w * 0.22f, h * 0.72f, 5.0f, 6.0f, Scale(bark, 0.8f), 1);
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            // The ember bed is a flat ellipse near the bottom. For each pixel the flame is blended
            // after the embers, so it stands in front of them.
            float dx = (x + 0.5f - w / 2) / (w * 0.32f), dy = (y + 0.5f - h * 0.9f) / (h * 0.12f);
            float d = dx * dx + dy * dy;
            if (d < 1) {
                float n = Fbm(x * 0.2f, y * 0.2f, seed * 0.5f, 3) * 0.5f + 0.5f;
                // The noise shifts the position between the two colours, which mottles the bed
                // while its outline stays smooth.
                cv.Over(x, y, Mix(Rgb{1.0f, 0.55f, 0.1f}, Rgb{0.45f, 0.08f, 0.02f}, Clamp01(d + 0.3f * n)),
                        Clamp01((1 - d) * 1.5f));
            }
            float fx = (x + 0.5f - w / 2) / (w * 0.16f), fy = (y + 0.5f - h * 0.62f) / (h * 0.3f);
            float f = fx * fx + fy * fy * (fy < 0 ? 0.5f : 1.4f);
            if (f < 1)
                cv.Over(x, y, Mix(Rgb{1.0f, 0.9f, 0.5f}, Rgb{0.9f, 0.3f, 0.05f}, Clamp01(f)), Clamp01((1 - f) * 1.6f));
        }
}

void PaintFog(Canvas& cv, int seed) {
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = (x + 0.5f) / cv.a.w * 2 - 1, dy = (y + 0.5f) / cv.a.h * 2 - 1;
            // Falls from 1 at the centre to 0 on the ellipse that touches the cell's sides, so no
            // straight edge shows. Halfway out along one axis it is 0.75, and squaring makes that
            // about 0.56.
            float fall = Clamp01(1 - (dx * dx + dy * dy));
            float n = Fbm(x * 0.01f, y * 0.02f, seed * 0.5f, 5) * 0.5f + 0.5f;
            cv.Over(x, y, Rgb{0.55f, 0.6f, 0.65f}, fall * fall * n * 0.35f);
        }
}

void PaintSea(Canvas& cv, int seed) {
    Rgb deep{0.04f, 0.08f, 0.10f}, crest{0.35f, 0.45f, 0.48f};
    for (int x = 0; x < cv.a.w; x++) {
        // A long swell of about 180 px, with noise to break its regularity; the seed shifts the
        // phase of the swell.
        float surface = 10 + 4 * std::sin(x * 0.035f + seed) + 3 * Fbm(x * 0.02f, 0.5f, seed + 1.f, 3);
        for (int y = 0; y < cv.a.h; y++) {
            if (y + 1 < surface)
                continue;
            float n = Fbm(x * 0.01f, y * 0.06f, seed + 4.f, 4);
            float foam = Clamp01(1 - (y - surface) / 4.f) * (0.5f + 0.5f * n);
            Rgb c = Mix(Scale(deep, 0.8f + 0.5f * n), crest, foam);
            // The water is slightly transparent at the top, 0.92, and fully opaque from row 30
            // down.
            cv.Over(x, y, c, Clamp01(y - surface + 1) * (0.92f + 0.08f * Clamp01(y / 30.f)));
        }
    }
}

// A wax candle with a small flame at its top (the pivot sits at its foot).
void PaintCandle(Canvas& cv, int) {
    float w = float(cv.a.w), h = float(cv.a.h);
    cv.Line(w * 0.5f, h * 0.97f, w * 0.5f, h * 0.45f, w * 0.18f, w * 0.16f, Rgb{0.82f, 0.78f, 0.66f}, 1);
    // The inner disc goes on second and sits a little higher, giving the flame a bright core.
    cv.Disc(w * 0.5f, h * 0.3f, w * 0.2f, Rgb{1.0f, 0.75f, 0.3f}, 0.9f);
    cv.Disc(w * 0.5f, h * 0.27f, w * 0.1f, Rgb{1.0f, 0.95f, 0.7f}, 1);
}

// Glass: a tall tube or a round vessel of pale glass with a glowing green
// liquid in its lower part and a highlight down its left side.
void PaintGlass(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    // The proportions pick the shape: 32 by 40 gives a round vessel, 32 by 64 a tube.
    bool round = h < w * 1.5f;
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = (x + 0.5f - w / 2) / (w / 2), dy = (y + 0.5f - h / 2) / (h / 2);
            float d = round ? std::sqrt(dx * dx + dy * dy) : std::fabs(dx);
            if (d > 1)
                continue;
            // dy runs from -1 at the top to 1 at the bottom, so a level of 0.35 puts the surface
            // above the middle and fills about two thirds of the height. The seed moves it by at
            // most 0.1.
            float level = 0.35f + 0.1f * std::sin(float(seed));
            bool liquid = dy > -level;
            float n = Fbm(x * 0.05f, y * 0.05f, seed + 0.5f, 3) * 0.5f + 0.5f;
            Rgb c = liquid ? Rgb{0.15f + 0.1f * n, 0.55f + 0.3f * n, 0.3f} : Rgb{0.55f, 0.65f, 0.7f};
            // The outer 15 percent gains up to 0.5 in alpha, which makes the wall look thicker at
            // the rim. The sum may pass 1, since Over clamps it.
            float a = (liquid ? 0.55f : 0.18f) + 0.5f * Clamp01((d - 0.85f) / 0.15f);
            if (dx > -0.7f && dx < -0.5f) {
                a += 0.25f;
                c = Mix(c, Rgb{1, 1, 1}, 0.6f);
            }
            cv.Over(x, y, c, a);
        }
}

// A pale mushroom whose cap glows cyan.
void PaintMushroom(Canvas& cv, int) {
    float w = float(cv.a.w), h = float(cv.a.h);
    cv.Line(w * 0.5f, h * 0.97f, w * 0.5f, h * 0.5f, w * 0.1f, w * 0.08f, Rgb{0.7f, 0.72f, 0.65f}, 1);
    for (int y = 0; y < cv.a.h / 2 + 2; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = (x + 0.5f - w / 2) / (w * 0.48f), dy = (y + 0.5f - h * 0.5f) / (h * 0.42f);
            float d = dx * dx + dy * dy;
            // Cuts the ellipse just below its middle, leaving a dome. It is painted after the stem
            // and hides the stem's upper end.
            if (d < 1 && dy < 0.15f)
                cv.Over(x, y, Mix(Rgb{0.6f, 1.0f, 1.0f}, Rgb{0.1f, 0.5f, 0.6f}, d), Clamp01((1 - d) * 3));
        }
}

// A sigil cut into the stone: a faint violet ring crossed by two strokes.
void PaintSigil(Canvas& cv, int) {
    float w = float(cv.a.w), h = float(cv.a.h), r = std::min(w, h) * 0.4f;
    Rgb violet{0.55f, 0.25f, 0.6f};
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float d = std::hypot(x + 0.5f - w / 2, y + 0.5f - h / 2);
            // The ring is at full strength within half a pixel of the radius and gone at 1.5 px.
            cv.Over(x, y, violet, 0.5f * Clamp01(1.5f - std::fabs(d - r)));
        }
    cv.Line(w / 2 - r, h / 2, w / 2 + r, h / 2, 0.8f, 0.8f, violet, 0.4f);
    cv.Line(w / 2, h / 2 - r, w / 2, h / 2 + r, 0.8f, 0.8f, violet, 0.4f);
}

// Poisonous ooze: murky green, brighter toward its surface, with bubbles.
void PaintOoze(Canvas& cv, int seed) {
    float h = float(cv.a.h);
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float n = Fbm(x * 0.04f, y * 0.08f, seed + 0.25f, 4) * 0.5f + 0.5f;
            float top = 1 - (y + 0.5f) / h;
            cv.Over(x, y, Mix(Rgb{0.08f, 0.2f, 0.06f}, Rgb{0.35f, 0.6f, 0.15f}, top * 0.6f + n * 0.4f), 0.85f);
        }
    // One bubble for every full 24 px of width, so a narrower cell gets none.
    for (int k = 0; k < cv.a.w / 24; k++)
        cv.Disc(Hash(seed, k) * cv.a.w, h * (0.2f + 0.5f * Hash(k, seed)), 1.5f + 2 * Hash(seed + k, 7), Rgb{0.5f, 0.8f, 0.3f}, 0.6f);
}

void PaintMarker(Canvas& cv, int) {
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            bool edge = x < 2 || y < 2 || x >= cv.a.w - 2 || y >= cv.a.h - 2;
            cv.Over(x, y, Rgb{0.6f, 0.2f, 0.6f}, edge ? 0.8f : 0.15f);
        }
}

void PaintDoor(Canvas& cv, int seed) {
    Rgb wood{0.26f, 0.17f, 0.10f}, iron{0.12f, 0.12f, 0.13f};
    float w = float(cv.a.w), h = float(cv.a.h);
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            // The scales are the reverse of the plank's, so the grain runs vertically.
            float grain = Fbm(x * 0.4f, y * 0.01f, seed + 8.f, 3);
            float shade = 0.7f + 0.5f * grain;
            if (x % 16 == 0)
                shade *= 0.45f;
            bool band = std::fabs(y - h * 0.2f) < 3 || std::fabs(y - h * 0.8f) < 3;
            cv.Over(x, y, band ? Scale(iron, 0.9f + 0.3f * grain) : Scale(wood, shade), 1);
        }
    cv.Disc(w * 0.75f, h * 0.5f, 3, iron, 1);
}

void PaintBanner(Canvas& cv, int seed) {
    Rgb cloth{0.35f, 0.06f, 0.07f};
    float w = float(cv.a.w), h = float(cv.a.h);
    cv.Line(0, 3, w, 3, 2, 2, Rgb{0.12f, 0.1f, 0.08f}, 1);
    for (int y = 4; y < cv.a.h; y++)
        for (int x = int(w * 0.1f); x < int(w * 0.9f); x++) {
            // Cuts a V into the lowest 15 percent. notch is 0 at the centre line and 1 at the
            // sides, and a pixel is left out while it is below the progress down the cut. At 100
            // px high, row 92 is 7 / 15 of the way, so the middle 47 percent is open.
            float notch = y > h * 0.85f ? std::fabs(x - w / 2) / (w * 0.4f) : 1;
            if (y > h * 0.85f && notch < (y - h * 0.85f) / (h * 0.15f))
                continue;
            float fold = 0.75f + 0.25f * std::sin(x * 0.4f) + 0.1f * Fbm(x * 0.1f, y * 0.05f, seed + 3.f, 3);
            cv.Over(x, y, Scale(cloth, fold), 1);
        }
}


// Low banks of night cloud, lit faintly from below by the moon.
void PaintClouds(Canvas& cv, int seed) {
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = (x + 0.5f) / cv.a.w * 2 - 1, dy = (y + 0.5f) / cv.a.h * 2 - 1;
            float body = Fbm(x * 0.006f, y * 0.018f, seed * 0.7f, 6) * 0.5f + 0.5f;
            // The vertical term reaches zero before the border, which leaves roughly the top and
            // bottom 8 percent empty.
            float fall = Clamp01(1 - dx * dx) * Clamp01(1 - dy * dy * 1.4f);
            // fall counts twice, so noise alone cannot raise a cloud near the edges. With body at
            // 0.5, the centre reaches 0.75 and full cover, while fall = 0.5 gives 0.375 and
            // nothing.
            float a = Smooth(0.45f, 0.75f, body * fall + 0.25f * fall);
            if (a <= 0)
                continue;
            Rgb c = Mix(Rgb{0.07f, 0.08f, 0.12f}, Rgb{0.22f, 0.22f, 0.26f}, Clamp01(0.5f + 0.5f * dy) * body);
            cv.Over(x, y, c, a * 0.85f);
        }
}

// A dark fir: layered boughs narrowing to the top, a rim of cold light on the left.
void PaintPine(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    Rgb needle{0.05f, 0.08f, 0.07f};
    cv.Line(w * 0.5f, h, w * 0.5f, h * 0.1f, w * 0.035f, w * 0.01f, Rgb{0.07f, 0.05f, 0.04f}, 1);
    for (int y = 0; y < cv.a.h; y++) {
        float t = float(y) / h;   // 0 at the tip
        if (t < 0.04f || t > 0.9f)
            continue;
        // A sawtooth: in each of the seven layers the width factor grows from 0.6 to 1 and then
        // snaps back, giving the stepped outline.
        float tier = std::fmod(t * 7.f, 1.f);   // boughs droop toward their ends
        float half = w * 0.48f * (t * 0.85f + 0.05f) * (0.6f + 0.4f * tier);
        for (int x = 0; x < cv.a.w; x++) {
            float dx = x + 0.5f - w / 2;
            float ragged = half * (0.85f + 0.3f * Fbm(x * 0.08f, y * 0.08f, seed + 2.f, 3));
            // Past this test ragged is greater than zero whenever dx is negative, so the division
            // below is defined.
            if (std::fabs(dx) > ragged)
                continue;
            float light = dx < 0 ? 0.9f + 0.5f * Clamp01(-dx / ragged) : 0.75f;
            cv.Over(x, y, Scale(needle, light * (0.85f + 0.3f * Fbm(x * 0.2f, y * 0.2f, seed + 5.f, 2))),
                    Clamp01(ragged - std::fabs(dx)));
        }
    }
}

// Foreground boulders: near-black masses with a wet highlight along their tops.
void PaintRocks(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    for (int x = 0; x < cv.a.w; x++) {
        float u = float(x) / w;
        float top = h * (1 - std::sin(u * PI) * (0.55f + 0.4f * Fbm(u * 2.5f, seed * 0.3f, 4.f, 4)));
        // Starts on the row holding the outline; its alpha is the covered part, 0.75 for top =
        // 20.25.
        for (int y = int(top); y < cv.a.h; y++) {
            float n = Fbm(x * 0.03f, y * 0.03f, seed + 7.f, 4);
            float rim = Clamp01(1 - (y - top) / 5.f);
            Rgb c = Mix(Scale(Rgb{0.05f, 0.05f, 0.06f}, 0.8f + 0.4f * n), Rgb{0.22f, 0.23f, 0.26f}, rim * 0.6f);
            cv.Over(x, y, c, Clamp01(y - top + 1));
        }
    }
}

// Tall grass blades for the foreground, leaning every way.
void PaintGrass(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    // One blade per 5 px of width, at a hashed position. Each is rooted at the bottom edge and
    // leans by at most 30 percent of its own length.
    for (int i = 0; i < int(w / 5); i++) {
        float x = Hash(i, seed) * w, len = h * (0.35f + 0.65f * Hash(seed, i));
        float lean = (Hash(i + 3, seed) - 0.5f) * len * 0.6f;
        Rgb c = Mix(Rgb{0.05f, 0.06f, 0.04f}, Rgb{0.13f, 0.14f, 0.09f}, Hash(i, seed + 1));
        cv.Line(x, h, x + lean, h - len, 1.6f, 0.3f, c, 1);
    }
}

// An arched window in the hall's wall, moonlight falling through its bars.
void PaintWindow(Canvas& cv, int seed) {
    float w = float(cv.a.w), h = float(cv.a.h);
    float cx = w / 2, r = w * 0.42f, spring = h * 0.35f;
    for (int y = 0; y < cv.a.h; y++)
        for (int x = 0; x < cv.a.w; x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - spring;
            // Below the spring line the opening has straight sides down to 95 percent of the
            // height; above it is a half circle of the same radius. The frame is the same shape
            // grown by 5 px, so pixels in the frame but not inside are stone.
            bool inside = std::fabs(dx) < r && (dy > 0 ? y < h * 0.95f : dx * dx + dy * dy < r * r);
            bool frame = std::fabs(dx) < r + 5 && (dy > 0 ? y < h * 0.95f + 5 : dx * dx + dy * dy < (r + 5) * (r + 5));
            if (!frame)
                continue;
            float n = Fbm(x * 0.05f, y * 0.05f, seed + 1.f, 3);
            if (!inside) {
                cv.Over(x, y, Scale(Rgb{0.22f, 0.19f, 0.18f}, 0.8f + 0.4f * n), 1);
                continue;
            }
            // One upright bar in the middle, and a crossbar starting at every fifth of the height.
            bool bar = std::fabs(dx) < 2 || std::fabs(std::fmod(y + 0.5f, h * 0.2f)) < 2;
            float t = float(y) / h;
            Rgb sky = Mix(Rgb{0.10f, 0.13f, 0.22f}, Rgb{0.30f, 0.32f, 0.40f}, t);
            cv.Over(x, y, bar ? Rgb{0.06f, 0.06f, 0.07f} : Scale(sky, 0.9f + 0.2f * n), 1);
        }
}
}  // namespace

// Returns false for an unknown name and leaves the image untouched. Names must match exactly.
// Painters blend with existing pixels, so painting a cell twice without clearing it mixes the two
// pictures.
bool PaintWorldCell(Image& img, const CellArea& area, const std::string& painter, int seed) {
    Canvas cv{img, area};
    if (painter == "stone") PaintStone(cv, seed, Rgb{0.17f, 0.15f, 0.17f}, false);
    else if (painter == "stonetop") PaintStone(cv, seed, Rgb{0.19f, 0.17f, 0.18f}, true);
    else if (painter == "brick") PaintStone(cv, seed, Rgb{0.20f, 0.16f, 0.14f}, false);
    else if (painter == "darkstone") PaintStone(cv, seed, Rgb{0.075f, 0.07f, 0.08f}, false);
    else if (painter == "groundtop") PaintGroundTop(cv, seed);
    else if (painter == "rise") PaintSlope(cv, seed, true);
    else if (painter == "fall") PaintSlope(cv, seed, false);
    else if (painter == "plank") PaintPlank(cv, seed);
    else if (painter == "ladder") PaintLadder(cv, seed);
    else if (painter == "spikes") PaintSpikes(cv, seed);
    else if (painter == "liftdeck") PaintLiftDeck(cv, seed);
    else if (painter == "farhills") PaintMountains(cv, seed, Rgb{0.10f, 0.12f, 0.18f}, Rgb{0.05f, 0.06f, 0.09f}, 1.0f);
    else if (painter == "hills") PaintMountains(cv, seed, Rgb{0.08f, 0.09f, 0.12f}, Rgb{0.03f, 0.03f, 0.05f}, 1.6f);
    else if (painter == "cliffs") PaintMountains(cv, seed, Rgb{0.07f, 0.07f, 0.08f}, Rgb{0.02f, 0.02f, 0.03f}, 2.5f);
    else if (painter == "castle") PaintCastle(cv, seed);
    else if (painter == "deadtree") PaintDeadTree(cv, seed);
    else if (painter == "pillar") PaintPillar(cv, seed, Rgb{0.24f, 0.22f, 0.22f});
    // Pillars close to the eye are half seen through: a hero walking behind one stays in sight.
    else if (painter == "nearpillar") PaintPillar(cv, seed, Rgb{0.11f, 0.10f, 0.105f}, 0.55f);
    else if (painter == "torch") PaintTorch(cv, seed);
    else if (painter == "campfire") PaintCampfire(cv, seed);
    else if (painter == "fog") PaintFog(cv, seed);
    else if (painter == "sea") PaintSea(cv, seed);
    else if (painter == "marker") PaintMarker(cv, seed);
    else if (painter == "door") PaintDoor(cv, seed);
    else if (painter == "banner") PaintBanner(cv, seed);
    else if (painter == "clouds") PaintClouds(cv, seed);
    else if (painter == "pine") PaintPine(cv, seed);
    else if (painter == "rocks") PaintRocks(cv, seed);
    else if (painter == "grass") PaintGrass(cv, seed);
    else if (painter == "window") PaintWindow(cv, seed);
    else if (painter == "candle") PaintCandle(cv, seed);
    else if (painter == "glass") PaintGlass(cv, seed);
    else if (painter == "mushroom") PaintMushroom(cv, seed);
    else if (painter == "sigil") PaintSigil(cv, seed);
    else if (painter == "ooze") PaintOoze(cv, seed);
    else return false;
    return true;
}

// Values of which other than 1 and 2 share the default colours, but the moon belongs to 0 alone.
Image PaintMapBack(int which, int w, int h) {
    Image img(w, h);
    Rgb top = which == 1 ? Rgb{0.30f, 0.28f, 0.30f} : which == 2 ? Rgb{0.01f, 0.01f, 0.04f} : Rgb{0.03f, 0.04f, 0.08f};
    Rgb low = which == 1 ? Rgb{0.55f, 0.45f, 0.38f} : which == 2 ? Rgb{0.06f, 0.04f, 0.10f} : Rgb{0.16f, 0.14f, 0.16f};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            float t = float(y) / h;
            float cloud = Fbm(x * 0.006f, y * 0.015f, which * 3.f + 0.5f, 6) * 0.5f + 0.5f;
            // Squaring t holds the top colour longer: halfway down, just a quarter of the low
            // colour is mixed in.
            Rgb c = Mix(top, low, t * t);
            c = Mix(c, Scale(low, 1.2f), Smooth(0.5f, 0.9f, cloud) * 0.35f * (1 - t * 0.5f));
            // About 15 pixels in 10000 become stars. They replace the colour after the clouds are
            // mixed in, so clouds do not dim them.
            if (which == 2 && Hash(x, y) < 0.0015f)
                c = Rgb{0.8f, 0.8f, 0.9f};
            uint8_t* p = img.At(x, y);
            p[0] = uint8_t(Clamp01(c.r) * 255);
            p[1] = uint8_t(Clamp01(c.g) * 255);
            p[2] = uint8_t(Clamp01(c.b) * 255);
            p[3] = 255;
        }
    // Runs after the sky is complete, because Over needs the finished opaque pixels to blend with.
    if (which == 0) {   // a veiled moon
        Canvas cv{img, {0, 0, w, h}};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Distance in moon radii, one radius being 7 percent of the height. The disc
                // softens over its outer tenth; the halo falls from 0.08 at its rim to 0 at four
                // radii, passing 0.04 at d = 2.5.
                float d = std::hypot(x - w * 0.72f, y - h * 0.22f) / (h * 0.07f);
                if (d < 1)
                    cv.Over(x, y, Rgb{0.75f, 0.74f, 0.66f}, 0.85f * Smooth(1, 0.9f, d));
                else if (d < 4)
                    cv.Over(x, y, Rgb{0.5f, 0.5f, 0.5f}, 0.08f * (4 - d) / 3);
            }
    }
    return img;
}
