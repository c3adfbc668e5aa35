// The Aldrenes' own art: statues, stalls, banners and the creed décor, painted
// from the shape lists of content-src/shrines/aldrenes.txt.
//
// A source is a list of lines (words separated by blanks, '#' starts a comment):
//   sheet NAME WIDTH                 cells that follow are packed into sheet "gfx/NAME"
//   into SHEET                       cells that follow go into a sheet another step builds
//                                    (the consumables sheet of the item pictures)
//   cell INDEX NAME W H PX PY        begins a cell of W x H px; its pivot at (PX, PY) x the size
//   SHAPE key=value ...              one painted shape of the cell, in painting order
//   end                              ends the cell
//
// Shapes, in cell pixels: box (x y w h [r]), ellipse (x y rx ry), line (x0 y0 x1 y1 r [r1]),
// poly (pts=x,y;x,y;...), arch (x y w h: a box with a round top), glow (x y r),
// flame (x y r), ray (x y len w). Every shape takes mat= (stone wood iron cloth gold wax
// leaf glass plain light), col=R,G,B, a= (alpha), seed=, and cut=1 to erase instead of paint.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "mkcontent/Paint.h"
#include "mkcontent/Tool.h"

namespace {

using paint::Canvas;
using paint::Clamp01;
using paint::RGBA;
using paint::Smooth;

struct Shape {
    std::string kind;
    std::map<std::string, std::string> keys;
    // The fallback stands in only for a missing key; a value that is present but not a number
    // reads as 0.
    float Num(const std::string& k, float fallback = 0) const {
        auto it = keys.find(k);
        if (it == keys.end())
            return fallback;
        return std::strtof(it->second.c_str(), nullptr);
    }
    std::string Str(const std::string& k, const std::string& fallback = "") const {
        auto it = keys.find(k);
        return it == keys.end() ? fallback : it->second;
    }
    // Parts missing at the end of the list stay 0, so col=0.5 gives (0.5, 0, 0). The alpha here
    // does not matter for painting, since PaintShape sets it from the coverage.
    RGBA Col(RGBA fallback) const {
        auto it = keys.find("col");
        if (it == keys.end())
            return fallback;
        RGBA c{0, 0, 0, 1};
        std::sscanf(it->second.c_str(), "%f,%f,%f", &c.r, &c.g, &c.b);
        return c;
    }
};

struct CellSource {
    int index = 0;
    std::string name;
    int w = 0, h = 0;
    float px = 0.5f, py = 0.5f;
    std::string sheet;    // the sheet it is packed into
    bool extra = false;   // painted here, entered by the step that builds that sheet
    std::vector<Shape> shapes;
};

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance of a pixel to a shape (negative inside), and the shape's
// bounding box for the local light.
struct Field {
    float x0, y0, x1, y1;
    std::function<float(float, float)> d;
};

// Distance to a box with corners rounded by r: the box is shrunk by r on each side, measured, and
// r taken off again. For a 10 x 10 box at (0, 0) with r = 0, the pixel (13, 14) has qx = 3 and qy
// = 4, which gives 5; the centre has -5 for both, which gives -5.
float BoxDistance(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w / 2, cy = y + h / 2;
    float qx = std::fabs(px - cx) - (w / 2 - r), qy = std::fabs(py - cy) - (h / 2 - r);
    return Len(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
}

// Exact for a circle and only an estimate otherwise, as the scaled distance is multiplied by the
// smaller radius. With rx = 20 and ry = 10, a point 40 px to the side of the centre gives (2 - 1)
// * 10 = 10, though the rim is 20 px away.
float EllipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    float nx = (px - cx) / rx, ny = (py - cy) / ry;
    return (Len(nx, ny) - 1) * std::min(rx, ry);
}

std::vector<std::pair<float, float>> Points(const std::string& s) {
    std::vector<std::pair<float, float>> pts;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, ';');) {
        float x = 0, y = 0;
        if (std::sscanf(p.c_str(), "%f,%f", &x, &y) == 2)
            pts.push_back({x, y});
    }
    return pts;
}

// Serves twice: ReadSource calls it to check a line, PaintShape to paint it. The distance
// functions hold copies of their numbers, so a Field does not depend on the Shape staying alive.
// It fails for an unknown kind or a poly with fewer than three points; other missing keys take
// their defaults.
bool MakeField(const Shape& s, Field& f) {
    const float x = s.Num("x"), y = s.Num("y");
    if (s.kind == "box") {
        float w = s.Num("w"), h = s.Num("h"), r = std::min({s.Num("r"), w / 2, h / 2});
        f = {x, y, x + w, y + h, [=](float px, float py) { return BoxDistance(px, py, x, y, w, h, r); }};
    } else if (s.kind == "ellipse" || s.kind == "glow" || s.kind == "flame") {
        float rx = s.Num("rx", s.Num("r", 1)), ry = s.Num("ry", s.Num("r", 1));
        f = {x - rx, y - ry, x + rx, y + ry, [=](float px, float py) { return EllipseDistance(px, py, x, y, rx, ry); }};
    } else if (s.kind == "line") {
        float ax = s.Num("x0"), ay = s.Num("y0"), bx = s.Num("x1"), by = s.Num("y1");
        float r0 = s.Num("r", 2), r1 = s.Num("r1", r0);
        float m = std::max(r0, r1);
        f = {std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m,
             [=](float px, float py) {
                 // t is how far along the line the nearest point lies, from 0 to 1; a line of no
                 // length becomes a dot of radius r0. From (0, 0) to (10, 0) with r = 4 and r1 =
                 // 2, the pixel (5, 6) has t = 0.5 and radius 3, so its distance is 3.
                 float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
                 float t = l2 > 0 ? Clamp01(((px - ax) * dx + (py - ay) * dy) / l2) : 0;
                 return Len(px - ax - dx * t, py - ay - dy * t) - (r0 + (r1 - r0) * t);
             }};
    } else if (s.kind == "poly") {
        auto pts = Points(s.Str("pts"));
        if (pts.size() < 3)
            return false;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto [px, py] : pts) {
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
        }
        f = {x0, y0, x1, y1, [pts](float px, float py) {
                 float best = 1e9f;
                 bool inside = false;
                 for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                     auto [ax, ay] = pts[j];
                     auto [bx, by] = pts[i];
                     best = std::min(best, paint::SegmentDistance(px, py, ax, ay, bx, by));
                     // Even-odd test: each edge crossed to the right of the pixel flips inside,
                     // and j starting at the last point includes the closing edge. Comparing both
                     // ends with the same > counts a shared corner once and skips level edges,
                     // which would otherwise divide by zero.
                     if ((by > py) != (ay > py) && px < (ax - bx) * (py - by) / (ay - by) + bx)
                         inside = !inside;
                 }
                 return inside ? -best : best;
             }};
    } else if (s.kind == "arch") {
        float w = s.Num("w"), h = s.Num("h"), r = w / 2;
        f = {x, y, x + w, y + h, [=](float px, float py) {
                 float box = BoxDistance(px, py, x, y + r, w, std::max(h - r, 1.f), 0);
                 // The circle counts only above its centre. Lower down, its other half would bulge
                 // out below an arch that is less high than wide.
                 float top = py < y + r ? EllipseDistance(px, py, x + r, y + r, r, r) : box;
                 return std::min(box, top);
             }};
    } else if (s.kind == "ray") {
        // (x, y) is the foot of the ray, and w is half its width there. It narrows to nothing at
        // len above the foot, so with w = 8 it reaches 4 px to each side half way up.
        float len = s.Num("len"), w = s.Num("w", 8);
        f = {x - w, y - len, x + w, y, [=](float px, float py) {
                 float t = Clamp01((y - py) / len);
                 return std::fabs(px - x) - w * (1 - t) + (py > y ? py - y : 0);
             }};
    } else {
        return false;
    }
    return true;
}

float Hash(int a, int b) {
    unsigned h = unsigned(a) * 374761393u + unsigned(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xffffff) / float(0x1000000);
}

RGBA Scale(RGBA c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// The painted colour of a material at a pixel: u, v place it in the shape's
// box (0-1), inner is its depth inside the edge in pixels.
RGBA Material(const std::string& mat, RGBA base, float px, float py, float u, float v, float inner, float seed) {
    // The noise follows px and py, so its grain keeps its size on any shape, while the light
    // follows u and v and spans the whole shape. Different offsets to the seed keep the noise
    // layers apart. An unknown material ends in the plain case.
    const float n = paint::Fbm(px * 0.035f, py * 0.035f, seed, 4);
    // Light from the upper left, a dark painted rim.
    float light = 0.82f + 0.3f * (0.5f - u) + 0.22f * (0.5f - v);
    float rim = 0.55f + 0.45f * Smooth(0, 4, inner);
    if (mat == "stone") {
        float crack = std::fabs(paint::Noise(px * 0.05f, py * 0.08f, seed + 3));
        float s = light * rim * (0.78f + 0.36f * n) * (crack < 0.035f ? 0.55f : 1.f);
        RGBA c = Scale(base, s);
        float moss = Smooth(0.55f, 1.0f, v) * Clamp01(paint::Fbm(px * 0.06f, py * 0.06f, seed + 9, 3) + 0.2f);
        return paint::Mix(c, RGBA{0.16f, 0.2f, 0.11f, 1}, moss * 0.45f);
    }
    if (mat == "wood") {
        // The noise changes 12.5 times faster down than across, so the streaks lie level; woodv
        // swaps the factors for upright boards.
        float g = paint::Fbm(px * 0.02f, py * 0.25f, seed + 1, 3);
        if (u < 0 || v < 0)
            g = 0;
        return Scale(base, light * rim * (0.72f + 0.45f * g) * (0.9f + 0.15f * n));
    }
    if (mat == "woodv") {
        float g = paint::Fbm(px * 0.25f, py * 0.02f, seed + 1, 3);
        return Scale(base, light * rim * (0.72f + 0.45f * g) * (0.9f + 0.15f * n));
    }
    if (mat == "iron" || mat == "gold") {
        // A bright upright band centred 30% in from the left. It falls off quickly, from 0.6 at u
        // = 0.3 to about 0.22 at u = 0.4.
        float sheen = std::exp(-((u - 0.3f) * (u - 0.3f)) / 0.01f) * 0.6f;
        float s = light * rim * (0.75f + 0.25f * n);
        RGBA c = Scale(base, s);
        RGBA hi = mat == "gold" ? RGBA{1, 0.93f, 0.6f, 1} : RGBA{0.75f, 0.78f, 0.82f, 1};
        return paint::Mix(c, hi, Clamp01(sheen * (0.6f + 0.4f * n)));
    }
    if (mat == "cloth") {
        float fold = 0.82f + 0.22f * std::sin(px * 0.11f + 3 * paint::Fbm(px * 0.01f, py * 0.01f, seed + 5, 2));
        return Scale(base, light * rim * fold * (0.9f + 0.2f * n));
    }
    if (mat == "wax") {
        return Scale(base, (0.9f + 0.2f * (1 - v)) * (0.92f + 0.1f * n) * (0.8f + 0.2f * Smooth(0, 3, inner)));
    }
    if (mat == "leaf") {
        float k = paint::Fbm(px * 0.09f, py * 0.09f, seed + 2, 3);
        return Scale(base, light * (0.6f + 0.7f * (k * 0.5f + 0.5f)));
    }
    if (mat == "glass") {
        // Panes of coloured glass between dark leading.
        const int cx = int(std::floor(px / 46)), cy = int(std::floor(py / 64));
        float fx = px / 46 - cx, fy = py / 64 - cy;
        if (fx < 0.09f || fy < 0.06f)
            return RGBA{0.06f, 0.05f, 0.06f, 1};
        static const RGBA PANES[] = {{0.75f, 0.2f, 0.15f, 1}, {0.2f, 0.35f, 0.75f, 1}, {0.85f, 0.7f, 0.3f, 1},
                                     {0.3f, 0.6f, 0.45f, 1}, {0.55f, 0.3f, 0.65f, 1}};
        RGBA c = PANES[int(Hash(cx, cy + int(seed)) * 5) % 5];
        return Scale(paint::Mix(c, base, 0.35f), (0.75f + 0.4f * n) * (0.7f + 0.3f * (1 - v)));
    }
    if (mat == "light")
        return base;
    return Scale(base, light * rim * (0.9f + 0.2f * n));   // plain
}

void PaintShape(Canvas& c, const Shape& s, int cellSeed) {
    Field f;
    if (!MakeField(s, f))
        return;
    const std::string mat = s.Str("mat", "plain");
    const RGBA base = s.Col({0.5f, 0.5f, 0.5f, 1});
    const float alpha = s.Num("a", 1);
    const float seed = s.Num("seed", 0) + float(cellSeed);
    const bool cut = s.Num("cut") != 0;
    // The margin leaves room for the soft edge, and clipping to the canvas lets a shape hang over
    // the cell's border.
    const int x0 = std::max(0, int(f.x0) - 2), y0 = std::max(0, int(f.y0) - 2);
    const int x1 = std::min(c.width, int(f.x1) + 3), y1 = std::min(c.height, int(f.y1) + 3);
    const float bw = std::max(f.x1 - f.x0, 1.f), bh = std::max(f.y1 - f.y0, 1.f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = f.d(px, py);
            const float u = (px - f.x0) / bw, v = (py - f.y0) / bh;
            float cover;
            RGBA col;
            // In the middle -d equals the smaller radius, so the fraction is 1; it falls evenly to
            // the rim and is squared, so half way out a quarter is left.
            if (s.kind == "glow") {
                // A soft light: bright at the middle, gone at the rim.
                cover = d < 0 ? std::pow(Clamp01(-d / (std::min(bw, bh) / 2)), 2.0f) : 0;
                col = base;
            } else if (s.kind == "flame") {
                // A teardrop: the ellipse stretched upward, white at its heart.
                float rx = bw / 2, ry = bh / 2, cx = f.x0 + rx, cy = f.y0 + ry;
                // Above the centre the half width shrinks from 0.55 of rx to 0.1 at the tip, where
                // ny = -1; below it the ellipse keeps its full width.
                float ny = (py - cy) / ry, nx = (px - cx) / (rx * (ny < 0 ? 0.55f - 0.45f * -ny : 1.0f));
                float r = Len(nx, ny);
                cover = Clamp01((1 - r) * 4);
                col = paint::Mix(RGBA{1, 0.97f, 0.8f, 1}, RGBA{1, 0.55f, 0.12f, 1}, Clamp01(r * 1.3f));
            } else if (s.kind == "ray") {
                float t = Clamp01((f.y1 - py) / bh);
                cover = Clamp01(-d / 3) * (1 - t) * Smooth(0, 0.08f, t);
                col = base;
            } else {
                // d = 0 on the edge gives half coverage, so the edge blends over one pixel: full
                // from d = -0.5 inwards, none from d = 0.5 outwards.
                cover = Clamp01(0.5f - d);
                col = Material(mat, base, px, py, u, v, -d, seed);
            }
            cover *= alpha;
            if (cover <= 0)
                continue;
            if (cut) {
                // Erasing lowers the alpha alone; a pixel with alpha 1 and coverage 0.5 keeps its
                // colour at alpha 0.5.
                RGBA& p = c.At(x, y);
                p.a *= 1 - Clamp01(cover);
            } else {
                col.a = cover;
                c.Over(x, y, col);
            }
        }
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Reads the list in one pass and stops at the first bad line. What a sheet or into line sets holds
// for the cells that follow, until the next such line.
bool ReadSource(const BuildContext& ctx, const std::string& path, std::vector<CellSource>& cells,
                std::map<std::string, int>& sheetWidth) {
    std::ifstream in(path);
    if (!in) {
        ctx.Error("cannot read " + path);
        return false;
    }
    std::string sheet;
    bool extra = false;
    // Points into cells. It stays valid because a new cell, the one thing that grows the vector,
    // is refused while another is open.
    CellSource* open = nullptr;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        ctx.Error(path + ":" + std::to_string(lineNo) + ": " + what);
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        if (w[0] == "sheet") {
            // A wrong word count gives width 0, which the range check below refuses along with bad
            // widths.
            int width = w.size() == 3 ? std::atoi(w[2].c_str()) : 0;
            if (open || width < 64 || width > 4096)
                return fail("expected: sheet NAME WIDTH (outside a cell)");
            sheet = w[1];
            extra = false;
            // Only sheet lines enter here, so BuildAldreneArt does not pack or write a sheet named
            // by into alone.
            sheetWidth[sheet] = width;
        } else if (w[0] == "into") {
            if (open || w.size() != 2)
                return fail("expected: into SHEET (outside a cell)");
            sheet = w[1];
            extra = true;
        } else if (w[0] == "cell") {
            if (open || w.size() != 7 || sheet.empty())
                return fail("expected: cell INDEX NAME W H PX PY, after a sheet or into line");
            CellSource c;
            c.index = std::atoi(w[1].c_str());
            c.name = w[2];
            c.w = std::atoi(w[3].c_str());
            c.h = std::atoi(w[4].c_str());
            c.px = std::strtof(w[5].c_str(), nullptr);
            c.py = std::strtof(w[6].c_str(), nullptr);
            c.sheet = sheet;
            c.extra = extra;
            if (c.index < 0 || c.index > 1023 || c.w < 1 || c.h < 1 || c.w > 2048 || c.h > 2048)
                return fail("cell index or size out of range");
            cells.push_back(c);
            open = &cells.back();
        } else if (w[0] == "end") {
            if (!open)
                return fail("end without a cell");
            open = nullptr;
        } else {
            if (!open)
                return fail("shape \"" + w[0] + "\" outside a cell");
            Shape s;
            s.kind = w[0];
            for (size_t i = 1; i < w.size(); ++i) {
                size_t eq = w[i].find('=');
                if (eq == std::string::npos)
                    return fail("expected key=value, found " + w[i]);
                s.keys[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
            // The field is thrown away; building it reports a bad shape with its line here, where
            // PaintShape would only skip it.
            Field probe;
            if (!MakeField(s, probe))
                return fail("unknown or incomplete shape " + s.kind);
            open->shapes.push_back(std::move(s));
        }
    }
    if (open)
        return fail("the last cell has no end");
    return true;
}

// The seed comes from the index, so equal shapes in two cells differ in texture, yet each build
// paints them alike.
std::shared_ptr<Canvas> PaintCell(const CellSource& c) {
    auto canvas = std::make_shared<Canvas>(c.w, c.h);
    for (const Shape& s : c.shapes)
        PaintShape(*canvas, s, c.index * 13);
    return canvas;
}

}  // namespace

// Reads the list, then packs, paints and writes one sheet after another in name order. The extra
// cells are painted last and handed on, so they are reached only when every sheet has succeeded.
bool BuildAldreneArt(const BuildContext& ctx) {
    std::vector<CellSource> cells;
    std::map<std::string, int> widths;
    if (!ReadSource(ctx, (std::filesystem::path(ctx.sourceDir) / "shrines" / "aldrenes.txt").string(), cells, widths))
        return false;
    for (const auto& [name, width] : widths) {
        // Shelf packing, rows left to right in source order.
        struct Placed {
            const CellSource* c;
            int x, y;
        };
        std::vector<Placed> placed;
        int x = 0, y = 0, rowH = 0;
        Textures::SheetRecord sheet;
        sheet.name = name;
        sheet.type = XTexture::TYPE_NORMAL;
        // Tallest first, so the shelves waste little.
        std::vector<const CellSource*> order;
        for (const CellSource& c : cells)
            if (!c.extra && c.sheet == name)
                order.push_back(&c);
        // Stable, so cells of equal height keep their source order and the layout is the same in
        // each build.
        std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
        for (const CellSource* cp : order) {
            const CellSource& c = *cp;
            if (c.w > width) {
                ctx.Error("aldrene art: cell " + c.name + " is wider than sheet " + name);
                return false;
            }
            // At width 256, cells of 100 px go to x = 0 and 102; the third would end at 304 and
            // starts a new shelf. The 2 px gap after a cell need not fit.
            if (x + c.w > width) {
                x = 0;
                y += rowH;
                rowH = 0;
            }
            placed.push_back({&c, x, y});
            x += c.w + 2;
            rowH = std::max(rowH, c.h + 2);
        }
        // A sheet without cells still gets a canvas 1 px high.
        Canvas canvas(width, std::max(y + rowH, 1));
        for (const Placed& p : placed) {
            const CellSource& c = *p.c;
            canvas.Stamp(*PaintCell(c), p.x, p.y);
            // Cells are stored by their index, so unused numbers leave default entries between
            // them.
            if (int(sheet.cells.size()) <= c.index)
                sheet.cells.resize(c.index + 1);
            XTexture::Cell& cell = sheet.cells[c.index];
            if (cell.present) {
                ctx.Error("aldrene art: sheet " + name + " has cell " + std::to_string(c.index) + " twice");
                return false;
            }
            cell.present = true;
            cell.name = c.name;
            cell.srcRect = {p.x, p.y, c.w, c.h};
            // The pivot turns from a fraction into sheet pixels: a cell 100 px wide at x = 102
            // with px = 0.5 has its origin at 152.
            cell.origin = {p.x + c.px * c.w, p.y + c.py * c.h};
        }
        if (!WritePng(ctx, "gfx/" + name + ".png", canvas.ToImage()))
            return false;
        SheetCatalog().push_back(std::move(sheet));
    }
    for (const CellSource& c : cells)
        if (c.extra)
            SheetExtraCells().push_back({c.sheet, c.index, c.name, PaintCell(c), c.px, c.py});
    return true;
}
