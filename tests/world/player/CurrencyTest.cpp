/*
 * Checks how orul, gold and levels change hands over time. Kills and recoveries queue gains on a
 * player, and the per-frame update later pays them out, so most tests act first and then run the
 * clock past the one-second delay. Deaths tie up orul with a holder, and a purchase or a fast
 * travel is likewise set up in fields and completed by the update.
 */
#include "PlayerFixture.h"

#include "content/MonsterDef.h"
#include "shell/StorageJobMgr.h"
#include "core/GameClock.h"

namespace {

struct CurrencyTest : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        GameClock::frameTime = 1.0f / 60;
    }
    // Steps the player's per-frame work for `seconds`.
    void Run(Player& pl, float seconds) {
        // The added half rounds to the nearest step, as a product just under a whole number would
        // otherwise lose one: 0.95 s gives 57 steps and 0.1 s gives 6.
        for (int i = 0; i < int(seconds * 60 + 0.5f); i++) pl.Update();
    }
    static MonsterDef Kind(const std::string& name, int orul) {
        MonsterDef d;
        d.name = name;
        d.orul = orul;
        return d;
    }
};

TEST_F(CurrencyTest, KillRewards) {
    Character& foe = CharMgr::character[5];
    struct Case { const char* name; int playthrough; bool boss; int orul; int paid; };
    const Case cases[] = {
        {"first run", 0, false, 100, 100},
        {"second playthrough", 2, false, 100, 980},      // (100 + 600) x 1.4 in single precision
        {"boss on a new game plus", 1, true, 1000, 73800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the purse is emptied between cases; the kill counts run on and reach 3 at the end.
        p->orul = 0;
        GameStateManager::playthroughCount = c.playthrough;
        foe.boss = c.boss;
        MonsterDef kind = Kind("skeleton", c.orul);
        PlayerMgr::AddBeastKill(kind, &foe);
        Run(*p, 0.95f);
        EXPECT_EQ(p->orul, 0);   // paid a second later
        Run(*p, 0.1f);
        EXPECT_EQ(p->orul, c.paid);
    }
    EXPECT_EQ(p->kills, 3);
    EXPECT_EQ(p->playerBeasts.Find("skeleton")->kills, 3);
}

TEST_F(CurrencyTest, HolderPaysDoubleAndGivesBackWhatItHeld) {
    Character& foe = CharMgr::character[5];
    foe.exists = true;
    foe.origVec = Vector2{640, 320};
    p->orul = 500;
    p->gold = 9;
    // The foe's origVec is given as the place of the loss, which ties the 500 to that foe.
    p->LoseOrulAtDeath(foe.origVec, false);
    EXPECT_EQ(p->orul, 0);
    EXPECT_EQ(p->orulTiedUp, 500);
    EXPECT_EQ(p->gold, 9);   // a tenth of 9 rounds to nothing
    EXPECT_EQ(p->deaths, 1);

    MonsterDef kind = Kind("skeleton", 100);
    // The kill is counted while the foe still holds the orul, so its 100 is doubled to 200.
    // RecoverOrul clears the holder's position, so it has to come second.
    PlayerMgr::AddBeastKill(kind, &foe);
    PlayerMgr::RecoverOrul(&foe);
    EXPECT_EQ(p->orulTiedUp, 0);
    EXPECT_EQ(p->orulOwnerVec.X, 0);
    Run(*p, 1.05f);
    EXPECT_EQ(p->orul, 200 + 500);
}

TEST_F(CurrencyTest, DeathsReplaceTheHolder) {
    p->orul = 300;
    p->gold = 100;
    p->LoseOrulAtDeath(Vector2{10, 10}, false);
    p->orul = 40;
    p->LoseOrulAtDeath(Vector2{20, 20}, false);
    EXPECT_EQ(p->orulTiedUp, 40);   // the first 300 are gone for good
    EXPECT_EQ(p->orulOwnerVec.X, 20);
    // Each death takes a tenth of the gold left: 100 falls to 90, then 90 to 81.
    EXPECT_EQ(p->gold, 81);
    p->LoseOrulAtDeath(Vector2{30, 30}, true);   // a safe layer loses nothing
    EXPECT_EQ(p->deaths, 2);
    EXPECT_EQ(p->orulTiedUp, 40);
    // Under the hardcore challenge the death is final.
    p->challenge.category[PlayerChallenges::CATEGORY_HARDCORE]->activeChallenge = 0;
    p->LoseOrulAtDeath(Vector2{0, 0}, false);
    EXPECT_TRUE(p->HasFlag("_#_DED4EVAR_#_"));
}

// The first eight gains have entries of their own; the ninth finds none free and is added to the
// first, making 1 + 9. Nothing is lost, as the sum of 45 shows.
TEST_F(CurrencyTest, NinthGainInAFrameRidesWithTheFirst) {
    for (int i = 1; i <= 9; i++) p->AddOrul(i, 1.0f);
    EXPECT_EQ(p->orulAdd[0].count, 1 + 9);
    Run(*p, 1.05f);
    EXPECT_EQ(p->orul, 45);
    EXPECT_EQ(p->drawOrulAdd, 45);   // the readout sums the gains paid together
}

// Each call moves the shown number one step towards the real one. The step shrinks with the gap: 2
// while 10 or 8 remain, then 1 from 6 down, so it lands on the target without passing it.
TEST_F(CurrencyTest, ShownCounterSteps) {
    p->orul = 10;
    std::vector<int> shown;
    for (int i = 0; i < 8; i++) {
        p->UpdateCounters(0.0251f);
        shown.push_back(p->drawOrul);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 4, 5, 6, 7, 8, 9, 10}));
    p->orul = 0;
    for (int i = 0; i < 40; i++) p->UpdateCounters(0.0251f);
    EXPECT_EQ(p->drawOrul, 0);
}

TEST_F(CurrencyTest, LevelPurchasePaysOnlyWhatIsStillAffordable) {
    // Enough for two levels at 500 and 520 with 100 left over, which is then taken away. Three
    // levels are asked for, but the remaining 1020 pays for two, each bringing a black pearl.
    p->orul = 500 + 520 + 100;
    p->levelupCount = 3;
    p->levelupFrame = 3;
    p->orul -= 100;   // spent elsewhere after choosing
    Run(*p, 1.0f);
    EXPECT_EQ(p->stats.level, 3);
    EXPECT_EQ(p->orul, 0);
    EXPECT_EQ(p->playerInv.GetBlackPearlCount(), 2);
}

TEST_F(CurrencyTest, CoopPartnerSharesTheKill) {
    Player& coop = PlayerMgr::player[1];
    coop.active = true;
    GameStateManager::coopPlayerIdx = 1;
    MonsterDef kind = Kind("bat", 50);
    // There need not be a foe: null still counts the kill, and both players get the full 50
    // instead of a split.
    PlayerMgr::AddBeastKill(kind, nullptr);
    EXPECT_EQ(coop.kills, 1);
    EXPECT_EQ(coop.orulAdd[0].count, 50);
    EXPECT_EQ(p->orulAdd[0].count, 50);
}

// An index that names no player falls back to the first one, so callers get a valid pointer.
TEST_F(CurrencyTest, MainAndCoopLookupsNeverFail) {
    GameStateManager::mainPlayerIdx = -1;
    EXPECT_EQ(PlayerMgr::GetMainPlayer(), &PlayerMgr::player[0]);
    GameStateManager::coopPlayerIdx = 7;
    EXPECT_EQ(PlayerMgr::GetCoopPlayer(), &PlayerMgr::player[0]);
}

}  // namespace

namespace {

TEST_F(CurrencyTest, FastTravelArrivesAtTheDestination) {
    Character& hero = CharMgr::character[0];
    hero.loc = Vector2{100, 200};
    p->fastTravelDest = Vector2{500, 120};
    p->fastTravelFrame = 2.02f;
    Run(*p, 2.0f / 60);
    // The starting place has to be stored before the hero is moved, or both respawn points would
    // read 500.
    EXPECT_FLOAT_EQ(p->aldreneRespawnLoc.X, 100);   // where the journey began
    EXPECT_FLOAT_EQ(p->respawnLoc.X, 500);
    EXPECT_FLOAT_EQ(hero.loc.X, 500);
    // Arriving saves the game.
    ASSERT_EQ(StorageJobMgr::storageJob.size(), 1u);
    EXPECT_EQ(StorageJobMgr::storageJob.front()->job, StorageState::JOB_WRITE_CHAR_SAVE);
}

}  // namespace
