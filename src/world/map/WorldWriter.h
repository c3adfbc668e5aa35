#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/map/MapFile.h"
#include "gfx/Textures.h"

// One cell of a world sheet before packing: its size, its pivot relative to
// its top-left corner, and its kind flag.
struct WorldCellDesc {
    std::string name;
    int w = 0, h = 0;
    Vector2 pivot;
    int flags = 0;
};

struct WorldSheetDesc {
    std::string name;
    int type = XTexture::TYPE_MAP;
    int width = 1024;   // the sheet picture's width; cells are packed in rows
    std::vector<WorldCellDesc> cells;
};

// A whole world in memory: the sheets its segments name and the map itself.
// The catalog entries and the map file are both made from it, so that the
// marker pairs the map file carries always match the cell flags the catalog
// gives.
struct WorldDesc {
    std::vector<WorldSheetDesc> sheets;
    MapFile map;

    // The index of a named cell in a sheet, -1 when absent.
    int CellIndex(const std::string& sheet, const std::string& cell) const;
    WorldSheetDesc* Sheet(const std::string& name);
    // Sizes the grid (every cell empty, area 0).
    void SetGridSize(int xUnits, int yUnits);
};

class WorldWriter {
public:
    // The catalog records of the world's sheets, cells packed row by row into
    // each sheet's width; `heights` (optional) receives each sheet's picture height.
    static std::vector<Textures::SheetRecord> BuildCatalog(const WorldDesc& world, std::vector<int>* heights = nullptr);
    // The map file's bytes against that catalog.
    static std::vector<uint8_t> WriteMap(const WorldDesc& world);
    // Puts catalog records into the live texture catalog, as if read from the
    // catalog file (pictures not loaded). Used by tests and tools.
    static void InstallCatalog(const std::vector<Textures::SheetRecord>& sheets);
};
