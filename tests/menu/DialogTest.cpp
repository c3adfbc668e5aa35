// The in-world menus headless: a shrine of the Three with its merchant and
// priest, the sample dialogue trees, and the player's interface keys set by
// hand frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/BuyYouSure.h"
#include "menu/DropYouSure.h"
#include "menu/NPCDialogCatalog.h"
#include "menu/NPCQuestion.h"
#include "menu/NPCStore.h"
#include "menu/Storefront.h"
#include "shell/StorageJobMgr.h"
#include "ShrineMenuFixture.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;
using namespace shrinemenu;

namespace {


// Every test starts in an open shrine with a merchant and a priest, its characters created, one
// shrine update run and an empty purse. Time in the dialog moves when a test calls Tick, so each
// wait below is a number of frames chosen by hand.
struct DialogWorld : ShrineWorld {
    void SetUp() override {
        OpenShrine("hasmerchant\nhaspriest\ncreed three");
        MapMgr::CreateMonsters(false, false);
        AldreneMgr::Update(SimHarness::FRAME);
        // The merchant visit relies on this: its first accept at the store must open nothing for
        // want of gold.
        P().gold = 0;
    }
    void TearDown() override { Close(); }
    // The role in merchant[s] and the character in aldreneChar[s] share the slot number. The first
    // slot with the role gives the character index, and -1 means nobody here has it.
    int Resident(int role) {
        for (int s = 0; s < Aldrene::BASE_CHARS; ++s)
            if (A().merchant[s] == role) return A().aldreneChar[s].charIdx;
        return -1;
    }
    // One frame of the dialog box with the interface keys given.
    void Tick(unsigned keys = 0) {
        // The keys are set before the update and released after it, so a key lasts one frame and
        // two Ticks with the same key count as two presses.
        SetKeys(keys);
        P().dialog.Update();
        ReleaseKeys();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Reads whichever tree set Catalogs::dialog points at now, including one a test has put there.
    // at() makes a bad index throw instead of reading past the list.
    const DialogNode& CurrentNode() {
        return Catalogs::dialog->dialogList.at(P().dialog.dialogCatIdx).nodeList.at(P().dialog.dialogCatNodeIdx);
    }
};

}  // namespace

// The whole visit: the merchant turns, the hero stands off in "talkidle",
// each page waits for jump, the question opens the shop, a potion is bought
// for its price, the shop closes back into the question, and farewell ends
// the talk with "talkidleout".
TEST_F(DialogWorld, AVisitToTheMerchant) {
    Character& hero = h->Hero();
    const int mIdx = Resident(Aldrene::MERCHANT_MERCHANT);
    ASSERT_GE(mIdx, 0);
    Character& merchant = *CharMgr::Get(mIdx);
    // Starts the two 40 apart, closer than the talking distance, so the 100 checked below has to
    // come from Activate. Both also face right, so the merchant's turn to the left is a real
    // change.
    hero.loc.X = merchant.loc.X - 40;
    merchant.face = Character::FACE_RIGHT;
    hero.face = Character::FACE_RIGHT;

    NPCDialogCatalog::Activate(&P(), mIdx);
    EXPECT_EQ(merchant.face, Character::FACE_LEFT) << "turns to the hero on its left";
    EXPECT_FLOAT_EQ(merchant.loc.X - hero.loc.X, 100);
    EXPECT_EQ(hero.anim.animName, "talkidle");
    ASSERT_TRUE(P().dialog.active);
    EXPECT_EQ(CurrentNode().name, "strange_talk") << "no rank in the Three";

    // About ten seconds at 60 frames a second, far longer than a page's fades, so a page that ran
    // on by itself would have moved on by now.
    Ticks(600);
    EXPECT_EQ(P().dialog.dialogTextIdx, 0) << "a page waits for jump";
    EXPECT_FLOAT_EQ(P().dialog.dialogFrame, PlayerDialog::PAGE_HOLD);
    Tick(JUMPKEY);
    Ticks(13);
    ASSERT_TRUE(M().active) << "the last page leads to the question";
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    auto* q = M().Get<NPCQuestion>(DialogMenuMgr::LEVEL_NPC_QUESTION);
    ASSERT_EQ(q->item.size(), 4u);
    EXPECT_TRUE(q->item[2].locked) << "the torch option needs a torch";

    // Lets the question's quarter-second fade-in, some 15 frames, finish first: a level change
    // asked for during a fade is dropped.
    Ticks(20);
    Tick(ACCEPT);   // "Show me your wares."
    // Two fades run one after the other here, the question out and the store in, about 30 frames
    // together.
    Ticks(40);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);
    ASSERT_EQ(M().transMode, DialogMenuMgr::TRANS_NONE);
    auto* store = M().Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    EXPECT_EQ(CurrentNode().name, "ask") << "returnlevel set the node to resume";
    // loot is the shop's whole list, while lootDef holds just the entries of the open tab. The
    // accepts below act on lootDef[0], the potion.
    EXPECT_EQ(store->loot, (std::vector<std::string>{"potion", "arrow", "spell_bolt", "iron_helm", "thief_armor", "sword",
                                                     "whip", "buckler"}));
    ASSERT_FALSE(store->lootDef.empty());
    ASSERT_EQ(store->lootDef[0].name, "potion");

    Tick(ACCEPT);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE) << "no gold: nothing opens";
    const int price = static_cast<int>(store->lootDef[0].value);
    // Enough for three potions and one coin over. A fourth would need price - 1 more, and the
    // single coin left at the end shows that exactly three were paid for.
    P().gold = price * 3 + 1;
    Tick(ACCEPT);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE) << "the confirm opens at once over the store";
    Ticks(20);
    Tick(X);
    Tick(X);
    Tick(X);
    auto* confirm = M().Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    EXPECT_EQ(confirm->count, 3) << "bounded by the gold";
    // Buying takes two accepts. This one settles the count and sets countBuyConfirm; the one after
    // the wait pays and hands over the potions.
    Tick(ACCEPT);
    EXPECT_TRUE(confirm->countBuyConfirm);
    Ticks(40);
    Tick(ACCEPT);
    EXPECT_EQ(P().gold, 1);
    int potions = 0;
    // Adds up all potion stacks, so the check does not depend on which slot the purchase went to.
    for (const auto& s : P().playerInv.inventory)
        if (s && s->name == "potion") potions += s->count;
    EXPECT_EQ(potions, 3);

    Ticks(20);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);
    Tick(CANCEL);
    Ticks(40);
    ASSERT_TRUE(M().active);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_NPC_QUESTION) << "the shop closes back into the question";
    // The selection stands on the first entry, so one press up wraps round to the last.
    Tick(UP_KEY);   // "Farewell." is the last entry
    Tick(ACCEPT);
    Ticks(20);
    EXPECT_EQ(CurrentNode().name, "bye");
    EXPECT_EQ(hero.anim.animName, "talkidle");
    Ticks(20);
    // The hero keeps the talking pose while the farewell page is up. The jump lets that page fade
    // out, and the pose changes when the box closes.
    Tick(JUMPKEY);
    Ticks(13);
    EXPECT_FALSE(P().dialog.active);
    EXPECT_EQ(hero.anim.animName, "talkidleout");
}

// Standing picks the opening node: above zero "talk", zero "strange_talk", below zero
// "apostate_talk". In co-op the player's part in the session decides instead.
TEST_F(DialogWorld, StartNodesByCreedAndCoop) {
    DialogMgr trees;
    NPCDialog& t = trees.dialogList.emplace_back();
    for (const char* n : {"first", "talk", "strange_talk", "apostate_talk", "talk", "cooptalk", "coop2talk"})
        t.nodeList.emplace_back().name = n;
    // The catalogue pointer is borrowed for this test. It must go back to ownDialog before the
    // local trees is destroyed, or it would dangle.
    Catalogs::dialog = &trees;
    Player& p = P();
    h->Hero().loc = A().loc;
    struct Case {
        int level;
        const char* expect;
    };
    for (Case c : {Case{1, "talk"}, Case{0, "strange_talk"}, Case{-1, "apostate_talk"}}) {
        p.creedLevel[3] = c.level;
        EXPECT_EQ(t.nodeList[NPCDialogCatalog::GetStartNode(0, &p)].name, c.expect) << c.level;
    }
    p.creedLevel[3] = 1;
    // Compared by index, since both nodes bear the same name: the nodes at 1 and 4 are "talk", and
    // 4 must win.
    EXPECT_EQ(NPCDialogCatalog::GetStartNode(0, &p), 4) << "the last of two \"talk\" nodes counts";
    // The main player's standing is still 1, which gave "talk" a moment ago, so "cooptalk" shows
    // that co-op goes before standing.
    GameStateManager::coopPlayerIdx = 1;
    EXPECT_EQ(t.nodeList[NPCDialogCatalog::GetStartNode(0, &p)].name, "cooptalk");
    EXPECT_EQ(t.nodeList[NPCDialogCatalog::GetStartNode(0, PlayerMgr::Get(1))].name, "coop2talk");
    GameStateManager::coopPlayerIdx = -1;
    t.nodeList.resize(1);
    EXPECT_EQ(NPCDialogCatalog::GetStartNode(0, &p), 0) << "no \"talk\": node 0";
    Catalogs::dialog = ownDialog;
}

// Prechecks: a chain is followed, a missing target skipped, a loop bounded
// (the node reached speaks).
TEST_F(DialogWorld, FlagRedirects) {
    DialogMgr trees;
    NPCDialog& t = trees.dialogList.emplace_back();
    // Adds a node whose text is its own name. The caller sets the first precheck; the second sends
    // flag "f" to a node that does not exist, so every node, even "c" with its empty first
    // precheck, also tests that a missing target is passed over.
    auto add = [&](const char* name, const char* flag, const char* target) {
        DialogNode& n = t.nodeList.emplace_back();
        n.name = name;
        n.precheckFlagStr[0] = flag;
        n.precheckFlagGoto[0] = target;
        n.precheckFlagStr[1] = "f";
        n.precheckFlagGoto[1] = "nowhere";
        for (auto& ts : n.text) ts.text = {name};
    };
    add("a", "f", "b");
    add("b", "f", "c");
    add("c", "", "");
    add("loop1", "f", "loop2");
    add("loop2", "f", "loop1");
    add("dead", "f", "missing");
    Catalogs::dialog = &trees;
    P().SetFlag("f");
    // With "f" set, node 0 "a" leads to "b" and "b" to "c", where no valid target is left, so "c"
    // speaks.
    NPCDialogCatalog::DoDialog(0, 0, &P(), -1);
    EXPECT_EQ(t.nodeList[P().dialog.dialogCatNodeIdx].name, "c");
    NPCDialogCatalog::DoDialog(0, 5, &P(), -1);
    EXPECT_EQ(t.nodeList[P().dialog.dialogCatNodeIdx].name, "dead");
    NPCDialogCatalog::DoDialog(0, 3, &P(), -1);
    EXPECT_TRUE(P().dialog.active) << "a loop ends and the node reached speaks";
    // The node and its pages are kept from the loop case, so the two bad calls below can be shown
    // to leave the running dialog as it was.
    const int nodeBefore = P().dialog.dialogCatNodeIdx;
    const auto pagesBefore = P().dialog.dialogStr;
    NPCDialogCatalog::DoDialog(0, 99, &P(), -1);   // out of range: nothing
    EXPECT_EQ(P().dialog.dialogCatNodeIdx, nodeBefore);
    EXPECT_EQ(P().dialog.dialogStr, pagesBefore);
    NPCDialogCatalog::DoDialog(7, 0, &P(), -1);    // no such tree: nothing
    EXPECT_EQ(P().dialog.dialogCatNodeIdx, nodeBefore);
    Catalogs::dialog = ownDialog;
}

TEST_F(DialogWorld, ShopListsByStandingAndFlags) {
    // One entry for each rule: a directive that is no item, a least standing of 3, an "x:" entry
    // that shows at both standings tried, one that needs the flag "knight", and a potion named
    // twice but listed once.
    const std::vector<std::string> script = {"returnlevel ask", "3:fire_flask", "x:arrow", "knight|throw_w_dagger",
                                             "potion", "potion"};
    h->Hero().loc = A().loc;
    P().creedLevel[3] = 2;
    // At standing 2 without the flag, fire_flask and throw_w_dagger drop out. At 3 with "knight"
    // set all four show, in script order.
    EXPECT_EQ(NPCStore::GetShopList(&P(), script), (std::vector<std::string>{"arrow", "potion"}));
    P().creedLevel[3] = 3;
    P().SetFlag("knight");
    EXPECT_EQ(NPCStore::GetShopList(&P(), script),
              (std::vector<std::string>{"fire_flask", "arrow", "throw_w_dagger", "potion"}));
}

// A give-item answer takes exactly one; "icon_three" sets the creed; a full
// bag turns a gift into a pickup 50 px above the hero.
TEST_F(DialogWorld, GivingAndTakingItems) {
    Player& p = P();
    // Two torches, so the stack outlives giving one away and its slot can still be read
    // afterwards.
    p.AddInvItem("torch_item");
    p.AddInvItem("torch_item");
    int slot = -1;
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i)
        if (p.playerInv.inventory[i] && p.playerInv.inventory[i]->name == "torch_item") slot = i;
    ASSERT_GE(slot, 0);
    const int before = p.playerInv.inventory[slot]->count;
    NPCDialogCatalog::Activate(&p, Resident(Aldrene::MERCHANT_MERCHANT));
    const int ask = Catalogs::dialog->dialogList[p.dialog.dialogCatIdx].GetNodeIdx("ask");
    // Activate has set the tree and the speaker; this goes straight to the question without paging
    // through the greeting.
    NPCDialogCatalog::DoDialog(p.dialog.dialogCatIdx, ask, &p, p.dialog.npcIdx);
    auto* q = M().Get<NPCQuestion>(DialogMenuMgr::LEVEL_NPC_QUESTION);
    ASSERT_FALSE(q->item[2].locked);
    EXPECT_NE(q->item[2].Shown().find("Give"), std::string::npos);
    // The answer is matched by its English text, which is kept apart from the text shown on
    // screen.
    NPCDialogCatalog::QuestionSelect(&p, q->itemEnglish[2]);
    EXPECT_EQ(p.playerInv.inventory[slot]->count, before - 1);
    EXPECT_EQ(p.dialog.dialogCatNodeIdx, Catalogs::dialog->dialogList[p.dialog.dialogCatIdx].GetNodeIdx("thanks"));

    // Starting every creed at 2 makes both effects visible: creed 3 drops to 1 and the others go
    // to 0.
    p.creedLevel.fill(2);
    NPCDialogCatalog::GiveItem(&p, "icon_three");
    for (int c = 0; c < static_cast<int>(p.creedLevel.size()); ++c) EXPECT_EQ(p.creedLevel[c], c == 3 ? 1 : 0);
    EXPECT_TRUE(p.playerInv.HasInvItem("icon_three"));

    // Fill the bag with single items, then give one more.
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i)
        if (!p.playerInv.inventory[i]) {
            InvLoot l;
            l.InitFromName("iron_helm");
            p.playerInv.inventory[i] = l;
        }
    // Cleared first, so the one pickup counted below can only be the gift that found no room.
    MapMgr::pickupMgr.Clear();
    NPCDialogCatalog::GiveItem(&p, "heal_herb");
    int found = 0;
    for (const Pickup& pk : MapMgr::pickupMgr.pickup)
        if (pk.exists) {
            ++found;
            EXPECT_FLOAT_EQ(pk.loc.Y, h->Hero().loc.Y - 50);
        }
    EXPECT_EQ(found, 1);
    MapMgr::pickupMgr.Clear();
}

TEST_F(DialogWorld, SellingPaysATenthAndSkipsWhatCannotBeSold) {
    Player& p = P();
    const auto& consumables = Catalogs::lootCatalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot;
    LootDef d;
    d.value = 25;
    // A tenth of 25 is 2.5, cut down to 2. Three at 30 bring 3 each, 9 together.
    EXPECT_EQ(Storefront::SellPrice(d, 1), 2);
    d.value = 30;
    EXPECT_EQ(Storefront::SellPrice(d, 3), 9);
    (void)consumables;
    p.AddInvItem("dagger");
    const int creedGift = p.AddInvItem("arrow");
    p.playerInv.inventory[creedGift]->aldreneConsumableCreed = 3;
    const int worn = p.AddInvItem("iron_helm");
    p.playerInv.inventory[worn]->equipped = true;
    auto* store = M().Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    store->InitSell(&p, DialogMenuMgr::SPECIAL_DONE);
    std::vector<std::string> listed;
    // lootDef covers one tab at a time, so each tab is chosen and refilled in turn and the names
    // are gathered. A dagger count of 1 also shows that no second tab repeats it.
    for (int tab = 0; tab < static_cast<int>(store->categories.size()); ++tab) {
        store->selCategory = tab;
        store->SetLootFromCategory(&p);
        for (const LootDef& l : store->lootDef) listed.push_back(l.name);
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "dagger"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "arrow"), 0) << "a creed consumable";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "iron_helm"), 0) << "worn";
}

// The confirm's last step refuses without room and takes no gold; the
// buy list leaves out a spell already owned, and accept on the empty tab
// opens nothing.
TEST_F(DialogWorld, BuyingRefusalsAndOwnedSpells) {
    Player& p = P();
    p.gold = 100000;
    M().active = true;
    p.dialog.active = true;
    auto* store = M().Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    p.AddInvItem("spell_bolt");
    store->InitBuy({"spell_bolt"}, DialogMenuMgr::SPECIAL_DONE, &p);
    EXPECT_TRUE(store->lootDef.empty());
    // The store is set as open with no fade running, and there is gold in plenty, so the empty
    // list alone can be why accept opens nothing.
    M().curLev = DialogMenuMgr::LEVEL_STORE;
    M().transMode = DialogMenuMgr::TRANS_NONE;
    Tick(ACCEPT);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);

    store->InitBuy({"iron_helm"}, DialogMenuMgr::SPECIAL_DONE, &p);
    auto* confirm = M().Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    confirm->InitBuy(&p, store->lootDef[0], store->invLoot[0], 50, Storefront::STORE_MODE_BUY);
    // The bag is filled after the confirm was set up, so the lack of room is first met in
    // Complete, which must return false before any gold is taken.
    for (auto& s : p.playerInv.inventory)
        if (!s) {
            InvLoot l;
            l.InitFromName("potion");
            l.count = 1;
            s = l;
            s->category = LootCatalog::CATEGORY_WEAPON;   // unstackable filler
        }
    EXPECT_FALSE(confirm->Complete(&p));
    EXPECT_EQ(p.gold, 100000);
}

// Dropping 5 of 5 leaves one pickup of all five; a full pickup pool keeps the item.
TEST_F(DialogWorld, DroppingAStack) {
    Player& p = P();
    const int slot = p.AddInvItem("potion");
    p.playerInv.inventory[slot]->count = 5;
    auto* drop = M().Get<DropYouSure>(DialogMenuMgr::LEVEL_DROP_YOU_SURE);
    // A reference into the bag slot itself. It must not be used after a drop that succeeds,
    // because that empties the slot.
    const InvLoot& l = *p.playerInv.inventory[slot];
    MapMgr::pickupMgr.Clear();
    // Marking every pickup as existing leaves the pool no free place, so the first Drop has to
    // fail and leave the stack of 5 untouched.
    for (Pickup& pk : MapMgr::pickupMgr.pickup) pk.exists = true;
    drop->Init(&p, *l.GetDef(), l, slot);
    drop->count = 5;
    EXPECT_FALSE(drop->Drop(&p));
    ASSERT_TRUE(p.playerInv.inventory[slot]);
    EXPECT_EQ(p.playerInv.inventory[slot]->count, 5);
    MapMgr::pickupMgr.Clear();
    // The same prepared drop is tried again without another Init, so its item, slot and count must
    // survive the failed attempt.
    EXPECT_TRUE(drop->Drop(&p));
    EXPECT_FALSE(p.playerInv.inventory[slot]);
    int found = 0;
    for (const Pickup& pk : MapMgr::pickupMgr.pickup)
        if (pk.exists) {
            ++found;
            ASSERT_EQ(pk.loot.size(), 1u);
            EXPECT_EQ(pk.loot[0].count, 5);
            EXPECT_TRUE(pk.droppedByCharacter);
        }
    EXPECT_EQ(found, 1);
    MapMgr::pickupMgr.Clear();
}

// The framework's fades: 0.25 s; a child opens at once and cancel fades
// only it; a rune reward holds the fade-in; SPECIAL_DONE closes the box.
TEST_F(DialogWorld, Framework) {
    Player& p = P();
    p.dialog.Activate(DialogMenuMgr::LEVEL_STORE, -1);
    auto* store = M().Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    store->InitBuy({"potion"}, DialogMenuMgr::SPECIAL_DONE, &p);
    ASSERT_TRUE(M().active);
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_IN);
    // At 60 frames a second, 14 frames are about 0.233 s, just short of the 0.25 s fade, and two
    // more make about 0.267 s, just past it.
    Ticks(14);
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_IN);
    Ticks(2);
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_NONE) << "in after a quarter second";
    EXPECT_FLOAT_EQ(store->alpha, 1);

    // The current level changes in this very call, unlike the step from question to store, which
    // first fades the old level out.
    M().DoLevelTrans(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    Tick();
    EXPECT_FLOAT_EQ(store->alpha, 1) << "the store stays beneath";
    Ticks(20);
    M().DoLevelTrans(DialogMenuMgr::LEVEL_STORE);
    M().DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);   // dropped while the fade runs
    // Looks in the middle of the fade, where a store that faded along with the confirm would
    // already be below 1. Ten more frames pass the quarter second, and ending on the store shows
    // that the second request was dropped.
    Ticks(8);
    EXPECT_FLOAT_EQ(store->alpha, 1) << "only the confirm fades";
    Ticks(10);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_STORE);
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_NONE);

    M().DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
    Ticks(20);
    EXPECT_FALSE(M().active);
    EXPECT_FALSE(p.dialog.active);

    p.runeGetFrame = 1;
    p.dialog.Activate(DialogMenuMgr::LEVEL_STORE, -1);
    // Twice the length of the fade, so a fade that was merely slow to start would have moved
    // transFrame off 0.
    Ticks(30);
    EXPECT_FLOAT_EQ(M().transFrame, 0) << "the rune reward holds the fade-in";
    p.runeGetFrame = 0;
    p.dialogMenu.Reset();
    p.dialog.Reset();
}

TEST(DialogBoxTest, PageAlphaAndWrapping) {
    // A page is half visible 0.1 s after it starts, full at 2 s, and at half again by 4.9 s as it
    // fades out.
    EXPECT_FLOAT_EQ(PlayerDialog::PageAlpha(0.1f), 0.5f);
    EXPECT_FLOAT_EQ(PlayerDialog::PageAlpha(2), 1);
    EXPECT_NEAR(PlayerDialog::PageAlpha(4.9f), 0.5f, 1e-5);
    PlayerDialog d;
    // The first two words and their space make 61 characters and fit within 70. The third would
    // bring the line to 92, so it moves to a second line of the same page.
    d.SetDialog({std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c')});
    ASSERT_EQ(d.dialogStr.size(), 1u);
    EXPECT_EQ(d.dialogStr[0].size(), 2u) << "wrapped at 70";
}
