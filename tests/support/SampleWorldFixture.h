#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

// The world the content tool built into the content folder beside the tests,
// read against the catalog built with it.
struct SampleWorldFixture : ::testing::Test {
    std::vector<Textures::SheetRecord> catalog;
    Map map;

    // A named block of cells of the world source ("place NAME X Y [W H]"), so
    // tests find a feature by its name wherever the source puts it.
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
        std::string name;
        int Right() const { return x + w - 1; }
        int Bottom() const { return y + h - 1; }
        bool Holds(int cx, int cy) const { return cx >= x && cx <= Right() && cy >= y && cy <= Bottom(); }
    };
    // Every place of the world source, in the order the content tool reads it.
    static std::vector<Place> AllPlaces() {
        // The world source is fortress.world and every other "*.world" file beside it.
        std::string dir = std::string(ALDRENE_SOURCE_DIR) + "/content-src/world";
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".world" && e.path().filename() != "fortress.world")
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        files.insert(files.begin(), dir + "/fortress.world");
        std::vector<Place> places;
        for (const std::string& f : files) {
            std::ifstream in(f);
            for (std::string line; std::getline(in, line);) {
                std::istringstream words(line);
                std::string d;
                Place p{0, 0, 1, 1, ""};
                if (words >> d >> p.name && d == "place" && words >> p.x >> p.y) {
                    words >> p.w >> p.h;
                    places.push_back(p);
                }
            }
        }
        return places;
    }
    static Place FindPlace(const std::string& name) {
        for (const Place& p : AllPlaces())
            if (p.name == name) return p;
        ADD_FAILURE() << "no place named " << name << " in the world source";
        return {};
    }

    void SetUp() override {
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ASSERT_TRUE(cat.Ok()) << cat.Error();
        ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ASSERT_TRUE(map.Read(r, RecordSheetLookup(catalog))) << r.Error();
    }
};
