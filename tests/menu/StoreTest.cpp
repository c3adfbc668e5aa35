// The store and the item picker headless: the picker's information lines
// against a hero's class ranks and worn gear, the store driven by keys and by
// the mouse through its drawers, the shared quantity box of the confirms, and
// a picker whose slots empty under it.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Catalogs.h"
#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/BuyYouSure.h"
#include "menu/DropYouSure.h"
#include "menu/InvPicker.h"
#include "menu/NPCStore.h"
#include "menu/Storefront.h"
#include "world/player/PlayerStats.h"
#include "ShrineMenuFixture.h"
#include "support/SimHarness.h"
#include "world/player/HUD.h"

using namespace sim;
using namespace shrinemenu;

namespace {

struct Store : ShrineWorld {
    void SetUp() override {
        OpenShrine("hasmerchant\ncreed three");
        InvPicker::Init();
        P().playerInv.Reset();
        P().gold = 0;
        P().stats.itemClass.fill(0);
        P().stats.stat.fill(0);
    }
    void TearDown() override {
        MouseMgr::Reset();
        InputMgr::inputProfile[0].keyMouseEnable = false;
        P().playerInv.CloseScreen();
        P().playerInv.descScroll = 0;
        P().stats.Reset();
        P().gold = 0;
        Close();
    }
    Character& Hero() { return h->Hero(); }
    int Give(const std::string& name, int count = 1) {
        InvLoot l;
        l.InitFromName(name);
        EXPECT_GE(l.catalogIdx, 0) << name;
        return P().playerInv.Add(l, false, count);
    }
    int Held(const std::string& name) {
        int n = 0;
        for (const auto& s : P().playerInv.inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    // Wears an inventory slot in the current set's main hand or off hand.
    void Wield(int slot, int hand) { Hero().equipment.Slot(hand).SetFromInventory(slot, &Hero()); }
    const LootDef& Def(const std::string& name) {
        InvLoot l;
        l.InitFromName(name);
        return *l.GetDef();
    }
    std::vector<InvPicker::InfoLine> Lines(const LootDef& d, int page = InvPicker::PAGE_STATS) {
        return InvPicker::InfoLines(&P(), d, nullptr, page);
    }
    // The line of a label, or an empty one.
    static InvPicker::InfoLine Line(const std::vector<InvPicker::InfoLine>& lines, int str) {
        for (const auto& l : lines)
            if (l.label == InvPicker::strs[str]) return l;
        return {};
    }
    // One frame of the in-world menu: its update with the keys given, then its drawing.
    void Tick(unsigned keys = 0) {
        SetKeys(keys);
        P().dialog.Update();
        ReleaseKeys();
        P().dialogMenu.Draw(1);
        MouseMgr::isClick = MouseMgr::isRightClick = false;
        // What the mouse queued lands in the next frame's keys.
        for (auto [queued, flag] : {std::pair{&P().keyQueueAccept, ACCEPT}, {&P().keyQueueXOption, X}})
            if (*queued) {
                *queued = false;
                nextKeys |= flag;
            }
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            const unsigned k = nextKeys;
            nextKeys = 0;
            Tick(k);
        }
    }
    void Open(const std::vector<std::string>& script) {
        P().dialog.active = true;
        P().dialog.npcIdx = -1;
        NPCStore::DoStore(&P(), script);
        Ticks(40);
    }
    Storefront& S() { return *M().Get<Storefront>(DialogMenuMgr::LEVEL_STORE); }
    BuyYouSure& Confirm() { return *M().Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE); }
    // The mouse awake at a point; a click this frame when asked.
    void Mouse(Vector2 at, bool click = false, bool right = false) {
        MouseMgr::isActive = true;
        MouseMgr::activeFrame = MouseMgr::ACTIVE_TIME;
        MouseMgr::mLoc = at;
        MouseMgr::isClick = click;
        MouseMgr::isRightClick = right;
    }
    // The centre of grid cell k of the store, as its drawer places it.
    Vector2 Cell(int k) {
        const Rectangle list = S().ListRect(&P(), 1);
        return Vector2{list.X + 32 + InvPicker::CELL * (k % 4) + 26,
                       list.Y + 32 + Storefront::TAB_STRIP + InvPicker::CELL * (k / 4) - S().scroll + 26};
    }
    unsigned nextKeys = 0;
};

}  // namespace

// ---- The information page -------------------------------------------------------------

// A weapon shows its class rank (red while the hero lacks it), its attack
// before and after the hero's stats, compared with the worn weapon, its
// scaling grades and its weight (lighter is better).
TEST_F(Store, WeaponLinesAgainstTheWornSwordAndTheClassRanks) {
    Wield(Give("sword"), 0);
    P().stats.itemClass[PlayerStats::CLASS_SWORD] = 1;
    P().stats.stat[PlayerStats::STAT_STR] = 20;

    const auto halberd = Lines(Def("halberd"));
    ASSERT_FALSE(halberd.empty());
    EXPECT_EQ(halberd[0].label, InvPicker::strs[InvPicker::STRING_REQ_WEAP_TYPE_DAGGER + LootDef::WEAP_TYPE_HALBERD]);
    EXPECT_EQ(halberd[0].value, InvPicker::strs[InvPicker::STRING_CLASS] + " 2");
    EXPECT_EQ(halberd[0].tone, InvPicker::TONE_UNMET) << "no poleaxe rank";
    const auto attack = Line(halberd, InvPicker::STRING_WEAP_ATTACK);
    EXPECT_EQ(attack.value.rfind("130 > ", 0), 0u) << attack.value << ": strength scales the attack";
    EXPECT_EQ(attack.tone, InvPicker::TONE_BETTER);
    EXPECT_EQ(Line(halberd, InvPicker::STRING_WEIGHT).tone, InvPicker::TONE_WORSE) << "8 against the sword's 3";
    EXPECT_EQ(Line(halberd, InvPicker::STRING_WEAP_SCL_STR).value, "E") << "0.9 scaling, below a D";

    P().stats.itemClass[PlayerStats::CLASS_POLEAXE] = 2;
    EXPECT_EQ(Lines(Def("halberd"))[0].tone, InvPicker::TONE_PLAIN) << "a two-handed rank is enough to show it met";

    const auto dagger = Lines(Def("dagger"));
    EXPECT_EQ(Line(dagger, InvPicker::STRING_WEAP_ATTACK).tone, InvPicker::TONE_WORSE);
    EXPECT_EQ(Line(dagger, InvPicker::STRING_WEIGHT).tone, InvPicker::TONE_BETTER);
    EXPECT_NE(dagger[0].label, InvPicker::strs[InvPicker::STRING_REQ_WEAP_TYPE_DAGGER]) << "a rank of 0 is not shown";

    const auto same = Lines(Def("sword"));
    EXPECT_EQ(Line(same, InvPicker::STRING_WEAP_ATTACK).tone, InvPicker::TONE_PLAIN) << "the worn sword against itself";

    // An element's rank and scaling: a fire sword asking for spell rank 3, graded B for magic.
    LootDef fire = Def("sword_fire");
    fire.values[LootDef::WEAP_REQ_SEC] = 3;
    fire.values[LootDef::WEAP_SCALING_SPECIAL] = 2.4f;
    const auto burning = Lines(fire);
    const auto spell = Line(burning, InvPicker::STRING_MAGIC_CLASS);
    EXPECT_EQ(spell.value, InvPicker::strs[InvPicker::STRING_CLASS] + " 3");
    EXPECT_EQ(spell.tone, InvPicker::TONE_UNMET);
    EXPECT_EQ(Line(burning, InvPicker::STRING_WEAP_SCL_MAG).value, "B");
    EXPECT_FALSE(Line(burning, 22).value.empty()) << "its fire damage";

    EXPECT_TRUE(Lines(Def("halberd"), InvPicker::PAGE_INFO).empty()) << "page 2 is the description";
}

// Armour and shields compare with the piece worn in their place; a spell's
// cost is red while it is more than the hero's whole focus.
TEST_F(Store, ArmourShieldAndSpellLines) {
    Hero().equipment.helm.SetFromInventory(Give("thief_helm"), &Hero());
    P().stats.itemClass[PlayerStats::CLASS_ARMOR] = 1;
    const auto helm = Lines(Def("iron_helm"));
    ASSERT_FALSE(helm.empty());
    EXPECT_EQ(Line(helm, 9).value, "6");
    EXPECT_EQ(Line(helm, 9).tone, InvPicker::TONE_BETTER) << "physical 6 against the thief's helm's 2";
    EXPECT_EQ(Line(helm, InvPicker::STRING_WEIGHT).tone, InvPicker::TONE_WORSE);
    EXPECT_EQ(helm[0].label, InvPicker::strs[InvPicker::STRING_ARMOR]) << "an armour with poise asks the armour rank";
    EXPECT_EQ(helm[0].tone, InvPicker::TONE_PLAIN);
    P().stats.itemClass[PlayerStats::CLASS_ARMOR] = 0;
    EXPECT_EQ(Lines(Def("iron_helm"))[0].tone, InvPicker::TONE_UNMET);

    const auto buckler = Lines(Def("buckler"));
    EXPECT_EQ(Line(buckler, 2).tone, InvPicker::TONE_PLAIN) << "no shield worn: nothing to compare";
    EXPECT_EQ(Line(buckler, 0).value, "60");

    const auto bolt = Lines(Def("spell_bolt"));
    EXPECT_EQ(Line(bolt, InvPicker::STRING_MAGIC_COST).tone, InvPicker::TONE_UNMET) << "no focus at all";
    P().stats.stat[PlayerStats::STAT_MAG] = 20;
    ASSERT_GE(P().stats.GetMP(), 12);
    EXPECT_EQ(Line(Lines(Def("spell_bolt")), InvPicker::STRING_MAGIC_COST).tone, InvPicker::TONE_PLAIN);
    EXPECT_FALSE(Lines(Def("spell_bolt"), InvPicker::PAGE_INFO).empty()) << "a spell shows its lines on every page";
}

// Over the whole sample catalog: each class rank a card shows comes from a
// value the equip rule reads. A value behind a shown rank, raised far past
// the hero's ranks, must make the item unequippable (or two-handed only);
// one that leaves it equippable is a rank the card promises and nothing asks.
// Each item is tried as it stands and with every empty value filled, so a
// secondary rank the sample leaves out (a spell's, a shield's, a poison
// blade's) is tried too.
TEST_F(Store, EveryRankACardShowsIsOneTheEquipRuleChecks) {
    P().stats.itemClass.fill(500);
    auto ranks = [&](const LootDef& d) {
        std::vector<std::string> out;
        const std::string mark = InvPicker::strs[InvPicker::STRING_CLASS] + " ";
        for (const auto& l : Lines(d))
            if (l.value.rfind(mark, 0) == 0) out.push_back(l.value);
        return out;
    };
    int shown = 0;
    std::vector<LootDef> defs;
    for (const LootCategory& c : Catalogs::lootCatalog->category)
        for (const LootDef& d : c.loot) {
            defs.push_back(d);
            LootDef filled = d;
            for (float& v : filled.values)
                if (v == 0) v = 3;
            defs.push_back(filled);
        }
    for (const LootDef& d : defs) {
        const auto before = ranks(d);
        if (before.empty()) continue;
        ASSERT_EQ(P().stats.Equippable(&d), LootDef::EQUIPPABLE_TRUE) << d.name;
        for (size_t slot = 0; slot < d.values.size(); slot++) {
            if (d.values[slot] == 0) continue;
            LootDef without = d;
            without.values[slot] = 0;
            if (ranks(without) == before) continue;
            shown++;
            LootDef raised = d;
            raised.values[slot] = 1000;
            EXPECT_NE(P().stats.Equippable(&raised), LootDef::EQUIPPABLE_TRUE)
                << d.name << " shows a rank from its value " << slot << " that no equip rule asks for";
        }
    }
    EXPECT_GT(shown, 20) << "the sample's weapons, armour and spells show their ranks";
}

// A sale pays by the unit, a tenth of the value cut to whole gold: every
// item of the sample with a price that a merchant takes fetches a gold at least.
TEST_F(Store, EveryPricedSampleItemAMerchantTakesFetchesAGold) {
    for (const LootCategory& c : Catalogs::lootCatalog->category)
        for (const LootDef& d : c.loot)
            if (d.value > 0 && LootCatalog::CanSell(d) && d.category != LootCatalog::CATEGORY_MAGIC &&
                d.category != LootCatalog::CATEGORY_KEYS) {
                EXPECT_GE(Storefront::SellPrice(d, 1), 1) << d.name << " is worth " << d.value;
            }
}

// ---- The store ---------------------------------------------------------------------------

// The Part's keys: the category keys turn the tabs (Tab also being the info
// key, a turn does nothing else), the arrows move by one and by a row, X turns
// the page, the right stick scrolls the description.
TEST_F(Store, KeysTurnTabsMoveAndTurnPages) {
    Open({"potion", "arrow", "sword", "halberd", "dagger", "iron_helm"});
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);
    ASSERT_GE(S().categories.size(), 3u);
    const int first = S().categories[0];
    P().keyCatRight = true;
    Tick(X);   // Tab: the category key and the info key at once
    P().keyCatRight = false;
    EXPECT_NE(S().categories[S().selCategory], first);
    EXPECT_EQ(S().page, Storefront::PAGE_STATS) << "the turn took the frame";
    while (S().categories[S().selCategory] != LootCatalog::CATEGORY_WEAPON) {
        P().keyCatRight = true;
        Tick();
        P().keyCatRight = false;
    }
    ASSERT_EQ(S().lootDef.size(), 3u);
    Tick(RIGHT);
    Tick(RIGHT);
    Tick(RIGHT);
    EXPECT_EQ(S().selItem, 2) << "clamped at the last";
    Tick(UP_KEY);
    EXPECT_EQ(S().selItem, 0);
    Tick(X);
    EXPECT_EQ(S().page, Storefront::PAGE_INFO);
    P().keyRAnalog.Y = -1;
    Tick();
    P().keyRAnalog.Y = 0;
    EXPECT_GT(P().playerInv.descScroll, 0) << "the stick pulls the description up";
    Tick(RIGHT);
    EXPECT_EQ(P().playerInv.descScroll, 0) << "another item starts at its top";
}

// With the mouse: hovering a cell selects it, a click opens the confirm, a
// tab click turns the tab, a right click turns the page.
TEST_F(Store, TheMouseBrowsesAndBuys) {
    Open({"sword", "halberd", "potion"});
    P().gold = 5000;
    ASSERT_EQ(S().categories.size(), 2u);
    ASSERT_EQ(S().categories[0], LootCatalog::CATEGORY_WEAPON);
    Mouse(Cell(1));
    Ticks(2);
    EXPECT_EQ(S().selItem, 1) << "the halberd under the pointer";
    Mouse(Cell(1), false, true);
    Ticks(3);
    EXPECT_EQ(S().page, Storefront::PAGE_INFO);
    // The second tab: two tabs stand 48 apart, the first 40 right of the strip's start.
    const Rectangle panel = S().PanelRect(&P(), 1);
    Mouse(Vector2{panel.X + 20 + 40 + 48.0f, panel.Y + 22.0f}, true);
    Ticks(2);
    EXPECT_EQ(S().categories[S().selCategory], LootCatalog::CATEGORY_CONSUMABLE);
    Mouse(Cell(0), true);
    Ticks(3);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE) << "a click on the potion buys it";
    Ticks(20);
    // The quantity box's right arrow, then yes, then yes again in the second step.
    const Rectangle box = Confirm().BoxRect(&P(), 1);
    const float cx = box.X + box.Width / 2.0f, cy = box.Y + box.Height / 2.0f;
    Mouse(Vector2{cx - 130 + 50, cy + 40}, true);
    Ticks(1);
    Mouse(Vector2{cx - 130 + 50, cy + 40}, true);
    Ticks(1);
    EXPECT_EQ(Confirm().count, 3);
    Mouse(Vector2{cx - 80, box.Y + 222.0f}, true);
    Ticks(2);
    EXPECT_TRUE(Confirm().countBuyConfirm);
    Ticks(40);
    Mouse(Vector2{cx - 80, box.Y + 222.0f}, true);
    Ticks(2);
    EXPECT_EQ(Held("potion"), 3);
    EXPECT_EQ(P().gold, 5000 - 3 * static_cast<int>(Def("potion").value));
}

// An answer given while the confirm fades into its second step is kept and
// taken when the fade ends: at a low frame rate the fade lasts long enough
// for a player to press again.
TEST_F(Store, APressDuringTheStepFadeConfirmsThePurchase) {
    Open({"potion"});
    P().gold = 1000;
    Tick(ACCEPT);
    Ticks(20);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    Tick(ACCEPT);
    ASSERT_TRUE(Confirm().countBuyConfirm);
    Ticks(3);
    Tick(ACCEPT);   // inside the half second of the fade
    EXPECT_EQ(Held("potion"), 0);
    Ticks(60);
    EXPECT_EQ(Held("potion"), 1);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);
}

// Dropping from the picker uses the same quantity box, bounded by the stack.
TEST_F(Store, TheDropConfirmTakesItsCountFromTheBox) {
    const int slot = Give("potion", 4);
    P().dialog.active = true;
    P().dialogMenu.Activate(DialogMenuMgr::LEVEL_DROP_YOU_SURE);
    auto* drop = M().Get<DropYouSure>(DialogMenuMgr::LEVEL_DROP_YOU_SURE);
    drop->Init(&P(), Def("potion"), *P().playerInv.inventory[slot], slot);
    Ticks(20);
    for (int i = 0; i < 6; ++i) Tick(X);
    EXPECT_EQ(drop->count, 4) << "not past the stack";
    Tick(Y);
    EXPECT_EQ(drop->count, 3);
    Tick(ACCEPT);
    EXPECT_EQ(Held("potion"), 1);
}

// ---- The picker over slots that empty -----------------------------------------------

// The last potion drunk from the quick row while the consumables page is
// open: the page's list loses it at once, and drawing it never reads the
// emptied slot.
TEST_F(Store, DrinkingTheLastPotionWithTheConsumablesPageOpen) {
    Character& hero = Hero();
    hero.loc = SimWorld::Feet(10, FLOOR);   // out of the Aldrene, away from its statue
    const int slot = Give("potion", 1);
    CharEquipment& e = hero.equipment;
    e.consumable[0].SetFromInventory(slot, &hero);
    e.selConsumable = 0;
    Give("fire_flask", 2);
    PlayerInv& inv = P().playerInv;
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    // The use-item key starts the drink; the inventory opens on the consumables page meanwhile.
    h->Run(2, {{h->frame, h->frame + 1, ITEM}});
    ASSERT_EQ(hero.anim.animName, "potion");
    inv.active = true;
    inv.selCategory = PlayerInv::CATEGORY_CONSUMABLES;
    inv.InitCategory();
    ASSERT_EQ(inv.invPicker.GetItemCount(), 2);
    for (int i = 0; i < 240 && Held("potion") > 0; ++i) {
        h->Run(1);
        inv.Update();
        inv.Draw(1);
    }
    ASSERT_EQ(Held("potion"), 0) << "the drink ran its course";
    EXPECT_EQ(inv.invPicker.GetItemCount(), 1) << "the emptied slot left the list";
    for (int i = 0; i < 5; ++i) {
        inv.Update();
        inv.Draw(1);
    }
    GameStateManager::gameState = GameStateManager::GAME_STATE_MENU;
}

// Every way a slot empties or fills refreshes an open list: a sale, a
// material spent, a gift taken, a new item.
TEST_F(Store, EveryChangeOfASlotRefreshesTheList) {
    PlayerInv& inv = P().playerInv;
    const int ore = Give("red_shard", 1);
    Give("white_shard", 2);
    inv.invPicker.Activate(InvPicker::CATEGORY_BLACKSMITH, nullptr);
    inv.invPicker.selItem = 1;
    ASSERT_EQ(inv.invPicker.GetItemCount(), 2);
    InvLoot red;
    red.InitFromName("red_shard");
    inv.UseMaterialDef(red.category, red.catalogIdx);
    EXPECT_EQ(inv.invPicker.GetItemCount(), 1);
    EXPECT_EQ(inv.invPicker.selItem, 0) << "the cursor stays inside the shorter list";
    Give("red_shard", 1);
    EXPECT_EQ(inv.invPicker.GetItemCount(), 2);
    EXPECT_TRUE(inv.TakeFromSlot(ore, 5)) << "more than the stack empties it";
    EXPECT_EQ(inv.invPicker.GetItemCount(), 1);
    for (int s : inv.invPicker.items) EXPECT_TRUE(inv.inventory[s].has_value());
}
