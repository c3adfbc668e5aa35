#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "onlineclient/OnlineTypes.h"
#include "platform/Types.h"

class Player;

// The online service layer: starts the online client before the game object
// exists, runs one leaderboard operation at a time through a small state
// machine, fills and empties the record buffers, and runs the refresh thread
// that asks for new records of the player's area at a slow pace. When the
// client does not start (the default is offline; "online_store=1" in the
// configuration turns on the local store shared by the games of the machine),
// every operation returns at once.
class OnlineServiceMgr {
public:
    // Protocol states: an odd state waits for the board, the next even state
    // for the upload or download.
    static constexpr int LEADER_STATE_NONE = 0;
    static constexpr int LEADER_STATE_FINDING_SEQ_FOR_WRITE = 1, LEADER_STATE_WRITING_SEQ = 2;
    static constexpr int LEADER_STATE_FINDING_SEQ_FOR_READ = 3, LEADER_STATE_READING_SEQ = 4;
    static constexpr int LEADER_STATE_FINDING_MSG_FOR_WRITE = 5, LEADER_STATE_WRITING_MSG = 6;
    static constexpr int LEADER_STATE_FINDING_MSG_FOR_READ = 7, LEADER_STATE_READING_MSG = 8;
    static constexpr int LEADER_STATE_FINDING_BOSS_FOR_WRITE = 9, LEADER_STATE_WRITING_BOSS = 10;
    static constexpr int LEADER_STATE_FINDING_BOSS_FOR_READ = 11, LEADER_STATE_READING_BOSS = 12;
    static constexpr int LEADER_STATE_FINDING_ALDRENE_FOR_WRITE = 13, LEADER_STATE_WRITING_ALDRENE = 14;
    static constexpr int LEADER_STATE_FINDING_ALDRENE_FOR_READ = 15, LEADER_STATE_READING_ALDRENE = 16;

    static constexpr int SEQUENCE_LEN = 51, MESSAGE_LEN = 27, ALDRENE_LEN = 12, FLAGS_LEN = 46;
    // Entries walked per download at most.
    static constexpr int MAX_ENTRIES_WALKED = 64;
    // A state left busy this long (a result that never came) is freed.
    static constexpr int64_t WATCHDOG_MS = 60000;
    // The refresh thread waits 10 s between requests, in steps it can leave.
    static constexpr int REFRESH_WAIT_STEPS = 100;

    static void Init();
    static void Update();
    // Idempotent: stops and joins the refresh thread, then shuts the client down.
    static void Close();
    static void Reset();
    // "online.db" beside the "savedata" folder.
    static std::string StorePath();
    // Holds the lowest free seat of the games sharing the store in `dir` (a
    // file locked for as long as this game runs) and returns its number; 0
    // when every seat is taken or no seat file can be made (one console line).
    // A game holds one seat: a second claim returns the seat already held.
    static int ClaimSeat(const std::string& dir);
    static void ReleaseSeat();

    // Starts an operation; false (the request is dropped) when offline or busy.
    // A write state carries its own copy of the record, taken now.
    static bool GetLeaderboard(const std::string& name, int state, const int32_t* record = nullptr,
                               int recordLen = 0);
    // The published area stem followed by "_0" or "_1".
    static std::string GetLeaderboardAreaName();
    // Main thread: the area the main player stands in ("UNKNOWN" when none).
    static void SetArea(const std::string& stem);
    // The stem of a `zoneEnter` value: "UNKNOWN" below -1, else the area's
    // English name in capitals.
    static std::string AreaStemFor(int zoneEnter);
    // Main thread: the main player entered another area; the refresh thread
    // runs one more cycle of requests for it.
    static void EnterArea(int zoneEnter);
    // The upload score: UTC year, month, day and hour, in 64 bits, narrowed.
    static int32_t ScoreFor(int year, int month, int day, int hour);
    // The player's bottle: placed here at once (1 s to live once seen) and,
    // when the message is grammatical and fits the record, uploaded to the
    // area's message board. True when the upload started.
    // The bottle record: [0] x and [1] y truncated, the text packed from [2],
    // zeros after it. False when the text does not fit.
    static bool BuildMessageRecord(Vector2 loc, const std::string& message, std::array<int32_t, MESSAGE_LEN>& record);
    static bool AddMessageToWrite(const Player* player, Vector2 loc, const std::string& message,
                                  const std::string& recipient, bool writeToServer);
    // A position inside the loaded map.
    static bool OnMap(Vector2 at);
    // Starts the refresh thread once (after the client runs).
    static void StartRefresh();

    inline static bool onlineInited = false;
    inline static std::string name;
    inline static uint64_t onlineID = 0;
    inline static int seat = 0;

    inline static std::atomic<int> leaderState{LEADER_STATE_NONE};
    inline static std::atomic<bool> needsCancel{false};
    inline static std::atomic<bool> newArea{false};
    // Set by the main thread each update: the game state is playing.
    inline static std::atomic<bool> playing{false};

    // Filled only on the main thread, inside the download results.
    inline static std::array<int32_t, SEQUENCE_LEN> sequenceBuffer{};
    inline static std::array<int32_t, MESSAGE_LEN> messageBuffer{};
    inline static std::array<int32_t, ALDRENE_LEN> aldreneBuffer{};
    // Filled by its writers under its own lock.
    inline static std::array<int32_t, FLAGS_LEN> flagsBuffer{};
    inline static std::timed_mutex flagsLock;
    inline static std::set<std::string> aldrenSeen;

    // Milliseconds of the watchdog's clock and the refresh thread's wait step;
    // tests replace both.
    inline static std::function<int64_t()> clockMs;
    inline static std::atomic<int> refreshStepMs{100};
    // Requests the refresh thread has made, by state (3, 7, 15; 0 for statistics).
    inline static std::atomic<int> refreshRequests[17] = {};
    // Cycles of the refresh thread run to their end (it then waits for an area).
    inline static std::atomic<int> refreshCycles{0};
    // The refresh thread has ended its cycle and waits for the next area.
    inline static std::atomic<bool> refreshWaiting{false};

private:
    static void ThreadedRefresh();
    static bool WaitRefresh();   // false when cancelled
    static void OnFind(LeaderboardFound* r, bool ioFailure);
    static void OnUploaded(ScoreUploaded* r, bool ioFailure);
    static void OnDownloaded(ScoresDownloaded* r, bool ioFailure);
    static void OnGlobalStats(GlobalStatsReceived* r, bool ioFailure);
    static void WriteLeaderboard();
    static void ReadLeaderboard(bool friends);
    static void SetState(int state);
    static void Watchdog();
    static int64_t Now();

    // Each operation started counts here; the watchdog (main thread) times
    // one (operation, state) pair.
    inline static int seatFd = -1;   // the locked seat file, -1 when none is held
    inline static std::atomic<uint64_t> operations{0};
    inline static uint64_t watchOperation = 0;
    inline static int watchState = LEADER_STATE_NONE;
    inline static int64_t watchSinceMs = 0;
    inline static LeaderboardHandle board = 0;   // main thread
    inline static std::mutex uploadLock;
    inline static std::vector<int32_t> pendingUpload;   // the record of the running write

    inline static std::mutex areaLock;
    inline static std::string areaStem = "UNKNOWN";
    inline static std::mutex refreshRandLock;
    inline static std::mt19937 refreshRand{0x5eed};

    inline static std::thread refreshThread;
    inline static std::mutex cancelLock;
    inline static std::condition_variable cancelCv;
};
