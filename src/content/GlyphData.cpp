/*
 * Reads and writes the font's glyph widths and builds the table that finds a glyph by character
 * code. Read checks each code while filling a local list, and replaces the members only when the
 * whole file is good; otherwise it clears them and sets loadError.
 */
#include "content/GlyphData.h"

#include "content/CatalogReader.h"
#include "platform/Content.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

GlyphData::GlyphData(const std::string& path) {
    // A path starting with '/' is used as it stands, others go through ResolvePath; an empty
    // result is reported as refused below.
    std::string resolved = path.empty() || path[0] == '/' ? path : FileMgr::ResolvePath(path);
    RecordReader reader = resolved.empty() ? RecordReader({}, path) : RecordReader::FromFile(resolved, path);
    if (resolved.empty())
        reader.Fail("refused file name");
    if (!Read(reader))
        GameConsole::WriteLine(loadError);
}

bool GlyphData::Read(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<Glyph> list;
    int32_t count = in.Count("glyph count", 8);
    list.resize(static_cast<size_t>(count));
    int highest = -1;
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("glyph", i);
        Glyph& g = list[i];
        g.ID = i;
        g.idx = in.Int("idx");
        // A negative code could not index glyphMap, and a huge one would make it allocate far too
        // much.
        if (in.Ok() && g.idx < 0)
            in.Fail("idx", "negative character code " + std::to_string(g.idx));
        else if (in.Ok() && g.idx > MAX_GLYPH_CODE)
            in.Fail("idx", "character code " + std::to_string(g.idx) + " is above " + std::to_string(MAX_GLYPH_CODE));
        g.width = in.Float("width");
        if (in.Ok() && g.idx > highest)
            highest = g.idx;
    }
    if (!in.Ok()) {
        loadError = in.Message();
        glyphList.clear();
        glyphMap.clear();
        loaded = false;
        return false;
    }
    glyphList = std::move(list);
    // Sized by the highest code: 65 gives 66 slots, 0 to 65. With no glyphs, highest is still -1
    // and the map is empty.
    glyphMap.assign(static_cast<size_t>(highest + 1), -1);
    for (const Glyph& g : glyphList)
        glyphMap[g.idx] = g.ID;   // a later glyph of the same code wins
    loadError.clear();
    loaded = true;
    return true;
}

void GlyphData::Write(RecordWriter& w, const std::vector<Glyph>& glyphs) {
    w.WriteInt32(static_cast<int32_t>(glyphs.size()));
    for (const Glyph& g : glyphs) {
        w.WriteInt32(g.idx);
        w.WriteSingle(g.width);
    }
}
