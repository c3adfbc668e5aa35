#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include "core/GameConsole.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineSettings.h"
#include "onlineclient/OnlineAPI.h"
#include "onlineclient/OnlineUserStats.h"

namespace fs = std::filesystem;

namespace {
// One client on the shared file whose results come back to the test.
struct Peer {
    std::unique_ptr<LocalStoreClient> client;
    std::mutex lock;
    std::map<OnlineCallHandle, OnlineCallbackData> results;

    Peer(const std::string& path, uint64_t id, const std::string& name)
        : client(std::make_unique<LocalStoreClient>(path, id, name)) {
        client->postResult = [this](OnlineCallHandle c, const OnlineCallbackData& d) {
            std::lock_guard l(lock);
            results[c] = d;
        };
        client->postCallback = [](const OnlineCallbackData&) {};
    }
    template <class T>
    T Wait(OnlineCallHandle call) {
        EXPECT_NE(call, INVALID_CALL);
        client->Flush();
        std::lock_guard l(lock);
        auto it = results.find(call);
        EXPECT_NE(it, results.end());
        return it == results.end() ? T{} : std::get<T>(it->second);
    }
    LeaderboardHandle Find(const std::string& name) {
        auto r = Wait<LeaderboardFound>(
            client->FindOrCreateLeaderboard(name, SORT_NONE, DISPLAY_NUMERIC));
        EXPECT_TRUE(r.found);
        return r.board;
    }
    void Upload(LeaderboardHandle b, int32_t score, std::vector<int32_t> details) {
        auto r = Wait<ScoreUploaded>(client->UploadLeaderboardScore(
            b, UPLOAD_FORCE_UPDATE, score, details.data(), int(details.size())));
        EXPECT_TRUE(r.success);
    }
    // Every entry of a download: author, details.
    std::vector<std::pair<uint64_t, std::vector<int32_t>>> Download(LeaderboardHandle b, LeaderboardRequest req,
                                                                    int first, int last) {
        auto r = Wait<ScoresDownloaded>(client->DownloadLeaderboardEntries(b, req, first, last));
        std::vector<std::pair<uint64_t, std::vector<int32_t>>> out;
        for (int i = 0; i < r.entryCount; ++i) {
            LeaderboardEntry e;
            std::vector<int32_t> d;
            EXPECT_TRUE(client->GetDownloadedLeaderboardEntry(r.entries, i, e, d));
            out.push_back({e.user.id, d});
        }
        return out;
    }
};

class LocalStoreThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("online-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "online.db").string();
    }
    void TearDown() override {
        OnlineAPI::Reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

// Forking a second process stays out of the thread-sanitizer run.
// The second process is forked before this one opens the file or starts a
// worker: a database connection and a thread that may hold a lock must not
// be copied into a child. The child waits until the parent is ready, so both
// run at once.
class LocalStoreProcesses : public LocalStoreThreadTest {
protected:
    pid_t ForkWaiting(const std::function<int()>& body) {
        if (pipe(go) != 0)
            return -1;
        pid_t child = fork();
        if (child == 0) {
            close(go[1]);
            char c = 0;
            const bool started = read(go[0], &c, 1) == 1;
            _exit(started ? body() : 3);
        }
        close(go[0]);
        return child;
    }
    void Go() {
        const char c = 1;
        EXPECT_EQ(write(go[1], &c, 1), 1);
        close(go[1]);
    }
    int go[2] = {-1, -1};
};

constexpr uint64_t ID_A = 1001, ID_B = 2002;
}

TEST_F(LocalStoreThreadTest, OneUploadsTheOtherReadsAndASecondUploadReplaces) {
    Peer a(path, ID_A, "Ann"), b(path, ID_B, "Bob");
    ASSERT_TRUE(a.client->Init());
    ASSERT_TRUE(b.client->Init());

    LeaderboardHandle boardA = a.Find("MSG_HALL_0");
    a.Upload(boardA, 100, {7, -1, INT32_MIN, INT32_MAX});

    // Finding the same name again gives the same board, with its count.
    LeaderboardHandle boardB = b.Find("MSG_HALL_0");
    EXPECT_EQ(boardA, boardB);
    EXPECT_EQ(b.client->GetLeaderboardEntryCount(boardB), 1);
    EXPECT_EQ(b.client->GetLeaderboardName(boardB), "MSG_HALL_0");
    auto got = b.Download(boardB, REQUEST_GLOBAL, 1, 10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, ID_A);
    EXPECT_EQ(got[0].second, (std::vector<int32_t>{7, -1, INT32_MIN, INT32_MAX}));
    EXPECT_EQ(b.client->GetFriendPersonaName(OnlineUserID(ID_A)), "Ann");

    // Force update: A's second upload replaces the first, whatever its score.
    a.Upload(boardA, 50, {9});
    b.Find("MSG_HALL_0");
    got = b.Download(boardB, REQUEST_GLOBAL, 1, 10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, std::vector<int32_t>{9});

    // B's entry joins; the friends' request returns both; the range is bounded.
    b.Upload(boardB, 50, {1, 2});
    EXPECT_EQ(b.Download(boardB, REQUEST_FRIENDS, -10, 10).size(), 2u);
    got = b.Download(boardB, REQUEST_GLOBAL, 2, 2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(b.Download(boardB, REQUEST_GLOBAL, 5, 15).empty());
    // An index outside the set is refused.
    LeaderboardEntry e;
    std::vector<int32_t> d;
    EXPECT_FALSE(b.client->GetDownloadedLeaderboardEntry(12345, 0, e, d));
}

TEST_F(LocalStoreThreadTest, GlobalOrderIsScoreThenNewest) {
    Peer a(path, ID_A, "Ann"), b(path, ID_B, "Bob"), c(path, 3003, "Cy");
    int64_t clock = 1000;
    for (Peer* p : {&a, &b, &c}) {
        p->client->nowMs = [&clock] { return clock; };
        ASSERT_TRUE(p->client->Init());
    }
    LeaderboardHandle board = a.Find("SEQ_X_1");
    a.Upload(board, 5, {1});
    clock = 2000;
    b.Upload(board, 5, {2});
    c.Upload(board, 9, {3});
    auto got = a.Download(board, REQUEST_GLOBAL, 1, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].first, 3003u);
    EXPECT_EQ(got[1].first, ID_B);
    EXPECT_EQ(got[2].first, ID_A);
}

TEST_F(LocalStoreThreadTest, StatsAreSummedAndAchievementsPersistAndReset) {
    {
        Peer a(path, ID_A, "Ann"), b(path, ID_B, "Bob");
        ASSERT_TRUE(a.client->Init());
        ASSERT_TRUE(b.client->Init());
        int32_t v = -1;
        EXPECT_TRUE(a.client->GetStat("DEATHS", v));
        EXPECT_EQ(v, 0);
        EXPECT_FALSE(a.client->GetStat("NO_SUCH", v));   // "Stat not found" for the caller
        EXPECT_FALSE(a.client->SetStat("NO_SUCH", 1));
        EXPECT_TRUE(a.client->SetStat("DEATHS", 3));
        EXPECT_TRUE(b.client->SetStat("DEATHS", 4));
        EXPECT_TRUE(b.client->SetStat("WARDEN_WIN", 2));
        EXPECT_TRUE(a.client->SetAchievement("ALDRENE"));
        EXPECT_FALSE(a.client->SetAchievement("NOT_AN_ACHIEVEMENT"));
        EXPECT_TRUE(a.client->StoreStats());
        EXPECT_TRUE(b.client->StoreStats());
        a.client->Flush();
        b.client->Flush();
        auto r = a.Wait<GlobalStatsReceived>(a.client->RequestGlobalStats(1000));
        EXPECT_EQ(r.result, RESULT_OK);
        int64_t total = 0;
        EXPECT_TRUE(a.client->GetGlobalStat("DEATHS", total));
        EXPECT_EQ(total, 7);
        EXPECT_TRUE(a.client->GetGlobalStat("WARDEN_WIN", total));
        EXPECT_EQ(total, 2);
    }
    {
        // A new run of A finds its statistics and achievement again.
        Peer a(path, ID_A, "Ann");
        ASSERT_TRUE(a.client->Init());
        int32_t v = 0;
        bool got = false;
        EXPECT_TRUE(a.client->GetStat("DEATHS", v));
        EXPECT_EQ(v, 3);
        EXPECT_TRUE(a.client->GetAchievement("ALDRENE", got));
        EXPECT_TRUE(got);
        EXPECT_TRUE(a.client->ResetAllStats(true));
        a.client->Flush();
    }
    Peer a(path, ID_A, "Ann");
    ASSERT_TRUE(a.client->Init());
    int32_t v = -1;
    bool got = true;
    EXPECT_TRUE(a.client->GetStat("DEATHS", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(a.client->GetAchievement("ALDRENE", got));
    EXPECT_FALSE(got);
}

TEST_F(LocalStoreThreadTest, ADamagedOrNewerFileRunsOfflineWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    std::vector<Case> cases = {
        {"damaged", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"newer",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                              "INSERT INTO meta VALUES('schema_version', '2');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"folder", [](const std::string& p) { fs::create_directories(fs::path(p) / "sub"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make(path);
        GameConsole::StartCapture();
        OnlineAPI::SetClient(std::make_unique<LocalStoreClient>(path, ID_A, "Ann"));
        EXPECT_FALSE(OnlineAPI::Init());
        std::string log = GameConsole::StopCapture();
        EXPECT_NE(log.find("online is off"), std::string::npos) << log;
        // Every call answers "nothing" and the file is left as it was.
        EXPECT_EQ(OnlineUserStats::FindOrCreateLeaderboard("X", SORT_NONE,
                                                          DISPLAY_NUMERIC),
                  INVALID_CALL);
        OnlineAPI::Reset();
    }
}

TEST_F(LocalStoreThreadTest, ResultsReachTheGameThroughRunCallbacks) {
    OnlineAPI::SetClient(std::make_unique<LocalStoreClient>(path, ID_A, "Ann"));
    ASSERT_TRUE(OnlineAPI::Init());
    EXPECT_EQ(OnlineFriends::GetPersonaName(), "Ann");
    EXPECT_EQ(OnlineUser::GetOnlineID().id, ID_A);
    CallResult<LeaderboardFound> found;
    bool got = false;
    found.Set(OnlineUserStats::FindOrCreateLeaderboard("ALDRENE", SORT_NONE,
                                                      DISPLAY_NUMERIC),
              [&](LeaderboardFound* r, bool) { got = r->found != 0; });
    auto* store = static_cast<LocalStoreClient*>(OnlineAPI::Client());
    store->Flush();
    EXPECT_FALSE(got);   // nothing before RunCallbacks
    OnlineAPI::RunCallbacks();
    EXPECT_TRUE(got);
}

// Two games of one user add to the same statistics: each store adds what
// that game changed, so neither overwrites the other's count.
// A store finishing on the worker while the game has read a count and not
// yet set it one higher: the file counts each change once. The worker is
// held in its report of the first store until the game has set and stored.
TEST_F(LocalStoreThreadTest, AStoreFinishingBetweenAReadAndItsSetCountsEachChangeOnce) {
    Peer a(path, ID_A, "Ann");
    std::mutex m;
    std::condition_variable cv;
    int stored = 0;
    bool go = false;
    a.client->postCallback = [&](const OnlineCallbackData& d) {
        if (!std::holds_alternative<UserStatsStored>(d))
            return;
        std::unique_lock l(m);
        if (++stored == 1) {
            cv.notify_all();
            cv.wait(l, [&] { return go; });
        }
    };
    // However the test ends, the worker is let go before the client stops.
    struct Release {
        std::mutex& m;
        std::condition_variable& cv;
        bool& go;
        ~Release() {
            {
                std::lock_guard l(m);
                go = true;
            }
            cv.notify_all();
        }
    } release{m, cv, go};
    ASSERT_TRUE(a.client->Init());
    // Two deaths stored, the second still on its way as the game reads.
    ASSERT_TRUE(a.client->SetStat("DEATHS", 1) && a.client->StoreStats());
    ASSERT_TRUE(a.client->SetStat("DEATHS", 2) && a.client->StoreStats());
    int32_t v = 0;
    ASSERT_TRUE(a.client->GetStat("DEATHS", v));
    EXPECT_EQ(v, 2);
    {
        std::unique_lock l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(30), [&] { return stored == 1; }));
    }
    // The first store is written; the third death is set on what was read.
    ASSERT_TRUE(a.client->SetStat("DEATHS", v + 1) && a.client->StoreStats());
    {
        std::lock_guard l(m);
        go = true;
    }
    cv.notify_all();
    a.client->Flush();
    a.Wait<GlobalStatsReceived>(a.client->RequestGlobalStats(1000));
    int64_t total = 0;
    EXPECT_TRUE(a.client->GetGlobalStat("DEATHS", total));
    EXPECT_EQ(total, 3);
    ASSERT_TRUE(a.client->GetStat("DEATHS", v));
    EXPECT_EQ(v, 3);
}

TEST_F(LocalStoreThreadTest, TwoGamesOfOneUserAddTheirIncrements) {
    Peer a(path, ID_A, "Ann"), b(path, ID_A, "Ann");
    ASSERT_TRUE(a.client->Init());
    ASSERT_TRUE(b.client->Init());
    for (int i = 0; i < 100; ++i) {
        for (Peer* p : {&a, &b}) {
            int32_t v = 0;
            ASSERT_TRUE(p->client->GetStat("DEATHS", v));
            ASSERT_TRUE(p->client->SetStat("DEATHS", v + 1));
            ASSERT_TRUE(p->client->StoreStats());
        }
    }
    a.client->Flush();
    b.client->Flush();
    a.Wait<GlobalStatsReceived>(a.client->RequestGlobalStats(1000));
    int64_t total = 0;
    EXPECT_TRUE(a.client->GetGlobalStat("DEATHS", total));
    EXPECT_EQ(total, 200);
    // Each game's own view catches up with the file at its next store.
    int32_t v = 0;
    ASSERT_TRUE(b.client->StoreStats());
    b.client->Flush();
    EXPECT_TRUE(b.client->GetStat("DEATHS", v));
    EXPECT_EQ(v, 200);
}

TEST_F(LocalStoreProcesses, ASecondProcessWritesWhileTheGameReads) {
    pid_t child = ForkWaiting([&] {
        // The other game: its own connection, many writes.
        Peer b(path, ID_B, "Bob");
        if (!b.client->Init())
            return 2;
        const LeaderboardHandle board = b.Find("MSG_SHORE_1");
        for (int i = 0; i < 200; ++i) {
            int32_t d[27] = {i};
            b.client->UploadLeaderboardScore(board, UPLOAD_FORCE_UPDATE, i, d, 27);
        }
        b.client->Flush();
        b.client->Shutdown();
        return 0;
    });
    ASSERT_GT(child, 0);
    Peer a(path, ID_A, "Ann");
    ASSERT_TRUE(a.client->Init());
    LeaderboardHandle board = a.Find("MSG_SHORE_1");
    Go();
    ASSERT_GT(child, 0);
    for (int i = 0; i < 50; ++i) {
        auto got = a.Download(board, REQUEST_GLOBAL, 1, 10);
        for (auto& [id, d] : got)
            EXPECT_EQ(d.size(), 27u);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto got = a.Download(board, REQUEST_GLOBAL, 1, 10);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second[0], 199);
}

// Two running games of one user, each a process of its own, each count 100
// deaths at the same time: the file holds 200.
TEST_F(LocalStoreProcesses, TwoProcessesAddingADeathEachTimeLeaveTheSum) {
    auto addDeaths = [&](LocalStoreClient& c) {
        for (int i = 0; i < 100; ++i) {
            int32_t v = 0;
            if (!c.GetStat("DEATHS", v) || !c.SetStat("DEATHS", v + 1) || !c.StoreStats()) return false;
        }
        c.Flush();
        return true;
    };
    pid_t child = ForkWaiting([&] {
        LocalStoreClient b(path, ID_A, "Ann");
        b.postResult = [](OnlineCallHandle, const OnlineCallbackData&) {};
        b.postCallback = [](const OnlineCallbackData&) {};
        const bool ok = b.Init() && addDeaths(b);
        b.Shutdown();
        return ok ? 0 : 2;
    });
    ASSERT_GT(child, 0);
    Peer a(path, ID_A, "Ann");
    ASSERT_TRUE(a.client->Init());
    Go();
    EXPECT_TRUE(addDeaths(*a.client));
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    a.Wait<GlobalStatsReceived>(a.client->RequestGlobalStats(1000));
    int64_t total = 0;
    EXPECT_TRUE(a.client->GetGlobalStat("DEATHS", total));
    EXPECT_EQ(total, 200);
}

TEST(LocalStoreDetails, DecodingBoundsWhatARowHolds) {
    int32_t in[] = {1, -2, 0x01020304};
    auto bytes = LocalStoreClient::EncodeDetails(in, 3);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[8], 0x04);   // little-endian
    EXPECT_EQ(LocalStoreClient::DecodeDetails(bytes.data(), bytes.size()), std::vector<int32_t>(in, in + 3));
    // An odd tail is dropped; more than an entry may carry is cut.
    EXPECT_EQ(LocalStoreClient::DecodeDetails(bytes.data(), 11).size(), 2u);
    std::vector<uint8_t> big(4 * 1000, 0);
    EXPECT_EQ(LocalStoreClient::DecodeDetails(big.data(), big.size()).size(), size_t(LEADERBOARD_DETAILS_MAX));
}

TEST(OnlineSettingsTest, ReadsTheOnlineKeysAndFillsTheIdentity) {
    OnlineSettings s;
    s.ReadText("sfx=3\nonline_store=1\r\nonline_id=42\nonline_name=Wren\x01the\n");
    EXPECT_TRUE(s.store);
    EXPECT_EQ(s.id, 42u);
    EXPECT_EQ(s.name, "Wrenthe");
    OnlineSettings bad;
    bad.ReadText("online_store=yes\nonline_id=-4\n");
    bad.FillDefaults();
    EXPECT_FALSE(bad.store);
    EXPECT_EQ(bad.id, OnlineSettings::StableId(OnlineSettings::LoginName()));
    EXPECT_EQ(bad.name, OnlineSettings::LoginName().substr(0, 32));

    // A seat past the first is another player unless the file names one.
    OnlineSettings second = bad;
    second.TakeSeat(1);
    EXPECT_NE(second.id, bad.id);
    EXPECT_EQ(second.name, OnlineSettings::LoginName().substr(0, 30) + " 2");
    OnlineSettings given = s;
    given.FillDefaults();
    given.TakeSeat(3);
    EXPECT_EQ(given.id, 42u);
    EXPECT_EQ(given.name, "Wrenthe");
    OnlineSettings first = bad;
    first.TakeSeat(0);
    EXPECT_EQ(first.id, bad.id);
}
