/*
 * Checks the rules of character actions: stamina, damage, drops, death, bosses, item and torch
 * keys, use prompts, spawning and warps. A test builds a simulated world from rows of map
 * characters, adds the characters it needs and writes their fields directly to reach the wanted
 * state. It then calls a single update method, or runs whole frames, and compares the fields that
 * result. References to characters are held while others are added, so the character storage must
 * keep its elements in place. Player data outlives a harness, so tests set or clear the values
 * they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "world/character/CharCols.h"
#include "world/game/CamMgr.h"
#include "world/player/InvLoot.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// Eight columns of 64 by 32 units with three open rows; the floor's top is at Y 96, which is where
// a falling character comes to rest.
const std::vector<std::string> ROOM = {"........", "........", "........", "########"};

// The cases pin the limits: 10 - 40 gives -30, -30 - 40 stops at -40, and -50 is already below
// that limit and stays. A value above the maximum is first cut to it, so max + 50 ends at max -
// 40.
TEST(ActionsTest, StaminaBurnsDownToMinusTheCostAndHoldsRegeneration) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& c = h.Hero();
    const float max = c.update.MaxStamina();
    struct Case {
        float before, cost, after;
    } cases[] = {{max, 40, max - 40}, {10, 40, -30}, {-30, 40, -40}, {-50, 40, -50}, {max + 50, 40, max - 40}};
    for (const Case& tc : cases) {
        // Every burn adds to spCapDmg, here 40 x 0.0025 = 0.1. Clearing it keeps the cases
        // independent and the maximum read before the loop valid.
        c.spCapDmg = 0;
        c.stamina = tc.before;
        c.update.BurnStamina(tc.cost, 1);
        EXPECT_FLOAT_EQ(c.stamina, tc.after) << tc.before;
        EXPECT_FLOAT_EQ(c.staminaHold, 1);
        // Players tire: a quarter of a percent of the cost lowers the maximum.
        EXPECT_FLOAT_EQ(c.spCapDmg, tc.cost * 0.0025f);
    }
}

TEST(ActionsTest, StaminaRegeneratesOnlyInCalmAnimationsAfterTheHold) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& c = h.Hero();
    c.anim.animName = "idle";
    c.stamina = 0;
    // With any hold left, regeneration would wait and the first update could not give the full 18.
    c.staminaHold = 0;
    c.update.Update(0.1f);
    EXPECT_NEAR(c.stamina, 18, 0.01);   // 80 x 1.5 x 1.5 per second for an unburdened player
    // Blocking slows regeneration without stopping it: 3.375 in a tenth of a second, against 18
    // unblocked, is 3/16 of the rate.
    c.keys.keyBlock = true;
    c.update.Update(0.1f);
    EXPECT_NEAR(c.stamina, 18 + 3.375f, 0.01);
    c.keys.keyBlock = false;
    // An attack animation renews the hold during the update, so rest has to start over once the
    // attack ends.
    c.anim.animName = "attack";
    c.update.Update(0.1f);
    EXPECT_GE(c.staminaHold, CharUpdate::STAMINA_REST_HOLD);
}

TEST(ActionsTest, AVictimHeldInAnExecutionKeepsOneHitPoint) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(4, 3))];
    // The link to the executioner alone keeps the victim alive; with -1 the same 500 points take
    // it below zero.
    m.grabbedByExe = h.heroIdx;
    m.update.ReduceHealth(500);
    EXPECT_FLOAT_EQ(m.hp, 1);
    m.grabbedByExe = -1;
    m.update.ReduceHealth(500);
    EXPECT_LT(m.hp, 0);
}

TEST(ActionsTest, PlayersTakeWoundsFromDamage) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& c = h.Hero();
    // Besides the 20 points lost, a tenth of the hit, 2, is added to hpCapDmg.
    c.update.Damage(c.loc, 20, 0);
    EXPECT_FLOAT_EQ(c.hp, 80);
    EXPECT_FLOAT_EQ(c.hpCapDmg, 2);
    EXPECT_FLOAT_EQ(c.update.showHP, 1);
    EXPECT_FLOAT_EQ(c.update.hitP, 3);
}

TEST(ActionsTest, GoldPiecesAreNeverDividedByZeroAndBossesThrowTen) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(4, 3))];
    // The piece count is random, so 59 seeds are tried; sawNone proves that the zero case really
    // came up among them.
    bool sawNone = false;
    for (uint64_t seed = 1; seed < 60; seed++) {
        Rand::Seed(seed);
        int n = m.update.DropGold();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 3);
        sawNone |= n == 0;
    }
    EXPECT_TRUE(sawNone);
    m.boss = true;
    EXPECT_EQ(m.update.DropGold(), 10);
    EXPECT_EQ(h.Hero().update.DropGold(), 0);   // players carry no gold drop
}

TEST(ActionsTest, DropsCarryStuckArrowsAndBoltsOnlyWhenThereAreAny) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(4, 3))];
    auto has = [](const std::vector<std::string>& l, const std::string& s) {
        return std::find(l.begin(), l.end(), s) != l.end();
    };
    std::vector<std::string> none = m.update.TryDrop(-1);
    // Matching the prefix catches arrows and bolts of any number, not just the entries looked for
    // below.
    EXPECT_FALSE(std::any_of(none.begin(), none.end(), [](const std::string& s) {
        return s.rfind("arrow/", 0) == 0 || s.rfind("bolt/", 0) == 0;
    }));
    // Five arrows stuck in the body come back as an entry for three, listed along with the
    // monster's own drops.
    m.arrowHitCount = 5;
    m.drops = {"ember"};
    std::vector<std::string> some = m.update.TryDrop(-1);
    EXPECT_TRUE(has(some, "arrow/3"));
    EXPECT_TRUE(has(some, "ember"));
    EXPECT_FALSE(has(some, "bolt/1"));
    // The arrows and the ember are still set here, so the empty list comes from the boss flag
    // alone.
    m.boss = true;
    EXPECT_TRUE(m.update.TryDrop(-1).empty());
}

TEST(ActionsTest, ADeadPlayersOrulGoesToALivingPlacedKillerElseToTheLastSafeFooting) {
    struct Case {
        const char* name;
        bool placed, alive;
        bool toKiller;
    } cases[] = {{"placed and alive", true, true, true},
                 {"not placed", false, true, false},
                 {"placed but dead", true, false, false}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        SimHarness h(ROOM, SimWorld::Feet(1, 3));
        Character& c = h.Hero();
        Character& killer = CharMgr::character[h.Add("soldier", SimWorld::Feet(5, 3))];
        // A killer whose origVec was never set counts as not placed, and then the orul goes to the
        // last safe footing.
        if (tc.placed) killer.origVec = {500, 700};
        if (!tc.alive) killer.hp = 0;
        c.update.lastSafeGroundedLoc = {111, 96};
        c.lastHitBy = killer.ID;
        // Set anew for each case, because the previous death has already taken from the same
        // player record.
        h.ThePlayer().orul = 500;
        h.ThePlayer().gold = 95;
        c.anim.animName = "idle";
        c.hp = 0;
        c.update.UpdateDeath();
        ASSERT_FLOAT_EQ(c.dyingFrame, 1);
        // The losses are applied during dying, not in UpdateDeath. The loop stops once the timer
        // reaches 1.8, and the limit of 60 frames ends it if the timer stalls.
        for (int i = 0; i < 60 && c.dyingFrame < 1.8f; i++) c.update.UpdateDying(SimHarness::FRAME);
        EXPECT_EQ(h.ThePlayer().orul, 0);
        EXPECT_EQ(h.ThePlayer().orulTiedUp, 500);
        // Gold falls by 9 from 95, about a tenth, while the whole 500 orul is tied up.
        EXPECT_EQ(h.ThePlayer().gold, 86);
        EXPECT_EQ(h.ThePlayer().orulOwnerVec, tc.toKiller ? Vector2(500, 700) : Vector2(111, 96));
    }
}

TEST(ActionsTest, ADormantMonsterWaitsInTheAirUntilItIsAggroed) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", {5 * 64 + 32, 10})];
    m.state = Character::STATE_AIR;
    m.team = h.Hero().team;   // a friend, so its aggro scan leaves it dormant
    // Thirty frames in the air state would make an active monster fall; this one must not move at
    // all.
    h.Run(30);
    EXPECT_FLOAT_EQ(m.loc.Y, 10);
    m.aggrod = true;
    h.Run(60);
    EXPECT_FLOAT_EQ(m.loc.Y, 96);
    EXPECT_EQ(m.state, Character::STATE_GROUND);
}

TEST(ActionsTest, AWadingPlayerIsSlowedAndPoisoned) {
    SimHarness h({"................", "................", "....~~~~~~~~~~~~", "....~~~~~~~~~~~~", "################"},
                 SimWorld::Feet(1, 4));
    // The pool begins at column 4, X 256. Passing X 320 shows that the hero waded a full column
    // into it and was not stopped at its edge.
    auto rec = h.Run(90, {{0, 90, RUN_RIGHT}});
    EXPECT_LE(std::fabs(rec.back().traj.X), CharUpdate::WADE_SPEED + 0.01f);
    EXPECT_GT(rec.back().loc.X, 5 * 64);
    EXPECT_TRUE(h.Hero().buffs.HasBuff(CharBuffs::CHAR_DEBUFF_POISON));
}

TEST(ActionsTest, AMonsterKilledInTheAirStartsDyingOnlyWhenItLands) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", {4 * 64 + 32, 20})];
    m.aggrod = true;
    m.state = Character::STATE_AIR;
    m.hp = 0;
    // UpdateDeath is called directly, so no movement step runs and the test alone decides when the
    // monster lands.
    m.update.UpdateDeath();
    EXPECT_FLOAT_EQ(m.dyingFrame, 0);
    m.state = Character::STATE_GROUND;
    m.update.UpdateDeath();
    EXPECT_FLOAT_EQ(m.dyingFrame, 1);
    // The body is removed after five seconds.
    for (int i = 0; i < 300 && m.exists; i++) m.update.UpdateDying(SimHarness::FRAME);
    EXPECT_FALSE(m.exists);
}

TEST(ActionsTest, ABossWithLivingPartsSharesTheirHealthAndFallsBelowHalfWithoutThem) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& boss = CharMgr::character[h.Add("soldier", SimWorld::Feet(3, 3))];
    Character& part = CharMgr::character[h.Add("soldier", SimWorld::Feet(5, 3))];
    boss.boss = true;
    boss.aggrod = part.aggrod = true;
    // The count stays at 1 after the part is gone, so the second result depends on the part's
    // exists field.
    boss.bossChildCount = 1;
    part.bossParentIdx = boss.ID;
    const float maxHp = boss.stats.GetMaxHealth();
    part.hp = 10;
    boss.update.Update(SimHarness::FRAME);
    // The boss's health is worked out from its parts in the update: half the maximum plus the
    // part's 10. Without a living part it becomes half the maximum less 1.
    EXPECT_FLOAT_EQ(boss.hp, maxHp / 2 + 10);
    part.exists = false;
    boss.update.Update(SimHarness::FRAME);
    EXPECT_FLOAT_EQ(boss.hp, maxHp / 2 - 1);
}

TEST(ActionsTest, AFlaggedMonsterThatIsRemovedSetsTheFlagForTheMainPlayer) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(4, 3))];
    m.flag = "yard_guard";
    // KillMe hands over the flag itself; neither health nor the dying timer is touched first.
    m.update.KillMe();
    EXPECT_FALSE(m.exists);
    EXPECT_TRUE(h.ThePlayer().HasFlag("yard_guard"));
}

TEST(ActionsTest, TheItemKeyUsesTheFirstFilledQuickSlotFromTheSelection) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Player& p = h.ThePlayer();
    CharEquipment* e = p.GetEquipment();
    ASSERT_NE(e, nullptr);
    // Both quick rows are emptied so that the potion in slot 4 is the only thing the search can
    // find.
    for (auto& slot : e->consumable) slot.Clear();
    for (auto& slot : e->incantation) slot.Clear();
    const int inv = p.AddInvItem("potion");
    ASSERT_GE(inv, 0);
    const InvLoot& item = *p.playerInv.inventory[size_t(inv)];
    e->consumable[4] = {item.catalogIdx, item.category, inv};
    // The search starts at slot 1, passes the empty slots 2 and 3, and moves the selection to 4
    // where it finds the potion.
    e->selConsumable = 1;
    e->useConsumable = -1;
    h.Hero().update.StartUseItem();
    EXPECT_EQ(e->selConsumable, 4);
    EXPECT_EQ(e->useConsumable, 4);
    EXPECT_EQ(e->useUseRow, CharEquipment::SELECTED_USE_CONSUMABLE);
    // An empty stack is not used.
    p.playerInv.inventory[size_t(inv)]->count = 0;
    // Without this reset the 4 from the first use would remain and hide whether the second call
    // did anything.
    e->useConsumable = -1;
    h.Hero().update.StartUseItem();
    EXPECT_EQ(e->useConsumable, -1);
}

// A hero with a sword and a buckler in loadout 0 and a torch in the pack.
struct TorchHero {
    // The harness must stay the first member: the references below are bound into it, and members
    // are initialised in the order they are declared.
    SimHarness h{ROOM, SimWorld::Feet(1, 3)};
    Player& p = h.ThePlayer();
    Character& c = h.Hero();
    CharEquipment& e = c.equipment;
    // The buckler's inventory index; the tests compare offhandTorchCatalogIdx with it, so that
    // field holds an inventory index too.
    int shield = -1;
    TorchHero() {
        p.playerInv.Reset();   // the player record outlives a harness
        c.draw.charDrawCosmetics.c = &c;   // set by every draw
        e.loadoutIdx = 0;
        e.loadout[0][0].SetFromInventory(p.AddInvItem("sword"), &c);
        shield = p.AddInvItem("buckler");
        e.loadout[0][1].SetFromInventory(shield, &c);
        e.twoHanded[0] = false;
        // This is the torch to hold, not its fuel; the key also needs a torch_item in the pack.
        p.AddInvItem("torch");
        c.anim.SetAnimation("idle");
    }
    // One call is one press: the key is down for a single action check and released, so the next
    // call counts as a new press.
    void PressTorch() {
        c.keys.keyDpadDown = true;
        c.update.CheckAttack();
        c.keys.keyDpadDown = false;
    }
};

TEST(ActionsTest, TheTorchKeyTakesOutATorchAndPutsItAwayForTheRememberedItem) {
    TorchHero t;
    // Without a torch to burn the key does nothing.
    t.PressTorch();
    EXPECT_FALSE(t.c.update.HoldsTorch());
    t.p.AddInvItem("torch_item");
    t.PressTorch();
    ASSERT_TRUE(t.c.update.HoldsTorch());
    EXPECT_EQ(t.c.update.offhandTorchCatalogIdx, t.shield);
    EXPECT_EQ(t.c.anim.animName, "torch");
    EXPECT_FALSE(t.e.twoHanded[0]);
    // The buckler it replaced still shows (on the back).
    const LootDef* shown = t.c.draw.charDrawCosmetics.ShownShield();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "buckler");
    // Pressed again: the torch goes and the buckler comes back.
    t.PressTorch();
    EXPECT_FALSE(t.c.update.HoldsTorch());
    ASSERT_NE(t.e.GetShield(), nullptr);
    EXPECT_EQ(t.e.GetShield()->name, "buckler");
    // Back at -1, no item is remembered, so the next press starts afresh.
    EXPECT_EQ(t.c.update.offhandTorchCatalogIdx, -1);
    // From an empty hand, putting the torch away leaves both hands on the weapon.
    t.e.loadout[0][1].Clear();
    t.PressTorch();
    ASSERT_TRUE(t.c.update.HoldsTorch());
    EXPECT_EQ(t.c.update.offhandTorchCatalogIdx, -1);
    t.PressTorch();
    EXPECT_EQ(t.e.loadout[0][1].catalogIdx, -1);
    EXPECT_TRUE(t.e.twoHanded[0]);
}

TEST(ActionsTest, ABurningTorchUsesUpItsFuelAndIsPutAwayWhenNoneIsLeft) {
    TorchHero t;
    const int fuel = t.p.AddInvItem("torch_item");
    t.p.AddInvItem("torch_item");
    InvLoot& stack = *t.p.playerInv.inventory[size_t(fuel)];
    // Adding the same item twice fills one stack, with a single durability that belongs to the
    // torch now burning.
    ASSERT_EQ(stack.count, 2);
    const float full = stack.durability;
    ASSERT_GT(full, 1);
    t.PressTorch();
    ASSERT_TRUE(t.c.update.HoldsTorch());
    t.c.update.BurnTorch(full / 2);
    EXPECT_EQ(stack.count, 2);
    EXPECT_FLOAT_EQ(stack.durability, full / 2);
    // The first torch burns out; the second starts whole.
    t.c.update.BurnTorch(full / 2 + 0.1f);
    EXPECT_EQ(stack.count, 1);
    EXPECT_FLOAT_EQ(stack.durability, full);
    // This empties the inventory slot that the stack reference points into, so the reference is
    // not read again.
    t.c.update.BurnTorch(full + 0.1f);
    EXPECT_FALSE(t.p.playerInv.inventory[size_t(fuel)].has_value());
    EXPECT_FALSE(t.c.update.HasTorch());
    // With no fuel left the next action check puts the torch away.
    t.c.update.CheckAttack();
    EXPECT_FALSE(t.c.update.HoldsTorch());
    EXPECT_EQ(t.e.GetShield()->name, "buckler");
}

// What the character in front of the hero offers, by its kind, pose, side and facing.
TEST(ActionsTest, TheUseKeyReachesOnlyWhatStandsInFrontFacingTheRightWay) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& hero = h.Hero();
    hero.face = Character::FACE_RIGHT;
    Player& p = h.ThePlayer();
    hero.equipment.loadoutIdx = 0;
    hero.equipment.loadout[0][0].SetFromInventory(p.AddInvItem("sword"), &hero);
    struct Case {
        const char* kind;
        int col, face;
        const char* anim;
        bool canStomp;
        int expected;
    } cases[] = {
        {"chest", 2, Character::FACE_RIGHT, "chest", false, PlayerPrompts::PROMPT_TYPE_CHEST},
        {"chest", 2, Character::FACE_LEFT, "chest", false, -1},   // its back is turned
        {"chest", 2, Character::FACE_RIGHT, "opened", false, -1},
        {"chest", 4, Character::FACE_RIGHT, "chest", false, -1},  // out of reach
        {"soldier", 2, Character::FACE_LEFT, "stagger", false, PlayerPrompts::PROMPT_TYPE_EXE},
        {"soldier", 2, Character::FACE_LEFT, "stagger", true, PlayerPrompts::PROMPT_TYPE_STOMP},
        {"soldier", 2, Character::FACE_LEFT, "idle", false, -1},
    };
    // The hero stays in column 1 facing right, so column 2 is one tile ahead and column 4 is three
    // tiles ahead.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.anim + " col " + std::to_string(k.col));
        const int idx = h.Add(k.kind, SimWorld::Feet(k.col, 3), k.face);
        Character& t = CharMgr::character[size_t(idx)];
        t.anim.animName = k.anim;
        t.update.canStomp = k.canStomp;
        // X holds the kind of prompt, or -1 for none, and Y the index of the character offering
        // it, which is checked only when there is a prompt.
        const Point it = p.prompts.GetCharacterInteraction();
        EXPECT_EQ(it.X, k.expected);
        if (k.expected >= 0) { EXPECT_EQ(it.Y, idx); }
        // Used: a chest is held by the hero, a foe is linked for its execution.
        hero.grabbing = hero.grabbingExe = -1;
        CharCols::CheckInteraction(hero);
        if (k.expected == PlayerPrompts::PROMPT_TYPE_CHEST) { EXPECT_EQ(hero.grabbing, t.ID); }
        if (k.expected == PlayerPrompts::PROMPT_TYPE_EXE || k.expected == PlayerPrompts::PROMPT_TYPE_STOMP) {
            EXPECT_EQ(hero.grabbingExe, t.ID);
            EXPECT_EQ(t.grabbedByExe, hero.ID);
        }
        if (k.expected < 0) { EXPECT_EQ(hero.grabbing, -1); }
        // The target is removed so that the next case has just one character to find.
        t.exists = false;
        t.grabbedBy = t.grabbedByExe = -1;
    }
}

TEST(ActionsTest, FacingTheShipsCaptainCountsAsAUsePress) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    Character& hero = h.Hero();
    hero.face = Character::FACE_RIGHT;
    Character& npc = CharMgr::character[size_t(h.Add("soldier", SimWorld::Feet(2, 3)))];
    // CheckAttack itself sets the use key, but only for the captain's own index and only while he
    // is not ethereal.
    for (auto [npcIdx, ethereal, used] : {std::tuple{CharUpdate::SHIP_CAPTAIN_NPC, false, true},
                                          std::tuple{CharUpdate::SHIP_CAPTAIN_NPC, true, false},
                                          std::tuple{CharUpdate::SHIP_CAPTAIN_NPC - 1, false, false}}) {
        npc.npcIdx = npcIdx;
        npc.ethereal = ethereal;
        hero.keys.keyUse = false;
        hero.update.CheckAttack();
        EXPECT_EQ(hero.keys.keyUse, used) << npcIdx << " " << ethereal;
    }
    hero.face = Character::FACE_LEFT;   // turned away he is not spoken to
    npc.npcIdx = CharUpdate::SHIP_CAPTAIN_NPC;
    npc.ethereal = false;
    hero.keys.keyUse = false;
    hero.update.CheckAttack();
    EXPECT_FALSE(hero.keys.keyUse);
}

TEST(ActionsTest, AMonsterSpawnsInOnlyInViewAndWaitsWhileFourEnemiesShow) {
    SimHarness h(ROOM, SimWorld::Feet(1, 3));
    CamMgr& cam = h.ThePlayer().camMgr;
    cam.tL = {5000, 5000};   // looking elsewhere
    cam.bR = {6000, 6000};
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(4, 3))];
    m.spawnin = 3;
    m.aggrod = true;   // a dormant monster does not even count down
    // Five seconds of frames pass, more than the whole countdown of 3, so an unchanged value means
    // that the view holds it.
    for (int i = 0; i < 300; i++) m.update.Update(SimHarness::FRAME);
    EXPECT_FLOAT_EQ(m.spawnin, 3);
    cam.tL = {-1000, -1000};
    cam.bR = {2000, 1000};
    // 125 frames are a little over two seconds, enough to bring 3 down to 1 with a small margin.
    for (int i = 0; i < 125; i++) m.update.Update(SimHarness::FRAME);
    EXPECT_LE(m.spawnin, 1);
    // With four enemies already in view it waits another 1.5 to 3 s.
    for (int i = 0; i < 4; i++) h.Add("soldier", SimWorld::Feet(2 + i, 3));
    Character& n = CharMgr::character[h.Add("soldier", SimWorld::Feet(6, 3))];
    // One frame takes the countdown past 1, the point where the crowd is checked. The expected 2.5
    // to 4 is 1 plus the added wait.
    n.spawnin = 1.01f;
    n.aggrod = true;
    n.update.Update(SimHarness::FRAME);
    EXPECT_GE(n.spawnin, 2.5f);
    EXPECT_LE(n.spawnin, 4.f);
}

}  // namespace

// A caster standing in a boss arena warps only to floor inside it, even when
// its target stands at the arena's edge and half the floor around the target
// lies outside; out of any arena that floor is open to it. The same spots
// place the rune raised under the warp.
TEST(ActionsTest, AWarpFromInsideABossArenaLandsInsideIt) {
    // The room is 60 columns wide with solid ground from row 30 down, so there is floor on both
    // sides of the target.
    std::vector<std::string> rows(40, std::string(60, '.'));
    for (int y = 30; y < 40; y++) rows[size_t(y)] = std::string(60, '#');
    SimHarness h(rows, SimWorld::Feet(20, 30));
    Character& caster = CharMgr::character[h.Add("sorceror", SimWorld::Feet(26, 30))];
    caster.charAI.targetIdx = h.heroIdx;
    TriggerMgr& tm = MapMgr::map->triggerMgr;
    Arena& arena = tm.arena[0];
    arena.loc = SimWorld::Feet(28, 25);   // x from column 20 (the target's) to column 36
    // These are half extents: 8 columns to each side of column 28 and 8 rows above and below row
    // 25, which takes in the floor at row 30.
    arena.srcScale = {64 * 8, 32 * 8};
    for (int arenas : {1, 0}) {
        SCOPED_TRACE(arenas ? "in an arena" : "out of any arena");
        // With a count of 0 the arena is ignored by the warp, but its box remains and can still
        // tell inside from outside.
        tm.totalArenas = arenas;
        int found = 0, outside = 0;
        for (int i = 0; i < 200; i++) {
            const Vector2 v = caster.update.GetWarpVec(false);
            // Two negative coordinates mean that no spot was found, so the try is not counted.
            if (v.X < 0 && v.Y < 0) continue;
            found++;
            outside += !arena.Contains(v);
        }
        // Enough warps must succeed, or finding none outside the arena would prove nothing.
        EXPECT_GT(found, 150);
        if (arenas) EXPECT_EQ(outside, 0);
        else EXPECT_GT(outside, 40);
    }
    tm.totalArenas = 0;
}
