// The pickup list in play: items taken into the inventory appear on the HUD's
// list, seven at a time for three seconds each, a repeated item merged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LootCatalog.h"
#include "world/player/PlayerDraw.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

const std::vector<std::string> FLOOR = {
    "................", "................", "................", "................", "................",
    "................", "................", "................", "................", "................",
    "................", "................", "################",
};

// Runs the world and the player record for n frames.
void Play(SimHarness& h, int n) {
    for (int i = 0; i < n; ++i) {
        h.Run(1);
        h.ThePlayer().Update();
    }
}

// The keys of the first n distinct items of a category.
std::vector<std::string> Keys(int category, int n) {
    std::vector<std::string> out;
    for (const LootDef& d : Catalogs::lootCatalog->category[size_t(category)].loot) {
        if (int(out.size()) == n) break;
        if (std::find(out.begin(), out.end(), d.name) == out.end()) out.push_back(d.name);
    }
    return out;
}

TEST(PickupSim, EightPickupsShowSevenThenOne) {
    SimHarness h(FLOOR, SimWorld::Feet(6, 12));
    Player& p = h.ThePlayer();
    PlayerDraw::Reset();
    p.pickup.clear();
    p.hasPickup = false;
    const std::vector<std::string> keys = Keys(LootCatalog::CATEGORY_WEAPON, 8);
    ASSERT_EQ(keys.size(), 8u);
    for (const std::string& k : keys) ASSERT_GE(p.AddInvItem(k), 0) << k;
    ASSERT_EQ(p.pickup.size(), 8u);
    Play(h, 178);
    EXPECT_EQ(p.pickup.size(), 8u);
    Play(h, 4);
    ASSERT_EQ(p.pickup.size(), 1u);
    EXPECT_EQ(p.pickup[0].catalogIdx, Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_WEAPON, keys[7]));
    Play(h, 180);
    EXPECT_FALSE(p.hasPickup);
    EXPECT_TRUE(p.pickup.empty());
}

TEST(PickupSim, TheSameItemTwiceIsOneEntry) {
    SimHarness h(FLOOR, SimWorld::Feet(6, 12));
    Player& p = h.ThePlayer();
    p.pickup.clear();
    p.hasPickup = false;
    const std::string key = Keys(LootCatalog::CATEGORY_MATERIALS, 1).front();
    p.AddInvItem(key);
    Play(h, 30);
    p.AddInvItem(key);
    ASSERT_EQ(p.pickup.size(), 1u);
    EXPECT_EQ(p.pickup[0].count, 2);
    EXPECT_LT(p.pickup[0].inFrame, 1);   // it kept its timer
}

TEST(PickupSim, AnUnknownItemNameGivesNothing) {
    SimHarness h(FLOOR, SimWorld::Feet(6, 12));
    Player& p = h.ThePlayer();
    p.pickup.clear();
    p.hasPickup = false;
    const int before = p.playerInv.Occupied();
    EXPECT_EQ(p.AddInvItem("no_such_item"), -1);
    EXPECT_EQ(p.playerInv.Occupied(), before);
    EXPECT_TRUE(p.pickup.empty());
}

}  // namespace
