// The torture hall of the gallery, played on the null backend: each of its
// monsters is met on the hall floor and fires its attacks (the particles live
// in the pools and hurt the hero), the hangman strings the hero up, the torture
// tree hangs its captives on its hooks, a demon bleeds a demon's blood, and a
// hero walking in from the ladder is set upon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;

constexpr float FLOOR = 9216;   // the hall's floor (row 288)
constexpr float LEDGE = 9056;   // the ledge east of the tree (row 283)
constexpr float HALL_LEFT = 7808, HALL_RIGHT = 12800, HALL_TOP = 8448;

class GalleryTorture : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }

    void PutHero(float x, float y) {
        StandHero({x, y});
    }
    // The hero arrives at (x, y) and the hall's characters stream in around him.
    void Arrive(float x, float y) {
        PutHero(x, y);
        Frames(30);
        PutHero(x, y);
    }
    static bool InHall(const Character& c) {
        return c.loc.X > HALL_LEFT && c.loc.X < HALL_RIGHT && c.loc.Y > HALL_TOP && c.loc.Y <= FLOOR + 1;
    }
    // The hall's monster of this kind nearest to x.
    static Character* Nearest(const char* kind, float x) {
        Character* best = nullptr;
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == kind && InHall(c) &&
                (!best || std::fabs(c.loc.X - x) < std::fabs(best->loc.X - x)))
                best = &c;
        return best;
    }
    // Everything else in the hall leaves, so what hurts the hero is the one under test.
    void KeepOnly(const Character* keep) {
        for (Character& c : CharMgr::character)
            if (c.exists && &c != keep && &c != hero && c.playerIdx < 0 && c.bossParentIdx != keep->ID && InHall(c))
                c.exists = false;
    }
    static bool Lives(int type, int owner = -1) {
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists && p.type == type && (owner < 0 || p.owner == owner)) return true;
        return false;
    }
};

struct Family {
    const char* name;
    const char* kind;
    float monsterX;     // which of the hall's monsters of that kind
    float heroX, heroY;
    std::vector<int> particles;   // every one of them is seen in the pools
    bool hurts;                   // and they wound the hero (else not asked)
    int seconds;
    const char* plays = nullptr;  // an attack the monster is seen playing
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class GalleryTortureFamilies : public GalleryTorture, public ::testing::WithParamInterface<Family> {};

// The hero waits beside one monster; each of its attacks' particles turns up,
// and the hero is hurt. His health is topped up after each wound so he lives
// through the whole repertoire.
TEST_P(GalleryTortureFamilies, EachAttackFiresItsParticleAndHurtsTheHero) {
    const Family& f = GetParam();
    Arrive(f.heroX, f.heroY);
    Character* m = Nearest(f.kind, f.monsterX);
    ASSERT_NE(m, nullptr) << f.kind << " stands in the hall";
    KeepOnly(m);
    PutHero(f.heroX, f.heroY);
    std::set<int> seen;
    bool hurt = false, played = !f.plays;
    for (int i = 0; i < 60 * f.seconds && (seen.size() < f.particles.size() || !hurt || !played); i++) {
        Frames(1);
        played = played || (m->exists && m->anim.animName == f.plays);
        for (int type : f.particles)
            if (Lives(type)) seen.insert(type);
        const float full = hero->stats.GetMaxHealth();
        if (hero->hp < full) {
            hurt = true;
            hero->hp = full;
        }
        // A hovering gaoler that has risen out of its sight box and calmed down
        // loses the hero below it; he jumps up at it, as a player would, and it
        // takes him up again.
        const bool calm = m->exists && m->charAI.alertMode == CharAI::ALERT_MODE_INACTIVE;
        InputState::keyboard.SetKey(Keys::Space, calm && i % 120 < 12);
        // A hero knocked off his spot is put back, so the monster keeps its range.
        if (std::fabs(hero->loc.X - f.heroX) > 150 && hero->state == Character::STATE_GROUND) PutHero(f.heroX, f.heroY);
    }
    InputState::keyboard.SetKey(Keys::Space, false);
    for (int type : f.particles) EXPECT_TRUE(seen.count(type)) << f.name << ": particle " << type << " never fired";
    if (f.plays) {
        EXPECT_TRUE(played) << f.name << " never played " << f.plays;
    }
    if (f.hurts) {
        EXPECT_TRUE(hurt) << f.name << ": the hero was never hurt";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hall, GalleryTortureFamilies,
    ::testing::Values(
        // Retching captives: burning bile, and a lobbed gobbet of blood that splashes.
        Family{"captive", "tortured", 8700, 8450, FLOOR, {PC::LAVA_BARF, PC::BLOOD_POT, PC::BLOOD_HIT}, true, 40},
        // The gaoler: four pots, the flame jet, and its hook (a probe that
        // lives only within the frame it strikes in).
        Family{"gaoler", "gaoler", 10330, 10050, FLOOR,
               {PC::POTS_FIRE, PC::POTS_FIRE_CHASERS, PC::POTS_POISON, PC::POTS_AUX, PC::FLAME_JET}, true, 300, "hook"},
        // The tree faces east and never turns: at a hero behind it, to the west,
        // it flings hooks over its crown; in front of it the stamp's wave runs
        // along the floor into him.
        Family{"tree west", "torturetree", 11100, 10650, FLOOR, {PC::HOOK}, false, 30},
        Family{"tree east", "torturetree", 11100, 11420, FLOOR, {PC::TORTURE_SMASH, PC::TORTURE_SMASH_BIT}, true, 30}),
    [](const ::testing::TestParamInfo<Family>& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// The hangman points at the hero, the marks close in for three seconds, and
// the two change places: the hero is left in the noose, hurt, and drops.
TEST_F(GalleryTorture, TheHangmanStringsTheHeroUpInHisPlace) {
    Arrive(9300, FLOOR);
    Character* hangman = Nearest("hangman", 9400);
    ASSERT_NE(hangman, nullptr);
    KeepOnly(hangman);
    PutHero(9300, FLOOR);
    bool idea = false, noosed = false;
    float hpBefore = hero->hp;
    for (int i = 0; i < 60 * 30 && !noosed; i++) {
        Frames(1);
        idea = idea || Lives(PC::HANG_IDEA, hangman->ID);
        if (hero->anim.animName == "noose") noosed = true;
        else hpBefore = hero->hp;
    }
    EXPECT_TRUE(idea) << "the hanging's marks gathered on the hero";
    ASSERT_TRUE(noosed) << "the hero was strung up";
    EXPECT_LT(hero->hp, hpBefore) << "the noose hurts";
    EXPECT_LT(hero->loc.Y, FLOOR - 20) << "he hangs above the floor";
    Frames(60 * 3);
    EXPECT_NE(hero->anim.animName, "noose") << "the rope gives and he drops";
}

// The tree hangs six captives from its hooks, each 220 px below its hook and
// within a captive's reach of the floor; above it on the ledge the hero draws
// its glow blast.
TEST_F(GalleryTorture, TheTreeHangsSixCaptivesAndBlastsAHeroAboveIt) {
    Arrive(11450, FLOOR);
    Character* tree = Nearest("torturetree", 11100);
    ASSERT_NE(tree, nullptr);
    KeepOnly(tree);
    for (int i = 0; i < 60 * 5 && tree->charAI.targetIdx != hero->ID; i++) Frames(1);
    ASSERT_EQ(tree->charAI.targetIdx, hero->ID) << "the tree took the hero for its target";
    std::set<int> hooks;
    for (const Character& c : CharMgr::character)
        if (c.exists && c.bossParentIdx == tree->ID) {
            hooks.insert(c.bossChildIdx);
            EXPECT_EQ(c.GetDef()->name, "tortured");
            EXPECT_GT(c.loc.Y, FLOOR - 100) << "a captive hangs within reach of the floor";
            EXPECT_LT(c.loc.Y, FLOOR) << "a captive hangs above the floor";
        }
    EXPECT_EQ(hooks.size(), 6u);

    PutHero(11500, LEDGE);
    bool build = false, blast = false;
    for (int i = 0; i < 60 * 30 && !blast; i++) {
        Frames(1);
        if (hero->loc.Y > LEDGE + 20) PutHero(11500, LEDGE);
        build = build || Lives(PC::BUILD_GLOW);
        blast = blast || Lives(PC::BUILD_GLOW_BLAST);
    }
    EXPECT_TRUE(build);
    EXPECT_TRUE(blast);
}

// Cut, the torture tree bleeds purple ichor, demon blood; a captive killed bursts.
TEST_F(GalleryTorture, ADemonBleedsDemonBloodAndACaptiveBurstsWhenKilled) {
    Arrive(8450, FLOOR);
    Character* captive = Nearest("tortured", 8700);
    ASSERT_NE(captive, nullptr);
    captive->hp = 0;
    bool burst = false;
    for (int i = 0; i < 60 * 2 && !burst; i++) {
        Frames(1);
        burst = Lives(PC::BRAIN_BIT);
    }
    EXPECT_TRUE(burst) << "a captive bursts as it dies";

    Arrive(11040, FLOOR);
    Character* tree = Nearest("torturetree", 11100);
    ASSERT_NE(tree, nullptr);
    KeepOnly(tree);
    hero->face = Character::FACE_RIGHT;
    const float treeHp = tree->hp;
    bool ichor = false;
    for (int i = 0; i < 60 * 10 && !ichor; i++) {
        InputState::mouse.LeftButton = (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
        Frames(1);
        hero->hp = hero->stats.GetMaxHealth();
        if (std::fabs(hero->loc.X - 11040) > 60) PutHero(11040, FLOOR);
        ichor = Lives(PC::DEMON_SPURT) || Lives(PC::DEMON_SPLASH) || Lives(PC::DEMON_GLOB);
    }
    InputState::mouse.LeftButton = ButtonState::Released;
    EXPECT_LT(tree->hp, treeHp) << "the tree is never ethereal: the sword bites";
    EXPECT_TRUE(ichor) << "its sap is ichor";
}

// A new player climbs off the gallery ladder and walks east: the first
// captive notices him, retches at him, and he is hurt before he reaches the
// hangman.
TEST_F(GalleryTorture, AHeroWalkingInFromTheLadderIsSetUpon) {
    Arrive(7880, FLOOR);
    Character* captive = Nearest("tortured", 8700);
    ASSERT_NE(captive, nullptr);
    const float full = hero->hp;
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 3 && hero->loc.X < 8450; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_GT(hero->loc.X, 8400) << "he walked in along the floor";
    bool retched = false;
    for (int i = 0; i < 60 * 20 && !(retched && hero->hp < full); i++) {
        Frames(1);
        retched = retched || captive->anim.animName == "retch";
    }
    EXPECT_EQ(captive->charAI.targetIdx, hero->ID);
    EXPECT_TRUE(retched);
    EXPECT_LT(hero->hp, full);
}

}  // namespace
