// The hall of priests in the gallery, played through the whole game loop on
// the null back end: each of its monsters, left alone with the hero near it,
// picks its attacks by its own mind and fires them; what they throw lives in
// the particle pools and hurts the hero; the metal dead burn and spark as they
// fall apart. And a hero climbing in from the ladder meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;

constexpr float FLOOR = 11904;   // the hall's floor (row 372)
constexpr float WEST = 7808, EAST = 12800;

class GalleryPriests : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }

    void PutHero(float x, float y = FLOOR) {
        hero->loc = Vector2{x, y};
        hero->traj = {};
        hero->state = Character::STATE_GROUND;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
        Frames(2);
    }
    static bool InHall(const Character& c) {
        return c.loc.X > WEST && c.loc.X < EAST && c.loc.Y > FLOOR - 24 * 32 && c.loc.Y <= FLOOR + 1;
    }
    static Character* Kind(const std::string& name) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name && InHall(c)) return &c;
        return nullptr;
    }
    // Every monster of the hall but `keep` is taken away, so what flies is its own.
    static void Alone(const Character* keep) {
        for (Character& c : CharMgr::character)
            if (c.exists && &c != keep && c.playerIdx < 0 && InHall(c) && c.GetDef() &&
                c.GetDef()->type == MonsterDef::TYPE_MONSTER)
                c.exists = false;
    }
    static std::set<int> LiveTypes(const std::set<int>& owners) {
        std::set<int> out;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists && owners.count(p.owner)) out.insert(p.type);
        return out;
    }
    static std::set<int> OwnersOfKinds(const std::vector<std::string>& kinds) {
        std::set<int> ids;
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && std::find(kinds.begin(), kinds.end(), c.GetDef()->name) != kinds.end())
                ids.insert(c.ID);
        return ids;
    }
};

struct Family {
    const char* kind;
    std::vector<std::string> alsoOwners;   // kinds it spawns, whose particles count as its own
    std::vector<int> particles;            // each must be seen alive
    bool hurts;                            // the hero's hp falls
    const char* spawns;                    // a kind its attack brings into the hall, or nullptr
    float heroX;                           // where the hero stands, west of it
};

class GalleryFamilies : public GalleryPriests, public ::testing::WithParamInterface<Family> {};

TEST_P(GalleryFamilies, TheMonsterPicksItsAttacksAndTheyHurt) {
    const Family& f = GetParam();
    PutHero(f.heroX);
    Frames(30);
    Character* m = Kind(f.kind);
    ASSERT_NE(m, nullptr) << f.kind << " stands in the hall";
    Alone(m);
    std::vector<std::string> kinds{f.kind};
    kinds.insert(kinds.end(), f.alsoOwners.begin(), f.alsoOwners.end());
    std::set<int> seen;
    bool hurt = false, spawned = false;
    const float full = hero->stats.GetMaxHealth();
    for (int i = 0; i < 60 * 150; i++) {
        hero->hp = full;
        hero->loc.X = std::clamp(hero->loc.X, WEST + 100, EAST - 100);
        Frames(1);
        hurt = hurt || hero->hp < full;
        spawned = spawned || (f.spawns && Kind(f.spawns));
        for (int t : LiveTypes(OwnersOfKinds(kinds))) seen.insert(t);
        bool all = std::all_of(f.particles.begin(), f.particles.end(), [&](int t) { return seen.count(t) > 0; });
        if (all && (hurt || !f.hurts) && (spawned || !f.spawns)) break;
    }
    for (int t : f.particles) EXPECT_TRUE(seen.count(t)) << f.kind << " fired particle " << t;
    if (f.hurts) {
        EXPECT_TRUE(hurt) << f.kind << " hurt the hero";
    }
    if (f.spawns) {
        EXPECT_TRUE(spawned) << f.kind << " brought out a " << f.spawns;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hall, GalleryFamilies,
    ::testing::Values(
        Family{"ashpriest", {}, {PC::SORCEROR_BOLT, PC::PRIEST_TRAP_FARM, PC::PRIEST_TRAP, PC::BUILD_GLOW,
                                 PC::BUILD_GLOW_BLAST, PC::DESECRATION_GLOW, PC::DESECRATION_BIT}, true, nullptr, 9826},
        Family{"gasbag", {"gasface"}, {PC::GAS_BLAST_FARM, PC::GAS_BLAST_BIT, PC::ARROW}, true, "gasface", 10438},
        Family{"impaled", {"headhorse"}, {PC::SLASH}, true, "headhorse", 8390},
        Family{"skelesoldier", {}, {PC::SLASH}, true, nullptr, 8902},
        Family{"skelearcher", {}, {PC::ARROW, PC::BOLT}, true, nullptr, 10686},
        Family{"skelereaper", {}, {PC::SCYTHE, PC::DAGGER}, true, nullptr, 11334},
        Family{"blunderer", {}, {PC::BLUNDER_SHOT, PC::BLUNDER_RAIN_FARM}, true, nullptr, 9414},
        Family{"ruinknight", {"ruinaxe"}, {PC::AXE_LOB}, true, "ruinaxe", 11682},
        Family{"golem", {}, {PC::MEGA_SMASH_FARM_TALL, PC::FAST_MEGA_SMASH_BIT, PC::MEGA_SMASH_FARM_SHORT}, true,
               nullptr, 12294}),
    [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.kind); });

// The metal dead burn and spark as they fall apart (and bleed no goo or ichor).
TEST_F(GalleryPriests, TheMetalDeadBurnAndSparkAsTheyFallApart) {
    PutHero(12294);
    Frames(30);
    Character* golem = Kind("golem");
    ASSERT_NE(golem, nullptr);
    Alone(golem);
    golem->hp = 1;
    std::set<int> seen;
    const float full = hero->stats.GetMaxHealth();
    for (int i = 0; i < 60 * 40 && !(seen.count(PC::GOLEM_FIRE) && seen.count(PC::GOLEM_SPARK)); i++) {
        hero->hp = full;
        const bool right = golem->loc.X > hero->loc.X;
        InputState::keyboard.SetKey(right ? Keys::D : Keys::A, std::fabs(golem->loc.X - hero->loc.X) > 90);
        InputState::keyboard.SetKey(right ? Keys::A : Keys::D, false);
        const bool swing = golem->hp > 0 && (i / 10) % 2;
        InputState::mouse.LeftButton = swing ? ButtonState::Pressed : ButtonState::Released;
        Frames(1);
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists) seen.insert(p.type);
    }
    InputState::Reset();
    EXPECT_LE(golem->hp, 0) << "the hero's blow ended it";
    EXPECT_TRUE(seen.count(PC::GOLEM_FIRE)) << "its body burns as it falls apart";
    EXPECT_TRUE(seen.count(PC::GOLEM_SPARK)) << "and throws sparks";
    EXPECT_FALSE(seen.count(PC::GOO_SPURT) || seen.count(PC::DEMON_SPURT)) << "no goo or ichor";
}

// A hero who climbs the gallery ladder from the harbour tunnel, a press of W
// a floor, and walks off its step into the hall meets its dead: the one on
// the stake breaks free as he comes, and he is hurt before he is halfway
// through.
TEST_F(GalleryPriests, AHeroClimbingInFromTheLadderIsMetByTheHall) {
    PutHero(7776, 14720);   // the tunnel's floor at the ladder's foot
    for (int i = 0; i < 60 * 40 && !(hero->state == Character::STATE_GROUND && hero->loc.Y == FLOOR); i++) {
        // Stopped on a lower hall's step, he lets go of W and presses it again.
        const bool stopped = hero->state == Character::STATE_GROUND && hero->loc.Y < 14720 && i % 20 < 2;
        InputState::keyboard.SetKey(Keys::W, !stopped);
        Frames(1);
    }
    InputState::keyboard.SetKey(Keys::W, false);
    ASSERT_EQ(hero->loc.Y, FLOOR) << "he climbed to the hall's step";
    const float full = hero->stats.GetMaxHealth();
    bool hurt = false, fell = false, entered = false;
    for (int i = 0; i < 60 * 20 && !(hurt && fell); i++) {
        hero->hp = std::max(hero->hp, full * 0.5f);
        const float before = hero->hp;
        InputState::keyboard.SetKey(Keys::D, hero->loc.X < 9000);
        Frames(1);
        hurt = hurt || hero->hp < before;
        fell = fell || Kind("headhorse") != nullptr;
        entered = entered || (InHall(*hero) && hero->state == Character::STATE_GROUND);
    }
    InputState::Reset();
    EXPECT_TRUE(entered) << "he landed on the hall's floor";
    EXPECT_TRUE(fell) << "the impaled wrenched itself off its stake as he came";
    EXPECT_TRUE(hurt) << "the hall fought him";
}

}  // namespace
