// A crowded melee: the whole pool of 128 sample characters, 32 soldiers of
// one side swinging into a crowd of the other every frame. One frame is the
// character update and draw plus the particle update that resolves the 32
// hit probes; the share of the frame spent resolving hits is reported.
#include <benchmark/benchmark.h>

#include <chrono>

#include "world/character/CharMgr.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

void CrowdedMeleeFrame(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    FileMgr::content = nullptr;   // data files under "Content" beside the benchmarks
    ScriptCommandParser::Init();
    if (!CharDefMgr::Init())
        return state.SkipWithError("no character definitions");
    Catalogs::lootCatalog = new LootCatalog();
    Catalogs::monsterCatalog = new MonsterCatalog();
    if (!Catalogs::lootCatalog->ReadMaster() || !Catalogs::monsterCatalog->ReadMaster())
        return state.SkipWithError("no catalogs");
    PlayerMgr::Init();
    CharMgr::Init();
    CharMgr::Reset();
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    Rand::Seed(7);
    const float frame = 1.0f / 60.0f;
    GameClock::frameTime = GameClock::realTime = frame;

    // 32 attackers in a row facing right, each with three targets in reach.
    constexpr int ATTACKERS = 32;
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        bool attacker = i < ATTACKERS;
        float x = attacker ? 200.f * i : 200.f * (i % ATTACKERS) + 40.f + 10.f * (i / ATTACKERS);
        int idx = CharMgr::AddCharacter("soldier", {x, 1000}, Character::FACE_RIGHT, -1,
                                        attacker ? Character::TEAM_BAD_GUYS : Character::TEAM_GOOD_GUYS);
        if (idx >= 0)
            CharMgr::character[idx].state = Character::STATE_GROUND;
    }

    double hitSeconds = 0, frameSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < ATTACKERS; i++) {
            Character& a = CharMgr::character[i];
            a.update.hitSwipeCount = 0;
            ParticleManager::AddNormalParticle(ParticleCatalog::HIT, a.loc + Vector2(60, -70), {1, -1}, 1, 0,
                                               Triggers::TRIGGER_SLASH_SWORD, a.ID);
        }
        // Keep the crowd standing and hittable frame after frame.
        for (Character& c : CharMgr::character) {
            c.hp = 1e6f;
            c.etherealFrame = 0;
        }
        CharMgr::Update(frame);
        auto t0 = std::chrono::steady_clock::now();
        ParticleManager::UpdateParticles();
        hitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        CharMgr::Draw();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    if (frames > 0) {
        state.counters["hit_us_per_frame"] = hitSeconds / frames * 1e6;
        state.counters["hit_share"] = frameSeconds > 0 ? hitSeconds / frameSeconds : 0;
        state.counters["characters"] = CharMgr::maxChars;
    }
    ParticleManager::ClearAll();
    CharMgr::Reset();
}
BENCHMARK(CrowdedMeleeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
