// Parrying with what the off hand holds, on the sample hero and items.
#include <gtest/gtest.h>

#include "content/LootCatalog.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

const std::vector<std::string> ROOM = {"........", "........", "........", "########"};

TEST(ParryTest, TheOffHandShieldSetsTheWindow) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& c = h.Hero();
    struct Case {
        const char* shield;   // "" for an empty off hand
        const char* anim;
        float window;
    };
    // An empty off hand and the banner give the same 0.2 window, and the buckler widens it to 0.3.
    // The tower shield plays a smash in place of the parry and opens no window.
    for (Case t : {Case{"", "parry", 0.2f}, Case{"buckler", "parry", 0.3f}, Case{"shield_tower", "shieldsmash", 0},
                   Case{"shield_banner", "parry", 0.2f}}) {
        SCOPED_TRACE(t.shield);
        CharEquipment::EquippedLoot& slot = c.equipment.loadout[0][CharEquipment::LOADOUT_SHIELD];
        // The hero is shared by all cases, so the shield of the previous one has to go first. The
        // empty case relies on this alone.
        slot = {};
        if (*t.shield) {
            slot.category = LootCatalog::CATEGORY_SHIELD;
            slot.catalogIdx = Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_SHIELD, t.shield);
            ASSERT_GE(slot.catalogIdx, 0);
        }
        c.equipment.loadoutIdx = 0;
        // Every parry starts from idle, not from the animation the last case ended in.
        c.anim.SetAnimation("idle", true, true);
        c.Parry();
        EXPECT_EQ(c.anim.animName, t.anim);
        EXPECT_FLOAT_EQ(c.parryFrame, t.window);
    }
}

}  // namespace
