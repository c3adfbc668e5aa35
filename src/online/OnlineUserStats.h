#pragma once
#include <cstdint>
#include <string>

#include "online/OnlineTypes.h"

// Leaderboards, statistics and achievements of the online client. Before a
// successful OnlineAPI::Init (and after Shutdown) every operation returns at
// once: k_uAPICallInvalid, 0, false or an empty name. Requests may be made
// from the main thread and the refresh thread; results arrive only inside
// OnlineAPI::RunCallbacks, to the CCallResult bound to the returned handle.
class OnlineUserStats {
public:
    // Result: LeaderboardFindResult_t.
    static OnlineAPICall_t FindOrCreateLeaderboard(const std::string& name, ELeaderboardSortMethod sort,
                                                  ELeaderboardDisplayType display);
    // Result: LeaderboardScoreUploaded_t. `detailCount` details (0 to
    // k_cLeaderboardDetailsMax) are read from `details`; more is refused.
    static OnlineAPICall_t UploadLeaderboardScore(OnlineLeaderboard_t board, ELeaderboardUploadScoreMethod method,
                                                 int32_t score, const int32_t* details, int detailCount);
    // Result: LeaderboardScoresDownloaded_t. Global rows rangeStart..rangeEnd,
    // or the user's friends (the range -10..10 is the usual one).
    static OnlineAPICall_t DownloadLeaderboardEntries(OnlineLeaderboard_t board, ELeaderboardDataRequest request,
                                                     int rangeStart, int rangeEnd);
    static int GetLeaderboardEntryCount(OnlineLeaderboard_t board);
    static std::string GetLeaderboardName(OnlineLeaderboard_t board);
    // Entry `index` (0 to count - 1) of a downloaded set. Copies at most
    // `detailsMax` details into `details` (none when it is null or the length
    // is not positive); `entry->m_cDetails` tells how many the entry holds.
    static bool GetDownloadedLeaderboardEntry(OnlineLeaderboardEntries_t entries, int index, LeaderboardEntry_t* entry,
                                              int32_t* details, int detailsMax);

    static bool RequestCurrentStats();
    // Result: GlobalStatsReceived_t; then GetGlobalStat gives each total.
    static OnlineAPICall_t RequestGlobalStats(int historyDays);
    static bool GetGlobalStat(const std::string& name, int64_t* value);
    // False for a statistic that does not exist.
    static bool GetStat(const std::string& name, int32_t* value);
    static bool SetStat(const std::string& name, int32_t value);
    static bool SetAchievement(const std::string& name);
    static bool GetAchievement(const std::string& name, bool* achieved);
    static bool ResetAllStats(bool achievementsToo);
    static bool StoreStats();
};
