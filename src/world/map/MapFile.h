#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/map/Seg.h"
#include "world/map/Sequence.h"
#include "gfx/Textures.h"

// What the map file needs to know of the texture catalog: each sheet's type
// and index, and each cell's kind flag. Whether a segment record carries its
// marker pair depends on them.
class MapSheetLookup {
public:
    virtual ~MapSheetLookup() = default;
    // False when no sheet has that name.
    virtual bool Find(const std::string& name, int& type, int& sheetIdx) const = 0;
    // The cell's kind flag; 0 for an absent cell.
    virtual int CellFlag(int sheetIdx, int cell) const = 0;

    // True when a segment of that sheet type and cell flag stores strFlag and intFlag.
    static bool HasFlagPair(int sheetType, int cellFlag);
};

// The loaded catalog (Textures), as the game reads the map.
class LoadedSheetLookup : public MapSheetLookup {
public:
    bool Find(const std::string& name, int& type, int& sheetIdx) const override;
    int CellFlag(int sheetIdx, int cell) const override;
};

// A catalog held as file records, as the content tool and the tests write and
// read the map. The "chars" sheet, which the game adds after the catalog, is
// known here as a character sheet after the last record.
class RecordSheetLookup : public MapSheetLookup {
public:
    explicit RecordSheetLookup(const std::vector<Textures::SheetRecord>& sheets) : sheets(sheets) {}
    bool Find(const std::string& name, int& type, int& sheetIdx) const override;
    int CellFlag(int sheetIdx, int cell) const override;
    const std::vector<Textures::SheetRecord>& sheets;
};

// The contents of a map file, built apart from the live map while reading.
struct MapFile {
    static constexpr int LAYERS = 20;
    int xUnits = 1, yUnits = 1;
    std::array<std::vector<Seg>, LAYERS> layers;
    std::vector<Col> col;             // x * yUnits + y
    std::vector<Sequence> sequences;

    Col& At(int x, int y) { return col[size_t(x) * size_t(yUnits) + size_t(y)]; }
    const Col& At(int x, int y) const { return col[size_t(x) * size_t(yUnits) + size_t(y)]; }

    // Largest grid the reader accepts: far past the world (some 2.3 million
    // cells), and small enough that a damaged size cannot claim more than
    // 128 MB (8 bytes a cell).
    static constexpr int MAX_UNITS = 32768;
    static constexpr long long MAX_CELLS = 16LL * 1024 * 1024;

    // Reads a whole map file, checking every size, count and run. Values the
    // game makes safe where it uses them (an unknown sheet name, an area kind
    // past the last, a sequence moving a missing segment or patching cells off
    // the grid, a trigger firing a missing sequence) are loaded and noted on
    // the reader (RecordReader::Note). False with reader.Error() naming what
    // is wrong; `out` is then unusable.
    static bool Read(RecordReader& reader, const MapSheetLookup& sheets, MapFile& out);
};
