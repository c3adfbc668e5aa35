// The bitmap font: the sheet "gfx/text" and the advance widths "hud/glyph.zgx".
//
// The letters are rendered at build time from a system font of the
// fonts-dejavu-core package (named in content-src/font/font.txt) with
// stb_truetype; the button, effect and rune icons are painted here. The sheet
// follows the layout of shell/FontCells.h; every glyph record holds the real
// advance width of what is drawn in its cell.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "content/GlyphData.h"
#include "mkcontent/Catalogs.h"
#include "mkcontent/Paint.h"
#include "ui/FontCells.h"
#include "core/RecordWriter.h"

using namespace catalogs;
using paint::Canvas;
using paint::RGBA;

namespace {

// CX below is half of this, so an icon is centred in its advance and not in its 64 px cell. Change
// the two together.
constexpr float ICON_WIDTH = 50;   // advance of every button and effect glyph
constexpr const char* FONT_DIR = "/usr/share/fonts/truetype/dejavu/";

// Owns the font file's bytes. `info` points into them, so they must stay unchanged for as long as
// the font is used, and a copied Font would still look into the buffer of the one it was copied
// from.
struct Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool Open(const BuildContext& ctx, const std::string& fileName) {
        // Only a plain file name of the font folder is accepted.
        if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos) {
            ctx.Error("font/font.txt: \"" + fileName + "\" is not a font file name");
            return false;
        }
        std::string path = std::string(FONT_DIR) + fileName;
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // A file that is missing or cannot be opened yields no bytes and ends here too. The empty
        // test comes first because the offset lookup reads the file's header. Index 0 takes the
        // first font of the file.
        if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
            ctx.Error("cannot read the font " + path + " (install the package fonts-dejavu-core)");
            return false;
        }
        return true;
    }
    // Glyph index 0 is the font's "missing glyph" box, which stb_truetype returns for a code point
    // the font does not map.
    bool Has(int code) const { return stbtt_FindGlyphIndex(&info, code) != 0; }
    // The metrics come in font units; times `scale` they are pixels, not yet rounded. Kerning is
    // not looked at.
    float Advance(int code, float scale) const {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &lsb);
        return float(advance) * scale;
    }
};

// A square of coverage (0-1) for one cell.
struct Coverage {
    int size;
    std::vector<float> a;
    explicit Coverage(int s) : size(s), a(size_t(s) * s, 0.f) {}
    // At does no range check, so RenderCode clips before using it. Get reads 0 outside the square,
    // which lets the rim brush in StampLetters reach over the cell's edge.
    float& At(int x, int y) { return a[size_t(y) * size + x]; }
    float Get(int x, int y) const { return (x < 0 || y < 0 || x >= size || y >= size) ? 0.f : a[size_t(y) * size + x]; }
};

// Renders a code point with its pen at (originX, baseline) of the cell.
void RenderCode(const Font& font, int code, float scale, int originX, int baseline, Coverage& cov) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y down, so y0 is negative for what stands above the
    // baseline: with baseline 45 and y0 = -30 the bitmap's first row lands on row 15.
    stbtt_GetCodepointBitmapBox(&font.info, code, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box and leaves the cell blank; its advance is recorded by the caller
    // all the same.
    if (w <= 0 || h <= 0)
        return;
    std::vector<unsigned char> bitmap(size_t(w) * h);
    stbtt_MakeCodepointBitmap(&font.info, bitmap.data(), w, h, w, scale, scale, code);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cx = originX + x0 + x, cy = baseline + y0 + y;
            // What sticks out of the cell is cut off. The maximum keeps earlier letters whole
            // where the boxes of neighbours overlap, as they can in PaintLabel, which renders a
            // whole word into one Coverage.
            if (cx >= 0 && cy >= 0 && cx < cov.size && cy < cov.size)
                cov.At(cx, cy) = std::max(cov.At(cx, cy), bitmap[size_t(y) * w + x] / 255.f);
        }
}

// Puts white letters with a soft dark rim into the sheet, premultiplied as the
// sprite batch's default blend expects: the text colour tints the letters and
// leaves the rim dark, which keeps text readable over the bright scenery.
void StampLetters(Image& sheet, int left, int top, const Coverage& cov, int rim) {
    // The rim is the letters grown by a round brush with a soft edge.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> brush;
    for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx) {
            // With rim 2, a tap at (2, 1) lies 2.24 px out and weighs 0.76, one at (2, 0) weighs
            // 1, and the corner (2, 2), at 2.83 px, is beyond 2.5 and left out. This rounds the
            // brush and softens its edge.
            float d = std::sqrt(float(dx * dx + dy * dy));
            if (d <= rim + 0.5f)
                brush.push_back({dx, dy, std::min(1.f, rim + 1.f - d)});
        }
    for (int y = 0; y < cov.size; ++y)
        for (int x = 0; x < cov.size; ++x) {
            // `a` is the letter itself and `dil` the grown letter under it, the strongest weighted
            // coverage within the brush's reach.
            float a = cov.Get(x, y), dil = 0;
            for (const Tap& t : brush)
                dil = std::max(dil, cov.Get(x + t.dx, y + t.dy) * t.weight);
            // The letter is laid over a rim of 60% opacity. Under full letter coverage this is 1;
            // in the rim alone (a = 0, dil = 1) it is 0.6; on a half-covered edge pixel over full
            // rim it is 0.5 + 0.6 * 0.5 = 0.8.
            float out = a + 0.6f * dil * (1 - a);
            uint8_t* p = sheet.At(left + x, top + y);
            // The rim is black and adds no light, so the premultiplied colour is the letter's
            // coverage alone, while the alpha counts both. Every pixel of the square is written,
            // blank ones too, so whatever the cell held before is replaced.
            p[0] = p[1] = p[2] = uint8_t(std::lround(paint::Clamp01(a) * 255));
            p[3] = uint8_t(std::lround(paint::Clamp01(out) * 255));
        }
}

// Copies a painted (straight-alpha) canvas into the sheet, premultiplied.
void StampCanvas(Image& sheet, int left, int top, const Canvas& c) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const RGBA& s = c.px[size_t(y) * c.width + x];
            // Alpha and colour are clamped before they are multiplied, so no stored colour exceeds
            // its alpha, which premultiplied blending relies on.
            float a = paint::Clamp01(s.a);
            uint8_t* p = sheet.At(left + x, top + y);
            p[0] = uint8_t(std::lround(paint::Clamp01(s.r) * a * 255));
            p[1] = uint8_t(std::lround(paint::Clamp01(s.g) * a * 255));
            p[2] = uint8_t(std::lround(paint::Clamp01(s.b) * a * 255));
            p[3] = uint8_t(std::lround(a * 255));
        }
}

// ---- icon painting ------------------------------------------------------

constexpr float CX = 25, CY = 32;   // the icon's centre within its 64 px cell (advance 50)

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// A drop shape: round at the bottom, pointed at the top.
float DropDistance(float x, float y, float cx, float cy, float r, float h) {
    float dy = y - cy;
    if (dy >= 0)
        return Len(x - cx, dy) - r;
    // Above the centre the half width is r * sqrt(k), with k falling from 1 at the centre's height
    // to 0 at the tip, h higher. With r = 12 and h = 22, a point 11 px up has k = 0.5 and a half
    // width of about 8.5. Past the tip the distance to the tip itself is used, as k would be
    // negative under the root.
    float k = 1 + dy / h;
    return k <= 0 ? Len(x - cx, dy + h) : std::abs(x - cx) - r * std::sqrt(k);
}

// `pts` is a flat list x0, y0, x1, y1 and so on, with at least two points; with fewer the result
// stays at 1e9 and nothing is drawn. The line has no thickness of its own: callers subtract half
// the stroke width.
float PolylineDistance(float x, float y, std::initializer_list<float> pts) {
    const float* p = pts.begin();
    float best = 1e9f;
    for (size_t i = 2; i + 1 < pts.size(); i += 2)
        best = std::min(best, paint::SegmentDistance(x, y, p[i - 2], p[i - 1], p[i], p[i + 1]));
    return best;
}

// A filled shape of signed distance d with a dark rim, painterly shading and a
// light from the top left.
RGBA Shade(float d, float x, float y, RGBA face, float seed) {
    // `d` is taken in pixels, negative inside. The alpha fades out between 1.2 and 2.6 px outside
    // the shape, while the face colour takes over between 0.8 px outside and 0.6 px inside; the
    // band between them is the dark rim.
    float rimA = paint::Smooth(2.6f, 1.2f, d);
    if (rimA <= 0)
        return {};
    float faceA = paint::Smooth(0.8f, -0.6f, d);
    float grain = 0.88f + 0.12f * paint::Fbm(x * 0.15f, y * 0.15f, seed, 3);
    // The light falls mostly downward and a little to the right: the sum is 1.15 at the top left,
    // clamped to 1, and 0.5 at the bottom right corner of a 64 px cell.
    float light = paint::Clamp01(1.15f - 0.55f * (y / 64.f) - 0.1f * (x / 64.f)) * grain;
    RGBA f{face.r * light, face.g * light, face.b * light, 1};
    RGBA out = paint::Mix(RGBA{0.04f, 0.03f, 0.03f, 1}, f, faceA);
    // Mix blends two opaque colours here; the real alpha is set afterwards, so that the rim's fade
    // and the 95% opacity hold for the whole shape.
    out.a = rimA * 0.95f;
    return out;
}

// Evaluates `sdf` at each pixel of the canvas and shades the result. Shapes are layered by calling
// this repeatedly, so the order of the calls is the order from back to front. `seed` picks the
// grain.
void Fill(Canvas& c, float seed, RGBA face, const std::function<float(float, float)>& sdf) {
    c.Paint(0, 0, c.width, c.height, [&](float x, float y) { return Shade(sdf(x, y), x, y, face, seed); });
}

// Letters of a bold face painted in a colour, centred at (cx, cy) and fitted to maxWidth.
void PaintLabel(Canvas& c, const Font& bold, const std::string& text, float cx, float cy, float px, float maxWidth,
                RGBA color) {
    float scale = stbtt_ScaleForPixelHeight(&bold.info, px);
    float width = 0;
    for (char ch : text)
        width += bold.Advance(ch, scale);
    // Advances grow in proportion to the scale, so one multiplication makes a label that is too
    // wide fit exactly. This must come before the letters are measured and rendered below.
    if (width > maxWidth) {
        scale *= maxWidth / width;
        width = maxWidth;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&bold.info, &ascent, &descent, &gap);
    int capTop = 0, capBottom = 0, ignore = 0;
    // A capital H gives the cap height at the final scale. The baseline goes half of it below
    // `cy`, which centres capitals by eye: a height of 14 about cy = 32 puts the baseline at 39.
    stbtt_GetCodepointBitmapBox(&bold.info, 'H', scale, scale, &ignore, &capTop, &ignore, &capBottom);
    // The coverage is a square with the canvas's width as its side, which suits the square cells
    // that BuildFont passes in.
    Coverage cov(c.width);
    float pen = cx - width / 2;
    int baseline = int(std::lround(cy + (capBottom - capTop) / 2.f));
    // Each char is passed on as a code point, so labels must be plain ASCII. The pen stays
    // fractional and is rounded for each letter, so that rounding errors do not add up along the
    // word.
    for (char ch : text) {
        RenderCode(bold, ch, scale, int(std::lround(pen)), baseline, cov);
        pen += bold.Advance(ch, scale);
    }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (float a = cov.Get(x, y); a > 0)
                c.Over(x, y, RGBA{color.r, color.g, color.b, a});
}

// Signed distance to a rounded rectangle, negative inside. `hw` and `hh` are half sizes with the
// corners included, so `r` must not exceed the smaller of them, or the shape grows past its size.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

float Triangle(float x, float y, float cx, float cy, float r, float angle) {
    // Distance-like measure of an equilateral triangle pointing along angle.
    float best = -1e9f;
    for (int i = 0; i < 3; ++i) {
        // Each side lies r / 2 from the centre, facing away from one corner, which puts the
        // corners at distance r. With angle 0 one side faces left and the tip is at cx + r. As y
        // runs down, -1.5708 points up.
        float a = angle + float(i) * 2.0944f + 3.14159f;
        best = std::max(best, (x - cx) * std::cos(a) + (y - cy) * std::sin(a) - r * 0.5f);
    }
    return best;
}

const RGBA STONE{0.30f, 0.29f, 0.31f, 1};
const RGBA BONE{0.86f, 0.82f, 0.72f, 1};

// The d-pad: a cross with the pressed arms lit.
void PaintDpad(Canvas& c, bool up, bool down, bool left, bool right) {
    // The minimum of two distances is the union of the shapes: a flat and an upright bar make one
    // cross with a single rim.
    Fill(c, 11, STONE, [](float x, float y) {
        return std::min(RoundRect(x, y, CX, CY, 21, 7, 3), RoundRect(x, y, CX, CY, 7, 21, 3));
    });
    auto arm = [&](float ax, float ay) {
        // The arrowhead sits 13 px out along the arm, and atan2 turns the same offset into the
        // direction it points.
        Fill(c, 12, BONE, [&](float x, float y) { return Triangle(x, y, CX + ax * 13, CY + ay * 13, 8, std::atan2(ay, ax)); });
    };
    if (up) arm(0, -1);
    if (down) arm(0, 1);
    if (left) arm(-1, 0);
    if (right) arm(1, 0);
}

// Paints one button into a blank cell. Each group returns when it is done, so whatever reaches the
// end is taken for a face button and indexes tables of four. A new button needs its own branch
// before that point.
void PaintButton(Canvas& c, const Font& bold, int button, bool playStation) {
    using FC = FontCells;
    switch (button) {
    case FC::BUTTON_DPAD_DOWN: PaintDpad(c, false, true, false, false); return;
    case FC::BUTTON_DPAD_LEFT_RIGHT: PaintDpad(c, false, false, true, true); return;
    case FC::BUTTON_DPAD_UP: PaintDpad(c, true, false, false, false); return;
    case FC::BUTTON_DPAD_RIGHT: PaintDpad(c, false, false, false, true); return;
    default: break;
    }
    if (button == FC::BUTTON_LT || button == FC::BUTTON_RT || button == FC::BUTTON_LB || button == FC::BUTTON_RB) {
        bool trigger = button == FC::BUTTON_LT || button == FC::BUTTON_RT;
        bool left = button == FC::BUTTON_LT || button == FC::BUTTON_LB;
        Fill(c, 13 + button, STONE, [&](float x, float y) {
            return trigger ? RoundRect(x, y, CX, CY + 2, 16, 18, 9) : RoundRect(x, y, CX, CY, 22, 11, 6);
        });
        // The left trigger reads "LT", or "L2" in the PlayStation set; the left shoulder button
        // reads "LB" or "L1".
        std::string label = playStation ? std::string(left ? "L" : "R") + (trigger ? "2" : "1")
                                        : std::string(left ? "L" : "R") + (trigger ? "T" : "B");
        PaintLabel(c, bold, label, CX, CY + (trigger ? 3 : 0), 20, 36, BONE);
        return;
    }
    if (button == FC::BUTTON_BACK || button == FC::BUTTON_START) {
        // Back and start share this plate; a left-pointing triangle or three bars tell them apart.
        Fill(c, 17, STONE, [](float x, float y) { return RoundRect(x, y, CX, CY, 19, 12, 10); });
        if (button == FC::BUTTON_BACK)
            Fill(c, 18, BONE, [](float x, float y) { return Triangle(x, y, CX - 1, CY, 9, 3.14159f); });
        else
            Fill(c, 18, BONE, [](float x, float y) {
                return std::min({RoundRect(x, y, CX, CY - 5, 9, 1.5f, 1), RoundRect(x, y, CX, CY, 9, 1.5f, 1),
                                 RoundRect(x, y, CX, CY + 5, 9, 1.5f, 1)});
            });
        return;
    }
    if (button == FC::BUTTON_L3 || button == FC::BUTTON_R3) {
        Fill(c, 19, STONE, [](float x, float y) { return Len(x - CX, y - CY) - 20; });
        Fill(c, 20, RGBA{0.2f, 0.19f, 0.21f, 1}, [](float x, float y) { return Len(x - CX, y - CY) - 13; });
        PaintLabel(c, bold, button == FC::BUTTON_L3 ? "L" : "R", CX, CY, 20, 30, BONE);
        return;
    }
    // Face buttons: a dark stone disc with a coloured mark.
    Fill(c, 21 + button, RGBA{0.17f, 0.16f, 0.18f, 1}, [](float x, float y) { return Len(x - CX, y - CY) - 21; });
    static const RGBA COLORS[4] = {{0.35f, 0.55f, 0.95f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.45f, 0.85f, 0.35f, 1},
                                   {0.95f, 0.32f, 0.28f, 1}};   // X, Y, A, B
    // This relies on the constants for X, Y, A and B being consecutive and in that order; the
    // letters and the PlayStation marks below are indexed in the same way.
    RGBA color = COLORS[button - FC::BUTTON_X];
    if (!playStation) {
        static const char* LETTERS[4] = {"X", "Y", "A", "B"};
        PaintLabel(c, bold, LETTERS[button - FC::BUTTON_X], CX, CY, 26, 30, color);
        return;
    }
    // The PlayStation marks: square, triangle, cross, circle.
    static const RGBA PS_COLORS[4] = {{0.9f, 0.55f, 0.8f, 1}, {0.35f, 0.85f, 0.7f, 1}, {0.5f, 0.65f, 0.95f, 1},
                                      {0.95f, 0.4f, 0.4f, 1}};
    int mark = button - FC::BUTTON_X;
    Fill(c, 25, PS_COLORS[mark], [&](float x, float y) {
        switch (mark) {
        // Taking the absolute value of a distance and subtracting 1.6 turns a filled shape into an
        // outline 3.2 px wide. The cross is made of lines, so it just gets a half width of 2.2.
        case 0: return std::abs(RoundRect(x, y, CX, CY, 9, 9, 1)) - 1.6f;
        case 1: return std::abs(Triangle(x, y, CX, CY + 2, 12, -1.5708f)) - 1.6f;
        case 2: return std::min(paint::SegmentDistance(x, y, CX - 9, CY - 9, CX + 9, CY + 9),
                                paint::SegmentDistance(x, y, CX - 9, CY + 9, CX + 9, CY - 9)) - 2.2f;
        default: return std::abs(Len(x - CX, y - CY) - 10) - 1.6f;
        }
    });
}

// The upper half is a box 17 px to each side and 17 px high, the lower half an ellipse 17 px wide
// and 21 px deep to each side of its centre. Scaling the ellipse by 17 makes both halves give dx -
// 17 at y = CY, so the outline joins without a step.
float ShieldDistance(float x, float y) {
    float dx = std::abs(x - CX);
    if (y < CY)
        return std::max(dx - 17, (CY - 17) - y);
    return Len(dx / 17, (y - CY) / 21) * 17 - 17;
}

// A tall drop whose edge is shifted by noise. The noise seed is fixed, so the flame comes out the
// same in each build.
float FlameDistance(float x, float y, float cx, float cy, float r) {
    float wobble = paint::Noise(x * 0.2f, y * 0.2f, 7) * 2.5f;
    return DropDistance(x, y, cx, cy, r, 2.2f * r) + wobble;
}

// `k` scales the zigzag and its stroke together: 1.2 gives a bolt reaching 19.2 px above and below
// its centre, 0.75 one of 12 px that fits on the shield.
float BoltDistance(float x, float y, float cx, float cy, float k) {
    return PolylineDistance(x, y, {cx + 5 * k, cy - 16 * k, cx - 5 * k, cy + 1 * k, cx + 5 * k, cy - 1 * k,
                                   cx - 4 * k, cy + 16 * k}) -
           2.4f * k;
}

// Effect glyphs in code order (587-601).
void PaintEffect(Canvas& c, int code) {
    const RGBA FIRE{0.98f, 0.55f, 0.18f, 1}, VOLT{0.98f, 0.9f, 0.4f, 1}, VENOM{0.45f, 0.8f, 0.3f, 1},
        ACID{0.8f, 0.9f, 0.25f, 1}, BLOOD{0.8f, 0.12f, 0.1f, 1}, FROST{0.7f, 0.88f, 1.f, 1},
        SHADOW{0.62f, 0.35f, 0.9f, 1};
    // The backing of the four resistance-like icons below; it must be painted before the mark, or
    // it would cover it.
    auto shield = [&] { Fill(c, 31, STONE, ShieldDistance); };
    switch (code) {
    case 587: Fill(c, 40, VOLT, [](float x, float y) { return BoltDistance(x, y, CX, CY, 1.2f); }); break;
    case 588: Fill(c, 41, VENOM, [](float x, float y) { return DropDistance(x, y, CX, CY + 6, 12, 22); }); break;
    case 589:
        Fill(c, 42, ACID, [](float x, float y) {
            return std::min({DropDistance(x, y, CX - 3, CY + 6, 11, 20), Len(x - CX - 13, y - CY + 8) - 4,
                             Len(x - CX - 11, y - CY - 10) - 3});
        });
        break;
    case 590:
        shield();
        Fill(c, 43, FIRE, [](float x, float y) { return FlameDistance(x, y, CX, CY + 5, 8); });
        break;
    case 591: Fill(c, 44, BLOOD, [](float x, float y) { return DropDistance(x, y, CX, CY + 6, 12, 22); }); break;
    case 592:
        shield();
        Fill(c, 45, VOLT, [](float x, float y) { return BoltDistance(x, y, CX, CY + 1, 0.75f); });
        break;
    case 593:
        shield();
        Fill(c, 46, VENOM, [](float x, float y) { return DropDistance(x, y, CX, CY + 5, 8, 14); });
        break;
    case 594:
        shield();
        Fill(c, 47, ACID, [](float x, float y) { return DropDistance(x, y, CX, CY + 5, 8, 14); });
        break;
    case 595:   // leech: two fangs
        Fill(c, 48, BONE, [](float x, float y) {
            // Feeding 64 - y turns the drop upside down, so the round end is on top and the tip
            // hangs down. With CY = 32 the centres lie at y = 24 and the tips at y = 42, just
            // above the drop of blood at 46.
            return std::min(DropDistance(x, -y + 64, CX - 8, 64 - CY + 8, 6, 18), DropDistance(x, -y + 64, CX + 8, 64 - CY + 8, 6, 18));
        });
        Fill(c, 49, BLOOD, [](float x, float y) { return Len(x - CX, y - CY - 14) - 3.5f; });
        break;
    case 596:   // knockback: a blow pushing right
        Fill(c, 50, BONE, [](float x, float y) {
            return std::min({Triangle(x, y, CX + 10, CY, 14, 0), RoundRect(x, y, CX - 6, CY, 9, 4, 1.5f),
                             PolylineDistance(x, y, {CX - 20, CY - 12, CX - 10, CY - 12}) - 1.5f,
                             PolylineDistance(x, y, {CX - 20, CY + 12, CX - 10, CY + 12}) - 1.5f});
        });
        break;
    case 597:   // piercing: an arrow through
        Fill(c, 51, BONE, [](float x, float y) {
            return std::min({paint::SegmentDistance(x, y, CX - 16, CY + 16, CX + 10, CY - 10) - 2.f,
                             Triangle(x, y, CX + 11, CY - 11, 12, -0.785f),
                             PolylineDistance(x, y, {CX - 19, CY + 11, CX - 14, CY + 16, CX - 11, CY + 19}) - 2.f});
        });
        break;
    case 598:   // ice: a snowflake
        Fill(c, 52, FROST, [](float x, float y) {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) {
                // Three lines through the centre, 60 degrees apart, make the six arms; the first
                // one is upright.
                float a = float(i) * 1.0472f + 1.5708f, dx = std::cos(a) * 18, dy = std::sin(a) * 18;
                d = std::min(d, paint::SegmentDistance(x, y, CX - dx, CY - dy, CX + dx, CY + dy));
            }
            return d - 2.4f;
        });
        break;
    case 599: Fill(c, 53, SHADOW, [](float x, float y) { return FlameDistance(x, y, CX, CY + 7, 12); }); break;
    case 600:   // crippling: a broken bone
        Fill(c, 54, BONE, [](float x, float y) {
            return std::min({paint::SegmentDistance(x, y, CX - 16, CY + 12, CX - 3, CY + 2) - 3.f,
                             Len(x - CX + 18, y - CY - 10) - 4.5f, Len(x - CX + 14, y - CY - 15) - 4.5f,
                             paint::SegmentDistance(x, y, CX + 3, CY - 2, CX + 16, CY - 12) - 3.f,
                             Len(x - CX - 18, y - CY + 10) - 4.5f, Len(x - CX - 14, y - CY + 15) - 4.5f});
        });
        break;
    default:   // crits: a five-pointed star
        Fill(c, 55, VOLT, [](float x, float y) {
            // Adding a quarter turn makes the angle 0 straight up, so one point of the star stands
            // upright. The radius runs from 20 at the points (k = 1) to 9 in the notches (k = 0),
            // and squaring k makes the points slimmer.
            float a = std::atan2(y - CY, x - CX) + 1.5708f;
            float k = 0.5f + 0.5f * std::cos(5 * a);
            return Len(x - CX, y - CY) - (9 + 11 * k * k);
        });
        break;
    }
}

// Sixteen carved runes and five marks of punctuation for bottle messages.
void PaintRune(Canvas& c, int k) {
    // Points are numbered row by row, from 0 at the top left to 11 at the bottom right, 12 px
    // apart. Stroke {1, 10} thus runs down the middle column from CY - 18 to CY + 18.
    auto grid = [](int i, float& x, float& y) {   // a 3 x 4 grid of points
        x = CX - 12 + float(i % 3) * 12;
        y = CY - 18 + float(i / 3) * 12;
    };
    std::vector<std::pair<int, int>> strokes;
    // Numbers from 16 up get no strokes; their shape comes from the switch below.
    if (k < 16) {
        strokes.push_back({1, 10});   // every rune has its stave
        // A fixed scramble of k in wrapping 32-bit arithmetic, so a rune keeps its shape from
        // build to build. Changing the constants or the order of the twigs redraws the runes.
        uint32_t h = 2654435761u * uint32_t(k + 7);
        static const std::pair<int, int> TWIGS[] = {{0, 4}, {2, 4}, {4, 6}, {4, 8}, {3, 7}, {5, 7}, {1, 5},
                                                    {1, 3}, {7, 9}, {7, 11}, {0, 1}, {9, 10}};
        // Walks the twigs once, starting at number k, and takes about one in three until it has
        // three. The index differs for each of the twelve steps, so no twig is taken twice.
        for (int i = 0, n = 0; i < 12 && n < 3; ++i, h = h * 1103515245u + 12345u)
            if ((h >> 16) % 3 == 0) {
                strokes.push_back(TWIGS[(i + k) % 12]);
                ++n;
            }
        // A rune that drew no twig gets one here, so that none is a bare stave.
        if (strokes.size() == 1)
            strokes.push_back(TWIGS[k % 12]);
    }
    Fill(c, 60 + float(k), BONE, [&](float x, float y) {
        // With no strokes this stays huge, so a number without a case in the switch leaves an
        // empty cell.
        float d = 1e9f;
        for (auto [a, b] : strokes) {
            float ax, ay, bx, by;
            grid(a, ax, ay);
            grid(b, bx, by);
            d = std::min(d, paint::SegmentDistance(x, y, ax, ay, bx, by));
        }
        switch (k) {
        case 16: d = std::min(Len(x - CX, y - CY + 8), Len(x - CX, y - CY - 8)); break;   // ':'
        case 17: d = Len(x - CX, y - CY - 12); break;                                       // '.'
        case 18: d = paint::SegmentDistance(x, y, CX + 2, CY + 10, CX - 3, CY + 18); break;   // ','
        case 19:
            d = std::min(PolylineDistance(x, y, {CX - 8, CY - 10, CX - 2, CY - 16, CX + 7, CY - 12, CX, CY - 2, CX, CY + 4}),
                         Len(x - CX, y - CY - 13));
            break;   // '?'
        case 20: d = std::min(paint::SegmentDistance(x, y, CX, CY - 17, CX, CY + 4), Len(x - CX, y - CY - 13)); break;
        default: break;
        }
        // One half width serves everything: strokes become 5.2 px wide and single points become
        // dots of radius 2.6.
        return d - 2.6f;
    });
}

void PaintStick(Canvas& c, bool left) {
    Fill(c, 70, STONE, [](float x, float y) { return Len(x - CX, y - CY) - 19; });
    Fill(c, 71, RGBA{0.2f, 0.19f, 0.21f, 1}, [](float x, float y) { return Len(x - CX, y - CY) - 12; });
    // One bar marks the left stick, two bars the right.
    Fill(c, 72, BONE, [left](float x, float y) {
        return left ? RoundRect(x, y, CX, CY, 2, 7, 1) : std::min(RoundRect(x, y, CX - 3, CY, 1.5f, 7, 1), RoundRect(x, y, CX + 3, CY, 1.5f, 7, 1));
    });
}

// ---- the step ------------------------------------------------------------

struct Settings {
    // These values hold for any key that font/font.txt leaves out.
    std::string face = "DejaVuSerif.ttf", bold = "DejaVuSans-Bold.ttf";
    float em = 40;        // letter size in pixels in a 64 px cell
    int baseline = 45;    // baseline within the cell
};

// A bad line is reported and reading goes on, so one run names all faults of the table. The result
// comes from ctx.failed, so it is also false if the context had failed earlier.
bool ReadSettings(const BuildContext& ctx, Settings& s) {
    std::vector<Row> rows;
    if (!ReadTable(ctx, "font/font.txt", rows, true))
        return false;
    for (const Row& row : rows) {
        if (row.cells.size() != 2) {
            ctx.Error(row.Where() + ": expected \"<key> <value>\"");
            continue;
        }
        const std::string& key = row.Cell(0);
        if (key == "face")
            s.face = row.Cell(1);
        else if (key == "bold")
            s.bold = row.Cell(1);
        else if (key == "em") {
            // The range is tested after the number was read successfully, so an unreadable value
            // is not also reported as out of range.
            if (ToFloat(ctx, row, row.Cell(1), "em", s.em) && (s.em < 16 || s.em > 56))
                ctx.Error(row.Where() + ": em must lie between 16 and 56 pixels");
        } else if (key == "baseline") {
            if (ToInt(ctx, row, row.Cell(1), "baseline", s.baseline) && (s.baseline < 32 || s.baseline > 60))
                ctx.Error(row.Where() + ": baseline must lie between 32 and 60");
        } else
            ctx.Error(row.Where() + ": unknown key \"" + key + "\"");
    }
    return !ctx.failed;
}

// The code point drawn in a cell of the character range 32-159: the font's own
// quotes and arrows live among the control codes; the straight quotes are
// drawn as the closing quotes the word wrap pairs them with.
int DrawnCode(int c) {
    switch (c) {
    case 34: return 8221;
    case 39: return 8217;
    case 130: return 8220;
    case 131: return 8216;
    // -1 means that no letter of the font belongs in the cell. BuildFont paints some of those
    // codes itself: the lock at 129 and the arrows at 133 and 134.
    default: return (c < 127) ? c : -1;
    }
}

}  // namespace

// Paints every cell into one sheet in memory and gathers the advances on the way; the two output
// files are written at the very end, once no error has been reported. Missing glyphs are
// collected, not fatal at once, so that one run lists them all.
bool BuildFont(const BuildContext& ctx) {
    Settings s;
    if (!ReadSettings(ctx, s))
        return false;
    Font face, bold;
    if (!face.Open(ctx, s.face) || !bold.Open(ctx, s.bold))
        return false;
    // This scale maps the em square to s.em pixels. PaintLabel's scale maps the height from ascent
    // to descent instead, so the two sizes do not compare.
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, s.em);
    Image sheet(FontCells::SHEET_WIDTH, FontCells::SHEET_HEIGHT);
    // Keyed by character code. The map's order later becomes the order of the glyph records, and a
    // code set twice keeps the last width.
    std::map<int, float> widths;

    auto letter = [&](int code, int drawn, Rectangle r) {
        Coverage cov(FontCells::CELL);
        // The pen stands 2 px in from the left, as wide as the rim stamped next, so that the rim
        // of a letter starting at the pen is not cut off.
        RenderCode(face, drawn, scale, 2, s.baseline, cov);
        StampLetters(sheet, r.X, r.Y, cov, 2);
        // Advances are rounded to whole pixels.
        widths[code] = std::round(face.Advance(drawn, scale));
    };
    // Characters 32-159 in both sizes.
    for (int c = 32; c < 160; ++c) {
        int drawn = DrawnCode(c);
        // Characters the font lacks are passed over quietly here and get no width from this loop,
        // unlike the extended ones further down, where a gap is an error.
        if (drawn < 0 || !face.Has(drawn))
            continue;
        letter(c, drawn, FontCells::Source(c));
        if (c == 142 || c == 143)
            continue;   // their double-size cells hold the stick pictures
        Coverage big(FontCells::BIG_CELL);
        // Scale, pen, baseline and rim are all doubled, so the big letter sits in its cell as the
        // small one does. No width is recorded for it.
        RenderCode(face, drawn, scale * 2, 4, s.baseline * 2, big);
        Rectangle r = FontCells::BigRect(c);
        StampLetters(sheet, r.X, r.Y, big, 4);
    }
    // The menu arrows among the control codes.
    for (int c : {133, 134}) {
        Canvas cell(FontCells::CELL, FontCells::CELL);
        // Code 133 points right and 134 left. The triangle is centred at x = 16, the middle of the
        // advance of 32.
        float dir = c == 133 ? 0.f : 3.14159f;
        Fill(cell, 80, RGBA{0.95f, 0.93f, 0.88f, 1}, [dir](float x, float y) { return Triangle(x, y, 16, 30, 18, dir); });
        Rectangle r = FontCells::Source(c);
        StampCanvas(sheet, r.X, r.Y, cell);
        widths[c] = 32;
    }
    // The lock among the control codes: it marks a locked menu entry or
    // answer ("LOCK_CHAR"), a padlock standing on the baseline at cap height.
    {
        Canvas cell(FontCells::CELL, FontCells::CELL);
        // With the default em 40 and baseline 45, cap is 28.8: the body reaches from y = 29.16
        // down to 45, and the shackle's outer top is at about 19.5.
        const float base = float(s.baseline), cap = s.em * 0.72f;
        const float bodyTop = base - cap * 0.55f, cx = 15;
        Fill(cell, 81, RGBA{0.95f, 0.93f, 0.88f, 1}, [=](float x, float y) {
            const float body = RoundRect(x, y, cx, (bodyTop + base) / 2, 10, (base - bodyTop) / 2, 2.5f);
            // The shackle: a half ring over the body, its legs reaching down into it.
            const float ringY = bodyTop - 1, r = 6.5f;
            // Above ringY this is a ring; below it, two upright legs in line with the ring's
            // sides. The last term closes the legs off from 2 px inside the body, where the body
            // hides their ends.
            const float ring = y <= ringY ? std::abs(Len(x - cx, y - ringY) - r) - 2.2f
                                          : std::abs(std::abs(x - cx) - r) - 2.2f + std::max(0.f, y - bodyTop - 2);
            return std::min(body, ring);
        });
        const Rectangle r = FontCells::Source(129);
        StampCanvas(sheet, r.X, r.Y, cell);
        widths[129] = 32;
    }
    // The no-break space is as wide as the plain one, so this must follow the loop that measures
    // code 32.
    widths[160] = widths[32];
    widths[8203] = 0;   // the zero-width space is never drawn
    // Accented letters, Latin Extended-A, punctuation, the signs and Cyrillic.
    for (int c = 161; c <= 8482; ++c) {
        // FontCells decides which codes of this wide range have a cell; the others, placed before
        // the first extended cell, are skipped.
        int n = FontCells::SpecialCell(c);
        if (n < FontCells::FIRST_EXTENDED_CELL)
            continue;
        // The sheet has a cell reserved for this character, so a font without it fails the build.
        if (!face.Has(c)) {
            ctx.Error("the font " + s.face + " has no glyph for U+" + std::to_string(c));
            continue;
        }
        letter(c, c, FontCells::CellRect(n));
    }
    // Buttons in both sets.
    for (int b = 0; b < FontCells::BUTTON_COUNT; ++b)
        for (bool ps : {false, true}) {
            Canvas cell(FontCells::CELL, FontCells::CELL);
            PaintButton(cell, bold, b, ps);
            Rectangle r = FontCells::ButtonRect(b, ps);
            StampCanvas(sheet, r.X, r.Y, cell);
        }
    // Widths belong to codes, not cells: both button sets share them, so switching the set does
    // not shift the text. The range ends just before the first effect glyph, 587.
    for (int c = 566; c <= 586; ++c)
        widths[c] = ICON_WIDTH;
    for (int c = 741; c <= 744; ++c)
        widths[c] = ICON_WIDTH;
    for (int c = FontCells::FIRST_EFFECT_CODE; c <= FontCells::LAST_EFFECT_CODE; ++c) {
        Canvas cell(FontCells::CELL, FontCells::CELL);
        PaintEffect(cell, c);
        Rectangle r = FontCells::Source(c);
        StampCanvas(sheet, r.X, r.Y, cell);
        widths[c] = ICON_WIDTH;
    }
    // Runes, sticks and the two arrows below are stamped as pictures and get no entry in `widths`.
    for (int k = 0; k < FontCells::RUNE_COUNT; ++k) {
        Canvas cell(FontCells::CELL, FontCells::CELL);
        PaintRune(cell, k);
        Rectangle r = FontCells::RuneRect(k);
        StampCanvas(sheet, r.X, r.Y, cell);
    }
    for (bool left : {true, false}) {
        Canvas cell(FontCells::CELL, FontCells::CELL);
        PaintStick(cell, left);
        Rectangle r = left ? FontCells::LEFT_STICK : FontCells::RIGHT_STICK;
        StampCanvas(sheet, r.X, r.Y, cell);
    }
    {
        Canvas arrow(FontCells::CELL, FontCells::CELL), small(FontCells::CELL, FontCells::CELL);
        Fill(arrow, 81, RGBA{0.95f, 0.93f, 0.88f, 1}, [](float x, float y) {
            return std::min(RoundRect(x, y, 12, 32, 8, 2.5f, 1), Triangle(x, y, 24, 32, 10, 0));
        });
        // Centred in the cell at (32, 32), unlike the icons, which are centred at CX.
        Fill(small, 82, RGBA{0.95f, 0.93f, 0.88f, 1}, [](float x, float y) { return Triangle(x, y, 32, 32, 14, 0); });
        StampCanvas(sheet, FontCells::STICK_ARROW.X, FontCells::STICK_ARROW.Y, arrow);
        StampCanvas(sheet, FontCells::SMALL_ARROW.X, FontCells::SMALL_ARROW.Y, small);
    }
    // All errors of the steps above end here, before anything is written.
    if (ctx.failed)
        return false;

    std::vector<Glyph> glyphs;
    for (const auto& [code, width] : widths)
        glyphs.push_back(Glyph{int(glyphs.size()), code, width});
    RecordWriter w;
    GlyphData::Write(w, glyphs);
    // The glyph records are not written when writing the sheet fails.
    return WritePng(ctx, "gfx/text.png", sheet) && WriteContentFile(ctx, GlyphData::GLYPH_PATH, w.Bytes());
}
