#include "PlayerFixture.h"
#include "world/map/AldreneMgr.h"
#include "world/player/PlayerInvEquip.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

namespace {

struct InventoryTest : PlayerFixture {
    PlayerInv& inv() { return p->playerInv; }
    CharEquipment& eq() { return Eq(); }
};

TEST_F(InventoryTest, OrdinaryItemsStopAtTheLimitWhileExemptOnesAreTaken) {
    InvLoot sword = Make("sword");
    for (int i = 0; i < PlayerInv::ITEM_LIMIT; i++) ASSERT_EQ(inv().Add(sword, false, 1), i);
    EXPECT_EQ(inv().Add(sword, false, 1), -1);
    for (const char* key : {"key_green", "rune_dash", "black_pearl", "icon_iron", "shield_1h"})
        EXPECT_GE(inv().Add(Make(key), false, 1), 0) << key;
    EXPECT_EQ(inv().Add(Make("stone"), false, 1), -1);
    EXPECT_TRUE(p->runes[1]);

    // Filled to the last slot, the empty-hand shield is not made.
    InvLoot pearl = Make("black_pearl");
    for (int i = inv().Occupied(); i < PlayerInv::TOTAL_SLOTS; i++) inv().inventory[i] = pearl;
    inv().inventory[PlayerInv::ITEM_LIMIT + 4].reset();   // drop the shield added above
    inv().inventory[PlayerInv::ITEM_LIMIT + 4] = pearl;
    EXPECT_EQ(inv().Get1HInvIdx(), -1);
}

TEST_F(InventoryTest, StacksGrowPastTheBuyingLimit) {
    InvLoot potion = Make("potion");
    int slot = inv().Add(potion, false, 60);
    EXPECT_EQ(inv().Add(potion, false, 60), slot);
    EXPECT_EQ(inv().inventory[slot]->count, 120);
    EXPECT_EQ(inv().Occupied(), 1);
    EXPECT_FALSE(inv().HasRoom(potion, 1));
    InvLoot arrow = Make("arrow");
    EXPECT_TRUE(inv().HasRoom(arrow, 999));
    EXPECT_FALSE(inv().HasRoom(arrow, 1000));
    EXPECT_TRUE(inv().HasRoom(Make("sword"), 1));
}

TEST_F(InventoryTest, NewcomersNeverInheritAStaleEquipSlot) {
    eq().armor = Slot(Idx(2, "armor_mail"), 2, 0);
    EXPECT_EQ(inv().Add(Make("sword"), false, 1), 0);
    EXPECT_EQ(eq().armor.catalogIdx, -1);
}

TEST_F(InventoryTest, UsingUpAndTheQuickRow) {
    int potions = inv().Add(Make("potion"), true, 1);
    int herbs = inv().Add(Make("herbs"), true, 2);
    EXPECT_EQ(eq().consumable[0].invIdx, potions);
    EXPECT_EQ(eq().consumable[1].invIdx, herbs);
    EXPECT_EQ(eq().selConsumable, 0);
    EXPECT_EQ(inv().Add(Make("arrow"), true, 10), 2);
    EXPECT_EQ(eq().consumable[2].catalogIdx, -1);   // ammunition never goes in the row

    // The last potion used from the selected slot moves the selection on.
    eq().useUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    eq().useConsumable = 0;
    inv().FireUseItem(&CharMgr::character[0]);
    EXPECT_FALSE(inv().inventory[potions]);
    EXPECT_EQ(eq().consumable[0].catalogIdx, -1);
    EXPECT_EQ(eq().selConsumable, 1);
    EXPECT_FALSE(inv().RemoveConsumable(potions, nullptr, false));   // stale: nothing happens
    EXPECT_FALSE(inv().RemoveConsumable(-1, nullptr, false));
    EXPECT_FALSE(inv().RemoveConsumable(herbs, nullptr, false));
    EXPECT_TRUE(inv().RemoveConsumable(herbs, nullptr, false));
    inv().SelectNextConsumable(nullptr);
    EXPECT_EQ(eq().selConsumable, 1);   // all empty: six steps come back round

    // A creed-given item stays at count 0.
    InvLoot icon = Make("icon_iron");
    icon.aldreneConsumableCreed = 1;
    int slot = inv().Add(icon, false, 1);
    EXPECT_FALSE(inv().RemoveConsumable(slot, nullptr, false));
    ASSERT_TRUE(inv().inventory[slot]);
    EXPECT_EQ(inv().inventory[slot]->count, 0);
}

TEST_F(InventoryTest, QuickRowRing) {
    struct Case { const char* name; std::vector<int> filled; int row, selC, selI, dir, wantRow, wantC, wantI; };
    // filled: consumable slots 0-5, incantation slots 6-11.
    const Case cases[] = {
        {"left from consumable 0 to the only incantation", {11}, 0, 0, 0, -1, 1, 5, 5},
        {"right past consumable 5", {6}, 0, 5, 3, +1, 1, 0, 0},
        {"right past incantation 5", {0}, 1, 2, 5, +1, 0, 0, 0},
        {"left before incantation 0", {5}, 1, 4, 0, -1, 0, 5, 5},
        {"within the row", {2, 4}, 0, 2, 0, +1, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eq().Reset();
        for (int f : c.filled) (f < 6 ? eq().consumable[f] : eq().incantation[f - 6]) = Slot(0, 4, 0);
        eq().selectedUseRow = c.row;
        eq().selConsumable = c.selC;
        eq().selIncantation = c.selI;
        EXPECT_TRUE(inv().StepQuickRow(c.dir));
        EXPECT_EQ(eq().selectedUseRow, c.wantRow);
        EXPECT_EQ(eq().selConsumable, c.wantC);
        EXPECT_EQ(eq().selIncantation, c.wantI);
        EXPECT_EQ(p->consumableScroll, float(c.dir));
    }
}

TEST_F(InventoryTest, PearlsAndPouches) {
    inv().Add(Make("black_pearl"), false, 2);
    inv().inventory[10] = Make("black_pearl");
    inv().inventory[10]->count = 5;
    EXPECT_EQ(inv().GetBlackPearlCount(), 7);
    EXPECT_TRUE(inv().UseBlackPearl(4));   // a spend never spans two stacks
    EXPECT_EQ(inv().inventory[10]->count, 1);
    EXPECT_FALSE(inv().UseBlackPearl(3));

    int pouch = inv().Add(Make("orul_pouch"), false, 1);
    eq().usePickerConsumableInvIdx = pouch;
    inv().FireUseItem(&CharMgr::character[0]);
    EXPECT_EQ(p->orulAdd[0].count, 100);
    EXPECT_FALSE(inv().inventory[pouch]);
    EXPECT_EQ(eq().usePickerConsumableInvIdx, -1);
}

TEST_F(InventoryTest, RepairGivesBackEarnedKeysOnce) {
    p->flags = {"___empty___", "bull"};
    p->RepairCoopChar();
    p->RepairCoopChar();
    int keys = 0;
    for (const auto& s : inv().inventory)
        if (s && s->name == "key_green") keys++;
    EXPECT_EQ(keys, 1);
    EXPECT_TRUE(inv().HasKey("key_green"));
    inv().RemoveKeys();
    EXPECT_FALSE(inv().HasKey("key_green"));
}

}  // namespace

namespace {

// One Aldrene whose statue stands over the hero's feet.
struct OfferingTest : InventoryTest {
    Aldrene* a = nullptr;
    void SetUp() override {
        InventoryTest::SetUp();
        Add(Item(4, "buff_dark", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_BUFF_DARK));
        Add(Item(4, "sphere", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_CRYSTAL_SPHERE));
        Add(Item(4, "throw_w_dagger", Consumables::TYPE_QUICK_USE, 61));
        BuildCatalog();
        AldreneMgr::Reset();
        a = &AldreneMgr::aldrenes[0];
        a->InitFromMarker(0, {64 * 40, 32 * 30 - 8}, "");
        AldreneMgr::count = 1;
        Hero().loc = a->loc + Vector2(0, 50);
    }
    void TearDown() override {
        AldreneMgr::Reset();
        InventoryTest::TearDown();
    }
    static Character& Hero() { return CharMgr::character[0]; }
    // Puts the item in the quick row, selected and in use; its slot.
    int Ready(const std::string& key) {
        const int slot = inv().Add(Make(key), true, 1);
        for (int q = 0; q < CharEquipment::CONSUMABLE_TOTAL; q++) {
            if (eq().consumable[q].invIdx != slot) continue;
            eq().selectedUseRow = eq().useUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
            eq().selConsumable = eq().useConsumable = q;
        }
        return slot;
    }
};

// A creed's icon offered in an Aldrene claims it and is kept; used anywhere
// else it is spent for nothing.
TEST_F(OfferingTest, AnIconClaimsTheAldreneItIsOfferedIn) {
    const int icon = Ready("icon_iron");
    inv().FireUseItem(&Hero());
    EXPECT_EQ(a->creed, 1);
    EXPECT_EQ(p->aldreneCreed[0], 1);
    EXPECT_EQ(p->lastAldreneIdx, 0) << "the claim rests the player";
    EXPECT_TRUE(inv().inventory[icon]);

    Hero().loc.X += 64 * 30;
    inv().FireUseItem(&Hero());
    EXPECT_FALSE(inv().inventory[icon]);
}

// A dark offering desecrates the Aldrene of a creed the player has no rank
// in, and only buffs the blade of one of the creed's own.
TEST_F(OfferingTest, ADarkOfferingDesecratesAnotherCreedsAldrene) {
    a->creed = 2;
    int dark = Ready("buff_dark");
    EXPECT_EQ(inv().GetEquippedCreedusable(), Consumables::FLAGS_BUFF_DARK);
    ASSERT_EQ(inv().DesecrableAldrene(&Hero()), a);
    inv().FireUseItem(&Hero());
    EXPECT_FLOAT_EQ(a->desecrationFrame, 1);
    EXPECT_EQ(a->desecrationWave, 1);
    EXPECT_EQ(p->creedStanding[2], -1);
    EXPECT_FALSE(inv().inventory[dark]) << "the offering is spent";
    Ready("buff_dark");
    EXPECT_EQ(inv().GetEquippedCreedusable(), -1) << "already being desecrated";

    a->desecrationFrame = 0;
    p->creedStanding[2] = 0;
    p->creedLevel[2] = 1;
    EXPECT_EQ(inv().DesecrableAldrene(&Hero()), nullptr);
    inv().FireUseItem(&Hero());
    EXPECT_FLOAT_EQ(a->desecrationFrame, 0);
    EXPECT_TRUE(Hero().buffs.HasBuff(CharBuffs::CHAR_BUFF_DARK));
}

// A rest takes back what a creed gave and hands out the Aldrene's creed's:
// nothing for no creed, three flasks for the Three, and a key "name/n" gives
// n of the item per count. What the hero found of a kind a creed hands out
// stays his, unless this creed hands that kind out: its refill sets the count.
TEST_F(OfferingTest, ARestRefillsTheCreedsLoadout) {
    struct Held {
        std::string name;
        int count, creed;
        bool operator==(const Held&) const = default;
    };
    struct Case {
        int creed, level, unlock;
        std::vector<Held> after;   // besides the sword, in slot order
    } cases[] = {
        {0, 0, 0, {{"potion", 5, 0}, {"herbs", 2, 0}}},
        {3, 0, 0, {{"potion", 3, 3}, {"herbs", 2, 0}}},
        {4, 1, 1, {{"potion", 5, 0}, {"herbs", 2, 0}, {"throw_w_dagger", 25, 4}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.creed);
        for (auto& slot : inv().inventory) slot.reset();
        const int sword = inv().Add(Make("sword"), false, 1);
        inv().Add(Make("potion"), true, 5);
        inv().Add(Make("herbs"), true, 2);
        // Blood pots a dark Aldrene gave at an earlier rest.
        InvLoot pots = Make("blood_pot");
        pots.aldreneConsumableCreed = 5;
        inv().Add(pots, true, 2);
        a->creed = k.creed;
        p->creedLevel[k.creed] = k.level;
        p->creedUnlocks[k.creed][3] = k.unlock;
        a->SetCreedLoadout(p);
        std::vector<Held> held;
        for (auto& slot : inv().inventory)
            if (slot && slot->name != "sword") held.push_back({slot->name, slot->count, slot->aldreneConsumableCreed});
        EXPECT_EQ(held, k.after);
        EXPECT_TRUE(inv().inventory[sword]);
        p->creedLevel[k.creed] = 0;
        p->creedUnlocks[k.creed][3] = 0;
    }
}

// The crystal sphere hands the Aldrene to each of the player's creeds in
// turn: the last one keeps it.
TEST_F(OfferingTest, TheCrystalSphereLeavesTheLastCreed) {
    a->creed = 2;
    p->creedLevel[3] = 1;
    p->creedLevel[5] = 2;
    Ready("sphere");
    inv().FireUseItem(&Hero());
    EXPECT_EQ(p->aldreneCreed[0], 5);
    EXPECT_EQ(a->creed, 5);
}

}  // namespace

TEST_F(InventoryTest, ThrownItemsLeaveTheHandAsTheirProjectile) {
    ParticleCatalog::Init();
    struct Case { const char* key; int type; float speed; bool keepsFlags; };
    const Case cases[] = {
        {"firepot", ParticleCatalog::FIREPOT, 100, false},
        {"grenado", ParticleCatalog::GRENADO, 80, false},
        {"throw_p_dagger", ParticleCatalog::DAGGER, 160, true},
        {"throw_potato", ParticleCatalog::DAGGER, 160, true},
        {"waterpot", ParticleCatalog::WATERPOT, 100, false},
        {"blood_pot", ParticleCatalog::BLOOD_POT, 100, false},
        {"potion", -1, 0, false},   // not a thrown kind: used up without a throw
    };
    Character& c = CharMgr::character[0];
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        ParticleManager::ClearAll();
        eq().usePickerConsumableInvIdx = inv().Add(Make(k.key), false, 1);
        inv().FireUseItem(&c, {100, 200}, {0.6f, 0.8f});
        const Particle& p = ParticleManager::particleList[ParticleManager::FORE_NORMAL].particle[0];
        EXPECT_EQ(eq().usePickerConsumableInvIdx, -1);
        if (k.type < 0) {
            EXPECT_FALSE(p.exists);
            continue;
        }
        ASSERT_TRUE(p.exists);
        EXPECT_EQ(p.type, k.type);
        EXPECT_EQ(p.loc, Vector2(100, 200));
        EXPECT_EQ(p.traj, Vector2(0.6f * k.speed, -0.8f * k.speed));   // thrown upward on screen
        EXPECT_EQ(p.owner, c.ID);
        EXPECT_EQ(p.flags, k.keepsFlags ? Make(k.key).GetDef()->flags : 0);
    }
    ParticleManager::ClearAll();
}

// The equipment page's arrows, pressed on the open screen. Up from any box of
// the top row reaches the menu items above it: the rings stand three or more
// columns from them, where the nearest box to the point moved up is the ring
// itself. Elsewhere the nearest box to the moved point is taken (down from
// the boots, over the loadouts' gap, that is the quick row's fourth box).
TEST_F(InventoryTest, TheArrowsReachTheRowAboveAndBelowFromEveryColumn) {
    using E = PlayerInvEquip;
    enum Dir { UP, DOWN, RIGHT };
    struct Case {
        int from;
        Dir dir;
        int to;
    };
    const Case cases[] = {
        {E::ITEM_HELM, UP, E::ITEM_MENU_INVENTORY},     {E::ITEM_GLOVES, UP, E::ITEM_MENU_SETTINGS},
        {E::ITEM_BOOTS, UP, E::ITEM_MENU_SETTINGS},     {E::ITEM_RING_1, UP, E::ITEM_MENU_SETTINGS},
        {E::ITEM_RING_1 + 1, UP, E::ITEM_MENU_SETTINGS}, {E::ITEM_RING_1 + 3, UP, E::ITEM_MENU_SETTINGS},
        {E::ITEM_BOOTS, DOWN, E::ITEM_CONSUMABLE_1 + 3}, {E::ITEM_MENU_SETTINGS, DOWN, E::ITEM_GLOVES},
        {E::ITEM_BOOTS, RIGHT, E::ITEM_RING_1},         {E::ITEM_MENU_INVENTORY, UP, E::ITEM_MENU_INVENTORY},
        {E::ITEM_LOADOUT_2_1 + 2, UP, E::ITEM_RING_1 + 2},
    };
    PlayerInv& screen = inv();
    screen.active = true;
    screen.alpha = 1;
    screen.selCategory = PlayerInv::CATEGORY_EQUIP;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " dir " << c.dir);
        screen.selItem = c.from;
        p->keyUp = c.dir == UP;
        p->keyDown = c.dir == DOWN;
        p->keyRight = c.dir == RIGHT;
        screen.Update();
        p->keyUp = p->keyDown = p->keyRight = false;
        EXPECT_EQ(screen.selItem, c.to);
    }
    screen.CloseScreen();
}
