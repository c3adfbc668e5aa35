// The flintlock's shot in the sample game, with the keyboard alone: the hall
// chest's flintlock worn in the off hand from the equipment page, the third
// slot beside it then opens the bullets list, which holds the chest's flint
// shot; worn there, the off-hand key fires the flintlock and uses one shot up.
// Ammunition is on no item page: this slot is where it goes.
#include <gtest/gtest.h>

#include "menu/InvPicker.h"
#include "platform/Input.h"
#include "support/ScenarioFixture.h"
#include "world/character/CharMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerInvEquip.h"
#include "world/player/PlayerMgr.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;

class AmmoPath : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        Inv().CloseScreen();
    }
    static Player& P() { return PlayerMgr::player[0]; }
    static PlayerInv& Inv() { return P().playerInv; }
    static int Count(const std::string& name) {
        int n = 0;
        for (const auto& s : Inv().inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    // The arrow keys over the equipment page until `item` is selected.
    static void SelectSlot(int item) {
        const Point goal = PlayerInvEquip::GetEquipPoint(item);
        for (int i = 0; i < 20 && Inv().selItem != item; i++) {
            const Point at = PlayerInvEquip::GetEquipPoint(Inv().selItem);
            Tap(at.Y < goal.Y ? Keys::Down : at.Y > goal.Y ? Keys::Up : at.X < goal.X ? Keys::Right : Keys::Left, 10);
        }
        ASSERT_EQ(Inv().selItem, item);
    }
    // The arrow keys over the open list until the item named `name` is under
    // the cursor; false when the list does not hold it.
    static bool PickFromList(const std::string& name) {
        InvPicker& picker = Inv().invPicker;
        for (int i = 0; i < picker.GetItemCount() + 1; i++) {
            const InvLoot* l = picker.GetSelectedLoot();
            if (l && l->name == name) return true;
            Tap(Keys::Right, 10);
        }
        return false;
    }
};

TEST_F(AmmoPath, TheChestsFlintlockFiresItsShotFromTheSlotBesideIt) {
    Character* chest = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.flag == "hall_chest_opened") chest = &c;
    ASSERT_NE(chest, nullptr);
    RunTo(chest->loc.X - 200);
    ASSERT_TRUE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active);
    Tap(Keys::C, 90);
    Tap(Keys::C, 30);
    ASSERT_EQ(Count("flintlock"), 1);
    ASSERT_EQ(Count("flint_shot"), 20);

    // The off hand of the first loadout: its list holds the flintlock.
    Tap(Keys::Escape, 30);
    ASSERT_TRUE(Inv().active);
    SelectSlot(PlayerInvEquip::ITEM_LOADOUT_1_2);
    Tap(Keys::Enter, 30);
    ASSERT_TRUE(Inv().invPicker.active);
    ASSERT_TRUE(PickFromList("flintlock")) << "the off hand's list lacks the flintlock";
    Tap(Keys::Enter, 30);
    const CharEquipment& e = hero->equipment;
    ASSERT_GE(e.loadout[0][1].catalogIdx, CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) << "the flintlock is not worn";

    // The third slot beside it now takes shot, and its list holds the chest's.
    Frames(20);
    SelectSlot(PlayerInvEquip::ITEM_LOADOUT_1_3);
    Tap(Keys::Enter, 30);
    ASSERT_TRUE(Inv().invPicker.active);
    EXPECT_EQ(Inv().invPicker.category, InvPicker::CATEGORY_BULLETS);
    ASSERT_TRUE(PickFromList("flint_shot")) << "the third slot's list lacks the flint shot";
    Tap(Keys::Enter, 30);
    const InvLoot* worn = Inv().invEquip.GetLootFromEquipItem(hero, PlayerInvEquip::ITEM_LOADOUT_1_3);
    ASSERT_NE(worn, nullptr) << "the shot is not worn";
    EXPECT_EQ(worn->name, "flint_shot");

    // Closed, the off-hand key fires one shot: a new hero needs no training
    // for the chest's flintlock.
    EXPECT_TRUE(PlayerMgr::CanEquip(&P(), e.GetOffhandWeapon())) << "drawn dark in the list: it would not fire";
    Tap(Keys::Escape, 30);
    if (Inv().active) Tap(Keys::Escape, 30);
    ASSERT_FALSE(Inv().active);
    Frames(30);
    int shots = 0;
    InputState::keyboard.SetKey(Keys::LeftControl, true);
    for (int i = 0; i < 90 && Count("flint_shot") == 20; i++) {
        Frames(1);
        for (Particle& p : PM::particleList[PM::FORE_NORMAL].particle) shots += p.exists && p.type == PC::FLINT_SHOT;
    }
    InputState::keyboard.SetKey(Keys::LeftControl, false);
    Frames(60);
    EXPECT_EQ(Count("flint_shot"), 19) << "one shot is used up";
    EXPECT_GT(shots, 0) << "the shot flies";
}

}  // namespace
