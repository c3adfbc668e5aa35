// What every consumable does when used, row by row of the effect table.
#include "PlayerFixture.h"

#include <map>

#include "world/combat/CharBuffs.h"

namespace {


struct ConsumableEffectTest : PlayerFixture {
    // Returns the shared roster's character by reference, so what one use changes on it lasts
    // until the loop below resets it.
    static Character& Hero() { return CharMgr::character[0]; }
};

// A buff a row leaves: its slot, and what the slot then holds (times max HP when `ofMaxHp`).
struct Buff {
    int id;
    float value;
    // When set, value is a multiple of max HP: the health shard's 0.2 means a fifth of it, while
    // the fire water's 150 is compared as it stands.
    bool ofMaxHp = false;
};

// What becomes of the fire and poison debuffs seeded before each use: KEEPS leaves both, ALL
// clears both, POISON_ONLY leaves the fire.
enum Cleansed { KEEPS, ALL, POISON_ONLY };

// Rows are filled by position and may leave out trailing fields, so {{30}, true, {}, 0, 250} means
// no mana and 250 orul. A new field belongs at the end with a default, or the values in existing
// rows shift into the wrong fields.
struct Row {
    // Each value here is used on its own from the same starting state; sharing a row means sharing
    // an outcome, not combining effects.
    std::vector<int> flags;
    // The value UseConsumableEffect must return; the guide horn is the one row that expects false.
    bool usedUp;
    std::vector<Buff> buffs;
    float mp = 0;
    int orul = 0;
    int corruption = 0;
    bool pvp = false;
    Cleansed cleansed = KEEPS;
};

// An effect must do what its row says and nothing besides: mana, orul, corruption, pvp mode and
// the buff slots from 5 up are compared after each use, even where the row leaves them at their
// defaults.
TEST_F(ConsumableEffectTest, EveryRowOfTheEffectTable) {
    const float weapon = 30, aldrWeapon = 60;   // seconds of a weapon imbue, doubled by the Aldrene forms
    // Flags that are spent without a visible effect: 19 from the range 10 to 28 and 18 listed
    // singly, all checked by the last row of the table.
    std::vector<int> none;
    for (int f = 10; f <= 28; f++) none.push_back(f);
    for (int f : {42, 51, 52, 59, 60, 61, 62, 63, 64, 66, 68, 69, 76, 78, 89, 91, 94, 95}) none.push_back(f);
    const Row rows[] = {
        {{Consumables::FLAGS_POTION}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 1, true}}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, true, {}},   // creed icons outside an Aldrene
        {{29}, true, {}, 0, 100},
        {{30}, true, {}, 0, 250},
        {{31}, true, {}, 0, 500},
        {{32}, true, {}, 0, 800},
        {{33}, true, {}, 0, 1200},
        {{34}, true, {}, 0, 2000},
        {{35}, true, {}, 0, 3000},
        {{36}, true, {}, 0, 5000},
        {{37}, true, {}, 0, 7500},
        {{38}, true, {}, 0, 10000},
        {{Consumables::FLAGS_HEALTH_ROLL}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 1, true}}},
        {{Consumables::FLAGS_BLESSED_WATER}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 1, true}, {CharBuffs::CHAR_BUFF_PROTECT, 10}}},
        {{Consumables::FLAGS_MANA_CLOTH, Consumables::FLAGS_MANA_CRYSTAL, Consumables::FLAGS_BLACK_ORUL}, true, {}, 40},
        {{Consumables::FLAGS_HEALING_HERBS}, true, {{CharBuffs::CHAR_BUFF_HEAL, 1, true}}},
        {{Consumables::FLAGS_MANA_HERBS}, true, {}, 45},
        {{Consumables::FLAGS_BLOOD_VIAL}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 1, true}}, 0, 0, 1},
        {{Consumables::FLAGS_MANA_MEAD}, true, {}, 40},
        {{Consumables::FLAGS_FIRE_WATER}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 150}}},
        {{Consumables::FLAGS_BOTTLED_SKY}, true, {}, 50},
        {{Consumables::FLAGS_BUFF_FIRE}, true, {{CharBuffs::CHAR_BUFF_FLAME, weapon}}},
        {{Consumables::FLAGS_BUFF_LIT}, true, {{CharBuffs::CHAR_BUFF_LIT, weapon}}},
        {{Consumables::FLAGS_BUFF_POISON}, true, {{CharBuffs::CHAR_BUFF_POISON, weapon}}},
        {{Consumables::FLAGS_BUFF_FROST}, true, {{CharBuffs::CHAR_BUFF_FROST, weapon}}},
        {{Consumables::FLAGS_BUFF_HOLY}, true, {{CharBuffs::CHAR_BUFF_HOLY, weapon}}},
        {{Consumables::FLAGS_BUFF_DARK}, true, {{CharBuffs::CHAR_BUFF_DARK, weapon}}},
        {{Consumables::FLAGS_HEALTH_SHARD}, true, {{CharBuffs::CHAR_BUFF_HEAL, 0.2f, true}}},
        {{Consumables::FLAGS_VISION}, true, {{CharBuffs::CHAR_BUFF_VISION, 60}}},
        {{Consumables::FLAGS_BLUE_SHARD}, true, {{CharBuffs::CHAR_BUFF_WILL, 30}}, 40},
        {{Consumables::FLAGS_ORANGE_PHIAL}, true, {{CharBuffs::CHAR_BUFF_FAST_HEAL, 1, true}}, 30, 0, 0, false, ALL},
        {{Consumables::FLAGS_RED_WINE}, true, {{CharBuffs::CHAR_BUFF_HEAL, 1, true}, {CharBuffs::CHAR_DEBUFF_DRUNK, 30}}},
        {{Consumables::FLAGS_BLUE_WINE}, true, {{CharBuffs::CHAR_DEBUFF_DRUNK, 30}}, 45},
        {{Consumables::FLAGS_HORN_GUIDE}, false, {}},
        {{Consumables::FLAGS_HORN_WILL, Consumables::FLAGS_ALDR_HORN_WILL}, true, {{CharBuffs::CHAR_BUFF_WILL, 60}}},
        {{Consumables::FLAGS_MAGIC_CRYSTAL}, true, {{CharBuffs::CHAR_BUFF_MAG_ATK, 60}}},
        {{Consumables::FLAGS_GOLD_WINE}, true, {{CharBuffs::CHAR_BUFF_ALL, 60}, {CharBuffs::CHAR_DEBUFF_DRUNK, 30}}},
        {{Consumables::FLAGS_BUFF_ALDR_FIRE}, true, {{CharBuffs::CHAR_BUFF_FLAME, aldrWeapon}}},
        {{Consumables::FLAGS_BUFF_ALDR_LIT}, true, {{CharBuffs::CHAR_BUFF_LIT, aldrWeapon}}},
        {{Consumables::FLAGS_BUFF_ALDR_POISON}, true, {{CharBuffs::CHAR_BUFF_POISON, aldrWeapon}}},
        {{Consumables::FLAGS_BUFF_ALDR_FROST}, true, {{CharBuffs::CHAR_BUFF_FROST, aldrWeapon}}},
        {{Consumables::FLAGS_BUFF_ALDR_HOLY}, true, {{CharBuffs::CHAR_BUFF_HOLY, aldrWeapon}}},
        {{Consumables::FLAGS_BUFF_ALDR_DARK}, true, {{CharBuffs::CHAR_BUFF_DARK, aldrWeapon}}},
        {{Consumables::FLAGS_EGG_WRATH}, true, {}, 0, 0, 0, true},
        {{Consumables::FLAGS_BUFF_FOCUS}, true, {{CharBuffs::CHAR_BUFF_FOCUS, 30}}},
        {{Consumables::FLAGS_CLEANSING_CLOTH}, true, {}, 0, 0, 0, false, ALL},
        {{Consumables::FLAGS_ANTIDOTE}, true, {}, 0, 0, 0, false, POISON_ONLY},
        {{Consumables::FLAGS_CRYSTAL_SPHERE}, true, {}},   // outside an Aldrene
        {none, true, {}},
    };
    BuildCatalog();
    Character& c = Hero();
    const float maxHp = c.stats.GetMaxHP();
    // With a max HP of 0, the rows that scale by it would expect 0 and pass even if no buff were
    // given.
    ASSERT_GT(maxHp, 0);
    ASSERT_NE(maxHp, 150);   // the fire water's fixed heal stays apart from max HP
    for (const Row& row : rows) {
        for (int f : row.flags) {
            // The reset has to come before the two debuffs are seeded, or it would wipe them and
            // the cleansing checks would prove nothing.
            c.buffs.Reset();
            c.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].totalVal = 5;
            c.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].totalVal = 5;
            // The 100 leaves room for the largest restore in the table, 50, so a stop at zero
            // can't hide part of it.
            c.spCapDmg = 100;
            // Pending gains are emptied so that this use's gain is found in the first entry. No
            // update runs here, so it stays pending and can be read there.
            p->orulAdd.fill(Player::OrulAdd{});
            p->corruption = 0;
            GameStateManager::pvpMode = false;
            // The definition goes straight to the effect without an inventory slot, so only the
            // return value tells whether the item is used up.
            LootDef def = Item(LootCatalog::CATEGORY_CONSUMABLE, "item", Consumables::TYPE_QUICK_USE, f);

            EXPECT_EQ(p->playerInv.UseConsumableEffect(def, &c), row.usedUp) << "flags " << f;

            std::map<int, float> want;
            for (const Buff& b : row.buffs) want[b.id] = b.ofMaxHp ? b.value * maxHp : b.value;
            // The seeded fire and poison debuffs hold 5 and would fail a check against 0, so the
            // loop starts above their slots and they are compared separately below.
            for (int id = 5; id < CharBuffs::TOTAL_BUFFS; id++)
                EXPECT_FLOAT_EQ(c.buffs.charbuffs[id].totalVal, want.count(id) ? want[id] : 0.f)
                    << "flags " << f << ", buff " << id;
            // Imbues also carry a damage rate, which must be 1 for the plain and the Aldrene forms
            // alike; only the duration differs.
            for (int id : {CharBuffs::CHAR_BUFF_FLAME, CharBuffs::CHAR_BUFF_LIT, CharBuffs::CHAR_BUFF_FROST, CharBuffs::CHAR_BUFF_POISON,
                           CharBuffs::CHAR_BUFF_HOLY, CharBuffs::CHAR_BUFF_DARK})
                if (want.count(id)) { EXPECT_FLOAT_EQ(c.buffs.charbuffs[id].dps, 1.0f) << "flags " << f; }
            EXPECT_FLOAT_EQ(c.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].totalVal, row.cleansed == ALL ? 0.f : 5.f)
                << "flags " << f;
            EXPECT_FLOAT_EQ(c.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].totalVal, row.cleansed == KEEPS ? 5.f : 0.f)
                << "flags " << f;
            EXPECT_FLOAT_EQ(100 - c.spCapDmg, row.mp) << "flags " << f;
            EXPECT_EQ(p->orulAdd[0].count, row.orul) << "flags " << f;
            EXPECT_EQ(p->corruption, row.corruption) << "flags " << f;
            EXPECT_EQ(GameStateManager::pvpMode, row.pvp) << "flags " << f;
        }
    }
    // The mode is static and outlives this test, so it is switched off for whatever runs next.
    GameStateManager::pvpMode = false;
}

}  // namespace
