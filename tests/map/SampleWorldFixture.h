#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "map/Map.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

// The world the content tool built into the content folder beside the tests,
// read against the catalog built with it.
struct SampleWorldFixture : ::testing::Test {
    std::vector<Textures::SheetRecord> catalog;
    Map map;

    void SetUp() override {
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ASSERT_TRUE(cat.Ok()) << cat.Error();
        ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ASSERT_TRUE(map.Read(r, RecordSheetLookup(catalog))) << r.Error();
    }
};
