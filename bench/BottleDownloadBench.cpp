// A message board of 64 entries downloaded and applied on the main thread:
// the find and download results dispatched, every row checked, unpacked and
// placed as a bottle. The client answers from memory, so only the game's own
// work is measured.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/BottleMessageMgr.h"
#include "onlineclient/DataConversion.h"
#include "onlineclient/OfflineClient.h"
#include "onlineclient/OnlineAPI.h"
#include "world/online/OnlineServiceMgr.h"
#include "core/GameConsole.h"

namespace {

// Answers the board calls by posting results to OnlineAPI under a fresh call handle, so a result
// reaches the game in a later RunCallbacks and not inside the request itself. The rows are built
// once in the constructor, which keeps their packing out of the timed loop.
class MemoryBoardClient : public OfflineClient {
public:
    MemoryBoardClient() {
        for (int i = 0; i < 64; ++i) {
            std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> r{};
            // The first number differs in each row: row 0 holds 100 and row 63 holds 100 + 37 * 63
            // = 2431.
            r[0] = 100 + 37 * i;
            r[1] = 4944;
            const std::string text = "Beware abyss ahead ! Treasure " + std::to_string(i) + " !";
            // The text goes in from index 2, behind the two numbers. The array was zeroed at its
            // declaration, so the ints after the text stay 0.
            DataConversion::StringToIntArray(text, r, 2, DataConversion::GetRequiredIntArraySize(text));
            rows.emplace_back(r.begin(), r.end());
        }
    }
    bool Init() override { return true; }
    OnlineCallHandle FindOrCreateLeaderboard(const std::string&, LeaderboardSort, LeaderboardDisplay) override {
        OnlineCallHandle c = OnlineAPI::NewCall();
        OnlineAPI::PostCallResult(c, LeaderboardFound{1, 1});
        return c;
    }
    int GetLeaderboardEntryCount(LeaderboardHandle) override { return 64; }
    OnlineCallHandle DownloadLeaderboardEntries(LeaderboardHandle, LeaderboardRequest, int, int) override {
        OnlineCallHandle c = OnlineAPI::NewCall();
        ScoresDownloaded r;
        r.board = 1;
        r.entries = 1;
        // Has to agree with the number of rows built above and with GetLeaderboardEntryCount.
        r.entryCount = 64;
        OnlineAPI::PostCallResult(c, r);
        return c;
    }
    bool GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle, int index, LeaderboardEntry& entry,
                                       std::vector<int32_t>& details) override {
        // An index outside the rows returns false and leaves entry and details untouched.
        if (index < 0 || index >= int(rows.size())) return false;
        // Users are distinct and ranks start at one: index 0 is user 1000 with rank 1.
        entry.user = OnlineUserID(uint64_t(1000 + index));
        entry.globalRank = index + 1;
        entry.detailCount = int32_t(rows[size_t(index)].size());
        details = rows[size_t(index)];
        return true;
    }
    std::vector<std::vector<int32_t>> rows;
};

void BM_BottleBoardDownload64(benchmark::State& state) {
    Map map;
    map.xUnits = 120;
    map.yUnits = 480;
    MapMgr::map = &map;
    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    OnlineAPI::SetClient(std::make_unique<MemoryBoardClient>());
    OnlineAPI::Init();
    OnlineServiceMgr::onlineInited = true;
    GameConsole::StartCapture();
    for (auto _ : state) {
        // Drops the bottles of the previous pass, so each pass places them anew.
        BottleMessageMgr::Reset();
        OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ);
        OnlineAPI::RunCallbacks();   // the find, which asks for the rows
        OnlineAPI::RunCallbacks();   // the rows
        benchmark::DoNotOptimize(BottleMessageMgr::totalBottleMessages);
        // Restarting the capture here keeps the console output of each pass separate.
        GameConsole::StopCapture();
        GameConsole::StartCapture();
    }
    GameConsole::StopCapture();
    // A download that stopped halfway would still give a time, so the end state of the last pass
    // is checked. This has to come before the resets below, which would wipe what it looks at.
    if (OnlineServiceMgr::leaderState.load() != OnlineServiceMgr::LEADER_STATE_NONE ||
        BottleMessageMgr::totalBottleMessages != BottleMessageMgr::TOTAL_BOTTLE_MESSAGES)
        state.SkipWithError("the download did not place its bottles");
    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    BottleMessageMgr::Reset();
    // The map is a local, so the global pointer must be cleared before the function returns.
    MapMgr::map = nullptr;
}

BENCHMARK(BM_BottleBoardDownload64)->Unit(benchmark::kMicrosecond);

}  // namespace
