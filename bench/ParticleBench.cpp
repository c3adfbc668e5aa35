// The particle pools when crowded: every pool full of long-lived particles
// that spin, fall and draw one cell each, updated and drawn on the null
// backend; and adds into a full pool. Heap allocations made inside the timed
// loops are counted and reported (they should stay at zero).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "map/ScrollManager.h"
#include "particles/BaseParticle.h"
#include "particles/ParticleCatalog.h"
#include "particles/ParticleManager.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "shell/Game1.h"

namespace {
std::atomic<long long> allocations{0};
}

// The replacement pair below hands malloc's memory to free; the compiler
// cannot see that the two match once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A typical family member: falls, spins, ages and draws one cell that fades.
class CrowdParticle : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override {
        p.loc = loc;
        p.traj = traj;
        p.size = size;
        p.rotation = rotation;
        p.flags = flags;
        p.owner = owner;
        p.frame = 1e9f;
        p.rDir = 1;
        BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
    }
    void Update(Particle& p, float frameTime) override {
        TrimFrame(p);
        p.traj.Y += 500 * frameTime;
        p.traj.X *= 0.99f;
        p.rotation += p.rDir * frameTime;
        BaseParticle::Update(p, frameTime);
    }
    void Draw(Particle& p, float) override {
        DrawCell(p, p.flags, {1, 1}, 1, 0.8f, 0.6f, 0.5f, p.face == 1);
    }
};

// The null platform, the sprite batch and a "sprites" sheet of 64 cells.
class Scene {
public:
    Scene() {
        Platform::Init(BackendKind::Null);
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        texture = std::make_unique<Texture2D>(1024, 1024, Platform::Video().CreateTexture(1024, 1024, nullptr));
        auto sheet = std::make_unique<XTexture>();
        sheet->name = "sprites";
        sheet->cell.resize(64);
        for (int i = 0; i < 64; i++) {
            XTexture::Cell& c = sheet->cell[i];
            c.present = true;
            c.srcRect = {(i % 16) * 64, (i / 16) * 64, 64, 64};
            c.origin = {c.srcRect.X + 32.f, c.srcRect.Y + 32.f};
        }
        sheet->texture = texture.get();
        sheet->isLoaded = true;
        Textures::tex.push_back(std::move(sheet));
        Textures::textures["sprites"] = static_cast<int>(Textures::tex.size()) - 1;
        Textures::tex.push_back(std::make_unique<XTexture>());
        Textures::textures["swooshes"] = static_cast<int>(Textures::tex.size()) - 1;
        ParticleCatalog::Init();
        ParticleManager::Init();
        for (int type : CROWD_TYPES) ParticleCatalog::particle[type] = &crowd;
        Game1::frameTime = 1.0f / 60.0f;
    }
    ~Scene() {
        ParticleManager::ClearAll();
        ParticleCatalog::Init();
        Textures::Reset();
        SpriteTools::Reset();
        texture.reset();
        Platform::Shutdown();
    }
    // Every slot of every pool live, with types and spread positions mixed.
    void FillAll() {
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++)
            for (int i = 0; ParticleManager::AddParticle(list, CROWD_TYPES[i % 4], {float(i % 1280), float(i % 720)},
                                                         {float(i % 50) - 25, -200}, 0.5f, 0.01f * i, i % 64,
                                                         -1) >= 0;
                 i++) {
            }
    }
    static int Live() {
        int n = 0;
        for (const ParticleList& l : ParticleManager::particleList) n += l.LiveCount();
        return n;
    }
    static constexpr int CROWD_TYPES[4] = {ParticleCatalog::SMOKE, ParticleCatalog::FIRE, ParticleCatalog::DUST,
                                           ParticleCatalog::WISP};
    CrowdParticle crowd;
    std::unique_ptr<Texture2D> texture;
};

void BM_ParticleUpdateFullPools(benchmark::State& state) {
    Scene scene;
    scene.FillAll();
    const int live = Scene::Live();
    long long before = allocations.load();
    for (auto _ : state) ParticleManager::UpdateParticles();
    state.counters["allocs"] = double(allocations.load() - before);
    state.counters["ns_per_particle"] =
        benchmark::Counter(double(state.iterations()) * live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["live"] = live;
}
BENCHMARK(BM_ParticleUpdateFullPools)->Unit(benchmark::kMicrosecond);

void BM_ParticleDrawFullPools(benchmark::State& state) {
    Scene scene;
    scene.FillAll();
    ParticleManager::UpdateParticles();
    const int live = Scene::Live();
    long long before = allocations.load();
    for (auto _ : state) {
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            SpriteTools::BeginAdditive();
            ParticleManager::Draw(list);
            SpriteTools::End();
        }
    }
    state.counters["allocs"] = double(allocations.load() - before);
    state.counters["ns_per_particle"] =
        benchmark::Counter(double(state.iterations()) * live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleDrawFullPools)->Unit(benchmark::kMicrosecond);

void BM_ParticleAddsIntoAFullPool(benchmark::State& state) {
    Scene scene;
    scene.FillAll();
    long long before = allocations.load();
    for (auto _ : state)
        for (int i = 0; i < 1000; i++)
            benchmark::DoNotOptimize(
                ParticleManager::AddAdditiveParticle(ParticleCatalog::FIRE, {0, 0}, {0, 0}, 1, 0, 0, -1));
    state.counters["allocs"] = double(allocations.load() - before);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ParticleAddsIntoAFullPool)->Unit(benchmark::kMicrosecond);

}  // namespace
