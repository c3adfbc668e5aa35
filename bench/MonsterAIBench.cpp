#include <benchmark/benchmark.h>

#include <vector>

#include "character/CharMgr.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "map/Map.h"
#include "map/MapMgr.h"
#include "platform/Platform.h"
#include "player/PlayerMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"

namespace {

// The hero and 127 monsters of the sample kinds (soldiers, hounds, knights
// and bats) awake on the sample world's beach, all hunting the hero: one
// frame is one update of the pool with every mind at work.
struct Crowd {
    Map map;
    Map* previous = nullptr;
    bool ok = false;
    Crowd() {
        Platform::Init(BackendKind::Null);
        FileMgr::content = nullptr;
        if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
        if (!CharDefMgr::loaded && !CharDefMgr::Init()) return;
        if (!Game1::lootCatalog) {
            Game1::lootCatalog = new LootCatalog();
            Game1::lootCatalog->ReadMaster();
        }
        if (!Game1::monsterCatalog) {
            Game1::monsterCatalog = new MonsterCatalog();
            if (!Game1::monsterCatalog->ReadMaster()) return;
        }
        std::vector<Textures::SheetRecord> sheets;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        if (!cat.Ok() || !Textures::ReadCatalog(cat, sheets)) return;
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        if (!map.Read(r, RecordSheetLookup(sheets))) return;
        previous = MapMgr::map;
        MapMgr::map = &map;
        PlayerMgr::Init();
        CharMgr::Init();
        CharMgr::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        Rand::Seed(7);
        Game1::frameTime = Game1::realTime = 1.0f / 60.0f;
        int hero = CharMgr::AddCharacter("hero", {2400, 14816}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
        if (hero < 0) return;
        CharMgr::character[hero].SetPlayerIdx(0);
        CharMgr::character[hero].state = Character::STATE_GROUND;
        static const char* const KINDS[] = {"soldier", "dog", "knight", "bat"};
        for (int i = 0; i < CharMgr::MAX_CHARS - 1; i++) {
            const char* kind = KINDS[i % 4];
            const bool bat = i % 4 == 3;
            Vector2 at{1800.f + 10.f * i, bat ? 14600.f : 14816.f};
            int idx = CharMgr::AddCharacter(kind, at, i % 2, -1, Character::TEAM_BAD_GUYS);
            if (idx < 0) continue;
            Character& c = CharMgr::character[idx];
            c.state = bat ? Character::STATE_HOVER : Character::STATE_GROUND;
            c.charAI.hoverTarg = at;
        }
        ok = true;
    }
    ~Crowd() {
        CharMgr::Reset();
        MapMgr::map = previous;
    }
};

void MonsterFrame(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.ok) return state.SkipWithError("no sample content");
    const float frame = Game1::frameTime;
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
    const float frame = Game1::frameTime;
    for (int i = 0; i < 120; i++) CharMgr::Update(frame);   // awake and hunting
    for (auto _ : state) {
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& c = CharMgr::character[i];
            if (c.exists && c.playerIdx < 0) c.charAI.Update(frame);
        }
    }
    state.counters["characters"] = CharMgr::maxChars;
}
BENCHMARK(MonsterMinds)->Unit(benchmark::kMicrosecond);

}  // namespace
