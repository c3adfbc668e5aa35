// The two skiffs of the sample world as the content tool placed them: each
// sails from its home to within 100 px of the world's end it heads for, under
// a white veil that is full once it has sailed about 1,000 px, so a home far
// from that end means a long white screen that a player takes for a hang.
#include <gtest/gtest.h>

#include "support/SampleWorldFixture.h"

#include "world/map/Map.h"
#include "world/map/MapFlags.h"

namespace {

struct SampleSkiffs : SampleWorldFixture {
    int Flag(const Seg& s) const {
        for (const auto& sheet : catalog)
            if (sheet.name == s.texture && s.idx >= 0 && s.idx < int(sheet.cells.size()))
                return sheet.cells[size_t(s.idx)].flags;
        return -1;
    }
};

TEST_F(SampleSkiffs, EachSkiffSailsAtMostTwoThousandPixels) {
    const float worldW = Map::FCELL * float(map.xUnits);
    int east = 0, west = 0;
    for (int layer : {5, 15})
        for (const Seg& s : map.layer[size_t(layer)].seg) {
            const int flag = Flag(s);
            if (flag != MapFlags::MAP_FLAGS_RIGHT_SKIFF && flag != MapFlags::MAP_FLAGS_LEFT_SKIFF) continue;
            const bool right = flag == MapFlags::MAP_FLAGS_RIGHT_SKIFF;
            (right ? east : west)++;
            const float sail = right ? worldW - 100 - s.loc.X : s.loc.X - 100;
            EXPECT_GT(sail, 0) << "the skiff at x " << s.loc.X;
            EXPECT_LE(sail, 2000) << (right ? "east" : "west") << "ward skiff at x " << s.loc.X;
        }
    EXPECT_EQ(east, 1);
    EXPECT_EQ(west, 1);
}

}  // namespace
