// The first region of the sample world as the content tool built it: the
// fortress rooms and the way down to the beach hold together, and every piece
// of scenery lies where the drawing can reach it.
#include <gtest/gtest.h>

#include "support/SampleWorldFixture.h"

#include <string>

#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

namespace {

struct SampleRegion : SampleWorldFixture {

    int Flag(const Seg& s) const {
        for (const auto& sheet : catalog)
            if (sheet.name == s.texture && s.idx >= 0 && s.idx < int(sheet.cells.size()))
                return sheet.cells[s.idx].flags;
        return -1;
    }
    static bool Stands(int c) { return c == Map::COL_FULL || c == Map::COL_LEDGE || c == Map::COL_SPIKES; }
};

}  // namespace

TEST_F(SampleRegion, ShaftLadderRunsUnbrokenFromTheCliffToTheHall) {
    // The shaft is the only way between the beach and the fortress: a gap in
    // its ladder would strand the player at the bottom.
    // It is climbed on its west side, where the warden's floor comes to it;
    // its head, in the floor's row, is a one-way step that walkers cross.
    const Place shaft = FindPlace("shaft");
    ASSERT_GT(shaft.h, 1);
    EXPECT_EQ(map.GetCol(shaft.x, shaft.y), Map::COL_LEDGE);
    for (int y = shaft.y + 1; y <= shaft.Bottom(); y++)
        ASSERT_EQ(map.GetCol(shaft.x, y), Map::COL_LADDER_LEFT) << "row " << y;
    // It opens into the hall above the floor beside its top, and its foot
    // stands on the cliff top's floor, which can be walked to: open cells
    // either side of it over that floor.
    EXPECT_EQ(map.GetCol(shaft.x, shaft.y - 1), Map::COL_NONE);
    EXPECT_EQ(map.GetCol(shaft.x - 1, shaft.y), Map::COL_FULL);
    EXPECT_EQ(map.GetCol(shaft.x, shaft.Bottom() + 1), Map::COL_FULL);
    for (int x : {shaft.x - 1, shaft.x + 1}) {
        EXPECT_EQ(map.GetCol(x, shaft.Bottom()), Map::COL_NONE) << "column " << x;
        EXPECT_EQ(map.GetCol(x, shaft.Bottom() + 1), Map::COL_FULL) << "column " << x;
    }
}

TEST_F(SampleRegion, PlatformsAndPitsCanBeUsed) {
    // Every ledge and stretch of spikes has room above it to stand or fall in
    // (a floor's step across a ladder has the ladder above it, the step
    // capping the ladder under the warden's door has the door, until it
    // rises, and a lift's stop cells are marks for its deck that bodies pass
    // through), and no column of the fortress floor opens into the void below.
    const Place door = FindPlace("warden_door");
    for (int y = 1; y < map.yUnits; y++)
        for (int x = 0; x < map.xUnits; x++) {
            int c = map.GetCol(x, y);
            const int above = map.GetCol(x, y - 1);
            const bool ladder = above == Map::COL_LADDER_RIGHT || above == Map::COL_LADDER_LEFT;
            const bool underDoor = x == door.x && y == door.Bottom() + 1;
            const bool liftStop = above == Map::COL_PLAT_TOP_LIMIT || above == Map::COL_PLAT_BOTTOM_LIMIT;
            if ((c == Map::COL_SPIKES || (c == Map::COL_LEDGE && !ladder && !underDoor)) && !liftStop) {
                EXPECT_EQ(above, Map::COL_NONE) << "cell (" << x << ", " << y << ")";
            }
        }
    const Place floor = FindPlace("fortress_floor");
    for (int x = floor.x; x <= floor.Right(); x++) {
        bool stands = false;
        for (int y = floor.y; y <= floor.Bottom() && !stands; y++)
            stands = Stands(map.GetCol(x, y)) || map.GetCol(x, y) == Map::COL_LADDER_RIGHT ||
                     map.GetCol(x, y) == Map::COL_LADDER_LEFT;
        EXPECT_TRUE(stands) << "column " << x << " of the fortress has no floor";
    }
    // The hall's pit: open at the floor, with spikes at its bottom.
    const Place pit = FindPlace("hall_pit");
    for (int x = pit.x; x <= pit.Right(); x++) {
        EXPECT_EQ(map.GetCol(x, pit.y), Map::COL_NONE);
        EXPECT_EQ(map.GetCol(x, pit.Bottom()), Map::COL_SPIKES);
    }
}

TEST_F(SampleRegion, SceneryLiesWhereTheDrawingReachesIt) {
    // A segment whose culling chunk falls outside the grid is never drawn; the
    // area markers lie on the middle layers, where the managers look for them.
    map.mapGrid.Create(map);
    int areaMarkers = 0;
    for (int L = 0; L < Layer::LAYER_ENTITIES; L++)
        for (const Seg& s : map.layer[L].seg) {
            int cx = int(s.loc.X / MapGrid::CHUNK_W), cy = int(s.loc.Y / MapGrid::CHUNK_H);
            EXPECT_NE(map.mapGrid.Get(cx, cy), nullptr) << s.texture << " on layer " << L << " at " << s.loc.X << ", " << s.loc.Y;
            int f = Flag(s);
            EXPECT_GE(f, 0) << s.texture << " cell " << s.idx;
            if (f == MapFlags::MAP_FLAGS_AREA_BEACH || f == MapFlags::MAP_FLAGS_AREA_COASTAL_FORT) {
                EXPECT_TRUE(L == Layer::O_MID || L == Layer::I_MID) << "area marker on layer " << L;
                areaMarkers++;
            }
        }
    EXPECT_GE(areaMarkers, 2);
}
