#pragma once
// Start state for particle tests and a behaviour that records what the pools
// ask of it. The test behaviour is put into a catalog slot for one test;
// ParticleCatalog::Init puts the real one back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "world/character/CharMgr.h"
#include "core/Rand.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "core/DebugMgr.h"
#include "core/GameClock.h"

namespace fixture {

// Lives `size` seconds, moves by its velocity, and notes every call.
class RecordingParticle : public BaseParticle {
public:
    struct Drawn {
        int pool, slot;
    };
    int inits = 0, updates = 0;
    std::vector<float> steps;
    std::vector<Drawn> drawn;
    // Optional extra work, run after the base work of each call.
    std::function<void(Particle&)> onUpdate, onDraw;

    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override {
        inits++;
        p.loc = loc;
        p.traj = traj;
        p.frame = size;
        p.rotation = rotation;
        p.flags = flags;
        p.owner = owner;
        BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
    }
    void Update(Particle& p, float frameTime) override {
        updates++;
        steps.push_back(frameTime);
        BaseParticle::Update(p, frameTime);
        if (onUpdate) onUpdate(p);
    }
    void Draw(Particle& p, float) override {
        drawn.push_back({p.particleType, p.ID});
        if (onDraw) onDraw(p);
    }
};

class ParticleTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 60.0f;
    void SetUp() override {
        Rand::Reset();
        DebugMgr::Reset();
        CharMgr::Reset();
        ParticleManager::ClearAll();
        ParticleCatalog::Init();
        GameClock::frameTime = STEP;
    }
    void TearDown() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
        CharMgr::Reset();
    }
    // Puts the recorder in a catalog slot for this test.
    RecordingParticle& Record(int type) {
        ParticleCatalog::particle[type] = &recorder;
        return recorder;
    }
    static ParticleList& Pool(int list) { return ParticleManager::particleList[list]; }
    // Spawns `count` long-lived particles of `type` into a pool.
    static void Fill(int list, int type, int count) {
        for (int i = 0; i < count; i++)
            ASSERT_GE(ParticleManager::AddParticle(list, type, {0, 0}, {0, 0}, 100, 0, 0, -1), 0);
    }
    RecordingParticle recorder, other;
};

}  // namespace fixture
