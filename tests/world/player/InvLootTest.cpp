/*
 * Checks what an inventory item is worth: its raw value by kind, its attack after the wielder's
 * stats, and its shown name. Upgrades and infusions are set directly on the item, and the results
 * are compared with hand-worked numbers.
 */
#include "PlayerFixture.h"

namespace {

using InvLootTest = PlayerFixture;

TEST_F(InvLootTest, ValuesByCategoryAndUpgrade) {
    InvLoot fire = Make("sword_fire");
    EXPECT_FLOAT_EQ(fire.GetValue(0, p), 20);
    EXPECT_FLOAT_EQ(fire.GetValue(LootDef::WEAP_DMG_FIRE, p), 20);
    EXPECT_FLOAT_EQ(fire.GetValue(LootDef::WEAP_DMG_LIT, p), 0);
    InvLoot plain = Make("sword");
    EXPECT_FLOAT_EQ(plain.GetValue(LootDef::WEAP_DMG_FIRE, p), 0);

    InvLoot shield = Make("shield_kite");
    EXPECT_FLOAT_EQ(shield.GetValue(LootDef::SHIELD_PHYS, p), 90);
    shield.upgrade = 3;
    // Three upgrades multiply the base by 1.1 each, 90 x 1.331 = 119.79, and blocking stops at
    // 100.
    EXPECT_FLOAT_EQ(shield.GetValue(LootDef::SHIELD_PHYS, p), 100);   // 119.79 capped

    InvLoot mail = Make("armor_mail");
    p->aldreneBonus[Player::MERCHANT_ALCHEMIST] = true;
    EXPECT_FLOAT_EQ(mail.GetValue(LootDef::ARMOR_FIRE_DEFENSE, p), 11);
    EXPECT_FLOAT_EQ(mail.GetValue(LootDef::ARMOR_PHYS_DEFENSE, p), 10);   // physical is not raised

    InvLoot unknown;
    // An unknown key leaves the index at -1, and such an item is worth 0 instead of failing.
    unknown.SetIndex("no_such_item");
    EXPECT_EQ(unknown.catalogIdx, -1);
    EXPECT_FLOAT_EQ(unknown.GetValue(0, p), 0);
    EXPECT_EQ(Make("potion").GetValue(0, p), 0);
}

TEST_F(InvLootTest, ScaledAttack) {
    InvLoot sword = Make("sword");
    PlayerStats& s = p->stats;
    s.stat = {20, 10, 10, 10, 10, 10};
    EXPECT_FLOAT_EQ(sword.GetScaledValue(0, p, s, false, nullptr), 100 * (1 + 0.025f * 20));
    // Two hands give 1.5 x STR, softened above 50.
    s.stat[PlayerStats::STAT_STR] = 40;
    // STR 40 counts as 60 in two hands; the 10 above 50 adds only 1, giving 51.
    EXPECT_FLOAT_EQ(sword.GetScaledValue(0, p, s, true, nullptr), 100 * (1 + 0.025f * 51));
    sword.elemental = InvLoot::ELEMENTAL_FIRE;
    // Scaling at STR 40 would have given 200.
    EXPECT_FLOAT_EQ(sword.GetScaledValue(0, p, s, false, nullptr), 100);   // an infused weapon is not scaled
}

TEST_F(InvLootTest, NamesCarryTheUpgradeLevel) {
    InvLoot sword = Make("sword");
    sword.upgrade = 4;
    EXPECT_EQ(sword.GetName(), "sword IV");
}

}  // namespace
