#pragma once
#include <cstdint>
#include <variant>

// Handles, enumerations and result records of the online client. The game
// talks to the client only through these and the static classes in
// OnlineAPI.h and OnlineUserStats.h.

using OnlineAPICall_t = uint64_t;              // one asynchronous request
using OnlineLeaderboard_t = uint64_t;          // a found board
using OnlineLeaderboardEntries_t = uint64_t;   // one downloaded set of entries
using AccountID_t = uint32_t;

constexpr OnlineAPICall_t k_uAPICallInvalid = 0;
constexpr int k_cLeaderboardDetailsMax = 64;  // details an entry may carry

enum EResult : int32_t {
    k_EResultOK = 1,
    k_EResultFail = 2,
};

enum ELeaderboardSortMethod : int32_t {
    k_ELeaderboardSortMethodNone = 0,
    k_ELeaderboardSortMethodAscending = 1,
    k_ELeaderboardSortMethodDescending = 2,
};

enum ELeaderboardDisplayType : int32_t {
    k_ELeaderboardDisplayTypeNone = 0,
    k_ELeaderboardDisplayTypeNumeric = 1,
    k_ELeaderboardDisplayTypeTimeSeconds = 2,
    k_ELeaderboardDisplayTypeTimeMilliSeconds = 3,
};

enum ELeaderboardUploadScoreMethod : int32_t {
    k_ELeaderboardUploadScoreMethodNone = 0,
    k_ELeaderboardUploadScoreMethodKeepBest = 1,
    k_ELeaderboardUploadScoreMethodForceUpdate = 2,
};

enum ELeaderboardDataRequest : int32_t {
    k_ELeaderboardDataRequestGlobal = 0,
    k_ELeaderboardDataRequestGlobalAroundUser = 1,
    k_ELeaderboardDataRequestFriends = 2,
};

// A user of the online service; the 64-bit id is the whole identity.
struct OnlineUserID {
    uint64_t m_OnlineID = 0;
    constexpr OnlineUserID() = default;
    constexpr explicit OnlineUserID(uint64_t id) : m_OnlineID(id) {}
    constexpr uint64_t ConvertToUint64() const { return m_OnlineID; }
    constexpr AccountID_t GetAccountID() const { return static_cast<AccountID_t>(m_OnlineID & 0xffffffffu); }
    constexpr bool IsValid() const { return m_OnlineID != 0; }
    constexpr bool operator==(const OnlineUserID&) const = default;
};

// One downloaded leaderboard entry. `m_cDetails` is how many details the entry
// holds; at most the caller's buffer length of them are copied out.
struct LeaderboardEntry_t {
    OnlineUserID m_onlineIDUser;
    int32_t m_nGlobalRank = 0;
    int32_t m_nScore = 0;
    int32_t m_cDetails = 0;
};

// Result of FindOrCreateLeaderboard.
struct LeaderboardFindResult_t {
    OnlineLeaderboard_t m_hOnlineLeaderboard = 0;
    uint8_t m_bLeaderboardFound = 0;
};

// Result of UploadLeaderboardScore.
struct LeaderboardScoreUploaded_t {
    uint8_t m_bSuccess = 0;
    OnlineLeaderboard_t m_hOnlineLeaderboard = 0;
    int32_t m_nScore = 0;
    uint8_t m_bScoreChanged = 0;
    int32_t m_nGlobalRankNew = 0;
    int32_t m_nGlobalRankPrevious = 0;
};

// Result of DownloadLeaderboardEntries.
struct LeaderboardScoresDownloaded_t {
    OnlineLeaderboard_t m_hOnlineLeaderboard = 0;
    OnlineLeaderboardEntries_t m_hOnlineLeaderboardEntries = 0;
    int32_t m_cEntryCount = 0;
};

// Result of RequestGlobalStats.
struct GlobalStatsReceived_t {
    uint64_t m_nGameID = 0;
    EResult m_eResult = k_EResultOK;
};

// Broadcast callbacks.
struct UserStatsReceived_t {
    uint64_t m_nGameID = 0;
    EResult m_eResult = k_EResultOK;
    OnlineUserID m_onlineIDUser;
};

struct UserStatsStored_t {
    uint64_t m_nGameID = 0;
    EResult m_eResult = k_EResultOK;
};

struct GameOverlayActivated_t {
    uint8_t m_bActive = 0;
};

// Any record the client hands back, either as the result of one request or
// as a broadcast callback.
using OnlineCallbackData = std::variant<LeaderboardFindResult_t, LeaderboardScoreUploaded_t,
                                       LeaderboardScoresDownloaded_t, GlobalStatsReceived_t,
                                       UserStatsReceived_t, UserStatsStored_t, GameOverlayActivated_t>;
