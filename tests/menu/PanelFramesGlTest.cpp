// The inventory's settings page on real OpenGL (SDL's offscreen driver): each
// screen it shows (the menu, the end-game confirm, the game settings, the
// controls, the binding list and its input prompt) is drawn over black in
// the inventory window and read back. One frame and one footer show, both in
// the window's own place: nothing is lit beside them and no second frame
// runs inside the first; the prompt cuts no row's text at its side edges.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "content/Catalogs.h"
#include "content/DialogMgr.h"
#include "world/character/CharMgr.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "input/InputProfile.h"
#include "menu/InvPicker.h"
#include "world/player/InvLoot.h"
#include "menu/KeyMapping.h"
#include "menu/MenuMgr.h"
#include "menu/OptionsScreens.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "support/SimHarness.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "world/game/GameStateManager.h"
#include "world/player/PlayerMgr.h"
#include "support/UiGlFixture.h"

namespace {

using GSM = GameStateManager;

class PanelFramesGl : public fixture::UiGlTest {
protected:
    // The smallest view that holds the inventory window at this scale.
    static constexpr int W = 640, H = 400;
    static constexpr float SCALE = 0.6f;

    void SetUp() override {
        UiGlTest::SetUp();
        if (!Ready()) return;
        sim::SimHarness::LoadContent();
        previous = Catalogs::dialog;
        ASSERT_TRUE(strings.ReadLocText());
        Catalogs::dialog = &strings;
        InvPicker::Init();
        ScrollManager::Init(&Platform::Device(), {float(W), float(H)});
        state = GSM::gameState;
        GSM::gameState = GSM::GAME_STATE_PLAYING;
    }
    void TearDown() override {
        if (!started) return;
        GSM::gameState = state;
        PlayerMgr::Reset();
        Catalogs::dialog = previous;
        ScrollManager::Reset();
        UiGlTest::TearDown();
    }

    // The inventory open on its settings page with front-end screen `level`
    // current (and its parent beneath it), drawn over black and read back.
    std::vector<uint8_t> SettingsPage(int level) {
        Player& p = PlayerMgr::player[0];
        PlayerInv& inv = p.playerInv;
        inv.active = true;
        inv.alpha = 0.2f;   // at or below 1 - 0.8 x the picker's fade
        inv.selCategory = PlayerInv::CATEGORY_SETTINGS;
        inv.invPicker.active = true;
        inv.invPicker.category = InvPicker::CATEGORY_MENU;
        inv.invPicker.alpha = 1;
        p.stats.alpha = 0;
        MenuMgr& m = p.menuMgr;
        for (auto& l : m.menuLevel) l->alpha = 0;
        m.curLev = level;
        m.transMode = MenuMgr::TRANS_NONE;
        m.Level(level)->alpha = 1;
        if (MenuLevel* parent = m.Level(m.Level(level)->showParent)) parent->alpha = 1;
        RenderTarget2D target(W, H);
        GraphicsDevice& device = Platform::Device();
        device.SetRenderTarget(&target);
        device.Clear(Color::Black());
        SpriteTools::BeginAlpha();
        inv.Draw(SCALE);
        SpriteTools::End();
        device.SetRenderTarget(nullptr);
        std::vector<uint8_t> px = target.GetData();
        if (const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR"); dir && *dir)
            stbi_write_png((std::string(dir) + "/settings-" + std::to_string(level) + ".png").c_str(), W, H, 4,
                           px.data(), W * 4);
        return px;
    }
    static int Red(const std::vector<uint8_t>& px, int x, int y) {
        return x < 0 || y < 0 || x >= W || y >= H ? 0 : px[(size_t(y) * W + x) * 4];
    }
    static bool Lit(const std::vector<uint8_t>& px, int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H) return false;
        const size_t i = (size_t(y) * W + x) * 4;
        return px[i] + px[i + 1] + px[i + 2] > 24;
    }
    // The lit pixels of a rectangle.
    static int LitIn(const std::vector<uint8_t>& px, Rectangle r) {
        int n = 0;
        for (int y = r.Y; y < r.Y + r.Height; y++)
            for (int x = r.X; x < r.X + r.Width; x++) n += Lit(px, x, y);
        return n;
    }
    // The pixels of a rectangle as bright as a letter (the panels' insides
    // stay below a third of that).
    static int TextIn(const std::vector<uint8_t>& px, Rectangle r) {
        int n = 0;
        for (int y = r.Y; y < r.Y + r.Height; y++)
            for (int x = r.X; x < r.X + r.Width; x++) n += Red(px, x, y) > 110;
        return n;
    }
    // A frame's border against a panel's dark inside.
    static constexpr int BORDER = 55;

    int state = 0;
    DialogMgr strings;
    DialogMgr* previous = nullptr;
};

// A frame's border is bright beside the dark inside of a panel: the bright
// pixels of a line across a panel (clear of its texts) lie at its two edges
// only, and nothing is lit left or right of the panel and its footer.
TEST_F(PanelFramesGl, EachSettingsScreenHasOneFrameAndItsFooterInTheWindow) {
    const int levels[] = {MenuMgr::LEVEL_PAUSE, MenuMgr::LEVEL_END_GAME_YOU_SURE, MenuMgr::LEVEL_GAME_OPTIONS,
                          MenuMgr::LEVEL_KEY_CONTROLS, MenuMgr::LEVEL_KEY_MAPPING};
    PlayerMgr::player[0].menuMgr.Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING)->Init(0);
    for (int level : levels) {
        SCOPED_TRACE(testing::Message() << "screen " << level);
        const std::vector<uint8_t> px = SettingsPage(level);
        const Rectangle win = PlayerMgr::player[0].playerInv.WindowRect(SCALE);
        // The binding list reaches left of the window: its own box is its panel.
        const Rectangle panel = level == MenuMgr::LEVEL_KEY_MAPPING ? KeyMapping::BoxRect(win, SCALE) : win;
        const int footerBottom = win.Y + win.Height + int(55 * SCALE);
        const int top = panel.Y - 12, height = footerBottom + 12 - top;
        EXPECT_EQ(LitIn(px, Rectangle{panel.X + panel.Width + 3, top, 30, height}), 0) << "lit right of the panel";
        EXPECT_EQ(LitIn(px, Rectangle{panel.X - 33, top, 30, height}), 0) << "lit left of the panel";
        // A line 8 px inside the panel's top edge, above every text.
        const int y = panel.Y + 8;
        for (int x = panel.X + 9; x < panel.X + panel.Width - 9; x++)
            ASSERT_LT(Red(px, x, y), BORDER) << "a frame's border at x " << x - panel.X << " inside the panel";
        ASSERT_GE(Red(px, panel.X + 3, y), BORDER) << "the panel's own frame";
    }
}

// A slot's picker open over the equipment page (an empty charm list, an empty
// ring list) covers the page: the window reads back the same as with no page
// under the picker at all, so neither the page's title bar and its arrow
// (in the strip the picker's slide leaves left of its list) nor the menu
// row's icons show through the picker's panels.
TEST_F(PanelFramesGl, ASlotsPickerHidesTheEquipmentPage) {
    Player& p = PlayerMgr::player[0];
    const int hero = CharMgr::AddCharacter("hero", Vector2{}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(hero, 0);
    p.charIdx = hero;
    PlayerInv& inv = p.playerInv;
    auto draw = [&](int page, int picker) {
        inv.active = true;
        inv.alpha = 0.2f;   // at or below 1 - 0.8 x the picker's fade
        inv.selCategory = page;
        inv.invPicker.active = true;
        inv.invPicker.category = picker;
        inv.invPicker.items.clear();
        inv.invPicker.page = InvPicker::PAGE_INFO;
        inv.invPicker.alpha = 1;
        PlayerMgr::player[0].stats.alpha = 0;
        RenderTarget2D target(W, H);
        GraphicsDevice& device = Platform::Device();
        device.SetRenderTarget(&target);
        device.Clear(Color::Black());
        SpriteTools::BeginAlpha();
        inv.Draw(SCALE);
        SpriteTools::End();
        device.SetRenderTarget(nullptr);
        return target.GetData();
    };
    for (int picker : {InvPicker::CATEGORY_CHARMS, InvPicker::CATEGORY_RINGS}) {
        SCOPED_TRACE(testing::Message() << "picker category " << picker);
        const std::vector<uint8_t> over = draw(PlayerInv::CATEGORY_EQUIP, picker);
        const std::vector<uint8_t> alone = draw(PlayerInv::CATEGORY_SETTINGS, picker);
        ASSERT_EQ(over.size(), alone.size());
        int differ = 0;
        for (size_t i = 0; i < over.size(); i += 4)
            differ += std::abs(over[i] - alone[i]) + std::abs(over[i + 1] - alone[i + 1]) +
                          std::abs(over[i + 2] - alone[i + 2]) >
                      6;
        EXPECT_EQ(differ, 0) << "pixels of the equipment page showing with its picker open";
    }
    CharMgr::character[size_t(hero)].exists = false;
    p.charIdx = -1;
}

// The input prompt over the binding list covers the texts of the column it
// stands over whole: beside its left and right edges no text is cut.
TEST_F(PanelFramesGl, TheInputPromptCutsNoRowAtItsSides) {
    Player& p = PlayerMgr::player[0];
    p.menuMgr.Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING)->Init(0);
    p.menuMgr.Get<RemapKey>(MenuMgr::LEVEL_REMAP_KEY)->Init(0, InputProfile::KEY_OFFHAND, 0, "Block");
    const std::vector<uint8_t> px = SettingsPage(MenuMgr::LEVEL_REMAP_KEY);
    const Rectangle win = p.playerInv.WindowRect(SCALE);
    const Rectangle box{int(KeyMapping::ColumnX(win, SCALE, 0) - 100 * SCALE),
                        int(win.Y + win.Height / 2.f - 90 * SCALE), int(200 * SCALE), int(180 * SCALE)};
    // The prompt hides what lies under it ...
    EXPECT_EQ(TextIn(px, Rectangle{box.X + 8, box.Y + 8, 14, box.Height - 16}), 0)
        << "the prompt's left margin shows what lies behind it";
    // ... and no letter stands against its sides.
    EXPECT_EQ(TextIn(px, Rectangle{box.X - 6, box.Y + 6, 5, box.Height - 12}), 0) << "a row cut at the left edge";
    EXPECT_EQ(TextIn(px, Rectangle{box.X + box.Width + 1, box.Y + 6, 5, box.Height - 12}), 0)
        << "a row cut at the right edge";
}

// A ring slot's picker with nothing to list still stands the item card's
// panel beside its list, empty: the equipment page, faded under the picker,
// does not show through where the card would be.
TEST_F(PanelFramesGl, AnEmptySlotListKeepsTheCardsPanelBesideIt) {
    Player& p = PlayerMgr::player[0];
    InvPicker& picker = p.playerInv.invPicker;
    picker.active = true;
    picker.category = InvPicker::CATEGORY_RINGS;
    picker.items.clear();
    picker.page = InvPicker::PAGE_INFO;
    picker.alpha = 1;
    const Rectangle win = p.playerInv.WindowRect(SCALE);
    const Color ground{0.5f, 0.5f, 0.5f, 1};
    const std::vector<uint8_t> px = RenderLoaded(W, H, ground, [&] { picker.Draw(SCALE, win); }, "empty-picker.png");
    const Rectangle panel = InvPicker::PanelRect(picker.category, p.menuMgr.curLev, win, 1, SCALE);
    const Rectangle list{panel.X, panel.Y, int(250 * SCALE), panel.Height};
    const Rectangle card = InvPicker::InfoRect(win, list, panel, SCALE);
    ASSERT_GT(card.Width, 40);
    // Inside the card's place, clear of its frame, the grey ground is darkened.
    int darkened = 0, all = 0;
    for (int y = card.Y + 10; y < card.Bottom() - 10; y++)
        for (int x = card.X + 10; x < card.Right() - 10; x++, all++) darkened += Red(px, x, y) < 100;
    EXPECT_GT(darkened, all * 9 / 10) << darkened << " of " << all << " pixels of the card's place darkened";
}

}  // namespace

namespace {

// A count in an item's cell on real OpenGL: the item picture with its count
// drawn over a grey ground, against the same digits drawn alone as text at
// the same place and size. Every lit pixel of the lone digits is lit in the
// cell too: the count's backing or anything else drawn with it hides no part
// of a digit.
class CountDigitsGl : public fixture::ItemSheetsGlTest {
protected:
    static constexpr int W = 160, H = 96;

    // Draws `draw` over grey at the test's size until its sheets are loaded.
    static std::vector<uint8_t> Render(const std::function<void()>& draw, const std::string& snapshot) {
        return RenderLoaded(W, H, Color{0.25f, 0.25f, 0.25f, 1}, draw, snapshot);
    }
    static bool White(const std::vector<uint8_t>& px, int x, int y) { return UiGlTest::White(px, W, x, y); }
};

TEST_F(CountDigitsGl, ACountsDigitsShowWhole) {
    InvLoot potion;
    potion.InitFromName("potion");
    const LootDef* def = potion.GetDef();
    ASSERT_NE(def, nullptr);
    // The inventory's cell scale at two HUD sizes.
    for (float scale : {0.5f * 0.85f, 0.5f * 1.5f}) {
        SCOPED_TRACE(testing::Message() << "item scale " << scale);
        const Vector2 at{W / 2.f, H / 2.f - 10};
        const auto cell = Render([&] { InterfaceRender::DrawItem(at, def, 1, scale, true, false, 88); }, "count.png");
        const auto alone = Render(
            [&] {
                Text::DrawScore(88, at + Vector2{38, 22} * scale, Color{1, 1, 1, 1}, InterfaceRender::COUNT_SIZE * scale,
                                Text::ALIGN_RIGHT);
            },
            "count-alone.png");
        int digits = 0, hidden = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (White(alone, x, y)) {
                    digits++;
                    hidden += !White(cell, x, y);
                }
        ASSERT_GT(digits, 10) << "the digits alone show";
        EXPECT_LE(hidden, digits / 20) << hidden << " of the digits' " << digits << " lit pixels are hidden in the cell";
    }
}

}  // namespace
