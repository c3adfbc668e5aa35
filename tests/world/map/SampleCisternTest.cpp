// The cistern west of the armoury as the content tool built it. The cistern
// is an outdoor area (the screen looks for its water line there), so from its
// shelf and its pool the camera draws the outdoor layers over the whole view,
// the armoury beyond the west door as well, and the water's reflection over
// the view's whole width from the water line down. What those layers hold
// there makes it read as a place.
#include <gtest/gtest.h>

#include "support/SampleWorldFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/ScrollManager.h"
#include "world/game/CamMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"

namespace {

struct SampleCistern : SampleWorldFixture {
    // The cell a segment draws, or nullptr.
    const XTexture::Cell* CellOf(const Seg& s) const {
        if (s.textureIdx < 0 || s.textureIdx >= int(catalog.size())) return nullptr;
        const auto& cells = catalog[size_t(s.textureIdx)].cells;
        return s.idx >= 0 && s.idx < int(cells.size()) ? &cells[size_t(s.idx)] : nullptr;
    }
    std::string NameOf(const Seg& s) const {
        const XTexture::Cell* c = CellOf(s);
        return c != nullptr ? s.texture + "/" + c->name : "";
    }
    // The box a segment's picture covers, from its place, in world pixels at
    // its own scaling (unrotated, as the cistern's are); a far layer's
    // segment covers it times its depth's scale on the screen.
    bool Box(const Seg& s, Vector2& tl, Vector2& br) const {
        const XTexture::Cell* c = CellOf(s);
        if (c == nullptr) return false;
        const float x0 = (c->srcRect.X - c->origin.X) * s.scaling.X, x1 = (c->srcRect.Right() - c->origin.X) * s.scaling.X;
        const float y0 = (c->srcRect.Y - c->origin.Y) * s.scaling.Y, y1 = (c->srcRect.Bottom() - c->origin.Y) * s.scaling.Y;
        tl = {std::min(x0, x1), std::min(y0, y1)};
        br = {std::max(x0, x1), std::max(y0, y1)};
        return true;
    }
    bool Covers(const Seg& s, Vector2 at) const {
        Vector2 tl, br;
        return Box(s, tl, br) && at.X >= s.loc.X + tl.X && at.X < s.loc.X + br.X && at.Y >= s.loc.Y + tl.Y &&
               at.Y < s.loc.Y + br.Y;
    }
    // The index of the first segment of a layer drawing the named cell (any
    // cell, for an empty name) over a point, or -1.
    int Drawn(int layer, const std::string& name, Vector2 at) const {
        const auto& segs = map.layer[size_t(layer)].seg;
        for (size_t i = 0; i < segs.size(); i++)
            if ((name.empty() || NameOf(segs[i]) == name) && Covers(segs[i], at)) return int(i);
        return -1;
    }
    static Vector2 Middle(int x, int y) { return {Map::FCELL * x + 32, float(Map::CELL_H * y + 16)}; }
};

}  // namespace

// The door was carved through the armoury's west wall after the ground was
// dressed: it must carry no stone, or the doorway shows as solid wall from
// both sides.
TEST_F(SampleCistern, TheArmourysWestDoorwayIsOpenOnBothPlayLayers) {
    const Place door = FindPlace("water_door");
    for (int x = door.x; x <= door.Right(); x++)
        for (int y = door.y; y <= door.Bottom(); y++) {
            ASSERT_EQ(map.GetCol(x, y), Map::COL_NONE) << x << ", " << y;
            for (int layer : {Layer::O_MID, Layer::I_MID})
                for (const char* stone : {"mapfortress/fill_a", "mapfortress/fill_b", "mapfortress/fill_c", "mapfortress/rock"})
                    EXPECT_LT(Drawn(layer, stone, Middle(x, y)), 0) << stone << " in the doorway at " << x << ", " << y
                                                                     << " on layer " << layer;
        }
}

// Behind the cistern and the armoury the outdoor play plane shows the
// fortress's wall, drawn before the ground so that the ground stands in front
// of it; and the far outdoor layers hold nothing the view from the cistern
// reaches (no sky scenery stands behind the armoury's people).
TEST_F(SampleCistern, FromTheCisternTheFortressWallStandsBehindAndNoSky) {
    const Place view = FindPlace("cistern_view"), door = FindPlace("water_door"),
                westWall = FindPlace("cistern_west_wall");
    const auto& mid = map.layer[Layer::O_MID].seg;
    int firstGround = int(mid.size());
    for (size_t i = 0; i < mid.size(); i++)
        if (NameOf(mid[i]) == "mapfortress/top") {
            firstGround = int(i);
            break;
        }
    int open = 0;
    // East of the west wall, over the floors: the cistern, the doorway, the armoury.
    for (int x = westWall.Right() + 1; x < view.x + view.w; x++)
        for (int y = view.y; y <= door.Bottom(); y++) {
            if (map.GetCol(x, y) == Map::COL_FULL) continue;
            open++;
            const int wall = Drawn(Layer::O_MID, "mapfortress/backwall", Middle(x, y));
            ASSERT_GE(wall, 0) << "no wall behind " << x << ", " << y;
            EXPECT_LT(wall, firstGround) << "the wall behind " << x << ", " << y << " is drawn over the ground";
        }
    EXPECT_GT(open, 300);

    // The camera over the shelf and the pool, looking either way, at the
    // game's zoom: no far outdoor segment comes into the view.
    const Vector2 screen{1280, 720};
    ScrollManager::Init(nullptr, screen);
    ScrollManager::zoom = CamMgr::DEFAULT_ZOOM;
    ScrollManager::UpdateCannedValues();
    for (float camX = 760; camX <= 2120; camX += 170) {
        ScrollManager::scroll = {camX, 4860};
        for (int layer = Layer::O_BACK_5; layer <= Layer::O_BACK_1; layer++) {
            const float size = ScrollManager::GetSize(map.layer[size_t(layer)].depth);
            for (const Seg& s : map.layer[size_t(layer)].seg) {
                Vector2 tl, br;
                if (!Box(s, tl, br)) continue;
                const Vector2 at = ScrollManager::GetScreenLoc(s.loc, map.layer[size_t(layer)].depth);
                const bool seen = at.X + br.X * size > 0 && at.X + tl.X * size < screen.X && at.Y + br.Y * size > 0 &&
                                  at.Y + tl.Y * size < screen.Y;
                EXPECT_FALSE(seen) << NameOf(s) << " at (" << s.loc.X << ", " << s.loc.Y << ") on layer " << layer
                                   << " shows from the cistern (camera x " << camX << ")";
            }
        }
    }
    ScrollManager::Reset();
}

// The water's line lies on the pool, between the shelf's sill and the pool's
// floor. Under it, rock in front of the play plane covers every cell the view
// shows but the pool's water: the reflection drawn under the line shows in
// the pool alone, and rock lies under the shelf and the armoury's floor.
TEST_F(SampleCistern, UnderTheWaterLineOnlyThePoolShowsWater) {
    const Place view = FindPlace("cistern_view"), pool = FindPlace("water_pool"),
                shelf = FindPlace("water_shelf");
    float line = -1;
    for (const Seg& s : map.layer[Layer::O_MID].seg) {
        const XTexture::Cell* c = CellOf(s);
        if (c != nullptr && c->flags == MapFlags::MAP_FLAGS_WATER && Map::CellX(s.loc.X) >= view.x &&
            Map::CellX(s.loc.X) < view.x + view.w && Map::CellY(s.loc.Y) >= view.y && Map::CellY(s.loc.Y) < view.y + view.h) {
            EXPECT_LT(line, 0) << "one water line in the cistern's view";
            line = s.loc.Y;
            EXPECT_GE(Map::CellX(s.loc.X), pool.x);
            EXPECT_LE(Map::CellX(s.loc.X), pool.Right());
        }
    }
    ASSERT_GT(line, float(Map::CELL_H * shelf.y)) << "the shelf stays dry";
    ASSERT_LT(line, float(Map::CELL_H * (pool.Bottom() + 1))) << "the line lies over the pool's floor";

    int water = 0, rock = 0;
    for (int x = view.x; x < view.x + view.w; x++)
        for (int y = view.y; y < view.y + view.h; y++) {
            const int col = map.GetCol(x, y);
            if (col == Map::COL_RISE || col == Map::COL_FALL) continue;   // the bank's slopes: water over rock
            const bool inPool = x >= pool.x && x <= pool.Right() && y >= pool.y && y <= pool.Bottom();
            const bool isWater = inPool && col == Map::COL_NONE;
            for (float py = std::max(float(Map::CELL_H * y), line) + 2; py < Map::CELL_H * (y + 1); py += 8)
                for (float px = Map::FCELL * x + 4; px < Map::FCELL * (x + 1); px += 14) {
                    const bool covered = Drawn(Layer::O_FORE_1, "", {px, py}) >= 0;
                    if (isWater) {
                        water++;
                        EXPECT_FALSE(covered) << "rock over the pool's water at (" << px << ", " << py << ")";
                    } else {
                        rock++;
                        EXPECT_TRUE(covered) << "the reflection shows at (" << px << ", " << py << ")";
                    }
                }
        }
    EXPECT_GT(water, 50);
    EXPECT_GT(rock, 1000);
}
