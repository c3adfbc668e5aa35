// The cistern west of the armoury as the content tool built it.
#include <gtest/gtest.h>

#include "support/SampleWorldFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "world/map/Map.h"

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
    // The world box a segment covers around its place, at its layer's depth
    // scaled by `size` (1 on the play plane), unrotated as the cistern's are.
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
    // The index of the first segment of a layer drawing the named cell over a
    // point, or -1.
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
