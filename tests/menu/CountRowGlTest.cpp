// Counts in a full row of inventory cells on real OpenGL (SDL's offscreen
// driver). The item pages draw four cells a row and the equipment page six
// quick slots a row; each count stands near its cell's right edge, and the
// cell drawn after it must not cover it. Each row is drawn as the page draws
// it and compared with its counts drawn alone as text at the same places:
// every lit pixel of a lone count is lit in the row too, and the digits are
// large enough to read.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "content/LootCatalog.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "menu/InvPicker.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "support/SimHarness.h"
#include "support/UiGlFixture.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/game/GameStateManager.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"

namespace {

using GSM = GameStateManager;

class CountRowGl : public fixture::ItemSheetsGlTest {
protected:
    static constexpr int W = 1280, H = 720;

    void SetUp() override {
        ItemSheetsGlTest::SetUp();
        if (!Ready()) return;
        ScrollManager::Init(&Platform::Device(), {float(W), float(H)});
        state = GSM::gameState;
        GSM::gameState = GSM::GAME_STATE_PLAYING;
    }
    void TearDown() override {
        if (!started) return;
        GSM::gameState = state;
        PlayerMgr::Reset();
        CharMgr::Reset();
        ScrollManager::Reset();
        ItemSheetsGlTest::TearDown();
    }

    // Draws `draw` over black at the test's size until its sheets are loaded.
    static std::vector<uint8_t> Render(const std::function<void()>& draw, const std::string& snapshot) {
        return RenderLoaded(W, H, Color::Black(), draw, snapshot);
    }
    static bool White(const std::vector<uint8_t>& px, int x, int y) { return ItemSheetsGlTest::White(px, W, x, y); }

    int state = 0;
};

// The six quick-use items the rows hold, each 88 strong (the widest pair of
// digits).
const char* const KINDS[] = {"potion", "waterpot", "grenado", "firepot", "throw_potato", "mana_crystal"};

TEST_F(CountRowGl, EachCountOfAFullRowShowsWholeAndReadable) {
    Player& p = PlayerMgr::player[0];
    p.active = true;
    GSM::mainPlayerIdx = 0;
    const int idx = CharMgr::AddCharacter("hero", Vector2{3377, 4950}, Character::FACE_RIGHT, 0,
                                          Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    p.charIdx = idx;
    Character* hero = CharMgr::Get(idx);
    PlayerInv& inv = p.playerInv;
    for (auto& s : inv.inventory) s.reset();
    for (auto& s : hero->equipment.consumable) s.Remove(hero);
    std::vector<int> slots;
    for (const char* kind : KINDS) {
        slots.push_back(p.AddInvItem(kind));
        ASSERT_GE(slots.back(), 0) << kind;
    }
    std::vector<InvLoot> held;
    for (int s : slots) held.push_back(*inv.inventory[s]);
    // Holds the items of `shown` (the others' slots emptied), each `count` strong.
    auto hold = [&](const std::vector<bool>& shown, int count) {
        for (size_t k = 0; k < slots.size(); k++) {
            if (shown[k]) {
                inv.inventory[slots[k]] = held[k];
                inv.inventory[slots[k]]->count = count;
            } else {
                inv.inventory[slots[k]].reset();
            }
        }
    };
    inv.active = true;
    p.stats.alpha = 0;

    struct Page {
        const char* name;
        int category;
    };
    for (const Page page : {Page{"equipment", PlayerInv::CATEGORY_EQUIP}, Page{"consumables", PlayerInv::CATEGORY_CONSUMABLES}}) {
        for (float scale : {0.85f, 1.2f}) {
            SCOPED_TRACE(testing::Message() << page.name << " page at scale " << scale);
            // The page as the inventory opens it: the quick slots worn on the
            // equipment page, the list of the item page built from the bag.
            hold(std::vector<bool>(slots.size(), true), 88);
            inv.selCategory = page.category;
            inv.selItem = PlayerInvEquip::ITEM_MENU_SETTINGS;   // no slot highlighted
            if (page.category == PlayerInv::CATEGORY_EQUIP) {
                for (size_t k = 0; k < slots.size(); k++) hero->equipment.consumable[k].SetFromInventory(slots[k], hero);
                inv.alpha = 1;
                inv.invPicker.active = false;
                inv.invPicker.alpha = 0;
            } else {
                for (auto& s : hero->equipment.consumable) s.Remove(hero);
                inv.InitCategory();
                ASSERT_EQ(inv.invPicker.GetItemCount(), int(slots.size()));
                inv.invPicker.selItem = 99;   // no cell highlighted
                inv.alpha = 0.2f;
                inv.invPicker.alpha = 1;
            }
            std::fill(std::begin(inv.itemAlpha), std::end(inv.itemAlpha), 0.f);
            inv.invPicker.itemAlpha.assign(inv.invPicker.itemAlpha.size(), 0.f);
            const std::string tag = std::string(page.name) + "-" + std::to_string(int(scale * 100));
            const auto row = Render([&] { inv.Draw(scale); }, tag + "-row.png");
            // Each count on its own: its item alone on the page with its count,
            // against the same item with none. What differs is the count.
            for (size_t k = 0; k < slots.size(); k++) {
                SCOPED_TRACE(testing::Message() << KINDS[k]);
                std::vector<bool> one(slots.size(), false);
                one[k] = true;
                hold(one, 88);
                const auto alone = Render([&] { inv.Draw(scale); }, tag + "-alone.png");
                hold(one, 1);
                const auto plain = Render([&] { inv.Draw(scale); }, tag + "-plain.png");
                int digits = 0, hidden = 0, top = H, bottom = -1;
                for (int y = 0; y < H; y++)
                    for (int x = 0; x < W; x++)
                        if (White(alone, x, y) && !White(plain, x, y)) {
                            digits++;
                            hidden += !White(row, x, y);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                ASSERT_GT(digits, 10) << "the count shows";
                EXPECT_LE(hidden, digits / 20) << hidden << " of the count's " << digits
                                               << " lit pixels are hidden in the full row";
                // The panels' small texts are some 12 px high at this size.
                EXPECT_GE(bottom - top + 1, int(11 * scale)) << "the digits are too small to read";
            }
        }
    }
}

}  // namespace
