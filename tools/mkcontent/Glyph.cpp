// The dumper of the glyph widths file "hud/glyph.zgx" (written by the bitmap
// font step in Font.cpp).
#include <cstdio>

#include "content/GlyphData.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"

using namespace catalogs;

namespace {

// Turns a .zgx file into readable text: it reads the bytes into a GlyphData, then appends a count
// line and one tab-separated line per glyph to the caller's string, or appends an error line and
// returns false when opening or parsing fails.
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
            // Codes 33 to 126 are the visible ASCII characters, so 65 prints as U+0041 'A'; for
            // space, DEL and codes above, the number stands alone.
            if (g.idx >= 33 && g.idx < 127)
                shown = std::string(" '") + static_cast<char>(g.idx) + "'";
            out += std::to_string(g.ID) + "\t" + code + shown + "\twidth " + FloatText(g.width) + "\n";
        }
        return true;
    });

}  // namespace
