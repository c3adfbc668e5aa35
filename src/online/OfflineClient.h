/*
 * Answers each online request at once with an empty value, so a caller needs no separate path for
 * a missing service. Nothing is stored, queued or posted, and the methods may be called in
 * whatever order.
 */
#pragma once
#include "online/OnlineClient.h"

// The default online client: there is no service, so Init answers false and
// every online feature stays off. The other operations answer "nothing" in
// case they are reached; OnlineAPI never calls them after a failed Init.
class OfflineClient : public OnlineClient {
public:
    bool Init() override { return false; }
    void Shutdown() override {}

    std::string GetPersonaName() override { return {}; }
    // An empty name stands for an unknown user, so callers must be ready to show one.
    std::string GetFriendPersonaName(OnlineUserID) override { return {}; }
    OnlineUserID GetOnlineID() override { return {}; }

    // The invalid handle means that no result will follow: CCallResult::Set given this handle
    // keeps no handler and stays inactive.
    OnlineAPICall_t FindOrCreateLeaderboard(const std::string&, ELeaderboardSortMethod, ELeaderboardDisplayType) override {
        return k_uAPICallInvalid;
    }
    OnlineAPICall_t UploadLeaderboardScore(OnlineLeaderboard_t, ELeaderboardUploadScoreMethod, int32_t, const int32_t*,
                                          int) override {
        return k_uAPICallInvalid;
    }
    OnlineAPICall_t DownloadLeaderboardEntries(OnlineLeaderboard_t, ELeaderboardDataRequest, int, int) override {
        return k_uAPICallInvalid;
    }
    int GetLeaderboardEntryCount(OnlineLeaderboard_t) override { return 0; }
    std::string GetLeaderboardName(OnlineLeaderboard_t) override { return {}; }
    // The entry and the details are left as the caller had them, so they may be read only after a
    // true answer.
    bool GetDownloadedLeaderboardEntry(OnlineLeaderboardEntries_t, int, LeaderboardEntry_t&,
                                       std::vector<int32_t>&) override {
        return false;
    }

    bool RequestCurrentStats() override { return false; }
    OnlineAPICall_t RequestGlobalStats(int) override { return k_uAPICallInvalid; }
    // False also means that the output argument was not written, here and in GetStat and
    // GetAchievement.
    bool GetGlobalStat(const std::string&, int64_t&) override { return false; }
    bool GetStat(const std::string&, int32_t&) override { return false; }
    bool SetStat(const std::string&, int32_t) override { return false; }
    bool GetAchievement(const std::string&, bool&) override { return false; }
    bool SetAchievement(const std::string&) override { return false; }
    bool ResetAllStats(bool) override { return false; }
    bool StoreStats() override { return false; }
};
