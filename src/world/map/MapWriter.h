#pragma once
#include <vector>

#include "world/map/MapFile.h"
#include "core/RecordWriter.h"

// Writes map files in the exact form the map reader reads.
class MapWriter {
public:
    // A segment's marker pair is written when the catalog says the reader
    // expects it; an unknown sheet name writes no pair (the reader refuses it).
    static void Write(RecordWriter& w, const MapFile& map, const MapSheetLookup& sheets);
    static void WriteGrid(RecordWriter& w, const MapFile& map, bool area);
};
