/*
 * Stands between the game and the installed client: each method takes the pointer from
 * OnlineAPI::Client() once, answers with a neutral value when it is null, and otherwise forwards
 * the call. Requests hand back the client's handle, while the reads fill the caller's output
 * before they return. Several arguments are checked or clamped on the way, so the client receives
 * references instead of output pointers that may be null.
 */
#include "onlineclient/OnlineUserStats.h"

#include <algorithm>
#include <vector>

#include "onlineclient/OnlineAPI.h"

OnlineCallHandle OnlineUserStats::FindOrCreateLeaderboard(const std::string& name, LeaderboardSort sort,
                                                       LeaderboardDisplay display) {
    OnlineClient* c = OnlineAPI::Client();
    return c ? c->FindOrCreateLeaderboard(name, sort, display) : INVALID_CALL;
}

OnlineCallHandle OnlineUserStats::UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload method,
                                                      int32_t score, const int32_t* details, int detailCount) {
    OnlineClient* c = OnlineAPI::Client();
    // Tested before the client sees the pointer: 65 details are refused, as is a positive count
    // with a null pointer, while a count of 0 may come with null.
    if (!c || detailCount < 0 || detailCount > LEADERBOARD_DETAILS_MAX || (detailCount > 0 && !details))
        return INVALID_CALL;
    return c->UploadLeaderboardScore(board, method, score, details, detailCount);
}

OnlineCallHandle OnlineUserStats::DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest request,
                                                          int rangeStart, int rangeEnd) {
    OnlineClient* c = OnlineAPI::Client();
    return c ? c->DownloadLeaderboardEntries(board, request, rangeStart, rangeEnd) : INVALID_CALL;
}

int OnlineUserStats::GetLeaderboardEntryCount(LeaderboardHandle board) {
    OnlineClient* c = OnlineAPI::Client();
    // A negative answer from the client becomes 0, so callers can use the count as a loop bound.
    return c ? std::max(0, c->GetLeaderboardEntryCount(board)) : 0;
}

std::string OnlineUserStats::GetLeaderboardName(LeaderboardHandle board) {
    OnlineClient* c = OnlineAPI::Client();
    return c ? c->GetLeaderboardName(board) : std::string();
}

bool OnlineUserStats::GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle entries, int index,
                                                   LeaderboardEntry* entry, int32_t* details, int detailsMax) {
    OnlineClient* c = OnlineAPI::Client();
    if (!c || index < 0)
        return false;
    // Reused per thread so that reading a download allocates once.
    thread_local std::vector<int32_t> scratch;
    // Clearing keeps the capacity from earlier calls. As the buffer belongs to the thread, the
    // main and refresh threads can both be in here without a lock.
    scratch.clear();
    // Filled locally first, so a failed read leaves the caller's entry and details untouched.
    LeaderboardEntry got;
    if (!c->GetDownloadedLeaderboardEntry(entries, index, got, scratch))
        return false;
    // The details come from other players: copy no more than the caller's
    // buffer holds, whatever the entry claims.
    int available = static_cast<int>(std::min<size_t>(scratch.size(), LEADERBOARD_DETAILS_MAX));
    // Overwrites the client's own count with the real one. With 70 details, detailCount becomes 64
    // and a buffer of 10 receives 10, so a caller must bound its reading by its buffer length as
    // well as by detailCount.
    got.detailCount = available;
    if (details && detailsMax > 0)
        std::copy_n(scratch.begin(), std::min(available, detailsMax), details);
    if (entry)
        *entry = got;
    return true;
}

bool OnlineUserStats::RequestCurrentStats() {
    OnlineClient* c = OnlineAPI::Client();
    // False covers both no client and a client that refused; the same holds for the other methods
    // that return bool.
    return c && c->RequestCurrentStats();
}

OnlineCallHandle OnlineUserStats::RequestGlobalStats(int historyDays) {
    OnlineClient* c = OnlineAPI::Client();
    // A negative number of days is passed on as 0 rather than refused.
    return c ? c->RequestGlobalStats(std::max(0, historyDays)) : INVALID_CALL;
}

bool OnlineUserStats::GetGlobalStat(const std::string& name, int64_t* value) {
    OnlineClient* c = OnlineAPI::Client();
    // The null test has to come first, since the client is given *value as a reference.
    if (!c || !value)
        return false;
    return c->GetGlobalStat(name, *value);
}

bool OnlineUserStats::GetStat(const std::string& name, int32_t* value) {
    OnlineClient* c = OnlineAPI::Client();
    if (!c || !value)
        return false;
    return c->GetStat(name, *value);
}

bool OnlineUserStats::SetStat(const std::string& name, int32_t value) {
    OnlineClient* c = OnlineAPI::Client();
    return c && c->SetStat(name, value);
}

bool OnlineUserStats::SetAchievement(const std::string& name) {
    OnlineClient* c = OnlineAPI::Client();
    return c && c->SetAchievement(name);
}

bool OnlineUserStats::GetAchievement(const std::string& name, bool* achieved) {
    OnlineClient* c = OnlineAPI::Client();
    if (!c || !achieved)
        return false;
    return c->GetAchievement(name, *achieved);
}

bool OnlineUserStats::ResetAllStats(bool achievementsToo) {
    OnlineClient* c = OnlineAPI::Client();
    return c && c->ResetAllStats(achievementsToo);
}

bool OnlineUserStats::StoreStats() {
    OnlineClient* c = OnlineAPI::Client();
    return c && c->StoreStats();
}
