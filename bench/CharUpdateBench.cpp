/*
 * Measures one update of a crowded character pool running over the sample map on the null backend.
 * The set-up goes in order of need: definitions and catalogs, the sheet records that the map
 * reader looks up, the map, and last the characters. Each iteration then writes the run and jump
 * keys, advances the map by a fixed step of 1/60 s and updates the pool.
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
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// The whole pool over the sample world: the hero and 127 soldiers spread
// along the beach and the yard, running back and forth, landing and falling;
// one update of the character pool per iteration, no drawing.
void CharacterPoolUpdate(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    FileMgr::content = nullptr;   // data files under "Content" beside the benchmarks
    ScriptCommandParser::Init();
    if (!CharDefMgr::Init()) return state.SkipWithError("no character definitions");
    Catalogs::lootCatalog = new LootCatalog();
    Catalogs::monsterCatalog = new MonsterCatalog();
    if (!Catalogs::lootCatalog->ReadMaster() || !Catalogs::monsterCatalog->ReadMaster())
        return state.SkipWithError("no catalogs");
    std::vector<Textures::SheetRecord> sheets;
    RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
    if (!cat.Ok() || !Textures::ReadCatalog(cat, sheets)) return state.SkipWithError("no sheet catalog");
    Map map;
    RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
    if (!map.Read(r, RecordSheetLookup(sheets))) return state.SkipWithError("no sample world");
    // Kept so that the global can be put back at the end, as the map used here is a local.
    Map* previous = MapMgr::map;
    MapMgr::map = &map;
    PlayerMgr::Init();
    CharMgr::Init();
    CharMgr::Reset();
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    // A fixed seed starts every run from the same random sequence.
    Rand::Seed(7);
    const float frame = 1.0f / 60.0f;
    // No game loop runs here to advance the clock, so both times are set by hand.
    GameClock::frameTime = GameClock::realTime = frame;
    int hero = CharMgr::AddCharacter("hero", {900, 14700}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    // A negative index means that no character was added.
    if (hero >= 0) CharMgr::character[hero].SetPlayerIdx(0);
    // One slot is left for the hero. Soldiers stand 23 px apart in seven height steps: i = 9 lands
    // at x 1407, y 14200.
    for (int i = 0; i < CharMgr::MAX_CHARS - 1; i++) {
        int idx = CharMgr::AddCharacter("soldier", {1200.f + 23.f * i, 14000.f + float(i % 7) * 100.f}, i % 2,
                                        -1, Character::TEAM_BAD_GUYS);
        if (idx >= 0) CharMgr::character[idx].aggrod = true;
    }
    int n = 0;
    for (auto _ : state) {
        for (Character& c : CharMgr::character) {
            if (!c.exists) continue;
            c.keys.Clear();
            // The direction flips every 90 updates, and characters with neighbouring IDs run
            // opposite ways: n = 100 and ID 3 give 1 + 3 = 4, so to the right.
            const bool right = ((n / 90) + c.ID) % 2 == 0;
            c.keys.keyRightRun = right;
            c.keys.keyLeftRun = !right;
            // The jump key is down for one update in 120, staggered by ID so that the pool does
            // not jump as one: ID 5 first jumps at n = 115.
            c.keys.keyJump = (n + c.ID) % 120 == 0;
        }
        Map::UpdateDelta(frame);
        CharMgr::Update(frame);
        n++;
    }
    // Read before the reset below empties the pool.
    state.counters["characters"] = CharMgr::maxChars;
    CharMgr::Reset();
    MapMgr::map = previous;
}
BENCHMARK(CharacterPoolUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
