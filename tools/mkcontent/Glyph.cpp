// Glyph widths: content-src/glyphs/glyphs.txt -> "hud/glyph.zgx".
//
// Each line gives a range of character codes and their advance width in font
// pixels: "<first> <last> <width>", codes in decimal or as U+hex. A later line
// overrides an earlier one for the codes they share.
#include <map>
#include <vector>

#include "content/GlyphData.h"
#include "mkcontent/Catalogs.h"
#include "shell/RecordReader.h"
#include "shell/RecordWriter.h"

using namespace catalogs;

namespace {

bool ParseCode(const BuildContext& ctx, const Row& row, const std::string& text, int& code) {
    if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
        try {
            size_t used = 0;
            code = std::stoi(text.substr(2), &used, 16);
            if (used == text.size() - 2)
                return true;
        } catch (...) {
        }
        ctx.Error(row.Where() + ": \"" + text + "\" is not a U+hex code");
        return false;
    }
    return ToInt(ctx, row, text, "code", code);
}

bool BuildGlyphs(const BuildContext& ctx) {
    std::vector<Row> rows;
    if (!ReadTable(ctx, "glyphs/glyphs.txt", rows, true))
        return false;
    std::map<int, float> widths;
    for (const Row& row : rows) {
        int first = 0, last = 0;
        float width = 0;
        if (row.cells.size() != 3) {
            ctx.Error(row.Where() + ": expected \"<first> <last> <width>\"");
            continue;
        }
        if (!ParseCode(ctx, row, row.Cell(0), first) || !ParseCode(ctx, row, row.Cell(1), last) ||
            !ToFloat(ctx, row, row.Cell(2), "width", width))
            continue;
        if (first < 0 || last < first || last > GlyphData::MAX_GLYPH_CODE) {
            ctx.Error(row.Where() + ": codes must run upwards from 0 to at most U+FFFF");
            continue;
        }
        for (int c = first; c <= last; ++c)
            widths[c] = width;
    }
    if (ctx.failed)
        return false;
    std::vector<Glyph> glyphs;
    for (const auto& [code, width] : widths)
        glyphs.push_back(Glyph{static_cast<int>(glyphs.size()), code, width});
    RecordWriter w;
    GlyphData::Write(w, glyphs);
    return WriteContentFile(ctx, GlyphData::GLYPH_PATH, w.Bytes());
}

ContentStep glyphStep("glyph widths", 130, BuildGlyphs);

ContentDumper glyphDumper(
    "glyph widths file", [](const std::string& path) { return EndsWith(path, ".zgx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        GlyphData data;
        if (!ok || !data.Read(r)) {
            out += (ok ? data.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        out += std::to_string(data.glyphList.size()) + " glyphs, map of " + std::to_string(data.glyphMap.size()) +
               " codes\n";
        for (const Glyph& g : data.glyphList) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(g.idx));
            std::string shown;
            if (g.idx >= 33 && g.idx < 127)
                shown = std::string(" '") + static_cast<char>(g.idx) + "'";
            out += std::to_string(g.ID) + "\t" + code + shown + "\twidth " + FloatText(g.width) + "\n";
        }
        return true;
    });

}  // namespace
