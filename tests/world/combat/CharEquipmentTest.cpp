/*
 * Checks what a character wears: how it is written to the save record and to the appearance
 * string, how both are read back with bad values in them, and which weapons, shields, ammunition
 * and spells go together. The fixture ties a CharEquipment to a Character that stands for player
 * 0, whose inventory the tests fill. A slot holds an item's catalog index, category and inventory
 * index, with -1 for empty, and a weapon in the off hand has 128 added to its catalog index. Rule
 * tests fill the slots first, then ask the questions.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"
#include "CombatFixture.h"
#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "content/MonsterDef.h"
#include "core/GameConsole.h"
#include "world/player/EquipRecord.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"

namespace {

using EL = CharEquipment::EquippedLoot;

// Appends one slot as three 32-bit values in the field order of EquippedLoot: catalog index,
// category, inventory index. Here cat is the catalog index, so the boots {3, 2, 13} become 3, 2,
// 13. The buffer is taken and returned by value, so a caller must assign the result or nest the
// calls.
Bytes Slot(Bytes b, int cat, int category, int inv) {
    return b.I32(cat).I32(category).I32(inv);
}

// The save file's equipment record of a character's equipment, and back.
void WriteRecord(const CharEquipment& e, RecordWriter& w) {
    EquipRecord rec;
    rec.CopyFrom(e);
    rec.Write(w);
}
bool ReadRecord(CharEquipment& e, RecordReader& r) {
    EquipRecord rec;
    // A failed read returns before CopyTo, so the equipment keeps what it had.
    if (!rec.Read(r))
        return false;
    rec.CopyTo(e);
    return true;
}

// The loot member comes first so that the item catalog is installed before hero and eq are built,
// and it is taken down after them, since members are destroyed in reverse order.
struct EquipmentTest : ::testing::Test {
    TestLoot loot;
    Character hero;
    CharEquipment eq{&hero};
    void SetUp() override {
        PlayerMgr::Reset();
        PlayerMgr::Init();
        hero.playerIdx = 0;
        eq.active = true;
        PlayerMgr::Init();
        // The ammunition the loadout cases wear lies in inventory slot 7.
        InvLoot ammo;
        ammo.count = 5;
        PlayerMgr::player[0].playerInv.inventory[7] = ammo;
    }
    void TearDown() override { PlayerMgr::Reset(); }
    // Puts one of an item into the player's inventory slot.
    void Give(int invIdx, int category, int idx, int count = 1) {
        // Empty table entries reach here as -1, and this return keeps them from indexing the
        // inventory below zero.
        if (category < 0 || idx < 0 || invIdx < 0)
            return;
        InvLoot l;
        l.category = category;
        // An inventory entry holds the plain weapon index, without the off-hand 128: a worn 131
        // (128 + CROSSBOW) lies in the inventory as 3.
        l.catalogIdx = idx >= 128 && category == 0 ? idx - 128 : idx;
        l.count = count;
        PlayerMgr::player[0].playerInv.inventory[invIdx] = l;
    }
    // Fills the loadout slot with idx as given and puts the item into the inventory. Calls that
    // leave out inv share inventory slot 5, where the later item replaces the earlier, so give
    // separate indices when both must be found there.
    void Wear(int set, int slot, int category, int idx, int inv = 5) {
        eq.loadout[set][slot] = {idx, category, inv};
        Give(inv, category, idx);
    }
};

TEST_F(EquipmentTest, FreshRecordIsTwentySixEmptySlotsAndZeros) {
    RecordWriter w;
    WriteRecord(eq, w);
    Bytes want;
    for (int i = 0; i < 26; ++i)
        want = Slot(want, -1, -1, -1);
    want.U8(0).U8(0).I32(0).I32(0).I32(0).I32(0);
    // 26 slots of 12 bytes are 312, two flag bytes make 314 and four 32-bit selections make 330.
    ASSERT_EQ(w.Bytes().size(), 330u);
    EXPECT_EQ(w.Bytes(), want.b);
}

TEST_F(EquipmentTest, PopulatedRecordIsByteExactAndRoundTrips) {
    eq.helm = {0, 2, 10};
    eq.armor = {1, 2, 11};
    eq.gloves = {2, 2, 12};
    eq.boots = {3, 2, 13};
    Wear(0, 0, 0, TestLoot::SWORD, 20);
    Wear(0, 1, 1, TestLoot::KITE, 21);
    Wear(1, 0, 0, TestLoot::BOW, 22);
    Wear(1, 1, 4, TestLoot::ARROWS, 23);
    eq.consumable[5] = {3, 4, 30};
    eq.incantation[0] = {0, 5, 40};
    eq.ring[3] = {0, 3, 50};
    eq.twoHanded = {false, true};
    eq.selConsumable = 5;
    eq.selIncantation = 2;
    eq.selectedUseRow = 1;
    eq.loadoutIdx = 1;

    RecordWriter w;
    WriteRecord(eq, w);
    Bytes want;
    // The record runs helm, armour, gloves, boots, then both loadout sets with three slots each,
    // consumables, incantations and rings.
    want = Slot(Slot(Slot(Slot(want, 0, 2, 10), 1, 2, 11), 2, 2, 12), 3, 2, 13);
    want = Slot(Slot(Slot(want, 0, 0, 20), 0, 1, 21), -1, -1, -1);
    want = Slot(Slot(Slot(want, 1, 0, 22), 0, 4, 23), -1, -1, -1);
    for (int i = 0; i < 5; ++i)
        want = Slot(want, -1, -1, -1);
    want = Slot(want, 3, 4, 30);
    want = Slot(want, 0, 5, 40);
    // Five incantation slots are left after the first, and three rings come before ring[3], which
    // is the last of the 26 slots.
    for (int i = 0; i < 5 + 3; ++i)
        want = Slot(want, -1, -1, -1);
    want = Slot(want, 0, 3, 50);
    want.U8(0).U8(1).I32(5).I32(2).I32(1).I32(1);
    ASSERT_EQ(w.Bytes(), want.b);

    CharEquipment back;
    // The picker index is not part of the record; it is set here to show that reading clears it to
    // -1 and does not leave the old index standing.
    back.usePickerConsumableInvIdx = 7;
    RecordReader r(want.b, "equip");
    ASSERT_TRUE(ReadRecord(back, r));
    EXPECT_EQ(back.usePickerConsumableInvIdx, -1);
    RecordWriter again;
    WriteRecord(back, again);
    EXPECT_EQ(again.Bytes(), want.b);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(EquipmentTest, RecordReadRefusesATruncatedRecord) {
    RecordWriter w;
    WriteRecord(eq, w);
    // 329 of the 330 bytes: every slot is whole and only the last selection is cut, so the reader
    // has to check right up to the end.
    std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().end() - 1);
    RecordReader r(cut, "equip");
    EXPECT_FALSE(ReadRecord(eq, r));
    EXPECT_FALSE(r.Ok());
}

TEST_F(EquipmentTest, RecordReadKeepsSelectionsAndInventoryIndicesInBounds) {
    Bytes b;
    b = Slot(b, 1, 2, 5000);   // helm with an inventory index past the inventory
    b = Slot(b, 1, 2, -7);     // armour with a negative one
    b = Slot(b, 2, 2, 1023);   // gloves at the last inventory entry
    for (int i = 0; i < 23; ++i)
        b = Slot(b, -1, -1, -1);
    // In order: the two flags, then selConsumable 99, selIncantation -3, selectedUseRow 7 and
    // loadoutIdx -2. Each is pulled to its nearest bound, so 99 becomes 5 and 7 becomes 1, while
    // the record as a whole is still accepted.
    b.U8(1).U8(0).I32(99).I32(-3).I32(7).I32(-2);
    RecordReader r(b.b, "equip");
    GameConsole::StartCapture();
    ASSERT_TRUE(ReadRecord(eq, r));
    std::string log = GameConsole::StopCapture();
    // A bad inventory index empties the whole slot, item and category too.
    EXPECT_EQ(eq.helm, (EL{-1, -1, -1}));
    EXPECT_EQ(eq.armor, (EL{-1, -1, -1}));
    EXPECT_EQ(eq.gloves, (EL{2, 2, 1023}));
    EXPECT_EQ(eq.selConsumable, 5);
    EXPECT_EQ(eq.selIncantation, 0);
    EXPECT_EQ(eq.selectedUseRow, 1);
    EXPECT_EQ(eq.loadoutIdx, 0);
    EXPECT_NE(log.find("loadoutIdx"), std::string::npos);
}

TEST_F(EquipmentTest, AppearanceRoundTripsLooksAndGear) {
    eq.hair = 24;
    eq.hairColor = 17;
    eq.beard = 3;
    eq.beardColor = 4;
    eq.skinIdx = 13;
    eq.skinClass = 1;
    eq.eyeColor = 9;
    eq.helm = {TestLoot::HELM, 2, 1};
    eq.boots = {TestLoot::BOOTS, 2, 2};
    // The string carries only the active set, so set 1 is filled here and comes back as set 0.
    eq.loadoutIdx = 1;
    Wear(1, 0, 0, TestLoot::GUNBLADE);
    Wear(1, 1, 0, 128 + TestLoot::CROSSBOW);
    eq.propCreed = 9;
    std::u16string s = eq.SerializeToString();
    // Fourteen fields of two code units each: seven looks, four armour pieces, main hand, off hand
    // and creed.
    ASSERT_EQ(s.size(), 28u);

    CharEquipment back;
    back.InitFromString(s);
    EXPECT_EQ(back.hair, 24);
    EXPECT_EQ(back.hairColor, 17);
    EXPECT_EQ(back.beard, 3);
    EXPECT_EQ(back.beardColor, 4);
    EXPECT_EQ(back.skinIdx, 13);
    EXPECT_EQ(back.skinClass, 1);
    EXPECT_EQ(back.eyeColor, 9);
    EXPECT_EQ(back.helm, (EL{TestLoot::HELM, 2, -1}));
    EXPECT_EQ(back.armor.catalogIdx, -1);
    EXPECT_EQ(back.boots.catalogIdx, TestLoot::BOOTS);
    EXPECT_EQ(back.loadoutIdx, 0);
    EXPECT_EQ(back.loadout[0][0], (EL{TestLoot::GUNBLADE, 0, -1}));
    EXPECT_EQ(back.loadout[0][1], (EL{128 + TestLoot::CROSSBOW, 0, -1}));
    EXPECT_EQ(back.propCreed, 9);

    // Exactly 26 units: the looks and gear, creed 0.
    CharEquipment shortOne;
    shortOne.propCreed = 4;
    shortOne.InitFromString(s.substr(0, 26));
    EXPECT_EQ(shortOne.hair, 24);
    EXPECT_EQ(shortOne.loadout[0][0].catalogIdx, TestLoot::GUNBLADE);
    EXPECT_EQ(shortOne.propCreed, 0);

    // Shorter: only the creed is reset.
    CharEquipment tooShort;
    tooShort.hair = 6;
    tooShort.propCreed = 4;
    tooShort.InitFromString(s.substr(0, 25));
    EXPECT_EQ(tooShort.hair, 6);
    EXPECT_EQ(tooShort.propCreed, 0);
}

TEST_F(EquipmentTest, AppearanceCodeUnitsAboveAByteSurvive) {
    // Value 211 packs as (32, 243): not a byte of UTF-8, kept as one 16-bit unit.
    EXPECT_EQ(CharEquipment::Int16ToString(211), (std::u16string{char16_t(32), char16_t(243)}));
    // The numbers fit two digits of base 212, each stored with 32 added: 211 is (0, 211), and
    // 44943 is 211 x 212 + 211, the largest value. 212 x 212 is 44944, so 44944 + 5 wraps round to
    // 5.
    EXPECT_EQ(CharEquipment::StringToInt16(CharEquipment::Int16ToString(44943), 0), 44943);
    EXPECT_EQ(CharEquipment::StringToInt16(CharEquipment::Int16ToString(44944 + 5), 0), 5);
}

// A downloaded string whose every field is hostile decodes to safe values.
TEST_F(EquipmentTest, HostileAppearanceFieldsFallBackToSafeValues) {
    struct Case {
        int field;
        int value;   // the stored value (index + 1, creed as is)
        const char* what;
    };
    // Rows that name a size sit just past it: hair 26 is index 25, and helm 5 is index 4 in an
    // armour list of four. In field 12 an index from 128 up is a weapon: 129 + 9 is index 137,
    // which is weapon 9 where the list ends at 8.
    const Case cases[] = {
        {0, 26, "hair at the catalog size"},
        {0, 500, "hair beyond"},
        {1, 19, "hair colour at the size"},
        {2, 12, "beard at the size"},
        {3, 19, "beard colour at the size"},
        {4, 15, "skin at the size"},
        {5, 3, "skin class 2"},
        {6, 11, "eye colour at the size"},
        {7, 5, "helm at the armour count"},
        {8, 999, "armour beyond"},
        {11, 10, "weapon at the weapon count"},
        {12, 3, "shield at the shield count"},
        {12, 129 + 9, "off-hand weapon at the weapon count"},
        {13, 10, "creed 10"},
    };
    for (const Case& k : cases) {
        // Only one field is bad at a time. The others store 1, which is index 0, and the creed
        // stores 3, so a fallback that spoils a neighbouring field shows up.
        std::u16string s;
        for (int f = 0; f < 14; ++f)
            s += CharEquipment::Int16ToString(f == k.field ? k.value : (f == 13 ? 3 : 1));
        CharEquipment e;
        e.InitFromString(s);
        int hairs[] = {e.hair, e.hairColor, e.beard, e.beardColor, e.skinIdx, e.skinClass, e.eyeColor};
        for (int h : hairs)
            EXPECT_EQ(h, 0) << k.what;
        const EL* pieces[] = {&e.helm, &e.armor, &e.gloves, &e.boots};
        // Fields 7 to 10 are helm, armour, gloves and boots, so field 7 + i names the piece that
        // must be empty.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pieces[i]->catalogIdx, k.field == 7 + i ? -1 : 0) << k.what;
        EXPECT_EQ(e.loadout[0][0].catalogIdx, k.field == 11 ? -1 : 0) << k.what;
        EXPECT_EQ(e.loadout[0][1].catalogIdx, k.field == 12 ? -1 : 0) << k.what;
        EXPECT_EQ(e.propCreed, k.field == 13 ? 0 : 3) << k.what;
    }
    // Code units below 32 decode negative: looks become 0, items -1, creed 0.
    std::u16string low(28, char16_t(5));
    CharEquipment e;
    e.hair = 3;
    e.InitFromString(low);
    EXPECT_EQ(e.hair, 0);
    EXPECT_EQ(e.skinClass, 0);
    EXPECT_EQ(e.helm.catalogIdx, -1);
    EXPECT_EQ(e.loadout[0][1].catalogIdx, -1);
    EXPECT_EQ(e.propCreed, 0);
}

TEST_F(EquipmentTest, NpcFillTakesItemsByNameAndTheKindsLooks) {
    MonsterDef kind;
    kind.weapon = "sword";
    kind.shield = "kite/2";
    kind.helm = "helm";
    kind.armor = "no_such_armour";
    kind.hair = 4;
    kind.eyes = 2;
    Character npc;
    CharEquipment e(&npc);
    // Old gear goes into an armour piece and into set 1, which the kind does not fill; SetForNPC
    // must remove both.
    e.armor = {TestLoot::MAIL, 2, -1};
    e.loadout[1][0] = {TestLoot::BOW, 0, -1};
    e.SetForNPC(kind);
    EXPECT_EQ(e.loadout[0][0], (EL{TestLoot::SWORD, 0, -1}));
    EXPECT_EQ(e.loadout[0][1], (EL{TestLoot::KITE, 1, -1}));
    EXPECT_EQ(e.helm.catalogIdx, TestLoot::HELM);
    EXPECT_EQ(e.armor.catalogIdx, -1);    // cleared first, the unknown name leaves it so
    EXPECT_EQ(e.loadout[1][0].catalogIdx, -1);
    EXPECT_EQ(e.hair, 4);
    EXPECT_EQ(e.eyeColor, 2);
    EXPECT_TRUE(e.active);

    EL any;
    any.SetForNPC(-1, "bolt_spell");
    EXPECT_EQ(any, (EL{TestLoot::BOLT_SPELL, 5, -1}));
}

TEST_F(EquipmentTest, CopyFromTakesSlotsAndSelectionsButNotLooks) {
    CharEquipment src;
    Wear(0, 0, 0, TestLoot::SWORD);
    src.CopyFrom(eq);
    src.loadout[1][2] = {0, 3, 4};
    src.twoHanded = {true, false};
    src.selIncantation = 3;
    src.loadoutIdx = 1;
    src.hair = 9;
    src.active = false;
    eq.usePickerConsumableInvIdx = 12;
    eq.CopyFrom(src);
    EXPECT_EQ(eq.loadout[1][2], (EL{0, 3, 4}));
    EXPECT_EQ(eq.twoHanded[0], true);
    EXPECT_EQ(eq.selIncantation, 3);
    EXPECT_EQ(eq.loadoutIdx, 1);
    EXPECT_EQ(eq.hair, 0);
    EXPECT_TRUE(eq.active);
    EXPECT_EQ(eq.usePickerConsumableInvIdx, -1);
}

TEST_F(EquipmentTest, AttackBlockBuffRulesBySet) {
    // One row fills set 0 and lists what each question must answer. The columns attack0 and
    // attack1 belong to CanAttack(0) and CanAttack(1): for a bow or staff they go by slots 1 and
    // 2, so arrows in slot 2 allow only attack 1 and a spell in slot 1 only attack 0.
    struct Case {
        const char* what;
        int main;        // weapon index or -1
        int offCat, off; // slot 1
        int s2Cat, s2;   // slot 2
        int s2Inv;
        bool attack0, attack1, block, buff, offhand, twoHanded, shieldSet;
    };
    // The crossbow and the torch rule out blocking, and the crossbow also needs bolts before it
    // counts as an off-hand attack. A sword with nothing beside it is held in two hands; a shield
    // or an off-hand weapon ends that.
    const Case cases[] = {
        {"sword, empty slot 1", TestLoot::SWORD, -1, -1, -1, -1, -1, true, true, true, true, true, true, true},
        {"sword and shield", TestLoot::SWORD, 1, TestLoot::KITE, -1, -1, -1, true, true, true, true, true, false, true},
        {"sword and crossbow", TestLoot::SWORD, 0, 128 + TestLoot::CROSSBOW, 4, TestLoot::BOLTS, 7, true, true, false,
         true, true, false, true},
        {"sword and crossbow without bolts", TestLoot::SWORD, 0, 128 + TestLoot::CROSSBOW, -1, -1, -1, true, true,
         false, true, false, false, true},
        {"sword and torch", TestLoot::SWORD, 0, 128 + TestLoot::TORCH, -1, -1, -1, true, true, false, true, false, false,
         true},
        {"bow without arrows", TestLoot::BOW, -1, -1, -1, -1, -1, false, false, true, true, true, true, false},
        {"bow with arrows in slot 2", TestLoot::BOW, -1, -1, 4, TestLoot::ARROWS, 7, false, true, true, true, true, true,
         false},
        {"staff with a spell in slot 1", TestLoot::STAFF, 5, TestLoot::BOLT_SPELL, -1, -1, -1, true, false, true, true,
         true, false, false},
        {"empty hands", -1, -1, -1, -1, -1, -1, true, true, true, false, true, false, true},
    };
    for (const Case& k : cases) {
        eq.Reset();
        PlayerMgr::Reset();
        PlayerMgr::Init();
        eq.loadout[0][0] = k.main >= 0 ? EL{k.main, 0, 3} : EL{};
        eq.loadout[0][1] = k.off >= 0 ? EL{k.off, k.offCat, 4} : EL{};
        eq.loadout[0][2] = k.s2 >= 0 ? EL{k.s2, k.s2Cat, k.s2Inv} : EL{};
        Give(3, 0, k.main);
        Give(4, k.offCat, k.off);
        Give(k.s2Inv, k.s2Cat, k.s2);
        // twoHanded is stored, so it must be worked out again after the slots change.
        eq.SetTwoHandeds();
        EXPECT_EQ(eq.CanAttack(0), k.attack0) << k.what;
        EXPECT_EQ(eq.CanAttack(1), k.attack1) << k.what;
        EXPECT_EQ(eq.CanBlock(), k.block) << k.what;
        EXPECT_EQ(eq.CanBuff(), k.buff) << k.what;
        EXPECT_EQ(eq.CanOffhandAttack(), k.offhand) << k.what;
        EXPECT_EQ(eq.twoHanded[0], k.twoHanded) << k.what;
        EXPECT_EQ(eq.HasSwordShieldLoadout(), k.shieldSet) << k.what;
    }
}

TEST_F(EquipmentTest, GunbladeWithAmmunitionCannotHoldAShield) {
    Wear(0, 0, 0, TestLoot::GUNBLADE);
    Wear(0, 1, 4, TestLoot::SHOT);
    EXPECT_FALSE(eq.HasSwordShieldLoadout());
    Wear(0, 1, 1, TestLoot::KITE);
    EXPECT_TRUE(eq.HasSwordShieldLoadout());
}

TEST_F(EquipmentTest, PlacementByWhatTheHandsHold) {
    struct Case {
        const char* what;
        int main;
        int off;   // slot 1 value, -1 empty
        int cat, idx, set, slot;
        bool fits;
    };
    const Case cases[] = {
        {"charm in slot 2 with a sword", TestLoot::SWORD, -1, 3, TestLoot::CHARM_ATK, 0, 2, true},
        {"charm beside an off-hand crossbow", TestLoot::SWORD, 128 + TestLoot::CROSSBOW, 3, TestLoot::CHARM_ATK, 0, 2,
         false},
        {"ring never in a loadout", TestLoot::SWORD, -1, 3, TestLoot::RING_PHYS, 0, 2, false},
        {"shield in slot 1", TestLoot::SWORD, -1, 1, TestLoot::KITE, 0, 1, true},
        {"shield beside a bow", TestLoot::BOW, -1, 1, TestLoot::KITE, 0, 1, false},
        {"crossbow goes off-hand", TestLoot::SWORD, -1, 0, TestLoot::CROSSBOW, 0, 1, true},
        {"crossbow not in the main hand", TestLoot::SWORD, -1, 0, TestLoot::CROSSBOW, 0, 0, false},
        {"sword in the main hand", -1, -1, 0, TestLoot::SWORD, 0, 0, true},
        {"wand not with a staff", TestLoot::STAFF, -1, 0, TestLoot::WAND, 0, 0, false},
        {"spell beside an off-hand wand", TestLoot::SWORD, 128 + TestLoot::WAND, 5, TestLoot::BOLT_SPELL, 0, 2, true},
        {"spell in a staff's slot 1", TestLoot::STAFF, -1, 5, TestLoot::BOLT_SPELL, 0, 1, true},
        {"prayer is no spell", TestLoot::STAFF, -1, 5, TestLoot::HEAL_PRAYER, 0, 1, false},
        {"bolts beside a crossbow", TestLoot::SWORD, 128 + TestLoot::CROSSBOW, 4, TestLoot::BOLTS, 0, 2, true},
        {"shot beside a crossbow", TestLoot::SWORD, 128 + TestLoot::CROSSBOW, 4, TestLoot::SHOT, 0, 2, false},
        {"shot beside a flintlock", TestLoot::SWORD, 128 + TestLoot::FLINTLOCK, 4, TestLoot::SHOT, 0, 2, true},
        {"arrows in a bow's slot 1", TestLoot::BOW, -1, 4, TestLoot::ARROWS, 0, 1, true},
        {"potion never", TestLoot::BOW, -1, 4, TestLoot::POTION, 0, 1, false},
    };
    for (const Case& k : cases) {
        eq.Reset();
        eq.loadout[0][0] = k.main >= 0 ? EL{k.main, 0, 1} : EL{};
        eq.loadout[0][1] = k.off >= 0 ? EL{k.off, 0, 2} : EL{};
        EXPECT_EQ(eq.CanEquipLootInLoadoutSlot(k.set, k.slot, loot.Def(k.cat, k.idx)), k.fits) << k.what;
    }

    // Searching: set 0 then set 1, slot 1 then 2; stepping wraps between sets.
    eq.Reset();
    Wear(1, 0, 0, TestLoot::BOW);
    const LootDef& arrows = loot.Def(4, TestLoot::ARROWS);
    // A result is (set, slot). Set 0 has no bow, so the first place for arrows is in set 1.
    EXPECT_EQ(eq.GetAvailableLoadoutSlot(arrows), (Point{1, 1}));
    EXPECT_EQ(eq.GetNextAvailableLoadoutSlot(1, 1, arrows), (Point{1, 2}));
    // No further place fits, so the search gives back its start; it does not go round to slot 1.
    EXPECT_EQ(eq.GetNextAvailableLoadoutSlot(1, 2, arrows), (Point{1, 2}));
    EXPECT_EQ(eq.GetPreviousAvailableLoadoutSlot(1, 2, arrows), (Point{1, 1}));
    EXPECT_EQ(eq.GetPreviousAvailableLoadoutSlot(1, 1, arrows), (Point{1, 1}));
    EXPECT_EQ(eq.GetAvailableLoadoutSlot(loot.Def(4, TestLoot::POTION)), (Point{-1, -1}));
    const LootDef& shield = loot.Def(1, TestLoot::KITE);
    // Set 1 holds a bow, which takes no shield, so stepping on from (0, 2) finds nothing, while
    // stepping back from (1, 0) reaches slot 1 of set 0.
    EXPECT_EQ(eq.GetNextAvailableLoadoutSlot(0, 2, shield), (Point{0, 2}));
    EXPECT_EQ(eq.GetPreviousAvailableLoadoutSlot(1, 0, shield), (Point{0, 1}));
}

TEST_F(EquipmentTest, NonPlayersAttackAndBlockWithAnything) {
    hero.playerIdx = -1;
    Wear(0, 0, 0, TestLoot::BOW);
    EXPECT_TRUE(eq.CanAttack(0));
    EXPECT_TRUE(eq.CanBlock());
    EXPECT_TRUE(eq.CanOffhandAttack());
}

TEST_F(EquipmentTest, WornItemsAreFoundByInventoryIndex) {
    eq.ring[2] = {0, 3, 40};
    eq.consumable[1] = {-1, 4, 41};   // a slot without an item does not count
    // Set 1 is not the active set, yet its items count as worn.
    Wear(1, 2, 3, TestLoot::CHARM_ATK, 42);
    EXPECT_TRUE(eq.IsEquippedLoot(40));
    EXPECT_FALSE(eq.IsEquippedLoot(41));
    EXPECT_TRUE(eq.IsEquippedLoot(42));
    // Empty slots hold -1 as their inventory index, so a plain comparison would match them; -1
    // must still give false.
    EXPECT_FALSE(eq.IsEquippedLoot(-1));
}

}  // namespace
