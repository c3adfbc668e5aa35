#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/SmashDef.h"

class RecordReader;
class RecordWriter;

// The kinds of breakable prop, read from "smash/data/master.zsx"; a prop's
// kind is its index in `smash`.
//
// File: an int32 kind count; per kind its name, image (int32), size x, y
// (float32), totalSpawns (int32, at most 32), then per used spawn loc x, y,
// locRange x, y, traj x, y, trajRange x, y (float32), type, idx, count
// (int32; a count below 1 reads as 1) and rotation (float32).
class SmashCatalog {
public:
    static constexpr const char* SMASH_PATH = "smash/data/master.zsx";

    SmashCatalog() = default;

    // Reads the file through the shared file reader, replacing the catalog.
    // False, with one console line naming the file, kind and field, when the
    // file is missing or damaged; the catalog is then empty.
    bool Read(const std::string& path);
    bool Read(RecordReader& reader);
    void Write(RecordWriter& writer) const;

    // The kind at an index, or nullptr outside the catalog.
    const SmashDef* Get(int idx) const {
        return idx >= 0 && idx < static_cast<int>(smash.size()) ? &smash[idx] : nullptr;
    }
    // The first kind of that name; -1 when none.
    int GetIdx(std::string_view name) const;

    std::vector<SmashDef> smash;
    std::string loadError;
};
