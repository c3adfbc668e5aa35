#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "core/GameConsole.h"
#include "core/Rand.h"
#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OfflineClient.h"
#include "onlineclient/OnlineAPI.h"
#include "world/online/OnlineServiceMgr.h"
#include "onlineclient/OnlineUserStats.h"
#include "world/game/GameStateManager.h"

namespace fs = std::filesystem;

namespace {
// A client whose find either fails at once or never answers.
class SilentClient : public OfflineClient {
public:
    explicit SilentClient(bool answerNotFound) : answerNotFound(answerNotFound) {}
    bool Init() override { return true; }
    OnlineCallHandle FindOrCreateLeaderboard(const std::string&, LeaderboardSort, LeaderboardDisplay) override {
        OnlineCallHandle c = OnlineAPI::NewCall();
        if (answerNotFound)
            OnlineAPI::PostCallResult(c, LeaderboardFound{0, 0});
        return c;
    }
    bool answerNotFound;
};

class OnlineProtocolThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("online-protocol-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        OnlineServiceMgr::clockMs = [this] { return clock; };
    }
    void TearDown() override {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
        fs::remove_all(dir);
    }
    // Installs a client and starts the layer as the game's start-up does.
    LocalStoreClient* StartStore(uint64_t id) {
        auto c = std::make_unique<LocalStoreClient>((dir / "online.db").string(), id, "P" + std::to_string(id));
        LocalStoreClient* raw = c.get();
        OnlineAPI::SetClient(std::move(c));
        Start();
        return raw;
    }
    void Start() {
        ASSERT_TRUE(OnlineAPI::Init());
        OnlineServiceMgr::onlineInited = true;
    }
    // Runs updates until the state is idle (or a bound is reached).
    void Pump(LocalStoreClient* store, int rounds = 50) {
        for (int i = 0; i < rounds; ++i) {
            if (store)
                store->Flush();
            OnlineServiceMgr::Update();
            if (OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE && i > 2)
                break;
        }
    }
    fs::path dir;
    int64_t clock = 0;
};
}

TEST_F(OnlineProtocolThreadTest, OneOperationAtATimeAndEachEndsIdle) {
    LocalStoreClient* store = StartStore(11);
    std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> record{};
    record[0] = 320;
    record[1] = 640;
    ASSERT_TRUE(DataConversion::StringToIntArray("Hello", record, 2, 2));

    GameConsole::StartCapture();
    EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_WRITE, record.data(), OnlineServiceMgr::MESSAGE_LEN));
    // A second request while busy is dropped: the state stays the first's.
    EXPECT_FALSE(OnlineServiceMgr::GetLeaderboard("SEQ_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_SEQ_FOR_READ));
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_WRITE);
    // The record was copied when the request was made.
    record[0] = -1;
    Pump(store);
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);

    // The download of the same board ends idle and fills the message buffer.
    OnlineServiceMgr::messageBuffer.fill(9);
    EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
    Pump(store);
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
    EXPECT_EQ(OnlineServiceMgr::messageBuffer[0], 320);
    EXPECT_EQ(OnlineServiceMgr::messageBuffer[1], 640);
    EXPECT_EQ(DataConversion::IntArrayToString(OnlineServiceMgr::messageBuffer, 2, 1), "Hell");
    for (const char* line : {"Finding MSG_HALL_0...", "Find success.", "Writing...", "Score uploaded.",
                             "Scores downloaded.", "1 entries.", ": Friend: P11"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// The store answers in whichever frame its worker finishes: what its answers
// roll (the row a download starts from) must not shift the world's rolls.
TEST_F(OnlineProtocolThreadTest, TheStoresAnswersLeaveTheWorldsRollsAlone) {
    LocalStoreClient* store = StartStore(12);
    std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> record{};
    record[0] = 320;
    GameConsole::StartCapture();
    ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_WRITE,
                                                 record.data(), OnlineServiceMgr::MESSAGE_LEN));
    Pump(store);
    Rand::Reset();
    const double untouched = Rand::NextDouble();
    Rand::Reset();
    OnlineServiceMgr::messageBuffer.fill(0);
    ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
    Pump(store);
    GameConsole::StopCapture();
    EXPECT_EQ(OnlineServiceMgr::messageBuffer[0], 320) << "the row was read";
    EXPECT_EQ(Rand::NextDouble(), untouched);
    Rand::Reset();
}

// A global download asks for the rows from half the board (plus a random 0
// or 1) to ten past that, and walks what comes back.
TEST_F(OnlineProtocolThreadTest, TheDownloadRangeStartsAtHalfTheBoard) {
    struct Case {
        int entries;
        std::set<std::string> ranges;   // the two ranges the shard draw can ask for
        int walked;                     // entries the store hands back for the lower one
    };
    const Case cases[] = {
        {0, {"Requesting 0 to 10.", "Requesting 1 to 11."}, 0},
        {2, {"Requesting 1 to 11.", "Requesting 2 to 12."}, 2},
        {21, {"Requesting 10 to 20.", "Requesting 11 to 21."}, 11},
    };
    uint64_t board = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const std::string name = "MSG_RANGE_" + std::to_string(c.entries);
        {
            // Other players' bottles on the board, one row each.
            LocalStoreClient writer((dir / "online.db").string(), 900, "W");
            writer.postResult = [&](OnlineCallHandle, const OnlineCallbackData& d) {
                if (auto* f = std::get_if<LeaderboardFound>(&d)) board = f->board;
            };
            writer.postCallback = [](const OnlineCallbackData&) {};
            ASSERT_TRUE(writer.Init());
            writer.FindOrCreateLeaderboard(name, SORT_NONE, DISPLAY_NUMERIC);
            writer.Flush();
            writer.Shutdown();
            for (int i = 0; i < c.entries; ++i) {
                LocalStoreClient w((dir / "online.db").string(), 1000 + uint64_t(i), "W");
                w.postResult = [](OnlineCallHandle, const OnlineCallbackData&) {};
                w.postCallback = [](const OnlineCallbackData&) {};
                ASSERT_TRUE(w.Init());
                int32_t d[OnlineServiceMgr::MESSAGE_LEN] = {i, 0};
                w.UploadLeaderboardScore(board, UPLOAD_FORCE_UPDATE, i, d, OnlineServiceMgr::MESSAGE_LEN);
                w.Flush();
                w.Shutdown();
            }
        }
        std::set<std::string> seen;
        for (int tries = 0; tries < 40 && seen.size() < 2; ++tries) {
            OnlineServiceMgr::Reset();
            OnlineAPI::Reset();
            LocalStoreClient* store = StartStore(21);
            GameConsole::StartCapture();
            ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard(name, OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
            Pump(store);
            const std::string log = GameConsole::StopCapture();
            EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
            const size_t at = log.find("Requesting ");
            ASSERT_NE(at, std::string::npos) << log;
            const std::string range = log.substr(at, log.find('\n', at) - at);
            EXPECT_TRUE(c.ranges.count(range)) << range;
            seen.insert(range);
            if (range == *c.ranges.begin()) {
                EXPECT_NE(log.find(std::to_string(c.walked) + " entries."), std::string::npos) << log;
            }
        }
        EXPECT_EQ(seen, c.ranges);   // both shards of the draw are asked for
    }
}

TEST_F(OnlineProtocolThreadTest, AFindFailureLeavesIdleAndALostResultIsFreedByTheWatchdog) {
    OnlineAPI::SetClient(std::make_unique<SilentClient>(true));
    Start();
    EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ));
    OnlineServiceMgr::Update();
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);

    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    OnlineServiceMgr::clockMs = [this] { return clock; };
    OnlineAPI::SetClient(std::make_unique<SilentClient>(false));
    Start();
    EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ));
    OnlineServiceMgr::Update();
    clock += OnlineServiceMgr::WATCHDOG_MS - 1;
    OnlineServiceMgr::Update();
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ);
    // Dropped requests do not keep the watchdog from firing.
    EXPECT_FALSE(OnlineServiceMgr::GetLeaderboard("BOSS_ALL", OnlineServiceMgr::LEADER_STATE_FINDING_BOSS_FOR_WRITE));
    clock += 1;
    OnlineServiceMgr::Update();
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
    EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ));
}

TEST_F(OnlineProtocolThreadTest, HostileRowsAreSkippedAndLaterRequestsWork) {
    // Another game writes rows of every shape to the shared board.
    LocalStoreClient other((dir / "online.db").string(), 99, "Other");
    other.postResult = [](OnlineCallHandle, const OnlineCallbackData&) {};
    ASSERT_TRUE(other.Init());
    other.FindOrCreateLeaderboard("MSG_SHORE_0", SORT_NONE, DISPLAY_NUMERIC);
    other.Flush();
    LocalStoreClient* store = StartStore(12);
    // The board id is the first board made: 1. One row at a time, so the
    // range asked always holds it.
    std::vector<std::vector<int32_t>> rows = {{}, {1, 2, 3}, std::vector<int32_t>(64, -1), std::vector<int32_t>(26, 0)};
    for (auto& r : rows) {
        other.UploadLeaderboardScore(1, UPLOAD_FORCE_UPDATE, 5, r.data(), int(r.size()));
        other.Flush();
        GameConsole::StartCapture();
        EXPECT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_SHORE_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
        Pump(store);
        std::string log = GameConsole::StopCapture();
        EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
        EXPECT_NE(log.find("Skipped an entry of " + std::to_string(r.size()) + " details by 99."), std::string::npos)
            << log;
    }
}

TEST_F(OnlineProtocolThreadTest, TheRefreshThreadAsksOnceForEachArea) {
    LocalStoreClient* store = StartStore(13);
    // The first cycle, outside play, asks for nothing: its waits can be short.
    OnlineServiceMgr::refreshStepMs.store(1);
    OnlineServiceMgr::SetArea("HALL");
    GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
    OnlineServiceMgr::Update();   // not playing: no request
    OnlineServiceMgr::StartRefresh();
    // Runs updates until the thread has finished `cycles` cycles; only a hang
    // runs into the bound.
    auto pumpUntil = [&](int cycles) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (OnlineServiceMgr::refreshCycles.load() < cycles && std::chrono::steady_clock::now() < end) {
            store->Flush();
            OnlineServiceMgr::Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(OnlineServiceMgr::refreshCycles.load(), cycles);
    };
    pumpUntil(1);   // a whole first cycle, all of it outside play
    for (int s : {0, 3, 7, 15})
        EXPECT_EQ(OnlineServiceMgr::refreshRequests[s].load(), 0) << s;

    // In play each wait (100 steps) outlasts one request even on a loaded machine.
    OnlineServiceMgr::refreshStepMs.store(3);
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    OnlineServiceMgr::Update();
    OnlineServiceMgr::newArea.store(true);
    pumpUntil(2);
    for (int s : {0, 3, 7, 15})
        EXPECT_EQ(OnlineServiceMgr::refreshRequests[s].load(), 1) << s;
    OnlineServiceMgr::newArea.store(true);
    pumpUntil(3);
    for (int s : {0, 3, 7, 15})
        EXPECT_EQ(OnlineServiceMgr::refreshRequests[s].load(), 2) << s;
}

TEST_F(OnlineProtocolThreadTest, CloseLeavesTheRefreshWaitAndJoins) {
    StartStore(14);
    OnlineServiceMgr::refreshStepMs.store(300);   // a whole wait of 100 steps is 30 s
    OnlineServiceMgr::StartRefresh();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = std::chrono::steady_clock::now();
    OnlineServiceMgr::Close();
    OnlineServiceMgr::Close();   // idempotent
    // A close that left the thread to finish its wait takes 30 s; one that
    // wakes it takes a moment. The 15 s between them only a hang crosses.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_FALSE(OnlineServiceMgr::onlineInited);
}

TEST(OnlineProtocolScore, HoursAreTheLastDigitsAndLateYearsWrap) {
    EXPECT_EQ(OnlineServiceMgr::ScoreFor(2021, 12, 31, 23), 2112312300);
    EXPECT_EQ(OnlineServiceMgr::ScoreFor(2021, 1, 2, 0) % 100, 0);
    // From 2022 on the value no longer fits 32 bits and wraps as before.
    EXPECT_EQ(OnlineServiceMgr::ScoreFor(2026, 12, 15, 5), static_cast<int32_t>(2612150500u));
}

TEST(OnlineProtocolScore, AnUnknownAreaNamesItsBoardsUnknownWithARandomShard) {
    OnlineServiceMgr::SetArea(OnlineServiceMgr::AreaStemFor(-2));
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(OnlineServiceMgr::GetLeaderboardAreaName());
    EXPECT_EQ(seen, (std::set<std::string>{"UNKNOWN_0", "UNKNOWN_1"}));
    OnlineServiceMgr::Reset();
}
