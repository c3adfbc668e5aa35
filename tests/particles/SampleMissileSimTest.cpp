#include <gtest/gtest.h>

#include "gfx/Textures.h"
#include "map/MapMgr.h"
#include "particles/ParticleCatalog.h"
#include "particles/ParticleManager.h"
#include "platform/Content.h"
#include "sim/SimHarness.h"

using namespace sim;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {

// The sample world, loaded once for this program's tests.
class SampleMissileSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SimHarness::LoadContent();
        content = new ContentManager();
        ASSERT_TRUE(Textures::Init(content));
        ASSERT_TRUE(MapMgr::LoadWorld());
    }
    static void TearDownTestSuite() {
        Textures::Reset();   // the sheet loader stops before the program ends
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override { ParticleManager::ClearAll(); }
    // The game's frame as the playing state runs it: characters, then the pools.
    static void Frames(SimHarness& h, int n, const std::vector<Span>& keys = {}) {
        for (int i = 0; i < n; i++) {
            h.Run(1, keys);
            ParticleManager::UpdateParticles();
        }
    }
    static int Add(SimHarness& h, const char* kind, Vector2 at, int face) {
        int i = h.Add(kind, at, face);
        if (Character* c = CharMgr::Get(i)) c->aggrod = true;
        return i;
    }
    inline static ContentManager* content = nullptr;
};

TEST_F(SampleMissileSim, TheTowerArcherLoosesArrowsThatHitTheHero) {
    // The hero comes up onto the tower's lower roof, where the archer stands watch.
    SimHarness h({3040, 14080}, 3);
    const int archer = Add(h, "archer", {3330, 14080}, Character::FACE_LEFT);
    ASSERT_GE(archer, 0);
    const float hp0 = h.Hero().hp;
    int arrows = 0;
    for (int i = 0; i < 900 && h.Hero().hp >= hp0; i++) {
        Frames(h, 1);
        for (Particle& p : PM::particleList[PM::FORE_NORMAL].particle)
            if (p.exists && p.type == PC::ARROW && p.owner == archer && p.rDir != 77) {
                arrows++;
                p.rDir = 77;   // counted (a flying arrow keeps rDir until it glances off)
            }
        h.Hero().etherealFrame = 0;
    }
    EXPECT_GT(arrows, 0);
    EXPECT_LT(h.Hero().hp, hp0);
}

}  // namespace

#include "content/ClassCatalog.h"
#include "player/PlayerStats.h"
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
        ParticleManager::ClearAll();
        SimHarness h({3377, 4951}, 5);
        Character& hero = h.Hero();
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
