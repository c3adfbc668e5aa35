/*
 * Parses a map file into a MapFile, apart from the running world. MapFile::Read takes the records
 * in stored order: grid size, segment layers, entities, collision grid, area grid, sequences. The
 * sheet lookup steers the parsing itself, because a segment's sheet type and cell flag decide
 * whether marker data follows it; one lookup answers from the loaded textures, the other from a
 * list of sheet records. Errors that break the byte stream end the read with false, while
 * references to missing sheets, segments, cells or sequences only leave a note.
 */
#include "world/map/MapFile.h"

#include "world/map/MapFlags.h"

// Decides the byte layout: on true, a string and an int32 follow the segment's sheet name. Adding
// or removing a flag here shifts all later reads of a map that uses it.
bool MapSheetLookup::HasFlagPair(int sheetType, int cellFlag) {
    if (sheetType == XTexture::TYPE_CHARACTER)
        return true;
    if (sheetType != XTexture::TYPE_MAP)
        return false;
    switch (cellFlag) {
    case MapFlags::MAP_FLAGS_V_ELEVATOR_X3:
    case MapFlags::MAP_FLAGS_H_ELEVATOR_X3:
    case MapFlags::MAP_FLAGS_ALDRENE:
    case MapFlags::MAP_FLAGS_TRIGGER:
    case MapFlags::MAP_FLAGS_DOOR:
    case MapFlags::MAP_FLAGS_LADDER_KICK:
    case MapFlags::MAP_FLAGS_BOSS_CANDLES:
    case MapFlags::MAP_FLAGS_SECRET_DOOR:
    case MapFlags::MAP_FLAGS_SECRET_SLASH:
        return true;
    default:
        return false;
    }
}

// type and sheetIdx are written only on success, so the caller's defaults survive a miss.
bool LoadedSheetLookup::Find(const std::string& name, int& type, int& sheetIdx) const {
    auto it = Textures::textures.find(name);
    if (it == Textures::textures.end())
        return false;
    XTexture* t = Textures::Get(it->second);
    if (!t)
        return false;
    type = t->type;
    sheetIdx = it->second;
    return true;
}

int LoadedSheetLookup::CellFlag(int sheetIdx, int cell) const {
    XTexture* t = Textures::Get(sheetIdx);
    return t && t->HasCell(cell) ? t->cell[cell].flags : 0;
}

// The position in the list serves as the sheet index, and the first of two equal names wins.
bool RecordSheetLookup::Find(const std::string& name, int& type, int& sheetIdx) const {
    for (size_t i = 0; i < sheets.size(); i++) {
        if (sheets[i].name == name) {
            type = sheets[i].type;
            sheetIdx = int(i);
            return true;
        }
    }
    // This name counts as a character sheet even without a record, so that the marker data after
    // its segments is still consumed. Its index is one past the list: with 12 sheets it is 12, for
    // which CellFlag returns 0.
    if (name == "chars") {
        type = XTexture::TYPE_CHARACTER;
        sheetIdx = int(sheets.size());
        return true;
    }
    return false;
}

int RecordSheetLookup::CellFlag(int sheetIdx, int cell) const {
    if (sheetIdx < 0 || sheetIdx >= int(sheets.size()))
        return 0;
    const auto& cells = sheets[sheetIdx].cells;
    return cell >= 0 && cell < int(cells.size()) && cells[cell].present ? cells[cell].flags : 0;
}

namespace {

// Smallest byte sizes of the records, for checking counts against what remains.
constexpr size_t SEG_MIN_BYTES = 4 + 4 * 5 + 1;
// Four 4-byte fields and at least one byte for each of the two strings make 18 bytes; a segment
// needs at least 4 + 20 + 1 = 25.
constexpr size_t ENTITY_MIN_BYTES = 4 + 4 + 4 + 4 + 1 + 1;

bool ReadSegLayer(RecordReader& r, const MapSheetLookup& sheets, int layerIdx, std::vector<Seg>& out) {
    int n = r.ReadCount(("segment count of layer " + std::to_string(layerIdx)).c_str(), SEG_MIN_BYTES);
    if (!r.Ok())
        return false;
    out.resize(size_t(n));
    for (int i = 0; i < n; i++) {
        Seg& s = out[i];
        // Each read takes the next bytes of the stream, so these statements must keep this order.
        s.idx = r.ReadInt32();
        s.loc.X = r.ReadSingle();
        s.loc.Y = r.ReadSingle();
        s.rotation = r.ReadSingle();
        s.scaling.X = r.ReadSingle();
        s.scaling.Y = r.ReadSingle();
        s.texture = r.ReadString();
        // Checked before the lookup, so that a name cut short by the end of the data is neither
        // looked up nor reported as unknown.
        if (!r.Ok())
            return false;
        int type = -1, sheet = 0;
        if (!sheets.Find(s.texture, type, sheet)) {
            // Drawn from sheet 0 like any unknown name; no marker data follows it.
            r.Note("unknown sheet name " + RecordReader::Quote(s.texture) + " on layer " + std::to_string(layerIdx) +
                   ", segment " + std::to_string(i) + ", drawn from sheet 0");
            type = -1;
            sheet = 0;
        }
        s.textureIdx = sheet;
        int flag = type == XTexture::TYPE_MAP ? sheets.CellFlag(sheet, s.idx) : 0;
        if (MapSheetLookup::HasFlagPair(type, flag)) {
            s.strFlag = r.ReadString();
            s.intFlag = r.ReadInt32();
            // The stored number must still be read to keep the stream in step; only then is it
            // replaced by -1.
            if (flag == MapFlags::MAP_FLAGS_BOSS_CANDLES)
                s.intFlag = -1;
        }
        s.hasVisRect = false;
    }
    return r.Ok();
}

// Entities share the Seg type but not its record: the number comes before the strings, both
// strings are present whatever the sheet, and there is no rotation or scaling. Those fields keep
// their defaults, and no sheet is looked up.
bool ReadEntities(RecordReader& r, std::vector<Seg>& out) {
    int n = r.ReadCount("entity count", ENTITY_MIN_BYTES);
    if (!r.Ok())
        return false;
    out.resize(size_t(n));
    for (int i = 0; i < n; i++) {
        Seg& s = out[i];
        s.idx = r.ReadInt32();
        s.loc.X = r.ReadSingle();
        s.loc.Y = r.ReadSingle();
        s.intFlag = r.ReadInt32();
        s.texture = r.ReadString();
        s.strFlag = r.ReadString();
    }
    return r.Ok();
}

// Each column is a list of runs, an int32 count and a value byte, closed by a count of -1. With 10
// rows, the runs (4, 1) and (2, 0) set rows 0 to 3 to 1 and rows 4 and 5 to 0; rows 6 to 9 keep
// their initial value. A count of 0 still has its value byte but sets nothing.
bool ReadGrid(RecordReader& r, MapFile& m, bool area) {
    const char* gridName = area ? "area grid" : "collision grid";
    for (int x = 0; x < m.xUnits; x++) {
        int row = 0;
        for (;;) {
            int count = r.ReadInt32();
            if (!r.Ok())
                return false;
            if (count == -1)
                break;
            if (count < 0) {
                r.Fail(std::string(gridName) + ": negative run " + std::to_string(count) + " in column " +
                       std::to_string(x));
                return false;
            }
            int value = r.ReadByte();
            if (!r.Ok())
                return false;
            // Compared with the rows left because row + count could overflow for a huge count. At
            // row 6 of 10, a run of 4 fits and a run of 5 fails.
            if (count > m.yUnits - row) {
                r.Fail(std::string(gridName) + ": a run of " + std::to_string(count) + " cells from row " +
                       std::to_string(row) + " passes the bottom of column " + std::to_string(x) + " (" +
                       std::to_string(m.yUnits) + " rows)");
                return false;
            }
            // Kept as it stands: users of the kind check it against the last one.
            if (area && value >= 27)
                r.Note("area grid: kind " + std::to_string(value) + " in column " + std::to_string(x) +
                       " is past the last kind (26)");
            for (int k = 0; k < count; k++) {
                Col& c = m.At(x, row + k);
                (area ? c.layer : c.col) = value;
            }
            row += count;
        }
    }
    return true;
}

// Only reports: the sequence is kept as read and the result is true in each case. A segment ID of
// -1 passes without a note.
bool CheckSequence(RecordReader& r, const MapFile& m, const Sequence& seq, int seqIdx) {
    auto where = [&](int st) {
        return "sequence " + std::to_string(seqIdx) + " " + RecordReader::Quote(seq.name) + ", state " +
               std::to_string(st);
    };
    for (int st = 0; st < int(seq.states.size()); st++) {
        const SequenceState& s = seq.states[st];
        for (int L = 0; L < SequenceState::LAYERS; L++) {
            if (!s.hasLayer[L])
                continue;
            int limit = int(m.layers[L].size());
            for (const SequenceSeg& ss : s.layer[L].seg) {
                if (ss.ID < -1 || ss.ID >= limit)
                    r.Note(where(st) + ": moves segment " + std::to_string(ss.ID) + " of layer " + std::to_string(L) +
                           ", which has " + std::to_string(limit) + " segments; it moves nothing");
            }
        }
        for (int i = 0; i < s.w; i++) {
            for (int j = 0; j < s.h; j++) {
                if (s.ColAt(i, j) == -1)
                    continue;
                // Widened before adding, since colX and colY come from the file and may lie near
                // the int limit.
                long long cx = (long long)s.colX + i, cy = (long long)s.colY + j;
                if (cx < 0 || cy < 0 || cx >= m.xUnits || cy >= m.yUnits) {
                    r.Note(where(st) + ": patches cell (" + std::to_string(cx) + ", " + std::to_string(cy) +
                           "), outside the " + std::to_string(m.xUnits) + " x " + std::to_string(m.yUnits) +
                           " grid; skipped when patching");
                    return true;   // one line per sequence is enough
                }
            }
        }
    }
    return true;
}

// Runs last because it needs the final number of sequences: with 5 of them, 0 to 4 pass and 5 or
// -1 is noted. The sheet is looked up again since a Seg does not store its type.
bool CheckTriggers(RecordReader& r, const MapFile& m, const MapSheetLookup& sheets) {
    for (int L : {5, 15}) {
        for (size_t i = 0; i < m.layers[L].size(); i++) {
            const Seg& s = m.layers[L][i];
            int type = 0, sheet = 0;
            if (!sheets.Find(s.texture, type, sheet) || type != XTexture::TYPE_MAP)
                continue;
            int flag = sheets.CellFlag(sheet, s.idx);
            bool fires = flag == MapFlags::MAP_FLAGS_TRIGGER || flag == MapFlags::MAP_FLAGS_DOOR ||
                         flag == MapFlags::MAP_FLAGS_LADDER_KICK || flag == MapFlags::MAP_FLAGS_SECRET_DOOR ||
                         flag == MapFlags::MAP_FLAGS_SECRET_SLASH;
            if (fires && (s.intFlag < 0 || s.intFlag >= int(m.sequences.size())))
                r.Note("trigger on layer " + std::to_string(L) + ", segment " + std::to_string(i) + " fires sequence " +
                       std::to_string(s.intFlag) + " of " + std::to_string(m.sequences.size()) + "; it fires nothing");
        }
    }
    return true;
}

}  // namespace

// Resets out first and fills it while reading, so after false it may hold part of a map and must
// not be installed.
bool MapFile::Read(RecordReader& r, const MapSheetLookup& sheets, MapFile& out) {
    out = MapFile{};
    int xu = r.ReadInt32();
    int yu = r.ReadInt32();
    if (!r.Ok())
        return false;
    // With both sides at least 1 and the product bounded in 64 bits, the cell array below is never
    // empty and its size cannot wrap.
    if (xu < 1 || yu < 1 || xu > MAX_UNITS || yu > MAX_UNITS || (long long)xu * yu > MAX_CELLS) {
        r.Fail("grid size " + std::to_string(xu) + " x " + std::to_string(yu) + " is out of range");
        return false;
    }
    // Both grids end every column with at least a 4-byte end mark.
    if (!r.CanHold(2LL * xu, 4)) {
        // For example, 500 columns need 2 x 500 x 4 = 4000 bytes. A file too short for its width
        // stops here, before the cells are allocated.
        r.Fail("grid of " + std::to_string(xu) + " columns is more than the remaining bytes can hold");
        return false;
    }
    out.xUnits = xu;
    out.yUnits = yu;
    out.col.assign(size_t(xu) * size_t(yu), Col{});
    // The last layer is left out because it holds the entities, which have their own record
    // format.
    for (int L = 0; L < LAYERS - 1; L++)
        if (!ReadSegLayer(r, sheets, L, out.layers[L]))
            return false;
    if (!ReadEntities(r, out.layers[LAYERS - 1]))
        return false;
    // Both grids fill the same cells, first the collision code and then the area kind, so swapping
    // the calls would mix the two up.
    if (!ReadGrid(r, out, false) || !ReadGrid(r, out, true))
        return false;
    int n = r.ReadCount("sequence count", 1 + 4 + 4);
    if (!r.Ok())
        return false;
    out.sequences.resize(size_t(n));
    for (int i = 0; i < n; i++) {
        if (!out.sequences[i].Read(r))
            return false;
        // Compares against the layers and grid size, so it can run only once those are filled.
        if (!CheckSequence(r, out, out.sequences[i], i))
            return false;
    }
    return CheckTriggers(r, out, sheets);
}
