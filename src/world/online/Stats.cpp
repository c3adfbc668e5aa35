/*
 * Keeps a table of global totals for deaths, boss kills and each boss's wins and losses, and posts
 * the user's own counts to the online service. The table is filled by Init, then AddBoss, then
 * closed by Finalize; only after that are global totals read into it, and Reset opens it again.
 * The table is guarded by statsLock. The death handlers pick the boss an outcome belongs to and
 * write to the service by statistic name, without touching the table.
 */
#include "world/online/Stats.h"

#include <algorithm>
#include <cctype>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterCatalog.h"
#include "core/GameConsole.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/TriggerMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "onlineclient/OnlineUserStats.h"
#include "world/player/Player.h"
#include "content/Catalogs.h"

namespace {
// The cast matters because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Keeps the low 32 bits: 4294967301 becomes 5. A total of 2^31 turns negative, which GetBossProg
// counts as 0.
int32_t Cut(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

void Stats::Init() {
    std::lock_guard lock(statsLock);
    if (inited) return;
    // Until Finalize, a second Init would drop the bosses already added, so it has to come before
    // AddBoss.
    stats.clear();
    stats["deaths"] = OnlineStat{"DEATHS", TYPE_NORMAL, "", "", 0, 0, 0};
    stats["boss_kills"] = OnlineStat{"BOSS_KILLS", TYPE_NORMAL, "", "", 0, 0, 0};
}

// A marker "boss ogre" stays the key as a whole, while its statistics are "OGRE_WIN" and
// "OGRE_LOSS". The bare prefix and repeated flags are ignored.
void Stats::AddBoss(const std::string& flag) {
    std::lock_guard lock(statsLock);
    if (inited || flag.rfind("boss ", 0) != 0 || flag.size() <= 5 || stats.count(flag)) return;
    OnlineStat s;
    s.statName = Upper(flag.substr(5));
    s.type = TYPE_BOSS;
    s.win = s.statName + "_WIN";
    s.loss = s.statName + "_LOSS";
    stats.emplace(flag, s);
}

void Stats::Finalize() {
    std::lock_guard lock(statsLock);
    inited = true;
}

void Stats::Reset() {
    std::lock_guard lock(statsLock);
    stats.clear();
    inited = false;
}

// Looks up the whole marker text, prefix included; 3 wins and 1 loss give 0.75.
float Stats::GetBossProg(const std::string& flag) {
    std::lock_guard lock(statsLock);
    auto it = stats.find(flag);
    if (it == stats.end() || it->second.type != TYPE_BOSS) return 0;
    // Summed in double: two large totals never overflow, and with nothing
    // recorded the quotient is undefined and no candle is lit.
    const double wins = std::max<int32_t>(0, it->second.wins), losses = std::max<int32_t>(0, it->second.losses);
    if (wins + losses <= 0) return 0;
    return static_cast<float>(std::clamp(wins / (wins + losses), 0.0, 1.0));
}

void Stats::OnGlobalStatsReceived() {
    std::lock_guard lock(statsLock);
    if (!inited) return;
    for (auto& [friendly, s] : stats) {
        int64_t v = 0;
        if (s.type == TYPE_BOSS) {
            // A failed read leaves the previous total in place.
            if (OnlineUserStats::GetGlobalStat(s.win, &v)) s.wins = Cut(v);
            v = 0;
            if (OnlineUserStats::GetGlobalStat(s.loss, &v)) s.losses = Cut(v);
        } else if (OnlineUserStats::GetGlobalStat(s.statName, &v)) {
            s.value = Cut(v);
        }
    }
}

void Stats::IncrementStat(const std::string& name, int n) {
    if (!OnlineServiceMgr::onlineInited) return;
    int32_t value = 0;
    if (!OnlineUserStats::GetStat(name, &value)) {
        GameConsole::WriteLine("Stat not found: " + name);
        return;
    }
    // Adding in 64 bits avoids signed overflow before the result is cut to 32.
    OnlineUserStats::SetStat(name, static_cast<int32_t>(static_cast<int64_t>(value) + n));
    OnlineUserStats::StoreStats();
}

// Takes the flag without the "boss " prefix: "ogre" gives "OGRE_WIN", the name AddBoss builds from
// "boss ogre".
std::string Stats::BossStatName(const std::string& flag, bool win) { return Upper(flag + (win ? "_win" : "_loss")); }

void Stats::BossWin(const std::string& flag) {
    if (!flag.empty()) IncrementStat(BossStatName(flag, true), 1);
}

void Stats::BossLoss(const std::string& flag) {
    if (!flag.empty()) IncrementStat(BossStatName(flag, false), 1);
}

void Stats::OnPlayerDeath(Character& c) {
    IncrementStat(statName[DEATHS], 1);
    Player* p = c.GetPlayer();
    // A hit by the character itself, or by a slot that no longer exists, counts as no killer.
    Character* killer = c.lastHitBy >= 0 && c.lastHitBy != c.ID ? CharMgr::Get(c.lastHitBy) : nullptr;
    if (killer && !killer->exists) killer = nullptr;
    if (p && killer) p->playerBeasts.AddKilledBy(*killer);
    // Whether the arena's boss already took this death into the bestiary.
    bool arenaBossRecorded = false;
    const TriggerMgr* tm = MapMgr::map ? &MapMgr::map->triggerMgr : nullptr;
    const int arenaIdx = tm ? tm->GetArenaIdx(c) : -1;
    const Arena* arena = arenaIdx >= 0 && arenaIdx < TriggerMgr::MAX_ARENAS ? &tm->arena[size_t(arenaIdx)] : nullptr;
    if (arena && arena->bossCount > 0 && !arena->bossFlag[0].empty()) {
        // Dying in a boss's arena is a loss to that boss, whoever struck last.
        BossLoss(arena->bossFlag[0]);
        const Character* boss = CharMgr::Get(arena->bossCharIdx[0]);
        // When the boss struck the last blow, the killer record above already holds it, so adding
        // it here would count the death twice.
        if (p && boss != killer) {
            const MonsterDef* def =
                Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(arena->bossMonsterIdx[0]) : nullptr;
            if (def) {
                p->playerBeasts.AddKilledBy(def->name);
                arenaBossRecorded = true;
            }
        }
    } else if (killer && killer->boss && !killer->flag.empty() && tm && tm->GetArenaIdx(*killer) >= 0) {
        // Reached only when the player's place has no arena with a flagged boss; the killer must
        // then be a flagged boss standing in an arena itself.
        BossLoss(killer->flag);
    }
    // A death with no killer goes to the boss fought last, unless the arena's
    // boss has taken it already: one death is never counted twice.
    if (p && !killer && !arenaBossRecorded && !p->latestBossStr.empty())
        p->playerBeasts.AddKilledBy(p->latestBossStr);
}

// Player characters, unflagged bosses and deaths without a recorded hitter give no win, nor does a
// boss outside an arena.
void Stats::OnBossDeath(const Character& c) {
    if (c.playerIdx >= 0 || !c.boss || c.flag.empty() || c.lastHitBy < 0) return;
    if (MapMgr::map && MapMgr::map->triggerMgr.GetArenaIdx(c) >= 0) BossWin(c.flag);
}
