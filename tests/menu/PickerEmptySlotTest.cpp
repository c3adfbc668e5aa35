// The inventory's consumables page over a slot that empties, in the sample
// game with real keys: the last potion drunk before the page opens and while
// it stands open. The list never holds the emptied slot, and drawing it never
// reads one (the sanitizer build with the library's assertions runs this too).
#include <gtest/gtest.h>

#include "world/character/Character.h"
#include "menu/InvPicker.h"
#include "platform/Input.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

// Open beach between the yard and the rock shelf, outside every Aldrene.
constexpr Vector2 BEACH{3200, 14816};

class PickerEmptySlotTest : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        Inv().CloseScreen();
    }
    Player& Main() { return PlayerMgr::player[0]; }
    PlayerInv& Inv() { return Main().playerInv; }
    void Key(Keys k) {
        InputState::keyboard.SetKey(k, true);
        Frames(2);
        InputState::keyboard.SetKey(k, false);
        Frames(2);
    }
    int Held(const std::string& name) {
        int n = 0;
        for (const auto& s : Inv().inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    // The hero on the beach, up from the new game's prayer, with one potion
    // (the selected quick item) and a pair of fire flasks.
    void OnePotion() {
        hero->loc = BEACH;
        hero->traj = {};
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = BEACH;
        Main().camMgr.SnapTo(*hero, 16);
        for (int i = 0; i < 300 && hero->anim.animName != "idle"; ++i) Frames(1);
        ASSERT_EQ(hero->anim.animName, "idle");
        for (auto& s : Inv().inventory)
            if (s && s->name == "potion") s.reset();
        const int potion = Main().AddInvItem("potion");
        ASSERT_GE(potion, 0);
        Inv().inventory[potion]->count = 1;
        ASSERT_GE(Main().AddInvItem("fire_flask"), 0);
        for (auto& s : hero->equipment.consumable) s.Remove(hero);
        for (auto& s : hero->equipment.incantation) s.Remove(hero);
        hero->equipment.consumable[0].SetFromInventory(potion, hero);
        hero->equipment.selConsumable = 0;
        hero->equipment.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
        Inv().UpdateInventoryPicker();
    }
    // Escape opens the inventory; up to the menu row's first entry and accept
    // open the consumables page.
    void OpenConsumablesPage() {
        Key(Keys::Escape);
        Frames(10);
        ASSERT_TRUE(Inv().active);
        Key(Keys::Up);
        Key(Keys::Space);
        ASSERT_EQ(Inv().selCategory, PlayerInv::CATEGORY_CONSUMABLES);
        ASSERT_TRUE(Inv().invPicker.active);
    }
    void ExpectNoEmptySlotListed() {
        const InvPicker& picker = Inv().invPicker;
        for (int s : picker.items) {
            ASSERT_GE(s, 0);
            ASSERT_LT(s, PlayerInv::TOTAL_SLOTS);
            EXPECT_TRUE(Inv().inventory[s].has_value()) << "slot " << s;
        }
        EXPECT_GE(picker.GetItemCount(), 1) << "the fire flasks stay listed";
    }
};

}  // namespace

TEST_F(PickerEmptySlotTest, TheLastPotionDrunkLeavesTheConsumablesPage) {
    enum Order { DRINK_THEN_OPEN, OPEN_WHILE_DRINKING };
    for (Order order : {DRINK_THEN_OPEN, OPEN_WHILE_DRINKING}) {
        SCOPED_TRACE(order == DRINK_THEN_OPEN ? "drink, then open" : "open while drinking");
        if (order != DRINK_THEN_OPEN) StartNewGame();
        ASSERT_NO_FATAL_FAILURE(OnePotion());
        Key(Keys::F);
        ASSERT_EQ(hero->anim.animName, "potion");
        if (order == DRINK_THEN_OPEN) {
            for (int i = 0; i < 300 && (Held("potion") > 0 || hero->anim.animName != "idle"); ++i) Frames(1);
            ASSERT_EQ(Held("potion"), 0) << "the drink ran its course";
            ASSERT_NO_FATAL_FAILURE(OpenConsumablesPage());
        } else {
            ASSERT_NO_FATAL_FAILURE(OpenConsumablesPage());
            ASSERT_EQ(Held("potion"), 1) << "the page opened before the drink took the potion";
            for (int i = 0; i < 300 && Held("potion") > 0; ++i) Frames(1);
            ASSERT_EQ(Held("potion"), 0) << "the drink ran its course";
        }
        // The page keeps updating and drawing over the emptied slot.
        Frames(30);
        ExpectNoEmptySlotListed();
        // The cursor walks the whole list and the item pane shows each entry.
        for (int i = 0; i < 6; ++i) Key(Keys::Right);
        Frames(5);
        ExpectNoEmptySlotListed();
        InputState::Reset();
        Inv().CloseScreen();
        Frames(5);
    }
}
