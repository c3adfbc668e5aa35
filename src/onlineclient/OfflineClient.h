#pragma once
#include "onlineclient/OnlineClient.h"

// The default online client: there is no service, so Init answers false and
// every online feature stays off. The other operations answer "nothing" in
// case they are reached; OnlineAPI never calls them after a failed Init.
class OfflineClient : public OnlineClient {
public:
    // False keeps OnlineAPI's initialized flag down, so Client() gives nullptr and RunCallbacks
    // returns before it reaches RunFrame.
    bool Init() override { return false; }
    void Shutdown() override {}

    std::string GetPersonaName() override { return {}; }
    std::string GetFriendPersonaName(OnlineUserID) override { return {}; }
    // A default-built ID, the same answer OnlineUser::GetOnlineID gives while nothing is
    // initialized.
    OnlineUserID GetOnlineID() override { return {}; }

    OnlineCallHandle FindOrCreateLeaderboard(const std::string&, LeaderboardSort, LeaderboardDisplay) override {
        // No result ever follows this handle: PostCallResult discards anything posted under
        // INVALID_CALL, so a caller must not wait for one.
        return INVALID_CALL;
    }
    OnlineCallHandle UploadLeaderboardScore(LeaderboardHandle, LeaderboardUpload, int32_t, const int32_t*,
                                          int) override {
        return INVALID_CALL;
    }
    OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle, LeaderboardRequest, int, int) override {
        return INVALID_CALL;
    }
    int GetLeaderboardEntryCount(LeaderboardHandle) override { return 0; }
    std::string GetLeaderboardName(LeaderboardHandle) override { return {}; }
    bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle, int, LeaderboardEntry&,
                                       std::vector<int32_t>&) override {
        // The entry and details are left unwritten, so callers must test the return value before
        // reading them.
        return false;
    }

    bool RequestCurrentStats() override { return false; }
    OnlineCallHandle RequestGlobalStats(int) override { return INVALID_CALL; }
    bool GetGlobalStat(const std::string&, int64_t&) override { return false; }
    // False, with the value untouched, tells a missing statistic from one that is 0.
    bool GetStat(const std::string&, int32_t&) override { return false; }
    bool SetStat(const std::string&, int32_t) override { return false; }
    bool GetAchievement(const std::string&, bool&) override { return false; }
    bool SetAchievement(const std::string&) override { return false; }
    bool ResetAllStats(bool) override { return false; }
    bool StoreStats() override { return false; }
};
