// Builds the interface, effect and start-up pictures from content-src/art/*.art.
//
// An art file is a list of lines (words separated by blanks, '#' starts a comment):
//   sheet NAME TYPE WIDTH HEIGHT      a texture sheet "gfx/NAME" entered in the catalog
//   picture PATH WIDTH HEIGHT         a plain picture, PATH without ".png"
//   grid SIZE FIRST LAST PAINTER SEED [ARGS]
//                                     sheet cells FIRST..LAST on a SIZE-px grid (row-major),
//                                     pivot at the cell centre; the seed grows by one per cell
//   cell INDEX NAME X Y W H OX OY PAINTER SEED [ARGS]
//                                     one sheet cell; pivot (OX, OY) in texture pixels
//   fill X Y W H PAINTER SEED [ARGS]  paints a region without making a cell
//   tiles X Y COLS SIZE FIRST LAST PAINTER SEED [ARGS]
//                                     regions FIRST..LAST of SIZE px, COLS per row from (X, Y)
//   clear X Y W H                     makes a region transparent again
//   solid R G B A                     fills the whole picture with one colour
//   blur PATH SOURCE RADIUS           a blurred copy of an earlier picture
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "mkcontent/ShellArt.h"
#include "mkcontent/Tool.h"

namespace {

// The picture that the lines of an art file draw on. A null canvas means that none is open, which
// Finish and the drawing lines test; Finish puts a closed target back into that state.
struct Target {
    // Also the key by which a blur line finds the picture, so a sheet has to be named there as
    // gfx/NAME.
    std::string path;          // "gfx/name"
    bool isSheet = false;
    Textures::SheetRecord sheet;
    std::unique_ptr<paint::Canvas> canvas;
};

// Without a '#' find returns npos and the whole line is kept. The mark also cuts inside a word:
// "a#b c" gives just "a".
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string s; in >> s;)
        w.push_back(s);
    return w;
}

// Takes the whole word or nothing: "12x" fails at the x and leaves out unchanged. The range limit
// also keeps sums such as X + W far from int overflow.
bool ToInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < -100000 || v > 100000)
        return false;
    out = int(v);
    return true;
}
bool ToFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end;
}

// Indexes may come in any order: writing cell 10 into a list of 3 grows it to 11, and the skipped
// cells keep their default values. Using an index again replaces the earlier cell.
void SetCell(Textures::SheetRecord& sheet, int index, const std::string& name, Rectangle r, Vector2 origin) {
    if (int(sheet.cells.size()) <= index)
        sheet.cells.resize(index + 1);
    XTexture::Cell& c = sheet.cells[index];
    c.present = true;
    c.name = name;
    c.srcRect = r;
    c.origin = origin;
}

// Closes the open picture, and succeeds at once if there is none, so it can be called before each
// new picture and at the end of a file. The PNG comes first: if it fails, the catalog and done
// stay unchanged. The target is reset last because its path and canvas are needed until then.
bool Finish(const BuildContext& ctx, Target& t, std::map<std::string, std::shared_ptr<paint::Canvas>>& done) {
    if (!t.canvas)
        return true;
    if (!WritePng(ctx, t.path + ".png", t.canvas->ToImage()))
        return false;
    if (t.isSheet)
        SheetCatalog().push_back(t.sheet);
    done[t.path] = std::shared_ptr<paint::Canvas>(std::move(t.canvas));
    t = Target{};
    return true;
}

// Runs one file line by line against a single open target. The first bad line ends the build,
// though pictures closed before it have already been written.
bool BuildArtFile(const BuildContext& ctx, const std::filesystem::path& file,
                  std::map<std::string, std::shared_ptr<paint::Canvas>>& done) {
    std::ifstream in(file);
    if (!in) {
        ctx.Error("cannot read " + file.string());
        return false;
    }
    Target t;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        ctx.Error(file.filename().string() + ":" + std::to_string(lineNo) + ": " + what);
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        const std::string& op = w[0];
        if (op == "sheet" || op == "picture") {
            if (!Finish(ctx, t, done))
                return false;
            int type = 0, width = 0, height = 0;
            size_t base = op == "sheet" ? 3 : 2;
            if (w.size() != base + 2 || (op == "sheet" && !ToInt(w[2], type)) || !ToInt(w[base], width) ||
                !ToInt(w[base + 1], height) || width < 1 || height < 1 || width > 4096 || height > 4096)
                return fail("expected: " + op + (op == "sheet" ? " NAME TYPE WIDTH HEIGHT" : " PATH WIDTH HEIGHT"));
            t.isSheet = op == "sheet";
            t.path = t.isSheet ? "gfx/" + w[1] : w[1];
            t.sheet.name = w[1];
            t.sheet.type = type;
            t.canvas = std::make_unique<paint::Canvas>(width, height);
            continue;
        }
        // Closing the open picture first puts it in done, so a blur can use the picture drawn just
        // above it. The result is closed at once and not entered in the catalog; drawing lines
        // after it need a new sheet or picture.
        if (op == "blur") {
            if (!Finish(ctx, t, done))
                return false;
            int radius = 0;
            if (w.size() != 4 || !ToInt(w[3], radius) || radius < 0 || radius > 64)
                return fail("expected: blur PATH SOURCE RADIUS");
            auto src = done.find(w[2]);
            if (src == done.end())
                return fail("blur of a picture not built before it: " + w[2]);
            t.path = w[1];
            // A copy, because the source stays in done and may be blurred again with another
            // radius.
            t.canvas = std::make_unique<paint::Canvas>(*src->second);
            t.canvas->Blur(radius);
            if (!Finish(ctx, t, done))
                return false;
            continue;
        }
        if (!t.canvas)
            return fail("\"" + op + "\" before any sheet or picture");
        if (op == "solid") {
            float c[4];
            if (w.size() != 5 || !ToFloat(w[1], c[0]) || !ToFloat(w[2], c[1]) || !ToFloat(w[3], c[2]) ||
                !ToFloat(w[4], c[3]))
                return fail("expected: solid R G B A");
            for (auto& p : t.canvas->px)
                p = {c[0], c[1], c[2], c[3]};
        } else if (op == "clear") {
            int r[4];
            if (w.size() != 5 || !ToInt(w[1], r[0]) || !ToInt(w[2], r[1]) || !ToInt(w[3], r[2]) || !ToInt(w[4], r[3]))
                return fail("expected: clear X Y W H");
            // Parts outside the picture are skipped, not refused: X = -10 with W = 30 clears
            // columns 0 to 19.
            for (int y = std::max(0, r[1]); y < std::min(t.canvas->height, r[1] + r[3]); ++y)
                for (int x = std::max(0, r[0]); x < std::min(t.canvas->width, r[0] + r[2]); ++x)
                    t.canvas->At(x, y) = {};
        } else if (op == "tiles") {
            int x0 = 0, y0 = 0, cols = 0, size = 0, first = 0, last = 0;
            float seed = 0;
            if (w.size() < 9 || !ToInt(w[1], x0) || !ToInt(w[2], y0) || !ToInt(w[3], cols) || !ToInt(w[4], size) ||
                !ToInt(w[5], first) || !ToInt(w[6], last) || !ToFloat(w[8], seed) || cols < 1 || size < 1 ||
                first < 0 || last < first)
                return fail("expected: tiles X Y COLS SIZE FIRST LAST PAINTER SEED [ARGS]");
            shellart::Args args(w.begin() + 9, w.end());
            // Place and seed both follow the tile number itself: with 4 columns of 64 px, tile 6
            // is at X + 128, Y + 64 and uses SEED + 6, even if FIRST is 6.
            for (int i = first; i <= last; ++i)
                if (!shellart::PaintCell(*t.canvas, w[7], x0 + (i % cols) * size, y0 + (i / cols) * size, size, size,
                                         seed + float(i), args))
                    return fail("unknown painter " + w[7]);
        } else if (op == "grid") {
            int size = 0, first = 0, last = 0;
            float seed = 0;
            if (w.size() < 6 || !ToInt(w[1], size) || !ToInt(w[2], first) || !ToInt(w[3], last) ||
                !ToFloat(w[5], seed) || size < 1 || first < 0 || last < first)
                return fail("expected: grid SIZE FIRST LAST PAINTER SEED [ARGS]");
            int cols = t.canvas->width / size;
            shellart::Args args(w.begin() + 6, w.end());
            // In a 512 px wide sheet with SIZE 64, cell 10 is at (128, 64). The remainder keeps x
            // inside, so the check is on the bottom. The seed counts from FIRST here, unlike in
            // tiles.
            for (int i = first; i <= last; ++i) {
                int x = (i % cols) * size, y = (i / cols) * size;
                if (y + size > t.canvas->height)
                    return fail("cell " + std::to_string(i) + " lies outside the picture");
                if (!shellart::PaintCell(*t.canvas, w[4], x, y, size, size, seed + float(i - first), args))
                    return fail("unknown painter " + w[4]);
                // The pivot is in texture coordinates, (160, 96) for that cell, not relative to
                // it. On a plain picture the grid just paints.
                if (t.isSheet)
                    SetCell(t.sheet, i, w[4] + std::to_string(i), {x, y, size, size},
                            {x + size / 2.0f, y + size / 2.0f});
            }
        } else if (op == "cell" || op == "fill") {
            // A cell line has INDEX and NAME before X and the pivot after H, so its painter is
            // word 9, against word 5 for a fill.
            bool isCell = op == "cell";
            size_t o = isCell ? 3 : 1;   // index of X
            int index = 0, r[4];
            float ox = 0, oy = 0, seed = 0;
            size_t painterAt = isCell ? o + 6 : o + 4;
            bool ok = w.size() >= painterAt + 2 && (!isCell || ToInt(w[1], index)) && ToInt(w[o], r[0]) &&
                      ToInt(w[o + 1], r[1]) && ToInt(w[o + 2], r[2]) && ToInt(w[o + 3], r[3]) &&
                      (!isCell || (ToFloat(w[o + 4], ox) && ToFloat(w[o + 5], oy))) &&
                      ToFloat(w[painterAt + 1], seed);
            if (!ok || index < 0 || index > 4096 || r[2] < 1 || r[3] < 1)
                return fail(isCell ? "expected: cell INDEX NAME X Y W H OX OY PAINTER SEED [ARGS]"
                                   : "expected: fill X Y W H PAINTER SEED [ARGS]");
            if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > t.canvas->width || r[1] + r[3] > t.canvas->height)
                return fail("region lies outside the picture");
            shellart::Args args(w.begin() + painterAt + 2, w.end());
            if (!shellart::PaintCell(*t.canvas, w[painterAt], r[0], r[1], r[2], r[3], seed, args))
                return fail("unknown painter " + w[painterAt]);
            if (isCell) {
                if (!t.isSheet)
                    return fail("cells belong to sheets");
                SetCell(t.sheet, index, w[2], {r[0], r[1], r[2], r[3]}, {ox, oy});
            }
        } else {
            return fail("unknown word " + op);
        }
    }
    // The last picture has no following header to close it.
    return Finish(ctx, t, done);
}

}  // namespace

bool BuildShellArt(const BuildContext& ctx) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(ctx.sourceDir) / "art";
    std::vector<fs::path> files;
    std::error_code ec;
    // With ec a missing directory gives an empty loop instead of an exception, and the test below
    // reports it like a directory without art files.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".art")
            files.push_back(e.path());
    if (ec || files.empty()) {
        ctx.Error("no art sources in " + dir.string());
        return false;
    }
    // Directory order is unspecified. The sorted order decides which pictures a blur may refer to
    // and the order of the sheet catalog.
    std::sort(files.begin(), files.end());
    // Shared by the files so that a blur can use a picture from an earlier one; it holds each
    // canvas in memory until the build returns.
    std::map<std::string, std::shared_ptr<paint::Canvas>> done;
    for (const fs::path& f : files)
        if (!BuildArtFile(ctx, f, done))
            return false;
    return true;
}
