#pragma once
#include <cstdint>
#include <variant>

// Handles, enumerations and result records of the online client. The game
// talks to the client only through these and the static classes in
// OnlineAPI.h and OnlineUserStats.h.

using OnlineCallHandle = uint64_t;           // one asynchronous request
using LeaderboardHandle = uint64_t;          // a found board
using LeaderboardEntriesHandle = uint64_t;   // one downloaded set of entries
using AccountId = uint32_t;

constexpr OnlineCallHandle INVALID_CALL = 0;
constexpr int LEADERBOARD_DETAILS_MAX = 64;  // details an entry may carry

enum OnlineResult : int32_t {
    RESULT_OK = 1,
    RESULT_FAIL = 2,
};

enum LeaderboardSort : int32_t {
    SORT_NONE = 0,
    SORT_ASCENDING = 1,
    SORT_DESCENDING = 2,
};

enum LeaderboardDisplay : int32_t {
    DISPLAY_NONE = 0,
    DISPLAY_NUMERIC = 1,
    DISPLAY_TIME_SECONDS = 2,
    DISPLAY_TIME_MILLISECONDS = 3,
};

enum LeaderboardUpload : int32_t {
    UPLOAD_NONE = 0,
    UPLOAD_KEEP_BEST = 1,
    UPLOAD_FORCE_UPDATE = 2,
};

enum LeaderboardRequest : int32_t {
    REQUEST_GLOBAL = 0,
    REQUEST_GLOBAL_AROUND_USER = 1,
    REQUEST_FRIENDS = 2,
};

// A user of the online service; the 64-bit id is the whole identity.
struct OnlineUserID {
    uint64_t id = 0;
    constexpr OnlineUserID() = default;
    constexpr explicit OnlineUserID(uint64_t value) : id(value) {}
    constexpr uint64_t ToUint64() const { return id; }
    constexpr AccountId GetAccountId() const { return static_cast<AccountId>(id & 0xffffffffu); }
    constexpr bool IsValid() const { return id != 0; }
    constexpr bool operator==(const OnlineUserID&) const = default;
};

// One downloaded leaderboard entry. `detailCount` is how many details the entry
// holds; at most the caller's buffer length of them are copied out.
struct LeaderboardEntry {
    OnlineUserID user;
    int32_t globalRank = 0;
    int32_t score = 0;
    int32_t detailCount = 0;
};

// Result of FindOrCreateLeaderboard.
struct LeaderboardFound {
    LeaderboardHandle board = 0;
    uint8_t found = 0;
};

// Result of UploadLeaderboardScore.
struct ScoreUploaded {
    uint8_t success = 0;
    LeaderboardHandle board = 0;
    int32_t score = 0;
    uint8_t scoreChanged = 0;
    int32_t globalRankNew = 0;
    int32_t globalRankPrevious = 0;
};

// Result of DownloadLeaderboardEntries.
struct ScoresDownloaded {
    LeaderboardHandle board = 0;
    LeaderboardEntriesHandle entries = 0;
    int32_t entryCount = 0;
};

// Result of RequestGlobalStats.
struct GlobalStatsReceived {
    uint64_t gameId = 0;
    OnlineResult result = RESULT_OK;
};

// Broadcast callbacks.
struct UserStatsReceived {
    uint64_t gameId = 0;
    OnlineResult result = RESULT_OK;
    OnlineUserID user;
};

struct UserStatsStored {
    uint64_t gameId = 0;
    OnlineResult result = RESULT_OK;
};

struct OverlayActivated {
    uint8_t active = 0;
};

// Any record the client hands back, either as the result of one request or
// as a broadcast callback.
using OnlineCallbackData = std::variant<LeaderboardFound, ScoreUploaded,
                                       ScoresDownloaded, GlobalStatsReceived,
                                       UserStatsReceived, UserStatsStored, OverlayActivated>;
