/*
 * Keeps leaderboards, statistics and achievements in an SQLite file that several games may share.
 * Public methods either answer from memory under cacheLock or queue a job under jobLock; one
 * worker thread runs the jobs in order, updates the memory copies and then hands the result to the
 * post hooks. Init checks the file and fills the copies before the worker starts, and Shutdown
 * lets the queue drain before the file is closed. Statistics change in memory first and reach the
 * file as differences through StoreStats. The two locks are never held together here.
 */
#include "onlineclient/LocalStoreClient.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/GameConsole.h"
#include "onlineclient/OnlineAPI.h"

namespace {
// SetAchievement and GetAchievement refuse a name that is not in this list, so a new achievement
// must be added here first.
const std::vector<std::string> ACHIEVEMENT_NAMES = {
    "SODDEN_KNIGHT", "QUEEN_OF_SMILES", "KRAEKAN_CYCLOPS", "MAD_ALCHEMIST", "FALSE_JESTER", "KRAEKAN_WYRM",
    "TREE_OF_MEN", "DISEMBOWELED_HUSK", "THAT_STENCH_MOST_FOUL", "UNTOUCHED_INQUISITOR", "THIRD_LAMB",
    "DRIED_KING", "BLOODLESS_PRINCE", "THE_COVETED", "SLIMJAW_THE_CRUEL", "WITCH_OF_THE_LAKE", "ARCHITECT",
    "KRAEKAN_DRAGON", "THE_NAMELESS_GOD", "ALDRENE", "SALVATION", "UNSPEAKABLE_DEEP", "DESPONDENT", "MASTERLESS",
    "CHOPPY", "ONE_BRAND", "ALL_BRANDS", "CREED_THREE", "CREED_CLERIC", "CREED_IRON", "CREED_WOODS",
    "CREED_FIRE_SKY", "CREED_FOOL", "CREED_DARK", "DEVOTION_MAX", "MAXED_WEAPON", "DOMINION"};

// The text must be longer than the tail, so "_WIN" alone does not match. The length test also
// keeps the start position passed to compare from wrapping below zero.
bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// One prepared statement, finalised when it leaves scope.
class Stmt {
public:
    // A failed prepare leaves a null statement. Bind then does nothing and Step answers
    // SQLITE_MISUSE, so callers find the failure by checking Step alone.
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return s != nullptr; }
    // Parameters count from 1, while the result columns read below count from 0. Returning the
    // object lets the binds and the step be chained.
    Stmt& Bind(int i, int64_t v) {
        if (s) sqlite3_bind_int64(s, i, v);
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before Step.
        if (s) sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& Bind(int i, const std::vector<uint8_t>& v) {
        // An empty vector may have a null data pointer, which SQLite would bind as NULL; the ""
        // pointer keeps it a blob of length zero.
        if (s) sqlite3_bind_blob(s, i, v.empty() ? "" : static_cast<const void*>(v.data()),
                                 static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return s ? sqlite3_step(s) : SQLITE_MISUSE; }
    // The column readers are meaningful only after Step has answered SQLITE_ROW.
    int64_t Int(int c) const { return sqlite3_column_int64(s, c); }
    std::string Text(int c) const {
        // The text is fetched before its length, since fetching may convert the column and change
        // the byte count. NULL becomes an empty string.
        const unsigned char* t = sqlite3_column_text(s, c);
        return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s, c)) : std::string();
    }
    std::vector<int32_t> Details(int c) const {
        const void* b = sqlite3_column_blob(s, c);
        int n = sqlite3_column_bytes(s, c);
        return b && n > 0 ? LocalStoreClient::DecodeDetails(static_cast<const uint8_t*>(b), static_cast<size_t>(n))
                          : std::vector<int32_t>();
    }

private:
    sqlite3_stmt* s = nullptr;
};
}

LocalStoreClient::LocalStoreClient(std::string path, uint64_t userId, std::string persona)
    : path(std::move(path)), userId(userId), persona(std::move(persona)) {
    // Jobs call these hooks on the worker thread; OnlineAPI holds what they post until the main
    // thread runs its callbacks.
    postResult = [](OnlineCallHandle call, const OnlineCallbackData& data) { OnlineAPI::PostCallResult(call, data); };
    postCallback = [](const OnlineCallbackData& data) { OnlineAPI::PostCallback(data); };
    // Wall-clock milliseconds, because entries written by different processes are ordered by this
    // time.
    nowMs = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
}

// The worker must be joined before its thread object is destroyed, otherwise the program would
// terminate.
LocalStoreClient::~LocalStoreClient() { Shutdown(); }

const std::vector<std::string>& LocalStoreClient::AchievementNames() { return ACHIEVEMENT_NAMES; }

bool LocalStoreClient::IsKnownStat(const std::string& name) {
    // The two plain counters and the win and loss pair of every boss.
    return name == "DEATHS" || name == "BOSS_KILLS" || EndsWith(name, "_WIN") || EndsWith(name, "_LOSS");
}

bool LocalStoreClient::IsKnownAchievement(const std::string& name) {
    return std::find(ACHIEVEMENT_NAMES.begin(), ACHIEVEMENT_NAMES.end(), name) != ACHIEVEMENT_NAMES.end();
}

// Writes each integer lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00.
// A null pointer or a count of zero or less gives an empty blob.
std::vector<uint8_t> LocalStoreClient::EncodeDetails(const int32_t* details, int count) {
    std::vector<uint8_t> out;
    if (!details || count <= 0)
        return out;
    out.resize(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        uint32_t v = static_cast<uint32_t>(details[i]);
        for (int b = 0; b < 4; ++b)
            out[static_cast<size_t>(i) * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    return out;
}

// Reverses EncodeDetails; 10 bytes give two integers.
std::vector<int32_t> LocalStoreClient::DecodeDetails(const uint8_t* bytes, size_t size) {
    // A row written by another program may hold any bytes: an odd tail is
    // dropped and no more than an entry may carry is read.
    size_t count = std::min<size_t>(size / 4, LEADERBOARD_DETAILS_MAX);
    std::vector<int32_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        out[i] = static_cast<int32_t>(v);
    }
    return out;
}

int64_t LocalStoreClient::Now() { return nowMs ? nowMs() : 0; }

// Runs several statements from one string and stops at the first error, so a transaction begun in
// the string may still be open after a false answer.
bool LocalStoreClient::Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Callers pass SQLite's message as a string copied before the handle is closed. The close_v2 form
// allows a caller's Stmt to be finalised afterwards, when it leaves scope.
void LocalStoreClient::Fail(const std::string& what) {
    GameConsole::WriteLine("Online store " + path + ": " + what + "; online is off.");
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

// Each failure after the open goes through Fail, which closes the file and leaves db null, so Init
// can be tried again. When already running it answers true and changes nothing.
bool LocalStoreClient::Init() {
    if (running)
        return true;
    // FULLMUTEX lets one connection be used from more than one thread: this one during Init, the
    // worker afterwards.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Fail(db ? sqlite3_errmsg(db) : "cannot open");
        return false;
    }
    // With a timeout, a statement waits for another process's lock instead of failing at once.
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // A damaged file fails here already ("file is not a database").
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)")) {
        Fail(sqlite3_errmsg(db));
        return false;
    }
    {
        // The version is read before the remaining tables are made, so a newer file is refused
        // without getting them. The block finalises this statement, and so ends its read, before
        // the schema transaction begins.
        Stmt v(db, "SELECT value FROM meta WHERE key = ?1");
        v.Bind(1, std::string("schema_version"));
        int rc = v.Step();
        if (rc == SQLITE_ROW) {
            // The value is stored as text and SQLite converts it: '1' reads as 1.
            int64_t version = v.Int(0);
            if (version > SCHEMA_VERSION) {
                Fail("written by a newer game (version " + std::to_string(version) + ")");
                return false;
            }
        } else if (rc != SQLITE_DONE) {
            Fail(sqlite3_errmsg(db));
            return false;
        }
    }
    // BEGIN IMMEDIATE takes the write lock at the start, so two games starting together create the
    // tables one after the other. IF NOT EXISTS and OR IGNORE make a repeat harmless. The primary
    // keys matter later: the upserts for entries and statistics rely on one row per board and
    // user, and per user and name.
    const char* schema =
        "BEGIN IMMEDIATE;"
        "INSERT OR IGNORE INTO meta(key, value) VALUES('schema_version', '1');"
        "CREATE TABLE IF NOT EXISTS boards(id INTEGER PRIMARY KEY, name TEXT UNIQUE);"
        "CREATE TABLE IF NOT EXISTS entries(board_id INTEGER, user_id INTEGER, score INTEGER, details BLOB,"
        " updated_at INTEGER, PRIMARY KEY(board_id, user_id));"
        "CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, persona TEXT);"
        "CREATE TABLE IF NOT EXISTS stats(user_id INTEGER, name TEXT, value INTEGER, PRIMARY KEY(user_id, name));"
        "CREATE TABLE IF NOT EXISTS achievements(user_id INTEGER, name TEXT, PRIMARY KEY(user_id, name));"
        "COMMIT;";
    if (!Exec(schema)) {
        // The message is copied first because ROLLBACK replaces it.
        std::string err = sqlite3_errmsg(db);
        Exec("ROLLBACK");
        Fail(err);
        return false;
    }
    // SQLite integers are signed; casting back when rows are read restores an id of any size.
    const int64_t uid = static_cast<int64_t>(userId);
    Stmt user(db, "INSERT INTO users(id, persona) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET persona = ?2");
    if (user.Bind(1, uid).Bind(2, persona).Step() != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db));
        return false;
    }
    {
        // Init may follow an earlier Shutdown, so statistics and achievements left in memory are
        // cleared before loading.
        std::lock_guard lock(cacheLock);
        stats.clear();
        achieved.clear();
        Stmt s(db, "SELECT name, value FROM stats WHERE user_id = ?1");
        s.Bind(1, uid);
        while (s.Step() == SQLITE_ROW)
            stats[s.Text(0)] = static_cast<int32_t>(s.Int(1));
        // Equal copies mean that nothing is waiting to be stored; StoreStats later sends only the
        // difference between the two.
        storedStats = stats;
        unwritten.clear();
        fileStats.clear();
        fileStatsNew = false;
        Stmt a(db, "SELECT name FROM achievements WHERE user_id = ?1");
        a.Bind(1, uid);
        while (a.Step() == SQLITE_ROW)
            achieved.insert(a.Text(0));
        // Makes the user's own name available before any download has filled the table.
        personas[userId] = persona;
    }
    {
        std::lock_guard lock(jobLock);
        // Must come before the worker starts: with the flag still set from an earlier Shutdown,
        // the worker would leave at once and Enqueue would drop jobs.
        stopping = false;
    }
    running = true;
    worker = std::thread([this] { WorkerLoop(); });
    return true;
}

// The order matters: set the flag, let the worker finish all queued jobs, join it, and only then
// close the file those jobs use. A StoreStats queued just before is therefore still run.
void LocalStoreClient::Shutdown() {
    if (!running)
        return;
    {
        std::lock_guard lock(jobLock);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping = true;
    }
    jobCv.notify_all();
    if (worker.joinable())
        worker.join();
    running = false;
    sqlite3_close_v2(db);
    db = nullptr;
}

// Jobs run in the order they are queued. A job that comes after stopping is set is dropped.
void LocalStoreClient::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(jobLock);
        if (stopping)
            return;
        jobs.push_back(std::move(job));
    }
    // The worker and Flush wait on the same condition variable, so waking just one thread might
    // wake the wrong one.
    jobCv.notify_all();
}

void LocalStoreClient::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobLock);
            // Leaving requires an empty queue as well as the stop flag, which is how the remaining
            // jobs get their turn.
            jobCv.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                break;   // stopping, everything queued has run
            job = std::move(jobs.front());
            jobs.pop_front();
            // Set in the same locked section that removes the job, so Flush cannot see an empty
            // queue while a job is about to run.
            working = true;
        }
        // Runs with jobLock free, so other threads can go on queueing work during a slow disk
        // operation.
        job();
        {
            std::lock_guard lock(jobLock);
            working = false;
        }
        jobCv.notify_all();
    }
}

// Waits until the queue is empty and the last job has returned; when the store is not running it
// returns at once. It must not be called from inside a job, because working stays true until that
// job ends.
void LocalStoreClient::Flush() {
    std::unique_lock lock(jobLock);
    jobCv.wait(lock, [this] { return !running || (jobs.empty() && !working); });
}

void LocalStoreClient::Post(OnlineCallHandle call, const OnlineCallbackData& data) {
    if (postResult)
        postResult(call, data);
}

// Uses the connection directly, so it is called from jobs only. A failed query counts as 0.
int LocalStoreClient::CountEntries(int64_t boardId) {
    Stmt c(db, "SELECT COUNT(*) FROM entries WHERE board_id = ?1");
    return c.Bind(1, boardId).Step() == SQLITE_ROW ? static_cast<int>(c.Int(0)) : 0;
}

// Knows the user's own name and those seen in downloaded entries; other ids give an empty name.
std::string LocalStoreClient::GetFriendPersonaName(OnlineUserID user) {
    std::lock_guard lock(cacheLock);
    auto it = personas.find(user.id);
    return it == personas.end() ? std::string() : it->second;
}

// The sort and display arguments are ignored: downloads put the highest score first on every
// board. The handle is the board's row id, so the same name in the same file gives the same
// handle.
OnlineCallHandle LocalStoreClient::FindOrCreateLeaderboard(const std::string& name, LeaderboardSort,
                                                         LeaderboardDisplay) {
    if (!running)
        return INVALID_CALL;
    // The handle is made before the job is queued, so it can be returned to the caller while the
    // work is still waiting.
    OnlineCallHandle call = OnlineAPI::NewCall();
    Enqueue([this, call, name] {
        LeaderboardFound r;
        // Inserting with OR IGNORE and then selecting gives the id whether the board is new or was
        // made earlier, perhaps by another game.
        Stmt ins(db, "INSERT OR IGNORE INTO boards(name) VALUES(?1)");
        Stmt sel(db, "SELECT id FROM boards WHERE name = ?1");
        if (ins.Bind(1, name).Step() == SQLITE_DONE && sel.Bind(1, name).Step() == SQLITE_ROW) {
            int64_t id = sel.Int(0);
            int count = CountEntries(id);
            r.board = static_cast<LeaderboardHandle>(id);
            r.found = 1;
            std::lock_guard lock(cacheLock);
            // Stored before the result is posted, so a handler can ask for the name and count
            // straight away.
            boards[r.board] = {name, count};
        } else {
            GameConsole::WriteLine("Online store: board " + name + ": " + sqlite3_errmsg(db));
        }
        Post(call, r);
    });
    return call;
}

OnlineCallHandle LocalStoreClient::UploadLeaderboardScore(LeaderboardHandle board, LeaderboardUpload method,
                                                        int32_t score, const int32_t* details, int detailCount) {
    if (!running)
        return INVALID_CALL;
    OnlineCallHandle call = OnlineAPI::NewCall();
    // The details are copied now: the caller's buffer is reused at once.
    std::vector<uint8_t> blob = EncodeDetails(details, std::clamp(detailCount, 0, LEADERBOARD_DETAILS_MAX));
    // Taken at the request, so time spent waiting in the queue does not change the order among
    // equal scores.
    int64_t now = Now();
    Enqueue([this, call, board, method, score, blob = std::move(blob), now] {
        ScoreUploaded r;
        r.board = board;
        r.score = score;
        const int64_t bid = static_cast<int64_t>(board), uid = static_cast<int64_t>(userId);
        bool keepBest = method == UPLOAD_KEEP_BEST;
        // Keep-best replaces a row only for a strictly higher score. With 500 stored, another 500
        // leaves the score, details and time as they were, while 501 replaces all three. The other
        // branch replaces the row whatever its score.
        Stmt up(db, keepBest ? "INSERT INTO entries(board_id, user_id, score, details, updated_at)"
                               " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(board_id, user_id) DO UPDATE SET"
                               " score = ?3, details = ?4, updated_at = ?5 WHERE ?3 > score"
                             : "INSERT OR REPLACE INTO entries(board_id, user_id, score, details, updated_at)"
                               " VALUES(?1, ?2, ?3, ?4, ?5)");
        int rc = up.Bind(1, bid).Bind(2, uid).Bind(3, score).Bind(4, blob).Bind(5, now).Step();
        if (rc == SQLITE_DONE) {
            r.success = 1;
            // A score refused by keep-best is still a successful upload; zero changed rows tells
            // the two cases apart.
            r.scoreChanged = sqlite3_changes(db) > 0;
            // Counted again rather than incremented, since the upload may have replaced a row and
            // other games may have added some.
            int count = CountEntries(bid);
            std::lock_guard lock(cacheLock);
            auto it = boards.find(board);
            if (it != boards.end())
                it->second.second = count;
        } else {
            GameConsole::WriteLine(std::string("Online store: upload: ") + sqlite3_errmsg(db));
        }
        Post(call, r);
    });
    return call;
}

OnlineCallHandle LocalStoreClient::DownloadLeaderboardEntries(LeaderboardHandle board, LeaderboardRequest request,
                                                            int rangeStart, int rangeEnd) {
    if (!running)
        return INVALID_CALL;
    OnlineCallHandle call = OnlineAPI::NewCall();
    Enqueue([this, call, board, request, rangeStart, rangeEnd] {
        const int64_t bid = static_cast<int64_t>(board);
        // Global order: the highest score first, the newest first among equals.
        int64_t first = 1, limit = MAX_DOWNLOAD;
        if (request == REQUEST_GLOBAL) {
            first = std::max(1, rangeStart);
            // For rows 11 to 20 this gives a limit of 10, and the query skips 10 rows. An end
            // before the start clamps to 0 and yields an empty set; 64-bit arithmetic keeps
            // extreme ranges from overflowing.
            limit = std::clamp<int64_t>(static_cast<int64_t>(rangeEnd) - first + 1, 0, MAX_DOWNLOAD);
        }
        // Every local user is a friend, so the friends' request is the top of the board.
        Stmt q(db, "SELECT e.user_id, e.score, e.details, COALESCE(u.persona, '') FROM entries e"
                   " LEFT JOIN users u ON u.id = e.user_id WHERE e.board_id = ?1"
                   " ORDER BY e.score DESC, e.updated_at DESC, e.user_id LIMIT ?2 OFFSET ?3");
        q.Bind(1, bid).Bind(2, limit).Bind(3, first - 1);
        Downloaded set;
        std::map<uint64_t, std::string> names;
        // The rank is the position in the sorted list, so equal scores get different ranks. The
        // user id as last sort key keeps their order stable between requests.
        int rank = static_cast<int>(first);
        int rc;
        while ((rc = q.Step()) == SQLITE_ROW) {
            LeaderboardEntry e;
            e.user = OnlineUserID(static_cast<uint64_t>(q.Int(0)));
            e.globalRank = rank++;
            e.score = static_cast<int32_t>(q.Int(1));
            // Details and entries grow together: the same index must refer to the same row in
            // both, as GetDownloadedLeaderboardEntry relies on it.
            set.details.push_back(q.Details(2));
            e.detailCount = static_cast<int32_t>(set.details.back().size());
            set.entries.push_back(e);
            names[e.user.id] = q.Text(3);
        }
        if (rc != SQLITE_DONE)
            GameConsole::WriteLine(std::string("Online store: download: ") + sqlite3_errmsg(db));
        ScoresDownloaded r;
        r.board = board;
        r.entryCount = static_cast<int32_t>(set.entries.size());
        {
            std::lock_guard lock(cacheLock);
            // The set is stored under its handle before the result is posted, so a handler can
            // read it at once. Only KEPT_SETS sets stay; a dropped handle later answers false.
            r.entries = nextSet++;
            downloads[r.entries] = std::move(set);
            while (static_cast<int>(downloads.size()) > KEPT_SETS)
                downloads.erase(downloads.begin());
            for (auto& [id, n] : names)
                personas[id] = n;
        }
        Post(call, r);
    });
    return call;
}

// Answers from memory with the count at the last find or upload through this client, or 0 for a
// board not yet found. Entries added by another game do not show until then.
int LocalStoreClient::GetLeaderboardEntryCount(LeaderboardHandle board) {
    std::lock_guard lock(cacheLock);
    auto it = boards.find(board);
    return it == boards.end() ? 0 : it->second.second;
}

std::string LocalStoreClient::GetLeaderboardName(LeaderboardHandle board) {
    std::lock_guard lock(cacheLock);
    auto it = boards.find(board);
    return it == boards.end() ? std::string() : it->second.first;
}

// Copies the row out under the lock, because the worker may drop the set at any time. On false,
// neither output is changed.
bool LocalStoreClient::GetDownloadedLeaderboardEntry(LeaderboardEntriesHandle entries, int index,
                                                     LeaderboardEntry& entry, std::vector<int32_t>& details) {
    std::lock_guard lock(cacheLock);
    auto it = downloads.find(entries);
    if (it == downloads.end() || index < 0 || index >= static_cast<int>(it->second.entries.size()))
        return false;
    entry = it->second.entries[static_cast<size_t>(index)];
    details = it->second.details[static_cast<size_t>(index)];
    return true;
}

// Init has already loaded the values, so this only announces them. Going through the queue places
// the callback after the results of earlier jobs.
bool LocalStoreClient::RequestCurrentStats() {
    if (!running)
        return false;
    Enqueue([this] {
        if (postCallback)
            postCallback(UserStatsReceived{0, RESULT_OK, OnlineUserID(userId)});
    });
    return true;
}

// Adds up each statistic over all users in the file; rows of 3 and 4 give 7. The history length is
// ignored, and changes not yet stored are not included.
OnlineCallHandle LocalStoreClient::RequestGlobalStats(int) {
    if (!running)
        return INVALID_CALL;
    OnlineCallHandle call = OnlineAPI::NewCall();
    Enqueue([this, call] {
        std::map<std::string, int64_t> sums;
        Stmt q(db, "SELECT name, SUM(value) FROM stats GROUP BY name");
        int rc;
        while ((rc = q.Step()) == SQLITE_ROW)
            sums[q.Text(0)] = q.Int(1);
        GlobalStatsReceived r;
        r.result = rc == SQLITE_DONE ? RESULT_OK : RESULT_FAIL;
        // Totals are replaced only after a complete read; a failed one keeps the earlier totals.
        if (rc == SQLITE_DONE) {
            std::lock_guard lock(cacheLock);
            globalStats = std::move(sums);
        }
        Post(call, r);
    });
    return call;
}

// A known name reads as 0 until RequestGlobalStats has delivered, or when no user has a row for
// it.
bool LocalStoreClient::GetGlobalStat(const std::string& name, int64_t& value) {
    if (!IsKnownStat(name))
        return false;
    std::lock_guard lock(cacheLock);
    auto it = globalStats.find(name);
    value = it == globalStats.end() ? 0 : it->second;
    return true;
}

// The caller must hold cacheLock. Names missing from the file's copy keep their values.
void LocalStoreClient::FoldFileStats() {
    if (!fileStatsNew)
        return;
    fileStatsNew = false;
    // The file's total, with the stores not yet written on top, is what has
    // been stored; what the game changed since its last store stays changed.
    for (auto& [name, value] : fileStats) {
        // Example: the file holds 200, 5 are queued, storedStats is 105 and stats is 108. Stored
        // becomes 205 and stats 205 + 108 - 105 = 208, so the 3 unsent points remain.
        const int64_t stored = int64_t(value) + unwritten[name];
        // Must come before the next line, which overwrites the old storedStats value used here.
        stats[name] = static_cast<int32_t>(stored + int64_t(stats[name]) - int64_t(storedStats[name]));
        storedStats[name] = static_cast<int32_t>(stored);
    }
}

bool LocalStoreClient::GetStat(const std::string& name, int32_t& value) {
    if (!running || !IsKnownStat(name))
        return false;
    std::lock_guard lock(cacheLock);
    FoldFileStats();
    auto it = stats.find(name);
    // A known statistic that was never set reads as 0 with a true answer; false is kept for
    // unknown names and a stopped store.
    value = it == stats.end() ? 0 : it->second;
    return true;
}

bool LocalStoreClient::SetStat(const std::string& name, int32_t value) {
    if (!running || !IsKnownStat(name))
        return false;
    std::lock_guard lock(cacheLock);
    FoldFileStats();
    // Changes memory only; the file sees it at the next StoreStats.
    stats[name] = value;
    return true;
}

bool LocalStoreClient::GetAchievement(const std::string& name, bool& a) {
    if (!running || !IsKnownAchievement(name))
        return false;
    std::lock_guard lock(cacheLock);
    a = achieved.count(name) > 0;
    return true;
}

bool LocalStoreClient::SetAchievement(const std::string& name) {
    if (!running || !IsKnownAchievement(name))
        return false;
    std::lock_guard lock(cacheLock);
    // Held in memory until StoreStats writes it; unlocking the same achievement again changes
    // nothing.
    achieved.insert(name);
    return true;
}

// Memory is reset at once and the file by a queued job. Stores queued earlier run first, so their
// additions are zeroed too.
bool LocalStoreClient::ResetAllStats(bool achievementsToo) {
    if (!running)
        return false;
    {
        std::lock_guard lock(cacheLock);
        for (auto& [n, v] : stats)
            v = 0;
        // Both maps must be zeroed: with 40 left here and 0 in stats, the next store would send
        // -40.
        for (auto& [n, v] : storedStats)
            v = 0;
        unwritten.clear();
        fileStats.clear();
        fileStatsNew = false;
        // Tells stores already queued that their bookkeeping is out of date; otherwise they would
        // subtract their changes from the cleared unwritten counts.
        statsEpoch++;
        if (achievementsToo)
            achieved.clear();
    }
    const int64_t uid = static_cast<int64_t>(userId);
    Enqueue([this, uid, achievementsToo] {
        Stmt s(db, "UPDATE stats SET value = 0 WHERE user_id = ?1");
        s.Bind(1, uid).Step();
        if (achievementsToo) {
            Stmt a(db, "DELETE FROM achievements WHERE user_id = ?1");
            a.Bind(1, uid).Step();
        }
    });
    return true;
}

// True means that the store was queued; whether it was written comes later in UserStatsStored.
bool LocalStoreClient::StoreStats() {
    if (!running)
        return false;
    // Another game with the same user may add to the same rows, so what this
    // game changed since its last store is written as a change (value + n),
    // never as the whole value: two games each adding 100 leave 200.
    std::map<std::string, int32_t> changes;
    std::set<std::string> a;
    uint64_t epoch = 0;
    {
        std::lock_guard lock(cacheLock);
        FoldFileStats();
        for (auto& [name, value] : stats) {
            // With 130 now and 100 at the last store, the change is 30.
            const int64_t change = int64_t(value) - int64_t(storedStats[name]);
            if (change != 0) {
                changes[name] = static_cast<int32_t>(change);
                // Moved forward now rather than when the job runs, so a second StoreStats in
                // between does not send the same 30 again.
                storedStats[name] = value;
                unwritten[name] += change;
            }
        }
        // The whole set is sent each time; OR IGNORE skips the achievements already in the file.
        a = achieved;
        epoch = statsEpoch;
    }
    const int64_t uid = static_cast<int64_t>(userId);
    Enqueue([this, uid, epoch, changes = std::move(changes), a = std::move(a)] {
        // All rows go in one transaction, so a failure leaves none of them. After the first
        // failure, the checks on ok skip the remaining steps.
        bool ok = Exec("BEGIN IMMEDIATE");
        for (auto& [name, change] : changes) {
            // A missing row starts with the change as its value; an existing one has the change
            // added, so 200 in the file becomes 230.
            Stmt one(db, "INSERT INTO stats(user_id, name, value) VALUES(?1, ?2, ?3)"
                         " ON CONFLICT(user_id, name) DO UPDATE SET value = value + ?3");
            ok = ok && one.Bind(1, uid).Bind(2, name).Bind(3, change).Step() == SQLITE_DONE;
        }
        for (auto& name : a) {
            Stmt one(db, "INSERT OR IGNORE INTO achievements(user_id, name) VALUES(?1, ?2)");
            ok = ok && one.Bind(1, uid).Bind(2, name).Step() == SQLITE_DONE;
        }
        ok = ok && Exec("COMMIT");
        if (!ok) {
            GameConsole::WriteLine(std::string("Online store: statistics not stored: ") + sqlite3_errmsg(db));
            Exec("ROLLBACK");
        }
        std::map<std::string, int32_t> file;
        // Read back after the commit to pick up what other games have added to the same rows.
        Stmt q(db, "SELECT name, value FROM stats WHERE user_id = ?1");
        q.Bind(1, uid);
        while (q.Step() == SQLITE_ROW)
            file[q.Text(0)] = static_cast<int32_t>(q.Int(1));
        {
            std::lock_guard lock(cacheLock);
            // A reset since this store was sent has set the counts anew.
            if (epoch == statsEpoch) {
                for (auto& [name, change] : changes) {
                    // Done under the same lock as the hand-over of the new totals, which already
                    // contain this change, so FoldFileStats counts it once. Stores queued later
                    // stay in unwritten: 230 in the file and 5 waiting give 235.
                    unwritten[name] -= change;
                    // Not written: the next store sends these changes again.
                    if (!ok)
                        storedStats[name] -= change;
                }
                if (ok) {
                    // The file's totals, for the game's thread to take in.
                    fileStats = std::move(file);
                    fileStatsNew = true;
                }
            }
        }
        // Posted after the bookkeeping, for failure as well as success.
        if (postCallback)
            postCallback(UserStatsStored{0, ok ? RESULT_OK : RESULT_FAIL});
    });
    return true;
}
