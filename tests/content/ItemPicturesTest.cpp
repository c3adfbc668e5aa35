// Every item of the sample catalog has a picture of its own: no two items draw
// the same cell of the same sheet, nor two cells that look alike (a message
// bottle painted as a red flask), except the shares named below, which are
// meant.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

namespace {

// Items that show one picture on purpose, each group with its reason.
struct Share {
    const char* why;
    std::vector<std::string> items;
};
const Share INTENDED_SHARES[] = {
    {"the longsword is held and shown as the sword", {"sword", "longsword"}},
    {"the reader's wand is the wooden wand", {"wand_wood", "library_wand"}},
    {"the mail coat is worn as the knight's armour", {"knight_armor", "mail_coat"}},
    {"the spare torch is the torch", {"torch", "torch_item"}},
};

// A picture shrunk to a few cells of colour weighed by coverage, enough to
// tell two pictures apart and to see two paintings of one picture as one.
constexpr int THUMB = 16;
using Thumb = std::vector<float>;   // THUMB x THUMB x (r, g, b, a)

struct Picture {
    std::string item, where;
    Thumb thumb;
};

struct Sheet {
    int w = 0, h = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> px{nullptr, stbi_image_free};
};

Thumb Shrink(const Sheet& s, Rectangle r) {
    Thumb t(THUMB * THUMB * 4, 0.f);
    std::vector<int> n(THUMB * THUMB, 0);
    for (int y = 0; y < r.Height; y++)
        for (int x = 0; x < r.Width; x++) {
            const int sx = r.X + x, sy = r.Y + y;
            if (sx < 0 || sy < 0 || sx >= s.w || sy >= s.h) continue;
            const stbi_uc* p = s.px.get() + (size_t(sy) * s.w + sx) * 4;
            const int cell = (y * THUMB / r.Height) * THUMB + x * THUMB / r.Width;
            const float a = p[3] / 255.f;
            for (int c = 0; c < 3; c++) t[size_t(cell) * 4 + c] += p[c] / 255.f * a;
            t[size_t(cell) * 4 + 3] += a;
            n[size_t(cell)]++;
        }
    for (size_t i = 0; i < n.size(); i++)
        for (int c = 0; c < 4 && n[i] > 0; c++) t[i * 4 + c] /= float(n[i]);
    return t;
}

// The mean difference over the cells either picture covers: a thin blade
// and a thinner one differ as much as two round flasks of two colours.
float Difference(const Thumb& a, const Thumb& b) {
    float d = 0, cover = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int c = 0; c < 4; c++) d += std::fabs(a[i + c] - b[i + c]);
        cover += std::max(a[i + 3], b[i + 3]);
    }
    return cover > 0 ? d / (4 * cover) : 0;
}

bool Intended(const std::string& a, const std::string& b) {
    for (const Share& s : INTENDED_SHARES) {
        bool hasA = false, hasB = false;
        for (const std::string& i : s.items) {
            hasA = hasA || i == a;
            hasB = hasB || i == b;
        }
        if (hasA && hasB) return true;
    }
    return false;
}

TEST(ItemPictures, EveryItemHasAPictureOfItsOwnUnlessItSharesOneOnPurpose) {
    LootCatalog loot;
    ASSERT_TRUE(loot.ReadMaster()) << loot.loadError;
    RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
    std::vector<Textures::SheetRecord> catalog;
    ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
    std::map<std::string, const Textures::SheetRecord*> records;
    for (const auto& s : catalog) records[s.name] = &s;
    std::map<std::string, Sheet> sheets;

    std::vector<Picture> pictures;
    for (const LootCategory& c : loot.category)
        for (const LootDef& d : c.loot) {
            const std::string where = d.texture + " cell " + std::to_string(d.img);
            auto rec = records.find(d.texture);
            if (rec == records.end() || d.img < 0 || d.img >= int(rec->second->cells.size()) ||
                !rec->second->cells[size_t(d.img)].present) {
                ADD_FAILURE() << d.name << " has no picture: " << where;
                continue;
            }
            Sheet& s = sheets[d.texture];
            if (!s.px) {
                int comp = 0;
                s.px.reset(stbi_load(("Content/gfx/" + d.texture + ".png").c_str(), &s.w, &s.h, &comp, 4));
                ASSERT_TRUE(s.px) << d.texture;
            }
            pictures.push_back({d.name, where, Shrink(s, rec->second->cells[size_t(d.img)].srcRect)});
        }
    ASSERT_GT(pictures.size(), 100u);

    for (const Share& s : INTENDED_SHARES)
        for (const std::string& i : s.items) {
            bool found = false;
            for (const Picture& p : pictures) found = found || p.item == i;
            EXPECT_TRUE(found) << i << ", named as a share (" << s.why << "), is no item";
        }
    // Two paintings of one shape and colour differ by their grain alone, well
    // under this; a change of shape or colour lifts the difference above it.
    constexpr float ALIKE = 0.02f;
    for (size_t i = 0; i < pictures.size(); i++)
        for (size_t j = i + 1; j < pictures.size(); j++) {
            const Picture &a = pictures[i], &b = pictures[j];
            const float d = a.where == b.where ? 0 : Difference(a.thumb, b.thumb);
            if (d < ALIKE && !Intended(a.item, b.item))
                ADD_FAILURE() << a.item << " (" << a.where << ") and " << b.item << " (" << b.where
                              << ") show one picture (difference " << d << ")";
        }
}

// What a quick-use item shows in the hand while it is used, and in the
// dialogs it opens (a bell's journey, the bottle's writer), is its own
// picture; a creed's icon shows the creed's idol.
TEST(ItemPictures, AQuickItemInUseShowsItsOwnPicture) {
    LootCatalog loot;
    ASSERT_TRUE(loot.ReadMaster()) << loot.loadError;
    for (const LootDef& d : loot.category[LootCatalog::CATEGORY_CONSUMABLE].loot) {
        if (d.type != Consumables::TYPE_QUICK_USE) continue;
        if (d.flags >= Consumables::FLAGS_ICON_IRON && d.flags <= Consumables::FLAGS_ICON_BONES) continue;
        EXPECT_EQ(int(d.Value(LootDef::CONSUMABLE_USE_ICON)), d.img) << d.name;
    }
}

}  // namespace
