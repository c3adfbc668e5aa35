/*
 * Plays ranged attacks, a prayer and thrown or broken pots through the running simulation, and
 * judges them by what they change: hp, stamina, burn buildup or the characters present. A test
 * builds a SimHarness with the hero at a chosen spot, equips him or places an opponent where
 * needed, then advances in small steps so it can inspect state between frames. Particles and
 * characters are read through static members of ParticleManager and CharMgr, while the harness
 * gives access to the hero and player. Waiting loops are capped in frames, so an attack that never
 * lands fails an expectation instead of hanging. Tests using the quick row must build the harness,
 * call Kit, call Select and only then press the key.
 */
#include <gtest/gtest.h>

#include "gfx/Textures.h"
#include "content/Catalogs.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "support/SampleSimFixture.h"

using namespace sim;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {

// The sample world, loaded once for this program's tests.
class SampleMissileSim : public SampleSimFixture {
protected:
    // Marks the new character as aggrod so a test need not wait for it to notice the hero. The
    // index is returned unchanged even when no character is found for it, so callers assert that
    // it is not negative before indexing with it.
    static int Add(SimHarness& h, const char* kind, Vector2 at, int face) {
        int i = h.Add(kind, at, face);
        if (Character* c = CharMgr::Get(i)) c->aggrod = true;
        return i;
    }
};

TEST_F(SampleMissileSim, TheTowerArcherLoosesArrowsThatHitTheHero) {
    // The hero comes up onto the tower's lower roof, where the archer stands watch.
    SimHarness h({3040, 14080}, 3);
    const int archer = Add(h, "archer", {3330, 14080}, Character::FACE_LEFT);
    ASSERT_GE(archer, 0);
    const float hp0 = h.Hero().hp;
    int arrows = 0;
    // Ends on the first frame that leaves the hero below his starting hp, or after 900 frames.
    for (int i = 0; i < 900 && h.Hero().hp >= hp0; i++) {
        Frames(h, 1);
        // An arrow stays in the pool over many frames, so each one counted is marked by setting
        // rDir to 77 and skipped from then on. Without the mark, one arrow seen on 30 frames would
        // count as 30.
        for (Particle& p : PM::particleList[PM::FORE_NORMAL].particle)
            if (p.exists && p.type == PC::ARROW && p.owner == archer && p.rDir != 77) {
                arrows++;
                p.rDir = 77;   // counted (a flying arrow keeps rDir until it glances off)
            }
        // Cleared after each frame so that no ethereal time carries over into the next one and
        // keeps a hit from registering.
        h.Hero().etherealFrame = 0;
    }
    EXPECT_GT(arrows, 0);
    EXPECT_LT(h.Hero().hp, hp0);
}

}  // namespace

#include "content/ClassCatalog.h"
#include "world/player/PlayerStats.h"
#include "shell/NewGameManager.h"

namespace {

// The class kits' ranged attacks on the off-hand key: the mage's fireball and
// the hunter's bolt fly from the hand and hurt a soldier ahead.
TEST_F(SampleMissileSim, TheMagesFireballAndTheHuntersBoltHurtASoldier) {
    struct Case {
        int cls;
        const char* anim;
        int type;
    };
    ClassCatalog::Init();
    for (Case k : {Case{1, "wand", PC::MAGIC_SPELL}, Case{7, "crossbow", PC::BOLT}}) {
        SCOPED_TRACE(k.anim);
        // The pools are static, so particles left by the wand case could otherwise still be there
        // in the crossbow case.
        ParticleManager::ClearAll();
        SimHarness h({3377, 4951}, 5);
        Character& hero = h.Hero();
        // The skip returns from the whole test, not just this pass of the loop: a rig without
        // "wand" leaves the crossbow case unplayed too.
        if (hero.anim.CheckAnim(k.anim) < 0) GTEST_SKIP() << "the hero's rig has no \"" << k.anim << "\" yet";
        NewGameManager::EquipClass(hero.equipment, &hero, ClassCatalog::startingClass[k.cls], 0, false, -1);
        hero.equipment.SetTwoHandeds();
        hero.equipment.active = true;
        for (int c : {PlayerStats::CLASS_WAND, PlayerStats::CLASS_MAGIC, PlayerStats::CLASS_CROSSBOW})
            h.ThePlayer().stats.itemClass[c] = 20;
        hero.mp = 100;
        const int s = Add(h, "soldier", {3377 + 260, 4951}, Character::FACE_RIGHT);   // its back to the hero
        ASSERT_GE(s, 0);
        Character& soldier = CharMgr::character[s];
        const float hp0 = soldier.hp;
        // Sums sightings per frame, not separate shots: a bolt alive for five frames adds five.
        // Only zero against non-zero means anything here. Both pools are searched, so the count
        // does not depend on which of them holds the type.
        int spawned = 0;
        for (int i = 0; i < 120 && soldier.hp >= hp0; i++) {
            Frames(h, 1, {{0, 20, BLOCK}});
            for (Particle& p : PM::particleList[PM::FORE_ADD].particle) spawned += p.exists && p.type == k.type;
            for (Particle& p : PM::particleList[PM::FORE_NORMAL].particle) spawned += p.exists && p.type == k.type;
            soldier.etherealFrame = 0;
        }
        EXPECT_GT(spawned, 0);
        EXPECT_LT(soldier.hp, hp0);
    }
}

}  // namespace

#include <algorithm>

#include "world/combat/CharBuffs.h"
#include "content/LootCatalog.h"

namespace {

// Class kits' prayers, incantations and thrown fire played in the sample hall
// through the real keys: the quick row is stepped, the use-item key pressed,
// and the world's particles do the rest.
constexpr float HALL_Y = 4951;
// Indexes into ClassCatalog::startingClass.
constexpr int CLASS_MAGE = 1, CLASS_CLERIC = 5, CLASS_PAUPER = 6;

    // The hero in a class's starting kit, skilled enough to use all of it.
void Kit(SimHarness& h, int cls) {
    // Needs a live harness, since it changes that harness's hero and player, and must come before
    // Select, which can only find items the kit has put in the slots.
    ClassCatalog::Init();
        Character& hero = h.Hero();
        NewGameManager::EquipClass(hero.equipment, &hero, ClassCatalog::startingClass[cls], -1, false, -1);
        hero.equipment.SetTwoHandeds();
        hero.equipment.active = true;
        for (int c : {PlayerStats::CLASS_PRAYER, PlayerStats::CLASS_MAGIC, PlayerStats::CLASS_WAND})
            h.ThePlayer().stats.itemClass[c] = 20;
        hero.mp = 100;
        hero.stamina = hero.update.MaxStamina();
    }
    // Steps the quick row (as the item keys do) until the named item is selected.
bool Select(SimHarness& h, const char* name) {
        CharEquipment& e = h.Hero().equipment;
        // The check comes before the step, so an item that is already selected is found without
        // moving the row. The cap of 24 ends the search when the item is not carried.
        for (int i = 0; i < 24; i++) {
            const bool inc = e.selectedUseRow == CharEquipment::SELECTED_USE_INCANTATION;
            const CharEquipment::EquippedLoot& s =
                inc ? e.incantation[size_t(e.selIncantation)] : e.consumable[size_t(e.selConsumable)];
            // catalogIdx only has meaning within a category, so the category has to follow the row
            // the slot came from.
            const int cat = inc ? LootCatalog::CATEGORY_MAGIC : LootCatalog::CATEGORY_CONSUMABLE;
            // A negative catalogIdx means there is no item to look up; the slot is passed over and
            // the row stepped on.
            if (const LootDef* d = s.catalogIdx >= 0 ? Catalogs::lootCatalog->GetLoot(cat, s.catalogIdx) : nullptr)
                if (d->name == name) return true;
            h.ThePlayer().playerInv.StepQuickRow(1);
        }
        return false;
    }

TEST_F(SampleMissileSim, TheClericsPrayerHealsHimAndCostsStamina) {
    SimHarness h({3377, HALL_Y}, 7);
    Kit(h, CLASS_CLERIC);
    ASSERT_TRUE(Select(h, "heal"));
    Character& hero = h.Hero();
    // Read before the halving below, which leaves room for a heal to show.
    const float maxHp = hero.hp;
    hero.hp = maxHp / 2;
    const float stamina0 = hero.stamina;
    // The minimum is kept because stamina that refills before the loop ends would hide the cost
    // from a comparison made afterwards.
    float lowest = stamina0;
    bool chanted = false;
    // Runs all 240 frames with no early exit, because the chant, the cost and the healing may show
    // at different times.
    for (int i = 0; i < 240; i++) {
        Frames(h, 1, {{0, 1, ITEM}});
        lowest = std::min(lowest, hero.stamina);
        chanted |= hero.anim.animName.find("chant") != std::string::npos ||
                   hero.anim.animName.find("pray") != std::string::npos;
    }
    EXPECT_TRUE(chanted) << "the use-item key starts the chant";
    EXPECT_GT(hero.hp, maxHp / 2) << "the prayer heals";
    EXPECT_LT(lowest, stamina0) << "and is paid for in stamina";
}

TEST_F(SampleMissileSim, TheMagesFireStormRunsAlongTheHallFloorIntoTheGateGuard) {
    SimHarness h({4380, HALL_Y}, 9);
    Kit(h, CLASS_MAGE);
    ASSERT_TRUE(Select(h, "fire_storm"));
    const int guard = Add(h, "soldier", {4700, HALL_Y}, Character::FACE_RIGHT);   // his back to the hero
    ASSERT_GE(guard, 0);
    Character& soldier = CharMgr::character[guard];
    const float hp0 = soldier.hp;
    for (int i = 0; i < 360 && soldier.hp >= hp0; i++) {
        Frames(h, 1, {{0, 1, ITEM}});
        soldier.etherealFrame = 0;
        // Applied after each frame, this keeps him at least 220 px from where the hero started
        // (4600 - 4380), so the storm has to cover the distance instead of the guard walking into
        // it.
        soldier.loc.X = std::max(soldier.loc.X, 4600.0f);   // he keeps his post
    }
    EXPECT_LT(soldier.hp, hp0) << "the storm reaches him along the floor";
}

TEST_F(SampleMissileSim, AThrownFirePotSetsASoldierBurning) {
    SimHarness h({4380, HALL_Y}, 11);
    Kit(h, CLASS_PAUPER);
    ASSERT_TRUE(Select(h, "firepot"));
    const int s = Add(h, "soldier", {4620, HALL_Y}, Character::FACE_RIGHT);
    ASSERT_GE(s, 0);
    Character& soldier = CharMgr::character[s];
    float burn = 0;
    for (int i = 0; i < 240 && burn <= 0; i++) {
        Frames(h, 1, {{0, 1, ITEM}});
        // Any fire buildup above zero ends the loop; the test does not wait for lost hp.
        burn = soldier.buffs.charbuffs[CharBuffs::CHAR_DEBUFF_FIRE].buildup;
        soldier.loc.X = std::max(soldier.loc.X, 4560.0f);
    }
    EXPECT_GT(burn, 0) << "the pot bursts into flames that catch him";
}

}  // namespace

#include <cmath>

#include "content/MonsterCatalog.h"
#include "world/character/CharCols.h"
#include "world/combat/CharAI.h"

namespace {

// A poison pot that breaks on the hall's floor lets out a blob, awake at
// once: it lands on the floor and acts.
TEST_F(SampleMissileSim, APoisonPotBrokenOnTheHallsFloorLetsOutABlob) {
    SimHarness h({3377, HALL_Y}, 13);
    const int kind = Catalogs::monsterCatalog->GetIdxFromString("blob");
    ASSERT_GE(kind, 0) << "the sample content has the kind a pot lets out";
    // Collects pointers to the live blobs' slots as they are now, so it is called again after each
    // frame. Characters without a definition are skipped before their name is read.
    auto blobs = [] {
        std::vector<Character*> out;
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() != nullptr && c.GetDef()->name == "blob") out.push_back(&c);
        return out;
    };
    // The world may already hold blobs, so the test looks for one more than this number, not for
    // exactly one.
    const size_t before = blobs().size();
    // Clears earlier acts so that the tally read at the end covers only this run.
    CharAI::ClearTallies();
    const Vector2 from{3677, HALL_Y - 150};
    ASSERT_GE(PM::AddNormalParticle(PC::POTS_POISON, from, {0, 0}, 1, 0, 0, -1), 0);
    std::vector<Character*> out;
    for (int i = 0; i < 120 && out.size() <= before; i++) {
        Frames(h, 1);
        out = blobs();
    }
    ASSERT_EQ(out.size(), before + 1) << "one blob came out of the pot";
    Character& blob = *out.back();
    EXPECT_TRUE(blob.aggrod) << "it comes out awake";
    EXPECT_TRUE(blob.spawnedChild);
    EXPECT_LT(std::fabs(blob.loc.X - from.X), 64.0f) << "where the pot broke";
    // Waits for the landing, because the height check below only makes sense once the blob is on
    // the ground.
    for (int i = 0; i < 120 && blob.state != Character::STATE_GROUND; i++) Frames(h, 1);
    EXPECT_EQ(blob.state, Character::STATE_GROUND);
    EXPECT_NEAR(blob.loc.Y, CharCols::GetGround(from), 2.0f) << "it lands on the hall's floor";
    Frames(h, 60);
    EXPECT_TRUE(blob.exists);
    // Guards the index on the next line: a tally too short to have an entry for this kind stops
    // the test instead of being read out of range.
    ASSERT_GT(CharAI::actTally.size(), size_t(kind));
    EXPECT_GT(CharAI::actTally[size_t(kind)], 0u) << "and acts";
}

}  // namespace
