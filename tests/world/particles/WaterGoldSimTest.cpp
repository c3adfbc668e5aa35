// The sample world in play: the hero wades into the cistern west of the
// armoury and splashes; a soldier the hero kills spills coins that the hero
// walks over and collects.
#include <gtest/gtest.h>

#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "world/map/WaterLine.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "world/player/Player.h"
#include "support/SampleSimFixture.h"

using namespace sim;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {

class WaterGoldSim : public SampleSimFixture {
protected:
    void TearDown() override {
        SampleSimFixture::TearDown();
        Water::waterLev = -1;
    }
    // A playing frame: characters, the pools, and the draw's search for the
    // water line around the player's camera, which follows the hero.
    static void Frames(SimHarness& h, int n, const std::vector<Span>& keys = {}) {
        for (int i = 0; i < n; i++) {
            h.Run(1, keys);
            ParticleManager::UpdateParticles();
            Player& p = h.ThePlayer();
            p.camMgr.scroll = h.Hero().loc + Vector2{0, -100};
            WaterLine::Update(5, 5, MapMgr::map, &p);
        }
    }
    static int Count(int list, int type) {
        int n = 0;
        for (const Particle& p : PM::particleList[list].particle) n += p.exists && p.type == type;
        return n;
    }
};

TEST_F(WaterGoldSim, TheHeroWadingIntoTheCisternSplashesOnlyInTheDeep) {
    // On the armoury's floor east of the west door.
    SimHarness h({2200, 4960}, 2);
    Frames(h, 5);
    EXPECT_EQ(Water::waterLev, -1) << "no water line indoors";
    int splashes = 0, shallowSplashes = 0;
    float deepest = 0;
    for (int i = 0; i < 240; i++) {
        const int before = Count(PM::FORE_ADD, PC::WATER_SPLASH);
        Frames(h, 1, {{h.frame, h.frame + 1, RUN_LEFT}});
        const int made = Count(PM::FORE_ADD, PC::WATER_SPLASH) - before;
        if (made > 0) {
            splashes += made;
            if (h.Hero().loc.Y <= Water::waterLev + 40) shallowSplashes += made;
        }
        deepest = std::max(deepest, h.Hero().loc.Y);
    }
    EXPECT_FLOAT_EQ(Water::waterLev, 4982) << "the cistern's line is found from outside";
    EXPECT_GT(deepest, 4982 + 40) << "the hero reached the deep part";
    EXPECT_GT(splashes, 0);
    EXPECT_EQ(shallowSplashes, 0);
    EXPECT_GT(Count(PM::FORE_ADD, PC::WATER_SPLASH_BIT), 0);
    // A jump takes the hero out of the pool, and the door back into the armoury.
    for (int i = 0; i < 300 && h.Hero().loc.X < 2100; i++)
        Frames(h, 1, {{h.frame, h.frame + 1, RUN_RIGHT | ((i % 40) == 0 ? unsigned(JUMP) : 0u)}});
    Frames(h, 60);
    EXPECT_GE(h.Hero().loc.X, 2100.f);
    EXPECT_FLOAT_EQ(h.Hero().loc.Y, 4960) << "on the armoury's floor";
}

TEST_F(WaterGoldSim, AKilledSoldiersCoinsAreCollectedAndTheGoldGrows) {
    // A kill spills up to three coins; some seeds spill none, so a few are tried.
    int coinsSeen = 0;
    for (uint64_t seed = 1; seed <= 8 && coinsSeen == 0; seed++) {
        SCOPED_TRACE(seed);
        ParticleManager::ClearAll();
        SimHarness h({2600, 14816}, seed);
        Player& p = h.ThePlayer();
        p.gold = 0;
        const int s = h.Add("soldier", {2690, 14816}, Character::FACE_LEFT);
        ASSERT_GE(s, 0);
        Character& soldier = CharMgr::character[s];
        // The hero's last blow (the blows themselves are the combat tests' matter).
        soldier.lastHitBy = h.Hero().ID;
        soldier.hp = 0;
        Frames(h, 1);
        ASSERT_GT(soldier.dyingFrame, 0.f) << "the soldier dies";
        // The body falls and, a moment later, drops its gold.
        for (int i = 0; i < 240 && Count(PM::FORE_ADD, PC::GOLD) == 0; i++) Frames(h, 1);
        coinsSeen = Count(PM::FORE_ADD, PC::GOLD);
        if (coinsSeen == 0) continue;
        // The coins pop and land; the hero walks over them.
        Frames(h, 60);
        for (int i = 0; i < 180 && Count(PM::FORE_ADD, PC::GOLD) > 0; i++)
            Frames(h, 1, {{h.frame, h.frame + 1, (i / 45) % 2 == 0 ? unsigned(RUN_RIGHT) : unsigned(RUN_LEFT)}});
        EXPECT_EQ(Count(PM::FORE_ADD, PC::GOLD), 0) << "every coin was collected";
        EXPECT_GT(p.gold, 0);
        EXPECT_GT(p.drawGoldAdd, 0);
    }
    EXPECT_GT(coinsSeen, 0);
}

}  // namespace
