// The sample world the content tool built, loaded once for a suite, with the
// particle pools cleared around each test and the game's playing frame.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "support/SimHarness.h"

namespace sim {

class SampleSimFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SimHarness::LoadContent();
        content = new ContentManager();
        ASSERT_TRUE(Textures::Init(content));
        ASSERT_TRUE(MapMgr::LoadWorld());
    }
    static void TearDownTestSuite() {
        MapMgr::Reset();     // the world and its props go: the next suite starts from none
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
    inline static ContentManager* content = nullptr;
};

}  // namespace sim
