// The hero's looks: the body sheets of every skin tone and body shape, the
// eye sheets (iris, lids and mouths in each tone), and the hair, beard and
// eyebrow sheets worn over the head, from content-src/art/looks.txt.
//
// Body sheets repaint the rig's "skin" cells (mkcontent/Rig.h) in another
// tone; every other sheet is painted here. Looks are placed in the head
// cell's frame: pose pixels from the head cell's pivot, the face toward -x,
// y down, painted at two sheet pixels per pose pixel like the body.
//
// Source lines ('#' starts a comment; fields are NAME=VALUE, points X,Y):
//   head CELL                       the body cell the looks are worn on
//   skincells CELL ...              the body cells painted in skin (the rest is clothing)
//   basetone R,G,B                  the skin colour the "skin" sheet is painted in
//   body NAME tone=R,G,B [slim=CELL:F,...] [lashes=yes]
//                                   a body sheet: "skin" in another tone and shape
//   eyes NAME tone=R,G,B [lashes=yes]
//                                   an eye sheet: iris cells 0-2 (looking ahead, down,
//                                   up), lid cells 24 (half shut) and 25 (shut) and the
//                                   mouth cells 32, 35, 38, 41, 44 (flat, say, smile,
//                                   oval, yell), lids and lips in the tone
//   eyespot at=X,Y                  the middle of the eye; mouth at=X,Y likewise
//   sheet NAME [copy=OTHER] [cut=Y] [grain=straight|curly|stubble]
//                                   a sheet of one cell worn over the head cell, painted
//                                   near-white so the hair colour tints it; copy starts
//                                   from another sheet's shapes, cut keeps only what lies
//                                   below the line y = Y (the hair a hat leaves showing)
//   cap thick=T front=X,Y back=X,Y [crown=Y] [bow=K]
//                                   hair hugging the skull, grown by T, behind the
//                                   hairline from front to back (bowed K pixels into the
//                                   hair at its middle), nothing above y = crown
//   jaw thick=T front=X,Y back=X,Y [bow=K]
//                                   a beard hugging the jaw, grown by T, on the far side
//                                   of the line from front to back from the eye, and
//                                   nothing behind the back end
//   lock from=X,Y to=X,Y width=A,B [bend=K]
//                                   a strand tapering from half-width A to B, bowed K
//                                   pixels to its left
//   blob at=X,Y size=RX,RY [turn=DEGREES]
//                                   an ellipse
// A shape line may carry its own grain= (a crest of straight hair on a shaven head).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "world/character/CharDrawCosmetics.h"
#include "gfx/XTexture.h"
#include "mkcontent/Paint.h"
#include "mkcontent/Rig.h"
#include "mkcontent/Tool.h"

namespace {

using paint::RGBA;

constexpr float PX = 2;             // sheet pixels per pose pixel
constexpr float SKULL_X = 0, SKULL_Y = -1, SKULL_R = 10, SKULL_SQUASH = 0.92f;   // the rig's head in its cell
const Vector2 JAW_A{1, 1}, JAW_B{-5.5f, 6.5f};                                   // and its jaw
constexpr float JAW_R = 4.5f;
// The box a hair or beard cell covers, in pose pixels from the head's pivot.
constexpr float BOX_LEFT = -20, BOX_TOP = -20, BOX_W = 40, BOX_H = 56;
constexpr int EYE_CELL = 28;        // sheet pixels per eye-sheet cell
constexpr int EYE_COLS = 8;

struct Shape {
    enum Kind { CAP, JAW, LOCK, BLOB } kind = BLOB;
    float thick = 0, crown = -1e9f, bow = 0;
    Vector2 a, b;            // cap: hairline front and back; lock: ends; blob: centre and radii
    float w0 = 0, w1 = 0, bend = 0, turn = 0;
    std::string grain;       // empty: the sheet's
};

struct Overlay {
    std::string name;
    std::vector<Shape> shapes;
    float cut = -1e9f;
    std::string grain = "straight";
    int line = 0;
};

struct Tone {
    std::string name;
    std::array<float, 3> tone{};
    bool lashes = false;
    std::map<int, float> slim;
};

struct Looks {
    int head = 0;
    std::vector<int> skinCells;
    std::array<float, 3> baseTone{};
    Vector2 eye{-7, -1.5f}, mouth{-8.6f, 5.2f};
    std::vector<Tone> bodies, eyes;
    std::vector<Overlay> overlays;
};

bool Num(const std::string& s, float& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end && !errno && std::isfinite(v) && std::fabs(v) < 1000;
}

bool Point(const std::string& s, Vector2& p) {
    size_t comma = s.find(',');
    return comma != std::string::npos && Num(s.substr(0, comma), p.X) && Num(s.substr(comma + 1), p.Y);
}

bool Colour(const std::string& s, std::array<float, 3>& c) {
    std::istringstream in(s);
    std::string part;
    for (int i = 0; i < 3; ++i) {
        float v;
        if (!std::getline(in, part, ',') || !Num(part, v) || v < 0 || v > 255)
            return false;
        c[i] = v / 255.f;
    }
    return !std::getline(in, part, ',');
}

// Reads looks.txt; false with a build error naming the line.
bool Read(const BuildContext& ctx, Looks& out) {
    std::string file = ctx.sourceDir + "/art/looks.txt";
    std::ifstream in(file);
    if (!in) {
        ctx.Error("cannot read " + file);
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream ls(line.substr(0, line.find('#')));
        std::string word;
        if (!(ls >> word))
            continue;
        std::vector<std::string> words;
        std::map<std::string, std::string> f;
        for (std::string w; ls >> w;) {
            size_t eq = w.find('=');
            if (eq == std::string::npos)
                words.push_back(w);
            else
                f[w.substr(0, eq)] = w.substr(eq + 1);
        }
        auto fail = [&](const std::string& what) {
            ctx.Error(file + ":" + std::to_string(n) + ": " + what);
            return false;
        };
        // A misspelt field would silently change a look: refuse any the word does not take.
        static const std::map<std::string, std::vector<std::string>> fields = {
            {"head", {}}, {"skincells", {}}, {"basetone", {}}, {"eyespot", {"at"}}, {"mouth", {"at"}},
            {"body", {"tone", "slim", "lashes"}}, {"eyes", {"tone", "lashes"}},
            {"sheet", {"copy", "cut", "grain"}}, {"cap", {"thick", "front", "back", "crown", "bow", "grain"}},
            {"jaw", {"thick", "front", "back", "bow", "grain"}}, {"lock", {"from", "to", "width", "bend", "grain"}},
            {"blob", {"at", "size", "turn", "grain"}}};
        if (auto known = fields.find(word); known != fields.end())
            for (const auto& [key, value] : f)
                if (std::find(known->second.begin(), known->second.end(), key) == known->second.end()) {
                    ctx.Error(file + ":" + std::to_string(n) + ": " + word + " takes no field \"" + key + "\"");
                    return false;
                }
        auto point = [&](const char* key, Vector2& p) { return f.count(key) && Point(f[key], p); };
        auto pair = [&](const char* key, float& x, float& y) {
            Vector2 p;
            if (!point(key, p))
                return false;
            x = p.X, y = p.Y;
            return true;
        };
        if (word == "head") {
            float v;
            if (words.size() != 1 || !Num(words[0], v) || v < 0 || v > 255)
                return fail("head takes one body cell 0-255");
            out.head = int(v);
        } else if (word == "skincells") {
            for (const std::string& w : words) {
                float v;
                if (!Num(w, v) || v < 0 || v > 255)
                    return fail("skincells takes body cells 0-255");
                out.skinCells.push_back(int(v));
            }
        } else if (word == "basetone") {
            if (words.size() != 1 || !Colour(words[0], out.baseTone) || out.baseTone[0] <= 0 ||
                out.baseTone[1] <= 0 || out.baseTone[2] <= 0)
                return fail("basetone takes R,G,B above 0");
        } else if (word == "eyespot" || word == "mouth") {
            if (!point("at", word == "eyespot" ? out.eye : out.mouth))
                return fail(word + " takes at=X,Y");
        } else if (word == "body" || word == "eyes") {
            Tone t;
            if (words.size() != 1 || !f.count("tone") || !Colour(f["tone"], t.tone))
                return fail(word + " takes NAME tone=R,G,B");
            t.name = words[0];
            t.lashes = f.count("lashes") && f["lashes"] == "yes";
            if (f.count("slim")) {
                std::istringstream s(f["slim"]);
                for (std::string item; std::getline(s, item, ',');) {
                    size_t colon = item.find(':');
                    float cell, k;
                    if (colon == std::string::npos || !Num(item.substr(0, colon), cell) ||
                        !Num(item.substr(colon + 1), k) || cell < 0 || cell > 255 || k < 0.5f || k > 1)
                        return fail("slim takes CELL:FACTOR pairs, factors 0.5-1");
                    t.slim[int(cell)] = k;
                }
            }
            (word == "body" ? out.bodies : out.eyes).push_back(t);
        } else if (word == "sheet") {
            if (words.size() != 1)
                return fail("sheet takes one name");
            Overlay o;
            o.name = words[0];
            o.line = n;
            if (f.count("copy")) {
                auto from = std::find_if(out.overlays.begin(), out.overlays.end(),
                                         [&](const Overlay& x) { return x.name == f["copy"]; });
                if (from == out.overlays.end())
                    return fail("copy names no earlier sheet: \"" + f["copy"] + "\"");
                o.shapes = from->shapes;
                o.cut = from->cut;
                o.grain = from->grain;
            }
            if (f.count("cut") && !Num(f["cut"], o.cut))
                return fail("cut takes a number");
            if (f.count("grain"))
                o.grain = f["grain"];
            if (o.grain != "straight" && o.grain != "curly" && o.grain != "stubble")
                return fail("grain is straight, curly or stubble");
            out.overlays.push_back(o);
        } else if (word == "cap" || word == "jaw" || word == "lock" || word == "blob") {
            if (out.overlays.empty())
                return fail(word + " before any sheet");
            Shape s;
            bool ok = true;
            if (word == "cap" || word == "jaw") {
                s.kind = word == "cap" ? Shape::CAP : Shape::JAW;
                ok = f.count("thick") && Num(f["thick"], s.thick) && point("front", s.a) && point("back", s.b) &&
                     (!f.count("crown") || Num(f["crown"], s.crown)) && (!f.count("bow") || Num(f["bow"], s.bow));
            } else if (word == "lock") {
                s.kind = Shape::LOCK;
                ok = point("from", s.a) && point("to", s.b) && pair("width", s.w0, s.w1) &&
                     (!f.count("bend") || Num(f["bend"], s.bend)) && s.w0 >= 0 && s.w1 >= 0;
            } else {
                s.kind = Shape::BLOB;
                ok = point("at", s.a) && point("size", s.b) && (!f.count("turn") || Num(f["turn"], s.turn)) &&
                     s.b.X > 0 && s.b.Y > 0;
            }
            if (f.count("grain")) {
                s.grain = f["grain"];
                ok = ok && (s.grain == "straight" || s.grain == "curly" || s.grain == "stubble");
            }
            if (!ok)
                return fail("cap and jaw take thick= front= back= [crown=]; lock from= to= width= [bend=]; "
                            "blob at= size= [turn=]");
            out.overlays.back().shapes.push_back(s);
        } else {
            return fail("unknown word \"" + word + "\"");
        }
    }
    return true;
}

// ---- hair and beards ------------------------------------------------------

struct Hit {
    float d = 1e9f;          // signed distance, negative inside
    float u = 0, v = 0;      // along and across the strands
    float nx = 0, ny = -1;   // the surface's outward direction, for the light
};

Vector2 Bezier(const Shape& s, float t, Vector2 ctrl) {
    float k = 1 - t;
    return s.a * (k * k) + ctrl * (2 * k * t) + s.b * (t * t);
}

// How far (x, y) lies on the hair's side of a hairline from s.a to s.b:
// negative there. `away` is a point on the bare side; the line bows s.bow
// pixels into the hair at its middle and wavers a little.
float Hairline(const Shape& s, float x, float y, Vector2 away) {
    Vector2 dir = s.b - s.a;
    float len = std::max(0.01f, dir.Length());
    auto side = [&](float px, float py) { return ((px - s.a.X) * dir.Y - (py - s.a.Y) * dir.X) / len; };
    float sign = side(away.X, away.Y) > 0 ? 1.f : -1.f;
    float t = std::clamp(((x - s.a.X) * dir.X + (y - s.a.Y) * dir.Y) / (len * len), 0.f, 1.f);
    return sign * side(x, y) + s.bow * 4 * t * (1 - t) + 0.35f * paint::Fbm(x * 0.7f, y * 0.7f, 11, 2);
}

Hit Measure(const Shape& s, float x, float y) {
    Hit h;
    switch (s.kind) {
    case Shape::CAP: {
        float dx = x - SKULL_X, dy = (y - SKULL_Y) * SKULL_SQUASH;
        float rad = std::hypot(dx, dy);
        float skull = rad - SKULL_R - s.thick;
        // Hair lies on the side of the hairline away from the face.
        h.d = std::max({skull, Hairline(s, x, y, {-7, 3}), s.crown - y});
        float ang = std::atan2(dy, dx);
        h.u = ang * SKULL_R;
        h.v = rad;
        h.nx = rad > 0 ? dx / rad : 0, h.ny = rad > 0 ? dy / rad : -1;
        break;
    }
    case Shape::JAW: {
        float jaw = paint::SegmentDistance(x, y, JAW_A.X, JAW_A.Y, JAW_B.X, JAW_B.Y) - JAW_R;
        // The beard lies on the side of its line away from the eye, and nothing behind its back end.
        h.d = std::max({jaw - s.thick, Hairline(s, x, y, {-7, -1.5f}), x - s.b.X});
        h.u = y;   // the beard's strands fall
        h.v = x;
        h.nx = x - JAW_B.X, h.ny = y - JAW_B.Y;
        break;
    }
    case Shape::LOCK: {
        Vector2 dir = s.b - s.a;
        float len = std::max(0.01f, dir.Length());
        Vector2 normal(dir.Y / len, -dir.X / len);
        Vector2 ctrl = (s.a + s.b) * 0.5f + normal * (2 * s.bend);
        constexpr int STEPS = 16;
        Vector2 prev = s.a;
        float best = 1e9f, bestT = 0, across = 0;
        Vector2 bestDir = dir / len;
        for (int i = 1; i <= STEPS; ++i) {
            float t1 = float(i) / STEPS;
            Vector2 p = Bezier(s, t1, ctrl);
            Vector2 seg = p - prev;
            float sl2 = std::max(1e-4f, seg.X * seg.X + seg.Y * seg.Y);
            float k = std::clamp(((x - prev.X) * seg.X + (y - prev.Y) * seg.Y) / sl2, 0.f, 1.f);
            Vector2 q = prev + seg * k;
            float dist = std::hypot(x - q.X, y - q.Y);
            if (dist < best) {
                best = dist;
                bestT = (i - 1 + k) / STEPS;
                float sl = std::sqrt(sl2);
                bestDir = seg / sl;
                across = ((x - q.X) * -bestDir.Y + (y - q.Y) * bestDir.X);
            }
            prev = p;
        }
        float radius = paint::Mix(s.w0, s.w1, bestT);
        h.d = best - radius;
        h.u = bestT * len;
        h.v = across;
        float r = std::max(radius, 0.3f);
        h.nx = -bestDir.Y * across / r - 0.3f, h.ny = bestDir.X * across / r - 0.5f;
        break;
    }
    case Shape::BLOB: {
        float c = std::cos(s.turn * 3.14159265f / 180), sn = std::sin(s.turn * 3.14159265f / 180);
        float lx = (x - s.a.X) * c + (y - s.a.Y) * sn, ly = -(x - s.a.X) * sn + (y - s.a.Y) * c;
        float e = std::hypot(lx / s.b.X, ly / s.b.Y);
        h.d = (e - 1) * std::min(s.b.X, s.b.Y);
        h.u = lx;
        h.v = ly;
        h.nx = lx / s.b.X, h.ny = ly / s.b.Y;
        break;
    }
    }
    return h;
}

// Paints one look into a canvas covering the box, near-white, shaded and
// streaked along its strands.
void PaintOverlay(paint::Canvas& canvas, const Overlay& o, float seed) {
    const float lx = -0.55f, ly = -0.83f;   // light from the upper left, as on the body
    canvas.Paint(0, 0, canvas.width, canvas.height, [&](float px, float py) -> RGBA {
        float x = BOX_LEFT + px / PX, y = BOX_TOP + py / PX;
        Hit best;
        const Shape* nearest = nullptr;
        for (const Shape& s : o.shapes) {
            Hit h = Measure(s, x, y);
            if (h.d < best.d)
                best = h, nearest = &s;
        }
        if (!nearest || best.d > 1.5f)
            return RGBA{};
        const std::string& grain = nearest->grain.empty() ? o.grain : nearest->grain;
        float tone, edge = best.d;
        if (grain == "curly") {
            float curl = paint::Noise(x * 1.3f, y * 1.3f, seed);
            edge += curl * 0.45f;
            tone = 0.8f + 0.2f * curl + 0.08f * paint::Noise(x * 3.1f, y * 3.1f, seed + 2);
        } else {
            float streak = paint::Fbm(best.u * 0.35f, best.v * 2.6f, seed, 3);
            edge += streak * 0.3f;
            tone = 0.8f + 0.22f * streak;
        }
        float alpha = paint::Clamp01(0.5f - edge * PX);
        if (grain == "stubble")
            alpha *= 0.55f + 0.35f * paint::Clamp01(0.5f + paint::Noise(x * 2.7f, y * 2.7f, seed + 5));
        alpha *= paint::Smooth(o.cut - 0.3f, o.cut + 0.3f, y);
        if (alpha <= 0)
            return RGBA{};
        float nl = std::hypot(best.nx, best.ny);
        float nx = nl > 0 ? best.nx / nl : 0, ny = nl > 0 ? best.ny / nl : 0;
        float light = 0.78f + 0.22f * -(nx * lx + ny * ly);
        float rim = paint::Smooth(-1.2f, 0.f, best.d);   // darker toward the outline
        float v = std::clamp(tone * light * (1 - 0.35f * rim), 0.f, 1.f);
        return RGBA{v, v * 0.98f, v * 0.96f, alpha};
    });
}

bool BuildOverlay(const BuildContext& ctx, const Looks& looks, const Overlay& o, float seed) {
    paint::Canvas canvas(int(BOX_W * PX), int(BOX_H * PX));
    PaintOverlay(canvas, o, seed);
    Textures::SheetRecord sheet;
    sheet.name = o.name;
    sheet.type = XTexture::TYPE_CLOTHES;
    sheet.cells.resize(1);
    XTexture::Cell& cell = sheet.cells[0];
    cell.present = true;
    cell.name = o.name;
    cell.srcRect = {0, 0, canvas.width, canvas.height};
    cell.origin = Vector2(-BOX_LEFT * PX, -BOX_TOP * PX);   // the head cell's pivot
    cell.flags = looks.head;                                 // worn over the head cell
    SheetCatalog().push_back(std::move(sheet));
    return WritePng(ctx, "gfx/" + o.name + ".png", canvas.ToImage());
}

// ---- eyes and mouths --------------------------------------------------------

constexpr int LID_HALF = 24, LID_SHUT = 25, MOUTH_FIRST = 32, MOUTHS = 5, IRIS_CELLS = 3;

// One eye-sheet cell: a square around `at` (pose pixels from the head's
// pivot) painted through fn(x, y) in pose pixels from `at`; its origin is the
// head's pivot moved by `shift` (sheet pixels) so that a draw that shifts the
// pivot back lands the feature where it belongs.
void EyeCell(paint::Canvas& canvas, Textures::SheetRecord& sheet, int idx, Vector2 at, Vector2 shift,
             const std::function<RGBA(float, float)>& fn) {
    int x0 = (idx % EYE_COLS) * EYE_CELL, y0 = (idx / EYE_COLS) * EYE_CELL;
    canvas.Paint(x0, y0, EYE_CELL, EYE_CELL, [&](float px, float py) {
        return fn((px - EYE_CELL / 2.f) / PX, (py - EYE_CELL / 2.f) / PX);
    });
    if (int(sheet.cells.size()) <= idx)
        sheet.cells.resize(idx + 1);
    XTexture::Cell& c = sheet.cells[idx];
    c.present = true;
    c.name = sheet.name + "_" + std::to_string(idx);
    c.srcRect = {x0, y0, EYE_CELL, EYE_CELL};
    c.origin = Vector2(x0 + EYE_CELL / 2.f - at.X * PX, y0 + EYE_CELL / 2.f - at.Y * PX) - shift;
    c.flags = -1;   // worn on no body cell
}

// The white of the eye painted by the rig: an almond around the eye's middle.
float Almond(float x, float y) { return std::hypot(x / 1.35f, y * 1.05f) / 1.3f; }   // 1 at its rim

bool BuildEyes(const BuildContext& ctx, const Looks& looks, const Tone& t) {
    paint::Canvas canvas(EYE_COLS * EYE_CELL, 6 * EYE_CELL);
    Textures::SheetRecord sheet;
    sheet.name = t.name;
    sheet.type = XTexture::TYPE_CLOTHES;
    const RGBA skin{t.tone[0], t.tone[1], t.tone[2], 1};
    const RGBA lash{0.08f, 0.05f, 0.04f, 1};

    // The iris, near-white so the eye colour tints it, with a dark pupil.
    const Vector2 glance[IRIS_CELLS] = {{-0.45f, 0}, {-0.55f, 0.35f}, {-0.3f, -0.35f}};
    for (int i = 0; i < IRIS_CELLS; ++i)
        EyeCell(canvas, sheet, i, looks.eye, {}, [&](float x, float y) {
            float inside = paint::Smooth(1.02f, 0.9f, Almond(x, y));
            float d = std::hypot(x - glance[i].X, y - glance[i].Y);
            float a = paint::Smooth(0.85f, 0.65f, d) * inside;
            if (a <= 0)
                return RGBA{};
            float v = d < 0.38f ? 0.06f : d > 0.62f ? 0.55f : 0.92f;
            if (std::hypot(x - glance[i].X + 0.2f, y - glance[i].Y + 0.22f) < 0.16f)
                v = 1;   // a glint
            return RGBA{v, v, v, a};
        });
    // Lids in the skin's tone with the lash line along their edge.
    for (int k : {LID_HALF, LID_SHUT})
        EyeCell(canvas, sheet, k, looks.eye, {}, [&](float x, float y) {
            float edge = k == LID_HALF ? -0.05f : 0.55f;   // the lid's lower edge
            float rim = Almond(x, y);
            float a = paint::Smooth(1.12f, 1.0f, rim) * paint::Smooth(edge + 0.25f, edge - 0.05f, y);
            if (a <= 0)
                return RGBA{};
            float shade = 0.82f + 0.12f * paint::Clamp01(-y);
            RGBA c{skin.r * shade, skin.g * shade, skin.b * shade, a};
            float line = std::fabs(y - edge + 0.1f);
            if (line < (t.lashes ? 0.4f : 0.25f))
                c = paint::Mix(c, lash, 0.85f);
            c.a = a;
            return c;
        });
    // Mouths, seen from the side: lips in a deeper shade of the tone.
    const RGBA lip{skin.r * 0.7f, skin.g * 0.5f, skin.b * 0.5f, 1};
    const RGBA dark{0.16f, 0.05f, 0.05f, 1}, teeth{0.92f, 0.9f, 0.82f, 1};
    Vector2 shift = CharDrawCosmetics::MouthShift(0);
    for (int m = 0; m < MOUTHS; ++m)
        EyeCell(canvas, sheet, MOUTH_FIRST + 3 * m, looks.mouth, shift, [&](float x, float y) {
            // Openings by mouth: flat, say, smile, oval, yell.
            static const float open[MOUTHS] = {0, 0.7f, 0, 1.2f, 1.9f};
            static const float wide[MOUTHS] = {1.1f, 0.95f, 1.15f, 0.85f, 1.2f};
            float cx = x, cy = y;
            if (m == 2)
                cy += 0.35f * (cx + 1.3f) * (cx + 1.3f) / 2.6f - 0.4f;   // the front corner turns up
            float ex = cx / wide[m];
            if (std::fabs(ex) > 1.15f)
                return RGBA{};
            if (open[m] <= 0) {
                float a = paint::Smooth(0.6f, 0.3f, std::fabs(cy)) * paint::Smooth(1.15f, 0.95f, std::fabs(ex));
                RGBA c = std::fabs(cy) < 0.22f ? dark : lip;
                c.a = a;
                return c;
            }
            float o = std::hypot(ex, cy / (open[m] * 0.5f + 0.35f));
            float a = paint::Smooth(1.1f, 0.9f, o);
            if (a <= 0)
                return RGBA{};
            float inner = std::hypot(ex * 1.25f, cy / (open[m] * 0.5f));
            RGBA c = inner < 0.95f ? dark : lip;
            if (m == 4 && inner < 0.95f && cy < -open[m] * 0.25f)
                c = teeth;
            c.a = a;
            return c;
        });
    SheetCatalog().push_back(std::move(sheet));
    return WritePng(ctx, "gfx/" + t.name + ".png", canvas.ToImage());
}

// ---- bodies -----------------------------------------------------------------

bool BuildBody(const BuildContext& ctx, const Looks& looks, const Textures::SheetRecord& skin, const Tone& t) {
    RigRepaint how;
    for (int cell : looks.skinCells)
        how.tint[cell] = {t.tone[0] / looks.baseTone[0], t.tone[1] / looks.baseTone[1], t.tone[2] / looks.baseTone[2]};
    how.slim = t.slim;
    how.lashes = t.lashes;
    if (!RepaintRigSheet(skin.name, t.name, how)) {
        ctx.Error("looks: the sheet \"" + skin.name + "\" has no rig cells to repaint");
        return false;
    }
    int w = 1, h = 1;
    for (const XTexture::Cell& c : skin.cells)
        if (c.present)
            w = std::max(w, c.srcRect.Right()), h = std::max(h, c.srcRect.Bottom());
    Image img(w, h);
    Textures::SheetRecord sheet = skin;
    sheet.name = t.name;
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        XTexture::Cell& c = sheet.cells[i];
        if (!c.present)
            continue;
        c.name = t.name + "_" + std::to_string(i);
        if (!PaintRigCell(t.name, int(i), img, c.srcRect.X, c.srcRect.Y, c.srcRect.Width, c.srcRect.Height)) {
            ctx.Error("looks: cell " + std::to_string(i) + " of \"" + skin.name + "\" is not a rig cell");
            return false;
        }
    }
    SheetCatalog().push_back(std::move(sheet));
    return WritePng(ctx, "gfx/" + t.name + ".png", img);
}

}  // namespace

bool BuildLooks(const BuildContext& ctx) {
    Looks looks;
    if (!Read(ctx, looks))
        return false;
    const Textures::SheetRecord* skin = nullptr;
    for (const Textures::SheetRecord& s : SheetCatalog())
        if (s.name == "skin")
            skin = &s;
    if (!skin) {
        ctx.Error("looks: the body sheet \"skin\" was not built");
        return false;
    }
    const Textures::SheetRecord base = *skin;   // the catalog grows below
    for (const Tone& t : looks.bodies)
        if (!BuildBody(ctx, looks, base, t))
            return false;
    for (const Tone& t : looks.eyes)
        if (!BuildEyes(ctx, looks, t))
            return false;
    float seed = 3;
    for (const Overlay& o : looks.overlays) {
        if (o.shapes.empty()) {
            ctx.Error("looks.txt:" + std::to_string(o.line) + ": sheet " + o.name + " has no shapes");
            return false;
        }
        if (!BuildOverlay(ctx, looks, o, seed += 1.7f))
            return false;
    }
    return true;
}
