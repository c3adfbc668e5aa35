/*
 * Turns a player's bestiary into a flat record of win and loss pairs: a table maps a bestiary key
 * to the even index of its win entry, and the losses sit at the next index. Several keys may share
 * a pair, so their wins merge and their losses add up. The locked variant fills the buffer shared
 * with the online layer.
 */
#include "world/online/GlobalFlagsMgr.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "world/online/OnlineServiceMgr.h"
#include "world/player/Player.h"

int GlobalFlagsMgr::PairOf(std::string_view kind) {
    static const std::pair<std::string_view, int> TABLE[] = {
        {"dread", 0},         {"cutqueen", 2},   {"bull", 4},         {"alchemist", 6},   {"fauxjester", 8},
        {"dragon", 10},       {"torturetree", 12}, {"pirate", 14},    {"gasbag", 16},     {"inquisitor", 18},
        {"griffin", 20},      {"hippogriff", 20}, {"mummy", 22},      {"clay", 24},       {"ruinaxe", 26},
        {"ruinghost", 26},    {"ruinknight", 26}, {"cloak", 28},      {"lakewitch", 30},  {"monsterwitch", 32},
        {"monster", 32},      {"squiddragon", 34}, {"nameless", 36},  {"butterfly", 40},  {"leviathon", 42}};
    for (const auto& [name, pair] : TABLE)
        if (kind == name) return pair;
    return -1;
}

void GlobalFlagsMgr::FillBossFlags(const Player& player, std::array<int32_t, TOTAL_BOSS_FLAGS>& flags) {
    flags.fill(0);
    for (const auto& [kind, beast] : player.playerBeasts.playerBeast) {
        const int pair = PairOf(kind);
        if (pair < 0) continue;
        if (beast.kills > 0 && flags[size_t(pair)] < 1) flags[size_t(pair)] = 1;
        if (beast.killedBy > 0) {
            // Summed in 64 bits, then capped: a save's counts are not trusted to be small.
            const int64_t sum = int64_t(flags[size_t(pair) + 1]) + beast.killedBy;
            // With 200 deaths by ruinaxe and 100 by ruinghost, both in pair 26, entry 27 holds 250
            // rather than 300.
            flags[size_t(pair) + 1] = static_cast<int32_t>(std::min<int64_t>(sum, MAX_LOSSES));
        }
    }
}

bool GlobalFlagsMgr::SetBossFlagsFromPlayer(const Player* player) {
    if (!player) return false;
    // Waits at most a second; on a timeout the buffer keeps its former contents.
    std::unique_lock lock(OnlineServiceMgr::flagsLock, std::chrono::milliseconds(LOCK_MS));
    if (!lock.owns_lock()) return false;
    FillBossFlags(*player, OnlineServiceMgr::flagsBuffer);
    return true;
}
