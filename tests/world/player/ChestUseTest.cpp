// Opening a chest in play: the hero stands before it and presses use.
#include <gtest/gtest.h>

#include "world/map/MapMgr.h"
#include "world/player/PlayerPrompts.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

const std::vector<std::string> HALL = {"............", "............", "............", "############"};

int CountItem(const Player& p, const std::string& name) {
    int n = 0;
    for (const auto& s : p.playerInv.inventory)
        if (s && s->name == name) n += s->count;
    return n;
}

// The hero kneels at the chest (held in the chest's pose), the lid lifts, the
// gifts fall out, he stands up where he knelt and the chest stays open; the
// gifts are taken with the use key, and an opened chest offers nothing more.
TEST(ChestUseTest, TheUseKeyOpensAChestAndItsGiftsAreTakenWithIt) {
    SimHarness h(HALL, SimWorld::Feet(1, 3));
    for (Pickup& pk : MapMgr::pickupMgr.pickup) pk.exists = false;
    Player& p = h.ThePlayer();
    p.flags.clear();
    p.playerInv.Reset();
    const int idx = h.Add("chest", SimWorld::Feet(2, 3), Character::FACE_RIGHT);
    Character& chest = CharMgr::character[size_t(idx)];
    chest.drops = {"potion", "arrow/5"};
    chest.flag = "test_chest_opened";
    chest.anim.SetAnimation("chest", true, true);
    Character& hero = h.Hero();
    ASSERT_EQ(p.prompts.GetCharacterInteraction().X, PlayerPrompts::PROMPT_TYPE_CHEST);

    h.Run(1, {{0, 10, USE}});
    EXPECT_EQ(hero.grabbing, idx);
    EXPECT_EQ(chest.anim.animName, "open");
    // The chest's pose places the hero kneeling at its front.
    EXPECT_LT(hero.loc.X, chest.loc.X);
    EXPECT_EQ(hero.face, Character::FACE_RIGHT);
    const Vector2 knelt = hero.loc;

    h.Run(120);
    EXPECT_EQ(chest.anim.animName, "opened");
    EXPECT_EQ(chest.grabbedBy, -1);
    EXPECT_EQ(hero.grabbing, -1);
    EXPECT_EQ(hero.state, Character::STATE_GROUND);
    EXPECT_FLOAT_EQ(hero.loc.X, knelt.X);
    EXPECT_TRUE(p.HasFlag("test_chest_opened"));
    int dropped = -1;
    for (int i = 0; i < PickupMgr::MAX_PICKUPS; i++)
        if (MapMgr::pickupMgr.pickup[size_t(i)].exists) dropped = i;
    ASSERT_GE(dropped, 0) << "the gifts fell out";
    EXPECT_EQ(MapMgr::pickupMgr.pickup[size_t(dropped)].loot.size(), 2u);

    // Opened, it offers nothing; the use key takes the gifts lying before it.
    EXPECT_EQ(p.prompts.GetCharacterInteraction().X, -1);
    MapMgr::pickupMgr.pickup[size_t(dropped)].loc = hero.loc;
    h.Run(30, {{h.frame, h.frame + 10, USE}});
    EXPECT_FALSE(MapMgr::pickupMgr.pickup[size_t(dropped)].exists);
    EXPECT_EQ(CountItem(p, "potion"), 1);
    EXPECT_EQ(CountItem(p, "arrow"), 5);
    EXPECT_EQ(chest.anim.animName, "opened");
    for (Pickup& pk : MapMgr::pickupMgr.pickup) pk.exists = false;
}

}  // namespace
