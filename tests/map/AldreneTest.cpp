/*
 * Plays the life of an Aldrene on a small simulated map: reading its marker script, claiming it,
 * resting, desecrating it, and respawning at it or being turned away. ShrineWorld builds the hero,
 * one Aldrene at index 0 and one soldier over static managers. Tests then set fields directly and
 * call the Aldrene, AldreneMgr or MapMgr, or run the simulation, and read the outcome from the
 * player and hero.
 */
#include <gtest/gtest.h>

#include "map/AldreneMgr.h"
#include "map/MapMgr.h"
#include "shell/StorageJobMgr.h"
#include "sim/SimHarness.h"

using namespace sim;

namespace {

// 80 columns by 40 rows, open above and solid from row 30 down, so the rock's top row is the one
// FLOOR names.
std::vector<std::string> Field() {
    std::vector<std::string> rows(40, std::string(80, '.'));
    for (int y = 30; y < 40; y++) rows[y] = std::string(80, '#');
    return rows;
}
constexpr int FLOOR = 30;

// One Aldrene whose marker stands on the floor at column 40, and a soldier
// placed on the entity layer.
struct ShrineWorld {
    SimHarness h;
    // The default script mixes a \r\n ending with a plain \n, so both must parse. The hero starts
    // at column 40, the marker's own column.
    ShrineWorld(const std::string& script = "hasmerchant\r\nhaspriest\ntrigger shrine_lit")
        : h(Field(), SimWorld::Feet(40, FLOOR)) {
        // Static state from an earlier test is dropped first. The soldier's segment has to be on
        // the entity layer before CreateMonsters runs, and tests later reach him through
        // entityScript[0].
        AldreneMgr::Reset();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        Seg s;
        s.texture = "soldier";
        s.loc = SimWorld::Feet(70, FLOOR);
        MapMgr::map->layer[Layer::LAYER_ENTITIES].seg.push_back(s);
        AldreneMgr::aldrenes[0].InitFromMarker(0, SimWorld::Feet(40, FLOOR) - Vector2(0, 8), script);
        AldreneMgr::count = 1;
        MapMgr::CreateMonsters(false, false);
    }
    // Resting queues a save job, so the job queue is emptied along with the map and Aldrene state.
    ~ShrineWorld() {
        AldreneMgr::Reset();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        StorageJobMgr::Reset();
    }
    Aldrene& A() { return AldreneMgr::aldrenes[0]; }
    Player& P() { return *PlayerMgr::Get(0); }
};

}   // namespace

// The script houses two residents. Mage and guide bring that to four, so the next new type gets
// -2, while a type already housed gets -1.
TEST(AldreneTest, MarkerScriptAndStalls) {
    ShrineWorld w;
    Aldrene& a = w.A();
    EXPECT_EQ(a.trigger, "shrine_lit");
    EXPECT_FALSE(a.shrine);
    EXPECT_EQ(a.left, a.x - 12);
    EXPECT_EQ(a.bottom, a.y + 2);
    int housed = 0;
    for (int m : a.merchant) housed += m != Aldrene::MERCHANT_OFF;
    EXPECT_EQ(housed, 2);
    EXPECT_EQ(a.AddMerchant(Aldrene::MERCHANT_MERCHANT), -1) << "the same type twice";
    EXPECT_GE(a.AddMerchant(Aldrene::MERCHANT_MAGE), 0);
    EXPECT_GE(a.AddMerchant(Aldrene::MERCHANT_GUIDE), 0);
    EXPECT_EQ(a.AddMerchant(Aldrene::MERCHANT_LEADER), -2) << "a fifth type";

    Aldrene s;
    // The last line is a bare "creed" with no name after it; it must leave the 4 set by "creed
    // woods" alone.
    s.InitFromMarker(3, {640, 320}, "shrine\ncreed woods\ncreed");
    EXPECT_TRUE(s.shrine);
    EXPECT_EQ(s.creed, 4);
    EXPECT_FLOAT_EQ(s.claimFrame, 1);
    EXPECT_EQ(s.right - s.left, 10);
}

TEST(AldreneTest, ClaimQueryIsTheMainPlayersBelowTheStatue) {
    ShrineWorld w;
    Aldrene& a = w.A();
    Character& hero = w.h.Hero();
    // Offsets from the Aldrene's loc, with the claim index wanted. The cases sit on the edges: 119
    // across and 128 down still claims, while 120 across, 0 down or 129 down gives -1.
    struct Case {
        Vector2 off;
        int want;
    } cases[] = {{{0, 50}, 0}, {{119, 128}, 0}, {{120, 50}, -1}, {{0, 0}, -1}, {{0, 129}, -1}};
    for (const Case& k : cases) {
        hero.loc = a.loc + k.off;
        EXPECT_EQ(AldreneMgr::GetAldreneClaim(&w.P(), 0), k.want) << k.off.X << "," << k.off.Y;
    }
    hero.loc = a.loc + Vector2(0, 50);
    a.creed = 2;
    EXPECT_EQ(AldreneMgr::GetAldreneClaim(&w.P(), 0), AldreneMgr::ALDRENE_OTHER_CREED);
    // Makes player 0 the co-op player for one query. The index is static, so it is put back to -1
    // afterwards.
    GameStateManager::coopPlayerIdx = 0;
    EXPECT_EQ(AldreneMgr::GetAldreneClaim(&w.P(), 0), -1) << "the co-op player never claims";
    GameStateManager::coopPlayerIdx = -1;
}

TEST(AldreneTest, RestRestoresRespawnsAndSaves) {
    ShrineWorld w;
    Character& hero = w.h.Hero();
    Character* soldier = CharMgr::Get(MapMgr::entityScript[0].charIdx);
    ASSERT_NE(soldier, nullptr);
    // Clearing exists stands in for killing him. He is looked up again after the rest through the
    // script's charIdx, as he may come back in another slot.
    soldier->exists = false;
    hero.hp = 1;
    const size_t jobs = StorageJobMgr::storageJob.size();
    w.A().Claim(3, &w.P());
    w.A().RefreshChar(&w.P());
    EXPECT_EQ(w.A().creed, 3);
    EXPECT_EQ(w.P().aldreneCreed[0], 3);
    EXPECT_FLOAT_EQ(hero.hp, hero.stats.GetMaxHealth());
    EXPECT_EQ(w.P().lastAldreneIdx, 0);
    EXPECT_EQ(w.P().respawnLoc, hero.loc);
    EXPECT_EQ(w.P().aldreneVisitCount[0], 1);
    EXPECT_GT(StorageJobMgr::storageJob.size(), jobs) << "a save job is queued";
    Character* back = CharMgr::Get(MapMgr::entityScript[0].charIdx);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->exists) << "the slain soldier is back";

    // Claimed, the shrine seats its residents.
    AldreneMgr::Update(SimHarness::FRAME);
    // Residents are the living characters whose aldreneIdx is 0; two matches the merchant and
    // priest of the default script.
    int residents = 0;
    for (int i = 0; i < CharMgr::maxChars; i++)
        residents += CharMgr::character[i].exists && CharMgr::character[i].aldreneIdx == 0;
    EXPECT_EQ(residents, 2);
}

// Starting costs standing with the creed at once, and the frame climbs from 1 while the player
// stays. Moving 20 cells (1280 px) away drops it to 0 on the next update.
TEST(AldreneTest, DesecrationIsCalledOffWhenThePlayerLeavesEarly) {
    ShrineWorld w;
    w.A().creed = 2;
    w.A().StartDesecration(&w.P());
    EXPECT_FLOAT_EQ(w.A().desecrationFrame, 1);
    EXPECT_EQ(w.P().creedStanding[2], -1);
    AldreneMgr::Update(0.5f);
    EXPECT_GT(w.A().desecrationFrame, 1) << "the player is inside";
    w.h.Hero().loc.X += 64 * 20;
    AldreneMgr::Update(0.5f);
    EXPECT_FLOAT_EQ(w.A().desecrationFrame, 0);
}

// The hero rests, dies, and rises at the Aldrene.
TEST(AldreneTest, RespawnAfterDeathAtTheRestingPlace) {
    ShrineWorld w;
    Character& hero = w.h.Hero();
    const Vector2 shrineSpot = hero.loc;
    w.A().RefreshChar(&w.P());
    // Dying 30 columns from the shrine keeps the loop from ending early, since it stops once the
    // hero's X equals the resting spot's. It gives up after 720 runs.
    hero.loc = SimWorld::Feet(10, FLOOR);
    hero.hp = 0;
    hero.dyingFrame = 0.01f;
    for (int i = 0; i < 60 * 12 && hero.loc.X != shrineSpot.X; i++) w.h.Run(1);
    EXPECT_FLOAT_EQ(hero.loc.X, shrineSpot.X);
    EXPECT_GT(hero.hp, 0);
}

// A respawn inside an Aldrene of a creed the player stands against moves the
// hero to its Aldrene respawn point; when that is hostile too, to the beach.
TEST(AldreneTest, RespawnInAHostileAldreneIsMovedOut) {
    ShrineWorld w;
    Character& hero = w.h.Hero();
    w.A().creed = 5;
    const Vector2 inside = hero.loc;
    MapMgr::CheckSafeAldrene(hero, &w.P());
    EXPECT_EQ(hero.loc, inside) << "no quarrel with the creed";

    // A standing of -1 is what makes creed 5 hostile. The respawn point is set 10 px off a cell's
    // centre to show the snapping.
    w.P().creedStanding[5] = -1;
    w.P().aldreneRespawnLoc = SimWorld::Feet(5, FLOOR) + Vector2(10, 0);
    MapMgr::CheckSafeAldrene(hero, &w.P());
    EXPECT_EQ(hero.loc, SimWorld::Feet(5, FLOOR)) << "snapped to the cell's centre";
    int cat = 0, idx = 0;
    if (Game1::lootCatalog->FindLoot("bloody_writ", cat, idx))
        EXPECT_TRUE(w.P().playerInv.HasInvItem("bloody_writ"));

    // Now the respawn point itself lies inside the hostile Aldrene, which leaves the beach at x
    // 900.
    hero.loc = inside;
    w.P().aldreneRespawnLoc = inside;
    MapMgr::CheckSafeAldrene(hero, &w.P());
    EXPECT_FLOAT_EQ(hero.loc.X, 900);
}
