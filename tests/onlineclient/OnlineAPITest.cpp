#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "onlineclient/OfflineClient.h"
#include "onlineclient/OnlineAPI.h"
#include "onlineclient/OnlineUserStats.h"

namespace {
// Counts every question put to it after Init.
class CountingOfflineClient : public OfflineClient {
public:
    explicit CountingOfflineClient(std::atomic<int>& calls) : calls(calls) {}
    // The overrides answer with plausible values rather than empty ones, so a question that
    // slipped through to the client would show in the returned value as well as in the count.
    std::string GetPersonaName() override { ++calls; return "x"; }
    OnlineUserID GetOnlineID() override { ++calls; return OnlineUserID(1); }
    OnlineCallHandle FindOrCreateLeaderboard(const std::string&, LeaderboardSort, LeaderboardDisplay) override {
        ++calls;
        return 1;
    }
    // Counted too, so the test also proves that RunCallbacks leaves an offline client alone.
    void RunFrame() override { ++calls; }
    bool GetStat(const std::string&, int32_t&) override { ++calls; return true; }
    // A reference to the test's own counter, because the API takes ownership of the client and the
    // test has to read the count from outside.
    std::atomic<int>& calls;
};

// A small in-memory service: boards of entries, each entry a score and its
// details. Results are posted at once, as a local service would.
class MemoryClient : public OnlineClient {
public:
    struct Entry {
        OnlineUserID user;
        int32_t score;
        std::vector<int32_t> details;
    };

    bool Init() override { return true; }
    void Shutdown() override {}
    std::string GetPersonaName() override { return "Tester"; }
    std::string GetFriendPersonaName(OnlineUserID) override { return "Friend"; }
    // Fixed and without a lock: UploadLeaderboardScore calls this while it holds the mutex, which
    // is not recursive. The same id comes back through OnlineUser::GetOnlineID, so a test can
    // compare an entry's author with it.
    OnlineUserID GetOnlineID() override { return OnlineUserID(76561190000000001ull); }

    OnlineCallHandle FindOrCreateLeaderboard(const std::string& name, LeaderboardSort,
                                           LeaderboardDisplay) override {
        std::lock_guard lock(mutex);
        LeaderboardHandle handle = 0;
        // The name is the key: asking again for a known name gives its existing handle, and sort
        // and display are ignored. Handle 0 serves as "not found" here, so real handles start at
        // 1.
        for (auto& [h, b] : boards)
            if (b.first == name)
                handle = h;
        if (!handle) {
            // Boards are not erased, so size plus one is free: the first board gets 1, the second
            // 2. This holds while callers pass only handles given out here, since boards[board] in
            // the other methods would add an entry for an unknown one.
            handle = boards.size() + 1;
            boards[handle] = {name, {}};
        }
        OnlineCallHandle call = OnlineAPI::NewCall();
        // Posted with the mutex still held. That works because posting only queues the result: a
        // handler run at this point could call back into the client, as BoardRoundTrip does, and
        // wait for the same mutex.
        OnlineAPI::PostCallResult(call, LeaderboardFound{handle, 1});
        return call;
    }
    OnlineCallHandle UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload, int32_t score,
                                          const int32_t* details, int count) override {
        std::lock_guard lock(mutex);
        // Each upload appends, whatever the upload mode, so two uploads by the user make two
        // entries. The details are copied, so the caller's buffer need not outlive the call.
        boards[board].second.push_back({GetOnlineID(), score, std::vector<int32_t>(details, details + count)});
        OnlineCallHandle call = OnlineAPI::NewCall();
        OnlineAPI::PostCallResult(call, ScoreUploaded{1, board, score, 1, 1, 0});
        return call;
    }
    OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest, int, int) override {
        std::lock_guard lock(mutex);
        LeaderboardEntriesHandle set = downloads.size() + 1;
        // A copy of the board as it stands now, under a set handle of its own, so later uploads do
        // not change a set already handed out. Request kind and range are ignored: the whole board
        // is returned.
        downloads[set] = boards[board].second;
        OnlineCallHandle call = OnlineAPI::NewCall();
        OnlineAPI::PostCallResult(call, ScoresDownloaded{board, set, int32_t(downloads[set].size())});
        return call;
    }
    int GetLeaderboardEntryCount(LeaderboardHandle board) override {
        std::lock_guard lock(mutex);
        return static_cast<int>(boards[board].second.size());
    }
    std::string GetLeaderboardName(LeaderboardHandle board) override {
        std::lock_guard lock(mutex);
        return boards[board].first;
    }
    bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle set, int index, LeaderboardEntry& entry,
                                       std::vector<int32_t>& details) override {
        std::lock_guard lock(mutex);
        // Looked up with find, not with [], so that an unknown set is refused instead of being
        // created empty.
        auto it = downloads.find(set);
        if (it == downloads.end() || index >= static_cast<int>(it->second.size()))
            return false;
        const Entry& e = it->second[index];
        entry.user = e.user;
        // The rank is just the place in upload order, counted from 1; nothing is sorted by score.
        entry.globalRank = index + 1;
        entry.score = e.score;
        details = e.details;
        return true;
    }
    bool RequestCurrentStats() override { return true; }
    OnlineCallHandle RequestGlobalStats(int) override {
        OnlineCallHandle call = OnlineAPI::NewCall();
        OnlineAPI::PostCallResult(call, GlobalStatsReceived{});
        return call;
    }
    bool GetGlobalStat(const std::string&, int64_t& v) override { v = 7; return true; }
    bool GetStat(const std::string& name, int32_t& v) override {
        std::lock_guard lock(mutex);
        auto it = stats.find(name);
        // A stat that was not set before is refused and v is left alone. No stat names are
        // predefined.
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
        // A broadcast has no call handle, so it reaches holders by its type alone and needs no
        // request to be bound.
        OnlineAPI::PostCallback(UserStatsStored{});
        return true;
    }

    std::mutex mutex;
    std::map<LeaderboardHandle, std::pair<std::string, std::vector<Entry>>> boards;
    std::map<LeaderboardEntriesHandle, std::vector<Entry>> downloads;
    std::map<std::string, int32_t> stats;
};

struct OnlineAPITest : ::testing::Test {
    // Without this a client installed by one test would still be in place for the next, and the
    // offline-by-default check depends on there being none.
    void TearDown() override { OnlineAPI::Reset(); }

    void StartMemoryClient() {
        ASSERT_TRUE(OnlineAPI::SetClient(std::make_unique<MemoryClient>()));
        ASSERT_TRUE(OnlineAPI::Init());
    }
};
}

TEST_F(OnlineAPITest, OfflineByDefaultAndTheClientIsAskedNothingAfterInit) {
    // With no client installed, Init has nothing to start and reports false.
    EXPECT_FALSE(OnlineAPI::Init());
    EXPECT_FALSE(OnlineAPI::IsInitialized());

    std::atomic<int> calls{0};
    ASSERT_TRUE(OnlineAPI::SetClient(std::make_unique<CountingOfflineClient>(calls)));
    EXPECT_FALSE(OnlineAPI::Init());
    EXPECT_EQ(OnlineUserStats::FindOrCreateLeaderboard("SEQ_X_0", SORT_NONE,
                                                      DISPLAY_NUMERIC),
              INVALID_CALL);
    EXPECT_EQ(OnlineFriends::GetPersonaName(), "");
    EXPECT_FALSE(OnlineUser::GetOnlineID().IsValid());
    // A marker value: a refused GetStat has to leave the caller's variable as it was, so 5 must
    // still be there afterwards.
    int32_t v = 5;
    EXPECT_FALSE(OnlineUserStats::GetStat("KILLS", &v));
    EXPECT_EQ(v, 5);
    OnlineAPI::RunCallbacks();
    OnlineAPI::Shutdown();
    EXPECT_EQ(calls, 0);
}

TEST_F(OnlineAPITest, ResultsReachTheBoundHolderOnlyInsideRunCallbacks) {
    StartMemoryClient();
    CallResult<LeaderboardFound> find;
    int delivered = 0;
    LeaderboardHandle board = 0;
    OnlineCallHandle call = OnlineUserStats::FindOrCreateLeaderboard("MSG_SHORE_0", SORT_NONE,
                                                                  DISPLAY_NUMERIC);
    ASSERT_NE(call, INVALID_CALL);
    // The result was posted before this binding. It is not missed, because delivery waits for
    // RunCallbacks.
    find.Set(call, [&](LeaderboardFound* r, bool) {
        ++delivered;
        board = r->board;
    });
    EXPECT_EQ(delivered, 0);   // already posted by the client, not yet delivered
    EXPECT_TRUE(find.IsActive());

    OnlineAPI::RunCallbacks();
    EXPECT_EQ(delivered, 1);
    EXPECT_NE(board, 0u);
    // Delivery frees the holder, which is why the same one can be bound to a new request below.
    EXPECT_FALSE(find.IsActive());
    OnlineAPI::RunCallbacks();
    EXPECT_EQ(delivered, 1);   // once only

    // A call from another thread delivers nothing.
    find.Set(OnlineUserStats::FindOrCreateLeaderboard("MSG_SHORE_0", SORT_NONE,
                                                     DISPLAY_NUMERIC),
             [&](LeaderboardFound*, bool) { ++delivered; });
    std::thread other([] { OnlineAPI::RunCallbacks(); });
    // Joined before the check, so that a count still at 1 means the other thread's run delivered
    // nothing, not that it had yet to happen.
    other.join();
    EXPECT_EQ(delivered, 1);
    // The refused run did not use up the result either: it is still queued, and this thread gets
    // it.
    OnlineAPI::RunCallbacks();
    EXPECT_EQ(delivered, 2);
}

TEST_F(OnlineAPITest, RebindingAHolderDropsTheOldRequestAndALateBindingStillGetsItsResult) {
    StartMemoryClient();
    CallResult<LeaderboardFound> holder;
    std::vector<LeaderboardHandle> got;
    auto handler = [&](LeaderboardFound* r, bool) { got.push_back(r->board); };

    OnlineCallHandle first = OnlineUserStats::FindOrCreateLeaderboard("A", SORT_NONE,
                                                                   DISPLAY_NUMERIC);
    holder.Set(first, handler);
    OnlineCallHandle second = OnlineUserStats::FindOrCreateLeaderboard("B", SORT_NONE,
                                                                    DISPLAY_NUMERIC);
    // Both results are queued by now. Binding the holder again cuts its tie to the first call, so
    // A's result finds no holder when the queue is run.
    holder.Set(second, handler);
    OnlineAPI::RunCallbacks();
    ASSERT_EQ(got.size(), 1u);   // only B's board
    EXPECT_EQ(OnlineUserStats::GetLeaderboardName(got[0]), "B");

    // A request made on one thread whose holder is bound only after a
    // RunCallbacks has passed (the refresh thread's race) is not lost.
    OnlineCallHandle third = OnlineUserStats::FindOrCreateLeaderboard("C", SORT_NONE,
                                                                   DISPLAY_NUMERIC);
    // This run meets C's result while no holder is bound to it. The result has to be kept for a
    // later binding, not thrown away.
    OnlineAPI::RunCallbacks();
    holder.Set(third, handler);
    OnlineAPI::RunCallbacks();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(OnlineUserStats::GetLeaderboardName(got[1]), "C");
}

namespace {
// The find -> upload -> download chain as the leaderboard layer runs it,
// each step started from the previous result's handler.
struct BoardRoundTrip {
    // The holders are members bound to this object, so it must stay alive and in place until the
    // last step has been delivered.
    CallResult<LeaderboardFound> find;
    CallResult<ScoreUploaded> upload;
    CallResult<ScoresDownloaded> download;
    // To be filled before the find result is delivered, since OnFind uploads from it.
    std::vector<int32_t> details;
    ScoresDownloaded downloaded{};
    bool uploaded = false;

    void OnFind(LeaderboardFound* r, bool) {
        upload.Set(OnlineUserStats::UploadLeaderboardScore(r->board,
                                                          UPLOAD_FORCE_UPDATE, 2412130,
                                                          details.data(), static_cast<int>(details.size())),
                   this, &BoardRoundTrip::OnUpload);
    }
    void OnUpload(ScoreUploaded* r, bool) {
        uploaded = true;
        download.Set(OnlineUserStats::DownloadLeaderboardEntries(r->board,
                                                                REQUEST_GLOBAL, 0, 10),
                     this, &BoardRoundTrip::OnDownload);
    }
    // Copied out, because the test reads the result after the handler has returned.
    void OnDownload(ScoresDownloaded* r, bool) { downloaded = *r; }
};
}

TEST_F(OnlineAPITest, DownloadedDetailsNeverRunPastTheCallersBuffer) {
    StartMemoryClient();
    BoardRoundTrip trip;
    for (int i = 0; i < 51; ++i)
        trip.details.push_back(1000 + i);
    trip.find.Set(OnlineUserStats::FindOrCreateLeaderboard("SEQ_SHORE_1", SORT_NONE,
                                                          DISPLAY_NUMERIC),
                  &trip, &BoardRoundTrip::OnFind);
    // Find, upload and download need one run each: a handler makes the next request during a run,
    // and its result is delivered by the run after.
    for (int i = 0; i < 3; ++i)
        OnlineAPI::RunCallbacks();   // one step of the chain per run
    ASSERT_TRUE(trip.uploaded);
    ASSERT_EQ(trip.downloaded.entryCount, 1);

    struct Case {
        int bufferLength;
        int copied;
    };
    // The number copied is the buffer length held between 0 and the 51 details stored: 12 gives
    // 12, 60 gives 51, and -3 gives 0.
    for (Case c : {Case{12, 12}, Case{51, 51}, Case{60, 51}, Case{0, 0}, Case{-3, 0}}) {
        // Longer than any length tried, so a copy that went too far would land inside the vector
        // and be seen. The details run from 1000 to 1050, so -1 marks an untouched place.
        std::vector<int32_t> buffer(70, -1);
        LeaderboardEntry entry;
        ASSERT_TRUE(OnlineUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.entries, 0,
                                                                  &entry, buffer.data(), c.bufferLength));
        // The count is that of the stored entry, not of what was copied. With a buffer of 12 it
        // still says 51, so a caller must not use it alone as the bound for reading its buffer.
        EXPECT_EQ(entry.detailCount, 51);
        EXPECT_EQ(entry.globalRank, 1);
        EXPECT_EQ(entry.user, OnlineUser::GetOnlineID());
        for (int i = 0; i < 70; ++i)
            ASSERT_EQ(buffer[i], i < c.copied ? 1000 + i : -1) << "length " << c.bufferLength << " at " << i;
    }
    LeaderboardEntry entry;
    // The set holds one entry, so index 1 is the first past the end and -1 the first before it.
    EXPECT_FALSE(OnlineUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.entries, 1,
                                                               &entry, nullptr, 0));
    EXPECT_FALSE(OnlineUserStats::GetDownloadedLeaderboardEntry(trip.downloaded.entries, -1,
                                                               &entry, nullptr, 0));

    // More details than an entry may carry are refused before they reach the client.
    std::vector<int32_t> tooMany(LEADERBOARD_DETAILS_MAX + 1, 0);
    // Handle 1 is a real board, the first one made in this client, and MemoryClient sets no limit
    // on details. The refusal can therefore only come from the length check in front of it.
    EXPECT_EQ(OnlineUserStats::UploadLeaderboardScore(1, UPLOAD_FORCE_UPDATE, 0, tooMany.data(),
                                                     static_cast<int>(tooMany.size())),
              INVALID_CALL);
}

TEST_F(OnlineAPITest, BroadcastCallbacksReachEveryRegisteredHolder) {
    StartMemoryClient();
    int stored = 0, overlay = 0;
    Callback<UserStatsStored> onStored([&](UserStatsStored*) { ++stored; });
    // Registered for another type, to show that a broadcast goes only to holders of its own type.
    Callback<OverlayActivated> onOverlay([&](OverlayActivated*) { ++overlay; });
    EXPECT_TRUE(OnlineUserStats::SetStat("KILLS", 3));
    EXPECT_TRUE(OnlineUserStats::StoreStats());
    int32_t kills = 0;
    EXPECT_TRUE(OnlineUserStats::GetStat("KILLS", &kills));
    EXPECT_EQ(kills, 3);
    EXPECT_FALSE(OnlineUserStats::GetStat("NO_SUCH_STAT", &kills));
    // StoreStats has already posted its broadcast, but like a call result it waits for
    // RunCallbacks.
    EXPECT_EQ(stored, 0);
    OnlineAPI::RunCallbacks();
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(overlay, 0);
}

TEST_F(OnlineAPITest, RequestsFromAnotherThreadAreDeliveredOnTheMainThread) {
    StartMemoryClient();
    const std::thread::id mainId = std::this_thread::get_id();
    CallResult<GlobalStatsReceived> stats;
    std::atomic<int> delivered{0};
    std::atomic<bool> wrongThread{false};
    std::atomic<bool> done{false};
    std::thread refresh([&] {
        for (int i = 0; i < 50; ++i) {
            // The holder is bound again on this thread while the main thread may be delivering to
            // it. A request replaced before its delivery is dropped, so the count may end anywhere
            // from 1 to 50.
            stats.Set(OnlineUserStats::RequestGlobalStats(1000), [&](GlobalStatsReceived*, bool) {
                if (std::this_thread::get_id() != mainId)
                    wrongThread = true;
                ++delivered;
            });
            std::this_thread::yield();
        }
        done = true;
    });
    while (!done)
        OnlineAPI::RunCallbacks();
    refresh.join();
    // The last request may have been bound after the loop's final run. Nothing replaces it, so
    // this run delivers it if it is still waiting, which is what makes at least one delivery
    // certain.
    OnlineAPI::RunCallbacks();
    EXPECT_FALSE(wrongThread);
    EXPECT_GE(delivered, 1);
    EXPECT_LE(delivered, 50);
}
