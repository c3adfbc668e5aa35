/*
 * Measures the cost of monster behaviour with a full character pool, in three ways: the whole
 * character update, the minds alone, and casters together with their particles. Each benchmark
 * builds a Crowd, which loads the shared content, reads the sample map, makes it current and
 * places the hero and monsters; its ok flag must be checked before anything is timed. Frames use
 * the fixed step that Crowd stores in GameClock. Destroying the Crowd empties the pool and puts
 * the earlier map pointer back, while the parser, definitions and catalogs stay loaded for the
 * next run.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "world/character/CharMgr.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// Kinds are dealt out in turn by index, so with these four, monster 5 is a dog.
const std::vector<const char*> MELEE_KINDS{"soldier", "dog", "knight", "bat"};
// The gallery's casters and throwers, whose attacks fill the particle pools.
const std::vector<const char*> CASTER_KINDS{"cultist", "witch", "lich", "shroud", "gaoler", "ashpriest",
                                            "blunderer", "dragon", "hawk", "tortured", "skull", "starcultist"};

// The hero and 127 monsters of the given kinds awake on the sample world's
// beach, all hunting the hero: one frame is one update of the pool with every
// mind at work. Flyers hover over the others.
struct Crowd {
    Map map;
    Map* previous = nullptr;
    // Stays false on each early return of the constructor, and turns true only once the whole
    // crowd has been placed.
    bool ok = false;
    explicit Crowd(const std::vector<const char*>& kinds = MELEE_KINDS) {
        Platform::Init(BackendKind::Null);
        FileMgr::content = nullptr;
        // A Crowd is built anew for each run of a benchmark, so content that an earlier one loaded
        // is reused.
        if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
        if (!CharDefMgr::loaded && !CharDefMgr::Init()) return;
        if (!Catalogs::lootCatalog) {
            Catalogs::lootCatalog = new LootCatalog();
            Catalogs::lootCatalog->ReadMaster();
        }
        if (!Catalogs::monsterCatalog) {
            Catalogs::monsterCatalog = new MonsterCatalog();
            if (!Catalogs::monsterCatalog->ReadMaster()) return;
        }
        // A local list of sheet records is enough for the map reader to look up its sheets; no
        // pictures are loaded here.
        std::vector<Textures::SheetRecord> sheets;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        if (!cat.Ok() || !Textures::ReadCatalog(cat, sheets)) return;
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        if (!map.Read(r, RecordSheetLookup(sheets))) return;
        // Remembered so that the destructor can restore it, since the current map is about to
        // become a member of this object.
        previous = MapMgr::map;
        MapMgr::map = &map;
        PlayerMgr::Init();
        CharMgr::Init();
        CharMgr::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        // The same seed for each Crowd, so that random choices start from the same point in every
        // run.
        Rand::Seed(7);
        GameClock::frameTime = GameClock::realTime = 1.0f / 60.0f;
        int hero = CharMgr::AddCharacter("hero", {2400, 14816}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
        if (hero < 0) return;
        CharMgr::character[hero].SetPlayerIdx(0);
        CharMgr::character[hero].state = Character::STATE_GROUND;
        // One place less than the pool holds, because the hero has taken one. With 128 places the
        // monsters stand from x = 1800 to 3060, with the hero at 2400 among them.
        for (int i = 0; i < CharMgr::MAX_CHARS - 1; i++) {
            const char* kind = kinds[size_t(i) % kinds.size()];
            const int k = Catalogs::monsterCatalog->GetIdxFromString(kind);
            // An unknown kind gives up on the whole crowd, whereas a character that cannot be
            // added is merely skipped below.
            if (k < 0) return;
            const bool bat = Catalogs::monsterCatalog->Get(k)->hover;
            // y grows downwards, so hovering kinds start 216 above the ground line.
            Vector2 at{1800.f + 10.f * i, bat ? 14600.f : 14816.f};
            int idx = CharMgr::AddCharacter(kind, at, i % 2, -1, Character::TEAM_BAD_GUYS);
            if (idx < 0) continue;
            Character& c = CharMgr::character[idx];
            c.state = bat ? Character::STATE_HOVER : Character::STATE_GROUND;
            // The hover target is the monster's own starting point.
            c.charAI.hoverTarg = at;
        }
        ok = true;
    }
    ~Crowd() {
        // The characters go first, then the map pointer. The map member is destroyed after this
        // body, when MapMgr no longer refers to it.
        CharMgr::Reset();
        MapMgr::map = previous;
    }
};

void MonsterFrame(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.ok) return state.SkipWithError("no sample content");
    const float frame = GameClock::frameTime;
    for (auto _ : state) {
        Map::UpdateDelta(frame);
        CharMgr::Update(frame);
    }
    state.counters["characters"] = CharMgr::maxChars;
}
BENCHMARK(MonsterFrame)->Unit(benchmark::kMicrosecond);

// The minds alone over the same crowd: their share of the frame above.
void MonsterMinds(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.ok) return state.SkipWithError("no sample content");
    const float frame = GameClock::frameTime;
    // Two seconds of game time at 1/60 s, run before the timed loop so that waking up is not
    // measured.
    for (int i = 0; i < 120; i++) CharMgr::Update(frame);   // awake and hunting
    for (auto _ : state) {
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& c = CharMgr::character[i];
            // Skips empty slots and the hero, who has a player index of 0. CharMgr::Update is not
            // called here, so the rest of the character update stays out of the figure.
            if (c.exists && c.playerIdx < 0) c.charAI.Update(frame);
        }
    }
    state.counters["characters"] = CharMgr::maxChars;
}
BENCHMARK(MonsterMinds)->Unit(benchmark::kMicrosecond);

// The gallery's casters and throwers in the same crowd: one frame is the
// update of the pool and of the particles their attacks send out.
void CasterFrame(benchmark::State& state) {
    Crowd crowd(CASTER_KINDS);
    if (!crowd.ok) return state.SkipWithError("no sample content");
    ParticleCatalog::Init();
    ParticleManager::ClearAll();
    const float frame = GameClock::frameTime;
    // Makes the same three calls in the same order as the timed loop, so measuring starts from a
    // settled state.
    for (int i = 0; i < 600; i++) {   // ten seconds: awake, and the pools filled by their casts
        Map::UpdateDelta(frame);
        CharMgr::Update(frame);
        ParticleManager::UpdateParticles();
    }
    for (auto _ : state) {
        Map::UpdateDelta(frame);
        CharMgr::Update(frame);
        ParticleManager::UpdateParticles();
    }
    // Counts the particles alive after the last frame, not an average; it has to come before
    // ClearAll. Each true exists flag adds one.
    int live = 0;
    for (const ParticleList& l : ParticleManager::particleList)
        for (const Particle& p : l.particle) live += p.exists;
    state.counters["particles"] = live;
    ParticleManager::ClearAll();
}
BENCHMARK(CasterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
