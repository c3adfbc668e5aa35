#pragma once
#include <map>
#include <mutex>
#include <string>

class Character;

// The online statistics: "DEATHS", "BOSS_KILLS" and a win and loss counter
// for every boss whose arena carries a "boss " candle marker. The global
// totals come back with every refresh and light the arenas' candles.
class Stats {
public:
    static constexpr int DEATHS = 0, BOSS_KILLS = 1;
    static constexpr int TYPE_NORMAL = 0, TYPE_BOSS = 1;
    inline static const char* const statName[2] = {"DEATHS", "BOSS_KILLS"};

    struct OnlineStat {
        std::string statName;
        int type = TYPE_NORMAL;
        std::string win, loss;
        int32_t wins = 0, losses = 0, value = 0;
    };

    // Friendly name (a marker's flag text, or "deaths", "boss_kills") to stat.
    inline static std::map<std::string, OnlineStat> stats;
    inline static std::mutex statsLock;
    inline static bool inited = false;

    // Built once per run while the map is scanned: later calls do nothing.
    static void Init();
    static void AddBoss(const std::string& flag);
    static void Finalize();
    static void Reset();

    // Wins / (wins + losses) of a boss stat; 0 for an unknown name and when
    // nothing is recorded yet (no candle is lit then); always within 0..1.
    static float GetBossProg(const std::string& flag);
    // The global totals arrived: each stat reads its own, cut to 32 bits.
    static void OnGlobalStatsReceived();

    // Adds n to the user's statistic; "Stat not found: " for one the service
    // does not know; nothing while offline.
    static void IncrementStat(const std::string& name, int n);
    // A boss's flag text + "_WIN" / "_LOSS"; counted only for a boss that
    // stands in an arena (the caller's test).
    static void BossWin(const std::string& flag);
    static void BossLoss(const std::string& flag);
    static std::string BossStatName(const std::string& flag, bool win);

    // The online statistics of a player character's death: "DEATHS", the
    // killed-by record and the boss outcome; and a flagged boss's win.
    static void OnPlayerDeath(Character& c);
    static void OnBossDeath(const Character& c);
};
