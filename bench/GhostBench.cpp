// Ghost replays on the null backend, on the sample catalogs and a flat world:
// one frame with four ghosts playing (their update, their targets rendered and
// composited), and a download of 64 replay records decoded and applied.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// Goes with the floor built in Load, whose solid cells begin at row 20, so one cell counts as 32
// px. Changing one means changing the other.
constexpr float FLOOR_Y = 640;

// The catalogs and definitions beside the benchmark, and a flat world 200 cells wide.
bool Load(std::unique_ptr<Map>& map) {
    // Both benchmarks call this, and the library may run each several times to settle its
    // iteration count. The guards therefore load the definitions, textures and catalogs once,
    // while the pools and the world are set up anew on each call.
    if (!Platform::IsInitialised()) Platform::Init(BackendKind::Null);
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    FileMgr::content = nullptr;
    if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
    if (!CharDefMgr::loaded && !CharDefMgr::Init()) return false;
    // Static because Textures is handed the bare pointer and goes on loading sheets after this
    // function has returned.
    static std::unique_ptr<ContentManager> content;
    if (!content) {
        content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
        if (!Textures::Init(content.get(), CharDefMgr::GetPaths())) return false;
    }
    if (!Catalogs::lootCatalog) {
        Catalogs::lootCatalog = new LootCatalog();
        if (!Catalogs::lootCatalog->ReadMaster()) return false;
    }
    if (!Catalogs::monsterCatalog) {
        Catalogs::monsterCatalog = new MonsterCatalog();
        if (!Catalogs::monsterCatalog->ReadMaster()) return false;
    }
    if (!PlayerMgr::inited) PlayerMgr::Init();
    CharMgr::Init();
    ParticleCatalog::Init();
    ParticleManager::Init();
    if (!SmashMgr::Init()) return false;
    map = std::make_unique<Map>();
    map->xUnits = 200;
    map->yUnits = 24;
    // The grid must have its full size, 200 * 24 = 4800 cells, before At can write to it.
    map->col.assign(size_t(map->xUnits) * size_t(map->yUnits), Col{});
    for (int x = 0; x < map->xUnits; x++)
        for (int y = 20; y < 24; y++) map->At(x, y).col = Map::COL_FULL;
    // The caller owns the map and has to clear this pointer before its unique_ptr goes away.
    MapMgr::map = map.get();
    // Replays left by an earlier run are dropped before the managers start again.
    CharSequenceMgr::Reset();
    CharSequenceMgr::Init(nullptr);
    PropCharMgr::Reset();
    PropCharMgr::Init();
    GameClock::frameTime = GameClock::realTime = 1.0f / 60;
    ScrollManager::scroll = {1200, 500};
    return true;
}

// A record whose steps walk 5 px apart from x0 on the floor.
std::array<int32_t, CharSequence::RECORD_LEN> Record(float x0, int anim) {
    // The record is made by the sender's own Serialize, so its layout is the one that the
    // receiving side decodes.
    CharSequence sender;
    for (int i = 0; i < CharSequence::TOTAL_STEPS; i++) {
        SequenceStep& s = sender.sequenceStep[size_t(i)];
        // The steps are laid out backwards, with the last one at x0: for x0 = 800 the last step is
        // at 800, the one before it at 805.
        s.locX = x0 + 5.0f * float(CharSequence::TOTAL_STEPS - 1 - i);
        s.locY = FLOOR_Y;
        s.face = 1;
        s.anim = anim + i % 3;
    }
    // Serialize needs a character to describe. This one is a local outside the pool, so no slot is
    // taken.
    Character hero(CharMgr::MAX_CHARS - 1);
    hero.Init("hero", {0, 0}, 1, -1, 0);
    sender.Serialize(hero);
    return sender.record;
}

// Stands in for a finished download. The record travels through the shared sequenceBuffer and is
// not passed to AddSequence, so the copy must come first. The position is taken from the record's
// first two numbers.
void Receive(const std::array<int32_t, CharSequence::RECORD_LEN>& r, int author) {
    std::copy(r.begin(), r.end(), OnlineServiceMgr::sequenceBuffer.begin());
    CharSequenceMgr::AddSequence(std::to_string(author), Vector2{float(r[0]), float(r[1])});
}

void BM_GhostReplayFrameFourPlayingNull(benchmark::State& state) {
    std::unique_ptr<Map> map;
    if (!Load(map)) {
        state.SkipWithError("the sample content did not load");
        return;
    }
    // Four replays whose markers are broken: all four play, restarted whenever one ends.
    auto restart = [] {
        for (int i = 0; i < CharSequenceMgr::TOTAL_RENDER_TARGS; i++) {
            CharSequence& s = CharSequenceMgr::charSequence[size_t(i)];
            // Only slots that have gone off are refilled; a replay still playing is left alone.
            if (s.phase != CharSequence::PHASE_OFF) continue;
            // The same author numbers return on each restart, so the memory of sequences already
            // seen is emptied before one is received again.
            CharSequenceMgr::seenSequences.clear();
            // Starts lie 200 px apart: slot 0 at 800, slot 3 at 1400, around the scroll position
            // of x = 1200 set in Load.
            Receive(Record(800.0f + 200.0f * float(i), 1), i);
            // A negative smashIdx means that the sequence has no marker to break.
            for (CharSequence& q : CharSequenceMgr::charSequence)
                if (q.smashIdx >= 0) SmashMgr::smashable[size_t(q.smashIdx)].Destroy({});
        }
    };
    // Ghosts have to be playing before the loop below, since it is drawing them that makes their
    // sheets load.
    restart();
    CharSequenceMgr::Update();
    // The body and kit sheets load on first use: draw until they are in.
    for (int i = 0; i < 400 && !Textures::Get(Textures::GetTextureIdx("skin"))->isLoaded; i++) {
        CharSequenceMgr::Prepare(&Platform::Device());
        // Runs the work queued for the main thread, without which the sheets would not finish
        // loading. The wait is bounded: 400 rounds of 5 ms, about 2 s.
        Platform::DrainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto _ : state) {
        CharSequenceMgr::Update();
        CharSequenceMgr::Prepare(&Platform::Device());
        SpriteTools::BeginAlpha();
        CharSequenceMgr::Draw();
        SpriteTools::End();
        // Restarting ended replays is preparation and stays out of the time. Clearing the
        // particles of broken markers keeps later frames from costing more than early ones.
        state.PauseTiming();
        restart();
        ParticleManager::Reset();
        state.ResumeTiming();
    }
    MapMgr::map = nullptr;
}
BENCHMARK(BM_GhostReplayFrameFourPlayingNull)->Unit(benchmark::kMicrosecond);

void BM_ReplayDownload64Applied(benchmark::State& state) {
    std::unique_ptr<Map> map;
    if (!Load(map)) {
        state.SkipWithError("the sample content did not load");
        return;
    }
    std::vector<std::array<int32_t, CharSequence::RECORD_LEN>> records;
    // Built before the loop, so only receiving is timed. Starts are 150 px apart: record 2 begins
    // at 400.
    for (int i = 0; i < 64; i++) records.push_back(Record(100.0f + 150.0f * float(i % 80), i % 5));
    for (auto _ : state) {
        // The 64 author numbers are distinct, so no record in a pass repeats the author of
        // another.
        for (int i = 0; i < 64; i++) Receive(records[size_t(i)], i);
        // Emptying the managers is not timed. It lets each pass add its records to empty pools,
        // and the smashables are cleared too because the replays' markers live there.
        state.PauseTiming();
        CharSequenceMgr::Reset();
        CharSequenceMgr::Init(nullptr);
        PropCharMgr::Reset();
        PropCharMgr::Init();
        SmashMgr::Clear();
        state.ResumeTiming();
    }
    // The map is freed when the function returns, so the global must let go of it first.
    MapMgr::map = nullptr;
}
BENCHMARK(BM_ReplayDownload64Applied)->Unit(benchmark::kMicrosecond);

}  // namespace
