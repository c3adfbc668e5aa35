#include <gtest/gtest.h>

#include <vector>

#include "ParticleFixture.h"
#include "world/game/GameStateManager.h"
#include "support/ScenarioFixture.h"

namespace {

using PM = ParticleManager;

// One live particle in every pool, then one whole playing frame: the pools
// draw in the scene's order, the refraction pool only on the full path and
// pool 7 never.
TEST(ParticleSceneTest, ThePlayingSceneDrawsEachPoolInItsPlace) {
    struct Case {
        bool simple;
        std::vector<int> order;
    };
    for (Case k : {Case{false, {1, 0, 2, 6, 4, 3, 5}}, Case{true, {1, 0, 2, 4, 3, 5}}}) {
        SCOPED_TRACE(k.simple ? "simple" : "full");
        fixture::Harness h;
        ASSERT_TRUE(h.RunToTitle()) << "still loading: " << Loader::failMessage;
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        DebugMgr::simpleDraw = k.simple;
        fixture::RecordingParticle recorder;
        ParticleCatalog::particle[ParticleCatalog::SMOKE] = &recorder;
        for (int list = 0; list < PM::TOTAL_LISTS; list++)
            ASSERT_EQ(PM::AddParticle(list, ParticleCatalog::SMOKE, {0, 0}, {0, 0}, 100, 0, 0, -1), 0);
        h.game->RunFrames(1);
        std::vector<int> drawn;
        for (auto d : recorder.drawn) drawn.push_back(d.pool);
        EXPECT_EQ(drawn, k.order);
        EXPECT_EQ(recorder.updates, PM::TOTAL_LISTS);
        ParticleCatalog::Init();
    }
}

}  // namespace
