#pragma once
#include <cstdint>
#include <string>
#include <vector>

class RecordReader;
class RecordWriter;

// One glyph of the bitmap font: its position in the file, the character
// code it stands for and its advance width in font pixels.
struct Glyph {
    int ID = 0;
    int idx = 0;
    float width = 0.0f;
};

// The advance widths of the font's glyphs, read from "hud/glyph.zgx":
// an int32 glyph count, then per glyph its code (int32) and width (float32).
class GlyphData {
public:
    static constexpr const char* GLYPH_PATH = "hud/glyph.zgx";
    // Codes above this are refused: the map is an array indexed by code.
    static constexpr int MAX_GLYPH_CODE = 0xFFFF;

    GlyphData() = default;
    // Opens the file (under the content root) with its own reader, reads it
    // and builds the map; check `loaded` (false with `loadError` and one
    // console line when the file is missing or damaged).
    explicit GlyphData(const std::string& path);

    bool Read(RecordReader& reader);
    static void Write(RecordWriter& writer, const std::vector<Glyph>& glyphs);

    // The glyph of a character code; nullptr for a code without glyph.
    const Glyph* GetGlyph(int c) const {
        if (c < 0 || c >= static_cast<int>(glyphMap.size()) || glyphMap[c] < 0)
            return nullptr;
        return &glyphList[glyphMap[c]];
    }
    // The advance width of a character code; 0 for a code without glyph.
    float GetGlyphLength(int c) const {
        const Glyph* g = GetGlyph(c);
        return g ? g->width : 0.0f;
    }

    std::vector<Glyph> glyphList;
    // Index into glyphList by character code, -1 for none; highest code + 1 long.
    std::vector<int32_t> glyphMap;
    bool loaded = false;
    std::string loadError;
};
