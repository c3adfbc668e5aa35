/*
 * Checks how boss fights end up in the numbers the game records: the per-player win and loss pairs
 * sent as flags, the stats of an online store kept on disk, and the achievements. The fixture
 * closes a small boss table and gives the test its own directory; Start then opens a session for
 * one user on the database there. Sessions of different ids within a test share that file, so wins
 * recorded by one user count in the global totals another requests. The arena test drives Stats
 * through hand-placed characters and a bare Map instead of a simulated fight.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "content/Catalogs.h"
#include "content/MonsterCatalog.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/GameConsole.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/Achievements.h"
#include "world/online/GlobalFlagsMgr.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineAPI.h"
#include "world/online/OnlineServiceMgr.h"
#include "onlineclient/OnlineUserStats.h"
#include "world/online/Stats.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"

namespace fs = std::filesystem;

TEST(BossRecord, BestiaryFillsThePairsWithOneWinAndCappedLosses) {
    Player p;
    // The three shapes of the ruin knight count in one pair.
    p.playerBeasts.Get("ruinaxe") = PlayerBeast{2, 3, {}};
    p.playerBeasts.Get("ruinghost") = PlayerBeast{1, 4, {}};
    p.playerBeasts.Get("dread") = PlayerBeast{0, 300, {}};
    p.playerBeasts.Get("griffin") = PlayerBeast{0, 2147483647, {}};
    p.playerBeasts.Get("hippogriff") = PlayerBeast{0, 2147483647, {}};
    p.playerBeasts.Get("soldier") = PlayerBeast{9, 9, {}};
    // Filling with 77 first shows that FillBossFlags writes the whole array: an entry it skipped
    // would keep 77 and be counted in nonZero below.
    std::array<int32_t, GlobalFlagsMgr::TOTAL_BOSS_FLAGS> flags;
    flags.fill(77);
    GlobalFlagsMgr::FillBossFlags(p, flags);
    // Two ruinaxe wins and one ruinghost win still give 1, because the win half only says whether
    // the boss was ever beaten. The loss half is a sum: 3 + 4 = 7.
    EXPECT_EQ(flags[26], 1);
    EXPECT_EQ(flags[27], 7);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 250) << "300 deaths are sent as 250";
    EXPECT_EQ(flags[21], 250) << "two huge counts summed do not wrap";
    int nonZero = 0;
    for (int32_t v : flags) nonZero += v != 0;
    // The four are the knight's win and losses (26, 27), the dread's losses (1) and the losses the
    // two griffin kinds share (21). The soldier's 9 and 9 add none.
    EXPECT_EQ(nonZero, 4) << "a kind outside the table counts nowhere";

    OnlineServiceMgr::Reset();
    ASSERT_TRUE(GlobalFlagsMgr::SetBossFlagsFromPlayer(&p));
    EXPECT_EQ(OnlineServiceMgr::flagsBuffer[27], 7);
    OnlineServiceMgr::Reset();
}

class BossStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name both go into the path, so tests running in parallel do not open
        // the same database.
        dir = fs::temp_directory_path() / ("boss-stats-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Stats::Reset();
        Stats::Init();
        Stats::AddBoss("boss warden");
        Stats::AddBoss("boss warden");
        Stats::AddBoss("candles");   // not a boss marker
        Stats::Finalize();
        Stats::AddBoss("boss late");   // the table is closed
    }
    void TearDown() override {
        Stats::Reset();
        OnlineServiceMgr::Reset();
        // The client that OnlineAPI owns keeps its file in dir, so it is reset before the
        // directory is removed.
        OnlineAPI::Reset();
        CharMgr::Reset();
        MapMgr::map = nullptr;
        fs::remove_all(dir);
    }
    // Begins a session as user id. A second call with another id acts as another game on the same
    // store, and with the same id as a restart. OnlineAPI owns the client, so the returned pointer
    // is only borrowed and must not be used after the next Start.
    LocalStoreClient* Start(uint64_t id) {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        auto c = std::make_unique<LocalStoreClient>((dir / "online.db").string(), id, "P" + std::to_string(id));
        LocalStoreClient* raw = c.get();
        OnlineAPI::SetClient(std::move(c));
        EXPECT_TRUE(OnlineAPI::Init());
        OnlineServiceMgr::onlineInited = true;
        return raw;
    }
    int32_t Stat(const std::string& name) {
        // A stat that GetStat leaves unwritten reads as -1, which differs from every count
        // expected here, zero included.
        int32_t v = -1;
        OnlineUserStats::GetStat(name, &v);
        return v;
    }
    fs::path dir;
};

TEST_F(BossStatsTest, TheTableHoldsTheArenasBossesOnce) {
    EXPECT_EQ(Stats::stats.size(), 3u);
    ASSERT_TRUE(Stats::stats.count("boss warden"));
    EXPECT_EQ(Stats::stats["boss warden"].win, "WARDEN_WIN");
    EXPECT_EQ(Stats::stats["boss warden"].loss, "WARDEN_LOSS");
    EXPECT_EQ(Stats::BossStatName("warden", false), "WARDEN_LOSS");
    // Nothing recorded yet: no candle; unknown names none either.
    EXPECT_EQ(Stats::GetBossProg("boss warden"), 0);
    EXPECT_EQ(Stats::GetBossProg("boss late"), 0);
}

TEST_F(BossStatsTest, GlobalWinsAndLossesOfAllGamesLightTheCandles) {
    // Three games: two wins and a loss, one more win.
    Start(1);
    Stats::BossWin("warden");
    Stats::BossWin("warden");
    Stats::IncrementStat("DEATHS", 1);
    Start(2);
    Stats::BossWin("warden");
    Stats::BossLoss("warden");
    GameConsole::StartCapture();
    Stats::IncrementStat("NOT_A_STAT", 1);
    EXPECT_NE(GameConsole::StopCapture().find("Stat not found: NOT_A_STAT"), std::string::npos);
    EXPECT_EQ(Stat("WARDEN_WIN"), 1);

    LocalStoreClient* c = Start(3);
    bool got = false;
    OnlineCallHandle call = OnlineUserStats::RequestGlobalStats(1000);
    CallResult<GlobalStatsReceived> result;
    result.Set(call, [&](GlobalStatsReceived*, bool) {
        got = true;
        Stats::OnGlobalStatsReceived();
    });
    // The callback runs from RunCallbacks, so got can only change inside this loop. The limit of
    // 20 rounds makes a lost reply fail the assertion below instead of hanging.
    for (int i = 0; i < 20 && !got; ++i) {
        c->Flush();
        OnlineAPI::RunCallbacks();
    }
    ASSERT_TRUE(got);
    // Users 1 and 2 together have 2 + 1 = 3 wins and 1 loss, so the share of wins is 3 / 4.
    EXPECT_FLOAT_EQ(Stats::GetBossProg("boss warden"), 0.75f);
    // Only user 1 raised DEATHS; the BossLoss of user 2 does not count as a death by itself.
    EXPECT_EQ(Stats::stats["deaths"].value, 1);
}

TEST_F(BossStatsTest, DyingInAnArenaIsALossForItsBossWhoeverKilled) {
    Start(5);
    Map map;
    map.xUnits = 100;
    map.yUnits = 100;
    Arena& a = map.triggerMgr.arena[0];
    a.loc = {1000, 1000};
    a.srcScale = {500, 500};
    a.bossCount = 1;
    a.bossFlag[0] = "warden";
    // Must match the slot the boss takes in CharMgr::character below, since the arena refers to
    // its boss by index.
    a.bossCharIdx[0] = 3;
    map.triggerMgr.totalArenas = 1;
    MapMgr::map = &map;

    Character& hero = CharMgr::character[1];
    Character& bat = CharMgr::character[2];
    Character& boss = CharMgr::character[3];
    hero.exists = bat.exists = boss.exists = true;
    hero.ID = 1;
    bat.ID = 2;
    boss.ID = 3;
    boss.boss = true;
    boss.flag = "warden";
    boss.loc = {1100, 1000};
    hero.loc = {1000, 1000};
    hero.lastHitBy = 2;   // a bat, not the boss
    Stats::OnPlayerDeath(hero);
    EXPECT_EQ(Stat("WARDEN_LOSS"), 1);
    EXPECT_EQ(Stat("DEATHS"), 1);

    // Outside the arena a flagged boss killer still counts, if it stands in one.
    hero.loc = {5000, 1000};
    hero.lastHitBy = 3;
    Stats::OnPlayerDeath(hero);
    EXPECT_EQ(Stat("WARDEN_LOSS"), 2);
    boss.loc = {5000, 1000};
    Stats::OnPlayerDeath(hero);
    EXPECT_EQ(Stat("WARDEN_LOSS"), 2) << "a boss outside its arena counts nothing";

    // A death with no killer in the arena (a fall, the spikes) is the arena
    // boss's, once: its banner made it the boss fought last too.
    MonsterCatalog kinds;
    kinds.catalog.resize(1);
    kinds.catalog[0].name = "warden";
    Catalogs::monsterCatalog = &kinds;
    a.bossMonsterIdx[0] = 0;
    PlayerMgr::Init();
    hero.SetPlayerIdx(0);
    // The arena and latestBossStr now both name the warden, yet the stat goes from 2 to 3 and
    // killedBy to 1, not up by two.
    PlayerMgr::player[0].latestBossStr = "warden";
    hero.loc = {1000, 1000};
    hero.lastHitBy = -1;
    Stats::OnPlayerDeath(hero);
    EXPECT_EQ(Stat("WARDEN_LOSS"), 3);
    ASSERT_NE(PlayerMgr::player[0].playerBeasts.Find("warden"), nullptr);
    EXPECT_EQ(PlayerMgr::player[0].playerBeasts.Find("warden")->killedBy, 1);
    // The catalog is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    Catalogs::monsterCatalog = nullptr;
    hero.playerIdx = -1;
    PlayerMgr::Reset();

    // The boss falls to a hit inside its arena: a win.
    boss.loc = {1100, 1000};
    boss.lastHitBy = 1;
    Stats::OnBossDeath(boss);
    EXPECT_EQ(Stat("WARDEN_WIN"), 1);
    EXPECT_EQ(Stat("BOSS_KILLS"), 0) << "never counted";
}

TEST_F(BossStatsTest, AchievementsPersistAndReset) {
    Start(7);
    Achievements::AwardAchievement(Achievements::ACHIEVEMENT_ALDRENE);
    // This index and the next lie just outside the valid range on either side, and awarding them
    // must do nothing.
    Achievements::AwardAchievement(-1);
    Achievements::AwardAchievement(Achievements::TOTAL_ACHIEVEMENTS);
    EXPECT_TRUE(Achievements::GetHasAchievement(Achievements::ACHIEVEMENT_ALDRENE));
    EXPECT_FALSE(Achievements::GetHasAchievement(Achievements::ACHIEVEMENT_DOMINION));
    Start(7);   // a new run of the same user
    EXPECT_TRUE(Achievements::GetHasAchievement(Achievements::ACHIEVEMENT_ALDRENE));
    Achievements::ResetAchievements();
    EXPECT_FALSE(Achievements::GetHasAchievement(Achievements::ACHIEVEMENT_ALDRENE));
    // Every name is one the store accepts.
    for (const char* n : Achievements::achievementName) EXPECT_TRUE(LocalStoreClient::IsKnownAchievement(n)) << n;
    EXPECT_EQ(Achievements::CreedAchievement(1), Achievements::ACHIEVEMENT_CREED_IRON);
    // A creed without an achievement gives -1, one of the indices passed to AwardAchievement
    // above.
    EXPECT_EQ(Achievements::CreedAchievement(7), -1);
}
