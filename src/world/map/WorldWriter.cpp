/*
 * Turns a world description held in memory into texture catalog records and map file bytes.
 * BuildCatalog packs each sheet's cells in list order, and WriteMap repeats that packing before it
 * writes, so an index from CellIndex holds in both results. InstallCatalog puts such records into
 * the shared texture tables.
 */
#include "world/map/WorldWriter.h"

#include <algorithm>
#include <memory>

#include "world/map/MapWriter.h"

// Sheets sharing a name are searched in turn, whereas Sheet() stops at the first.
int WorldDesc::CellIndex(const std::string& sheet, const std::string& cell) const {
    for (const auto& s : sheets) {
        if (s.name != sheet)
            continue;
        for (size_t i = 0; i < s.cells.size(); i++)
            if (s.cells[i].name == cell)
                return int(i);
    }
    return -1;
}

WorldSheetDesc* WorldDesc::Sheet(const std::string& name) {
    for (auto& s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

void WorldDesc::SetGridSize(int xUnits, int yUnits) {
    map.xUnits = xUnits;
    map.yUnits = yUnits;
    map.col.assign(size_t(xUnits) * size_t(yUnits), Col{});
}

std::vector<Textures::SheetRecord> WorldWriter::BuildCatalog(const WorldDesc& world, std::vector<int>* heights) {
    std::vector<Textures::SheetRecord> out;
    if (heights)
        heights->clear();
    for (const WorldSheetDesc& sd : world.sheets) {
        Textures::SheetRecord rec;
        rec.name = sd.name;
        rec.type = sd.type;
        // Shelf packing with a 2 px gutter so filtering never bleeds between cells.
        int x = 0, y = 0, shelf = 0;
        for (const WorldCellDesc& c : sd.cells) {
            // Clipping to the sheet's width lets the cell fit at the start of a row. On a sheet
            // 100 wide, cells of 60x20 and 50x30 land at (0, 0) and (0, 22), as 62 + 50 exceeds
            // 100, and the height becomes 52.
            int w = std::min(c.w, sd.width);
            if (x + w > sd.width) {
                x = 0;
                y += shelf + 2;
                shelf = 0;
            }
            XTexture::Cell cell;
            cell.present = true;
            cell.name = c.name;
            cell.srcRect = Rectangle{x, y, w, c.h};
            cell.origin = Vector2{float(x) + c.pivot.X, float(y) + c.pivot.Y};
            cell.flags = c.flags;
            rec.cells.push_back(cell);
            x += w + 2;
            shelf = std::max(shelf, c.h);
        }
        // The last row is still open, so its shelf is added here; a sheet without cells gets
        // height 1.
        if (heights)
            heights->push_back(std::max(1, y + shelf));
        out.push_back(std::move(rec));
    }
    return out;
}

std::vector<uint8_t> WorldWriter::WriteMap(const WorldDesc& world) {
    auto catalog = BuildCatalog(world);
    RecordSheetLookup sheets(catalog);
    RecordWriter w;
    MapWriter::Write(w, world.map, sheets);
    return w.Take();
}

void WorldWriter::InstallCatalog(const std::vector<Textures::SheetRecord>& sheets) {
    for (const auto& rec : sheets) {
        auto t = std::make_unique<XTexture>();
        t->name = rec.name;
        t->type = rec.type;
        t->cell = rec.cells;
        auto it = Textures::textures.find(rec.name);
        // A known name keeps its index and only the texture behind it changes, so indices already
        // handed out still lead to this sheet.
        if (it != Textures::textures.end()) {
            Textures::tex[it->second] = std::move(t);
        } else {
            Textures::textures[rec.name] = int(Textures::tex.size());
            Textures::tex.push_back(std::move(t));
        }
    }
}
