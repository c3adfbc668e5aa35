// A crowded frame of characters: all 128 slots of the pool live on the
// sample hero's definition, playing attacks, runs, rolls and combos whose
// keyframe scripts run as they end, updated once per iteration on the null
// back end (no window, GPU or sound).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "world/character/CharMgr.h"
#include "content/CharDefMgr.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/RecordReader.h"
#include "core/Rand.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "content/Catalogs.h"

namespace {

namespace fs = std::filesystem;

fs::path ContentDir() { return fs::read_symlink("/proc/self/exe").parent_path() / "Content"; }

void BM_CharactersUpdateOneFrame(benchmark::State& state) {
    Game1::Reset();
    Rand::Reset();
    ScriptCommandParser::Init();
    RecordReader skinFile = RecordReader::FromFile((ContentDir() / "character/data/skin.zsx").string());
    if (!CharDefMgr::charDefList[0].Read(skinFile)) {
        state.SkipWithError(skinFile.Error().c_str());
        return;
    }
    MonsterCatalog catalog;
    RecordReader monsters = RecordReader::FromFile((ContentDir() / "monsters/data/monsters.zox").string());
    if (!catalog.Read(monsters)) {
        state.SkipWithError(catalog.loadError.c_str());
        return;
    }
    catalog.Bind(CharDefMgr::GetPaths(), std::vector<bool>(CharDefMgr::TOTAL_DEFS, true));
    Catalogs::monsterCatalog = &catalog;
    PlayerMgr::Init();
    CharMgr::Init();

    const char* plays[] = {"attack", "run", "strong", "walk", "roll", "hattack", "dattack", "mattack", "pattack",
                           "dstrong", "idle", "fatk"};
    const int kinds = int(std::size(plays));
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        Character& c = CharMgr::character[i];
        c.Init("hero", Vector2(float(100 * i), 0), i % 2, -1, Character::TEAM_BAD_GUYS);
        c.state = Character::STATE_GROUND;
        c.stamina = 100;
        c.anim.SetAnimation(plays[i % kinds]);
    }
    CharMgr::maxChars = CharMgr::MAX_CHARS;

    for (auto _ : state) {
        CharMgr::Update(1.0f / 60.0f);
        // Characters whose action ended go again, as their minds would have them.
        for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
            Character& c = CharMgr::character[i];
            if (c.anim.animName == "idle" && i % kinds != 10) c.anim.SetAnimation(plays[i % kinds]);
        }
    }
    state.counters["characters"] = CharMgr::MAX_CHARS;

    Catalogs::monsterCatalog = nullptr;
    CharDefMgr::Reset();
    ScriptCommandParser::Reset();
    Game1::Reset();
}
BENCHMARK(BM_CharactersUpdateOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
