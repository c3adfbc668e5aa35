// The two bosses of the sample world fought from full health through the
// whole game loop on the null backend, with the local online store on as
// "online_store=1" turns it on: the hero walks (or falls) into the arena, waits
// out the banner and fights with the keyboard and mouse, the arena's other
// guests about him as a player finds them. A kill awards the
// boss's achievement, writes the "BOSS_ALL" row and a win to the store and,
// once the store's totals come back, lights every candle at the boss's stand;
// a death in the arena counts a loss, and beside another game's win the stand
// burns half its candles.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Rand.h"
#include "core/Settings.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineAPI.h"
#include "gfx/ScrollManager.h"
#include "platform/Input.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "world/game/BossToast.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/Achievements.h"
#include "world/game/GameStateManager.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/Stats.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

namespace fs = std::filesystem;

struct Boss {
    const char* flag;       // the boss's flag, kind and stand text after "boss "
    int achievement;
    const char* alsoAwarded;   // an achievement its kill brings besides, or ""
    int winEntry;           // its pair in the boss record
    const char* winStat;
    const char* lossStat;
    Vector2 stand;          // its candle stand
    Vector2 elsewhere;      // a floor in another area
    int guests;             // the other monsters that keep its arena
};

const Boss WARDEN{"dread", Achievements::ACHIEVEMENT_SODDEN_KNIGHT, "", GlobalFlagsMgr::FLAGS_SODDEN_KNIGHT_WIN,
                  "DREAD_WIN", "DREAD_LOSS", {6300, 4948}, {2496, 4960}, 2};
// The inquisitor leaves the Rune of Blue Ether: the hero's first rune.
const Boss INQUISITOR{"inquisitor", Achievements::ACHIEVEMENT_UNTOUCHED_INQUISITOR, "ONE_BRAND",
                      GlobalFlagsMgr::FLAGS_UNTOUCHED_INQUISITOR_WIN, "INQUISITOR_WIN", "INQUISITOR_LOSS",
                      {10500, 5428}, {2496, 4960}, 0};

void PrintTo(const Boss& b, std::ostream* os) { *os << b.flag; }

std::string Name(const ::testing::TestParamInfo<Boss>& info) {
    return info.param.flag == std::string("dread") ? "Warden" : "Inquisitor";
}

// What the store's file holds once every game has closed it.
struct StoreFile {
    std::map<std::string, int64_t> stats;        // this user's statistics
    std::vector<std::string> achievements;
    std::vector<std::vector<int32_t>> bossRows;  // the "BOSS_ALL" rows
};

StoreFile ReadStore(const fs::path& path, uint64_t user) {
    StoreFile f;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close_v2(db);
        return f;
    }
    auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_int64(s, 1, static_cast<int64_t>(user));
        while (sqlite3_step(s) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
    };
    auto text = [](sqlite3_stmt* s, int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
    each("SELECT name, value FROM stats WHERE user_id = ?1",
         [&](sqlite3_stmt* s) { f.stats[text(s, 0)] = sqlite3_column_int64(s, 1); });
    each("SELECT name FROM achievements WHERE user_id = ?1 ORDER BY name", [&](sqlite3_stmt* s) { f.achievements.push_back(text(s, 0)); });
    each("SELECT e.details FROM entries e JOIN boards b ON b.id = e.board_id WHERE b.name = 'BOSS_ALL' AND e.user_id = ?1",
         [&](sqlite3_stmt* s) {
             f.bossRows.push_back(LocalStoreClient::DecodeDetails(static_cast<const uint8_t*>(sqlite3_column_blob(s, 0)),
                                                                  size_t(sqlite3_column_bytes(s, 0))));
         });
    sqlite3_close_v2(db);
    return f;
}

class BossOutcome : public fixture::SampleGameTest, public ::testing::WithParamInterface<Boss> {
protected:
    void SetUp() override {
        // The store beside the save folder, fresh for each test, turned on in
        // the configuration the game reads at its start: a copy of the game's
        // own, in a folder of this process, so that other test programs
        // running beside this one never read or overwrite it.
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        store = fs::path(OnlineServiceMgr::StorePath());
        RemoveStore();
        std::string configBefore;
        if (std::ifstream in{Settings::ConfigPath()}) {
            std::stringstream s;
            s << in.rdbuf();
            configBefore = s.str();
        }
        configDir = fs::temp_directory_path() / ("aldrene-boss-config-" + std::to_string(getpid()));
        fs::create_directories(configDir);
        Settings::configDir = configDir.string();
        std::ofstream(Settings::ConfigPath()) << configBefore << "\nonline_store=1\n";
        // The refresh thread's 10 s waits take a tenth of a second.
        OnlineServiceMgr::refreshStepMs.store(1);
        OnlineServiceMgr::Init();
        ASSERT_TRUE(OnlineServiceMgr::onlineInited);
        user = OnlineServiceMgr::onlineID;
        ClearTotals();
        StartNewGame();
    }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        ClearTotals();
        Settings::configDir.clear();
        std::error_code ec;
        fs::remove_all(configDir, ec);
        RemoveStore();
    }
    void RemoveStore() {
        for (const char* tail : {"", "-wal", "-shm"}) fs::remove(store.string() + tail);
    }
    static void ClearTotals() {
        std::lock_guard lock(Stats::statsLock);
        for (auto& [name, s] : Stats::stats) s.wins = s.losses = s.value = 0;
    }
    // The store's answers, which the game takes in its updates, taken here
    // without stepping the world (the worker and the refresh thread given
    // time), so that how long they take never changes what the world does.
    static void TakeAnswers() {
        Rand::DrawScope answerRolls;
        OnlineAPI::RunCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Answers are taken until `done` (at most 10 s).
    template <class F>
    static bool Pump(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) TakeAnswers();
        return done();
    }
    // The areas entered so far have had their requests: the refresh thread
    // waits for the next area and the protocol is idle, so no read of its
    // runs while the hero fights (a write made meanwhile would be dropped).
    static bool Settle() {
        Frames(1);   // the area the hero stands in is taken up
        return Pump([] {
            return OnlineServiceMgr::refreshWaiting.load() && !OnlineServiceMgr::newArea.load() &&
                   OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE;
        });
    }
    Character* BossChar() { return LiveBoss(GetParam().flag); }
    bool InArena(const Character& c) {
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        const Character* b = BossChar();
        return b && tm.GetArenaIdx(c) >= 0 && tm.GetArenaIdx(c) == tm.GetArenaIdx(*b);
    }

    // With the real keys: the warden's room is walked into from the hall's
    // side; the inquisitor's arena is fallen into from the ether bridge,
    // without its rune. Then the banner is waited out.
    void EnterArena() {
        Player& p = PlayerMgr::player[0];
        // A kill earlier in the program flashes the world and slows its clock
        // for a few seconds; that plays out first, so that the banner and the
        // fight run at the speed every test counts on.
        for (int i = 0; i < 60 * 10 && (GameStateManager::flashingEndFrame > 0 || GameStateManager::vanquishedFrame > 0); i++) Frames(1);
        ASSERT_LE(GameStateManager::flashingEndFrame, 0) << "the kill's flash never ended";
        if (GetParam().flag == std::string("dread")) {
            // From the hall, over the gate's plate: the gate rises as he comes to it.
            StandHero({4600, 4960}, Character::FACE_RIGHT);
            InputState::keyboard.SetKey(Keys::D, true);
            for (int i = 0; i < 60 * 10 && p.camMgr.prevArena < 0; i++) Frames(1);
            InputState::keyboard.SetKey(Keys::D, false);
        } else {
            p.SetFlag("dread");   // the warden's door stands open on the way east
            StandHero({11750, 4544}, Character::FACE_RIGHT);
            InputState::keyboard.SetKey(Keys::D, true);
            Frames(45);
            InputState::keyboard.SetKey(Keys::D, false);
            for (int i = 0; i < 60 * 3 && !BossToast::active; i++) Frames(1);
        }
        ASSERT_TRUE(BossToast::active) << "the banner rises as the hero comes in";
        // Under the banner the world holds still.
        ASSERT_TRUE(Settle()) << "the refresh thread never finished its cycle";
        for (int i = 0; i < 60 * 20 && BossToast::active; i++) Frames(1);
        ASSERT_FALSE(BossToast::active) << "confirmed " << BossToast::confirmedOkay << ", banner at " << BossToast::frame
                                        << "; the hero at " << hero->loc.X << ", " << hero->loc.Y << " in state "
                                        << hero->state << " with " << hero->hp << " hp";
        ASSERT_TRUE(InArena(*hero));
        // The room's other guests stay and fight too.
        int guests = 0;
        for (Character& c : CharMgr::character)
            guests += c.exists && c.playerIdx < 0 && !c.boss && c.team != hero->team && InArena(c);
        ASSERT_GE(guests, GetParam().guests);
    }

    // The light of the boss's candles in one frame drawn with the hero
    // beside the stand: each burning candle adds two red glows, of its
    // strength b and a tenth of it, so nine candles alight give 9.9.
    float CandleLight() {
        StandHero({GetParam().stand.X - 150, GetParam().stand.Y + 12});
        Frames(5);
        h->video->record.clear();
        h->video->recording = true;
        Frames(1);
        h->video->recording = false;
        // The row of candles on the screen: 40 px left of the stand to 42 px
        // right, 150 to 160 px above it, on the play plane.
        const float sz = ScrollManager::GetSize(1);
        const Vector2 at = ScrollManager::GetScreenLoc(GetParam().stand, 1);
        const Vector2 lo = at + Vector2{-50, -170} * sz, hi = at + Vector2{52, -140} * sz;
        float light = 0;
        for (const auto& d : h->video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites) continue;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                Vector2 c{};
                for (size_t k = q; k < q + 4; ++k) c = c + Vector2{d.vertices[k].x, d.vertices[k].y} * 0.25f;
                const auto& v = d.vertices[q];
                if (v.r > 0 && v.g == 0 && v.b == 0 && c.X > lo.X && c.X < hi.X && c.Y > lo.Y && c.Y < hi.Y)
                    light += v.r;
            }
        }
        return light;
    }
    // The totals of every game come back with the refresh of an area entered:
    // the hero goes to another area, and the totals arrive there.
    void RefreshTotals(const std::function<bool()> arrived) {
        StandHero(GetParam().elsewhere);
        // Frames run until the game takes the new area up (it raises the flag
        // in the frame it does), then the answers are taken.
        for (int i = 0; i < 120 && !OnlineServiceMgr::newArea.load() && OnlineServiceMgr::refreshWaiting.load(); i++)
            Frames(1);
        ASSERT_TRUE(Pump(arrived)) << "the store's totals never came back";
    }

    fs::path store, configDir;
    uint64_t user = 0;
};

TEST_P(BossOutcome, AKillAwardsItsAchievementWritesTheRecordAndLightsTheCandles) {
    const Boss& b = GetParam();
    EnterArena();
    if (HasFatalFailure()) return;
    Character* boss = BossChar();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->hp, boss->stats.GetMaxHealth()) << "the boss starts whole";
    EXPECT_EQ(CandleLight(), 0) << "no outcome yet: no candle burns";
    Fight(*boss, 60 * 60, true);
    ASSERT_LE(boss->hp, 0) << "the hero's blows ended it; the hero has " << hero->hp;
    ASSERT_GT(hero->hp, 0);
    for (int i = 0; i < 60 * 10 && BossChar(); i++) Frames(1);
    ASSERT_EQ(BossChar(), nullptr) << "the boss is gone and vanquished";
    ASSERT_TRUE(Pump([] { return OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE; }));

    Player& p = PlayerMgr::player[0];
    EXPECT_TRUE(p.HasFlag(b.flag));
    ASSERT_NE(p.playerBeasts.Find(b.flag), nullptr);
    EXPECT_EQ(p.playerBeasts.Find(b.flag)->kills, 1);
    EXPECT_TRUE(Achievements::GetHasAchievement(b.achievement));

    // Every game's totals: one win, no loss; the stand burns all nine.
    RefreshTotals([&] { return Stats::GetBossProg(std::string("boss ") + b.flag) == 1; });
    EXPECT_NEAR(CandleLight(), 9.9f, 0.01f);

    // What the store keeps once the game closes it.
    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    const StoreFile f = ReadStore(store, user);
    EXPECT_EQ(f.stats.count(b.winStat) ? f.stats.at(b.winStat) : -1, 1);
    EXPECT_EQ(f.stats.count(b.lossStat) ? f.stats.at(b.lossStat) : 0, 0);
    std::vector<std::string> awarded{Achievements::achievementName[b.achievement]};
    if (*b.alsoAwarded) awarded.push_back(b.alsoAwarded);
    std::sort(awarded.begin(), awarded.end());
    EXPECT_EQ(f.achievements, awarded);
    ASSERT_EQ(f.bossRows.size(), 1u) << "the boss record went to \"BOSS_ALL\"";
    std::vector<int32_t> want(GlobalFlagsMgr::TOTAL_BOSS_FLAGS, 0);
    want[size_t(b.winEntry)] = 1;
    EXPECT_EQ(f.bossRows[0], want);
}

TEST_P(BossOutcome, ADeathInTheArenaCountsALossAndTheCandlesBurnByTheShareOfWins) {
    const Boss& b = GetParam();
    // Another game on the machine has won this fight once.
    {
        LocalStoreClient other(store.string(), user + 1, "Other");
        ASSERT_TRUE(other.Init());
        ASSERT_TRUE(other.SetStat(b.winStat, 1));
        ASSERT_TRUE(other.StoreStats());
        other.Flush();
    }
    EnterArena();
    if (HasFatalFailure()) return;
    Character* boss = BossChar();
    ASSERT_NE(boss, nullptr);
    // The hero stands up to the boss and never strikes back.
    Fight(*boss, 60 * 240, false);
    ASSERT_LE(hero->hp, 0) << "the boss has " << boss->hp;
    for (int i = 0; i < 60 * 5 && hero->dyingFrame <= 0; i++) Frames(1);
    EXPECT_TRUE(InArena(*hero)) << "the hero fell in the arena";
    EXPECT_GT(boss->hp, 0);
    Player& p = PlayerMgr::player[0];
    ASSERT_NE(p.playerBeasts.Find(b.flag), nullptr);
    EXPECT_EQ(p.playerBeasts.Find(b.flag)->killedBy, 1) << "one death, counted once";
    EXPECT_FALSE(p.HasFlag(b.flag));
    EXPECT_FALSE(Achievements::GetHasAchievement(b.achievement));

    // The hero rises at the shrine; the totals of both games come back: one win, one loss.
    for (int i = 0; i < 60 * 30 && hero->hp <= 0; i++) Frames(1);
    ASSERT_GT(hero->hp, 0) << "the hero rose again";
    RefreshTotals([&] { return Stats::GetBossProg(std::string("boss ") + b.flag) == 0.5f; });
    EXPECT_NEAR(CandleLight(), 4.5f * 1.1f, 0.01f) << "four candles burn and the fifth at half";

    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    const StoreFile f = ReadStore(store, user);
    EXPECT_EQ(f.stats.count(b.lossStat) ? f.stats.at(b.lossStat) : -1, 1);
    EXPECT_EQ(f.stats.count("DEATHS") ? f.stats.at("DEATHS") : -1, 1);
    EXPECT_EQ(f.stats.count(b.winStat) ? f.stats.at(b.winStat) : 0, 0);
    EXPECT_TRUE(f.achievements.empty());
    EXPECT_TRUE(f.bossRows.empty()) << "only a defeated boss writes the record";
}

INSTANTIATE_TEST_SUITE_P(SampleBosses, BossOutcome, ::testing::Values(WARDEN, INQUISITOR), Name);

}  // namespace
