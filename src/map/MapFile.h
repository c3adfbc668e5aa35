#pragma once
#include <array>
#include <string>
#include <vector>

#include "map/Seg.h"
#include "map/Sequence.h"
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

    // Largest grid the reader accepts on either axis (the world is a few hundred cells across).
    static constexpr int MAX_UNITS = 8192;
    static constexpr long long MAX_CELLS = 4LL * 1024 * 1024;

    // Reads a whole map file, checking every size, count, run and reference.
    // False with reader.Error() naming what is wrong; `out` is then unusable.
    static bool Read(RecordReader& reader, const MapSheetLookup& sheets, MapFile& out);
};
