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
class SampleSorcerySim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SimHarness::LoadContent();
        content = new ContentManager();
        ASSERT_TRUE(Textures::Init(content));
        ASSERT_TRUE(MapMgr::LoadWorld());
    }
    static void TearDownTestSuite() {
        Textures::Reset();
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override { ParticleManager::ClearAll(); }
    // The game's frame as the playing state runs it: characters, then the pools.
    static void Frames(SimHarness& h, int n) {
        for (int i = 0; i < n; i++) {
            h.Run(1, {});
            ParticleManager::UpdateParticles();
        }
    }
    static int Count(int type, int owner) {
        int n = 0;
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle) n += p.exists && p.type == type && p.owner == owner;
        return n;
    }
    inline static ContentManager* content = nullptr;
};

// The hero walks into the east end of the hall, where the ash sorcerer keeps
// its post: it casts, and its bolts (or the fire lines it lays, or the runes
// it raises) hurt the hero.
TEST_F(SampleSorcerySim, TheHallSorcererCastsAndItsSorceryHurtsTheHero) {
    SimHarness h({4150, 4960}, 5);
    const int sorcerer = h.Add("sorceror", {4500, 4960}, Character::FACE_LEFT);
    ASSERT_GE(sorcerer, 0);
    const float hp0 = h.Hero().hp;
    bool bolts = false, traps = false, runes = false;
    for (int i = 0; i < 60 * 30 && !(bolts && h.Hero().hp < hp0); i++) {
        Frames(h, 1);
        bolts = bolts || Count(PC::SORCEROR_BOLT, sorcerer) > 0;
        traps = traps || Count(PC::FLAME_BLADE_TRAP, sorcerer) > 0;
        runes = runes || Count(PC::SORCERORY, sorcerer) > 0;
        h.Hero().etherealFrame = 0;
        h.Hero().hp = std::max(h.Hero().hp, 1.f);
    }
    EXPECT_TRUE(bolts);
    EXPECT_LT(h.Hero().hp, hp0);
    std::printf("sorcerer cast bolts %d, laid traps %d, raised runes %d\n", bolts, traps, runes);
}

}  // namespace
