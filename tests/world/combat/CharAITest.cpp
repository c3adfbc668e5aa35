/*
 * Tests how a monster's mind (CharAI) notices a foe, chooses an attack and turns that attack into
 * key presses or a hover target. A typical test builds a SimHarness on a small map, places the
 * hero and a monster by cell, writes the mind's fields by hand and then runs one Update, or calls
 * PickNewAttack or FindNewTarg directly, so that a single decision can be checked. The
 * CharAISimTest cases run the whole simulation frame by frame instead. The monster catalog, the
 * particles and the attack tallies are static and outlive a test, so overrides undo themselves on
 * destruction and the other two are cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/combat/CharAI.h"
#include "content/LootCatalog.h"
#include "world/player/InvLoot.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

// An open field 60 cells wide and 60 rows tall with a floor on row 50, and a
// wall column at x = 40 from row 20 down to the floor.
std::vector<std::string> Field() {
    // Indexed as rows[y][x] with row 0 at the top; '.' is open and '#' is solid.
    std::vector<std::string> rows(60, std::string(60, '.'));
    for (int y = 50; y < 60; y++) rows[y] = std::string(60, '#');
    for (int y = 20; y < 50; y++) rows[y][40] = '#';
    return rows;
}
constexpr int FLOOR = 50;

// Sets a catalog kind's AI family for one test and puts it back afterwards.
struct FamilyOverride {
    // A reference into the shared catalog, not a copy, so a change here reaches whatever reads
    // this entry. It must stay declared before saved: members are initialised in declaration
    // order, and saved reads through it.
    MonsterDef& def;
    int saved;
    FamilyOverride(const std::string& kind, int ai)
        : def(Catalogs::monsterCatalog->catalog[Catalogs::monsterCatalog->GetIdxFromString(kind)]), saved(def.ai) {
        def.ai = ai;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT,
    // which returns from the test body.
    ~FamilyOverride() { def.ai = saved; }
};

// Runs the mind once with its aggro scan due.
bool ScanAggroes(Character& m) {
    // Cleared first, so that a true result comes from this scan and not from an earlier case.
    m.aggrod = false;
    m.charAI.aggroCheckFrame = 0;
    m.charAI.Update(SimHarness::FRAME);
    return m.aggrod;
}

}   // namespace

TEST(CharAITest, AggroScanBoxLadderAndBlob) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    Character& hero = h.Hero();
    hero.loc = SimWorld::Feet(20, 30);   // in the open air, so the floor blocks no view
    int mi = h.Add("soldier", hero.loc);
    Character& m = CharMgr::character[mi];

    // The box is strict and measured on each axis by itself: 499 px off on both axes at once is
    // still noticed, while 500 px on one axis is not, even with 0 on the other.
    struct Case {
        Vector2 offset;
        bool aggro;
    } cases[] = {{{499, -499}, true}, {{-499, 499}, true}, {{500, 0}, false}, {{0, -500}, false}};
    for (const Case& k : cases) {
        m.loc = hero.loc - k.offset;   // the hero sits at +offset from the monster
        EXPECT_EQ(ScanAggroes(m), k.aggro) << k.offset.X << "," << k.offset.Y;
    }

    m.loc = hero.loc - Vector2(200, 0);
    // The name is written straight into the animation, as the scan is expected to go by it. It is
    // put back to "idle" below, or the blob cases would fail because of the ladder.
    hero.anim.animName = "ladder";
    EXPECT_FALSE(ScanAggroes(m)) << "a climber is not noticed";
    hero.anim.animName = "idle";

    // From here to the end of the test the soldier counts as a blob, which looks only in a shaft
    // beneath itself.
    FamilyOverride blob("soldier", MonsterDef::AI_BLOB);
    // The hero must be more than 100 and less than 1000 px below, and less than 50 px to the side.
    // So (49, 999) is just inside, while 100, 1000 and a side offset of 50 each fall just outside,
    // and a hero above is ignored.
    struct BlobCase {
        Vector2 heroBelow;
        bool aggro;
    } blobCases[] = {{{0, 101}, true}, {{49, 999}, true}, {{0, 100}, false}, {{0, 1000}, false},
                     {{50, 400}, false}, {{0, -300}, false}};
    for (const BlobCase& k : blobCases) {
        m.loc = hero.loc - k.heroBelow;
        // Each case starts asleep again, so that a blob roused by one case does not carry its
        // animation into the next.
        m.anim.SetAnimation("sleep");
        EXPECT_EQ(ScanAggroes(m), k.aggro) << k.heroBelow.X << "," << k.heroBelow.Y;
    }
    // 2000 px is beyond the shaft, so this scan finds nothing and the timer read below is the one
    // set after a miss.
    m.loc = hero.loc - Vector2(0, 2000);
    ScanAggroes(m);
    EXPECT_FLOAT_EQ(m.charAI.aggroCheckFrame, 0.1f) << "a blob with nothing below looks again soon";
}

TEST(CharAITest, LineOfSight) {
    SimWorld w(Field());
    Map& map = *w.map;
    // Columns 45 and up become another area kind while their cells keep their contents, so the
    // last check of this test can tell an area boundary from a wall.
    for (int y = 0; y < 60; y++)
        for (int x = 45; x < 60; x++) map.At(x, y).layer = Map::LAYER_DUNGEON;
    const Vector2 open = SimWorld::Feet(10, 30);
    EXPECT_TRUE(CharAI::CheckLineOfSight(open, open + Vector2(20, 0)));
    // A long slanted line, 600 px across and 300 px up, that stays in open cells left of the wall.
    EXPECT_TRUE(CharAI::CheckLineOfSight(open, open + Vector2(600, -300)));
    // The wall column at x = 40 stands between these, one above the other's feet.
    const Vector2 left = SimWorld::Feet(39, 45), right = SimWorld::Feet(41, 40);
    EXPECT_FALSE(CharAI::CheckLineOfSight(left, right));
    // A point beside a solid cell, 20 px away, still sees it (nothing is tested).
    EXPECT_TRUE(CharAI::CheckLineOfSight(SimWorld::Feet(39, 30), SimWorld::Feet(39, 30) + Vector2(20, 0)));
    // Another area kind never sees across, even in the open.
    EXPECT_FALSE(CharAI::CheckLineOfSight(SimWorld::Feet(44, 10), SimWorld::Feet(46, 10)));
}

TEST(CharAITest, IdleAttackRunsElevenTimesFaster) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(14, FLOOR));
    Character& m = CharMgr::character[mi];
    m.aggrod = true;
    CharAI& ai = m.charAI;
    // The mind is set up as already fighting. The alert and find timers of 100 are far longer than
    // the loop below, so neither can run out and change the job or the target while the idle timer
    // is measured.
    ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
    ai.alertFrame = 100;
    ai.job = CharAI::JOB_ATTACK;
    ai.targetIdx = h.heroIdx;
    ai.attackType = CharAI::ATTACK_IDLE;
    ai.attackFrame = 20;
    ai.findFrame = 100;
    int frames = 0;
    // At normal speed the timer of 20 would need 20 s. Eleven times faster it takes 20 / 11 = 1.82
    // s, about 109 frames. The cap of 600 frames ends the loop after 10 s if the timer runs too
    // slowly, and the check then fails instead of hanging.
    while (ai.attackFrame >= 0 && frames < 600) {
        ai.Update(SimHarness::FRAME);
        frames++;
    }
    // The tolerance of 0.05 s is three frames, which leaves room for the last step past zero and
    // for rounding.
    EXPECT_NEAR(frames / 60.0f, 20.0f / 11.0f, 0.05f);
}

TEST(CharAITest, SoldierNeverFollowsBigDefendWithAnother) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(14, FLOOR));
    Character& m = CharMgr::character[mi];
    const MonsterDef& kind = *m.GetDef();
    // Picks involve chance, so the rule is tried 200 times. The previous attack is written anew in
    // each round because PickNewAttack replaces it, and the follow-up depends on what came before.
    for (int i = 0; i < 200; i++) {
        m.charAI.attackType = CharAI::ATTACK_BIG_DEFEND;
        m.charAI.PickNewAttack(kind, &h.Hero(), h.Hero().loc);
        ASSERT_EQ(m.charAI.attackType, CharAI::ATTACK_SLASH);
        // The slash timer is drawn from 1 up to but not including 3.
        ASSERT_GE(m.charAI.attackFrame, 1);
        ASSERT_LT(m.charAI.attackFrame, 3);
    }
}

TEST(CharAITest, BatDespawnsWhenItsEscapeRunsOut) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int bi = h.Add("bat", SimWorld::Feet(12, 40));
    Character& bat = CharMgr::character[bi];
    bat.state = Character::STATE_HOVER;
    bat.aggrod = true;
    CharAI& ai = bat.charAI;
    ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
    ai.alertFrame = 100;
    ai.job = CharAI::JOB_ATTACK;
    ai.targetIdx = h.heroIdx;
    ai.attackType = CharAI::ATTACK_HOVER_ESCAPE;
    // Slightly more than one frame of 1/60 s: the first Update leaves about 0.003 s and the second
    // takes the timer below zero. That is why two updates follow.
    ai.attackFrame = 0.02f;
    // Far away, so the bat cannot reach its escape point first; it goes because the time is up.
    ai.hoverTarg = bat.loc + Vector2(2000, -500);
    ai.findFrame = 100;
    ai.Update(SimHarness::FRAME);
    ai.Update(SimHarness::FRAME);
    EXPECT_FALSE(bat.exists);
}

TEST(CharAITest, HoveringKindFarFromHomeReturnsButACrowDies) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int bi = h.Add("bat", SimWorld::Feet(12, 40));
    Character& bat = CharMgr::character[bi];
    // The distance from origVec is compared squared, so the limit lies near 3162 px and 3200 is
    // just beyond it.
    bat.origVec = bat.loc + Vector2(3200, 0);   // 3200^2 > 10^7
    bat.aggrod = true;
    CharAI& ai = bat.charAI;
    ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
    ai.alertFrame = 100;
    ai.job = CharAI::JOB_ATTACK;
    ai.targetIdx = h.heroIdx;
    ai.attackType = CharAI::ATTACK_HOVER_LEFT_BAT_BITE;
    ai.attackFrame = 5;
    ai.findFrame = 100;
    ai.Update(SimHarness::FRAME);
    // The bite still had 5 s to run, so the change comes from the distance and not from an expired
    // timer.
    EXPECT_EQ(ai.attackType, CharAI::ATTACK_HOVER_RETURN_TO_ORIG);
    EXPECT_GE(ai.attackFrame, 3);
    EXPECT_LT(ai.attackFrame, 5);

    FamilyOverride crow("bat", MonsterDef::AI_CROW);
    // The first Update replaced the attack with the return flight, so the bite is set again to
    // give the crow the same starting point as the bat.
    ai.attackType = CharAI::ATTACK_HOVER_LEFT_BAT_BITE;
    ai.attackFrame = 5;
    ai.Update(SimHarness::FRAME);
    EXPECT_GE(bat.dyingFrame, 1) << "a crow far from home dies instead";
}

TEST(CharAITest, GroundApproachRunsToReachThenAttacksFacingTheTarget) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(20, FLOOR));
    Character& m = CharMgr::character[mi];
    m.aggrod = true;
    CharAI& ai = m.charAI;
    ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
    ai.alertFrame = 100;
    ai.job = CharAI::JOB_ATTACK;
    ai.targetIdx = h.heroIdx;
    ai.findFrame = 100;
    // Sets the same attack with a fresh timer before each Update, so that the mind acts on the
    // slash and does not pick something else. What differs between the calls is the gap to the
    // hero.
    auto press = [&] {
        ai.attackType = CharAI::ATTACK_SLASH;
        ai.attackFrame = 5;
        ai.Update(SimHarness::FRAME);
    };
    // The soldier stands ten cells to the right of the hero, 640 px at 64 px a cell, well out of
    // slash reach.
    press();
    EXPECT_TRUE(m.keys.keyLeftRun) << "out of reach it runs toward the target";
    EXPECT_FALSE(m.keys.keyAttack);
    // 40 px to the right is within reach. The run key toward the hero is still held along with the
    // attack key, as that is what turns the soldier to face it.
    m.loc.X = h.Hero().loc.X + 40;
    press();
    EXPECT_TRUE(m.keys.keyAttack);
    EXPECT_TRUE(m.keys.keyLeftRun);
    EXPECT_FALSE(m.keys.keyRightRun);
    m.loc.X = h.Hero().loc.X - 40;
    press();
    EXPECT_TRUE(m.keys.keyAttack);
    EXPECT_TRUE(m.keys.keyRightRun) << "an attacker always turns to its target";
}

// Every family, given a target, picks an attack type in range with its timer
// in the family's bounds (or leaves the timer expired where the family says so).
TEST(CharAITest, EveryFamilyPicksAValidAttack) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(14, FLOOR));
    Character& m = CharMgr::character[mi];
    Character& hero = h.Hero();
    // A copy, so the family and the reaches can be changed freely without touching the catalog;
    // PickNewAttack takes the kind as an argument and works from this one.
    MonsterDef kind = *m.GetDef();
    // Three different reaches, so that choices which depend on reach do not all come out alike.
    kind.attackReach = MonsterDef::REACH_MELEE;
    kind.strongReach = MonsterDef::REACH_REACH;
    kind.specialReach = MonsterDef::REACH_LUNGE;
    struct Family {
        int ai;
        // For example {30, 30} demands a timer of exactly 30, while {1, 0} marks a family that may
        // leave the timer alone.
        float lo, hi;   // timer bounds; lo > hi: the timer may stay untouched
    };
    const Family families[] = {
        {MonsterDef::AI_SOLDIER, 1, 3},         {MonsterDef::AI_ARCHER, 1, 3},
        {MonsterDef::AI_BULL, 1, 2},            {MonsterDef::AI_SHROUD, 1, 2},
        {MonsterDef::AI_RAGS, 0.5f, 40},        {MonsterDef::AI_DOG, 0.5f, 40},
        {MonsterDef::AI_KNIGHT, 1, 3},          {MonsterDef::AI_WRAITH, 2, 8},
        {MonsterDef::AI_BLOB, 0.5f, 20},        {MonsterDef::AI_RAIDER, 1, 2},
        {MonsterDef::AI_SORCEROR, 5, 10},       {MonsterDef::AI_BAT, 2, 10},
        {MonsterDef::AI_DRAGON, 1, 2},          {MonsterDef::AI_FIEND, 0.5f, 40},
        {MonsterDef::AI_HAWK, 1, 3},            {MonsterDef::AI_IMP, 1, 0},
        {MonsterDef::AI_TORTURED, 1, 5},        {MonsterDef::AI_TORTURE_TREE, 1, 5},
        {MonsterDef::AI_SKULL, 2, 10},          {MonsterDef::AI_WITCH, 2, 8},
        {MonsterDef::AI_GAS_BAG, 2, 8},         {MonsterDef::AI_BANDAGES, 1, 3},
        {MonsterDef::AI_LAKE_WITCH, 2, 8},      {MonsterDef::AI_LEAP_MELEE, 1, 3},
        {MonsterDef::AI_LICH, 5, 10},           {MonsterDef::AI_INQUISITOR, 2, 8},
        {MonsterDef::AI_HANGMAN, 0.25f, 8},     {MonsterDef::AI_EYEBALL, 2, 3},
        {MonsterDef::AI_HORSEMAN, 1, 0},        {MonsterDef::AI_ORUL_BAT, 2, 10},
        {MonsterDef::AI_CROW, 30, 30},          {MonsterDef::AI_RUIN_GHOST, 1, 10},
        {MonsterDef::AI_RUIN_KNIGHT, 2, 8},     {MonsterDef::AI_CULT, 1, 2},
        {MonsterDef::AI_SKELETON_ARCHER, 1, 3}, {MonsterDef::AI_SKELETON_RAGS, 0.5f, 20},
        {MonsterDef::AI_SKELETON_SOLDIER, 1, 3}, {MonsterDef::AI_NONE, 1, 0},
        {MonsterDef::AI_RUIN_AXE, 1, 0},        {MonsterDef::AI_SQUIDMIMIC, 1, 0},
    };
    // Guards the table itself: a row dropped by accident would otherwise just go untested.
    ASSERT_EQ(std::size(families), 40u);
    for (const Family& f : families) {
        kind.ai = f.ai;
        for (int i = 0; i < 50; i++) {
            // The character and its last attack are reset in every round, so that no pick depends
            // on the one before. The timer starts at -1, a value that shows afterwards whether the
            // pick set it.
            m.exists = true;
            m.charAI.attackType = CharAI::ATTACK_SLASH;
            m.charAI.attackFrame = -1;
            m.charAI.PickNewAttack(kind, &hero, hero.loc);
            const CharAI& ai = m.charAI;
            ASSERT_GE(ai.attackType, 0) << f.ai;
            ASSERT_LT(ai.attackType, CharAI::TOTAL_ATTACK_TYPES) << f.ai;
            if (f.lo > f.hi) {
                // For these families the timer is either still at the -1 written above or was
                // drawn from 2 up to but not including 8.
                EXPECT_TRUE(ai.attackFrame == -1 || (ai.attackFrame >= 2 && ai.attackFrame < 8)) << f.ai;
                continue;
            }
            // A leap may follow for several families and its timer is not held to the family's
            // bounds, so just its type is checked.
            if (ai.attackType == CharAI::ATTACK_LEAP) continue;
            ASSERT_GE(ai.attackFrame, f.lo) << "family " << f.ai << " type " << ai.attackType;
            ASSERT_LE(ai.attackFrame, f.hi) << "family " << f.ai << " type " << ai.attackType;
        }
    }
}

// The ruin ghost whose target is the axe picks again a bounded number of
// times, then leaves its timer expired for the next frame.
TEST(CharAITest, RuinGhostRepickIsBounded) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int gi = h.Add("soldier", SimWorld::Feet(14, FLOOR));
    // Here ai is the index of the character that plays the axe, not a mind as in the other tests.
    int ai = h.Add("bat", SimWorld::Feet(18, FLOOR));
    // The axe's family is read from the catalog through the character, hence the override; the
    // ghost's family is passed in as a changed copy.
    FamilyOverride axe("bat", MonsterDef::AI_RUIN_AXE);
    Character& ghost = CharMgr::character[gi];
    MonsterDef kind = *ghost.GetDef();
    kind.ai = MonsterDef::AI_RUIN_GHOST;
    for (int i = 0; i < 50; i++) {
        ghost.charAI.attackType = CharAI::ATTACK_IDLE;
        ghost.charAI.attackFrame = -1;
        ghost.charAI.PickNewAttack(kind, &CharMgr::character[ai], CharMgr::character[ai].loc);
        // The two allowed endings: the tries ran out and the timer is still -1, or the ghost chose
        // to pick up the axe. A repick without a bound could keep the loop from ending at all.
        EXPECT_TRUE(ghost.charAI.attackFrame == -1 || ghost.charAI.attackType == CharAI::ATTACK_PICKUP_AXE);
    }
}

TEST(CharAITest, HuntGoesTowardTheSightingFromEitherSide) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(20, FLOOR));
    Character& m = CharMgr::character[mi];
    m.aggrod = true;
    CharAI& ai = m.charAI;
    ai.alertMode = CharAI::ALERT_MODE_SUSPICIOUS;
    ai.alertFrame = 100;
    ai.findFrame = 100;
    // The same sighting distance on either side, so a mistake in the sign of the direction shows
    // up in one of the two passes.
    for (float dx : {-300.0f, 300.0f}) {
        ai.job = CharAI::JOB_HUNT;
        ai.jobFrame = 10;
        ai.spottedLoc = m.loc + Vector2(dx, 0);
        ai.Update(SimHarness::FRAME);
        EXPECT_EQ(m.keys.keyLeftRun, dx < 0);
        EXPECT_EQ(m.keys.keyRightRun, dx > 0);
    }
    // 10 px counts as having arrived. The job is still the hunt from the last pass, and its 10 s
    // timer has hardly moved, so the switch to pacing comes from the distance.
    ai.spottedLoc = m.loc + Vector2(10, 0);
    ai.Update(SimHarness::FRAME);
    EXPECT_EQ(ai.job, CharAI::JOB_PACE) << "at the sighting it looks around";
}

// A soldier that sees the hero walks up and swings at it.
TEST(CharAISimTest, SoldierWalksToTheHeroAndSwings) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(16, FLOOR));
    Character& m = CharMgr::character[mi];
    m.anim.SetAnimation("idle", true, true);
    const float startGap = m.loc.X - h.Hero().loc.X;
    // The smallest gap is kept, since the soldier may back off again before it swings.
    float closest = startGap;
    bool swung = false;
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    // At most 20 s of play. The loop stops at the first swing, which may be either attack, as the
    // choice is left to chance.
    for (int i = 0; i < 60 * 20 && !swung; i++) {
        h.Run(1);
        ParticleManager::UpdateParticles();   // the swings' probes resolve here
        closest = std::min(closest, std::fabs(m.loc.X - h.Hero().loc.X));
        swung = m.anim.animName == "attack" || m.anim.animName == "strong";
    }
    EXPECT_TRUE(m.aggrod);
    // Six cells lie between them at the start, 384 px, so the soldier must have closed to under
    // 284 px.
    EXPECT_LT(closest, startGap - 100);
    EXPECT_TRUE(swung);
    EXPECT_EQ(m.face, Character::FACE_LEFT) << "it faces the hero";
    // Particles are static, so those left by the fight would otherwise still be there for the next
    // test.
    ParticleManager::ClearAll();
}

// A boss inside its arena takes the player in the same arena even beyond
// its search box; outside the arena the box holds.
TEST(CharAITest, BossInItsArenaTargetsThePlayerOutsideItsBox) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(30, FLOOR));
    Character& boss = CharMgr::character[mi];
    boss.boss = true;
    boss.aggrod = true;
    TriggerMgr& tm = MapMgr::map->triggerMgr;
    tm.arena[0].loc = SimWorld::Feet(20, FLOOR - 5);
    tm.arena[0].srcScale = {64 * 15, 32 * 10};
    // The count decides whether arena[0] is in use. Setting it to 0 below switches the arena off
    // while its place and size stay filled in.
    tm.totalArenas = 1;
    boss.charAI.FindNewTarg();
    EXPECT_EQ(boss.charAI.targetIdx, h.heroIdx);
    EXPECT_EQ(boss.charAI.alertMode, CharAI::ALERT_MODE_ACTIVE);

    // Starts the mind over, so the target found inside the arena cannot pass for a result of the
    // second search.
    boss.charAI.Init();
    tm.totalArenas = 0;
    boss.charAI.FindNewTarg();
    EXPECT_EQ(boss.charAI.targetIdx, -1) << "1280 px away is beyond a soldier's box";
}

// The hero cuts down an awake soldier and gains its orul.
TEST(CharAISimTest, KillingASoldierGivesOrul) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    Character& hero = h.Hero();
    InvLoot sword;
    sword.InitFromName("sword");
    ASSERT_GE(sword.catalogIdx, 0);
    PlayerMgr::Get(0)->playerInv.inventory[0] = sword;
    // The loadout names the same catalog entry as the item in the inventory, so the hero holds
    // what it owns.
    hero.equipment.loadout[0][CharEquipment::LOADOUT_WEAPON] = {sword.catalogIdx, LootCatalog::CATEGORY_WEAPON, 0};
    hero.equipment.active = true;
    PlayerMgr::Get(0)->stats.itemClass[PlayerStats::CLASS_SWORD] = 20;
    int mi = h.Add("soldier", hero.loc + Vector2(70, 0));
    Character& m = CharMgr::character[mi];
    // One point left, so the first swing that lands kills and the sword's damage does not matter.
    m.hp = 1;
    const int orul0 = h.ThePlayer().orul + h.ThePlayer().orulTiedUp;
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    // Up to ten swings of 40 frames each, since a single one might miss.
    for (int swing = 0; swing < 10 && m.exists && m.hp > 0; swing++) {
        for (int f = 0; f < 40; f++) {
            // The button is down for the first frame of each swing only; held for all 40 it would
            // not be a fresh press each time.
            h.Run(1, {{h.frame, h.frame + 1, f == 0 ? ATTACK : 0u}});
            ParticleManager::UpdateParticles();
        }
        // Undoes any drift or push between swings: the hero stands 70 px to the left of the
        // soldier again, facing it.
        hero.loc.X = m.loc.X - 70;
        hero.face = Character::FACE_RIGHT;
    }
    EXPECT_LE(m.hp, 0);
    // Four seconds for the death to play out and the reward to reach the player.
    h.Run(60 * 4);
    ParticleManager::UpdateParticles();
    int orulNow = h.ThePlayer().orul + h.ThePlayer().orulTiedUp;
    // Orul still waiting in orulAdd counts as well, as long as its entry is live (frame above 0).
    // Without it the sum could miss a reward that has not yet been paid in.
    for (const auto& add : h.ThePlayer().orulAdd) orulNow += add.frame > 0 ? add.count : 0;
    EXPECT_GT(orulNow, orul0);
    ParticleManager::ClearAll();
}

namespace {

// A kind's three reaches for one test, put back afterwards.
struct ReachOverride {
    // Declared first because the saved values below are initialised by reading through it, before
    // the constructor body overwrites the reaches.
    MonsterDef& def;
    int a, s, p;
    ReachOverride(const std::string& kind, int attack, int strong, int special)
        : def(Catalogs::monsterCatalog->catalog[Catalogs::monsterCatalog->GetIdxFromString(kind)]),
          a(def.attackReach), s(def.strongReach), p(def.specialReach) {
        def.attackReach = attack;
        def.strongReach = strong;
        def.specialReach = special;
    }
    ~ReachOverride() {
        def.attackReach = a;
        def.strongReach = s;
        def.specialReach = p;
    }
};

// Puts a monster in the middle of an attack of the given type at the hero.
void Engage(Character& m, int heroIdx, int attackType) {
    // A timer of 5 keeps Update from choosing another attack, and the two timers of 100 keep the
    // alert and the target, so the next Update carries out exactly the given attack.
    m.aggrod = true;
    CharAI& ai = m.charAI;
    ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
    ai.alertFrame = 100;
    ai.job = CharAI::JOB_ATTACK;
    ai.targetIdx = heroIdx;
    ai.attackType = attackType;
    ai.attackFrame = 5;
    ai.findFrame = 100;
}

}   // namespace

TEST(CharAITest, HoverAttacksAimBySlashOrStrongReachAndPressWithinTheirRadius) {
    SimHarness h(Field(), SimWorld::Feet(20, FLOOR));
    // Attack, strong and special reaches all differ (melee 1, lunge 3, ranged 5).
    ReachOverride reaches("bat", MonsterDef::REACH_MELEE, MonsterDef::REACH_LUNGE, MonsterDef::REACH_RANGED);
    const float A = MonsterDef::GetRange(MonsterDef::REACH_MELEE), S = MonsterDef::GetRange(MonsterDef::REACH_LUNGE);
    // The special attacks aim by the strong reach. Were the two ranges equal, the cases below
    // could not tell which one was used.
    ASSERT_NE(S, MonsterDef::GetRange(MonsterDef::REACH_RANGED));
    using AI = CharAI;
    struct Case {
        int type;
        Vector2 off;   // the aim point from the target, before it is raised
        float radius2;
        int key;   // 0 attack, 1 strong, 2 special
    } cases[] = {
        {AI::ATTACK_HOVER_LEFT_SLASH, {-A - 50, 0}, 2000, 0},  {AI::ATTACK_HOVER_RIGHT_SLASH, {A + 50, 0}, 2000, 0},
        {AI::ATTACK_HOVER_LEFT_STRONG, {-S, 0}, 1200, 1},      {AI::ATTACK_HOVER_RIGHT_STRONG, {S, 0}, 1200, 1},
        {AI::ATTACK_HOVER_LEFT_SPECIAL, {-S, -100}, 1200, 2},  {AI::ATTACK_HOVER_RIGHT_SPECIAL, {S, -100}, 1200, 2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.type);
        const Vector2 T = h.Hero().loc;
        // Standing 40 px below the aim point (1600): only the wider radius presses;
        // 60 px below (3600) none; on it every one.
        for (float below : {60.0f, 40.0f, 0.0f}) {
            int bi = h.Add("bat", T + t.off + Vector2(0, below));
            Character& bat = CharMgr::character[bi];
            bat.state = Character::STATE_HOVER;
            Engage(bat, h.heroIdx, t.type);
            bat.charAI.Update(SimHarness::FRAME);
            EXPECT_EQ(bat.charAI.hoverTarg, T + t.off);   // directly above or below: no raise
            const bool press = below * below < t.radius2;
            const bool keys[] = {bat.keys.keyAttack, bat.keys.keyStrong, bat.keys.keySpecial};
            for (int k = 0; k < 3; k++) EXPECT_EQ(keys[k], press && k == t.key) << "below " << below << " key " << k;
            // Retired before the next bat is added, so that they do not pile up.
            bat.exists = false;
        }
    }
    // Off to the side the point is raised by the horizontal distance.
    int bi = h.Add("bat", h.Hero().loc + Vector2(-S - 300, -500));
    Character& bat = CharMgr::character[bi];
    bat.state = Character::STATE_HOVER;
    Engage(bat, h.heroIdx, AI::ATTACK_HOVER_LEFT_STRONG);
    bat.charAI.Update(SimHarness::FRAME);
    EXPECT_EQ(bat.charAI.hoverTarg, h.Hero().loc + Vector2(-S, -300));
}

TEST(CharAITest, DodgeDefendBacksAwayAndBlocksOrRollsOnlyWhileTheTargetAttacks) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(14, FLOOR))];
    bool blocked = false, rolled = false;
    // Ten passes with an idle hero, then fifty with an attacking one. Engage starts the dodge
    // afresh each time, and fifty passes are enough for chance to show both answers.
    for (int i = 0; i < 60; i++) {
        const bool attacking = i >= 10;
        h.Hero().anim.animName = attacking ? "attack" : "idle";
        ASSERT_EQ(h.Hero().IsAttacking(), attacking);
        Engage(m, h.heroIdx, CharAI::ATTACK_DODGE_DEFEND);
        m.charAI.Update(SimHarness::FRAME);
        EXPECT_TRUE(m.keys.keyRightBackup);   // away from the hero on its left
        EXPECT_FALSE(m.keys.keyLeftBackup);
        if (!attacking) {
            EXPECT_FALSE(m.keys.keyBlock || m.keys.keyRoll);
        } else {
            // Unequal flags mean exactly one of the two keys is down, never both and never
            // neither.
            EXPECT_NE(m.keys.keyBlock, m.keys.keyRoll);
            blocked |= m.keys.keyBlock;
            rolled |= m.keys.keyRoll;
        }
    }
    EXPECT_TRUE(blocked && rolled);
}

TEST(CharAITest, TheSkeletonSoldierWarpsOnlyInPlaceOfARandomPick) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    FamilyOverride skeleton("soldier", MonsterDef::AI_SKELETON_SOLDIER);
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(14, FLOOR))];
    const MonsterDef& kind = *m.GetDef();
    int warps = 0;
    for (int i = 0; i < 400; i++) {
        // Both kinds of pick are tried in each round. After a big defend the slash is fixed and no
        // warp may replace it; after idling the pick is random and a warp may.
        m.charAI.attackType = CharAI::ATTACK_BIG_DEFEND;
        m.charAI.PickNewAttack(kind, &h.Hero(), h.Hero().loc);
        ASSERT_EQ(m.charAI.attackType, CharAI::ATTACK_SLASH);
        m.charAI.attackType = CharAI::ATTACK_IDLE;
        m.charAI.PickNewAttack(kind, &h.Hero(), h.Hero().loc);
        const int t = m.charAI.attackType;
        ASSERT_TRUE((t >= 0 && t <= 5) || t == CharAI::ATTACK_SORCEROR_WARP) << t;
        warps += t == CharAI::ATTACK_SORCEROR_WARP;
    }
    // Wide bounds on a random count: out of 400 random picks, more than 3.75 % and fewer than 20 %
    // must be warps.
    EXPECT_GT(warps, 15);
    EXPECT_LT(warps, 80);
}

TEST(CharAITest, ADyingRuinKnightTakesTheOtherRuinKindsWithIt) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    // Both soldiers share this catalog entry, so the override makes each of them a ruin knight,
    // while the bat keeps its own family.
    FamilyOverride knight("soldier", MonsterDef::AI_RUIN_KNIGHT);
    Character& dying = CharMgr::character[h.Add("soldier", SimWorld::Feet(14, FLOOR))];
    Character& other = CharMgr::character[h.Add("soldier", SimWorld::Feet(20, FLOOR))];
    Character& bat = CharMgr::character[h.Add("bat", SimWorld::Feet(24, 40))];
    dying.hp = 0;
    // The effect fires as the dying timer passes 1.5 s. From 1.45 a step of 0.1 ends at 1.55, so
    // this one call crosses the mark.
    dying.dyingFrame = 1.45f;
    dying.update.UpdateDying(0.1f);   // crosses 1.5 s
    EXPECT_LE(other.hp, 0);
    EXPECT_GT(bat.hp, 0) << "other kinds live on";
    EXPECT_GT(h.Hero().hp, 0);
}

TEST(CharAITest, TheHoverStepIsTunedByTheAttack) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    constexpr float dt = SimHarness::FRAME;
    struct Case {
        int attack;
        float attackFrame;
        // One step builds a speed of a x dt, and the trajectory takes up the share k x dt of it.
        // For the bat bite that is 200 / 60 = 3.33 times 10 / 60, about 0.56 px/s; for the flame
        // 20 times 1/3, about 6.67.
        float speedX;   // after one step from rest toward a point 1000 px to the right
        float speedY;
    } cases[] = {
        {CharAI::ATTACK_HOVER_LEFT_BAT_BITE, 5, 200 * dt * (10 * dt), 0},   // a bat: a = 200, k = 10
        {CharAI::ATTACK_HOVER_LEFT_FLAME, 5, 1200 * dt * (20 * dt), 0},     // flame: a = 1200, k = 20
        {CharAI::ATTACK_HOVER_RIGHT_FLAME, 5, 1200 * dt * (20 * dt), 0},
        // Crow form just begun (e = 0): k = 2, and it rises at 5 x 200 px/s².
        {CharAI::ATTACK_BE_A_CROW, 30, 200 * dt * (2 * dt), -1000 * dt * (1 - 2 * dt)},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.attack);
        Character& bat = CharMgr::character[h.Add("bat", SimWorld::Feet(14, 30))];
        bat.state = Character::STATE_HOVER;
        bat.anim.animName = "hover";
        bat.charAI.attackType = t.attack;
        // For the crow form 30 is the full length, as in the family table above, so its elapsed
        // time is zero.
        bat.charAI.attackFrame = t.attackFrame;
        bat.charAI.hoverTarg = bat.loc + Vector2(1000, 0);
        bat.hoverSpeed = 0;
        bat.traj = {};
        // The wobble follows the map clock and the character's ID, so both are zeroed to make it a
        // known amount.
        Map::delta = 0;
        bat.ID = 0;   // no wobble phase
        bat.update.UpdateHoverCharacter(bat.loc, dt);
        // The bat's wobble at t = 0 adds (200, 400) to the wanted velocity, scaled by k dt alike.
        const float k = t.attack == CharAI::ATTACK_BE_A_CROW ? 2 : t.attack == CharAI::ATTACK_HOVER_LEFT_BAT_BITE ? 10 : 20;
        // For the bat bite the wobble's part is 200 x 10 / 60 = 33.3, much larger than the 0.56
        // from the approach, so it has to be included.
        EXPECT_NEAR(bat.traj.X, t.speedX + 200 * k * dt, 0.01f);
        EXPECT_NEAR(bat.traj.Y, t.speedY + 400 * k * dt, 0.01f);
        bat.exists = false;
    }
}

// A kind that cannot jump stops at a hole on its way to its target, unless it
// is a boss: a boss comes on over it, in an arena or out of one (it is the
// room, not the boss, that keeps a fight on its floor).
TEST(CharAITest, OnlyABossRunsOverADropTowardItsTarget) {
    std::vector<std::string> rows = Field();
    // Takes out one floor cell right beside the soldier, on the side toward the hero.
    rows[FLOOR][19] = '.';
    SimHarness h(rows, SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(20, FLOOR));
    Character& monster = CharMgr::character[mi];
    monster.aggrod = true;
    monster.face = Character::FACE_LEFT;
    TriggerMgr& tm = MapMgr::map->triggerMgr;
    tm.arena[0].loc = SimWorld::Feet(20, FLOOR - 5);
    tm.arena[0].srcScale = {64 * 15, 32 * 10};
    CharAI& ai = monster.charAI;
    // Everything the previous Update may have changed is set again, so the cases differ only in
    // boss and arena. The strong attack is out of reach from here, which leaves running as the way
    // to get nearer.
    auto runsToward = [&] {
        monster.state = Character::STATE_GROUND;
        monster.anim.SetAnimation("idle", true, true);
        ai.alertMode = CharAI::ALERT_MODE_ACTIVE;
        ai.alertFrame = 100;
        ai.job = CharAI::JOB_ATTACK;
        ai.targetIdx = h.heroIdx;
        ai.findFrame = 100;
        ai.attackType = CharAI::ATTACK_STRONG;
        ai.attackFrame = 5;
        ai.Update(SimHarness::FRAME);
        return monster.keys.keyLeftRun;
    };
    struct Case {
        bool boss;
        int arenas;
        bool runs;
    };
    // The last case is the control: the same hole and the same attack, but without the boss flag
    // the run key stays up.
    for (const Case& t : {Case{true, 1, true}, Case{true, 0, true}, Case{false, 0, false}}) {
        SCOPED_TRACE(std::string(t.boss ? "a boss" : "a soldier") + (t.arenas ? " in its arena" : " out of any arena"));
        monster.boss = t.boss;
        tm.totalArenas = t.arenas;
        EXPECT_EQ(runsToward(), t.runs);
    }
    tm.totalArenas = 0;
}

// An archer or a raider that spots its foe close by while on the lookout opens
// with its strong attack, and that pick counts as an attack chosen; a soldier
// only turns to the foe.
TEST(CharAITest, SpottingAFoeAnArcherOrARaiderChoosesItsStrongAttack) {
    SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
    int mi = h.Add("soldier", SimWorld::Feet(12, FLOOR));
    Character& m = CharMgr::character[mi];
    struct Case {
        int ai;
        bool strong;
    } cases[] = {{MonsterDef::AI_ARCHER, true}, {MonsterDef::AI_RAIDER, true}, {MonsterDef::AI_SOLDIER, false}};
    for (const Case& k : cases) {
        // Lives for one pass of the loop, so the entry has its own family back before the next
        // override saves it.
        FamilyOverride family("soldier", k.ai);
        m.charAI.Init();
        m.charAI.alertMode = CharAI::ALERT_MODE_SUSPICIOUS;
        // The tally is static and counts up, so it is emptied right before the search for the
        // count of 1 or 0 below to be exact.
        CharAI::ClearTallies();
        m.charAI.FindNewTarg();
        EXPECT_EQ(m.charAI.alertMode, CharAI::ALERT_MODE_ACTIVE) << "family " << k.ai;
        EXPECT_EQ(m.charAI.attackType == CharAI::ATTACK_STRONG, k.strong) << "family " << k.ai;
        EXPECT_EQ(CharAI::chooseTally[CharAI::ATTACK_STRONG], k.strong ? 1u : 0u) << "family " << k.ai;
    }
    CharAI::ClearTallies();
}
