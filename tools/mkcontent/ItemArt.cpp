// Item pictures: every item of the built item catalog gets a painted picture in
// cell `img` of its sheet `texture` ("gfx/" + texture), and armour worn in a
// second shape (the female flags) a second sheet texture + "2". Armour sheets
// also carry the pieces worn over the human body: one cell per covered body
// cell of the "skin" sheet, its flags naming that body cell. Shapes and
// colours come from content-src/art/itemart.txt. Reading the catalog back
// keeps the sheets in step with the item table whatever it holds.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <stb_image.h>

#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "world/character/HeldArt.h"
#include "mkcontent/Paint.h"
#include "mkcontent/Tool.h"
#include "core/RecordReader.h"
#include "gfx/XTexture.h"

namespace {

using paint::Canvas;
using paint::RGBA;

// Paints the sprite sheets of the items in the built loot catalog and records their cells.
// BuildItemArt reads the rule file and the catalog, groups the items into one job per sheet name,
// then lays out, paints and writes the sheets one after another. For an icon, a rule gives a shape
// name, MakeShape turns it into layers of signed distance functions, and PaintIcon shades them.
// The loot file must already be in the output folder; SheetCatalog() is shared state, searched for
// the body sheet and then extended with the new ones.
constexpr int CELL = 96;    // pixels per icon cell
constexpr int COLS = 8;     // cells per sheet row
// Limit for the cell index of an icon or an extra cell, so 255 is the highest accepted. Worn
// pieces and cloth are appended behind those cells and are not measured against it.
constexpr int MAX_CELLS = 256;

// Indexed by category number, so the order has to follow the LootCatalog constants. The words are
// also what a shape line must name as its CATEGORY. A new category needs its name here: a missing
// entry would be a null pointer, and building a std::string from that is undefined.
const char* const CATEGORY_NAMES[LootCatalog::TOTAL_CATEGORIES] = {
    "weapon", "shield", "armor", "ring", "consumable", "magic", "keys", "materials"};

// One "shape" line. The type stays text and is compared with std::to_string(d.type), so "07" does
// not match type 7. "*" works as a wildcard for type and word, but not for category, which must be
// equal.
struct ShapeRule {
    std::string category, type, word, shape;
};
// A colour that applies to items whose name contains the word.
struct Colour {
    std::string word;
    RGBA c;
};
// The lists keep the order of the rule file, and lookups stop at the first hit. A rule for a
// particular word therefore has to stand above a "*" rule of the same category and type, or it is
// never reached.
struct Rules {
    std::vector<ShapeRule> shapes;
    std::vector<Colour> tones, glows;
    std::vector<std::string> metals;   // armour words worn as plate rather than cloth
};

// Fills the rules line by line and stops at the first malformed line, reporting its number. Lines
// are split at white space, so a rule's word cannot contain a blank. Rules read before the error
// stay in the output argument; the caller gives up on false and does not use them.
bool ReadRules(const BuildContext& ctx, Rules& rules) {
    std::string path = ctx.sourceDir + "/art/itemart.txt";
    std::ifstream in(path);
    if (!in) {
        ctx.Error("cannot read " + path);
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Cuts off a comment. Without a '#', find returns npos and substr keeps the whole line; a
        // line that is only a comment leaves no words and is skipped below.
        std::istringstream s(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string x; s >> x;)
            w.push_back(x);
        if (w.empty())
            continue;
        // The word count is part of each test, so a known keyword with too few or too many fields
        // falls through to the error branch instead of being half read.
        if (w[0] == "shape" && w.size() == 5) {
            rules.shapes.push_back({w[1], w[2], w[3], w[4]});
        } else if (w[0] == "metal" && w.size() >= 2) {
            // Several "metal" lines add up, since the words are appended to those already there.
            rules.metals.insert(rules.metals.end(), w.begin() + 1, w.end());
        } else if ((w[0] == "tone" || w[0] == "glow") && w.size() == 5) {
            // The components go in as written, on the same 0 to 1 scale as the colours in
            // MatColour; alpha is fixed at 1 because coverage comes from the painters.
            Colour c{w[1], {std::strtof(w[2].c_str(), nullptr), std::strtof(w[3].c_str(), nullptr),
                            std::strtof(w[4].c_str(), nullptr), 1}};
            (w[0] == "tone" ? rules.tones : rules.glows).push_back(c);
        } else {
            ctx.Error("itemart.txt:" + std::to_string(lineNo) + ": expected \"shape CATEGORY TYPE WORD SHAPE\", "
                      "\"tone WORD R G B\", \"glow WORD R G B\" or \"metal WORD ...\"");
            return false;
        }
    }
    return true;
}

// Looks for the rule's word inside the item's name, case-sensitively, and takes the first match in
// file order. The pointer aims into the list, so the list must not change while it is in use. Null
// means that no rule applies, and the painter falls back to its default colours.
const Colour* FindColour(const std::vector<Colour>& list, const std::string& name) {
    for (const Colour& c : list)
        if (name.find(c.word) != std::string::npos)
            return &c;
    return nullptr;
}

// ---- signed distances in cell units: x right, y down, -1..1 ----

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Negative inside, zero on the edge, positive outside. hx and hy are half extents, and rounding
// does not enlarge the box: the sides are first drawn in by `round` and the final subtraction
// pushes them out again, so only the corners change.
float Box(float x, float y, float cx, float cy, float hx, float hy, float round = 0) {
    float dx = std::fabs(x - cx) - hx + round, dy = std::fabs(y - cy) - hy + round;
    // The first term measures points outside, the second points inside. With half extents 0.3 and
    // 0.2, a point 0.5 to the right of the centre gives 0.2, and the centre itself gives -0.2, the
    // distance to the nearer side.
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// A line of thickness 2r with round ends, made by taking the radius off the distance to the
// segment.
float Cap(float x, float y, float ax, float ay, float bx, float by, float r) {
    return paint::SegmentDistance(x, y, ax, ay, bx, by) - r;
}
// A segment whose radius runs from r0 at a to r1 at b.
float Taper(float x, float y, float ax, float ay, float bx, float by, float r0, float r1) {
    float vx = bx - ax, vy = by - ay;
    // Position of the nearest point on the axis, held to 0..1 so that points past an end measure
    // to that end. The two ends must differ: equal ones make the divisor zero.
    float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    // The radius is taken at that nearest point, which makes the value an approximation of the
    // true distance on steep tapers; the zero line still gives a smooth outline.
    return std::hypot(x - ax - vx * t, y - ay - vy * t) - paint::Mix(r0, r1, t);
}

// The material decides both the default colour in MatColour and the shading in PaintIcon: metal,
// gold and gems get a streak of sheen, wood its own grain, and GLOW a separate path with a halo
// and no dark rim.
enum Mat { METAL, WOOD, LEATHER, GOLD, GEM, GLOW, CLOTH, DARK, PAPER, CLAY };

// One part of a shape. The function is called for pixels long after MakeShape has returned, so its
// lambdas must hold what they use by value, never by reference to locals. The `main` flag has no
// effect on GEM and GLOW, which get their colour from MatColour.
struct Layer {
    std::function<float(float, float)> sdf;
    Mat mat;
    bool main = false;   // takes the item's tone
};

// Layers are painted in list order, so a later one covers an earlier one. A pivot of 0, 0 is the
// middle of the cell, and a positive oy lies below it.
struct Shape {
    std::vector<Layer> layers;
    float ox = 0, oy = 0;   // pivot in cell units (weapons: the grip)
};

// A leaf or petal: an ellipse of half-length `len` and half-width `w` along `angle`.
float Leaf(float x, float y, float cx, float cy, float angle, float len, float w) {
    // The point is moved to the leaf's centre and turned into its own axes: u runs along the leaf,
    // v across it. An angle of 1.5708, a quarter turn, stands the leaf upright.
    float dx = x - cx, dy = y - cy, c = std::cos(angle), s = std::sin(angle);
    float u = dx * c + dy * s, v = -dx * s + dy * c;
    // The scaled radius is 1 on the outline; subtracting 1 and multiplying by the smaller half
    // axis brings it near to cell units, so bevels and edges come out like those of other shapes.
    // For a leaf of 0.5 by 0.12 the centre gives -0.12.
    return (std::hypot(u / len, v / w) - 1) * std::min(len, w);
}

// The points of a quadratic curve from a through control point c to b.
Vector2 Bezier(Vector2 a, Vector2 c, Vector2 b, float t) {
    // The weights put the result on a at t = 0 and on b at t = 1; c merely pulls the curve towards
    // itself and is not on it in general.
    float u = 1 - t;
    return {u * u * a.X + 2 * u * t * c.X + t * t * b.X, u * u * a.Y + 2 * u * t * c.Y + t * t * b.Y};
}

// A stroke along that curve whose radius runs from r0 at a to r1 at b.
float CurveTaper(float x, float y, Vector2 a, Vector2 c, Vector2 b, float r0, float r1, int steps = 10) {
    // Starts as "far away", so that the first segment replaces it in the minimum. The curve is
    // approximated by `steps` straight tapers that share their end points and radii, which leaves
    // no gap at the joints. More steps give a rounder curve but cost time at every pixel.
    float d = 1e9f;
    Vector2 p = a;
    for (int i = 1; i <= steps; ++i) {
        float t0 = float(i - 1) / steps, t1 = float(i) / steps;
        Vector2 q = Bezier(a, c, b, t1);
        d = std::min(d, Taper(x, y, p.X, p.Y, q.X, q.Y, paint::Mix(r0, r1, t0), paint::Mix(r0, r1, t1)));
        p = q;
    }
    return d;
}

// A mark of a few strokes between the points of a 3 x 3 grid, chosen by the
// item's name: runes, spells and key bits tell their items apart by it.
float Sigil(float x, float y, uint32_t variant, float cx, float cy, float size, float width, int strokes) {
    float d = 1e9f;
    uint32_t h = variant;
    for (int i = 0; i < strokes; ++i) {
        // The state advances once per stroke and wraps as unsigned arithmetic does, so a name
        // gives the same mark on every build. The points are drawn from higher bits, since the low
        // bits of such a generator repeat after short periods.
        h = h * 1664525u + 1013904223u;
        int a = int((h >> 8) % 9u), b = int((h >> 16) % 9u);
        // Equal ends would draw a dot, so the second moves on by four places: a = b = 7 makes b =
        // 11 % 9 = 2.
        if (a == b) b = (b + 4) % 9;
        // Grid numbers 0 to 8 become column a % 3 and row a / 3, each shifted to -1..1. Point 5 is
        // column 2, row 1, which lies one `size` to the right of the centre at its height.
        float ax = cx + (a % 3 - 1) * size, ay = cy + (a / 3 - 1) * size;
        float bx = cx + (b % 3 - 1) * size, by = cy + (b / 3 - 1) * size;
        d = std::min(d, Cap(x, y, ax, ay, bx, by, width));
    }
    return d;
}

// Builds the layers for a shape name out of the rule file. Taking the minimum of distances joins
// forms, the maximum keeps their overlap, a negated distance cuts a form away, and std::fabs(d) -
// t leaves a band of thickness 2t along an outline. The variant changes rings, runes, orbs and
// keys; other shapes ignore it. A name that no branch knows ends as the shard in the last branch,
// without an error.
Shape MakeShape(const std::string& s, uint32_t variant = 0) {
    Shape sh;
    auto& L = sh.layers;
    if (s == "knife") {
        // A throwing knife: a leaf of a blade and a bound grip, no guard.
        L.push_back({[](float x, float y) { return Leaf(x, y, 0, -0.22f, 1.5708f, 0.5f, 0.12f); }, METAL, true});
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.3f, 0, 0.72f, 0.06f); }, LEATHER});
        for (float by : {0.38f, 0.52f, 0.66f})
            L.push_back({[=](float x, float y) { return Box(x, y, 0, by, 0.07f, 0.015f); }, DARK});
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0, 0.82f, 0.08f)) - 0.025f; }, METAL});
    } else if (s == "dagger" || s == "sword" || s == "greatsword" || s == "shortsword") {
        // The four blades share one construction and differ in these numbers. A plain "sword"
        // takes width 0.08, tip -0.94, guard 0.12 and grip 0.18; y grows downward, so the tip is
        // the smallest value and the weapon points up.
        float w = s == "dagger" ? 0.085f : s == "greatsword" ? 0.12f : s == "shortsword" ? 0.095f : 0.08f;
        float tip = s == "dagger" ? -0.6f : s == "shortsword" ? -0.74f : -0.94f;
        float guardY = s == "dagger" ? 0.25f : s == "greatsword" ? 0.2f : s == "shortsword" ? 0.2f : 0.12f;
        float grip = s == "greatsword" ? 0.28f : 0.18f;
        L.push_back({[=](float x, float y) { return Taper(x, y, 0, guardY, 0, tip, w, 0.01f); }, METAL, true});
        // A thin dark groove down the blade. For the plain sword its middle is at -0.36 and its
        // half length 1.06 * 0.36 = 0.38, so it ends short of both the tip and the guard.
        L.push_back({[=](float x, float y) { return Box(x, y, 0, (guardY + tip) / 2 + 0.05f, 0.012f, (guardY - tip) * 0.36f); }, DARK});
        L.push_back({[=](float x, float y) { return Box(x, y, 0, guardY + 0.02f, w * 3.6f, 0.04f, 0.02f); }, GOLD});
        // `grip` is a half length here. On the plain sword the handle runs from 0.18 to 0.54, and
        // the pommel at 0.58 overlaps its lower end.
        L.push_back({[=](float x, float y) { return Box(x, y, 0, guardY + 0.06f + grip, 0.045f, grip); }, LEATHER});
        L.push_back({[=](float x, float y) { return Circle(x, y, 0, guardY + 0.1f + grip * 2, 0.075f); }, GOLD});
        // The pivot is the middle of the handle, the same expression as the centre of the leather
        // box, 0.36 for the plain sword. Moving the handle without this line would make the hand
        // hold the wrong spot.
        sh.oy = guardY + 0.06f + grip;
    } else if (s == "axe" || s == "hammer" || s == "polearm" || s == "spear") {
        float top = s == "axe" || s == "hammer" ? -0.72f : -0.92f;
        L.push_back({[=](float x, float y) { return Cap(x, y, 0, 0.92f, 0, top, 0.042f); }, WOOD});
        if (s == "axe")
            L.push_back({[](float x, float y) {
                             // A disc, minus a smaller disc that hollows its sides towards the
                             // edge, cut off left of x = 0.02 so the blade stays on one side of
                             // the haft. At (0.2, -0.5) the three terms are -0.3, -0.12 and -0.18;
                             // the largest is below zero, so the point is blade.
                             return std::max({Circle(x, y, 0.05f, -0.5f, 0.45f), -Circle(x, y, 0.62f, -0.5f, 0.3f), 0.02f - x});
                         }, METAL, true});
        if (s == "hammer")
            L.push_back({[](float x, float y) { return Box(x, y, 0, -0.6f, 0.36f, 0.16f, 0.04f); }, METAL, true});
        if (s == "polearm") {
            L.push_back({[](float x, float y) { return Taper(x, y, 0, -0.55f, 0, -0.99f, 0.055f, 0.0f); }, METAL, true});
            L.push_back({[](float x, float y) {
                             return std::max({Circle(x, y, 0.1f, -0.55f, 0.32f), -Circle(x, y, 0.52f, -0.55f, 0.22f), 0.02f - x});
                         }, METAL, true});
            L.push_back({[](float x, float y) { return Taper(x, y, -0.02f, -0.55f, -0.3f, -0.72f, 0.05f, 0.01f); }, METAL, true});
        }
        if (s == "spear")
            L.push_back({[](float x, float y) { return Taper(x, y, 0, -0.5f, 0, -0.99f, 0.1f, 0.0f); }, METAL, true});
        L.push_back({[=](float x, float y) { return Box(x, y, 0, top + 0.22f, 0.06f, 0.04f); }, LEATHER});
        // The four hafted weapons share this pivot, low on the shaft, whatever their head.
        sh.oy = 0.55f;
    } else if (s == "bow") {
        L.push_back({[](float x, float y) { return Cap(x, y, 0.17f, -0.85f, 0.17f, 0.85f, 0.012f); }, CLOTH});
        // A band around a circle of radius 1 centred at x = 0.7, so the wood bulges left to x =
        // -0.3. The other two terms keep only the left arc between y = -0.86 and 0.86. Near y =
        // 0.85 that arc is at x = 0.17, exactly where the string above is drawn.
        L.push_back({[](float x, float y) { return std::max({std::fabs(Circle(x, y, 0.7f, 0, 1.0f)) - 0.045f, std::fabs(y) - 0.86f, x - 0.2f}); },
                     WOOD, true});
        L.push_back({[](float x, float y) { return Box(x, y, -0.3f, 0, 0.05f, 0.12f); }, LEATHER});
        // The pivot sits on the leather grip, at the leftmost point of the arc, and not in the
        // middle of the cell.
        sh.ox = -0.3f;
    } else if (s == "staff" || s == "wand") {
        float bottom = s == "staff" ? 0.95f : 0.6f, top = s == "staff" ? -0.68f : -0.45f;
        float r = s == "staff" ? 0.13f : 0.075f;
        L.push_back({[=](float x, float y) { return Cap(x, y, 0, bottom, 0, top, 0.038f); }, WOOD, true});
        // Centred by less than its radius above the shaft's end, so the stone overlaps the wood
        // and no gap opens.
        L.push_back({[=](float x, float y) { return Circle(x, y, 0, top - r * 0.8f, r); }, GEM});
        // Held at the middle of the shaft: 0.135 for a staff, 0.075 for a wand.
        sh.oy = (bottom + top) / 2;
    } else if (s == "whip") {
        L.push_back({[](float x, float y) {
                         float d = 1e9f;
                         float px = 0, py = 0.35f;
                         for (int i = 1; i <= 12; ++i) {
                             // The lash is followed in twelve short pieces from the top of the
                             // handle at y = 0.35 up to y = -0.9. Multiplying the sine by t makes
                             // the swing start at nothing, so the lash leaves the handle straight,
                             // and the radius shrinks from about 0.03 to 0.012.
                             float t = i / 12.0f;
                             float nx = 0.45f * std::sin(t * 5.0f) * t, ny = 0.35f - t * 1.25f;
                             d = std::min(d, Cap(x, y, px, py, nx, ny, 0.03f - 0.018f * t));
                             px = nx;
                             py = ny;
                         }
                         return d;
                     }, LEATHER, true});
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.85f, 0, 0.35f, 0.05f); }, WOOD});
        sh.oy = 0.6f;
    } else if (s == "lash") {
        // A short grip and three knotted thongs hanging from it.
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.85f, 0, 0.25f, 0.06f); }, WOOD});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.22f, 0.09f, 0.05f, 0.02f); }, GOLD});
        for (float a : {-0.5f, 0.0f, 0.5f}) {
            // Strand ends fan out by the angle a: 0 ends at (0, -0.8), 0.5 at about (0.34, -0.68).
            // The strand and its knot both copy this point, so they stay joined.
            Vector2 end{std::sin(a) * 0.7f, 0.2f - std::cos(a) * 1.0f};
            L.push_back({[=](float x, float y) { return CurveTaper(x, y, {0, 0.2f}, {a * 0.9f, -0.2f}, end, 0.035f, 0.02f); },
                         LEATHER, true});
            L.push_back({[=](float x, float y) { return Circle(x, y, end.X, end.Y, 0.05f); }, LEATHER, true});
        }
        sh.oy = 0.6f;
    } else if (s == "torch") {
        L.push_back({[](float x, float y) { return Taper(x, y, 0, 0.92f, 0, -0.3f, 0.04f, 0.065f); }, WOOD});
        L.push_back({[](float x, float y) { return Box(x, y, 0, -0.32f, 0.085f, 0.12f, 0.03f); }, LEATHER});
        L.push_back({[](float x, float y) {
                         // The tip's x depends on the pixel's own y, which bends the flame into a
                         // wave. Adding a little noise to a distance shifts the outline by that
                         // amount, here giving a ragged edge; other shapes below use the same
                         // trick for rough surfaces.
                         return Taper(x, y, 0, -0.45f, 0.04f * std::sin(y * 9), -0.95f, 0.17f, 0.0f) +
                                0.03f * paint::Noise(x * 8, y * 8, 3);
                     }, GLOW});
        sh.oy = 0.4f;
    } else if (s == "buckler") {
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0, 0.76f); }, METAL, true});
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0, 0, 0.7f)) - 0.05f; }, GOLD});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0, 0.2f); }, METAL});
    } else if (s == "heater") {
        auto body = [](float x, float y) {
            // Two large discs overlap in a form that ends in a point at about y = 0.6; the last
            // term cuts the top flat at y = -0.72.
            return std::max({Circle(x, y, -0.65f, -0.7f, 1.45f), Circle(x, y, 0.65f, -0.7f, 1.45f), -0.72f - y});
        };
        L.push_back({body, METAL, true});
        // Both terms are negative only where the body distance lies between -0.07 and 0, which is
        // a rim of that width just inside the shield's edge.
        L.push_back({[=](float x, float y) { return std::max(-body(x, y) - 0.07f, body(x, y)); }, GOLD});
        L.push_back({[](float x, float y) { return std::min(Box(x, y, 0, -0.1f, 0.06f, 0.45f), Box(x, y, 0, -0.25f, 0.35f, 0.06f)); }, GOLD});
    } else if (s == "tower") {
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0, 0.55f, 0.9f, 0.1f); }, WOOD, true});
        for (float by : {-0.6f, 0.0f, 0.6f})
            L.push_back({[=](float x, float y) { return Box(x, y, 0, by, 0.55f, 0.05f); }, METAL});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0, 0.16f); }, METAL});
    } else if (s == "helm") {
        L.push_back({[](float x, float y) { return std::max(Circle(x, y, 0, -0.02f, 0.64f), y - 0.55f); }, METAL, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.08f, 0.42f, 0.045f, 0.02f); }, DARK});
        // Comes after the dark eye slit on purpose: painted later, the nose guard crosses the slit
        // and divides it in two.
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.18f, 0.05f, 0.26f); }, METAL, true});
        L.push_back({[](float x, float y) { return Cap(x, y, 0, -0.62f, 0, 0.02f, 0.03f); }, GOLD});
    } else if (s == "cuirass") {
        L.push_back({[](float x, float y) {
                         // A rounded box with three discs taken out of it, one for the neck and
                         // one for each armhole.
                         return std::max({Box(x, y, 0, 0.05f, 0.58f, 0.75f, 0.22f), -Circle(x, y, 0, -0.82f, 0.3f),
                                          -Circle(x, y, -0.82f, -0.35f, 0.3f), -Circle(x, y, 0.82f, -0.35f, 0.3f)});
                     }, CLOTH, true});
        L.push_back({[](float x, float y) { return Cap(x, y, 0, -0.45f, 0, 0.45f, 0.012f); }, DARK});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.56f, 0.56f, 0.07f); }, LEATHER});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.56f, 0.08f, 0.08f, 0.02f); }, GOLD});
    } else if (s == "gloves") {
        L.push_back({[](float x, float y) {
                         float d = Box(x, y, 0, 0.15f, 0.32f, 0.36f, 0.14f);
                         // The same formula sets the place and the length of each finger. The
                         // inner ones at 0.075 reach y = -0.575, the outer ones at 0.22 end lower,
                         // at about -0.49, and the factor 1.1 spreads the tips.
                         for (float fx : {-0.22f, -0.075f, 0.075f, 0.22f})
                             d = std::min(d, Cap(x, y, fx, -0.1f, fx * 1.1f, -0.62f + std::fabs(fx) * 0.6f, 0.075f));
                         return std::min(d, Cap(x, y, 0.3f, 0.2f, 0.55f, -0.12f, 0.08f));
                     }, CLOTH, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.66f, 0.38f, 0.17f, 0.05f); }, LEATHER, true});
    } else if (s == "boots") {
        L.push_back({[](float x, float y) {
                         return std::min(Box(x, y, -0.12f, -0.2f, 0.3f, 0.55f, 0.08f), Box(x, y, 0.12f, 0.45f, 0.54f, 0.22f, 0.16f));
                     }, CLOTH, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0.12f, 0.7f, 0.56f, 0.06f, 0.03f); }, LEATHER});
        L.push_back({[](float x, float y) { return Box(x, y, -0.12f, -0.7f, 0.33f, 0.07f, 0.03f); }, LEATHER});
    } else if (s == "ring") {
        // A gold band, its stone in the ring's colour: round, square or a
        // lozenge, by the ring's name.
        const int cut = int(variant % 3u);
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0, 0.2f, 0.44f)) - 0.08f; }, GOLD});
        L.push_back({[](float x, float y) { return Box(x, y, 0, -0.3f, 0.22f, 0.1f, 0.04f); }, GOLD});
        L.push_back({[=](float x, float y) {
                         // The third cut is a weighted sum of the offsets, which draws a lozenge:
                         // it ends 0.22 / 0.9 = 0.24 to either side and 0.22 / 0.7 = 0.31 above
                         // and below its centre.
                         return cut == 0   ? Circle(x, y, 0, -0.42f, 0.25f)
                                : cut == 1 ? Box(x, y, 0, -0.42f, 0.22f, 0.2f, 0.04f)
                                           : (std::fabs(x) * 0.9f + std::fabs(y + 0.42f) * 0.7f - 0.22f);
                     }, GEM, true});
    } else if (s == "charm") {
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0, -0.42f, 0.16f)) - 0.04f; }, GOLD});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0.2f, 0.42f); }, METAL, true});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0.2f, 0.16f); }, GEM});
    } else if (s == "rune") {
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0, 0.46f, 0.62f, 0.26f) + 0.03f * paint::Noise(x * 5, y * 5, 7); },
                     CLOTH, true});
        // The stave, and marks by the rune's name.
        L.push_back({[=](float x, float y) {
                         return std::min(Cap(x, y, 0, -0.38f, 0, 0.38f, 0.035f), Sigil(x, y, variant, 0, 0, 0.26f, 0.035f, 3));
                     }, GLOW});
    } else if (s == "pouch") {
        L.push_back({[](float x, float y) { return std::min(Circle(x, y, 0, 0.22f, 0.56f), Taper(x, y, 0, -0.3f, 0, -0.72f, 0.18f, 0.28f)); },
                     LEATHER, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, -0.32f, 0.3f, 0.045f, 0.02f); }, GOLD});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0.25f, 0.12f); }, GEM});
    } else if (s == "triptych") {
        for (float cx : {-0.52f, 0.0f, 0.52f}) {
            // The middle panel is taller; its picture and its light are placed from the same h, so
            // they follow.
            float h = cx == 0 ? 0.7f : 0.55f;
            L.push_back({[=](float x, float y) { return Box(x, y, cx, 0.05f, 0.24f, h, 0.06f); }, GOLD, true});
            L.push_back({[=](float x, float y) { return Box(x, y, cx, 0.05f, 0.17f, h - 0.08f, 0.04f); }, CLOTH});
            L.push_back({[=](float x, float y) { return Circle(x, y, cx, -h * 0.45f, 0.08f); }, GLOW});
        }
    } else if (s == "flask") {
        auto glass = [](float x, float y) { return std::min(Circle(x, y, 0, 0.28f, 0.5f), Box(x, y, 0, -0.38f, 0.13f, 0.24f)); };
        L.push_back({glass, DARK});
        // The liquid is the glass drawn in by 0.05 and kept only below y = 0.05, which makes a
        // level surface. What the smaller form leaves uncovered of the dark layer shows as the
        // wall of the flask. The vial works the same way.
        L.push_back({[=](float x, float y) { return std::max(glass(x, y) + 0.05f, 0.05f - y); }, GEM, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, -0.66f, 0.16f, 0.08f, 0.03f); }, WOOD});
    } else if (s == "club") {
        // A knotted cudgel, thick at its head.
        L.push_back({[](float x, float y) {
                         return Taper(x, y, 0, 0.9f, 0.02f, -0.62f, 0.06f, 0.19f) + 0.025f * paint::Noise(x * 7, y * 7, 5);
                     }, WOOD, true});
        for (float ky : {-0.45f, -0.15f, 0.12f})
            L.push_back({[=](float x, float y) { return Circle(x, y, ky < -0.3f ? 0.13f : -0.1f, ky, 0.05f); }, DARK});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.62f, 0.08f, 0.14f, 0.02f); }, LEATHER});
        sh.oy = 0.55f;
    } else if (s == "mace" || s == "flanged") {
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.92f, 0, -0.45f, 0.045f); }, WOOD});
        if (s == "mace") {
            L.push_back({[](float x, float y) {
                             float d = Circle(x, y, 0, -0.6f, 0.24f);
                             for (int k = 0; k < 8; ++k) {
                                 // Steps of 0.785 are an eighth of a turn, which sets the eight
                                 // spikes evenly around the head. Their radius falls to zero at
                                 // the outer end.
                                 float a = k * 0.785f;
                                 d = std::min(d, Taper(x, y, 0.2f * std::cos(a), -0.6f + 0.2f * std::sin(a),
                                                       0.38f * std::cos(a), -0.6f + 0.38f * std::sin(a), 0.06f, 0.0f));
                             }
                             return d;
                         }, METAL, true});
        } else {
            L.push_back({[](float x, float y) { return Box(x, y, 0, -0.6f, 0.1f, 0.3f, 0.04f); }, METAL, true});
            for (float fx : {-1.0f, 1.0f})
                L.push_back({[=](float x, float y) {
                                 // A disc pushed outward to one side, with the half beyond the
                                 // middle removed: for fx = 1 the second term keeps x above 0, for
                                 // fx = -1 x below 0.
                                 return std::max(Circle(x, y, fx * 0.12f, -0.6f, 0.26f), -fx * x);
                             }, METAL, true});
            L.push_back({[](float x, float y) { return Cap(x, y, 0, -0.34f, 0, -0.86f, 0.015f); }, DARK});
        }
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.55f, 0.065f, 0.2f, 0.02f); }, LEATHER});
        sh.oy = 0.55f;
    } else if (s == "potmace") {
        // A cooking pot upside down on a stick.
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.92f, 0, -0.3f, 0.045f); }, WOOD});
        L.push_back({[](float x, float y) {
                         // The first part is the upper half of a disc, since y + 0.36 must be
                         // negative; the flat box under it is the rim of the upturned pot.
                         return std::min(std::max(Circle(x, y, 0, -0.36f, 0.36f), y + 0.36f), Box(x, y, 0, -0.36f, 0.44f, 0.05f, 0.02f));
                     }, METAL, true});
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0.44f, -0.5f, 0.09f)) - 0.025f; }, METAL});
        sh.oy = 0.55f;
    } else if (s == "pistol") {
        // A flintlock pistol, its muzzle up: barrel, lock and a curved grip.
        L.push_back({[](float x, float y) { return Cap(x, y, 0, -0.9f, 0, 0.05f, 0.075f); }, METAL, true});
        L.push_back({[](float x, float y) { return Circle(x, y, 0, -0.9f, 0.035f); }, DARK});
        L.push_back({[](float x, float y) { return CurveTaper(x, y, {0.02f, -0.2f}, {0.05f, 0.3f}, {0.32f, 0.8f}, 0.1f, 0.16f); }, WOOD});
        L.push_back({[](float x, float y) { return Box(x, y, -0.1f, 0.0f, 0.08f, 0.12f, 0.02f); }, GOLD});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.14f, -0.14f, -0.24f, -0.24f, 0.03f); }, METAL});
        // A ring with its left part removed, so that the trigger guard stands out on the side of
        // the grip.
        L.push_back({[](float x, float y) { return std::max(std::fabs(Circle(x, y, 0.16f, 0.22f, 0.12f)) - 0.02f, -x + 0.06f); }, METAL});
        sh.oy = 0.45f;
        // The grip curves to the right, so this pivot moves sideways as well as down, to stay on
        // the wood.
        sh.ox = 0.15f;
    } else if (s == "greataxe") {
        // A long haft with a blade on either side of its head.
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.95f, 0, -0.85f, 0.045f); }, WOOD});
        for (float side : {-1.0f, 1.0f})
            L.push_back({[=](float x, float y) {
                             // One blade formula serves both sides; with side = -1 the pixel is
                             // mirrored before it is measured.
                             float sx = side * x;
                             return std::max({Circle(sx, y, 0.06f, -0.52f, 0.48f), -Circle(sx, y, 0.72f, -0.52f, 0.32f), 0.03f - sx});
                         }, METAL, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.5f, 0.065f, 0.05f); }, LEATHER});
        sh.oy = 0.55f;
    } else if (s == "oar") {
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.95f, 0, -0.3f, 0.04f); }, WOOD, true});
        L.push_back({[](float x, float y) { return Leaf(x, y, 0, -0.6f, 1.5708f, 0.38f, 0.16f); }, WOOD, true});
        L.push_back({[](float x, float y) { return Cap(x, y, 0, -0.32f, 0, -0.9f, 0.012f); }, DARK});
        sh.oy = 0.55f;
    } else if (s == "pitchfork") {
        L.push_back({[](float x, float y) { return Cap(x, y, 0, 0.95f, 0, -0.35f, 0.04f); }, WOOD});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.22f, -0.38f, 0.22f, -0.38f, 0.035f); }, METAL, true});
        for (float tx : {-0.22f, 0.0f, 0.22f})
            L.push_back({[=](float x, float y) { return Taper(x, y, tx, -0.38f, tx * 1.1f, -0.95f, 0.035f, 0.008f); }, METAL, true});
        sh.oy = 0.55f;
    } else if (s == "bell") {
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, 0, -0.72f, 0.13f)) - 0.04f; }, METAL});
        L.push_back({[](float x, float y) {
                         return std::min({Taper(x, y, 0, -0.42f, 0, 0.38f, 0.24f, 0.5f), Circle(x, y, 0, -0.4f, 0.25f),
                                          Box(x, y, 0, 0.42f, 0.6f, 0.07f, 0.04f)});
                     }, GOLD, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.12f, 0.42f, 0.035f); }, DARK});
        L.push_back({[](float x, float y) { return Circle(x, y, 0.05f, 0.6f, 0.11f); }, METAL});
    } else if (s == "horn") {
        const Vector2 mouth{0.55f, -0.42f}, bend{-0.45f, -0.5f}, tip{-0.55f, 0.6f};
        L.push_back({[=](float x, float y) { return CurveTaper(x, y, mouth, bend, tip, 0.27f, 0.04f); }, LEATHER, true});
        for (float t : {0.22f, 0.55f}) {
            // Takes the centre of the ornament from the curve itself, so changing the bend keeps
            // the gold on the horn.
            Vector2 at = Bezier(mouth, bend, tip, t);
            L.push_back({[=](float x, float y) { return std::max(Circle(x, y, at.X, at.Y, 0.2f - 0.1f * t), -CurveTaper(x, y, mouth, bend, tip, 0.3f, 0.07f) - 0.5f); },
                         GOLD});
        }
        L.push_back({[=](float x, float y) { return Leaf(x, y, mouth.X + 0.03f, mouth.Y, 0.3f, 0.09f, 0.22f); }, DARK});
    } else if (s == "herb") {
        // A bunch of sprigs tied at their stems.
        for (float a : {-0.35f, 0.0f, 0.35f}) {
            // Tip of the sprig, fanned by the angle a. The upright one, a = 0, ends at (0, -0.7).
            float tx = std::sin(a) * 0.75f, ty = 0.35f - std::cos(a) * 1.05f;
            L.push_back({[=](float x, float y) { return Cap(x, y, 0, 0.82f, tx, ty, 0.025f); }, WOOD});
            for (float t : {0.35f, 0.6f, 0.85f})
                for (float side : {-1.0f, 1.0f}) {
                    // A point on the straight stem between its foot at (0, 0.82) and its tip. For
                    // the upright sprig t = 0.6 gives y = 0.82 - 1.52 * 0.6 = -0.09. The pair of
                    // leaves there turns 0.9 radians away from the stem to either side.
                    float px = tx * t, py = 0.82f + (ty - 0.82f) * t;
                    L.push_back({[=](float x, float y) { return Leaf(x, y, px + side * 0.1f, py, a - 1.5708f + side * 0.9f, 0.15f, 0.06f); },
                                 GEM, true});
                }
        }
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.6f, 0.08f, 0.05f, 0.02f); }, LEATHER});
    } else if (s == "cloth") {
        // A folded cloth with a tassel at one corner.
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.18f, 0.62f, 0.4f, 0.06f); }, CLOTH, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0.04f, -0.34f, 0.56f, 0.16f, 0.06f); }, CLOTH, true});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.5f, -0.16f, 0.58f, -0.16f, 0.014f); }, DARK});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.56f, 0.36f, 0.56f, 0.36f, 0.02f); }, GOLD});
        L.push_back({[](float x, float y) { return Taper(x, y, 0.6f, 0.56f, 0.72f, 0.86f, 0.05f, 0.09f); }, GOLD});
    } else if (s == "heart") {
        auto heart = [](float x, float y) {
            float lobes = std::min(Circle(x, y, -0.26f, -0.22f, 0.34f), Circle(x, y, 0.26f, -0.22f, 0.34f));
            // The lower part of the heart: two slanted edges that meet at (0, 0.68), cut off above
            // y = -0.1 where the lobes take over. The factors 0.82 and 0.57 form nearly a unit
            // vector, so this agrees in scale with the distances of the discs.
            float point = std::max(std::fabs(x) * 0.82f + (y - 0.68f) * 0.57f, -0.1f - y);
            return std::min(lobes, point);
        };
        L.push_back({heart, GEM, true});
        L.push_back({[](float x, float y) { return CurveTaper(x, y, {-0.3f, -0.3f}, {0.0f, 0.0f}, {0.1f, 0.45f}, 0.025f, 0.01f); }, DARK});
        L.push_back({[](float x, float y) { return Cap(x, y, 0.05f, -0.5f, 0.18f, -0.78f, 0.07f); }, GEM, true});
    } else if (s == "roll") {
        // A roll of bandage with its end unwound.
        L.push_back({[](float x, float y) { return Cap(x, y, 0.1f, 0.3f, 0.72f, 0.62f, 0.13f); }, CLOTH, true});
        L.push_back({[](float x, float y) { return Circle(x, y, -0.15f, -0.08f, 0.5f); }, CLOTH, true});
        L.push_back({[](float x, float y) { return std::fabs(Circle(x, y, -0.15f, -0.08f, 0.3f)) - 0.015f; }, DARK});
        L.push_back({[](float x, float y) { return Circle(x, y, -0.15f, -0.08f, 0.1f); }, DARK});
    } else if (s == "bomb") {
        L.push_back({[](float x, float y) { return Circle(x, y, -0.05f, 0.16f, 0.55f); }, METAL, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0.22f, -0.36f, 0.12f, 0.1f, 0.03f); }, METAL});
        L.push_back({[](float x, float y) { return CurveTaper(x, y, {0.24f, -0.44f}, {0.3f, -0.75f}, {0.6f, -0.72f}, 0.03f, 0.025f); }, WOOD});
        L.push_back({[](float x, float y) { return Circle(x, y, 0.64f, -0.74f, 0.1f); }, GLOW});
    } else if (s == "pot") {
        // A clay pot, its glazed band the colour of what it holds.
        auto body = [](float x, float y) {
            return std::min({Circle(x, y, 0, 0.22f, 0.56f), Box(x, y, 0, -0.38f, 0.27f, 0.16f), Box(x, y, 0, -0.54f, 0.36f, 0.06f, 0.03f)});
        };
        L.push_back({body, CLAY, true});
        // Limits the body to the stripe from y = 0.04 to 0.28, so the band follows the pot's
        // outline without a shape of its own.
        L.push_back({[=](float x, float y) { return std::max(body(x, y), std::fabs(y - 0.16f) - 0.12f); }, GEM});
        L.push_back({[](float x, float y) { return Leaf(x, y, 0, -0.6f, 0, 0.26f, 0.06f); }, DARK});
    } else if (s == "potato") {
        L.push_back({[](float x, float y) {
                         return Leaf(x, y, 0, 0.05f, 0.35f, 0.62f, 0.44f) + 0.05f * paint::Fbm(x * 3, y * 3, 9, 2);
                     }, CLAY, true});
        for (Vector2 e : {Vector2{-0.25f, -0.05f}, Vector2{0.2f, 0.25f}, Vector2{0.3f, -0.25f}})
            L.push_back({[=](float x, float y) { return Circle(x, y, e.X, e.Y, 0.04f); }, DARK});
    } else if (s == "wine") {
        // A tall bottle standing upright, a label on its belly.
        auto glass = [](float x, float y) {
            return std::min({Box(x, y, 0, 0.3f, 0.3f, 0.52f, 0.12f), Circle(x, y, 0, -0.16f, 0.3f), Box(x, y, 0, -0.52f, 0.1f, 0.28f)});
        };
        L.push_back({glass, DARK});
        // Painted over the dark glass but 0.04 smaller, which leaves a dark wall around the wine.
        L.push_back({[=](float x, float y) { return glass(x, y) + 0.04f; }, GEM, true});
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.32f, 0.24f, 0.17f, 0.02f); }, PAPER});
        L.push_back({[](float x, float y) { return Box(x, y, 0, -0.82f, 0.09f, 0.07f, 0.02f); }, WOOD});
    } else if (s == "vial") {
        auto glass = [](float x, float y) { return Cap(x, y, -0.12f, -0.55f, 0.12f, 0.62f, 0.17f); };
        L.push_back({glass, DARK});
        L.push_back({[=](float x, float y) { return std::max(glass(x, y) + 0.045f, -0.05f - y); }, GEM, true});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.15f, -0.72f, -0.11f, -0.55f, 0.13f); }, WOOD});
    } else if (s == "resin") {
        // A lump of resin on a little dish.
        L.push_back({[](float x, float y) { return Leaf(x, y, 0, 0.55f, 0, 0.7f, 0.16f); }, LEATHER});
        L.push_back({[](float x, float y) {
                         return std::min({Circle(x, y, -0.18f, 0.22f, 0.32f), Circle(x, y, 0.2f, 0.18f, 0.3f), Circle(x, y, 0.02f, -0.12f, 0.3f)}) +
                                0.04f * paint::Fbm(x * 4, y * 4, 13, 2);
                     }, GEM, true});
    } else if (s == "incense") {
        // Sticks of incense in a bowl, their smoke curling up.
        L.push_back({[](float x, float y) { return std::max(Circle(x, y, 0, 0.38f, 0.46f), 0.38f - y); }, GOLD, true});
        for (float a : {-0.3f, 0.0f, 0.3f})
            L.push_back({[=](float x, float y) { return Cap(x, y, a * 0.3f, 0.4f, a * 1.2f, -0.2f, 0.025f); }, WOOD});
        L.push_back({[](float x, float y) { return CurveTaper(x, y, {0.0f, -0.25f}, {0.4f, -0.55f}, {-0.1f, -0.9f}, 0.03f, 0.07f); }, GLOW});
    } else if (s == "pearl") {
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0.05f, 0.5f); }, GEM, true});
        L.push_back({[](float x, float y) { return Circle(x, y, -0.17f, -0.14f, 0.1f); }, PAPER});
    } else if (s == "statuette" || s == "statuette_sword" || s == "statuette_staff" || s == "idol") {
        // A small figure on a plinth, with what its keeper carries.
        bool idol = s == "idol";
        L.push_back({[](float x, float y) { return Box(x, y, 0, 0.7f, 0.44f, 0.13f, 0.03f); }, idol ? GOLD : DARK});
        L.push_back({[](float x, float y) {
                         return std::min({Circle(x, y, 0, -0.5f, 0.17f), Taper(x, y, 0, -0.32f, 0, 0.56f, 0.16f, 0.32f)});
                     }, idol ? GEM : CLOTH, true});
        if (s == "statuette_sword")
            L.push_back({[](float x, float y) { return Taper(x, y, 0.28f, 0.1f, 0.5f, -0.75f, 0.05f, 0.01f); }, METAL});
        if (s == "statuette_staff") {
            L.push_back({[](float x, float y) { return Cap(x, y, 0.38f, 0.6f, 0.38f, -0.6f, 0.03f); }, WOOD});
            L.push_back({[](float x, float y) { return Circle(x, y, 0.38f, -0.7f, 0.1f); }, GLOW});
        }
        if (idol)
            L.push_back({[](float x, float y) { return Taper(x, y, 0, -0.66f, 0.03f * std::sin(y * 9), -0.98f, 0.1f, 0.0f); }, GLOW});
    } else if (s == "ingot" || s == "bar") {
        // Cast metal, narrower at the top than at its foot.
        float hw = s == "bar" ? 0.8f : 0.6f, hh = s == "bar" ? 0.2f : 0.32f;
        // The second term slants the sides: the allowed half width is hw at the foot and hw - hh
        // at the top. An ingot narrows from 0.6 to 0.28, a bar from 0.8 to 0.6.
        L.push_back({[=](float x, float y) { return std::max(Box(x, y, 0, 0.1f, hw, hh, 0.03f), std::fabs(x) - hw - (y - 0.1f - hh) * 0.5f); },
                     GEM, true});
        L.push_back({[=](float x, float y) { return Cap(x, y, -hw * 0.7f, 0.1f - hh * 0.4f, hw * 0.7f, 0.1f - hh * 0.4f, 0.02f); }, PAPER});
    } else if (s == "coins") {
        // A stack of coins bound with a cord.
        for (int k = 0; k < 4; ++k) {
            // Runs from the lowest coin at y = 0.55 up to -0.11, so each one covers the back of
            // the coin under it. The sideways step alternates between -0.03 and 0.03 to keep the
            // stack uneven.
            float cy = 0.55f - k * 0.22f, cx = (k % 2) * 0.06f - 0.03f;
            L.push_back({[=](float x, float y) { return Leaf(x, y, cx, cy, 0, 0.5f, 0.16f); }, GOLD, true});
            L.push_back({[=](float x, float y) { return std::fabs(Leaf(x, y, cx, cy, 0, 0.34f, 0.09f)) - 0.012f; }, DARK});
        }
        L.push_back({[](float x, float y) { return Cap(x, y, 0.46f, 0.6f, 0.46f, -0.2f, 0.03f); }, LEATHER});
    } else if (s == "bolt") {
        // A crossbow bolt: short and thick, with a square head and leather flights.
        L.push_back({[](float x, float y) { return Cap(x, y, -0.55f, 0.55f, 0.4f, -0.4f, 0.04f); }, WOOD});
        L.push_back({[](float x, float y) { return Box(x - 0.5f, y + 0.5f, 0, 0, 0.1f, 0.1f, 0.02f); }, METAL, true});
        L.push_back({[](float x, float y) {
                         return std::min(Taper(x, y, -0.35f, 0.35f, -0.62f, 0.44f, 0.03f, 0.08f),
                                         Taper(x, y, -0.35f, 0.35f, -0.44f, 0.62f, 0.03f, 0.08f));
                     }, LEATHER});
    } else if (s == "bottle") {
        // A bottle lying aslant, a rolled message inside and a cork in its neck.
        auto glass = [](float x, float y) {
            return std::min(Cap(x, y, -0.42f, 0.42f, 0.12f, -0.12f, 0.32f), Cap(x, y, 0.12f, -0.12f, 0.56f, -0.56f, 0.11f));
        };
        L.push_back({glass, DARK});
        L.push_back({[=](float x, float y) { return glass(x, y) + 0.04f; }, GEM, true});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.36f, 0.36f, 0.06f, -0.06f, 0.13f); }, PAPER});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.33f, 0.2f, 0.02f, -0.15f, 0.015f); }, DARK});
        L.push_back({[](float x, float y) { return Cap(x, y, 0.58f, -0.58f, 0.7f, -0.7f, 0.1f); }, WOOD});
    } else if (s == "shot") {
        // A paper cartridge twisted shut at its tail, the lead ball at its head,
        // and a spare ball beside it.
        L.push_back({[](float x, float y) { return Cap(x, y, -0.3f, 0.42f, 0.1f, -0.12f, 0.2f); }, PAPER});
        L.push_back({[](float x, float y) { return Taper(x, y, -0.32f, 0.45f, -0.52f, 0.78f, 0.12f, 0.04f); }, PAPER});
        L.push_back({[](float x, float y) { return Box(x, y, -0.21f, 0.3f, 0.2f, 0.025f); }, LEATHER});
        L.push_back({[](float x, float y) { return Circle(x, y, 0.26f, -0.34f, 0.27f); }, METAL, true});
        L.push_back({[](float x, float y) { return Circle(x, y, 0.5f, 0.38f, 0.17f); }, METAL, true});
    } else if (s == "arrow") {
        L.push_back({[](float x, float y) { return Cap(x, y, -0.7f, 0.7f, 0.55f, -0.55f, 0.025f); }, WOOD});
        L.push_back({[](float x, float y) { return Taper(x, y, 0.5f, -0.5f, 0.82f, -0.82f, 0.1f, 0.0f); }, METAL, true});
        L.push_back({[](float x, float y) {
                         return std::min(Taper(x, y, -0.45f, 0.45f, -0.75f, 0.58f, 0.02f, 0.06f),
                                         Taper(x, y, -0.45f, 0.45f, -0.58f, 0.75f, 0.02f, 0.06f));
                     }, CLOTH});
    } else if (s == "orb") {
        // A glowing orb; a spell's bears a sigil of its own, dark on the light.
        L.push_back({[](float x, float y) { return Circle(x, y, 0, 0, 0.5f) + 0.04f * paint::Fbm(x * 4, y * 4, 11, 2); }, GLOW});
        // Variant 0 stands for an orb without a name. NameVariant sets the lowest bit of its
        // result, so an orb made for an item gets a sigil.
        if (variant)
            L.push_back({[=](float x, float y) { return Sigil(x, y, variant, 0, 0, 0.3f, 0.045f, 4); }, DARK});
        else
            L.push_back({[](float x, float y) { return Circle(x, y, -0.15f, -0.15f, 0.14f); }, GEM});
    } else if (s == "key") {
        // The bow round, square or trefoil and the bit's teeth, by the key's name.
        const int bow = int(variant % 3u), teeth = int((variant >> 4) % 4u);
        L.push_back({[=](float x, float y) {
                         float b = bow == 0   ? std::fabs(Circle(x, y, 0, -0.52f, 0.24f)) - 0.075f
                                   : bow == 1 ? std::fabs(Box(x, y, 0, -0.52f, 0.24f, 0.24f, 0.04f)) - 0.07f
                                              : std::min({std::fabs(Circle(x, y, 0, -0.7f, 0.13f)) - 0.06f,
                                                          std::fabs(Circle(x, y, -0.19f, -0.45f, 0.13f)) - 0.06f,
                                                          std::fabs(Circle(x, y, 0.19f, -0.45f, 0.13f)) - 0.06f});
                         float d = std::min(b, Cap(x, y, 0, -0.25f, 0, 0.78f, 0.065f));
                         // The bound is inclusive: teeth = 0 still cuts one tooth, and 3 cuts
                         // four. They climb the shaft by 0.16 each. Odd ones are longer, reaching
                         // x = 0.26 instead of 0.18, while both kinds start at x = 0.02 inside the
                         // shaft.
                         for (int k = 0; k <= teeth; ++k)
                             d = std::min(d, Box(x, y, 0.1f + 0.04f * (k % 2), 0.74f - 0.16f * k, 0.08f + 0.04f * (k % 2), 0.05f));
                         return d;
                     }, GOLD, true});
    } else {   // shard
        L.push_back({[](float x, float y) {
                         // Two lozenges joined, the large one reaching 0.72 / 1.7 = 0.42 to the
                         // sides and 0.72 / 0.85 = 0.85 up and down, with a smaller splinter at
                         // its right.
                         return std::min(std::fabs(x) * 1.7f + std::fabs(y + 0.05f) * 0.85f - 0.72f,
                                         std::fabs(x - 0.42f) * 2.2f + std::fabs(y - 0.35f) * 1.2f - 0.42f);
                     }, GEM, true});
        L.push_back({[](float x, float y) { return Cap(x, y, -0.05f, -0.55f, 0.05f, 0.5f, 0.012f); }, DARK});
    }
    return sh;
}

// Gives a material its colour. Tone and glow may both be null, and are looked at for GEM and GLOW
// alone; the tone of other main parts is applied in PaintIcon before this is called.
RGBA MatColour(Mat m, const RGBA* tone, const RGBA* glow) {
    switch (m) {
    case METAL: return {0.55f, 0.57f, 0.61f, 1};
    case WOOD: return {0.36f, 0.24f, 0.14f, 1};
    case LEATHER: return {0.27f, 0.17f, 0.10f, 1};
    case GOLD: return {0.74f, 0.57f, 0.26f, 1};
    // A gem prefers the glow over the tone, so an item whose name matches a rule of both kinds
    // shows its stone in the glow colour. With neither it is red.
    case GEM: return glow ? *glow : tone ? *tone : RGBA{0.65f, 0.10f, 0.14f, 1};
    case GLOW: return glow ? *glow : RGBA{1.0f, 0.6f, 0.2f, 1};
    case CLOTH: return {0.42f, 0.40f, 0.38f, 1};
    case DARK: return {0.06f, 0.05f, 0.05f, 1};
    case PAPER: return {0.86f, 0.79f, 0.62f, 1};
    case CLAY: return {0.58f, 0.36f, 0.22f, 1};
    }
    return {};
}

// Paints one icon into the cell at (x0, y0): a dark rim around the union of
// the layers, then each layer shaded with a bevel, light from the upper left
// and painterly noise; glowing layers get a soft halo.
void PaintIcon(Canvas& c, int x0, int y0, const Shape& sh, const RGBA* tone, const RGBA* glow, float seed,
               int size = CELL) {
    // Coordinates are measured from the middle of the cell, in halves of its size, so the same
    // shape can be drawn at any size. px is the width of one pixel on that scale and softens the
    // edges by about a pixel.
    const float half = size / 2.0f, px = 1.0f / half;
    c.Paint(x0, y0, size, size, [&](float lx, float ly) {
        // The factor 1.08 leaves a margin: the cell's border lies at 1.08, so a shape that reaches
        // 1 keeps clear of it. BuildItemArt divides by the same number when it places pivots, and
        // the two must change together.
        float x = (lx - half) / half * 1.08f, y = (ly - half) / half * 1.08f;
        float u = 1e9f;
        // Glowing layers are left out so that no dark rim is drawn around light. If a shape had
        // nothing else, u would stay huge and the rim fully transparent.
        for (const Layer& l : sh.layers)
            if (l.mat != GLOW)
                u = std::min(u, l.sdf(x, y));
        // The edges are given high first, so the result falls as the distance grows. The rim
        // reaches 0.05 past the outline and is slightly see-through.
        float a = paint::Smooth(0.05f + px, 0.05f - px, u) * 0.85f;
        return RGBA{0.03f, 0.02f, 0.02f, a};
    });
    for (const Layer& l : sh.layers) {
        // The tone replaces the material's own colour on main parts. GEM and GLOW go through
        // MatColour even then, because there the glow has to win over the tone.
        RGBA base = l.main && tone && l.mat != GEM && l.mat != GLOW ? *tone : MatColour(l.mat, tone, glow);
        c.Paint(x0, y0, size, size, [&](float lx, float ly) {
            float x = (lx - half) / half * 1.08f, y = (ly - half) / half * 1.08f;
            float d = l.sdf(x, y);
            if (l.mat == GLOW) {
                float core = paint::Smooth(px, -px, d);
                // The halo begins at the outline with 0.45 and fades out at a distance of 0.3;
                // halfway, at 0.15, it is 0.225. The comparison counts as 0 or 1 and switches it
                // off inside, where the core covers.
                float halo = paint::Clamp01(1 - d / 0.3f) * 0.45f * (d > 0);
                // Depth inside the flame, full at 1/6 of a unit, which turns the colour towards a
                // pale yellow in the middle.
                float hot = paint::Clamp01(-d * 6);
                RGBA g = paint::Mix(base, RGBA{1, 0.95f, 0.8f, 1}, hot * 0.6f);
                g.a = std::max(core, halo);
                return g;
            }
            float a = paint::Smooth(px, -px, d);
            if (a <= 0)
                return RGBA{};
            // Rises from 0 at the edge to 1 at a depth of 1/9 unit, about five pixels in an icon
            // of 96. Light and sheen are multiplied by it, so edges stay dark and the part looks
            // rounded.
            float bevel = paint::Clamp01(-d * 9);
            // x + y is smallest at the upper left, which is therefore brightest. Deep inside a
            // part the centre of the cell gets 0.55 + 0.45 * 0.6 = 0.82, and the point (-0.4,
            // -0.4) gets the full 1.0.
            float light = 0.55f + 0.45f * bevel * paint::Clamp01(0.6f - 0.5f * (x + y));
            // Wood noise changes eight times faster down the cell than across it, which draws it
            // out into streaks; other materials get even blotches.
            float grain = l.mat == WOOD ? paint::Fbm(x * 3, y * 24, seed, 3) : paint::Fbm(x * 7, y * 7, seed, 4);
            light += grain * (l.mat == METAL || l.mat == GOLD ? 0.1f : 0.18f);
            if (l.mat == METAL || l.mat == GOLD || l.mat == GEM)
                light += 0.35f * paint::Smooth(0.07f, 0.0f, std::fabs(x * 0.8f + y * 0.3f + 0.12f)) * bevel;
            light *= 1 - 0.35f * paint::Smooth(0.0f, 0.9f, y + 0.3f);   // darker toward the bottom
            RGBA lit{base.r * light, base.g * light, base.b * light, a};
            // An enchanted metal part smoulders along its edges in the item's glow.
            if (glow && l.main && l.mat == METAL) {
                // Strongest on the outline and gone at a depth of 0.06, with noise to break it up.
                float ember = paint::Smooth(-0.06f, 0.0f, d) * (0.6f + 0.4f * paint::Fbm(x * 6, y * 6, seed + 3, 3));
                lit = paint::Mix(lit, *glow, paint::Clamp01(ember));
                // Coverage is put back after the mix, so the glow colour's own alpha cannot change
                // the outline.
                lit.a = a;
            }
            return lit;
        });
    }
}


// ---- clothing: pieces worn over the body cells of the human sheet ----

// The human body sheet as the character step drew it: its picture and cells.
struct Body {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::optional<Textures::SheetRecord> sheet;   // a copy: the catalog grows as sheets are added
    // Returns 0 outside the picture, so the painter can look beyond the border without checks. The
    // cast to size_t makes the index arithmetic wide enough for large pictures.
    float Alpha(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : rgba[(size_t(y) * w + x) * 4 + 3] / 255.0f;
    }
};

// Needs both the catalog record of the sheet named "skin" and its picture in the output folder, so
// the character step has to come first. On false the record may already be set while the pixels
// are missing; callers must go by the result, not by `sheet`.
bool LoadBody(const BuildContext& ctx, Body& body) {
    for (const Textures::SheetRecord& s : SheetCatalog())
        if (s.name == "skin")
            body.sheet = s;
    if (!body.sheet)
        return false;
    int comp = 0;
    std::string path = ctx.outDir + "/gfx/skin.png";
    // The last argument asks for four channels whatever the file holds, which is what Alpha counts
    // on; comp receives the file's own count and is not used.
    stbi_uc* px = stbi_load(path.c_str(), &body.w, &body.h, &comp, 4);
    if (!px)
        return false;
    // Copied into the vector so the loader's buffer can be released at once.
    body.rgba.assign(px, px + size_t(body.w) * body.h * 4);
    stbi_image_free(px);
    return true;
}

// Which bones of the human rig an armour type covers, and the span of each
// bone's cell covered (fractions of its height from the joint end at the top).
struct Cover {
    // The bone's name as the rig source spells it; it is the key for the lookup in RigBoneCells.
    // `part` stays -1 until that lookup has succeeded.
    const char* bone;
    float from, to;
    int part = -1;   // the bone's body cell, from the rig source
};
// Names the bones for one armour type; other types give an empty list and so no worn pieces. Body
// armour covers the upper half of the arms, while gloves take the forearm from 0.55 down and boots
// the shin from 0.4 down, as cuffs.
std::vector<Cover> Covers(int armorType) {
    switch (armorType) {
    case LootDef::ARMOR_TYPE_HELM: return {{"head", 0.0f, 0.5f}};
    case LootDef::ARMOR_TYPE_ARMOR:
        return {{"torso", 0, 1}, {"pelvis", 0, 1}, {"nearArm", 0, 0.5f}, {"farArm", 0, 0.5f}};
    case LootDef::ARMOR_TYPE_GLOVES:
        return {{"nearHand", 0, 1}, {"farHand", 0, 1}, {"nearFore", 0.55f, 1}, {"farFore", 0.55f, 1}};
    case LootDef::ARMOR_TYPE_BOOTS:
        return {{"nearFoot", 0, 1}, {"farFoot", 0, 1}, {"nearShin", 0.4f, 1}, {"farShin", 0.4f, 1}};
    }
    return {};
}

// The body cell of each bone of the human rig ("bone NAME CELL ..." lines of
// its definition source), so the pieces follow the rig's numbering.
std::map<std::string, int> RigBoneCells(const BuildContext& ctx) {
    std::map<std::string, int> cells;
    std::ifstream in(ctx.sourceDir + "/chardefs/skin.def");
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line.substr(0, line.find('#')));
        std::string word, name, idx;
        // The checks stand in front of std::stoi because it throws on text without digits and on
        // overflow. "bone head 12" is stored as 12; "-1" or a number of four digits is passed
        // over.
        if (s >> word >> name >> idx && word == "bone" && !idx.empty() &&
            idx.find_first_not_of("0123456789") == std::string::npos && idx.size() < 4)
            cells[name] = std::stoi(idx);
    }
    return cells;
}

constexpr int GROW = 2;   // pixels a piece reaches beyond the body

// Paints the piece of one body cell into (x0, y0) of the canvas: the body's
// outline grown a little, cut to the covered span, plate bands or cloth
// weave, lit from the upper left with a dark rim.
void PaintPiece(Canvas& c, int x0, int y0, const Body& body, const Rectangle& r, const Cover& cover, RGBA tone,
                bool metal, float seed) {
    // The piece is larger than the body cell by GROW on each side. BuildItemArt reserves the same
    // size and shifts the pivot by the same amount, so the three places have to agree.
    const int w = r.Width + 2 * GROW, h = r.Height + 2 * GROW;
    c.Paint(x0, y0, w, h, [&](float lx, float ly) {
        // Goes from a pixel of the piece back to the body sheet; the piece's pixel (GROW, GROW) is
        // the top left corner of the body cell.
        int bx = r.X + int(lx) - GROW, by = r.Y + int(ly) - GROW;
        // Largest and smallest alpha in the 5 by 5 pixels around the point. The largest spreads
        // the outline two pixels outward; the smallest is 1 only where the body is solid all
        // around, and so marks the inside.
        float grown = 0, core = 1;
        for (int dy = -GROW; dy <= GROW; ++dy)
            for (int dx = -GROW; dx <= GROW; ++dx) {
                // Pixels beyond the cell count as empty, otherwise the neighbouring body parts on
                // the sheet would grow into this piece.
                bool inCell = bx + dx >= r.X && by + dy >= r.Y && bx + dx < r.X + r.Width && by + dy < r.Y + r.Height;
                float a = inCell ? body.Alpha(bx + dx, by + dy) : 0.0f;
                grown = std::max(grown, a);
                core = std::min(core, a);
            }
        float v = (ly - GROW) / float(r.Height);
        // Cuts the piece to its span with soft ends: a span from 0.55 fades in between 0.52 and
        // 0.58 of the cell's height. A span that runs to 1 gets no lower fade, so the grown pixels
        // under the body's end stay solid.
        float span = paint::Smooth(cover.from - 0.03f, cover.from + 0.03f, v) *
                     (cover.to >= 1 ? 1.0f : paint::Smooth(cover.to + 0.03f, cover.to - 0.03f, v));
        float a = grown * span;
        if (a <= 0)
            return RGBA{};
        float light = 0.62f + 0.3f * core * paint::Clamp01(1.2f - (lx / w + ly / h));
        if (metal) {
            light += 0.08f * paint::Fbm(lx * 0.2f, ly * 0.2f, seed, 3);
            // Position within a band of 13 pixels, shifted by the seed so that pieces do not line
            // up. The first 1.6 pixels are a dark groove, the next up to 3 a bright lip, and the
            // rest is plain plate.
            float band = std::fmod(ly + seed * 3, 13.0f);
            light *= band < 1.6f ? 0.6f : band < 3.0f ? 1.25f : 1.0f;
        } else {
            // The noise changes about four times faster across than down, which reads as hanging
            // threads.
            light += 0.16f * paint::Fbm(lx * 0.5f, ly * 0.12f, seed, 3);
        }
        light *= 0.55f + 0.45f * core;   // the rim, where the piece outgrows the body
        return RGBA{tone.r * light, tone.g * light, tone.b * light, a};
    });
}

// ---- cloth: capes, scarves, coats, surcoats and robes ----

// Sprite flags of the cloth cells on an armour sheet.
constexpr int CLOTH_ROBE = 50, CLOTH_BACK = 59, CLOTH_DETAIL_1 = 60, CLOTH_FRONT = 63, CLOTH_SURCOAT_BACK = 64;

// Describes one cloth cell before it has a place on the sheet: its size in pixels and how it is
// shaded. A shade above 1 brightens.
struct ClothCell {
    int flags = 0;
    int w = 0, h = 0;
    float shade = 1;       // the back face is darker than the front
    bool detail = false;   // a small emblem along the middle of the cloth
};

// Lists the cloth cells that go with a sheet's armour. It accepts null, which is what a sheet
// without armour passes, and returns an empty list. The flags are compared as whole values, not
// tested as bits, so each combination needs to be listed by name.
std::vector<ClothCell> ClothCells(const LootDef* d) {
    std::vector<ClothCell> out;
    if (!d)
        return out;
    const int f = d->flags;
    if (d->type == LootDef::ARMOR_TYPE_BOOTS) {
        if (f == LootDef::ARMOR_FLAGS_ROBES || f == LootDef::ARMOR_FLAGS_ROBES_FEM2)
            out.push_back({CLOTH_ROBE, 64, 128, 0.9f, false});
        return out;
    }
    if (d->type != LootDef::ARMOR_TYPE_ARMOR)
        return out;
    bool cape = f == LootDef::ARMOR_FLAGS_CAPE || f == LootDef::ARMOR_FLAGS_CAPE_FEM2 || f == LootDef::ARMOR_FLAGS_CAPE_SURCOAT ||
                f == LootDef::ARMOR_FLAGS_CAPE_SURCOAT_FEM2;
    bool scarf = f == LootDef::ARMOR_FLAGS_SCARF || f == LootDef::ARMOR_FLAGS_SCARF_FEM2;
    bool coat = f == LootDef::ARMOR_FLAGS_COAT || f == LootDef::ARMOR_FLAGS_COAT_FEM2 || f == LootDef::ARMOR_FLAGS_COAT_SURCOAT ||
                f == LootDef::ARMOR_FLAGS_COAT_SURCOAT_FEM2;
    bool surcoat = f == LootDef::ARMOR_FLAGS_CAPE_SURCOAT || f == LootDef::ARMOR_FLAGS_CAPE_SURCOAT_FEM2 ||
                   f == LootDef::ARMOR_FLAGS_COAT_SURCOAT || f == LootDef::ARMOR_FLAGS_COAT_SURCOAT_FEM2;
    // Surcoat need not be tested here, as each of its four flags also counts as a cape or a coat.
    if (!cape && !scarf && !coat)
        return out;
    // A scarf is 40 by 96 pixels, a coat 64 by 112 and a cape 64 by 160.
    int w = scarf ? 40 : 64, h = scarf ? 96 : coat ? 112 : 160;
    out.push_back({CLOTH_FRONT, w, h, 1.0f, false});
    out.push_back({CLOTH_BACK, w, h, 0.68f, false});
    // The three details take flags 60, 61 and 62, which is why the front face starts at 63.
    for (int k = 0; k < 3; ++k) out.push_back({CLOTH_DETAIL_1 + k, 20, 20, 1.2f, true});
    if (surcoat)
        out.push_back({CLOTH_SURCOAT_BACK, 56, 96, 0.8f, false});
    return out;
}

// A length of cloth: folds running down, lit from the left, a darker hem; a
// detail is a small round clasp or stitched emblem.
void PaintCloth(Canvas& c, const Rectangle& r, const ClothCell& cc, RGBA tone, float seed) {
    c.Paint(r.X, r.Y, r.Width, r.Height, [&](float lx, float ly) {
        float u = lx / r.Width, v = ly / r.Height;
        if (cc.detail) {
            // Distance from the middle, scaled to reach 1 at the middle of the cell's sides; what
            // lies further out is transparent, so the square cell holds a disc.
            float dx = u - 0.5f, dy = v - 0.5f, d = std::sqrt(dx * dx + dy * dy) * 2;
            if (d > 1)
                return RGBA{};
            // The outer part, past 0.7, is a dark ring around a face that dims slightly from the
            // centre.
            float l = cc.shade * (d > 0.7f ? 0.55f : 1.0f - 0.3f * d);
            RGBA light = paint::Mix(tone, RGBA{0.95f, 0.85f, 0.45f, 1}, 0.6f);
            return RGBA{light.r * l, light.g * l, light.b * l, paint::Smooth(1.0f, 0.85f, d)};
        }
        // Over the width the sine runs through 18 radians, nearly three folds. The small v term
        // makes them drift sideways on the way down, and the seed moves them from cell to cell.
        float fold = 0.82f + 0.14f * std::sin(u * 18.0f + seed + v * 2) + 0.08f * paint::Fbm(u * 6, v * 3, seed, 3);
        float light = cc.shade * fold * (0.95f - 0.25f * u) * (1.0f - 0.18f * v);
        if (v > 0.9f)
            light *= 0.7f;   // the hem
        // Distance in pixels, roughly, to the nearest of the two sides and the lower end. The top
        // is left out, so the cloth stays opaque along the line where it hangs, while the other
        // edges fade over 1.5 pixels.
        float edge = std::min(std::min(u, 1 - u), 1 - v) * std::min(r.Width, r.Height);
        return RGBA{tone.r * light, tone.g * light, tone.b * light, paint::Smooth(0.0f, 1.5f, edge)};
    });
}

// Everything one output sheet needs, collected before painting. The pointers aim at items inside
// the loot catalog, so that must outlive the jobs and stay unchanged. The cell map is ordered, and
// the layout relies on this to find the lowest and highest icon index at its ends.
struct SheetJob {
    std::string name;
    bool clothes = false;
    bool second = false;   // the second shape of armour: slimmer, a shade lighter
    std::map<int, const LootDef*> cells;
    const LootDef* worn = nullptr;   // the armour whose pieces the sheet carries
    const LootDef* held = nullptr;   // the weapon or shield whose held cells the sheet carries
};

// Held cells: a weapon or shield sheet carries the item as the hand, back and
// arm draw it (cells 0-3, see character/HeldArt.h) before its icon. Bodies
// draw at half scale, so a weapon cell is painted at twice its size in play.
constexpr int HELD_WEAPON = 160;
constexpr int HELD_LONG_WEAPON = 256;   // spears, halberds, staves and two-handers stand taller than the body
constexpr int HELD_SHIELD = 128;

// The shape rule's shape for an item, or "" when no rule matches.
// A number drawn from an item's name, for the shapes that vary by item.
uint32_t NameVariant(const std::string& name) {
    uint32_t h = 2166136261u;
    // Read as unsigned, so names with bytes above 127 give the same number whether or not plain
    // char is signed. The multiplication wraps, and renaming an item changes its marks.
    for (unsigned char ch : name)
        h = (h ^ ch) * 16777619u;
    // Keeps the result from being 0, which MakeShape takes as "no name". Odd numbers still reach
    // all three remainders of a division by 3.
    return h | 1u;
}

// Applies the rules in file order. BuildItemArt makes the same test for its icons, so a change to
// the matching has to be made in both places or an item's held picture could differ from its icon.
std::string ShapeFor(const Rules& rules, const LootDef& d) {
    std::string category = CATEGORY_NAMES[d.category];
    for (const ShapeRule& rule : rules.shapes)
        if (rule.category == category && (rule.type == "*" || rule.type == std::to_string(d.type)) &&
            (rule.word == "*" || d.name.find(rule.word) != std::string::npos))
            return rule.shape;
    return "";
}

}  // namespace

// Works through a sheet in a fixed order: collect and check the extra cells, place icons, held
// cells or worn pieces, extras and cloth from top to bottom, then create the canvas, paint, write
// and register. The canvas gets its size when it is created, so the whole layout has to come
// before the first stroke. The first error ends the step; sheets finished before it remain written
// and registered.
bool BuildItemArt(const BuildContext& ctx) {
    Rules rules;
    if (!ReadRules(ctx, rules))
        return false;
    RecordReader r = RecordReader::FromFile(ctx.outDir + "/" + LootCatalog::LOOT_PATH, LootCatalog::LOOT_PATH);
    LootCatalog loot;
    if (!r.Ok() || !loot.Read(r)) {
        ctx.Error("item pictures: cannot read back " + std::string(LootCatalog::LOOT_PATH) + ": " + r.Error());
        return false;
    }
    Body body;
    bool haveBody = LoadBody(ctx, body);   // without the human sheet, armour gets its icon only
    std::map<std::string, int> boneCells = RigBoneCells(ctx);
    std::map<std::string, SheetJob> jobs;
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c) {
        // By reference, because the addresses of these items are kept in the jobs; a copy would
        // leave pointers to a dead loop variable.
        for (const LootDef& d : loot.category[c].loot) {
            if (d.texture.empty())
                continue;
            // The index picks both the place on the sheet and the element of its cell list, so it
            // is checked before anything is computed from it.
            if (d.img < 0 || d.img >= MAX_CELLS) {
                ctx.Error("item " + d.name + ": icon cell " + std::to_string(d.img) + " is outside 0-" +
                          std::to_string(MAX_CELLS - 1));
                return false;
            }
            // One item can feed two sheets: armour with texture "plate" and a female flag goes to
            // "plate" and to "plate2", at the same cell index.
            std::vector<std::pair<std::string, bool>> names = {{d.texture, false}};
            if (c == LootCatalog::CATEGORY_ARMOR && LootDef::IsFem2Flag(d.flags))
                names.push_back({d.texture + "2", true});
            for (const auto& [name, second] : names) {
                SheetJob& job = jobs[name];
                job.name = name;
                job.second = second;
                job.clothes = c == LootCatalog::CATEGORY_ARMOR;
                job.cells.emplace(d.img, &d);   // the first item of a cell draws it
                // The first armour item of a sheet supplies the worn pieces and the cloth, for
                // their type, flags and colour; later items on that sheet add just their icons.
                // `held` below follows the same rule.
                if (c == LootCatalog::CATEGORY_ARMOR && !job.worn)
                    job.worn = &d;
                if ((c == LootCatalog::CATEGORY_WEAPON || c == LootCatalog::CATEGORY_SHIELD) && !job.held)
                    job.held = &d;
            }
        }
    }
    // The map hands out the sheets sorted by name, so they enter the catalog in the same order on
    // every build.
    for (auto& [name, job] : jobs) {
        // Cells other steps paint into this sheet (the wayside statue, the
        // creed idols' statues) go below everything else.
        std::vector<const SheetExtraCell*> extras;
        for (const SheetExtraCell& e : SheetExtraCells()) {
            if (e.sheet != name || !e.art)
                continue;
            // An extra cell may not replace an icon. Indices of worn pieces are checked further
            // down, once their number is known.
            if (e.index < 0 || e.index >= MAX_CELLS || job.cells.count(e.index)) {
                ctx.Error("sheet " + name + ": extra cell " + e.name + " takes index " + std::to_string(e.index) +
                          ", which is outside 0-" + std::to_string(MAX_CELLS - 1) + " or an item's icon");
                return false;
            }
            extras.push_back(&e);
        }
        // Icons take indices up to the highest img, gaps included. The map has an entry, because a
        // job is created together with its first cell. With 9 as the highest, count is 10 and rows
        // is (10 + 7) / 8 = 2.
        int count = job.cells.rbegin()->first + 1;
        int rows = (count + COLS - 1) / COLS;
        // Held cells use the first indices of the list, so the sheet's lowest icon index has to
        // lie behind them.
        if (job.held && job.cells.begin()->first < HeldArt::HELD_CELLS) {
            ctx.Error("item " + job.cells.begin()->second->name + ": sheet " + name + " holds held cells 0-" +
                      std::to_string(HeldArt::HELD_CELLS - 1) + ", its icon cell must be " +
                      std::to_string(HeldArt::HELD_CELLS) + " or more");
            return false;
        }
        const bool isShield = job.held && job.held->category == LootCatalog::CATEGORY_SHIELD;
        // A shield goes by its category; among weapons the types worn on the back get the larger
        // cell.
        const int heldSize = isShield                             ? HELD_SHIELD
                             : job.held && HeldArt::IsBackWeapType(job.held->type) ? HELD_LONG_WEAPON
                                                                                  : HELD_WEAPON;
        const int heldY = rows * CELL;
        // Armour pieces go below the icons, packed in rows, each a new cell
        // whose flags name the body cell it is worn on.
        std::vector<Cover> covers;
        if (job.worn && haveBody)
            for (Cover cv : Covers(job.worn->type)) {
                // Bones that the rig source does not mention are dropped here, so such a piece is
                // missing without stopping the build.
                auto it = boneCells.find(cv.bone);
                if (it != boneCells.end()) {
                    cv.part = it->second;
                    covers.push_back(cv);
                }
            }
        // A worn piece with its two places: `body` is the source cell on the human sheet, `at` the
        // target on this one.
        struct Placed {
            Cover cover;
            Rectangle body, at;
        };
        std::vector<Placed> pieces;
        // Packs the pieces in rows below the icons: px and py are the next free corner, rowH the
        // tallest piece of the current row including its gap.
        int px = 0, py = rows * CELL, rowH = 0;
        for (const Cover& cv : covers) {
            const auto& cells = body.sheet->cells;
            // The rig source and the drawn sheet come from different places, so a cell number is
            // checked against the sheet before use.
            if (cv.part < 0 || cv.part >= int(cells.size()) || !cells[cv.part].present)
                continue;
            Rectangle br = cells[cv.part].srcRect;
            int w = br.Width + 2 * GROW, h = br.Height + 2 * GROW;
            // Starts a new row when the piece would pass the eight icon cells, 768 pixels. At px =
            // 700 a piece of 80 ends at 780 and so moves down. Two empty pixels are kept between
            // neighbours.
            if (px + w > COLS * CELL) {
                px = 0;
                py += rowH;
                rowH = 0;
            }
            pieces.push_back({cv, br, {px, py, w, h}});
            px += w + 2;
            rowH = std::max(rowH, h + 2);
        }
        // The held cells are one row directly below the icons; this moves the start of what
        // follows beneath them.
        if (job.held)
            py = std::max(py, heldY + heldSize);
        // Pieces take the indices from count upward. An extra cell in that range would be
        // overwritten when the pieces are recorded, so the build stops.
        for (const SheetExtraCell* e : extras)
            if (e->index >= count && e->index < count + int(pieces.size())) {
                ctx.Error("sheet " + name + ": extra cell " + e->name + " takes the index of a worn piece");
                return false;
            }
        // Four held cells of 256 need 1024 pixels, more than the 768 of the icon grid, while the
        // smaller sizes fit within it.
        int sheetW = std::max(COLS * CELL, job.held ? HeldArt::HELD_CELLS * heldSize : 0);
        std::vector<Rectangle> extraAt;
        int ex = 0, ey = py + rowH, exH = 0, extraCount = 0;
        for (const SheetExtraCell* e : extras) {
            const int w = e->art->width, h = e->art->height;
            // Widening comes before the row test, so even the widest picture fits in a row of its
            // own.
            sheetW = std::max(sheetW, w);
            if (ex + w > sheetW) {
                ex = 0;
                ey += exH;
                exH = 0;
            }
            extraAt.push_back({ex, ey, w, h});
            ex += w + 2;
            exH = std::max(exH, h + 2);
            // Extras choose their index themselves, so the cell list must reach the highest of
            // them, even past the pieces.
            extraCount = std::max(extraCount, e->index + 1);
        }
        // Cloth worn over the body: the faces of a cape, scarf or coat (and a
        // surcoat's back) for the cloth mesh, three small details along it, and
        // the robe that robe boots stretch between hips, knees and feet.
        std::vector<ClothCell> cloth = ClothCells(job.worn);
        std::vector<Rectangle> clothAt;
        int cx = 0, cy = ey + exH, cH = 0;
        for (const ClothCell& cc : cloth) {
            // A cloth cell is at most 64 pixels wide, so it fits in an empty row.
            if (cx + cc.w > sheetW) {
                cx = 0;
                cy += cH;
                cH = 0;
            }
            clothAt.push_back({cx, cy, cc.w, cc.h});
            cx += cc.w + 2;
            cH = std::max(cH, cc.h + 2);
        }
        // cy + cH is the bottom of the last row. Without cloth cH is 0 and cy already lies below
        // the extras.
        Canvas canvas(sheetW, cy + cH);
        Textures::SheetRecord sheet;
        sheet.name = name;
        sheet.type = job.clothes ? XTexture::TYPE_CLOTHES : XTexture::TYPE_NORMAL;
        // Sized for icons, pieces and extras together; indices that nothing fills keep a default
        // cell. Cloth is added behind this later, which is why it cannot collide with an extra.
        sheet.cells.resize(std::max<size_t>(count + pieces.size(), size_t(extraCount)));
        for (size_t i = 0; i < extras.size(); ++i) {
            const SheetExtraCell& e = *extras[i];
            const Rectangle& r = extraAt[i];
            canvas.Stamp(*e.art, r.X, r.Y);
            XTexture::Cell& cell = sheet.cells[e.index];
            cell.present = true;
            cell.name = e.name;
            cell.srcRect = r;
            cell.flags = job.clothes ? -1 : 0;
            // The pivot comes as a fraction of the picture and is stored in pixels of the whole
            // sheet, as for the other cells: 0.5 on a 40 pixel wide picture at x = 100 gives 120.
            cell.origin = {r.X + e.pivotX * r.Width, r.Y + e.pivotY * r.Height};
        }
        for (const auto& [idx, d] : job.cells) {
            std::string category = CATEGORY_NAMES[d->category];
            std::string shapeName;
            // The first matching rule counts. Having none is an error here, since MakeShape would
            // otherwise draw a shard for the empty name.
            for (const ShapeRule& rule : rules.shapes)
                if (rule.category == category && (rule.type == "*" || rule.type == std::to_string(d->type)) &&
                    (rule.word == "*" || d->name.find(rule.word) != std::string::npos)) {
                    shapeName = rule.shape;
                    break;
                }
            if (shapeName.empty()) {
                ctx.Error("item " + d->name + ": no shape rule in itemart.txt for " + category + " type " +
                          std::to_string(d->type));
                return false;
            }
            const Colour* tone = FindColour(rules.tones, d->name);
            const Colour* glow = FindColour(rules.glows, d->name);
            RGBA toneC = tone ? tone->c : RGBA{};
            // Lightens the tone by 12 percent towards white. Without a tone rule nothing is mixed
            // and a null pointer goes to PaintIcon, so the parts keep their material colours.
            if (tone && job.second)
                toneC = paint::Mix(toneC, RGBA{1, 1, 1, 1}, 0.12f);
            Shape shape = MakeShape(shapeName, NameVariant(d->name));
            // Index 13 is column 5 of row 1, so its corner is (480, 96).
            int x = (idx % COLS) * CELL, y = (idx / COLS) * CELL;
            PaintIcon(canvas, x, y, shape, tone ? &toneC : nullptr, glow ? &glow->c : nullptr, float(idx) + 17.0f);
            XTexture::Cell& cell = sheet.cells[idx];
            cell.present = true;
            cell.name = d->name;
            cell.srcRect = {x, y, CELL, CELL};
            // On armour sheets a cell's flags name the body cell it is worn on:
            // the icon is worn on none (0 would put it on the head).
            cell.flags = job.clothes ? -1 : 0;
            // Pixels per cell unit, the reverse of the mapping in PaintIcon: 48 / 1.08 = 44.4. A
            // plain sword's pivot at 0.36 thus lies 16 pixels below the middle of its icon.
            float scale = CELL / 2.0f / 1.08f;
            cell.origin = {x + CELL / 2.0f + shape.ox * scale, y + CELL / 2.0f + shape.oy * scale};
        }
        if (job.held) {
            const LootDef& d = *job.held;
            const Colour* tone = FindColour(rules.tones, d.name);
            const Colour* glow = FindColour(rules.glows, d.name);
            Shape shape = MakeShape(ShapeFor(rules, d), NameVariant(d.name));
            float scale = heldSize / 2.0f / 1.08f;
            // The cells show the same shape; they differ in the grain, through the seed, and in
            // the pivot. Writing to index k is in range because the icon check above has put the
            // highest index beyond the held cells.
            for (int k = 0; k < HeldArt::HELD_CELLS; ++k) {
                int x = k * heldSize, y = heldY;
                PaintIcon(canvas, x, y, shape, tone ? &tone->c : nullptr, glow ? &glow->c : nullptr,
                          float(k) + 41.0f, heldSize);
                XTexture::Cell& cell = sheet.cells[k];
                cell.present = true;
                cell.name = d.name + "_held_" + std::to_string(k);
                cell.srcRect = {x, y, heldSize, heldSize};
                cell.flags = job.clothes ? -1 : 0;
                // The shape's own pivot in sheet pixels, with a scale taken from the held size
                // instead of the icon size.
                Vector2 grip{x + heldSize / 2.0f + shape.ox * scale, y + heldSize / 2.0f + shape.oy * scale};
                Vector2 middle{x + heldSize / 2.0f, y + heldSize / 2.0f};
                // Drawing shifts the pivot of the off-hand cells; store them so
                // the shifted pivot lands on the item's middle.
                if (isShield)
                    cell.origin = k == HeldArt::SHIELD_CELL_FRONT  ? middle - HeldArt::FrontShieldShift()
                                  : k == HeldArt::SHIELD_CELL_BACK ? middle - HeldArt::BackShieldShift(d.type)
                                                                   : middle;
                else
                    cell.origin = k == HeldArt::WEAP_CELL_BACK ? middle - HeldArt::BackWeapShift(d.type) : grip;
            }
        }
        if (!pieces.empty()) {
            const LootDef& d = *job.worn;
            const Colour* tone = FindColour(rules.tones, d.name);
            // Without a tone rule the pieces take the same grey as the CLOTH material.
            RGBA toneC = tone ? tone->c : RGBA{0.42f, 0.40f, 0.38f, 1};
            if (job.second)
                toneC = paint::Mix(toneC, RGBA{1, 1, 1, 1}, 0.12f);
            // One word from a "metal" line anywhere in the name is enough to choose plate over
            // cloth for the whole set.
            bool metal = std::any_of(rules.metals.begin(), rules.metals.end(),
                                     [&](const std::string& m) { return d.name.find(m) != std::string::npos; });
            for (size_t i = 0; i < pieces.size(); ++i) {
                const Placed& p = pieces[i];
                PaintPiece(canvas, p.at.X, p.at.Y, body, p.body, p.cover, toneC, metal, float(i) + 5);
                XTexture::Cell& cell = sheet.cells[count + i];
                const XTexture::Cell& bodyCell = body.sheet->cells[p.cover.part];
                cell.present = true;
                cell.name = d.name + "_" + std::to_string(p.cover.part);
                cell.srcRect = p.at;
                // Carries the body cell's pivot over: its offset inside the body cell, added to
                // the piece's corner, plus the grown border. A pivot 10 pixels into the body cell
                // and a piece at x = 200 give 212, so piece and body part line up when drawn at
                // one point.
                cell.origin = {bodyCell.origin.X - p.body.X + p.at.X + GROW, bodyCell.origin.Y - p.body.Y + p.at.Y + GROW};
                cell.flags = p.cover.part;
            }
        }
        if (!cloth.empty()) {
            const Colour* tone = FindColour(rules.tones, job.worn->name);
            RGBA toneC = tone ? tone->c : RGBA{0.42f, 0.40f, 0.38f, 1};
            if (job.second)
                toneC = paint::Mix(toneC, RGBA{1, 1, 1, 1}, 0.12f);
            // Read before the resize, so it is the index of the first cloth cell, behind
            // everything already recorded.
            size_t base = sheet.cells.size();
            sheet.cells.resize(base + cloth.size());
            for (size_t i = 0; i < cloth.size(); ++i) {
                const Rectangle& r = clothAt[i];
                PaintCloth(canvas, r, cloth[i], toneC, float(i) * 2.3f + 1);
                XTexture::Cell& cell = sheet.cells[base + i];
                cell.present = true;
                cell.name = job.worn->name + "_cloth_" + std::to_string(cloth[i].flags);
                cell.srcRect = r;
                // Lengths of cloth get their pivot at the middle of the top edge, where they hang;
                // the small details get it at their centre.
                cell.origin = {r.X + r.Width / 2.0f, r.Y + (cloth[i].detail ? r.Height / 2.0f : 0.0f)};
                cell.flags = cloth[i].flags;
            }
        }
        // The picture is written first, so a failed write leaves no record of a sheet without its
        // file.
        if (!WritePng(ctx, "gfx/" + name + ".png", canvas.ToImage()))
            return false;
        SheetCatalog().push_back(std::move(sheet));
    }
    return true;
}
