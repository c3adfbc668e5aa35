/*
 * Reads and writes the list of smashable prop kinds, each with a size, an image and a short list
 * of spawns, and finds a kind by name. The path overload of Read opens the file and hands over to
 * the reader overload, which builds a local list and installs it only when the whole input was
 * good. Write mirrors that layout field by field, so the two must be changed together.
 */
#include "content/SmashCatalog.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {
// Comes to 13 bytes; Read adds 4 for the spawn count, so a kind without spawns takes at least 17.
constexpr size_t MIN_KIND_BYTES = 1 + 4 + 8;          // name, image, size (the spawn count is read as a count)
// Comes to 48 bytes, the full size of one spawn record.
constexpr size_t SPAWN_BYTES = 8 * 4 + 3 * 4 + 4;     // eight floats, three int32, rotation
}

bool SmashCatalog::Read(const std::string& path) {
    return FileMgr::ReadWith(path, loadError, [this](RecordReader& r) { return Read(r); });
}

bool SmashCatalog::Read(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<SmashDef> read;
    int32_t count = in.Count("kind count", MIN_KIND_BYTES + 4);
    // Grown as kinds are read, so a count that lies costs no memory up front.
    read.reserve(static_cast<size_t>(std::min<int32_t>(count, 256)));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("kind", i);
        SmashDef& d = read.emplace_back();
        d.name = in.Key("name");
        d.image = in.Int("image");
        d.size.X = in.Float("size", 0);
        d.size.Y = in.Float("size", 1);
        d.totalSpawns = in.Count("totalSpawns", SPAWN_BYTES);
        // Must come before the spawn loop, which indexes d.spawn up to this count and would run
        // past its TOTAL_SPAWNS entries.
        if (in.Ok() && d.totalSpawns > SmashDef::TOTAL_SPAWNS)
            in.Fail("totalSpawns", std::to_string(d.totalSpawns) + " spawns, more than the " +
                                       std::to_string(SmashDef::TOTAL_SPAWNS) + " a prop holds");
        // Leaves before the spawn loop with the count at 0, so a rejected count is never used as a
        // bound.
        if (!in.Ok()) {
            d.totalSpawns = 0;
            break;
        }
        for (int s = 0; s < d.totalSpawns && in.Ok(); ++s) {
            SmashSpawn& p = d.spawn[s];
            p.loc.X = in.Float("spawn loc", s);
            p.loc.Y = in.Float("spawn loc", s);
            p.locRange.X = in.Float("spawn locRange", s);
            p.locRange.Y = in.Float("spawn locRange", s);
            p.traj.X = in.Float("spawn traj", s);
            p.traj.Y = in.Float("spawn traj", s);
            p.trajRange.X = in.Float("spawn trajRange", s);
            p.trajRange.Y = in.Float("spawn trajRange", s);
            p.type = in.Int("spawn type", s);
            p.idx = in.Int("spawn idx", s);
            int c = in.Int("spawn count", s);
            // A spawn yields at least one: 0 or -3 in the file becomes 1.
            p.count = c < 1 ? 1 : c;
            p.rotation = in.Float("spawn rotation", s);
        }
    }
    // One bad field rejects the whole list, including the kinds already held from an earlier read.
    if (!in.Ok()) {
        loadError = in.Message();
        smash.clear();
        return false;
    }
    loadError.clear();
    smash = std::move(read);
    return true;
}

void SmashCatalog::Write(RecordWriter& w) const {
    w.WriteInt32(static_cast<int32_t>(smash.size()));
    for (const SmashDef& d : smash) {
        // Limits the count to 0 to TOTAL_SPAWNS. The limited value is both written and used as the
        // loop bound, so the count in the file agrees with the records after it.
        int used = d.totalSpawns < 0 ? 0 : d.totalSpawns > SmashDef::TOTAL_SPAWNS ? SmashDef::TOTAL_SPAWNS : d.totalSpawns;
        w.WriteString(d.name);
        w.WriteInt32(d.image);
        w.WriteSingle(d.size.X);
        w.WriteSingle(d.size.Y);
        w.WriteInt32(used);
        for (int s = 0; s < used; ++s) {
            const SmashSpawn& p = d.spawn[s];
            // The order of this list is the file order and must stay that of the eight reads in
            // Read.
            for (float f : {p.loc.X, p.loc.Y, p.locRange.X, p.locRange.Y, p.traj.X, p.traj.Y, p.trajRange.X, p.trajRange.Y})
                w.WriteSingle(f);
            w.WriteInt32(p.type);
            w.WriteInt32(p.idx);
            w.WriteInt32(p.count);
            w.WriteSingle(p.rotation);
        }
    }
}

// Exact, case-sensitive search from the front, so the first of two equal names wins. The index
// holds only until the next Read replaces the list; -1 means no such kind.
int SmashCatalog::GetIdx(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(smash.size()); ++i)
        if (smash[i].name == name)
            return i;
    return -1;
}
