// Breakable props: content-src/props/props.txt -> "smash/data/master.zsx".
//
// "prop <name> <image> <width> <height>" starts a kind; each following
// "spawn <type> <idx> <count> <locX> <locY> <locRangeX> <locRangeY> <trajX>
// <trajY> <trajRangeX> <trajRangeY> <rotation>" adds what breaking it
// produces. type is a number or one of smashbit, smoke, candle, fireplace,
// dust, wood, pottery, stone, metal (the last four are the break sounds).
#include <vector>

#include "content/SmashCatalog.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace catalogs;

namespace {

// The position is the number stored as the spawn type, so "smashbit" is 0 and "wood" is 5. The
// count of nine is repeated in ParseType and in the dumper, and a new name needs both changed.
const char* const TYPE_NAMES[] = {"smashbit", "smoke", "candle", "fireplace", "dust", "wood", "pottery", "stone", "metal"};

// Tries the names first and then reads the cell as a number, so "metal" and "8" both give 8. A
// number is not held to the range of the table.
bool ParseType(const BuildContext& ctx, const Row& row, int& type) {
    for (int t = 0; t < 9; ++t)
        if (row.Cell(1) == TYPE_NAMES[t]) {
            type = t;
            return true;
        }
    return ToInt(ctx, row, row.Cell(1), "spawn type", type);
}

}  // namespace

// A bad row is reported and skipped rather than ending the build, so one run can report errors in
// several rows. The ctx.failed test after the loop then keeps an incomplete catalog from being
// written.
bool BuildProps(const BuildContext& ctx) {
    std::vector<Row> rows;
    if (!ReadTables(ctx, "props", "props.txt", rows, true))
        return false;
    SmashCatalog catalog;
    for (const Row& row : rows) {
        if (row.Cell(0) == "prop") {
            SmashDef d;
            d.name = row.Cell(1);
            // The command word counts as a cell, hence 5 for four values. The kind is added only
            // once all of them have parsed, so a spawn line can never attach to a half-read one.
            if (row.cells.size() != 5 || !ToInt(ctx, row, row.Cell(2), "image", d.image) ||
                !ToFloat(ctx, row, row.Cell(3), "width", d.size.X) || !ToFloat(ctx, row, row.Cell(4), "height", d.size.Y)) {
                ctx.Error(row.Where() + ": expected \"prop <name> <image> <width> <height>\"");
                continue;
            }
            catalog.smash.push_back(d);
        } else if (row.Cell(0) == "spawn") {
            if (catalog.smash.empty() || row.cells.size() != 13) {
                ctx.Error(row.Where() + ": a spawn line has 12 values and follows a prop line");
                continue;
            }
            SmashDef& d = catalog.smash.back();
            // Keeps the index into the fixed spawn array below its size.
            if (d.totalSpawns >= SmashDef::TOTAL_SPAWNS) {
                ctx.Error(row.Where() + ": more than 32 spawns for " + d.name);
                continue;
            }
            // The slot is filled in place but counted only after every value has parsed. A
            // rejected line leaves totalSpawns as it was, and the next spawn line reuses the slot.
            SmashSpawn& s = d.spawn[d.totalSpawns];
            // Follows the column order of a spawn line: entry 0 takes cell 4 (loc.X) and entry 8
            // takes cell 12 (rotation). Changing the order would put values into the wrong fields.
            float* floats[] = {&s.loc.X, &s.loc.Y, &s.locRange.X, &s.locRange.Y, &s.traj.X, &s.traj.Y,
                               &s.trajRange.X, &s.trajRange.Y, &s.rotation};
            bool ok = ParseType(ctx, row, s.type) && ToInt(ctx, row, row.Cell(2), "spawn idx", s.idx) &&
                      ToInt(ctx, row, row.Cell(3), "spawn count", s.count);
            for (int i = 0; i < 9 && ok; ++i)
                ok = ToFloat(ctx, row, row.Cell(4 + i), "spawn value", *floats[i]);
            if (ok)
                ++d.totalSpawns;
        } else {
            ctx.Error(row.Where() + ": lines start with \"prop\" or \"spawn\"");
        }
    }
    if (ctx.failed)
        return false;
    RecordWriter w;
    catalog.Write(w);
    return WriteContentFile(ctx, SmashCatalog::SMASH_PATH, w.Bytes());
}

namespace {

// Prints each kind in the syntax of props.txt, under a "# kind" line with its position in the
// catalog, so a dump can be compared with the source.
ContentDumper propsDumper(
    "breakable prop file", [](const std::string& path) { return EndsWith(path, "smash/data/master.zsx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        SmashCatalog catalog;
        if (!ok || !catalog.Read(r)) {
            out += (ok ? catalog.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        for (size_t i = 0; i < catalog.smash.size(); ++i) {
            const SmashDef& d = catalog.smash[i];
            out += "# kind " + std::to_string(i) + "\nprop " + d.name + " " + std::to_string(d.image) + " " +
                   FloatText(d.size.X) + " " + FloatText(d.size.Y) + "\n";
            for (int k = 0; k < d.totalSpawns; ++k) {
                const SmashSpawn& s = d.spawn[k];
                std::string type = s.type >= 0 && s.type < 9 ? TYPE_NAMES[s.type] : std::to_string(s.type);
                out += "spawn " + type + " " + std::to_string(s.idx) + " " + std::to_string(s.count);
                // Must list the fields in the same order as the floats array in BuildProps.
                for (float f : {s.loc.X, s.loc.Y, s.locRange.X, s.locRange.Y, s.traj.X, s.traj.Y, s.trajRange.X,
                                s.trajRange.Y, s.rotation})
                    out += " " + FloatText(f);
                out += "\n";
            }
        }
        return true;
    });

}  // namespace
