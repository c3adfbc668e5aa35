// The statue menu headless: a shrine of the Three with its priest, the sample
// skill tree, and the player's interface keys set by hand frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/DialogMgr.h"
#include "core/GameConsole.h"
#include "content/LootCatalog.h"
#include "content/SkillTree.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/Pickup.h"
#include "menu/AcceptLevel.h"
#include "menu/CleanseCorruption.h"
#include "menu/ForgiveSin.h"
#include "menu/IconMain.h"
#include "menu/IconOffer.h"
#include "menu/JoinCreedYouSure.h"
#include "menu/LevelUpYouSure.h"
#include "menu/MenuSkillTree.h"
#include "menu/NPCStore.h"
#include "world/player/LevelMgr.h"
#include "shell/StorageJobMgr.h"
#include "ShrineMenuFixture.h"
#include "support/SimHarness.h"
#include "world/player/HUD.h"
#include "core/GameClock.h"

using namespace sim;
using namespace shrinemenu;

namespace {


// Drives the statue's menus from key presses to their effect on the player, with the world built
// anew for a test and the dialog box stepped by hand. Rest opens the main menu, Choose picks an
// entry by what it does, and Select plus a Tick with a key acts on a tree node. The helpers share
// the one player behind P() and its menu manager M(), so a test must open a screen before it reads
// that screen's state. Tick advances the dialog alone; what Player::Update does, such as paying
// for levels, happens when a test calls it.
struct StatueWorld : ShrineWorld {
    // The unlocks are written before UpdateStats because the ranks and stats are derived from
    // them. Creed 3 is the shrine's own, and level 1 makes the player a member, so a test that
    // needs the oath has to set it back to 0.
    void SetUp() override {
        OpenShrine("haspriest\ncreed three");
        PlayerStats::Init();
        LevelMgr::Init();
        ASSERT_TRUE(SkillTree::Init()) << SkillTree::loadError;
        MapMgr::CreateMonsters(false, false);
        AldreneMgr::Update(SimHarness::FRAME);
        h->Hero().loc = A().loc + Vector2{0, 40};
        P().creedLevel.fill(0);
        P().creedLevel[3] = 1;
        P().orul = 0;
        P().stats.classUnlocks = {0, 50};   // the knight's sword and armour
        P().stats.UpdateStats();
    }
    // Clears what tests write straight onto the player, such as level 549 or corruption 7. Creed
    // levels and orul are left as they are here, because SetUp gives them their starting values.
    void TearDown() override {
        P().corruption = 0;
        P().stats.Reset();
        P().levelupFrame = 0;
        P().levelupCount = 0;
        SkillTree::Reset();
        Close();
    }
    template <class T> T* L(int i) { return M().Get<T>(i); }

    // A key lasts for exactly one dialog update. Releasing it afterwards keeps one press from
    // acting again on the screen it has just opened.
    void Tick(unsigned keys = 0) {
        SetKeys(keys);
        P().dialog.Update();
        ReleaseKeys();
    }
    // Keyless frames give menu transitions time to run out: the tests wait 40 after a main menu
    // choice, and 20 before they answer a confirm.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // The rest at the statue, as the interaction opens it.
    void Rest() {
        P().dialog.Activate(DialogMenuMgr::LEVEL_ICON_MAIN, -1);
        // Init builds the entry list from the creed level held at this moment, so a test must set
        // creedLevel before it calls Rest.
        L<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN)->Init(&P());
        Ticks(40);
    }
    // Chooses the statue entry that does `action`.
    void Choose(int action) {
        auto* menu = L<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
        // An entry's position depends on the creed level: done is third at level -1 but fourth at
        // level 2. Matching on the action avoids that. If nothing matches, the old selection stays
        // and is accepted, so callers check curLev or the effect afterwards.
        for (size_t i = 0; i < menu->item.size(); ++i)
            if (menu->Action(menu->item[i].idx) == action) menu->selected = static_cast<int>(i);
        Tick(ACCEPT);
        Ticks(40);
    }
    // Sums over stacks, since one item name may fill several slots; empty slots are skipped before
    // their name is read.
    int Count(const std::string& name) {
        int n = 0;
        for (const auto& s : P().playerInv.inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    void Give(const std::string& name, int n) {
        for (int i = 0; i < n; ++i) P().AddInvItem(name);
    }
    // Puts the cursor on a node directly, without walking the tree; the next Tick with a key acts
    // on it.
    void Select(int node) {
        auto* tree = L<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
        tree->selItem = node;
    }
};

}  // namespace

TEST_F(StatueWorld, TheRestOpensTheMenuByCreedLevel) {
    Rest();
    EXPECT_EQ(h->Hero().anim.animName, "pray");
    EXPECT_EQ(P().aldreneRestCount, 1);
    ASSERT_TRUE(M().active);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_ICON_MAIN);
    struct Case {
        int level;
        std::vector<int> actions;
    };
    // The vectors fix the order of the entries as well as their presence. The oath is offered at
    // level 0 alone of these three, and the offering at level 2 alone.
    const Case cases[] = {
        {-1, {IconMain::ACTION_LEVEL_UP, IconMain::ACTION_SKILL_TREE, IconMain::ACTION_DONE}},
        {0, {IconMain::ACTION_OATH, IconMain::ACTION_LEVEL_UP, IconMain::ACTION_SKILL_TREE, IconMain::ACTION_DONE}},
        {2, {IconMain::ACTION_LEVEL_UP, IconMain::ACTION_SKILL_TREE, IconMain::ACTION_OFFERING, IconMain::ACTION_DONE}},
    };
    auto* menu = L<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
    for (const Case& c : cases) {
        P().creedLevel[3] = c.level;
        // The list is not recomputed when creedLevel changes, so it has to be built again for the
        // new level.
        menu->Init(&P());
        std::vector<int> actions;
        for (const auto& it : menu->item) actions.push_back(menu->Action(it.idx));
        EXPECT_EQ(actions, c.actions) << c.level;
    }
    // Done closes the menu and the hero rises.
    Choose(IconMain::ACTION_DONE);
    EXPECT_FALSE(P().dialog.active);
    EXPECT_EQ(h->Hero().anim.animName, "prayout");
}

TEST_F(StatueWorld, LevelsAreBoughtWithOrulAndPaidAfterTheFlourish) {
    Rest();
    auto* up = L<LevelUpYouSure>(DialogMenuMgr::LEVEL_UP_YOU_SURE);
    const int level = P().stats.level;
    const int one = LevelMgr::GetLevelOrulDifference(level, level + 1);
    // Exactly one level's orul: one level offered, the raise key refuses a second.
    P().orul = one;
    Choose(IconMain::ACTION_LEVEL_UP);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_UP_YOU_SURE);
    EXPECT_TRUE(up->canLevel);
    EXPECT_EQ(up->orulCost, one);
    // A second level would cost more than the orul held, so the count stays at 1. Y then tries to
    // lower it and meets the floor, also 1.
    Tick(X);
    EXPECT_EQ(up->levelCount, 1);
    Tick(Y);
    EXPECT_EQ(up->levelCount, 1);
    Tick(ACCEPT);
    // Accepting only records the order: the count to pay for and a countdown of 5. Level and orul
    // stay untouched until Player::Update has run the countdown out.
    EXPECT_EQ(P().levelupCount, 1);
    EXPECT_FLOAT_EQ(P().levelupFrame, 5);
    EXPECT_EQ(P().stats.level, level) << "paid only after the flourish";
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    // The cap of 400 rounds keeps a countdown that never ends from hanging the test; the level
    // check below would fail instead.
    for (int i = 0; i < 400 && P().levelupFrame > 0; ++i) {
        // Nothing else advances the clock in this loop, so the frame's length is set before each
        // update.
        GameClock::frameTime = GameClock::realTime = SimHarness::FRAME;
        P().Update();
    }
    EXPECT_EQ(P().stats.level, level + 1);
    EXPECT_EQ(P().orul, 0);
    EXPECT_EQ(Count("black_pearl"), 1);

    // Too little orul: the need-more text and a single OK.
    up->Init(&P());
    // The purchase above left 0 orul, which cannot pay for even one level.
    EXPECT_FALSE(up->canLevel);
    EXPECT_EQ(up->item.size(), 1u);

    // The count stops where level + count + 1 would reach 549.
    P().stats.level = 545;
    // Enough orul that money is not the limit, while still fitting a 32-bit int.
    P().orul = 2000000000;
    // The screen is updated directly below, without the frames that would let a running transition
    // finish, so the transition is ended by hand.
    M().transMode = DialogMenuMgr::TRANS_NONE;
    up->Init(&P());
    // Ten presses against room for three. From count 2, 545 + 2 + 1 = 548 is still allowed; from
    // count 3 the sum is 549 and the raise is refused.
    for (int i = 0; i < 10; ++i) {
        P().keyXInfo = true;
        up->SelectedUpdate(&P());
        P().keyXInfo = false;
    }
    EXPECT_EQ(up->levelCount, 3);
    EXPECT_EQ(up->orulCost, LevelMgr::GetLevelOrulDifference(545, 548));

    // At level 549 the statue answers with a dialog instead.
    M().Reset();
    P().stats.level = 549;
    Rest();
    Choose(IconMain::ACTION_LEVEL_UP);
    EXPECT_TRUE(HUD::IsDialogActive(P().ID));
    // The refusal leaves the main menu as the current level; the confirm screen is not entered.
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_ICON_MAIN);
}

TEST_F(StatueWorld, PearlsUnlockAndRemoveNodes) {
    Rest();
    Choose(IconMain::ACTION_SKILL_TREE);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    auto* tree = L<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
    EXPECT_EQ(tree->selItem, 16);
    Tick();
    // These indices belong to the sample tree. The asserts below stop the test if that data is
    // renumbered, before a wrong node gives misleading results.
    const int strength = 17, swordTwo = 23;
    ASSERT_EQ(SkillTree::nodes[strength].type, SkillNode::TYPE_STR);
    ASSERT_EQ(SkillTree::nodes[swordTwo].type, SkillNode::TYPE_SWORD_CLASS);
    ASSERT_EQ(SkillTree::nodes[swordTwo].value, 2);
    Character& hero = h->Hero();

    // The node linked to the class skill (sword 1, node 0) opens for one pearl.
    Give("black_pearl", 3);
    Select(strength);
    Tick(ACCEPT);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Ticks(20);
    // Health is lowered first so that the refill is visible; a hero already at full health would
    // pass without one.
    hero.hp = 1;
    Tick(ACCEPT);
    EXPECT_EQ(P().stats.treeUnlocks[strength], 1);
    // Strength cost one of the three pearls, and the two left are exactly the price of the second
    // sword node.
    EXPECT_EQ(Count("black_pearl"), 2);
    EXPECT_FLOAT_EQ(hero.hp, hero.stats.GetMaxHP()) << "health full after an unlock";
    EXPECT_FLOAT_EQ(hero.stamina, hero.stats.GetMaxSP());
    Ticks(30);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    // The tree works out what can be unlocked during its update, so a frame must pass after the
    // return before nodeCanUnlock is read.
    Tick();
    EXPECT_TRUE(tree->nodeCanUnlock[16]) << "the refresh sees the new link";

    // A class skill, and a node at its maximum, cannot be taken again.
    Select(0);
    Tick(ACCEPT);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    // The maximum is written directly rather than bought. The count goes back to 1 below, with
    // UpdateStats after it, so the later steps start from matching stats.
    P().stats.treeUnlocks[strength] = SkillTree::nodes[strength].max;
    Select(strength);
    Tick(ACCEPT);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    P().stats.treeUnlocks[strength] = 1;
    P().stats.UpdateStats();

    // Sword 2 costs two; its removal asks two gray pearls and refunds two black ones.
    Select(swordTwo);
    Tick(ACCEPT);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Ticks(20);
    Tick(ACCEPT);
    EXPECT_EQ(P().stats.treeUnlocks[swordTwo], 1);
    EXPECT_EQ(P().stats.itemClass[SkillNode::TYPE_SWORD_CLASS], 2);
    EXPECT_EQ(Count("black_pearl"), 0);
    Ticks(30);
    Tick(Y);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE) << "no gray pearls: nothing opens";
    Give("gray_pearl", 2);
    // While the rank exceeds the node's value the removal is refused.
    P().stats.treeUnlocks[24] = 1;
    // The refusal depends on the derived sword rank, so the rank must be recomputed after the
    // unlock is written; the same holds when node 24 is taken back.
    P().stats.UpdateStats();
    Tick(Y);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    P().stats.treeUnlocks[24] = 0;
    P().stats.UpdateStats();
    Tick(Y);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Ticks(20);
    Tick(ACCEPT);
    EXPECT_EQ(P().stats.treeUnlocks[swordTwo], 0);
    EXPECT_EQ(Count("gray_pearl"), 0);
    EXPECT_EQ(Count("black_pearl"), 2);
    // The rank falls back to 1, the one that the class skill at node 0 still gives.
    EXPECT_EQ(P().stats.itemClass[SkillNode::TYPE_SWORD_CLASS], 1);
}

// A level bought or a node removed with no room left in the inventory: the
// black pearls wait at the hero's feet as one pickup, with one console line,
// and what was paid stays paid.
TEST_F(StatueWorld, PearlsWithNoRoomWaitOnTheGround) {
    // The pickup manager is shared by the whole program, so it is emptied first; the pickups
    // listed below are then this test's own.
    MapMgr::pickupMgr.Clear();
    // The gray pearls go in before the keys take the remaining slots; afterwards there would be no
    // room for them.
    Give("gray_pearl", 3);
    InvLoot key;
    key.InitFromName("key_cellar");
    // Keys count against no limit and never stack: they take every other slot.
    while (P().playerInv.Add(key, false, 1) >= 0) {}
    ASSERT_EQ(P().playerInv.Occupied(), PlayerInv::TOTAL_SLOTS);
    // Lists the loot on the ground as name/count, so one comparison covers the number of pickups,
    // their contents and the stack sizes: a single pearl reads "black_pearl/1".
    auto pickups = [] {
        std::vector<std::string> out;
        for (const Pickup& pk : MapMgr::pickupMgr.pickup)
            if (pk.exists)
                for (const InvLoot& l : pk.loot) out.push_back(l.name + "/" + std::to_string(l.count));
        return out;
    };

    const int level = P().stats.level;
    P().orul = LevelMgr::GetLevelOrulDifference(level, level + 1);
    // Sets the order by hand and pays it at once, skipping the countdown, so the console capture
    // holds only what the payment prints.
    P().levelupCount = 1;
    GameConsole::StartCapture();
    P().PayLevels();
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(P().stats.level, level + 1);
    EXPECT_EQ(P().orul, 0);
    EXPECT_EQ(Count("black_pearl"), 0);
    EXPECT_EQ(pickups(), (std::vector<std::string>{"black_pearl/1"}));
    EXPECT_NE(log.find("black_pearl"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    const Pickup* dropped = nullptr;
    for (const Pickup& pk : MapMgr::pickupMgr.pickup)
        if (pk.exists) dropped = &pk;
    ASSERT_NE(dropped, nullptr);
    EXPECT_LT(std::fabs(dropped->loc.X - h->Hero().loc.X), 1.f) << "at the hero's feet";
    EXPECT_LT(std::fabs(dropped->loc.Y - h->Hero().loc.Y), 64.f);

    // Removing a node of cost 2 keeps a gray pearl in its stack: no slot frees, both pearls go down together.
    MapMgr::pickupMgr.Clear();
    const int swordTwo = 23;
    // The node is granted without buying it, so the black pearls on the ground can only come from
    // the refund.
    P().stats.treeUnlocks[swordTwo] = 1;
    P().stats.UpdateStats();
    Rest();
    Choose(IconMain::ACTION_SKILL_TREE);
    Select(swordTwo);
    Tick(Y);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Ticks(20);
    Tick(ACCEPT);
    EXPECT_EQ(P().stats.treeUnlocks[swordTwo], 0);
    // The removal took two of three, 3 - 2 = 1, so the stack still holds its slot and the refund
    // finds none free.
    EXPECT_EQ(Count("gray_pearl"), 1);
    EXPECT_EQ(pickups(), (std::vector<std::string>{"black_pearl/2"}));
    MapMgr::pickupMgr.Clear();
}

// With the bag full and every pickup slot taken, a removal has nowhere to put
// its refund: it is refused, and no pearl of either colour is spent or lost.
TEST_F(StatueWorld, ARefundWithNowhereToGoRefusesTheRemoval) {
    MapMgr::pickupMgr.Clear();
    Give("gray_pearl", 3);
    InvLoot key;
    key.InitFromName("key_cellar");
    while (P().playerInv.Add(key, false, 1) >= 0) {}
    // Drop returns a negative number once no pickup slot is left, which closes the ground as the
    // second place for a refund.
    while (MapMgr::pickupMgr.Drop({"potion"}, {100, 100}, "") >= 0) {}
    const int swordTwo = 23;
    P().stats.treeUnlocks[swordTwo] = 1;
    P().stats.UpdateStats();
    Rest();
    Choose(IconMain::ACTION_SKILL_TREE);
    Select(swordTwo);
    Tick(Y);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Ticks(20);
    GameConsole::StartCapture();
    Tick(ACCEPT);
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(P().stats.treeUnlocks[swordTwo], 1) << "the node stays";
    // All three must be back: the two gray pearls the removal asks for may not be lost when the
    // refund fails.
    EXPECT_EQ(Count("gray_pearl"), 3) << "the gray pearls are given back";
    EXPECT_EQ(Count("black_pearl"), 0);
    EXPECT_EQ(P().stats.itemClass[SkillNode::TYPE_SWORD_CLASS], 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // A refused removal still closes the confirm and returns to the tree.
    Ticks(30);
    EXPECT_EQ(M().curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    // Every pickup slot is full at this point; without this the shared manager would hand the
    // potions to whatever runs next.
    MapMgr::pickupMgr.Clear();
}

TEST_F(StatueWorld, CursorMovesByTheDirectionWindow) {
    // Replaces the sample tree with a small hand-made one, whose distances and angles can be
    // checked on paper. TearDown resets the tree again.
    SkillTree::Reset();
    // An image of -1 hides a node. Node 4 uses it: at 100 straight to the right it would score 100
    // and beat both others if it were considered.
    auto node = [](float x, float y, int img = 1) {
        SkillNode n(SkillNode::TYPE_STR, 1, img);
        n.loc = Vector2{x, y};
        return n;
    };
    // From the centre (0): right lies node 1 (near, 0.6 rad off) and node 2
    // (far, straight); up lies node 3; node 4 is hidden.
    SkillTree::nodes = {node(0, 0), node(200, -136), node(600, 0), node(0, -300), node(100, 0, -1)};
    // Scores: node 1 |0.597| x 400 + 242 = 481; node 2 0 + 600 = 600.
    EXPECT_EQ(MenuSkillTree::FindNeighbour(0, 1, 0), 1);
    // The direction's Y points up while a node's Y grows downwards, so (0, 1) finds the node at y
    // = -300.
    EXPECT_EQ(MenuSkillTree::FindNeighbour(0, 0, 1), 3);
    // With no candidate in the window the starting node itself is returned, so the cursor stays
    // put.
    EXPECT_EQ(MenuSkillTree::FindNeighbour(0, -1, 0), 0) << "nothing to the left";
    EXPECT_EQ(MenuSkillTree::FindNeighbour(0, 0, -1), 0) << "nothing below";
    // Node 1 is about 0.33 rad off and 422 away, roughly 131 + 422 = 554, against 600 for node 0.
    // The hidden node 4 would have won with 500.
    EXPECT_EQ(MenuSkillTree::FindNeighbour(2, -1, 0), 1) << "from the far right, back left";
}

TEST_F(StatueWorld, TheOathMakesOtherCreedsApostate) {
    // Level 0 is what puts the oath in the menu; at SetUp's level 1 Choose would find no such
    // entry.
    P().creedLevel[3] = 0;
    // Two rival creeds at different levels, to show that both drop to -1 and not just by one step.
    P().creedLevel[1] = 2;
    P().creedLevel[5] = 1;
    Rest();
    Choose(IconMain::ACTION_OATH);
    ASSERT_EQ(M().curLev, DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE);
    auto* oath = L<JoinCreedYouSure>(DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE);
    EXPECT_FALSE(oath->lines.empty());
    Tick(ACCEPT);
    EXPECT_EQ(P().creedLevel[1], -1);
    EXPECT_EQ(P().creedLevel[5], -1);
    EXPECT_EQ(P().creedLevel[3], 1);
    EXPECT_EQ(Count("icon_three"), 1) << "the idol of the Three";
    auto* menu = L<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
    EXPECT_FALSE(menu->longMenu) << "the menu is rebuilt for a member";
    // A second oath (after leaving) gives no second idol.
    P().creedLevel[3] = 0;
    // Join is called directly, past the menu, and the idol already held is what the count of 1
    // refers to.
    oath->Join(&P());
    EXPECT_EQ(Count("icon_three"), 1);
}

TEST_F(StatueWorld, PriestServicesCostOrul) {
    const int back = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;
    auto* cleanse = L<CleanseCorruption>(DialogMenuMgr::LEVEL_CLEANSE_CORRUPTION);
    P().corruption = 7;
    cleanse->Init(&P(), back);
    EXPECT_EQ(cleanse->cost, 70);
    // Select is called without frames in between, so the transition is cleared here; this also
    // makes the later check that no transition started meaningful.
    cleanse->mgr->transMode = DialogMenuMgr::TRANS_NONE;
    // One short of the price of 70. The second try with 100 goes through and leaves 100 - 70 = 30.
    P().orul = 69;
    cleanse->Select(&P());
    EXPECT_EQ(P().corruption, 7) << "too little orul changes nothing";
    EXPECT_EQ(M().transMode, DialogMenuMgr::TRANS_NONE);
    P().orul = 100;
    cleanse->Select(&P());
    EXPECT_EQ(P().corruption, 0);
    EXPECT_EQ(P().orul, 30);
    M().Reset();
    cleanse->Init(&P(), back);
    EXPECT_EQ(cleanse->item.size(), 1u) << "not corrupt: OK alone";

    auto* forgive = L<ForgiveSin>(DialogMenuMgr::LEVEL_FORGIVE_SIN);
    P().creedLevel[2] = -1;
    P().creedLevel[4] = -1;
    P().creedStanding[4] = -5;
    forgive->Init(&P(), back);
    EXPECT_EQ(forgive->cost, 12000);
    // Holding exactly the price is enough, and one payment clears both creeds at -1 together with
    // the negative standing.
    P().orul = 12000;
    forgive->Select(&P());
    EXPECT_EQ(P().orul, 0);
    EXPECT_EQ(P().creedLevel[2], 0);
    EXPECT_EQ(P().creedLevel[4], 0);
    EXPECT_EQ(P().creedStanding[4], 0);
    EXPECT_EQ(P().creedLevel[3], 1) << "a member stays a member";

    // The priest's store keywords open the two screens.
    M().Reset();
    NPCStore::DoStore(&P(), {"cleanse", "returnlevel ask"});
    // No frame runs after DoStore, so the screen shows up as the transition's target, not yet as
    // curLev.
    EXPECT_EQ(M().transLevel, DialogMenuMgr::LEVEL_CLEANSE_CORRUPTION);
    M().Reset();
    NPCStore::DoStore(&P(), {"forgivesin"});
    EXPECT_EQ(M().transLevel, DialogMenuMgr::LEVEL_FORGIVE_SIN);
}

TEST_F(StatueWorld, AnOfferingTheAldreneCannotTakeKeepsTheStatuette) {
    // The count is taken before the gift, so the checks hold whatever the player already carries.
    int sellswords = Count("statue_sellsword");
    Give("statue_sellsword", 2);
    auto* offer = L<IconOffer>(DialogMenuMgr::LEVEL_ICON_OFFER);
    offer->mgr->transMode = DialogMenuMgr::TRANS_NONE;
    offer->Init(DialogMenuMgr::LEVEL_ICON_MAIN, &P());
    // Two statuettes of one kind make a single entry in the list. The first offering uses one up,
    // and the other is there for the refusal.
    ASSERT_EQ(offer->lootDef.size(), 1u);
    EXPECT_TRUE(offer->Offer(&P()));
    EXPECT_EQ(Count("statue_sellsword"), sellswords + 1);
    bool housed = false;
    for (int m : A().merchant) housed = housed || m == Aldrene::MERCHANT_SELLSWORD;
    EXPECT_TRUE(housed);
    EXPECT_FALSE(offer->Offer(&P())) << "a sellsword already lives here";
    EXPECT_EQ(Count("statue_sellsword"), sellswords + 1);
    EXPECT_TRUE(HUD::IsDialogActive(P().ID));
}
