// The particle pools when crowded: every pool full of long-lived particles
// that spin, fall and draw one cell each, updated and drawn on the null
// backend; and adds into a full pool. Heap allocations made inside the timed
// loops are counted and reported (they should stay at zero).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "world/character/CharMgr.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "gfx/SpriteTools.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include <vector>
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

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
        GameClock::frameTime = 1.0f / 60.0f;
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


// ---- The hit, missile and spell families ------------------------------------
// Every slot of the eight pools holds a member of these families, in the pool
// its spawners use, weighted as play spawns them: marks, bits and trails 70%,
// missiles 20%, farms 10%. The pools are put back to that full state before
// each timed update (outside the timing), so every iteration measures a full
// frame. Over the sample world, with no characters or with all 128 standing
// among the particles (the hero and 127 soldiers), so that the hit tests of
// the missiles and bits have bodies to look at.

struct Member {
    int type, flags;
};
struct PoolMix {
    std::vector<Member> marks, missiles, farms;
};
using PC = ParticleCatalog;
const PoolMix& MixOf(int list) {
    static const PoolMix mixes[ParticleManager::TOTAL_LISTS] = {
        // 0 back subtractive: blood builds and trails, the witch's build
        {{{PC::BLOOD_BUILD, 0}, {PC::BLOOD_MAGIC_TRAIL, 0}, {PC::ELEMENTAL_BIT, 6}},
         {{PC::BLOOD_SPELL, 0}},
         {{PC::MAGIC_SPELL, 41}}},
        // 1 back alpha: blood-arc streaks
        {{{PC::WOOSH, 0}, {PC::ARROW_TRAIL, 0}}, {{PC::DAGGER, 61}}, {{PC::MEGA_SMASH_FARM, -1}}},
        // 2 back additive: decays and lobbed pots
        {{{PC::ELEMENTAL_DECAY, 1}, {PC::ELEMENTAL_DECAY, 2}}, {{PC::AXE_LOB, 96}}, {{PC::POTS_FIRE_CHASERS, 0}}},
        // 3 fore subtractive: the blood spells, the dark bits, the gas
        {{{PC::BLOOD_MAGIC_TRAIL, 1}, {PC::BLOOD_BUILD, 1}, {PC::ELEMENTAL_BIT, 6}},
         {{PC::BLOOD_SPELL, 0}, {PC::BLOOD_SPELL, 1}},
         {{PC::POTS_AUX_GAS, 0}}},
        // 4 fore alpha: slashes, numbers, arrows, pots, daggers, bombs, farms
        {{{PC::SLASH, 0}, {PC::ARROW_TRAIL, 0}, {PC::HIT_NUMBER, 0}, {PC::TORTURE_SMASH_BIT, -1}, {PC::ELEMENTAL_BIT, 3}},
         {{PC::ARROW, 10}, {PC::BOLT, 10}, {PC::DAGGER, 63}, {PC::FIREPOT, 0}, {PC::GRENADO, 0}, {PC::GRENADO_HIT, 0},
          {PC::WATER_HIT, 0}, {PC::POISON_BARF, 0}},
         {{PC::MEGA_SMASH_FARM, -1}, {PC::TAIL_SMASH_FARM, -1}, {PC::MEGA_SMASH_FARM_TALL, -1}}},
        // 5 fore additive: elemental bits, smash bits, casting sparks, spells
        {{{PC::ELEMENTAL_BIT, 1}, {PC::ELEMENTAL_DECAY, 1}, {PC::MEGA_SMASH_BIT, -1}, {PC::MAGIC_BUILD, 7},
          {PC::MAGIC_SPRAY, 31}, {PC::SPELL_BLADE, 0}},
         {{PC::MAGIC_SPELL, 7}, {PC::MAGIC_SPELL, 0}, {PC::MAGIC_SPELL, 28}, {PC::ARROW, 6}, {PC::LAVA_BARF, 0}},
         {{PC::POTS_FIRE_CHASERS, 1}, {PC::MAGIC_SPELL, 9}}},
        // 6 back refraction: the witch's build
        {{{PC::BLOOD_BUILD, 0}}, {{PC::BLOOD_BUILD, 1}}, {{PC::BLOOD_BUILD, 0}}},
        // 7 fore refraction
        {{{PC::BLOOD_BUILD, 0}}, {{PC::BLOOD_BUILD, 1}}, {{PC::BLOOD_BUILD, 0}}},
    };
    return mixes[list];
}

// The gore, fire, lightning and casting families: blood, fire and zaps 70%,
// damaging members and owner-followers 20% (one in two each), farms 10%.
const PoolMix& MixOfSecond(int list) {
    static const PoolMix mixes[ParticleManager::TOTAL_LISTS] = {
        // 0 back subtractive: marked globs, the demon's trail, the sorcerer's zaps
        {{{PC::GLOB_SUB, 0}, {PC::DEMON_GLOB, 0}, {PC::ZAP, 0}}, {{PC::DEMON_BLOOD_TRAIL, 0}}, {{PC::GLOB_SUB, 0}}},
        // 1 back alpha: splashes behind the body
        {{{PC::SPLASH_NORM, 0}, {PC::DEMON_SPLASH, 0}}, {{PC::SPLASH_NORM, 0}}, {{PC::GOO_SPLASH, 0}}},
        // 2 back additive: chant flames, body fire, metal sparks; the auras
        {{{PC::BODYFIRE, 0}, {PC::SPELL_FIRE, 9}, {PC::ZAP, 0}, {PC::METAL_SPURT, 0}},
         {{PC::MAGIC_AURA, 9}, {PC::HEAL_AURA, 4}},
         {{PC::FLAME_TRAIL, 0}}},
        // 3 fore subtractive: spurts and sprays, the poison chain
        {{{PC::SPURT_SUB, 0}, {PC::BLOOD_SPRAY, 0}, {PC::GOO_SPURT, 0}}, {{PC::POISON_FIRE, 0}}, {{PC::GLOB_SUB, 0}}},
        // 4 fore alpha: splashes and sprays in front, blood arcs, the blue nova
        {{{PC::SPLASH_NORM, 0}, {PC::BLOOD_SPRAY, 0}, {PC::BLUENOVA_TRAIL, 0}, {PC::BRAIN_BIT, 1}},
         {{PC::BLOOD_ARC, 0}, {PC::BLUENOVA, 0}},
         {{PC::BLUENOVA_EXPLODE, 0}}},
        // 5 fore additive: flames, sparks, zaps; chains, bolts and orbiters; the farms
        {{{PC::BODYFIRE, 0}, {PC::SPARK, 0}, {PC::ZAP, 0}, {PC::ZAP_ARC, 0}, {PC::GLOW_SPARK, 0}, {PC::SMASH_SPARK, 0},
          {PC::SPELL_SMOKE, 9}, {PC::DRAGON_FIRE_BIT, 0}},
         {{PC::DRAGON_FIRE, 0}, {PC::AURA_FARM_BIT, 22}, {PC::FLAME_JET, 0}, {PC::AURA_FARM_BIT, 32},
          {PC::NOVA_SOURCE, 0}, {PC::AURA_FARM_BIT, 43}, {PC::LIT_BALL_ZAP, 0}, {PC::AURA_FARM, 45},
          {PC::BLUEZAP_ZAP, 0}, {PC::AURA_FARM, 23}, {PC::WILD_FIRE, 0}, {PC::AURA_FARM, 24}},
         {{PC::AURA_FARM, 9}, {PC::AURA_FARM, 25}, {PC::FLAME_TRAIL, 0}, {PC::SPARK_FARM, 0}, {PC::HOLY_CONE_FARM, 9},
          {PC::STARFALL_FARM, 43}, {PC::AURA_FARM, 10}, {PC::GRENADO_TRAIL, 0}}},
        // 6 back refraction: the refraction sprays and gib trails
        {{{PC::REFRACT_SPRAY, 0}, {PC::REFRACT_ARC_SPRAY, 0}}, {{PC::BLOOD_TRAIL, 0}}, {{PC::REFRACT_SPRAY, 0}}},
        // 7 fore refraction
        {{{PC::REFRACT_SPRAY, 0}}, {{PC::REFRACT_ARC_SPRAY, 0}}, {{PC::REFRACT_SPRAY, 0}}},
    };
    return mixes[list];
}

class FamilyScene {
public:
    explicit FamilyScene(int characters, bool second = false, const PoolMix& (*mixFn)(int) = nullptr)
        : second(second), mixFn(mixFn) {
        FileMgr::content = nullptr;
        ScriptCommandParser::Init();
        ok = CharDefMgr::Init();
        Catalogs::lootCatalog = new LootCatalog();
        Catalogs::monsterCatalog = new MonsterCatalog();
        ok = ok && Catalogs::lootCatalog->ReadMaster() && Catalogs::monsterCatalog->ReadMaster();
        std::vector<Textures::SheetRecord> sheets;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ok = ok && cat.Ok() && Textures::ReadCatalog(cat, sheets);
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ok = ok && map.Read(r, RecordSheetLookup(sheets));
        previous = MapMgr::map;
        MapMgr::map = &map;
        PlayerMgr::Init();
        CharMgr::Init();
        CharMgr::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        ParticleCatalog::Init();   // the real behaviours, not the crowd stand-in
        Rand::Seed(11);
        if (characters > 0) {
            int hero = CharMgr::AddCharacter("hero", {1200, 14816}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
            if (hero >= 0) CharMgr::character[hero].SetPlayerIdx(0);
            for (int i = 0; i < characters - 1; i++)
                CharMgr::AddCharacter("soldier", {1230.f + 23.f * i, 14816}, i % 2, -1, Character::TEAM_BAD_GUYS);
        }
        Fill();
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            const ParticleList& l = ParticleManager::particleList[list];
            snapshot[list].assign(l.particle.begin(), l.particle.end());
            marks[list] = l.totalParticles;
        }
    }
    ~FamilyScene() {
        ParticleManager::ClearAll();
        CharMgr::Reset();
        MapMgr::map = previous;
    }
    void Fill() {
        const int chars = CharMgr::maxChars;
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            const PoolMix& mix = mixFn != nullptr ? mixFn(list) : second ? MixOfSecond(list) : MixOf(list);
            for (int i = 0;; i++) {
                const int c = i % 10;
                const std::vector<Member>& from = c < 7 ? mix.marks : c < 9 ? mix.missiles : mix.farms;
                const Member& m = from[size_t(i / 10) % from.size()];
                const Vector2 at{1200.f + float((i * 37) % 2900), 14816.f - float((i * 53) % 300)};
                const Vector2 v{float((i * 29) % 1400) - 700, -float((i * 31) % 600)};
                const int owner = chars > 0 ? i % chars : -1;
                if (ParticleManager::AddParticle(list, m.type, at, v, 0.5f + 0.01f * float(i % 50), 0.01f * float(i),
                                                 m.flags, owner) < 0 &&
                    ParticleManager::particleList[list].LiveCount() >= ParticleManager::POOL_SIZE[list])
                    break;
                if (i > 20 * ParticleManager::POOL_SIZE[list]) break;
            }
        }
    }
    // Back to the full state of the start (no allocation: the records are copied in place).
    void Restore() {
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            ParticleList& l = ParticleManager::particleList[list];
            std::copy(snapshot[list].begin(), snapshot[list].end(), l.particle.begin());
            l.totalParticles = marks[list];
        }
    }
    static int Live() {
        int n = 0;
        for (const ParticleList& l : ParticleManager::particleList) n += l.LiveCount();
        return n;
    }
    bool second = false;
    const PoolMix& (*mixFn)(int) = nullptr;
    bool ok = false;
    Map map;
    Map* previous = nullptr;
    std::vector<Particle> snapshot[ParticleManager::TOTAL_LISTS];
    int marks[ParticleManager::TOTAL_LISTS] = {};
};

void FamiliesUpdate(benchmark::State& state, bool second, const PoolMix& (*mixFn)(int) = nullptr) {
    Scene scene;
    FamilyScene families(int(state.range(0)), second, mixFn);
    if (!families.ok) return state.SkipWithError("no sample content");
    const int live = FamilyScene::Live();
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        families.Restore();
        const long long before = allocations.load();
        state.ResumeTiming();
        ParticleManager::UpdateParticles();
        allocs += allocations.load() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["live"] = live;
    state.counters["characters"] = CharMgr::maxChars;
    state.counters["ns_per_particle"] =
        benchmark::Counter(double(state.iterations()) * live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_FamiliesUpdateFullPools(benchmark::State& state) { FamiliesUpdate(state, false); }
BENCHMARK(BM_FamiliesUpdateFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);
void BM_GoreFireZapsAurasUpdateFullPools(benchmark::State& state) { FamiliesUpdate(state, true); }
BENCHMARK(BM_GoreFireZapsAurasUpdateFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);

void FamiliesDraw(benchmark::State& state, bool second, const PoolMix& (*mixFn)(int) = nullptr) {
    Scene scene;
    FamilyScene families(int(state.range(0)), second, mixFn);
    if (!families.ok) return state.SkipWithError("no sample content");
    const int live = FamilyScene::Live();
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        families.Restore();
        const long long before = allocations.load();
        state.ResumeTiming();
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            SpriteTools::BeginAdditive();
            ParticleManager::Draw(list);
            SpriteTools::End();
        }
        allocs += allocations.load() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["live"] = live;
    state.counters["ns_per_particle"] =
        benchmark::Counter(double(state.iterations()) * live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_FamiliesDrawFullPools(benchmark::State& state) { FamiliesDraw(state, false); }
BENCHMARK(BM_FamiliesDrawFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);
void BM_GoreFireZapsAurasDrawFullPools(benchmark::State& state) { FamiliesDraw(state, true); }
BENCHMARK(BM_GoreFireZapsAurasDrawFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);

// ---- The smoke, water and glow families ----------------------------------------
// Every slot of the eight pools holds a member of these families, in the pool
// its spawners use, as play spawns them: puffs and glows 70%, damaging members
// and owner-followers 10% each (one in two of the 20% share), farms 10%. One
// timed frame is the update and the draw of all eight pools.

const PoolMix& MixOfThird(int list) {
    static const PoolMix mixes[ParticleManager::TOTAL_LISTS] = {
        // 0 back subtractive: smoke, candle curls, wisps
        {{{PC::SMOKE, 0}, {PC::CANDLE, 0}, {PC::WISP, 0}}, {{PC::BOULDER, 0}, {PC::EYE_GLOW, 0}}, {{PC::DUST_FARM, 0}}},
        // 1 back alpha: rubble and its smoke and dust
        {{{PC::SMASH_SMOKE, 0}, {PC::SMASH_DUST, 0}, {PC::SMASH_BIT, 3}, {PC::ROT_WOOD_BIT, 108}},
         {{PC::BOULDER, 1}, {PC::GOLD, 5}},
         {{PC::BACK_BACK_SLIDE_CRASH, 0}}},
        // 2 back additive: Aldrene motes and beams, the fountain, trickles, door sparks
        {{{PC::ALDRENE_GLOW, 0}, {PC::ALDRENE_BEAM, 0}, {PC::ALDREN_WATER, 0}, {PC::REFRACT_CAVE_TRICKLE, 1},
          {PC::GUIDE_DOOR_BIT, 0}},
         {{PC::SPELL_WORD, 3}, {PC::EYE_GLOW, 0}},
         {{PC::UPGRADE_AURA, 0}}},
        // 3 fore subtractive: poison, the desecration and the scream
        {{{PC::POISON, 0}, {PC::DESECRATION_BIT, 0}, {PC::NIGHTMARESCREAM_BIT, 1}},
         {{PC::SPELL_WORD, 7}, {PC::EYE_GLOW, 0}},
         {{PC::NIGHTMARESCREAM_FARM, 0}}},
        // 4 fore alpha: dust of steps and landings, statue wisps; the boulder; the floor sweeps
        {{{PC::DUST, 0}, {PC::BONE_DUST, 0}, {PC::SMASH_DUST, 0}, {PC::STATUE_WISP, 0}, {PC::ASH, 0}},
         {{PC::BOULDER, 0}, {PC::GOLD, 3}},
         {{PC::DUST_FARM, 0}, {PC::BACK_SLIDE_CRASH, 0}}},
        // 5 fore additive: pickups, coins' twinkles, jumps, splashes, holy water and the glows
        {{{PC::PICKUP_GLOW, 0}, {PC::PICKUP_SMOKE, 0}, {PC::GOLD_GLOW, 0}, {PC::JUMP_GLOW, 2}, {PC::WATER_SPLASH, 0},
          {PC::WATER_SPLASH_BIT, 0}, {PC::HEAL_GLOW, 0}, {PC::HOLY_WATER, 0}, {PC::OBELISK_GLOW, 0},
          {PC::DOOR_GLOW, 0}, {PC::RUNE_GLOW, 0}, {PC::DESECRATION_GLOW, 0}, {PC::FACEBREATH, 0}, {PC::AIR_WOOSH, 0}},
         {{PC::SPELL_WORD, 1}, {PC::GOLD, 2}, {PC::NIGHTMARESCREAM_FARM, 0}, {PC::EYE_GLOW, 0}},
         {{PC::SPELL_WORD_FARM, 0}, {PC::GUIDE_DOOR, 0}}},
        // 6 back refraction: heat haze, the fountain's and holy water's copies, trickles
        {{{PC::REFRACT_SMOKE, 0}, {PC::REFRACT_ALDREN_WATER, 0}, {PC::REFRACT_HOLY_WATER, 0},
          {PC::REFRACT_CAVE_TRICKLE, 1}},
         {{PC::NIGHTMARESCREAM_BIT, 0}},
         {{PC::REFRACT_HOLY_WATER, 0}}},
        // 7 fore refraction
        {{{PC::REFRACT_SMOKE, 0}, {PC::REFRACT_HOLY_WATER, 0}}, {{PC::REFRACT_SMOKE, 0}}, {{PC::REFRACT_HOLY_WATER, 0}}},
    };
    return mixes[list];
}

// Refills a scene's pools with the third mix and takes its snapshot anew.
void FillThird(FamilyScene& scene) {
    ParticleManager::ClearAll();
    const int chars = CharMgr::maxChars;
    for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
        const PoolMix& mix = MixOfThird(list);
        for (int i = 0;; i++) {
            const int c = i % 10;
            const std::vector<Member>& from = c < 7 ? mix.marks : c < 9 ? mix.missiles : mix.farms;
            const Member& m = from[size_t(i / 10) % from.size()];
            const Vector2 at{1200.f + float((i * 37) % 2900), 14816.f - float((i * 53) % 300)};
            const Vector2 v{float((i * 29) % 1400) - 700, -float((i * 31) % 600)};
            const int owner = chars > 0 ? i % chars : -1;
            if (ParticleManager::AddParticle(list, m.type, at, v, 0.5f + 0.01f * float(i % 50), 1 + 0.01f * float(i % 50),
                                             m.flags, owner) < 0 &&
                ParticleManager::particleList[list].LiveCount() >= ParticleManager::POOL_SIZE[list])
                break;
            if (i > 20 * ParticleManager::POOL_SIZE[list]) break;
        }
    }
    for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
        const ParticleList& l = ParticleManager::particleList[list];
        scene.snapshot[list].assign(l.particle.begin(), l.particle.end());
        scene.marks[list] = l.totalParticles;
    }
}

void BM_SmokeWaterGlowsFrameFullPools(benchmark::State& state) {
    Scene scene;
    // Every cell these families draw (the coin, the boulder, the splashes) on the stand-in sheet.
    if (XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx)) {
        const XTexture::Cell first = sheet->cell[0];
        sheet->cell.resize(256, first);
    }
    FamilyScene families(int(state.range(0)));
    if (!families.ok) return state.SkipWithError("no sample content");
    FillThird(families);
    const int live = FamilyScene::Live();
    long long allocs = 0;
    double updateNs = 0, drawNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        families.Restore();
        const long long before = allocations.load();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ParticleManager::UpdateParticles();
        const auto t1 = std::chrono::steady_clock::now();
        for (int list = 0; list < ParticleManager::TOTAL_LISTS; list++) {
            SpriteTools::BeginAdditive();
            ParticleManager::Draw(list);
            SpriteTools::End();
        }
        const auto t2 = std::chrono::steady_clock::now();
        updateNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        drawNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        allocs += allocations.load() - before;
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["update_us"] = updateNs / n / 1000;
    state.counters["draw_us"] = drawNs / n / 1000;
    state.counters["allocs"] = double(allocs);
    state.counters["live"] = live;
    state.counters["characters"] = CharMgr::maxChars;
}
BENCHMARK(BM_SmokeWaterGlowsFrameFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);


}  // namespace

// ---- Sorcery, traps, guns and conjured weapons ------------------------------
// Every pool full of these families in the pools their spawners use: trails,
// bits, flashes and glows 70%; bolts, shot, rune swords, traps, zaps (the
// damaging ones) and scythes, cloak blades, falling blades (the ones that
// follow an owner or a target) 20%, one in two each; the farms 10%.
namespace {

const PoolMix& MixOfSorceryGuns(int list) {
    static const PoolMix mixes[ParticleManager::TOTAL_LISTS] = {
        // 0 back subtractive: the gas blast's smoke
        {{{PC::GAS_BLAST_BIT, 0}}, {{PC::GAS_BLAST_BIT, 0}}, {{PC::GAS_BLAST_BIT, 0}}},
        // 1 back alpha: burning bits; the cloak-blade farm
        {{{PC::BLUNDER_BIT, 13}}, {{PC::BLUNDER_BIT, 14}}, {{PC::CLOAK_BLADE_FARM, 0}}},
        // 2 back additive: trails, bits, void sparks; the rune's bolt; the warp rune
        {{{PC::SORCEROR_TRAIL, 0}, {PC::BLUNDER_BIT, 0}, {PC::BUILD_GLOW_BIT, -1}, {PC::NAME_VOID_BIT, 0}},
         {{PC::SORCERY_RUNE_BOLT, 0}, {PC::SORCERY_RUNE, 0}},
         {{PC::SORCERORY, 0}}},
        // 3 fore subtractive: the scythes' wake and the gas
        {{{PC::SCYTHE_TRAIL, 0}, {PC::GAS_BLAST_BIT, 0}}, {{PC::SCYTHE_TRAIL, 0}}, {{PC::GAS_BLAST_BIT, 0}}},
        // 4 fore alpha: cloak blades, rune swords, the falling blade; the conjuring farms
        {{{PC::CLOAK_BLADE, 0}},
         {{PC::SWORD_RUNE, 0}, {PC::CLOAK_BLADE, 0}, {PC::SWORD_RUNE, 0}, {PC::NAMEBLADE, 1}},
         {{PC::GAS_BLAST_FARM, 0}, {PC::PRIEST_TRAP_FARM, 176}, {PC::SWORD_RUNE_CIRCLE, 1}}},
        // 5 fore additive: trails, flashes, bits and glows; bolts, shot, traps and scythes; the farms
        {{{PC::SORCEROR_TRAIL, 0}, {PC::BLUNDER_BIT, 0}, {PC::MUZZLE_FLASH, 0}, {PC::BUILD_GLOW_BIT, -1},
          {PC::SWORD_RUNE_GLOW, 0}, {PC::NAME_VOID_BIT, 0}},
         {{PC::SORCEROR_BOLT, 0}, {PC::SCYTHE, 0}, {PC::BLUNDER_SHOT, 0}, {PC::SCYTHE, 1}, {PC::NAME_VOID_ZAP, -1},
          {PC::SCYTHE, 2}, {PC::PRIEST_TRAP, 176}, {PC::SCYTHE, 3}, {PC::BUILD_GLOW_BLAST, 0}, {PC::SCYTHE, 0},
          {PC::FLAME_BLADE_TRAP, 0}, {PC::SCYTHE, 1}},
         {{PC::BLUNDER_RAIN_FARM, 0}, {PC::NAME_VOID_FARM, 1}, {PC::BUILD_GLOW, 0}}},
        // 6 back refraction: the void field's sparks
        {{{PC::NAME_VOID_BIT, 0}}, {{PC::NAME_VOID_BIT, 0}}, {{PC::NAME_VOID_BIT, 0}}},
        // 7 fore refraction
        {{{PC::NAME_VOID_BIT, 0}}, {{PC::NAME_VOID_BIT, 0}}, {{PC::NAME_VOID_BIT, 0}}},
    };
    return mixes[list];
}

void BM_SorceryGunsUpdateFullPools(benchmark::State& state) { FamiliesUpdate(state, false, MixOfSorceryGuns); }
BENCHMARK(BM_SorceryGunsUpdateFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);
void BM_SorceryGunsDrawFullPools(benchmark::State& state) { FamiliesDraw(state, false, MixOfSorceryGuns); }
BENCHMARK(BM_SorceryGunsDrawFullPools)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
