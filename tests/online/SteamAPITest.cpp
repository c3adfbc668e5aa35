/*
 * Drives the SteamAPI front end with two local clients, one that counts the questions it gets
 * while Init returns false and one that answers from maps in memory. A request goes through
 * SteamUserStats to the client, which draws a call number, posts the result under it and returns
 * the number. The test binds that number to a CCallResult, and RunCallbacks on the main thread
 * runs the handler. Callbacks without a number go to CCallback holders by type. The client must be
 * set before Init.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/OfflineClient.h"
#include "online/SteamAPI.h"
#include "online/SteamUserStats.h"

namespace {
// Counts every question put to it after Init.
class CountingOfflineClient : public OfflineClient {
public:
    // The counter is held by reference because SetClient takes ownership of the client, while the
    // test still has to read the count. Init is not overridden, so calling it leaves the count at
    // 0.
    explicit CountingOfflineClient(std::atomic<int>& calls) : calls(calls) {}
    std::string GetPersonaName() override { ++calls; return "x"; }
    CSteamID GetSteamID() override { ++calls; return CSteamID(1); }
    SteamAPICall_t FindOrCreateLeaderboard(const std::string&, ELeaderboardSortMethod, ELeaderboardDisplayType) override {
        ++calls;
        return 1;
    }
    void RunFrame() override { ++calls; }
    bool GetStat(const std::string&, int32_t&) override { ++calls; return true; }
    std::atomic<int>& calls;
};

// A small in-memory service: boards of entries, each entry a score and its
// details. Results are posted at once, as a local service would.
class MemoryClient : public OnlineClient {
public:
    struct Entry {
        CSteamID user;
        int32_t score;
        std::vector<int32_t> details;
    };

    bool Init() override { return true; }
    void Shutdown() override {}
    std::string GetPersonaName() override { return "Tester"; }
    std::string GetFriendPersonaName(CSteamID) override { return "Friend"; }
    CSteamID GetSteamID() override { return CSteamID(76561190000000001ull); }

    SteamAPICall_t FindOrCreateLeaderboard(const std::string& name, ELeaderboardSortMethod,
                                           ELeaderboardDisplayType) override {
        // The lock is still held when the result is posted below. That works because
        // PostCallResult queues the result for RunCallbacks instead of running the handler here: a
        // handler such as OnFind calls back into this client, and one thread cannot take a
        // std::mutex twice.
        std::lock_guard lock(mutex);
        SteamLeaderboard_t handle = 0;
        for (auto& [h, b] : boards)
            if (b.first == name)
                handle = h;
        if (!handle) {
            // Handles start at 1 because 0 means "not found" in the search above. Boards are not
            // removed, so the size gives the next handle: A, B and C requested in turn get 1, 2
            // and 3.
            handle = boards.size() + 1;
            boards[handle] = {name, {}};
        }
        SteamAPICall_t call = SteamAPI::NewCall();
        SteamAPI::PostCallResult(call, LeaderboardFindResult_t{handle, 1});
        return call;
    }
    SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, ELeaderboardUploadScoreMethod, int32_t score,
                                          const int32_t* details, int count) override {
        std::lock_guard lock(mutex);
        // Appends whatever the upload method says, so entries stay in upload order and one user
        // can have several. The details are copied because the pointer belongs to the caller.
        boards[board].second.push_back({GetSteamID(), score, std::vector<int32_t>(details, details + count)});
        SteamAPICall_t call = SteamAPI::NewCall();
        SteamAPI::PostCallResult(call, LeaderboardScoreUploaded_t{1, board, score, 1, 1, 0});
        return call;
    }
    SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, ELeaderboardDataRequest, int, int) override {
        std::lock_guard lock(mutex);
        SteamLeaderboardEntries_t set = downloads.size() + 1;
        // Each download is a copy of the board at this moment, kept under its own set number, so a
        // later upload does not change a set already handed out. The range is ignored and the
        // whole board is taken.
        downloads[set] = boards[board].second;
        SteamAPICall_t call = SteamAPI::NewCall();
        SteamAPI::PostCallResult(call, LeaderboardScoresDownloaded_t{board, set, int32_t(downloads[set].size())});
        return call;
    }
    int GetLeaderboardEntryCount(SteamLeaderboard_t board) override {
        std::lock_guard lock(mutex);
        return static_cast<int>(boards[board].second.size());
    }
    std::string GetLeaderboardName(SteamLeaderboard_t board) override {
        std::lock_guard lock(mutex);
        return boards[board].first;
    }
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t set, int index, LeaderboardEntry_t& entry,
                                       std::vector<int32_t>& details) override {
        std::lock_guard lock(mutex);
        auto it = downloads.find(set);
        // An unknown set, or an index at or past the size, fails and leaves entry and details
        // untouched. With one entry, index 0 succeeds and 1 fails. The index is expected to be 0
        // or more on arrival.
        if (it == downloads.end() || index >= static_cast<int>(it->second.size()))
            return false;
        const Entry& e = it->second[index];
        entry.m_steamIDUser = e.user;
        entry.m_nGlobalRank = index + 1;
        entry.m_nScore = e.score;
        details = e.details;
        return true;
    }
    bool RequestCurrentStats() override { return true; }
    SteamAPICall_t RequestGlobalStats(int) override {
        SteamAPICall_t call = SteamAPI::NewCall();
        SteamAPI::PostCallResult(call, GlobalStatsReceived_t{});
        return call;
    }
    bool GetGlobalStat(const std::string&, int64_t& v) override { v = 7; return true; }
    bool GetStat(const std::string& name, int32_t& v) override {
        std::lock_guard lock(mutex);
        // With find, a stat that was never set returns false and leaves v alone; operator[] would
        // create it as 0.
        auto it = stats.find(name);
        if (it == stats.end())
            return false;
        v = it->second;
        return true;
    }
    bool SetStat(const std::string& name, int32_t v) override {
        std::lock_guard lock(mutex);
        stats[name] = v;
        return true;
    }
    bool GetAchievement(const std::string&, bool& a) override { a = false; return true; }
    bool SetAchievement(const std::string&) override { return true; }
    bool ResetAllStats(bool) override { return true; }
    bool StoreStats() override {
        SteamAPI::PostCallback(UserStatsStored_t{});
        return true;
    }

    // Guards the three maps below. A method that holds it must not call another one that locks it.
    std::mutex mutex;
    std::map<SteamLeaderboard_t, std::pair<std::string, std::vector<Entry>>> boards;
    std::map<SteamLeaderboardEntries_t, std::vector<Entry>> downloads;
    std::map<std::string, int32_t> stats;
};

struct SteamAPITest : ::testing::Test {
    // SteamAPI keeps its state from one test to the next, so it is cleared here, even after an
    // ASSERT has ended a test early. The test that expects no client at the start relies on this.
    void TearDown() override { SteamAPI::Reset(); }

    void StartMemoryClient() {
        ASSERT_TRUE(SteamAPI::SetClient(std::make_unique<MemoryClient>()));
        ASSERT_TRUE(SteamAPI::Init());
    }
};
}

// Init returns false both with no client set and with the counting one, and a failed Init does not
// block SetClient. The front end then answers by itself: invalid call, empty name, invalid ID, and
// a GetStat that leaves the 5 in v alone.
TEST_F(SteamAPITest, OfflineByDefaultAndTheClientIsAskedNothingAfterInit) {
    EXPECT_FALSE(SteamAPI::Init());
    EXPECT_FALSE(SteamAPI::IsInitialized());

    std::atomic<int> calls{0};
    ASSERT_TRUE(SteamAPI::SetClient(std::make_unique<CountingOfflineClient>(calls)));
    EXPECT_FALSE(SteamAPI::Init());
    EXPECT_EQ(SteamUserStats::FindOrCreateLeaderboard("SEQ_X_0", k_ELeaderboardSortMethodNone,
                                                      k_ELeaderboardDisplayTypeNumeric),
              k_uAPICallInvalid);
    EXPECT_EQ(SteamFriends::GetPersonaName(), "");
    EXPECT_FALSE(SteamUser::GetSteamID().IsValid());
    int32_t v = 5;
    EXPECT_FALSE(SteamUserStats::GetStat("KILLS", &v));
    EXPECT_EQ(v, 5);
    SteamAPI::RunCallbacks();
    SteamAPI::Shutdown();
    EXPECT_EQ(calls, 0);
}

TEST_F(SteamAPITest, ResultsReachTheBoundHolderOnlyInsideRunCallbacks) {
    StartMemoryClient();
    CCallResult<LeaderboardFindResult_t> find;
    int delivered = 0;
    SteamLeaderboard_t board = 0;
    SteamAPICall_t call = SteamUserStats::FindOrCreateLeaderboard("MSG_SHORE_0", k_ELeaderboardSortMethodNone,
                                                                  k_ELeaderboardDisplayTypeNumeric);
    ASSERT_NE(call, k_uAPICallInvalid);
    find.Set(call, [&](LeaderboardFindResult_t* r, bool) {
        ++delivered;
        board = r->m_hSteamLeaderboard;
    });
    EXPECT_EQ(delivered, 0);   // already posted by the client, not yet delivered
    EXPECT_TRUE(find.IsActive());

    SteamAPI::RunCallbacks();
    EXPECT_EQ(delivered, 1);
    EXPECT_NE(board, 0u);
    EXPECT_FALSE(find.IsActive());
    SteamAPI::RunCallbacks();
    EXPECT_EQ(delivered, 1);   // once only

    // A call from another thread delivers nothing.
    find.Set(SteamUserStats::FindOrCreateLeaderboard("MSG_SHORE_0", k_ELeaderboardSortMethodNone,
                                                     k_ELeaderboardDisplayTypeNumeric),
             [&](LeaderboardFindResult_t*, bool) { ++delivered; });
    // The result must also survive this run: it stays queued, and the next run on the main thread
    // raises the count from 1 to 2.
    std::thread other([] { SteamAPI::RunCallbacks(); });
    other.join();
    EXPECT_EQ(delivered, 1);
    SteamAPI::RunCallbacks();
    EXPECT_EQ(delivered, 2);
}

// The results for A and B are both posted before the first run. The second Set unbinds the holder
// from A's call number, so one handler call is expected, not two.
TEST_F(SteamAPITest, RebindingAHolderDropsTheOldRequestAndALateBindingStillGetsItsResult) {
    StartMemoryClient();
    CCallResult<LeaderboardFindResult_t> holder;
    std::vector<SteamLeaderboard_t> got;
    auto handler = [&](LeaderboardFindResult_t* r, bool) { got.push_back(r->m_hSteamLeaderboard); };

    SteamAPICall_t first = SteamUserStats::FindOrCreateLeaderboard("A", k_ELeaderboardSortMethodNone,
                                                                   k_ELeaderboardDisplayTypeNumeric);
    holder.Set(first, handler);
    SteamAPICall_t second = SteamUserStats::FindOrCreateLeaderboard("B", k_ELeaderboardSortMethodNone,
                                                                    k_ELeaderboardDisplayTypeNumeric);
    holder.Set(second, handler);
    SteamAPI::RunCallbacks();
    ASSERT_EQ(got.size(), 1u);   // only B's board
    EXPECT_EQ(SteamUserStats::GetLeaderboardName(got[0]), "B");

    // A request made on one thread whose holder is bound only after a
    // RunCallbacks has passed (the refresh thread's race) is not lost.
    SteamAPICall_t third = SteamUserStats::FindOrCreateLeaderboard("C", k_ELeaderboardSortMethodNone,
                                                                   k_ELeaderboardDisplayTypeNumeric);
    // No holder is bound to the third call during this run, so its result has to be kept until Set
    // names the number and a later run delivers it.
    SteamAPI::RunCallbacks();
    holder.Set(third, handler);
    SteamAPI::RunCallbacks();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(SteamUserStats::GetLeaderboardName(got[1]), "C");
}

namespace {
// The find -> upload -> download chain as the leaderboard layer runs it,
// each step started from the previous result's handler.
struct BoardRoundTrip {
    // The holders are members because each must stay alive until its result comes. The handlers
    // are bound with this, so the object must not move or be destroyed before OnDownload has run.
    // Fill details before the find result is delivered, since OnFind reads it.
    CCallResult<LeaderboardFindResult_t> find;
    CCallResult<LeaderboardScoreUploaded_t> upload;
    CCallResult<LeaderboardScoresDownloaded_t> download;
    std::vector<int32_t> details;
    LeaderboardScoresDownloaded_t downloaded{};
    bool uploaded = false;

    void OnFind(LeaderboardFindResult_t* r, bool) {
        upload.Set(SteamUserStats::UploadLeaderboardScore(r->m_hSteamLeaderboard,
                                                          k_ELeaderboardUploadScoreMethodForceUpdate, 2412130,
                                                          details.data(), static_cast<int>(details.size())),
                   this, &BoardRoundTrip::OnUpload);
    }
    void OnUpload(LeaderboardScoreUploaded_t* r, bool) {
        uploaded = true;
        download.Set(SteamUserStats::DownloadLeaderboardEntries(r->m_hSteamLeaderboard,
                                                                k_ELeaderboardDataRequestGlobal, 0, 10),
                     this, &BoardRoundTrip::OnDownload);
    }
    void OnDownload(LeaderboardScoresDownloaded_t* r, bool) { downloaded = *r; }
};
}

TEST_F(SteamAPITest, DownloadedDetailsNeverRunPastTheCallersBuffer) {
    StartMemoryClient();
    BoardRoundTrip trip;
    for (int i = 0; i < 51; ++i)
        trip.details.push_back(1000 + i);
    trip.find.Set(SteamUserStats::FindOrCreateLeaderboard("SEQ_SHORE_1", k_ELeaderboardSortMethodNone,
                                                          k_ELeaderboardDisplayTypeNumeric),
                  &trip, &BoardRoundTrip::OnFind);
    for (int i = 0; i < 3; ++i)
        SteamAPI::RunCallbacks();   // one step of the chain per run
    ASSERT_TRUE(trip.uploaded);
    ASSERT_EQ(trip.downloaded.m_cEntryCount, 1);

    struct Case {
        int bufferLength;
        int copied;
    };
    // The number copied is the smaller of the buffer length and the 51 details, or 0 for a
    // negative length: 12 gives 12, 60 gives 51, -3 gives 0.
    for (Case c : {Case{12, 12}, Case{51, 51}, Case{60, 51}, Case{0, 0}, Case{-3, 0}}) {
        // The real buffer of 70 is longer than the lengths passed in, so a write past the stated
        // length replaces a -1 and is caught. For length 12, slots 12 to 69 must be unchanged.
        std::vector<int32_t> buffer(70, -1);
        LeaderboardEntry_t entry;
        ASSERT_TRUE(SteamUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.m_hSteamLeaderboardEntries, 0,
                                                                  &entry, buffer.data(), c.bufferLength));
        // The entry reports all 51 details even when fewer were copied, so a caller can tell that
        // its buffer was short.
        EXPECT_EQ(entry.m_cDetails, 51);
        EXPECT_EQ(entry.m_nGlobalRank, 1);
        EXPECT_EQ(entry.m_steamIDUser, SteamUser::GetSteamID());
        for (int i = 0; i < 70; ++i)
            ASSERT_EQ(buffer[i], i < c.copied ? 1000 + i : -1) << "length " << c.bufferLength << " at " << i;
    }
    LeaderboardEntry_t entry;
    EXPECT_FALSE(SteamUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.m_hSteamLeaderboardEntries, 1,
                                                               &entry, nullptr, 0));
    EXPECT_FALSE(SteamUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.m_hSteamLeaderboardEntries, -1,
                                                               &entry, nullptr, 0));

    // More details than an entry may carry are refused before they reach the client.
    std::vector<int32_t> tooMany(k_cLeaderboardDetailsMax + 1, 0);
    // Board 1 exists, created by the find above, so the length is what causes the refusal.
    EXPECT_EQ(SteamUserStats::UploadLeaderboardScore(1, k_ELeaderboardUploadScoreMethodForceUpdate, 0, tooMany.data(),
                                                     static_cast<int>(tooMany.size())),
              k_uAPICallInvalid);
}

// Delivery goes by type: StoreStats posts one UserStatsStored_t, which reaches the first holder,
// while nothing is posted for the second and it stays at 0.
TEST_F(SteamAPITest, BroadcastCallbacksReachEveryRegisteredHolder) {
    StartMemoryClient();
    int stored = 0, overlay = 0;
    CCallback<UserStatsStored_t> onStored([&](UserStatsStored_t*) { ++stored; });
    CCallback<GameOverlayActivated_t> onOverlay([&](GameOverlayActivated_t*) { ++overlay; });
    EXPECT_TRUE(SteamUserStats::SetStat("KILLS", 3));
    EXPECT_TRUE(SteamUserStats::StoreStats());
    int32_t kills = 0;
    EXPECT_TRUE(SteamUserStats::GetStat("KILLS", &kills));
    EXPECT_EQ(kills, 3);
    EXPECT_FALSE(SteamUserStats::GetStat("NO_SUCH_STAT", &kills));
    EXPECT_EQ(stored, 0);
    SteamAPI::RunCallbacks();
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(overlay, 0);
}

TEST_F(SteamAPITest, RequestsFromAnotherThreadAreDeliveredOnTheMainThread) {
    StartMemoryClient();
    const std::thread::id mainId = std::this_thread::get_id();
    CCallResult<GlobalStatsReceived_t> stats;
    std::atomic<int> delivered{0};
    std::atomic<bool> wrongThread{false};
    std::atomic<bool> done{false};
    std::thread refresh([&] {
        for (int i = 0; i < 50; ++i) {
            stats.Set(SteamUserStats::RequestGlobalStats(1000), [&](GlobalStatsReceived_t*, bool) {
                if (std::this_thread::get_id() != mainId)
                    wrongThread = true;
                ++delivered;
            });
            std::this_thread::yield();
        }
        done = true;
    });
    while (!done)
        SteamAPI::RunCallbacks();
    // Joining first makes sure the last Set is done. The run after it delivers that result if the
    // loop ended too early to do so.
    refresh.join();
    SteamAPI::RunCallbacks();
    EXPECT_FALSE(wrongThread);
    // A rebind may drop a result not yet delivered, so the count varies with timing. The 50th
    // request is not replaced, which gives at least 1, and a request is delivered at most once,
    // which gives at most 50.
    EXPECT_GE(delivered, 1);
    EXPECT_LE(delivered, 50);
}
