// What every consumable does when used, row by row of the effect table.
#include "PlayerFixture.h"

#include <map>

#include "world/combat/CharBuffs.h"

namespace {

using C = Consumables;
using B = CharBuffs;

struct ConsumableEffectTest : PlayerFixture {
    static Character& Hero() { return CharMgr::character[0]; }
};

// A buff a row leaves: its slot, and what the slot then holds (times max HP when `ofMaxHp`).
struct Buff {
    int id;
    float value;
    bool ofMaxHp = false;
};

enum Cleansed { KEEPS, ALL, POISON_ONLY };

struct Row {
    std::vector<int> flags;
    bool usedUp;
    std::vector<Buff> buffs;
    float mp = 0;
    int orul = 0;
    int corruption = 0;
    bool pvp = false;
    Cleansed cleansed = KEEPS;
};

TEST_F(ConsumableEffectTest, EveryRowOfTheEffectTable) {
    const float weapon = 30, aldrWeapon = 60;   // seconds of a weapon imbue, doubled by the Aldrene forms
    std::vector<int> none;
    for (int f = 10; f <= 28; f++) none.push_back(f);
    for (int f : {42, 51, 52, 59, 60, 61, 62, 63, 64, 66, 68, 69, 76, 78, 89, 91, 94, 95}) none.push_back(f);
    const Row rows[] = {
        {{C::FLAGS_POTION}, true, {{B::CHAR_BUFF_FAST_HEAL, 1, true}}},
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
        {{C::FLAGS_HEALTH_ROLL}, true, {{B::CHAR_BUFF_FAST_HEAL, 1, true}}},
        {{C::FLAGS_BLESSED_WATER}, true, {{B::CHAR_BUFF_FAST_HEAL, 1, true}, {B::CHAR_BUFF_PROTECT, 10}}},
        {{C::FLAGS_MANA_CLOTH, C::FLAGS_MANA_CRYSTAL, C::FLAGS_BLACK_ORUL}, true, {}, 40},
        {{C::FLAGS_HEALING_HERBS}, true, {{B::CHAR_BUFF_HEAL, 1, true}}},
        {{C::FLAGS_MANA_HERBS}, true, {}, 45},
        {{C::FLAGS_BLOOD_VIAL}, true, {{B::CHAR_BUFF_FAST_HEAL, 1, true}}, 0, 0, 1},
        {{C::FLAGS_MANA_MEAD}, true, {}, 40},
        {{C::FLAGS_FIRE_WATER}, true, {{B::CHAR_BUFF_FAST_HEAL, 150}}},
        {{C::FLAGS_BOTTLED_SKY}, true, {}, 50},
        {{C::FLAGS_BUFF_FIRE}, true, {{B::CHAR_BUFF_FLAME, weapon}}},
        {{C::FLAGS_BUFF_LIT}, true, {{B::CHAR_BUFF_LIT, weapon}}},
        {{C::FLAGS_BUFF_POISON}, true, {{B::CHAR_BUFF_POISON, weapon}}},
        {{C::FLAGS_BUFF_FROST}, true, {{B::CHAR_BUFF_FROST, weapon}}},
        {{C::FLAGS_BUFF_HOLY}, true, {{B::CHAR_BUFF_HOLY, weapon}}},
        {{C::FLAGS_BUFF_DARK}, true, {{B::CHAR_BUFF_DARK, weapon}}},
        {{C::FLAGS_HEALTH_SHARD}, true, {{B::CHAR_BUFF_HEAL, 0.2f, true}}},
        {{C::FLAGS_VISION}, true, {{B::CHAR_BUFF_VISION, 60}}},
        {{C::FLAGS_BLUE_SHARD}, true, {{B::CHAR_BUFF_WILL, 30}}, 40},
        {{C::FLAGS_ORANGE_PHIAL}, true, {{B::CHAR_BUFF_FAST_HEAL, 1, true}}, 30, 0, 0, false, ALL},
        {{C::FLAGS_RED_WINE}, true, {{B::CHAR_BUFF_HEAL, 1, true}, {B::CHAR_DEBUFF_DRUNK, 30}}},
        {{C::FLAGS_BLUE_WINE}, true, {{B::CHAR_DEBUFF_DRUNK, 30}}, 45},
        {{C::FLAGS_HORN_GUIDE}, false, {}},
        {{C::FLAGS_HORN_WILL, C::FLAGS_ALDR_HORN_WILL}, true, {{B::CHAR_BUFF_WILL, 60}}},
        {{C::FLAGS_MAGIC_CRYSTAL}, true, {{B::CHAR_BUFF_MAG_ATK, 60}}},
        {{C::FLAGS_GOLD_WINE}, true, {{B::CHAR_BUFF_ALL, 60}, {B::CHAR_DEBUFF_DRUNK, 30}}},
        {{C::FLAGS_BUFF_ALDR_FIRE}, true, {{B::CHAR_BUFF_FLAME, aldrWeapon}}},
        {{C::FLAGS_BUFF_ALDR_LIT}, true, {{B::CHAR_BUFF_LIT, aldrWeapon}}},
        {{C::FLAGS_BUFF_ALDR_POISON}, true, {{B::CHAR_BUFF_POISON, aldrWeapon}}},
        {{C::FLAGS_BUFF_ALDR_FROST}, true, {{B::CHAR_BUFF_FROST, aldrWeapon}}},
        {{C::FLAGS_BUFF_ALDR_HOLY}, true, {{B::CHAR_BUFF_HOLY, aldrWeapon}}},
        {{C::FLAGS_BUFF_ALDR_DARK}, true, {{B::CHAR_BUFF_DARK, aldrWeapon}}},
        {{C::FLAGS_EGG_WRATH}, true, {}, 0, 0, 0, true},
        {{C::FLAGS_BUFF_FOCUS}, true, {{B::CHAR_BUFF_FOCUS, 30}}},
        {{C::FLAGS_CLEANSING_CLOTH}, true, {}, 0, 0, 0, false, ALL},
        {{C::FLAGS_ANTIDOTE}, true, {}, 0, 0, 0, false, POISON_ONLY},
        {{C::FLAGS_CRYSTAL_SPHERE}, true, {}},   // outside an Aldrene
        {none, true, {}},
    };
    BuildCatalog();
    Character& c = Hero();
    const float maxHp = c.stats.GetMaxHP();
    ASSERT_GT(maxHp, 0);
    ASSERT_NE(maxHp, 150);   // the fire water's fixed heal stays apart from max HP
    for (const Row& row : rows) {
        for (int f : row.flags) {
            c.buffs.Reset();
            c.buffs.charbuffs[B::CHAR_DEBUFF_FIRE].totalVal = 5;
            c.buffs.charbuffs[B::CHAR_DEBUFF_POISON].totalVal = 5;
            c.spCapDmg = 100;
            p->orulAdd.fill(Player::OrulAdd{});
            p->corruption = 0;
            GameStateManager::pvpMode = false;
            LootDef def = Item(LootCatalog::CATEGORY_CONSUMABLE, "item", Consumables::TYPE_QUICK_USE, f);

            EXPECT_EQ(p->playerInv.UseConsumableEffect(def, &c), row.usedUp) << "flags " << f;

            std::map<int, float> want;
            for (const Buff& b : row.buffs) want[b.id] = b.ofMaxHp ? b.value * maxHp : b.value;
            for (int id = 5; id < B::TOTAL_BUFFS; id++)
                EXPECT_FLOAT_EQ(c.buffs.charbuffs[id].totalVal, want.count(id) ? want[id] : 0.f)
                    << "flags " << f << ", buff " << id;
            for (int id : {B::CHAR_BUFF_FLAME, B::CHAR_BUFF_LIT, B::CHAR_BUFF_FROST, B::CHAR_BUFF_POISON,
                           B::CHAR_BUFF_HOLY, B::CHAR_BUFF_DARK})
                if (want.count(id)) EXPECT_FLOAT_EQ(c.buffs.charbuffs[id].dps, 1.0f) << "flags " << f;
            EXPECT_FLOAT_EQ(c.buffs.charbuffs[B::CHAR_DEBUFF_FIRE].totalVal, row.cleansed == ALL ? 0.f : 5.f)
                << "flags " << f;
            EXPECT_FLOAT_EQ(c.buffs.charbuffs[B::CHAR_DEBUFF_POISON].totalVal, row.cleansed == KEEPS ? 5.f : 0.f)
                << "flags " << f;
            EXPECT_FLOAT_EQ(100 - c.spCapDmg, row.mp) << "flags " << f;
            EXPECT_EQ(p->orulAdd[0].count, row.orul) << "flags " << f;
            EXPECT_EQ(p->corruption, row.corruption) << "flags " << f;
            EXPECT_EQ(GameStateManager::pvpMode, row.pvp) << "flags " << f;
        }
    }
    GameStateManager::pvpMode = false;
}

}  // namespace
