// The end of a boss fight as the camera checks it: nothing while a boss
// lives; once none does, their particles and the spawned children go and the
// slow motion starts, once.
#include <gtest/gtest.h>

#include "world/character/CharMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// Runs a boss fight's end on a small flat room, once through the arena's own check and once
// through a boss's death. The first test calls the check by hand after each change of hp, so each
// result belongs to one step. The second kills a single boss and reads the banner state that
// GameStateManager holds in static fields. Both build an arena first, since the end is staged from
// it.
const std::vector<std::string> ROOM = {"..............................", "..............................",
                                       "..............................", "..............................",
                                       "..............................", "..............................",
                                       "..............................", "..............................",
                                       "##############################", "##############################"};

TEST(ArenaEnd, FlashingEndWaitsForTheLastBossAndRunsOnce) {
    SimHarness h{ROOM, SimWorld::Feet(2, 8)};
    TriggerMgr& tm = h.world->map->triggerMgr;
    int boss[2];
    for (int i = 0; i < 2; i++) {
        boss[i] = h.Add("soldier", SimWorld::Feet(10 + i, 8));
        Character& b = CharMgr::character[size_t(boss[i])];
        b.boss = true;
        b.mapIdx = 20 + i;
    }
    const int child = h.Add("soldier", SimWorld::Feet(14, 8));
    CharMgr::character[size_t(child)].spawnedChild = true;
    Seg marker;
    marker.loc = {832, 200};
    ASSERT_TRUE(tm.AddArena(marker, {352, 100}));
    ASSERT_TRUE(tm.arena[0].canFlashingEnd);
    // The spark is tied to the second boss, the last to fall, and its index is used below to look
    // it up in the FORE_NORMAL list.
    const int spark = ParticleManager::AddNormalParticle(ParticleCatalog::HIT, {700, 200}, {}, 1, 0, 0, boss[1]);
    // A negative index cast to size_t would read far outside the particle list, so the test stops
    // here.
    ASSERT_GE(spark, 0);

    // Only hp is set, without KillMe, so the check has to tell a beaten boss by its hp.
    CharMgr::character[size_t(boss[0])].hp = 0;
    tm.CheckArenaFlashingEnd(0);
    EXPECT_EQ(GameStateManager::flashingEndFrame, 0) << "one boss still fights";
    EXPECT_TRUE(CharMgr::character[size_t(child)].exists);

    CharMgr::character[size_t(boss[1])].hp = 0;
    tm.CheckArenaFlashingEnd(0);
    EXPECT_FLOAT_EQ(GameStateManager::flashingEndFrame, 3);
    EXPECT_FALSE(tm.arena[0].canFlashingEnd);
    EXPECT_FALSE(CharMgr::character[size_t(child)].exists) << "the spawned children go with the fight";
    EXPECT_TRUE(h.Hero().exists);
    EXPECT_FALSE(ParticleManager::particleList[ParticleManager::FORE_NORMAL].particle[size_t(spark)].exists);

    // Zeroed by hand so that a second staging would show as 3 again; canFlashingEnd, now false,
    // must hold it at 0.
    GameStateManager::flashingEndFrame = 0;
    tm.CheckArenaFlashingEnd(0);
    EXPECT_EQ(GameStateManager::flashingEndFrame, 0) << "staged once per building of the arena";
}

// The last boss's death raises the vanquished banner, unless an expunge
// banner holds the screen; the bosses' flags are set either way.
TEST(ArenaEnd, TheLastBossRaisesTheVanquishedBannerUnlessExpungedShows) {
    using GSM = GameStateManager;
    for (bool expunging : {false, true}) {
        SCOPED_TRACE(expunging);
        SimHarness h{ROOM, SimWorld::Feet(2, 8)};
        // With no flags at the start, "warden" can only come from this kill.
        h.ThePlayer().flags.clear();
        TriggerMgr& tm = h.world->map->triggerMgr;
        const int b = h.Add("soldier", SimWorld::Feet(10, 8));
        Character& boss = CharMgr::character[size_t(b)];
        boss.boss = true;
        boss.mapIdx = 30;
        boss.flag = "warden";
        Seg marker;
        marker.loc = {832, 200};
        ASSERT_TRUE(tm.AddArena(marker, {352, 100}));
        if (expunging) {
            GSM::vanquishedMode = GSM::VANQUISHED_MODE_EXPUNGED;
            // 3 differs from the 2 a new banner shows below, so a restarted banner can't pass for
            // an untouched one.
            GSM::vanquishedFrame = 3;
        }
        boss.hp = 0;
        boss.update.KillMe();
        EXPECT_TRUE(h.ThePlayer().HasFlag("warden"));
        EXPECT_EQ(GSM::vanquishedMode, expunging ? GSM::VANQUISHED_MODE_EXPUNGED : GSM::VANQUISHED_MODE_VANQUISHED);
        EXPECT_FLOAT_EQ(GSM::vanquishedFrame, expunging ? 3.f : 2.f);
    }
}

}  // namespace
