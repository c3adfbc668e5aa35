/*
 * Writes a map as one untagged stream: size, segment layers, entity layer, the two cell grids and
 * the sequences. Each list is preceded by its count, and the order of the writes is the format
 * itself, so changing one shifts everything after it.
 */
#include "world/map/MapWriter.h"

#include "world/map/MapFlags.h"

// Each column becomes runs of equal cells. A column 0 0 5 5 0 is written as (2, 0), (2, 5) and -1,
// and an empty one as -1 alone.
void MapWriter::WriteGrid(RecordWriter& w, const MapFile& m, bool area) {
    for (int x = 0; x < m.xUnits; x++) {
        // Trailing empty rows need no run: rows no run reaches read as 0.
        int end = m.yUnits;
        while (end > 0 && (area ? m.At(x, end - 1).layer : m.At(x, end - 1).col) == 0)
            end--;
        int y = 0;
        while (y < end) {
            int v = area ? m.At(x, y).layer : m.At(x, y).col;
            int run = 1;
            while (y + run < end && (area ? m.At(x, y + run).layer : m.At(x, y + run).col) == v)
                run++;
            w.WriteInt32(run);
            // One byte holds the value, so cell values must lie within 0 to 255.
            w.WriteByte(uint8_t(v));
            y += run;
        }
        // Runs are at least 1 long, so -1 cannot be mistaken for one.
        w.WriteInt32(-1);
    }
}

void MapWriter::Write(RecordWriter& w, const MapFile& m, const MapSheetLookup& sheets) {
    w.WriteInt32(m.xUnits);
    w.WriteInt32(m.yUnits);
    for (int L = 0; L < MapFile::LAYERS - 1; L++) {
        w.WriteInt32(int32_t(m.layers[L].size()));
        for (const Seg& s : m.layers[L]) {
            w.WriteInt32(s.idx);
            w.WriteSingle(s.loc.X);
            w.WriteSingle(s.loc.Y);
            w.WriteSingle(s.rotation);
            w.WriteSingle(s.scaling.X);
            w.WriteSingle(s.scaling.Y);
            w.WriteString(s.texture);
            int type = 0, sheet = 0;
            if (!sheets.Find(s.texture, type, sheet))
                continue;
            // Only map sheets have cell flags to look up; other types are judged with flag 0.
            int flag = type == XTexture::TYPE_MAP ? sheets.CellFlag(sheet, s.idx) : 0;
            if (MapSheetLookup::HasFlagPair(type, flag)) {
                w.WriteString(s.strFlag);
                w.WriteInt32(s.intFlag);
            }
        }
    }
    // Entities always carry both flags, and their rotation and scaling are not saved.
    const auto& ents = m.layers[MapFile::LAYERS - 1];
    w.WriteInt32(int32_t(ents.size()));
    for (const Seg& s : ents) {
        w.WriteInt32(s.idx);
        w.WriteSingle(s.loc.X);
        w.WriteSingle(s.loc.Y);
        w.WriteInt32(s.intFlag);
        w.WriteString(s.texture);
        w.WriteString(s.strFlag);
    }
    WriteGrid(w, m, false);
    WriteGrid(w, m, true);
    w.WriteInt32(int32_t(m.sequences.size()));
    for (const Sequence& seq : m.sequences)
        seq.Write(w);
}
