// The craftsmen's and travel screens and the inventory screen, headless: an
// Aldrene of the Iron creed with a smith, an alchemist, a leader and a
// sellsword, the sample catalogs, and the interface keys set by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/DialogMgr.h"
#include "core/DrawTrace.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "world/map/AldreneMgr.h"
#include "world/map/AreaCatalog.h"
#include "world/map/Creeds.h"
#include "world/map/MapMgr.h"
#include "menu/FastTravel.h"
#include "menu/HireMenu.h"
#include "menu/InvPicker.h"
#include "menu/InvPickerOptions.h"
#include "menu/NPCStore.h"
#include "menu/Upgrades.h"
#include "menu/WorkMenu.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerDraw.h"
#include "shell/StorageJobMgr.h"
#include "ShrineMenuFixture.h"
#include "support/SimHarness.h"
#include "platform/Input.h"
#include "world/player/HUD.h"
#include "content/Catalogs.h"

using namespace sim;
using namespace shrinemenu;

namespace {


struct Services : ShrineWorld {
    void SetUp() override {
        OpenShrine("hasblacksmith\nhasalchemist\nhasleader\nhassellsword\ncreed iron");
        InvPicker::Init();
        P().playerInv.Reset();
        P().orul = 0;
    }
    void TearDown() override {
        for (auto& u : P().creedUnlocks) u.fill(0);
        P().aldreneVisitCount.fill(0);
        for (auto& s : P().aldrenePilgrim) s.fill(0);
        P().playerInv.CloseScreen();
        P().playerInv.selItem = 0;
        P().playerInv.selCategory = 0;
        P().challenge.Reset();
        P().fastTravelFrame = 0;
        Close();
    }
    Character& Hero() { return h->Hero(); }
    CharEquipment& E() { return Hero().equipment; }
    Upgrades& U() { return *M().Get<Upgrades>(DialogMenuMgr::LEVEL_UPGRADES); }

    int Give(const std::string& name, int count = 1, int upgrade = 0) {
        InvLoot l;
        l.InitFromName(name);
        EXPECT_GE(l.catalogIdx, 0) << name;
        l.upgrade = upgrade;
        return P().playerInv.Add(l, false, count);
    }
    int Held(const std::string& name) {
        int n = 0;
        for (const auto& s : P().playerInv.inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    // One frame with the interface keys given: the in-world menu (through
    // the dialog box) or the inventory screen.
    void Tick(unsigned keys = 0) {
        SetKeys(keys);
        if (P().dialog.active) P().dialog.Update();
        else P().playerInv.Update();
        ReleaseKeys();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Opens a store-script service as a resident's answer would.
    void Open(const std::vector<std::string>& script) {
        P().dialog.active = true;
        P().dialog.npcIdx = -1;
        NPCStore::DoStore(&P(), script);
        Ticks(60);
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (const InvLoot& l : U().invLoot) out.push_back(l.name);
        return out;
    }
    void Idle() { Hero().anim.SetAnimation("idle", true, true); }
};

}  // namespace

// ---- Upgrades -------------------------------------------------------------------------

// The smith lists what can still rise: not a maxed item, a torch or the hack
// shield. A first upgrade spends one white shard and 250 orul, after the confirm.
TEST_F(Services, SmithUpgradesAfterTheConfirm) {
    const int sword = Give("sword", 1, 2);
    Give("sword", 1, InvLoot::UPGRADE_MAX);
    Give("torch");
    Give("shield_1h");
    Give("white_shard", 2);
    P().orul = 20000;
    Open({"upgrade"});
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_UPGRADES);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"sword"}));
    EXPECT_EQ(U().lootInvIdx, (std::vector<int>{sword}));

    Tick(ACCEPT);   // the detail page
    Tick();
    ASSERT_EQ(U().page, Upgrades::PAGE_DETAIL);
    // Level 2 wants a level-1 white material, which the hero lacks: nothing opens.
    ASSERT_TRUE(U().reqUpgradeLoot);
    EXPECT_EQ(U().reqUpgradeLoot->name, "white_ingot");
    EXPECT_EQ(U().compareLoot.upgrade, 3);
    Tick(ACCEPT);
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_UPGRADES);

    Give("white_ingot", 1);
    Tick(ACCEPT);
    Ticks(60);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_UPGRADE);
    EXPECT_EQ(P().playerInv.inventory[sword]->upgrade, 2) << "nothing is spent before yes";
    Tick(ACCEPT);   // yes
    EXPECT_EQ(P().playerInv.inventory[sword]->upgrade, 3);
    EXPECT_EQ(Held("white_ingot"), 0);
    EXPECT_EQ(P().orul, 20000 - LootDef::GetUpgradeOrulCost(2));
    // The smith's glow holds the return; once it is over the screen comes back on its grid.
    float& glow = PlayerDraw::All()[0].upgradeFrame;
    EXPECT_GT(glow, 0);
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_UPGRADE);
    glow = 0;
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_UPGRADES);
    EXPECT_EQ(U().page, Upgrades::PAGE_GRID);

    // Cancel on the detail page goes back to the grid; a second closes the service.
    Tick(ACCEPT);
    Tick(CANCEL);
    EXPECT_EQ(U().page, Upgrades::PAGE_GRID);
    Tick(CANCEL);
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_ALL_OUT);
}

// A family whose material the catalog lacks can never be paid for: accept
// does nothing however much the player holds.
TEST_F(Services, UpgradeWithoutACatalogMaterialIsUnaffordable) {
    LootDef& def = const_cast<LootDef&>(*Catalogs::lootCatalog->GetLoot(
        LootCatalog::CATEGORY_WEAPON, Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_WEAPON, "sword")));
    const int family = def.upgrade;
    def.upgrade = LootDef::UPGRADE_KRAEKAN;
    Give("sword");
    P().orul = 100000;
    Open({"upgrade"});
    Tick(ACCEPT);
    Tick();
    EXPECT_FALSE(U().reqUpgradeLoot);
    EXPECT_FALSE(U().CanAfford(&P()));
    Tick(ACCEPT);
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_UPGRADES);
    def.upgrade = family;
}

// Targets: same type or its alternative, another name, poise with poise, and
// the required item held.
TEST_F(Services, TransmutationTargets) {
    const LootCatalog& cat = *Catalogs::lootCatalog;
    auto def = [&](int c, const char* n) { return cat.GetLoot(c, cat.GetLootIdx(c, n)); };
    const LootDef* sword = def(LootCatalog::CATEGORY_WEAPON, "sword");
    const LootDef* longsword = def(LootCatalog::CATEGORY_WEAPON, "longsword");
    const LootDef* knight = def(LootCatalog::CATEGORY_ARMOR, "knight_armor");
    const LootDef* plain = def(LootCatalog::CATEGORY_ARMOR, "smallclothes_armor");
    const LootDef* mail = def(LootCatalog::CATEGORY_ARMOR, "mail_coat");
    ASSERT_TRUE(sword && longsword && knight && plain && mail);
    EXPECT_FALSE(Upgrades::IsTarget(*longsword, *sword, &P())) << "the required item is not held";
    Give("red_shard");
    Give("white_shard");
    EXPECT_TRUE(Upgrades::IsTarget(*longsword, *sword, &P()));
    EXPECT_TRUE(Upgrades::IsTarget(*sword, *longsword, &P()));
    EXPECT_FALSE(Upgrades::IsTarget(*sword, *sword, &P()));
    EXPECT_TRUE(Upgrades::IsTarget(*mail, *knight, &P()));
    EXPECT_FALSE(Upgrades::IsTarget(*mail, *plain, &P())) << "poise only to poise";
    EXPECT_EQ(Upgrades::GetAltType(LootCatalog::CATEGORY_WEAPON, LootDef::WEAP_TYPE_GUNBLADE), LootDef::WEAP_TYPE_LONGSWORD);
    EXPECT_EQ(Upgrades::GetAltType(LootCatalog::CATEGORY_SHIELD, LootDef::WEAP_TYPE_SWORD), LootDef::WEAP_TYPE_SWORD);
}

// A level-3 sword in the off hand becomes a level-2 longsword, still worn in
// the same slot with its off-hand mark; a level-0 one stays at 0.
TEST_F(Services, TransmutedItemKeepsItsSlotOneLevelLower) {
    for (int level : {3, 0}) {
        SCOPED_TRACE(level);
        P().playerInv.Reset();
        const int slot = Give("sword", 1, level);
        Give("red_shard", 2);
        Give("white_shard", 2);
        P().orul = 5000;
        CharEquipment::EquippedLoot& off = E().loadout[0][1];
        off.SetFromInventory(slot, &Hero());
        off.catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        Open({"transmute"});
        ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_UPGRADES);
        ASSERT_EQ(Listed(), (std::vector<std::string>{"sword"}));
        Tick(ACCEPT);
        Tick();
        ASSERT_FALSE(U().transOutLoot.empty());
        EXPECT_EQ(U().transOutLoot[0].outLoot.name, "longsword");
        Tick(ACCEPT);
        Ticks(60);
        ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_TRANSMUTATION);
        Tick(ACCEPT);
        const InvLoot& made = *P().playerInv.inventory[slot];
        EXPECT_EQ(made.name, "longsword");
        EXPECT_EQ(made.upgrade, std::max(0, level - 1));
        EXPECT_EQ(Held("red_shard"), 1);
        EXPECT_EQ(Held("white_shard"), 1);
        EXPECT_EQ(P().orul, 5000 - 600);
        EXPECT_EQ(off.invIdx, slot);
        EXPECT_EQ(off.catalogIdx, made.catalogIdx + CharEquipment::LOADOUT_OFFHAND_WEAP_IDX);
        PlayerDraw::All()[0].upgradeFrame = 0;
        P().dialog.Reset();
        M().Reset();
        off.Clear();
    }
}

// ---- Work -------------------------------------------------------------------------------------

// A work is turned in once: the flag hides it until the creed's work is
// purged. Devotion stops at 7; purging creed 1 leaves other creeds' flags.
TEST_F(Services, WorkOnceDevotionCappedAndPurged) {
    const int iron = Creeds::CREED_IRON;
    P().flags = {"#wi#_3_red_shard_1_0", "#wi#_13_x", "keep_me"};
    Give("white_shard", 4);
    P().creedLevel[iron] = 5;
    Open({"workmenu", "white_shard/2 3", "red_shard/1 2", "broken/ 1"});
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_WORK);
    WorkMenu& w = *M().Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK);
    ASSERT_EQ(w.workItem.size(), 2u) << "the entry that does not parse is not listed";
    Tick(DOWN_KEY);
    Tick(ACCEPT);   // red shards are not held: nothing opens
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_WORK);
    Tick(UP_KEY);
    Tick(ACCEPT);
    Ticks(60);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_WORK_UPGRADE);
    // A short description never scrolls: its limit stays at 0, not below.
    WorkUpgrade& items = *M().Get<WorkUpgrade>(DialogMenuMgr::LEVEL_WORK_UPGRADE);
    Tick(X);
    ASSERT_EQ(items.page, WorkUpgrade::PAGE_DETAILS);
    EXPECT_LT(items.description.size() * 32.0f, 220.0f);
    EXPECT_EQ(items.MaxDescScroll(), 0.0f);
    EXPECT_EQ(items.descScroll, 0.0f);
    Tick(CANCEL);
    EXPECT_EQ(items.page, WorkUpgrade::PAGE_LIST);
    Tick(DOWN_KEY);   // the creed's second item
    Tick(ACCEPT);
    Ticks(60);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_WORK);
    Tick(ACCEPT);
    Ticks(60);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_WORK);
    EXPECT_EQ(P().creedLevel[iron], 7);
    EXPECT_EQ(P().creedUnlocks[iron][1], 1);
    EXPECT_EQ(Held("white_shard"), 2);
    EXPECT_TRUE(P().HasFlag("#wi#_1_white_shard_2_0"));
    ASSERT_EQ(w.workItem.size(), 1u) << "the same work cannot be done twice";
    EXPECT_EQ(w.workItem[0].loot.name, "red_shard");

    WorkMenu::PurgeWork(&P(), iron);
    EXPECT_EQ(P().flags, (std::vector<std::string>{"#wi#_3_red_shard_1_0", "#wi#_13_x", "keep_me"}));
    EXPECT_EQ(P().creedUnlocks[iron][1], 0);
    w.Init(&P(), w.reserveList);
    EXPECT_EQ(w.workItem.size(), 2u);
}

// ---- Travel and the bells ---------------------------------------------------------------

// Destinations: visited, not a wayside shrine, with a creed the player does
// not stand against; the horn lists those with a guide and spends one horn
// per journey, when it starts.
TEST_F(Services, DestinationsAndTheHorn) {
    const Vector2 at = SimWorld::Feet(40, FLOOR);
    const char* scripts[] = {"creed iron", "creed cleric", "shrine\ncreed iron", "creed dark", ""};
    for (int i = 1; i <= 5; i++) AldreneMgr::aldrenes[i].InitFromMarker(i, at + Vector2(2000.f * i, 0), scripts[i - 1]);
    AldreneMgr::count = 6;
    for (int i = 0; i < 6; i++) P().aldreneVisitCount[i] = 2;
    P().aldreneVisitCount[2] = 0;                      // cleric: never visited
    P().creedStanding[Creeds::CREED_DARK] = -1;        // dark: hostile
    P().aldrenePilgrim[1][2] = Player::MERCHANT_GUIDE;
    FastTravel& t = *M().Get<FastTravel>(DialogMenuMgr::LEVEL_FAST_TRAVEL);
    t.Init(&P(), false);
    std::vector<int> ids;
    for (const auto& d : t.dest) ids.push_back(d.aldrenIdx);
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(FastTravel::TitleOf(24), AreaCatalog::areaStr[3]);
    EXPECT_EQ(FastTravel::TitleOf(33), FastTravel::UNKNOWN_ALDRENE);

    Give("guide_horn", 2);
    P().dialog.Activate(DialogMenuMgr::LEVEL_FAST_TRAVEL, -1);
    t.Init(&P(), true);
    ASSERT_EQ(t.dest.size(), 1u);
    EXPECT_EQ(t.dest[0].aldrenIdx, 1);
    EXPECT_EQ(Held("guide_horn"), 2) << "nothing spent before the journey";
    Ticks(60);
    Tick(ACCEPT);
    EXPECT_EQ(Held("guide_horn"), 1);
    EXPECT_FLOAT_EQ(P().fastTravelFrame, 5);
    EXPECT_EQ(P().fastTravelDest, AldreneMgr::aldrenes[1].loc);
    // The guide's door opens behind the hero in the alpha pool: additive, its
    // black doorway would never show.
    auto doors = [](int pool) {
        int n = 0;
        const ParticleList& list = ParticleManager::particleList[pool];
        for (int i = 0; i < list.Size(); i++)
            n += list.particle[i].exists && list.particle[i].type == ParticleCatalog::GUIDE_DOOR;
        return n;
    };
    EXPECT_EQ(doors(ParticleManager::BACK_NORMAL), 1);
    EXPECT_EQ(doors(ParticleManager::BACK_ADD), 0);
}

// The selected row and the row above it stay inside the 260 px window of
// 80 px rows as the cursor walks down the travel and the work lists, from 1
// to 12 rows long.
TEST_F(Services, SelectedRowsStayInView) {
    FastTravel& travel = *M().Get<FastTravel>(DialogMenuMgr::LEVEL_FAST_TRAVEL);
    WorkMenu& work = *M().Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK);
    for (int level : {DialogMenuMgr::LEVEL_FAST_TRAVEL, DialogMenuMgr::LEVEL_WORK})
        for (int n = 1; n <= 12; ++n) {
            M().Reset();
            P().dialog.active = true;
            M().Activate(level);
            const bool isTravel = level == DialogMenuMgr::LEVEL_FAST_TRAVEL;
            if (isTravel) {
                travel.Init(&P(), false);
                travel.dest.assign(size_t(n), FastTravel::AldreneDestination{});
            } else {
                work.workItem.assign(size_t(n), WorkMenu::WorkItem{});
                work.selItem = 0;
                work.scroll = 0;
            }
            Ticks(20);
            for (int i = 0; i < n; ++i) {
                if (i > 0) Tick(DOWN_KEY);
                Ticks(60);
                ASSERT_EQ(isTravel ? travel.selItem : work.selItem, i);
                const float scroll = isTravel ? travel.scroll : work.scroll;
                for (int row : {i - 1, i}) {
                    if (row < 0) continue;
                    const float y = 80.0f * row - scroll;
                    EXPECT_GE(y, -0.5f) << "list " << level << " of " << n << ", row " << row << " of selection " << i;
                    EXPECT_LE(y + 80, 260.5f) << "list " << level << " of " << n << ", row " << row << " of selection " << i;
                }
            }
        }
}

// Each bell's question, asked before the bell is rung, tells what ringing it
// will do; it does not say that it has already happened.
TEST_F(Services, TheBellsAskBeforeTheyRing) {
    for (int type : {BellTravelYouSure::TYPE_NORMAL_BELL, BellTravelYouSure::TYPE_COOP_BELL,
                     BellTravelYouSure::TYPE_COOP_END_BELL}) {
        SCOPED_TRACE(type);
        BellTravelYouSure::Open(&P(), 13, type);
        const auto* bell = M().Get<BellTravelYouSure>(DialogMenuMgr::LEVEL_BELL_TRAVEL_YOU_SURE);
        std::string text;
        for (const std::string& l : bell->lines) text += l + " ";
        EXPECT_NE(text.find(" will "), std::string::npos) << text;
        for (const char* done : {" has ", " have "}) EXPECT_EQ(text.find(done), std::string::npos) << text;
        EXPECT_EQ(P().fastTravelFrame, 0) << "nothing happens before the answer";
        Tick(CANCEL);
        Ticks(30);
    }
}

// A return bell rung in co-op sends both players to the main player's respawn point.
TEST_F(Services, BellInCoopSendsBothHome) {
    Player& partner = *PlayerMgr::Get(1);
    partner.active = true;
    GameStateManager::coopPlayerIdx = 1;
    P().respawnLoc = Vector2{123, 456};
    BellTravelYouSure::Open(&P(), 13, BellTravelYouSure::TYPE_NORMAL_BELL);
    ASSERT_TRUE(P().dialog.active);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_BELL_TRAVEL_YOU_SURE);
    Ticks(60);
    Tick(ACCEPT);
    EXPECT_EQ(Hero().anim.animName, "bell");
    for (Player* q : {&P(), &partner}) {
        EXPECT_FLOAT_EQ(q->fastTravelFrame, 5);
        EXPECT_EQ(q->fastTravelDest, (Vector2{123, 456}));
    }
    partner.active = false;
    partner.fastTravelFrame = 0;
    GameStateManager::coopPlayerIdx = -1;
}

// The host's own pad never joins as the partner, and the host's own save slot
// cannot be hired; a slot of a challenge run is refused too.
TEST_F(Services, HireRefusesTheHostsPadAndSlot) {
    HireMenu& hire = *M().Get<HireMenu>(DialogMenuMgr::LEVEL_HIRE);
    hire.Init(&P());
    P().gamepadIdx = 0;
    P().dataIdx = 4;
    EXPECT_FALSE(hire.Join(&P(), 0));
    EXPECT_EQ(GameStateManager::coopPlayerIdx, -1);
    for (int i : {2, 4, 6}) hire.charSaveList.charSaveChar[i].exists = true;
    hire.charSaveList.charSaveChar[6].challengeMode = true;
    EXPECT_EQ(hire.Refusal(&P(), 2), 0);
    EXPECT_EQ(hire.Refusal(&P(), 4), LocStrings::STR_SELECTED_PROFILE_IN_USE);
    EXPECT_EQ(hire.Refusal(&P(), 6), LocStrings::STR_COOP_PLAY_DISABLED);
    EXPECT_EQ(hire.Refusal(&P(), 3), -1) << "an empty slot";

    // Another pad joins as the partner and asks for its own slot list; cancel lets it go.
    ASSERT_TRUE(hire.Join(&P(), 1));
    EXPECT_EQ(GameStateManager::coopPlayerIdx, 1);
    EXPECT_TRUE(PlayerMgr::Get(1)->active);
    EXPECT_EQ(PlayerMgr::Get(1)->gamepadIdx, 1);
    EXPECT_TRUE(hire.charSaveList.readPending);
    ASSERT_FALSE(StorageJobMgr::storageJob.empty());
    EXPECT_EQ(StorageJobMgr::storageJob.back()->job, StorageState::JOB_READ_HIRE_MENU);
    hire.Leave();
    EXPECT_EQ(GameStateManager::coopPlayerIdx, -1);
    EXPECT_FALSE(PlayerMgr::Get(1)->active);
    P().dataIdx = 0;
}

// ---- The inventory screen -------------------------------------------------------------------

// From the helm, up reaches the inventory item and right four times ring 1.
TEST_F(Services, EquipmentPageNavigation) {
    PlayerInv& inv = P().playerInv;
    inv.active = true;
    inv.alpha = 1;
    inv.selItem = PlayerInvEquip::ITEM_HELM;
    Tick(UP_KEY);
    EXPECT_EQ(inv.selItem, PlayerInvEquip::ITEM_MENU_INVENTORY);
    inv.selItem = PlayerInvEquip::ITEM_HELM;
    for (int i = 0; i < 4; i++) Tick(RIGHT);
    EXPECT_EQ(inv.selItem, PlayerInvEquip::ITEM_RING_1);
}

// Accept on the helm opens the helm picker unless the armour challenge is on;
// accepting a helm there wears it. Y on the empty off hand of a sword loadout
// fills it with the empty-hand shield. Cancel on a page list goes back to the
// equipment page, and on the equipment page closes the screen.
TEST_F(Services, EquipmentPageAcceptTakeOffAndCancel) {
    PlayerInv& inv = P().playerInv;
    const int helm = Give("iron_helm");
    const int sword = Give("sword");
    inv.active = true;
    inv.alpha = 1;
    Idle();
    P().challenge.category[PlayerChallenges::CATEGORY_ARMOR]->activeChallenge = 0;
    inv.selItem = PlayerInvEquip::ITEM_HELM;
    Tick(ACCEPT);
    EXPECT_FALSE(inv.invPicker.active) << "the armour challenge keeps the helm slot shut";
    P().challenge.category[PlayerChallenges::CATEGORY_ARMOR]->activeChallenge = -1;
    Tick(ACCEPT);
    ASSERT_TRUE(inv.invPicker.active);
    EXPECT_EQ(inv.invPicker.category, InvPicker::CATEGORY_HELM);
    Tick(ACCEPT);
    EXPECT_EQ(E().helm.invIdx, helm);
    EXPECT_FALSE(inv.invPicker.active);

    E().loadout[0][0].SetFromInventory(sword, &Hero());
    Ticks(20);
    Idle();
    inv.selItem = PlayerInvEquip::ITEM_LOADOUT_1_2;
    Tick(Y);
    const int hand = E().loadout[0][1].invIdx;
    ASSERT_GE(hand, 0);
    EXPECT_EQ(inv.inventory[hand]->name, "shield_1h");

    inv.selItem = PlayerInvEquip::ITEM_MENU_INVENTORY;
    Tick(ACCEPT);
    EXPECT_EQ(inv.selCategory, PlayerInv::CATEGORY_CONSUMABLES);
    EXPECT_EQ(inv.invPicker.category, InvPicker::CATEGORY_USABLE_CONSUMABLES);
    Tick(RIGHT);   // a page list's cursor; not the screen's
    Ticks(20);
    inv.catAlpha.fill(1);
    Tick(CANCEL);
    EXPECT_EQ(inv.selCategory, PlayerInv::CATEGORY_EQUIP);
    EXPECT_FALSE(inv.invPicker.active);
    Ticks(20);
    Tick(CANCEL);
    EXPECT_FALSE(inv.active);
}

// Each pick mode's step: the slots it may move over and where accept puts the item.
TEST_F(Services, PickModeSteps) {
    PlayerInv& inv = P().playerInv;
    struct Case {
        const char* item;
        int list;
        int mode, first, afterRight, afterLeft;
    };
    const Case cases[] = {
        {"potion", InvPicker::CATEGORY_USABLE_CONSUMABLES, PlayerInv::PICK_CONSUMABLE, 10, 11, 10},
        {"iron_helm", InvPicker::CATEGORY_ALL_ARMOR, PlayerInv::PICK_HELM, 0, 0, 0},
        {"sword", InvPicker::CATEGORY_LOADOUT_ITEMS, PlayerInv::PICK_LOADOUT_ITEM, 4, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        inv.Reset();
        for (auto& l : E().loadout) for (auto& s : l) s.Clear();
        const int slot = Give(c.item);
        inv.active = true;
        inv.alpha = 1;
        inv.invPicker.Activate(c.list, nullptr);
        inv.invPicker.InitPickMode(&Hero());
        ASSERT_EQ(inv.pickMode, c.mode);
        EXPECT_EQ(inv.selItem, c.first);
        EXPECT_EQ(inv.invPicker.pickModeInvIdx, slot);
        inv.invPicker.alpha = 0;
        Tick(RIGHT);
        EXPECT_EQ(inv.selItem, c.afterRight);
        Tick(LEFT);
        EXPECT_EQ(inv.selItem, c.afterLeft);
        Tick(ACCEPT);
        EXPECT_EQ(inv.pickMode, PlayerInv::PICK_NONE);
        const CharEquipment::EquippedLoot* placed = PlayerInvEquip::GetSlot(&Hero(), c.afterLeft);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->invIdx, slot);
    }
}

// An item's options (Use, Equip, Drop, Cancel) open with the cursor on the
// first entry the item allows, so the first accept does what it shows: a
// sword or a helm, which cannot be used, opens on Equip, and accept starts
// the slot-choosing pick mode; a potion opens on Use.
TEST_F(Services, ItemOptionsOpenOnTheFirstEntryTheItemAllows) {
    PlayerInv& inv = P().playerInv;
    struct Case {
        const char* item;
        int page, list, first;
    };
    const Case cases[] = {
        {"sword", PlayerInv::CATEGORY_WEAPONS, InvPicker::CATEGORY_LOADOUT_ITEMS, InvPickerOptions::EQUIP},
        {"iron_helm", PlayerInv::CATEGORY_ARMOR, InvPicker::CATEGORY_ALL_ARMOR, InvPickerOptions::EQUIP},
        {"potion", PlayerInv::CATEGORY_CONSUMABLES, InvPicker::CATEGORY_USABLE_CONSUMABLES, InvPickerOptions::USE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        inv.Reset();
        Give(c.item, 2);
        inv.active = true;
        inv.alpha = 1;
        inv.selCategory = c.page;
        inv.invPicker.Activate(c.list, nullptr);
        Idle();
        Ticks(20);
        Tick(ACCEPT);
        ASSERT_TRUE(M().active);
        ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS);
        const auto* options = M().Get<InvPickerOptions>(DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS);
        EXPECT_EQ(options->selected, c.first);
        Ticks(30);
        Tick(ACCEPT);
        EXPECT_NE(M().transMode, DialogMenuMgr::TRANS_NONE) << "the first accept leaves the options";
        if (c.first == InvPickerOptions::EQUIP) { EXPECT_NE(inv.pickMode, PlayerInv::PICK_NONE); }
        Ticks(60);
        inv.pickMode = PlayerInv::PICK_NONE;
        inv.invPicker.active = false;
        inv.active = false;
        P().dialog.active = false;
        M().active = false;
    }
}

// The bestiary menu item shows the bestiary on the settings page; cancel
// there returns to the equipment page.
TEST_F(Services, BestiaryItemShowsTheBestiary) {
    PlayerInv& inv = P().playerInv;
    inv.active = true;
    inv.alpha = 1;
    inv.selItem = PlayerInvEquip::ITEM_MENU_BESTIARY;
    Tick(ACCEPT);
    EXPECT_EQ(inv.selCategory, PlayerInv::CATEGORY_SETTINGS);
    EXPECT_EQ(inv.invPicker.category, InvPicker::CATEGORY_MENU);
    EXPECT_EQ(P().menuMgr.curLev, MenuMgr::LEVEL_BESTIARY);
    Ticks(60);
    Tick(CANCEL);
    EXPECT_EQ(inv.selCategory, PlayerInv::CATEGORY_EQUIP);
    EXPECT_FALSE(inv.invPicker.active);
    EXPECT_TRUE(inv.active);
}

// ---- The picker ---------------------------------------------------------------------------

// A staff placed over a shield empties slots 1 and 2; a shield placed in the
// off hand keeps only a ring in slot 2.
TEST_F(Services, LoadoutConsistency) {
    LootDef staff;
    staff.category = LootCatalog::CATEGORY_WEAPON;
    staff.type = LootDef::WEAP_TYPE_STAFF;
    auto& set = E().loadout[0];
    set[1] = {0, LootCatalog::CATEGORY_SHIELD, 3};
    set[2] = {0, LootCatalog::CATEGORY_RING, 4};
    InvPicker::ProcessLoadoutChange(&Hero(), 0, 0, staff);
    EXPECT_EQ(set[1].catalogIdx, -1);
    EXPECT_EQ(set[2].catalogIdx, -1);

    LootDef shield;
    shield.category = LootCatalog::CATEGORY_SHIELD;
    for (int keptCat : {LootCatalog::CATEGORY_RING, LootCatalog::CATEGORY_CONSUMABLE}) {
        set[2] = {0, keptCat, 4};
        InvPicker::ProcessLoadoutChange(&Hero(), 0, 1, shield);
        EXPECT_EQ(set[2].catalogIdx >= 0, keptCat == LootCatalog::CATEGORY_RING);
    }
}

// Grades, and a list's cursor: down on the last row stays on the last item,
// and accept on an empty list opens nothing.
TEST_F(Services, PickerGradesAndCursor) {
    for (auto [scaling, grade] : {std::pair{3.0f, "S"}, {2.4f, "B"}, {1.0f, "D"}, {0.5f, "E"}})
        EXPECT_EQ(InvPicker::strs[InvPicker::GradeIdx(scaling)], grade) << scaling;
    PlayerInv& inv = P().playerInv;
    Idle();
    inv.invPicker.Activate(InvPicker::CATEGORY_HELM, nullptr);
    EXPECT_EQ(inv.invPicker.GetItemCount(), 0);
    inv.invPicker.Update();
    // Accept on the empty list is refused: the cancel sound, never the accept.
    std::vector<std::string> heard;
    DrawTrace::Install([&](const char* step) {
        if (std::string(step).rfind("Sound.PlaySnd ", 0) == 0) heard.emplace_back(step + 14);
    });
    P().keyAccept = true;
    inv.invPicker.Update();
    P().keyAccept = false;
    DrawTrace::Remove();
    EXPECT_EQ(heard, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(inv.invPicker.active);
    EXPECT_EQ(inv.invPicker.selItem, 0);
    for (int i = 0; i < 5; i++) Give("iron_helm");
    inv.invPicker.Activate(InvPicker::CATEGORY_HELM, nullptr);
    inv.invPicker.selItem = 4;
    P().keyDown = true;
    inv.invPicker.Update();
    P().keyDown = false;
    EXPECT_EQ(inv.invPicker.selItem, 4);
    inv.invPicker.active = false;
}

// With the inventory screen open the hero takes no game input: Space (jump)
// and Tab (switch loadouts) reach only the screen.
TEST_F(Services, OpenInventoryKeepsGameKeysFromTheHero) {
    InputState::Reset();
    GameStateManager::activeFocus = true;
    auto press = [&](Keys k) {
        InputState::keyboard.SetKey(k, true);
        Hero().keys.Update(0);
        const CharKeys pressed = Hero().keys;
        InputState::keyboard.SetKey(k, false);
        Hero().keys.Update(0);
        return pressed;
    };
    EXPECT_TRUE(press(Keys::Space).keyJump);
    EXPECT_TRUE(press(Keys::Tab).keyToggleWeapon);
    P().playerInv.active = true;
    EXPECT_FALSE(press(Keys::Space).keyJump);
    EXPECT_FALSE(press(Keys::Tab).keyToggleWeapon);
    InputState::Reset();
}

// ---- The residents' trees ---------------------------------------------------------------

// Each resident's service answer of the built dialogue file opens its screen:
// the keyword comes before the directive that says where closing it returns.
TEST_F(Services, EveryResidentsServiceAnswerOpensItsScreen) {
    struct Case {
        const char* tree;
        const char* node;
        int level;
    };
    const Case cases[] = {{"smith", "forge", DialogMenuMgr::LEVEL_UPGRADES},
                          {"chemist", "brew", DialogMenuMgr::LEVEL_UPGRADES},
                          {"guide", "travel", DialogMenuMgr::LEVEL_FAST_TRAVEL},
                          {"leader", "work", DialogMenuMgr::LEVEL_WORK},
                          {"sellsword", "hire", DialogMenuMgr::LEVEL_HIRE}};
    for (const Case& c : cases) {
        int tree = -1;
        for (size_t i = 0; i < Catalogs::dialog->dialogList.size() && tree < 0; i++)
            if (Catalogs::dialog->dialogList[i].name == c.tree) tree = int(i);
        ASSERT_GE(tree, 0) << c.tree;
        const NPCDialog& t = Catalogs::dialog->dialogList[size_t(tree)];
        const int node = t.GetNodeIdx(c.node);
        ASSERT_GE(node, 0) << c.tree;
        M().Reset();
        P().dialog.active = true;
        P().dialog.dialogCatIdx = tree;
        P().dialog.dialogCatNodeIdx = node;
        NPCStore::DoStore(&P(), t.nodeList[size_t(node)].storeScript);
        EXPECT_TRUE(M().active) << c.tree;
        EXPECT_EQ(M().transLevel, c.level) << c.tree;
        EXPECT_EQ(P().dialog.dialogCatNodeIdx, t.GetNodeIdx("ask")) << c.tree << ": closing it asks again";
    }
    M().Reset();
}
