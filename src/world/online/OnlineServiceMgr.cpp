/*
 * Runs leaderboard traffic as a state machine that holds one request at a time: leaderState is
 * claimed by GetLeaderboard, moves from finding a board to reading or writing it, and returns to
 * idle on an answer, a failed call or a timeout. A background thread asks for the area's replays,
 * messages and visitors, while Update delivers the answers through RunCallbacks and then checks
 * for requests that hang. Downloaded rows are checked for length and handed to the replay, bottle
 * and visitor code. Init must succeed before requests are accepted, and Close joins the thread
 * before the client is shut down.
 */
#include "world/online/OnlineServiceMgr.h"
#include "core/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/map/AreaCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/AldreneVisitor.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/player/Player.h"
#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineSettings.h"
#include "onlineclient/OnlineAPI.h"
#include "onlineclient/OnlineCallbacks.h"
#include "onlineclient/OnlineUserStats.h"
#include "world/game/GameStateManager.h"
#include "world/player/SaveSlotFile.h"
#include "world/online/Stats.h"
#include "core/GameClock.h"

namespace {
CallResult<LeaderboardFound>& FindResult() {
    static CallResult<LeaderboardFound> r;
    return r;
}
CallResult<ScoreUploaded>& UploadResult() {
    static CallResult<ScoreUploaded> r;
    return r;
}
CallResult<ScoresDownloaded>& DownloadResult() {
    static CallResult<ScoresDownloaded> r;
    return r;
}
CallResult<GlobalStatsReceived>& GlobalStatsResult() {
    static CallResult<GlobalStatsReceived> r;
    return r;
}

void Log(const std::string& s) { GameConsole::WriteLine(s); }

// Broadcasts the game listens to while the client runs: the overlay and the
// statistics received are not needed; a store of the statistics is logged.
struct Broadcasts {
    Callback<OverlayActivated> overlay{[](OverlayActivated*) {}};
    Callback<UserStatsReceived> statsReceived{[](UserStatsReceived*) {}};
    Callback<UserStatsStored> statsStored{[](UserStatsStored* r) {
        Log(r->result == RESULT_OK ? "Statistics stored." : "Statistics not stored.");
    }};
};
// The broadcasts are held by pointer so that they live from a successful Init to Close, not for
// the whole program.
std::unique_ptr<Broadcasts>& BroadcastHolders() {
    static std::unique_ptr<Broadcasts> b;
    return b;
}

// The record length each readable board's entries must carry.
int ExpectedDetails(int state) {
    switch (state) {
    case OnlineServiceMgr::LEADER_STATE_READING_SEQ: return OnlineServiceMgr::SEQUENCE_LEN;
    case OnlineServiceMgr::LEADER_STATE_READING_MSG: return OnlineServiceMgr::MESSAGE_LEN;
    case OnlineServiceMgr::LEADER_STATE_READING_ALDRENE: return OnlineServiceMgr::ALDRENE_LEN;
    // A state without a readable record gives -1, which makes OnDownloaded walk no rows.
    default: return -1;
    }
}
}

std::string OnlineServiceMgr::StorePath() {
    return (std::filesystem::path(SaveSlotFile::Folder()).parent_path() / "online.db").string();
}

// A seat is an exclusive lock on a numbered file, tried from 0 upwards without waiting: while
// another game holds online.seat0.lock, this one goes on to online.seat1.lock. The system drops
// the lock when the process ends, even after a crash, so a leftover file does not block a seat. A
// second call returns the seat already held.
int OnlineServiceMgr::ClaimSeat(const std::string& dir) {
    if (seatFd >= 0)
        return seat;
    for (int s = 0; s < OnlineSettings::MAX_SEATS; ++s) {
        const std::string path = (std::filesystem::path(dir) / ("online.seat" + std::to_string(s) + ".lock")).string();
        // Close-on-exec keeps a program started from the game from inheriting the descriptor, and
        // with it the lock.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            Log("Online store: no seat file (" + path + "); this game takes the first seat.");
            // Seat 0 is returned without a lock here, and seatFd stays negative, so a later call
            // tries again.
            return 0;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            seatFd = fd;
            seat = s;
            return s;
        }
        close(fd);
    }
    Log("Online store: every seat is taken; this game shares the first seat's identity.");
    return 0;
}

void OnlineServiceMgr::ReleaseSeat() {
    if (seatFd >= 0)
        close(seatFd);   // closing the file releases its lock
    seatFd = -1;
    seat = 0;
}

int64_t OnlineServiceMgr::Now() {
    if (clockMs)
        return clockMs();
    // A steady clock does not jump when the system time is changed, which would upset the timeout.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OnlineServiceMgr::SetState(int state) { leaderState.store(state, std::memory_order_release); }

// Measures how long the same stage of the same request has lasted. The operation count tells a new
// request from a stuck one when both are seen in the same state; a change of either restarts the
// time, so finding a board and reading it each get the full WATCHDOG_MS.
void OnlineServiceMgr::Watchdog() {
    const int state = leaderState.load(std::memory_order_acquire);
    const uint64_t op = operations.load(std::memory_order_acquire);
    const int64_t now = Now();
    if (state != watchState || op != watchOperation) {
        watchState = state;
        watchOperation = op;
        watchSinceMs = now;
        return;
    }
    // A result that never came would leave every later request dropped.
    if (state != LEADER_STATE_NONE && now - watchSinceMs >= WATCHDOG_MS) {
        Log("Online request timed out.");
        // The pending answers are cancelled before the state goes idle, so that a late one cannot
        // act on the request that claims the state next.
        FindResult().Cancel();
        UploadResult().Cancel();
        DownloadResult().Cancel();
        leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
        watchState = LEADER_STATE_NONE;
        watchSinceMs = now;
    }
}

void OnlineServiceMgr::Init() {
    BottleMessageMgr::Init();
    // The start-up runs before the game object, so it reads its own settings.
    OnlineSettings settings = OnlineSettings::Read(Settings::ConfigPath());
    if (settings.store) {
        // Every game running on the machine is a player of its own.
        settings.TakeSeat(ClaimSeat(std::filesystem::path(StorePath()).parent_path().string()));
        // The client has to be in place before OnlineAPI::Init, and the seat is taken first
        // because it settles the id and name the client is given.
        OnlineAPI::SetClient(std::make_unique<LocalStoreClient>(StorePath(), settings.id, settings.name));
    }
    onlineInited = OnlineAPI::Init();
    if (!onlineInited) {
        // A game without online services gives its seat back for another one to claim.
        ReleaseSeat();
        GameConsole::WriteLine("Online services are off.");
        return;
    }
    name = OnlineFriends::GetPersonaName();
    onlineID = OnlineUser::GetOnlineID().id;
    BroadcastHolders() = std::make_unique<Broadcasts>();
    if (seat > 0)
        Log("Online: seat " + std::to_string(seat + 1) + ", playing as " + name + ".");
    OnlineUserStats::RequestCurrentStats();
    {
        // Each game draws its own shards: with one fixed seed every game on
        // the machine would read the same board half first after each start.
        std::lock_guard lock(refreshRandLock);
        refreshRand.seed(std::random_device{}());
    }
    // The thread starts last, since its requests need onlineInited and the seeded generator.
    StartRefresh();
}

void OnlineServiceMgr::StartRefresh() {
    // The joinable test keeps a second call from assigning over a running std::thread, which would
    // terminate the program.
    if (!onlineInited || refreshThread.joinable())
        return;
    // Close leaves this flag set, so it must be cleared or the new thread would end at once.
    needsCancel.store(false);
    refreshThread = std::thread(ThreadedRefresh);
}

void OnlineServiceMgr::Update() {
    if (!onlineInited)
        return;
    // The refresh thread reads this atomic copy instead of the game state, which belongs to the
    // game's own thread.
    playing.store(GameStateManager::gameState == GameStateManager::GAME_STATE_PLAYING, std::memory_order_relaxed);
    BottleMessageMgr::UpdateMessages(GameClock::frameTime);
    {
        // The store's answers arrive in whichever frame the worker finishes:
        // what they roll must not shift the world's rolls.
        Rand::DrawScope answerRolls;
        OnlineAPI::RunCallbacks();
    }
    // Checked after the callbacks, so an answer delivered in this very update still counts before
    // the request is given up.
    Watchdog();
}

void OnlineServiceMgr::Close() {
    {
        // The flag changes under the lock the waiting thread holds while it tests it; otherwise
        // the notification could fall between its test and its wait and be missed.
        std::lock_guard lock(cancelLock);
        needsCancel.store(true);
    }
    cancelCv.notify_all();
    // The refresh thread makes calls into the client, so it has to be gone before the shutdown.
    if (refreshThread.joinable())
        refreshThread.join();
    if (onlineInited)
        OnlineAPI::Shutdown();
    onlineInited = false;
    BroadcastHolders().reset();
    ReleaseSeat();
}

void OnlineServiceMgr::Reset() {
    // Closing first ends the refresh thread, so nothing starts a request while the state below is
    // put back.
    Close();
    FindResult().Cancel();
    UploadResult().Cancel();
    DownloadResult().Cancel();
    GlobalStatsResult().Cancel();
    leaderState.store(LEADER_STATE_NONE);
    watchState = LEADER_STATE_NONE;
    watchOperation = operations.load();
    watchSinceMs = 0;
    needsCancel.store(false);
    newArea.store(false);
    playing.store(false);
    sequenceBuffer.fill(0);
    messageBuffer.fill(0);
    aldreneBuffer.fill(0);
    {
        std::lock_guard lock(flagsLock);
        flagsBuffer.fill(0);
    }
    aldrenSeen.clear();
    name.clear();
    onlineID = 0;
    clockMs = nullptr;
    refreshStepMs.store(100);
    refreshCycles.store(0);
    refreshWaiting.store(false);
    for (auto& r : refreshRequests)
        r.store(0);
    {
        std::lock_guard lock(uploadLock);
        pendingUpload.clear();
    }
    SetArea("UNKNOWN");
}

void OnlineServiceMgr::SetArea(const std::string& stem) {
    std::lock_guard lock(areaLock);
    areaStem = stem;
}

std::string OnlineServiceMgr::AreaStemFor(int zoneEnter) {
    // Values below -1 have no area; -1 itself still goes through the catalog.
    if (zoneEnter < -1)
        return "UNKNOWN";
    std::string stem = AreaCatalog::engStr[static_cast<size_t>(AreaCatalog::GetAreaIndexFromSpriteFlags(zoneEnter))];
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem.empty() ? "UNKNOWN" : stem;
}

void OnlineServiceMgr::EnterArea(int zoneEnter) {
    if (!onlineInited)
        return;
    // The name is stored before the flag is raised, so the cycle this wakes already asks for the
    // new area's boards. A cycle in progress is not cut short, because its waits end early only on
    // a cancel.
    SetArea(AreaStemFor(zoneEnter));
    {
        std::lock_guard lock(cancelLock);
        newArea.store(true);
    }
    cancelCv.notify_all();
}

// Boards are split in two, so the result is for example UNKNOWN_0 or UNKNOWN_1, rolled anew at
// each call for reads and writes alike. Both the refresh thread and the game call this, hence the
// locks around the area and the generator.
std::string OnlineServiceMgr::GetLeaderboardAreaName() {
    std::string stem;
    {
        std::lock_guard lock(areaLock);
        stem = areaStem;
    }
    int shard;
    {
        std::lock_guard lock(refreshRandLock);
        shard = static_cast<int>(refreshRand() % 2);
    }
    return stem + "_" + std::to_string(shard);
}

// Packs the date as decimal digits, two each for the year since 2000, month, day and hour, then
// two zeros: 15 March 2016, 14 h gives 1603151400. The sum is made in 64 bits; from 2022 on it
// exceeds the 32-bit range, and keeping the low 32 bits turns it negative.
int32_t OnlineServiceMgr::ScoreFor(int year, int month, int day, int hour) {
    int64_t v = static_cast<int64_t>(year - 2000) * 100000000 + static_cast<int64_t>(month) * 1000000 +
                static_cast<int64_t>(day) * 10000 + static_cast<int64_t>(hour) * 100;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

bool OnlineServiceMgr::GetLeaderboard(const std::string& boardName, int state, const int32_t* record, int recordLen) {
    if (!onlineInited || state <= LEADER_STATE_NONE || state > LEADER_STATE_READING_ALDRENE)
        return false;
    int idle = LEADER_STATE_NONE;
    // The exchange both tests for idle and claims the state in one step, so of two threads asking
    // at the same time one wins and the other's request is dropped.
    if (!leaderState.compare_exchange_strong(idle, state, std::memory_order_acq_rel))
        return false;   // busy: the request is dropped
    operations.fetch_add(1, std::memory_order_acq_rel);
    {
        std::lock_guard lock(uploadLock);
        // The record is copied because the upload starts only after the board is found, when the
        // caller's array may be gone. A null record, as in reads, leaves it empty.
        pendingUpload.assign(record, record + (record ? std::clamp(recordLen, 0, LEADERBOARD_DETAILS_MAX) : 0));
    }
    Log("Finding " + boardName + "...");
    OnlineCallHandle call = OnlineUserStats::FindOrCreateLeaderboard(boardName, SORT_NONE,
                                                                  DISPLAY_NUMERIC);
    if (call == INVALID_CALL) {
        Log("Find failed.");
        // Each failed call must return the state to idle here, or further requests would be
        // refused until the watchdog steps in.
        leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
        return false;
    }
    FindResult().Set(call, OnFind);
    return true;
}

void OnlineServiceMgr::OnFind(LeaderboardFound* r, bool) {
    if (!r->found) {
        Log("Find failed.");
        leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
        return;
    }
    Log("Find success.");
    // Kept for the second stage, which runs on this board.
    board = r->board;
    Log(OnlineUserStats::GetLeaderboardName(board) + " has " +
        std::to_string(OnlineUserStats::GetLeaderboardEntryCount(board)) + " entries.");
    int state = leaderState.load(std::memory_order_acquire);
    switch (state) {
    case LEADER_STATE_FINDING_SEQ_FOR_WRITE:
    case LEADER_STATE_FINDING_MSG_FOR_WRITE:
    case LEADER_STATE_FINDING_BOSS_FOR_WRITE:
    case LEADER_STATE_FINDING_ALDRENE_FOR_WRITE:
        // Adding one relies on each finding state being followed directly by its writing or
        // reading state; new states must keep that order.
        SetState(state + 1);
        WriteLeaderboard();
        break;
    case LEADER_STATE_FINDING_SEQ_FOR_READ:
    case LEADER_STATE_FINDING_MSG_FOR_READ:
    case LEADER_STATE_FINDING_BOSS_FOR_READ:
        SetState(state + 1);
        ReadLeaderboard(false);
        break;
    case LEADER_STATE_FINDING_ALDRENE_FOR_READ:
        SetState(state + 1);
        ReadLeaderboard(true);
        break;
    default: break;
    }
}

void OnlineServiceMgr::WriteLeaderboard() {
    Log("Writing...");
    std::time_t t = std::time(nullptr);
    std::tm utc{};
    // The score uses UTC, so uploads from different time zones share one scale.
    gmtime_r(&t, &utc);
    int32_t score = ScoreFor(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour);
    std::vector<int32_t> record;
    {
        std::lock_guard lock(uploadLock);
        // Copied out so that the lock is not held during the upload call.
        record = pendingUpload;
    }
    if (leaderState.load() == LEADER_STATE_WRITING_BOSS) {
        std::string line;
        for (int32_t v : record)
            line += (line.empty() ? "" : "|") + std::to_string(v);
        Log(line);
    }
    OnlineCallHandle call = OnlineUserStats::UploadLeaderboardScore(
        board, UPLOAD_FORCE_UPDATE, score, record.data(), static_cast<int>(record.size()));
    if (call == INVALID_CALL) {
        leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
        return;
    }
    UploadResult().Set(call, OnUploaded);
}

void OnlineServiceMgr::OnUploaded(ScoreUploaded*, bool) {
    Log("Score uploaded.");
    leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
}

void OnlineServiceMgr::ReadLeaderboard(bool friends) {
    OnlineCallHandle call;
    if (friends) {
        call = OnlineUserStats::DownloadLeaderboardEntries(board, REQUEST_FRIENDS, -10, 10);
    } else {
        // Reads a window from the middle of the board: with 40 entries and a roll of 0 it asks for
        // 20 to 30.
        int first = OnlineUserStats::GetLeaderboardEntryCount(board) / 2 + Rand::GetRandomInt(0, 2);
        int last = first + 10;
        Log("Requesting " + std::to_string(first) + " to " + std::to_string(last) + ".");
        call = OnlineUserStats::DownloadLeaderboardEntries(board, REQUEST_GLOBAL, first, last);
    }
    if (call == INVALID_CALL) {
        leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
        return;
    }
    DownloadResult().Set(call, OnDownloaded);
}

void OnlineServiceMgr::OnDownloaded(ScoresDownloaded* r, bool) {
    Log("Scores downloaded.");
    const int state = leaderState.load(std::memory_order_acquire);
    // Rows come from other players: at most 64 are walked, none of an empty board.
    const int count = std::clamp(r->entryCount, 0, MAX_ENTRIES_WALKED);
    Log(std::to_string(count) + " entries.");
    const int expected = ExpectedDetails(state);
    // The walk starts at a random row and wraps round, visiting each row once: with 5 rows and a
    // roll of 2 the order is 3, 4, 0, 1, 2.
    const int s = count > 0 ? Rand::GetRandomInt(0, count) : 0;
    std::array<int32_t, LEADERBOARD_DETAILS_MAX> details{};
    for (int i = 0; i < count && expected > 0; ++i) {
        const int idx = (s + 1 + i) % count;
        // Cleared for each row, so a short row cannot show values of the one before.
        details.fill(0);
        LeaderboardEntry entry;
        if (!OnlineUserStats::GetDownloadedLeaderboardEntry(r->entries, idx, &entry,
                                                           details.data(), LEADERBOARD_DETAILS_MAX))
            continue;
        const std::string author = std::to_string(entry.user.id);
        if (entry.detailCount != expected) {
            Log("Skipped an entry of " + std::to_string(entry.detailCount) + " details by " + author + ".");
            continue;
        }
        Log(std::to_string(entry.globalRank) + ": Friend: " +
            OnlineFriends::GetFriendPersonaName(entry.user));
        if (state == LEADER_STATE_READING_SEQ) {
            sequenceBuffer.fill(0);
            // The buffer is filled before the call, because AddSequence reads the record from it
            // and not from its arguments.
            std::copy_n(details.begin(), SEQUENCE_LEN, sequenceBuffer.begin());
            CharSequenceMgr::AddSequence(author, Vector2{float(sequenceBuffer[0]), float(sequenceBuffer[1])});
        } else if (state == LEADER_STATE_READING_MSG) {
            messageBuffer.fill(0);
            std::copy_n(details.begin(), MESSAGE_LEN, messageBuffer.begin());
            std::string text;
            // Keeps the characters 1 to 127, which drops the zero padding of short messages and
            // any byte outside ASCII.
            for (char c : DataConversion::IntArrayToString(messageBuffer, 2, MESSAGE_LEN - 2))
                if (static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 127)
                    text.push_back(c);
            const Vector2 at{static_cast<float>(messageBuffer[0]), static_cast<float>(messageBuffer[1])};
            if (!OnMap(at))
                Log("Skipped a bottle off the map by " + author + ".");
            else
                BottleMessageMgr::AddMessage(author, at, text, "", 0, BottleMessageMgr::MAX_FRAME);
        } else if (state == LEADER_STATE_READING_ALDRENE) {
            aldreneBuffer.fill(0);
            std::copy_n(details.begin(), ALDRENE_LEN, aldreneBuffer.begin());
            Log("ID: " + author);
            if (AldreneVisitor::ProcessAldreneDownload(entry.user.id))
                break;   // one visitor a download
        }
    }
    // The state goes idle only after the walk, so no new request can start while the rows are
    // being handled, not even from the code called above.
    leaderState.store(LEADER_STATE_NONE, std::memory_order_release);
}

// The lower edges belong to the map, the upper ones do not. Without a map no position counts as on
// it.
bool OnlineServiceMgr::OnMap(Vector2 at) {
    const Map* map = MapMgr::map;
    if (!map)
        return false;
    return at.X >= 0 && at.Y >= 0 && at.X < static_cast<float>(map->xUnits) * Map::ICELL &&
           at.Y < static_cast<float>(map->yUnits) * Map::CELL_H;
}

bool OnlineServiceMgr::BuildMessageRecord(Vector2 loc, const std::string& message,
                                          std::array<int32_t, MESSAGE_LEN>& record) {
    // The cleared tail after the text is what the reader later drops as padding. The position
    // loses its fraction.
    record.fill(0);
    record[0] = static_cast<int32_t>(loc.X);
    record[1] = static_cast<int32_t>(loc.Y);
    const int len = DataConversion::GetRequiredIntArraySize(message);
    return DataConversion::StringToIntArray(message, record, 2, len);
}

// Returns true only when an upload request was started; the local bottle appears either way. The
// recipient stays with that bottle, as the record holds just the position and the text.
bool OnlineServiceMgr::AddMessageToWrite(const Player* player, Vector2 loc, const std::string& message,
                                         const std::string& recipient, bool writeToServer) {
    // The own bottle is always placed, whatever the protocol is doing.
    const std::string sender = !name.empty() ? name : player ? player->name : std::string();
    BottleMessageMgr::AddMessage(sender, loc, message, recipient, 0, BottleMessageMgr::OWN_FRAME);
    if (!writeToServer || !onlineInited)
        return false;
    if (static_cast<int>(message.size()) > BottleMessageMgr::MAX_RECORD_CHARS) {
        Log("Message too long to send.");
        return false;
    }
    std::array<int32_t, MESSAGE_LEN> record{};
    if (!BuildMessageRecord(loc, message, record))
        return false;
    return GetLeaderboard("MSG_" + GetLeaderboardAreaName(), LEADER_STATE_FINDING_MSG_FOR_WRITE, record.data(),
                          MESSAGE_LEN);
}

void OnlineServiceMgr::OnGlobalStats(GlobalStatsReceived* r, bool) {
    if (r->result != RESULT_OK)
        return;
    Stats::OnGlobalStatsReceived();
}

// Sleeps up to REFRESH_WAIT_STEPS steps and returns false as soon as a cancel is seen. The step
// length is read again each turn, so a change takes effect within the wait.
bool OnlineServiceMgr::WaitRefresh() {
    std::unique_lock lock(cancelLock);
    for (int i = 0; i < REFRESH_WAIT_STEPS; ++i) {
        if (cancelCv.wait_for(lock, std::chrono::milliseconds(refreshStepMs.load()),
                              [] { return needsCancel.load(); }))
            return false;
    }
    return true;
}

// One cycle asks for replays, messages, global statistics and visitors in turn. The wait after
// each gives the single request state time to become idle again, as a request made while it is
// busy is dropped and not counted.
void OnlineServiceMgr::ThreadedRefresh() {
    Log("Beginning threaded refresh.");
    while (!needsCancel.load()) {
        // The new-area flag is taken at the start of a cycle: an area entered
        // while it runs asks for one more cycle.
        newArea.store(false);
        Log("Top of threaded refresh.");
        if (playing.load() && GetLeaderboard("SEQ_" + GetLeaderboardAreaName(), LEADER_STATE_FINDING_SEQ_FOR_READ))
            ++refreshRequests[LEADER_STATE_FINDING_SEQ_FOR_READ];
        if (!WaitRefresh())
            break;
        if (playing.load() && GetLeaderboard("MSG_" + GetLeaderboardAreaName(), LEADER_STATE_FINDING_MSG_FOR_READ))
            ++refreshRequests[LEADER_STATE_FINDING_MSG_FOR_READ];
        if (!WaitRefresh())
            break;
        if (playing.load()) {
            // Global statistics have a call result of their own and do not claim leaderState, so
            // the watchdog does not cover them.
            OnlineCallHandle call = OnlineUserStats::RequestGlobalStats(1000);
            if (call != INVALID_CALL) {
                GlobalStatsResult().Set(call, OnGlobalStats);
                ++refreshRequests[0];
            }
        }
        if (!WaitRefresh())
            break;
        if (playing.load() && GetLeaderboard("ALDRENE", LEADER_STATE_FINDING_ALDRENE_FOR_READ))
            ++refreshRequests[LEADER_STATE_FINDING_ALDRENE_FOR_READ];
        if (!WaitRefresh())
            break;
        // Counts complete cycles; one broken off by a cancel is left out.
        ++refreshCycles;
        // Wait for the next area.
        std::unique_lock lock(cancelLock);
        refreshWaiting.store(true);
        // An area entered during the cycle has already raised the flag, so the next cycle begins
        // without a wait. The flags are tested again after each timed wait, whatever woke the
        // thread.
        while (!newArea.load() && !needsCancel.load())
            cancelCv.wait_for(lock, std::chrono::milliseconds(refreshStepMs.load()));
        refreshWaiting.store(false);
    }
}
