#pragma once
#include <cstdint>
#include <string>

#include "onlineclient/OnlineTypes.h"

// Leaderboards, statistics and achievements of the online client. Before a
// successful OnlineAPI::Init (and after Shutdown) every operation returns at
// once: INVALID_CALL, 0, false or an empty name. Requests may be made
// from the main thread and the refresh thread; results arrive only inside
// OnlineAPI::RunCallbacks, to the CallResult bound to the returned handle.
class OnlineUserStats {
public:
    // Result: LeaderboardFound.
    static OnlineCallHandle FindOrCreateLeaderboard(const std::string& name, LeaderboardSort sort,
                                                  LeaderboardDisplay display);
    // Result: ScoreUploaded. `detailCount` details (0 to
    // LEADERBOARD_DETAILS_MAX) are read from `details`; more is refused.
    static OnlineCallHandle UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload method,
                                                 int32_t score, const int32_t* details, int detailCount);
    // Result: ScoresDownloaded. Global rows rangeStart..rangeEnd,
    // or the user's friends (the range -10..10 is the usual one).
    static OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest request,
                                                     int rangeStart, int rangeEnd);
    static int GetLeaderboardEntryCount(LeaderboardHandle board);
    static std::string GetLeaderboardName(LeaderboardHandle board);
    // Entry `index` (0 to count - 1) of a downloaded set. Copies at most
    // `detailsMax` details into `details` (none when it is null or the length
    // is not positive); `entry->detailCount` tells how many the entry holds.
    static bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle entries, int index, LeaderboardEntry* entry,
                                              int32_t* details, int detailsMax);

    static bool RequestCurrentStats();
    // Result: GlobalStatsReceived; then GetGlobalStat gives each total.
    static OnlineCallHandle RequestGlobalStats(int historyDays);
    static bool GetGlobalStat(const std::string& name, int64_t* value);
    // False for a statistic that does not exist.
    static bool GetStat(const std::string& name, int32_t* value);
    static bool SetStat(const std::string& name, int32_t value);
    static bool SetAchievement(const std::string& name);
    static bool GetAchievement(const std::string& name, bool* achieved);
    static bool ResetAllStats(bool achievementsToo);
    static bool StoreStats();
};
