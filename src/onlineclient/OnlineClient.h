#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "onlineclient/OnlineTypes.h"

// The back end behind the online client's static classes (OnlineAPI,
// OnlineUser, OnlineFriends, OnlineUserStats). The default is OfflineClient,
// whose Init answers false so nothing else is ever asked of it; a local
// implementation (leaderboards and statistics kept on disk, say) is installed
// with OnlineAPI::SetClient before OnlineAPI::Init.
//
// Requests may come from the main thread and from the online refresh thread,
// so an implementation is thread-safe. It never calls back into the game
// directly: each asynchronous request takes a handle from OnlineAPI::NewCall(),
// returns it, and later hands its result to OnlineAPI::PostCallResult (any
// thread). Broadcast callbacks go to OnlineAPI::PostCallback. The game sees
// both only inside OnlineAPI::RunCallbacks on the main thread.
class OnlineClient {
public:
    virtual ~OnlineClient() = default;

    // True when the service runs with a logged-in user.
    virtual bool Init() = 0;
    // Called at the start of every OnlineAPI::RunCallbacks, on the main thread,
    // so that a client can finish work that waits on time.
    virtual void RunFrame() {}
    virtual void Shutdown() = 0;

    virtual std::string GetPersonaName() = 0;
    virtual std::string GetFriendPersonaName(OnlineUserID user) = 0;
    virtual OnlineUserID GetOnlineID() = 0;

    // Leaderboards. Each of the first three returns the request's handle, or
    // INVALID_CALL when it cannot be made.
    virtual OnlineCallHandle FindOrCreateLeaderboard(const std::string& name, LeaderboardSort sort,
                                                   LeaderboardDisplay display) = 0;
    virtual OnlineCallHandle UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload method,
                                                  int32_t score, const int32_t* details, int detailCount) = 0;
    virtual OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest request,
                                                      int rangeStart, int rangeEnd) = 0;
    virtual int GetLeaderboardEntryCount(LeaderboardHandle board) = 0;
    virtual std::string GetLeaderboardName(LeaderboardHandle board) = 0;
    // Fills `entry` and replaces `details` with all of the entry's details;
    // false for an unknown set or an index outside it. OnlineUserStats copies
    // the details into the caller's buffer, never more than its length.
    virtual bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle entries, int index,
                                               LeaderboardEntry& entry, std::vector<int32_t>& details) = 0;

    // Statistics and achievements.
    virtual bool RequestCurrentStats() = 0;
    virtual OnlineCallHandle RequestGlobalStats(int historyDays) = 0;
    virtual bool GetGlobalStat(const std::string& name, int64_t& value) = 0;
    virtual bool GetStat(const std::string& name, int32_t& value) = 0;
    virtual bool SetStat(const std::string& name, int32_t value) = 0;
    virtual bool GetAchievement(const std::string& name, bool& achieved) = 0;
    virtual bool SetAchievement(const std::string& name) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool StoreStats() = 0;
};
