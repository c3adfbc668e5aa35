#pragma once
// The world's grid as the content tool built it into the content folder
// beside the tests, read as the tool reads it, for the checks it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/MapFile.h"

// The sheet catalog and the world's grid read with it.
inline void ReadSampleMapFile(std::vector<Textures::SheetRecord>& catalog, MapFile& world) {
    RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
    ASSERT_TRUE(cat.Ok() && Textures::ReadCatalog(cat, catalog)) << cat.Error();
    RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
    ASSERT_TRUE(MapFile::Read(r, RecordSheetLookup(catalog), world)) << r.Error();
}

// A source file's whole text (empty when it cannot be read).
inline std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
