#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "onlineclient/OnlineClient.h"

struct sqlite3;

// An online client kept in one SQLite file that every game on the machine
// shares ("online.db" beside "savedata"). Leaderboards are rows of the file;
// every local user is a friend of every other; a global statistic is the sum
// over the users.
//
// A worker thread owns the connection once Init has opened it: requests are
// queued to it and their results go to the result sink (OnlineAPI's queue by
// default), so the game sees them inside RunCallbacks. What the synchronous
// calls answer (board names and counts, downloaded entries, the user's own
// statistics and achievements) is kept in memory behind a lock.
class LocalStoreClient : public OnlineClient {
public:
    static constexpr int SCHEMA_VERSION = 1;
    static constexpr int BUSY_TIMEOUT_MS = 5000;
    // Entries handed out per download, whatever the range asked.
    static constexpr int MAX_DOWNLOAD = 64;
    // Downloaded sets kept for reading; older ones are dropped.
    static constexpr int KEPT_SETS = 8;

    using ResultSink = std::function<void(OnlineCallHandle, const OnlineCallbackData&)>;
    using CallbackSink = std::function<void(const OnlineCallbackData&)>;

    LocalStoreClient(std::string path, uint64_t userId, std::string persona);
    ~LocalStoreClient() override;

    // Tests route results to themselves; by default they go to OnlineAPI.
    ResultSink postResult;
    CallbackSink postCallback;
    // The clock of the entries' "updated_at" (milliseconds); tests fix it.
    std::function<int64_t()> nowMs;

    bool Init() override;
    void Shutdown() override;

    std::string GetPersonaName() override { return persona; }
    std::string GetFriendPersonaName(OnlineUserID user) override;
    OnlineUserID GetOnlineID() override { return OnlineUserID(userId); }

    OnlineCallHandle FindOrCreateLeaderboard(const std::string& name, LeaderboardSort sort,
                                           LeaderboardDisplay display) override;
    OnlineCallHandle UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload method,
                                          int32_t score, const int32_t* details, int detailCount) override;
    OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest request,
                                              int rangeStart, int rangeEnd) override;
    int GetLeaderboardEntryCount(LeaderboardHandle board) override;
    std::string GetLeaderboardName(LeaderboardHandle board) override;
    bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle entries, int index, LeaderboardEntry& entry,
                                       std::vector<int32_t>& details) override;

    bool RequestCurrentStats() override;
    OnlineCallHandle RequestGlobalStats(int historyDays) override;
    bool GetGlobalStat(const std::string& name, int64_t& value) override;
    bool GetStat(const std::string& name, int32_t& value) override;
    bool SetStat(const std::string& name, int32_t value) override;
    bool GetAchievement(const std::string& name, bool& achieved) override;
    bool SetAchievement(const std::string& name) override;
    bool ResetAllStats(bool achievementsToo) override;
    bool StoreStats() override;

    // The statistics and achievements the store knows; others are "not found".
    static bool IsKnownStat(const std::string& name);
    static bool IsKnownAchievement(const std::string& name);
    static const std::vector<std::string>& AchievementNames();

    // Waits until the worker has run every request queued so far (tests, exit).
    void Flush();

    // Details are stored as little-endian int32 bytes.
    static std::vector<uint8_t> EncodeDetails(const int32_t* details, int count);
    static std::vector<int32_t> DecodeDetails(const uint8_t* bytes, size_t size);

    const std::string& Path() const { return path; }

private:
    struct Downloaded {
        std::vector<LeaderboardEntry> entries;
        std::vector<std::vector<int32_t>> details;
    };

    void Post(OnlineCallHandle call, const OnlineCallbackData& data);
    void Enqueue(std::function<void()> job);
    void WorkerLoop();
    bool Exec(const char* sql);
    void Fail(const std::string& what);
    int64_t Now();
    int CountEntries(int64_t boardId);

    std::string path;
    uint64_t userId;
    std::string persona;

    sqlite3* db = nullptr;   // owned by the worker once it runs

    std::thread worker;
    std::mutex jobLock;
    std::condition_variable jobCv;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    bool working = false;

    // Answers of the synchronous calls, shared by the worker and the callers.
    std::mutex cacheLock;
    std::map<LeaderboardHandle, std::pair<std::string, int>> boards;
    std::map<LeaderboardEntriesHandle, Downloaded> downloads;
    std::map<uint64_t, std::string> personas;
    std::map<std::string, int32_t> stats;
    // What the file holds for this user with this game's stores counted in
    // (those still on their way too): a store sends the difference to it.
    std::map<std::string, int32_t> storedStats;
    // Stores sent to the worker and not yet written, by stat.
    std::map<std::string, int64_t> unwritten;
    // The file's totals as the worker last read them after a store (another
    // game of the same user adds to them), for the caller's thread to fold
    // into `stats` at its next call: folded in on the worker's thread, they
    // could land between a caller's GetStat and its SetStat, which would then
    // set a value read before them and count a change twice.
    std::map<std::string, int32_t> fileStats;
    bool fileStatsNew = false;
    // Counts ResetAllStats calls: a store sent before one leaves the counts alone.
    uint64_t statsEpoch = 0;
    void FoldFileStats();   // with cacheLock held
    std::set<std::string> achieved;
    std::map<std::string, int64_t> globalStats;
    uint64_t nextSet = 1;
    bool running = false;
};
