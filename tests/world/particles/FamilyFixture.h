#pragma once
// The behaviour families on a small collision fixture: the sample content's
// kinds (a hero bound to player 0, soldiers added at will), the pools stepped
// on their own at 60 frames a second with the generator seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "world/character/CharCols.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "core/DebugMgr.h"
#include "support/SimHarness.h"
#include "core/GameClock.h"

namespace fixture {

using PM = ParticleManager;
using PC = ParticleCatalog;

// A floor on row 12, a step down to row 13 from column 6 leftward, and a wall
// (columns 16-17) standing on the floor up to the top.
inline const std::vector<std::string> YARD = {
    "................##..", "................##..", "................##..", "................##..",
    "................##..", "................##..", "................##..", "................##..",
    "................##..", "................##..", "................##..", "................##..",
    "......##############", "####################",
};
constexpr int FLOOR_ROW = 12;
constexpr float FLOOR_Y = 32.f * FLOOR_ROW;
constexpr float WALL_X = 64.f * 16;

class FamilyTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 60.0f;
    void SetUp() override {
        DebugMgr::Reset();
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override {
        harness.reset();
        ParticleManager::ClearAll();
        DebugMgr::Reset();
    }
    // The yard with the hero standing at column 2.
    sim::SimHarness& World(uint64_t seed = 1) {
        harness.reset();   // the old one puts the map and characters back as it goes
        ParticleManager::ClearAll();
        harness = std::make_unique<sim::SimHarness>(YARD, sim::SimWorld::Feet(2, FLOOR_ROW), seed);
        return *harness;
    }
    Character& Hero() { return harness->Hero(); }
    // A soldier standing at `feet`, drawn once so that its hit rectangles are in place.
    Character& Soldier(Vector2 feet) {
        Character& s = *CharMgr::Get(harness->Add("soldier", feet));
        s.etherealFrame = 0;   // a reused slot may keep the grace of an earlier hit
        CharMgr::Draw();
        return s;
    }
    static Particle* Spawn(int list, int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                           int owner) {
        return ParticleManager::GetParticle(list, PM::AddParticle(list, type, loc, traj, size, rotation, flags, owner));
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; i++) {
            GameClock::frameTime = STEP;
            ParticleManager::UpdateParticles();
        }
    }
    // Steps until the particle dies (at most `limit` frames); answers the frames it took.
    // (A slot reused by another type counts as the end.)
    static int Life(const Particle& p, int limit = 2000) {
        const int type = p.type;
        int n = 0;
        while (p.exists && p.type == type && n < limit) {
            Step();
            n++;
        }
        return n;
    }
    static std::vector<Particle*> Live(int list, int type) {
        std::vector<Particle*> out;
        for (Particle& p : ParticleManager::particleList[list].particle)
            if (p.exists && p.type == type) out.push_back(&p);
        return out;
    }
    static bool Solid(Vector2 at) { return CharCols::TestCol(at, false, 0); }
    std::unique_ptr<sim::SimHarness> harness;
};

}  // namespace fixture
