// The particle sheet's art that many effects share.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/RecordReader.h"
#include "gfx/Textures.h"

namespace {

// Cell 0 of the particle sheet is the soft round glow that effects stretch
// and tint: a doorway's warm light draws it twice a row, seven rows down the
// armoury's west door, and a torch, a flash or a title's shadow band draw it
// too. Its light falls off from the middle, alike every way, to nothing at
// the rim: a flat band there, summed down the doorway, burnt a white block.
TEST(ParticleArt, CellZeroIsASoftRoundGlow) {
    RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
    std::vector<Textures::SheetRecord> catalog;
    ASSERT_TRUE(cat.Ok() && Textures::ReadCatalog(cat, catalog)) << cat.Error();
    const Textures::SheetRecord* sprites = nullptr;
    for (const auto& s : catalog)
        if (s.name == "sprites") sprites = &s;
    ASSERT_NE(sprites, nullptr);
    ASSERT_FALSE(sprites->cells.empty());
    ASSERT_TRUE(sprites->cells[0].present);
    const Rectangle r = sprites->cells[0].srcRect;

    int w = 0, h = 0, comp = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load("Content/gfx/sprites.png", &w, &h, &comp, 4),
                                                  stbi_image_free);
    ASSERT_TRUE(px);
    // The alpha at (u, v) of the cell, each from -1 (left, top) to 1 (right, bottom).
    auto alpha = [&](float u, float v) {
        const int x = r.X + std::min(r.Width - 1, int((u + 1) / 2 * r.Width));
        const int y = r.Y + std::min(r.Height - 1, int((v + 1) / 2 * r.Height));
        return int(px.get()[(size_t(y) * w + x) * 4 + 3]);
    };
    const int middle = alpha(0, 0);
    EXPECT_GT(middle, 200) << "bright in the middle";
    const float d = 0.5f / std::sqrt(2.f);
    for (auto [u, v] : {std::pair{0.5f, 0.f}, {-0.5f, 0.f}, {0.f, 0.5f}, {0.f, -0.5f}, {d, d}, {-d, d}}) {
        SCOPED_TRACE(std::to_string(u) + ", " + std::to_string(v));
        EXPECT_LT(alpha(u, v), middle / 2) << "half way out it has lost most of its light";
        EXPECT_NEAR(alpha(u, v), alpha(0.5f, 0), 24) << "alike every way";
    }
    for (auto [u, v] : {std::pair{0.97f, 0.f}, {0.f, 0.97f}, {0.97f, 0.97f}, {-0.97f, -0.97f}})
        EXPECT_LT(alpha(u, v), 8) << "nothing at the rim: " << u << ", " << v;
}

}  // namespace
