/*
 * Checks the arithmetic behind levelling, stat caps, resource pools, equipment rules and ring
 * bonuses against figures worked out by hand. The level costs and the caps are tested through
 * static functions, and the cost table has to be filled by LevelMgr::Init first. The other tests
 * change the fixture hero's sheet and worn items directly. Changes to the skill tree or its unlock
 * counts show in the stats and item classes only after UpdateStats, while the pool, equip and ring
 * queries are expected to follow the current fields at once.
 */
#include "PlayerFixture.h"

namespace {

using Stats = PlayerStats;

TEST(LevelCostTest, TableAndDifferences) {
    LevelMgr::Init();
    const int64_t first[] = {0, 500, 520, 560, 600, 640, 700, 760, 820, 880, 940};
    for (int i = 0; i <= 10; i++)
        EXPECT_EQ(LevelMgr::orulToLevel[i], first[i]) << i;
    for (int i = 1; i < LevelMgr::MAX_LEVEL; i++)
        EXPECT_EQ(LevelMgr::orulToLevel[i] % 20, 0);
    // The start level is included and the end level is not: entries 1, 2 and 3 give 500 + 520 +
    // 560 = 1580.
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(1, 4), 1580);
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(5, 5), 0);
    // A reversed range costs 0 rather than a negative amount.
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(6, 2), 0);
    // Ends past the table clamp to it instead of reading beyond.
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(549, 100000), LevelMgr::orulToLevel[549]);
    // A start below the table is clamped to 0, leaving entries 0 and 1: 0 + 500.
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(-5, 2), 500);
}

TEST(StatCapTest, CapsAsATable) {
    struct Case { float v, capped, light; };
    // Both caps leave values up to 50 alone. Past that, Cap keeps a tenth of the excess (60 gives
    // 51) and LightCap keeps half (60 gives 55).
    const Case cases[] = {{0, 0, 0}, {40, 40, 40}, {50, 50, 50}, {60, 51, 55}, {150, 60, 100}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Stats::Cap(c.v), c.capped) << c.v;
        EXPECT_FLOAT_EQ(Stats::LightCap(c.v), c.light) << c.v;
    }
}

using StatsTest = PlayerFixture;

TEST_F(StatsTest, FreshSheetCountsNodeZeroAsAClassUnlock) {
    SkillTree::nodes = {SkillNode{SkillTree::TYPE_STR, 5, -1}, SkillNode{SkillTree::TYPE_DEX, 1, 3}};
    Stats& s = p->stats;
    EXPECT_EQ(s.stat[Stats::STAT_STR], 10);
    // The stats are rebuilt from a base of 5 instead of being added to, so the fixture's 10
    // disappears.
    s.UpdateStats();
    for (int v : s.stat) EXPECT_EQ(v, 5);   // node 0 is unlocked but has no picture

    // A value-1 node counts once per purchase; a class node raises a stat and keeps the highest rank.
    SkillTree::nodes.push_back(SkillNode{0, 2, 1});   // sword class 2 (+2 STR)
    SkillTree::nodes.push_back(SkillNode{0, 3, 1});   // sword class 3 (+3 STR)
    SkillTree::nodes.push_back(SkillNode{SkillTree::TYPE_HEALTH_POTIONS, 2, 1});
    SkillTree::nodes.push_back(SkillNode{SkillTree::TYPE_HEALTH_POTIONS, 1, 1});
    // Unlock counts are indexed like the nodes: node 1 is bought three times and nodes 2 to 5 once
    // each.
    s.treeUnlocks[1] = 3;
    s.treeUnlocks[2] = s.treeUnlocks[3] = s.treeUnlocks[4] = s.treeUnlocks[5] = 1;
    s.UpdateStats();
    // Base 5 plus three purchases of value 1.
    EXPECT_EQ(s.stat[Stats::STAT_DEX], 8);
    // Base 5 plus 2 and 3 from the two sword nodes, while the sword class below takes the higher
    // rank, 3, and not their sum.
    EXPECT_EQ(s.stat[Stats::STAT_STR], 10);
    EXPECT_EQ(s.itemClass[0], 3);
    EXPECT_EQ(s.itemClass[SkillTree::TYPE_HEALTH_POTIONS], 3);   // potion ranks add up
}

TEST_F(StatsTest, PoolsWithAndWithoutTheHpRing) {
    Stats& s = p->stats;
    struct Case { int level; bool ring; int hp; };
    // The ring halves the pool, 190 to 95. Level 41 gives no more than level 40.
    const Case cases[] = {{1, false, 100}, {40, false, 180}, {50, false, 190}, {50, true, 95}, {41, false, 180}};
    for (const Case& c : cases) {
        s.level = c.level;
        // The slot is rewritten for each row, so the ring of one case does not leak into the next.
        Eq().ring[0] = c.ring ? Slot(Idx(3, "ring_hp_mp"), 3, -1) : CharEquipment::EquippedLoot{};
        EXPECT_EQ(s.GetHP(), c.hp) << c.level << " ring " << c.ring;
    }
    Eq().ring[0] = CharEquipment::EquippedLoot{};
    s.stat = {10, 10, 10, 60, 8, 6};   // STR END DEX WILL MAG WIS
    // The 60 counts as 55, as LightCap gives, so the result is 580.
    EXPECT_FLOAT_EQ(s.GetSP(), 30 + 10 * 55.0f);
    EXPECT_FLOAT_EQ(s.GetMP(), 5 * 8 + 6);
    EXPECT_FLOAT_EQ(s.GetMaxEquipWeight(), 35 + 15);
    s.stat[Stats::STAT_MAG] = 7;
    // Without this threshold the sum would be 5 * 7 + 6 = 41.
    EXPECT_FLOAT_EQ(s.GetMP(), 0);   // neither MAG nor WIS above 7
    // Without a hero no ring counts.
    Eq().ring[0] = Slot(Idx(3, "ring_hp_mp"), 3, -1);
    // The ring is still in its slot, yet health is the full 190 and not 95.
    CharMgr::character[0].exists = false;
    s.level = 50;
    EXPECT_EQ(s.GetHP(), 190);
}

TEST_F(StatsTest, EquipRules) {
    Stats& s = p->stats;
    const LootDef* great = catalog->GetLoot(0, Idx(0, "greatsword"));
    // The class rank is set directly, without UpdateStats, which would recompute it from the tree.
    // One rank short of full use still allows a two-handed grip.
    s.itemClass[Stats::CLASS_SWORD] = 1;
    EXPECT_EQ(s.Equippable(great), LootDef::EQUIPPABLE_FALSE);
    s.itemClass[Stats::CLASS_SWORD] = 2;
    EXPECT_EQ(s.Equippable(great), LootDef::EQUIPPABLE_TWO_HAND);
    s.itemClass[Stats::CLASS_SWORD] = 3;
    EXPECT_EQ(s.Equippable(great), LootDef::EQUIPPABLE_TRUE);

    // This is a copy, so raising its second requirement leaves the catalogue's own entry
    // unchanged.
    LootDef fire = *catalog->GetLoot(0, Idx(0, "sword_fire"));
    fire.values[LootDef::WEAP_REQ_SEC] = 2;
    EXPECT_EQ(s.Equippable(&fire), LootDef::EQUIPPABLE_FALSE);
    EXPECT_EQ(s.Equippable(&fire, 0), LootDef::EQUIPPABLE_TRUE);   // the class rule alone
    s.itemClass[Stats::CLASS_MAGIC] = 2;
    EXPECT_EQ(s.Equippable(&fire), LootDef::EQUIPPABLE_TRUE);
    EXPECT_EQ(s.Equippable(catalog->GetLoot(4, 0)), LootDef::EQUIPPABLE_TRUE);
    EXPECT_EQ(s.Equippable(nullptr), LootDef::EQUIPPABLE_FALSE);
}

TEST_F(StatsTest, WornAndCandidateRingsCountOnce) {
    Stats& s = p->stats;
    int ring = Idx(3, "ring_str");
    Eq().ring[0] = Slot(ring, 3, 0);
    EXPECT_EQ(s.GetEquipAdjustedStat(Stats::STAT_STR), 13);
    InvLoot cand = Make("ring_str");
    // The worn ring sits in slot 0 and the cursor points at slot 2, so simply adding both would
    // give 16.
    p->playerInv.ringCursorSlot = 2;
    // The same ring offered for another slot replaces the worn one rather than adding to it.
    EXPECT_EQ(s.GetEquipAdjustedStat(Stats::STAT_STR, &cand), 13);
    Eq().ring[0] = CharEquipment::EquippedLoot{};
    // With no ring worn, the candidate alone lifts the base 10 to 13.
    EXPECT_EQ(s.GetEquipAdjustedStat(Stats::STAT_STR, &cand), 13);
    EXPECT_EQ(s.GetEquipAdjustedStat(Stats::STAT_STR), 10);
}

}  // namespace
