// The dialog box and the store on real OpenGL (SDL's offscreen driver): a page
// of dialogue and then the store panel are drawn over a plain scene and read
// back; each lands where it is placed and leaves the rest of the view alone.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <memory>

#include "content/Catalogs.h"
#include "content/LootCatalog.h"
#include "world/character/CharMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "menu/DialogMenuMgr.h"
#include "menu/InvPicker.h"
#include "menu/Storefront.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "support/SimHarness.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "support/UiGlFixture.h"

namespace {

class DialogStoreGl : public fixture::UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        if (!Ready()) return;
        sim::SimHarness::LoadContent();
        PlayerMgr::Init();
        CharMgr::Reset();
    }
    void TearDown() override {
        if (!started) return;
        PlayerMgr::player[0].dialog.Reset();
        PlayerMgr::player[0].dialogMenu.Reset();
        CharMgr::Reset();
        PlayerMgr::Reset();
        ConfigMgr::Reset();
        UiGlTest::TearDown();
    }

    // The scene (a flat grey) with or without the player's dialog box, read back.
    std::vector<uint8_t> Frame(bool box) {
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D target(w, h);
        Platform::Device().SetRenderTarget(&target);
        Platform::Device().Clear(Color{0.3f, 0.35f, 0.3f, 1});
        if (box) {
            SpriteTools::BeginAlpha();
            PlayerMgr::player[0].dialog.Draw(1);
            SpriteTools::End();
        }
        Platform::Device().SetRenderTarget(nullptr);
        return target.GetData();
    }
    // The share of the pixels of r that the box changed.
    float Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Rectangle r) const {
        int n = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                n += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                         std::abs(int(a[i + 2]) - int(b[i + 2])) > 12;
            }
        return float(n) / float(r.Width * r.Height);
    }
    void Snapshot(const std::string& name, const std::vector<uint8_t>& px) const {
        if (const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR"); dir && *dir)
            stbi_write_png((std::string(dir) + "/" + name).c_str(), w, h, 4, px.data(), w * 4);
    }

    int w = 0, h = 0;
};

TEST_F(DialogStoreGl, ThePageAndTheStorePanelLandWhereTheyArePlaced) {
    Player& p = PlayerMgr::player[0];
    p.active = true;
    const std::vector<uint8_t> plain = Frame(false);

    // One page of one line, held: the box about a third of the way down.
    p.dialog.Activate(std::vector<std::string>{"Well met, friend of the Three."}, -1);
    p.dialog.dialogFrame = PlayerDialog::PAGE_HOLD;
    const std::vector<uint8_t> page = Frame(true);
    Snapshot("dialogbox.png", page);
    const float widest = Text::GetStringSpace("Well met, friend of the Three.", 0.48f, 0, Text::REPLACE_ICONS_NONE);
    const int top = int(0.35f * h - 32), left = int(w / 2 - (widest / 2 - 24));
    const Rectangle box{left, top, int(widest + 48), 64};
    // The half-dark box darkens its inside; the line's letters lie in its middle.
    EXPECT_GT(Changed(plain, page, {box.X + 4, box.Y + 4, box.Width - 8, 8}), 0.9f);
    EXPECT_GT(Changed(plain, page, {box.X + 20, box.Y + 16, box.Width - 40, 24}), 0.9f);
    EXPECT_EQ(Changed(plain, page, {0, h / 2 + 40, w, h / 2 - 40}), 0.f) << "the lower view stays clear";
    EXPECT_EQ(Changed(plain, page, {0, 0, w, top - 40}), 0.f);
    // The jump key's tag stands inside the box's bottom-right corner: nothing
    // is drawn right of the box or under it.
    EXPECT_EQ(Changed(plain, page, {box.Right() + 2, box.Y, 80, box.Height + 40}), 0.f) << "right of the box";
    EXPECT_EQ(Changed(plain, page, {box.X, box.Bottom() + 2, box.Width, 40}), 0.f) << "under the box";

    // The store over it in buy mode: its panel right of the centre.
    p.dialog.Reset();
    p.dialog.active = true;
    DialogMenuMgr& m = p.dialogMenu;
    m.Reset();
    m.Activate(DialogMenuMgr::LEVEL_STORE);
    auto* store = m.Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    store->InitBuy({"potion", "arrow", "iron_helm"}, DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG, &p);
    store->alpha = 1;
    m.transMode = DialogMenuMgr::TRANS_NONE;
    ASSERT_EQ(store->lootDef.size(), 2u) << "the first tab: the consumables";
    const std::vector<uint8_t> shop = Frame(true);
    Snapshot("store.png", shop);
    const Rectangle panel = store->PanelRect(&p, 1);
    EXPECT_GT(Changed(plain, shop, {panel.X + 8, panel.Y + 8, panel.Width - 16, panel.Height - 16}), 0.5f);
    EXPECT_EQ(Changed(plain, shop, {0, 0, w / 4, h}), 0.f) << "the left of the view stays clear";
}

// An item card narrower than its usual 266 (the inventory keeps it inside the
// window): the flintlock's name, ranks and figures stay inside its frame.
TEST_F(DialogStoreGl, ANarrowItemCardKeepsItsFiguresInside) {
    Player& p = PlayerMgr::player[0];
    p.active = true;
    // The card's words as the sample's tables give them (this fixture reads no string table).
    const auto kept = InvPicker::strs;
    InvPicker::strs[InvPicker::STRING_CLASS] = "Class";
    InvPicker::strs[InvPicker::STRING_REQ_WEAP_TYPE_DAGGER + LootDef::WEAP_TYPE_FLINTLOCK] = "Crossbows";
    InvPicker::strs[InvPicker::STRING_WEAP_ATTACK] = "Attack";
    InvPicker::strs[InvPicker::STRING_WEIGHT] = "Weight";
    const LootDef* def = nullptr;
    for (const LootDef& d : Catalogs::lootCatalog->category[LootCatalog::CATEGORY_WEAPON].loot)
        if (d.name == "flintlock") def = &d;
    ASSERT_NE(def, nullptr);
    ASSERT_FALSE(InvPicker::InfoLines(&p, *def, nullptr, InvPicker::PAGE_STATS).empty());
    const Rectangle card{400, 200, 200, 300};
    auto frame = [&](bool drawn) {
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D target(w, h);
        Platform::Device().SetRenderTarget(&target);
        Platform::Device().Clear(Color{0.3f, 0.35f, 0.3f, 1});
        if (drawn) {
            SpriteTools::BeginAlpha();
            InvPicker::DrawItemInfo(&p, card, def, nullptr, InvPicker::PAGE_STATS, 1, 1);
            SpriteTools::End();
        }
        Platform::Device().SetRenderTarget(nullptr);
        return target.GetData();
    };
    const std::vector<uint8_t> plain = frame(false), drawn = frame(true);
    Snapshot("itemcard.png", drawn);
    EXPECT_GT(Changed(plain, drawn, {card.X + 150, card.Y + 60, 40, 60}), 0.02f) << "the figures, right-aligned";
    EXPECT_EQ(Changed(plain, drawn, {card.Right() + 2, card.Y, 80, card.Height}), 0.f)
        << "nothing past the card's right edge";
    InvPicker::strs = kept;
}

}  // namespace
