#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "world/character/AnimNameMap.h"
#include "world/character/CharCols.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "core/GameConsole.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "shell/StorageJobMgr.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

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
    ShrineWorld(const std::string& script = "hasmerchant\r\nhaspriest\ntrigger shrine_lit")
        : h(Field(), SimWorld::Feet(40, FLOOR)) {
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
    ~ShrineWorld() {
        Player& p = P();
        p.creedStanding.fill(0);
        p.creedLevel.fill(0);
        p.corruption = 0;
        p.aldreneRestCount = 0;
        p.respawnFrame = 0;
        p.lastAldreneIdx = -1;
        p.aldreneVisitCount.fill(0);
        p.aldreneCreed.fill(0);
        AldreneMgr::Reset();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        StorageJobMgr::Reset();
    }
    Aldrene& A() { return AldreneMgr::aldrenes[0]; }
    Player& P() { return *PlayerMgr::Get(0); }
};

}   // namespace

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
    GameStateManager::coopPlayerIdx = 0;
    EXPECT_EQ(AldreneMgr::GetAldreneClaim(&w.P(), 0), -1) << "the co-op player never claims";
    GameStateManager::coopPlayerIdx = -1;
}

TEST(AldreneTest, RestRestoresRespawnsAndSaves) {
    ShrineWorld w;
    Character& hero = w.h.Hero();
    Character* soldier = CharMgr::Get(MapMgr::entityScript[0].charIdx);
    ASSERT_NE(soldier, nullptr);
    soldier->exists = false;
    hero.hp = 1;
    const size_t jobs = StorageJobMgr::storageJob.size();
    w.P().camMgr.tL = hero.loc - Vector2(640, 360);   // the view holds the shrine
    w.P().camMgr.bR = hero.loc + Vector2(640, 360);
    ParticleManager::Reset();
    w.P().camMgr.quake.quake = 0;
    w.A().Claim(3, &w.P());
    EXPECT_NEAR(w.P().camMgr.quake.quake, 0.8f, 0.01f) << "the claim shakes the view at the statue";
    w.A().RefreshChar(&w.P());
    int sparks = 0;
    ParticleList& adds = *ParticleManager::GetList(ParticleManager::FORE_ADD);
    for (int i = 0; i < adds.Size(); i++) {
        const Particle& p = *adds.Get(i);
        if (!p.exists || p.type != ParticleCatalog::ALDRENE_BEAM) continue;
        sparks++;
        EXPECT_TRUE(w.A().Contains(p.loc) || Map::CellY(p.loc.Y) == w.A().bottom + 1);
        // Each flies away from the statue's heart at its distance per second.
        const Vector2 out = p.loc - (w.A().loc + Vector2(0, -30));
        EXPECT_NEAR(p.traj.X, out.X, 0.01f);
        EXPECT_NEAR(p.traj.Y, out.Y, 0.01f);
    }
    EXPECT_EQ(sparks, Aldrene::REST_SPARKS);
    EXPECT_EQ(w.A().creed, 3);
    EXPECT_EQ(w.P().aldreneCreed[0], 3);
    EXPECT_FLOAT_EQ(hero.hp, hero.stats.GetMaxHealth());
    EXPECT_EQ(w.P().lastAldreneIdx, 0);
    EXPECT_EQ(w.P().respawnLoc, hero.loc);
    EXPECT_EQ(w.P().aldreneVisitCount[0], 1);
    EXPECT_EQ(StorageJobMgr::storageJob.size(), jobs) << "the rest itself saves nothing";
    w.A().RestAtStatue(&w.P());
    EXPECT_EQ(StorageJobMgr::storageJob.size(), jobs + 1) << "a rest at the statue saves once";
    Character* back = CharMgr::Get(MapMgr::entityScript[0].charIdx);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->exists) << "the slain soldier is back";

    // Claimed, the shrine seats its residents.
    AldreneMgr::Update(SimHarness::FRAME);
    int residents = 0;
    for (int i = 0; i < CharMgr::maxChars; i++)
        residents += CharMgr::character[i].exists && CharMgr::character[i].aldreneIdx == 0;
    EXPECT_EQ(residents, 2);
}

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

// The hero rests at two Aldrenes, dies far from both, and rises by the
// last one, 160 px beside its statue, with a 7 s respawn clock running.
TEST(AldreneTest, RespawnAfterDeathIsAtTheLastAldreneRestedAt) {
    ShrineWorld w;
    Aldrene& last = AldreneMgr::aldrenes[1];
    last.InitFromMarker(1, SimWorld::Feet(12, FLOOR) - Vector2(0, 8), "");
    AldreneMgr::count = 2;
    Character& hero = w.h.Hero();
    w.A().RefreshChar(&w.P());
    hero.loc = SimWorld::Feet(12, FLOOR);
    last.RefreshChar(&w.P());
    EXPECT_EQ(w.P().lastAldreneIdx, 1);
    hero.loc = SimWorld::Feet(60, FLOOR);
    hero.hp = 0;
    hero.dyingFrame = 0.01f;
    std::vector<FrameRecord> rec = w.h.Run(60 * 12);
    auto back = std::find_if(rec.begin(), rec.end(), [](const FrameRecord& r) { return r.hp > 0; });
    ASSERT_NE(back, rec.end());
    EXPECT_FLOAT_EQ(std::fabs(back->loc.X - last.loc.X), 160);
    EXPECT_EQ(back->face == Character::FACE_RIGHT, back->loc.X > last.loc.X) << "facing away from the statue";
    EXPECT_GT(w.P().respawnFrame, 0);
}

// The use key below the statue kneels to light the candle: the candle's
// script rests the hero there and queues the save.
TEST(AldreneTest, TheUseKeyBelowTheStatueLightsTheCandleAndRests) {
    ShrineWorld w("");
    Character& hero = w.h.Hero();
    hero.loc = SimWorld::Feet(41, FLOOR);
    hero.hp = 1;
    const size_t jobs = StorageJobMgr::storageJob.size();
    std::vector<FrameRecord> rec = w.h.Run(120, {{0, 1, USE}});
    EXPECT_TRUE(std::any_of(rec.begin(), rec.end(), [](const FrameRecord& r) { return r.anim == "candle"; }));
    EXPECT_EQ(rec.back().anim, "idle");
    EXPECT_FLOAT_EQ(hero.loc.X, w.A().loc.X - CharUpdate::STATUE_STAND) << "kneels on its side of the statue";
    EXPECT_EQ(w.P().respawnLoc, hero.loc);
    EXPECT_EQ(w.P().aldreneVisitCount[0], 1);
    EXPECT_FLOAT_EQ(hero.hp, hero.stats.GetMaxHealth());
    EXPECT_GT(StorageJobMgr::storageJob.size(), jobs) << "the candle saves the character";
    EXPECT_EQ(w.A().creed, 0) << "a player of no creed claims it for none";

    // The co-op player lights no candle.
    GameStateManager::coopPlayerIdx = 0;
    hero.anim.SetAnimation("idle", true);
    CharCols::CheckAldreneInteraction(hero);
    EXPECT_EQ(hero.anim.animName, "idle");
    GameStateManager::coopPlayerIdx = -1;
}

// Facing a claimed statue, the use key prays there: a counted rest, saved.
TEST(AldreneTest, TheUseKeyFacingAClaimedStatueRestsThere) {
    ShrineWorld w("creed three");
    Character& hero = w.h.Hero();
    hero.loc.X -= 30;
    hero.face = Character::FACE_RIGHT;
    hero.hp = 1;
    const size_t jobs = StorageJobMgr::storageJob.size();
    w.h.Run(2, {{0, 1, USE}});
    EXPECT_EQ(w.P().aldreneRestCount, 1);
    EXPECT_EQ(w.P().lastAldreneIdx, 0);
    EXPECT_FLOAT_EQ(hero.hp, hero.stats.GetMaxHealth());
    EXPECT_GT(StorageJobMgr::storageJob.size(), jobs);
    EXPECT_NE(hero.anim.animName, "candle");
}

// Facing away from a claimed statue, the use key lights its candle and rests
// there; a player of no creed leaves the statue's creed and its idol as they were.
TEST(AldreneTest, TheCandleLitFacingAwayKeepsTheStatue) {
    ShrineWorld w("creed three");
    const int idol = w.A().imgIdx;
    ASSERT_GE(idol, 0);
    Character& hero = w.h.Hero();
    hero.loc.X = w.A().loc.X - 90;   // beside the statue, beyond the reach of its menu
    hero.face = Character::FACE_LEFT;
    hero.hp = 1;
    std::vector<FrameRecord> rec = w.h.Run(120, {{0, 1, USE}});
    ASSERT_TRUE(std::any_of(rec.begin(), rec.end(), [](const FrameRecord& r) { return r.anim == "candle"; }));
    EXPECT_EQ(w.P().lastAldreneIdx, 0) << "the candle rested the hero";
    EXPECT_EQ(w.A().creed, 3);
    EXPECT_EQ(w.A().imgIdx, idol);
}

// The item key below an unclaimed statue offers the selected icon of the
// player's creed: the hero kneels with it, and the Aldrene is the creed's.
TEST(AldreneTest, TheItemKeyOffersTheCreedsIcon) {
    ShrineWorld w("");
    Character& hero = w.h.Hero();
    const int icon = w.P().AddInvItem("icon_three");
    ASSERT_GE(icon, 0);
    CharEquipment& e = hero.equipment;
    e.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    for (int q = 0; q < CharEquipment::CONSUMABLE_TOTAL; q++)
        if (e.consumable[q].invIdx == icon) e.selConsumable = q;
    hero.update.CheckAldreneClaim();
    EXPECT_NE(hero.anim.animName, "icon") << "no rank in the icon's creed";

    w.P().creedLevel[3] = 1;
    hero.face = Character::FACE_LEFT;
    hero.update.CheckAldreneClaim();
    EXPECT_EQ(hero.anim.animName, "icon");
    EXPECT_FLOAT_EQ(hero.loc.X, w.A().loc.X + CharUpdate::STATUE_STAND);
    w.h.Run(90);
    EXPECT_EQ(w.A().creed, 3);
    EXPECT_EQ(w.P().aldreneCreed[0], 3);
    EXPECT_TRUE(w.P().playerInv.inventory[icon]) << "the icon is kept";
}

// Walking into the Aldrene of a creed the player wronged starts its
// desecration; the way in is kept, and after 6 s there is no way out.
TEST(AldreneTest, AWrongedCreedTurnsOnThePlayerWhoWalksIn) {
    ShrineWorld w("creed dark");
    Character& hero = w.h.Hero();
    hero.loc = SimWorld::Feet(20, FLOOR);
    w.P().creedStanding[5] = -1;
    w.h.Run(90, {{0, 90, RUN_RIGHT}});
    ASSERT_GE(AldreneMgr::GetAldreneIn(hero), 0);
    EXPECT_GT(w.A().desecrationFrame, 0);
    const Vector2 door = w.P().aldreneRespawnLoc;
    EXPECT_LT(door.X, 64.f * w.A().left) << "the step before the threshold";
    EXPECT_GT(door.X, 64.f * (w.A().left - 1));
    EXPECT_FLOAT_EQ(door.Y, 32.f * FLOOR);

    w.A().desecrationFrame = 6.5f;
    w.h.Run(120, {{0, 120, RUN_LEFT}});
    EXPECT_GE(AldreneMgr::GetAldreneIn(hero), 0) << "held inside";
    EXPECT_LT(hero.loc.X, 64.f * (w.A().left + 1)) << "at the threshold";
}

// A corrupt player who belongs to no creed turns it too; a member does not.
TEST(AldreneTest, CorruptionDesecratesOnlyAnotherCreedsAldrene) {
    struct Case {
        int corruption, level;
        bool desecrated;
    } cases[] = {{100, 0, true}, {99, 0, false}, {100, 1, false}};
    for (const Case& k : cases) {
        ShrineWorld w("creed dark");
        w.P().corruption = k.corruption;
        w.P().creedLevel[5] = k.level;
        w.h.Run(2);
        EXPECT_EQ(w.A().desecrationFrame > 0, k.desecrated) << k.corruption << " " << k.level;
    }
}

// A creed seats its own kind of a resident when there is one.
TEST(AldreneTest, ResidentsWearTheirCreed) {
    ShrineWorld w("haspriest\nhasmerchant\ncreed dark");
    AldreneMgr::Update(SimHarness::FRAME);
    std::vector<std::string> kinds;
    for (int s = 0; s < Aldrene::BASE_CHARS; s++)
        if (const Character* r = CharMgr::Get(w.A().aldreneChar[s].charIdx)) kinds.push_back(r->GetDef()->name);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"merchant", "priest_dark"}));
}

// During a desecration a resident that runs off leaves its stall for good;
// a guardian bound to the Aldrene is held at its edge; a resident slain
// frees its stall, and its role goes with it.
TEST(AldreneTest, ResidentsDuringADesecration) {
    ShrineWorld w;
    w.A().creed = 2;
    AldreneMgr::Update(SimHarness::FRAME);
    std::vector<int> stalls;
    for (int s = 0; s < Aldrene::BASE_CHARS; s++)
        if (w.A().aldreneChar[s].charIdx > -1) stalls.push_back(s);
    ASSERT_EQ(stalls.size(), 2u);
    Character& runaway = *CharMgr::Get(w.A().aldreneChar[stalls[0]].charIdx);
    Character& slain = *CharMgr::Get(w.A().aldreneChar[stalls[1]].charIdx);
    const int slainRole = w.A().merchant[stalls[1]];
    Character& guard = *CharMgr::Get(w.h.Add("soldier", SimWorld::Feet(60, FLOOR)));
    guard.aldreneIdx = 0;
    w.A().StartDesecration(&w.P());

    runaway.loc.X = 64.f * w.A().left - 65;
    guard.loc.X = 64.f * (w.A().right + 1) + 100;
    w.h.Run(1);
    EXPECT_FALSE(runaway.exists);
    EXPECT_EQ(w.A().aldreneChar[stalls[0]].charIdx, -1);
    EXPECT_NE(w.A().merchant[stalls[0]], Aldrene::MERCHANT_OFF) << "running off keeps the role";
    EXPECT_TRUE(guard.exists);
    EXPECT_FLOAT_EQ(guard.loc.X, 64.f * (w.A().right + 1));

    ASSERT_NE(slainRole, Aldrene::MERCHANT_OFF);
    slain.update.KillMe();
    EXPECT_EQ(w.A().aldreneChar[stalls[1]].charIdx, -1);
    EXPECT_EQ(w.A().merchant[stalls[1]], Aldrene::MERCHANT_OFF);
}

// A priest, mage or alchemist at its spot sits while its Aldrene is at peace.
TEST(AldreneTest, SeatedResidentsSit) {
    ShrineWorld w;
    w.A().creed = 2;
    AldreneMgr::Update(SimHarness::FRAME);
    auto gearOf = [&](int role) {
        for (int s = 0; s < Aldrene::BASE_CHARS; s++) {
            if (w.A().merchant[s] != role) continue;
            Character& r = *CharMgr::Get(w.A().aldreneChar[s].charIdx);
            r.charAI.job = CharAI::JOB_ALDRENE_SPOT;
            r.charAI.attackType = CharAI::ATTACK_ALDREN_SPOT;
            r.equipment.active = true;
            return AnimNameMap::GetGear(r);
        }
        return AnimNameMap::Gear{};
    };
    EXPECT_TRUE(gearOf(Aldrene::MERCHANT_PRIEST).shrineSits);
    EXPECT_FALSE(gearOf(Aldrene::MERCHANT_MERCHANT).shrineSits);
    w.A().StartDesecration(&w.P());
    EXPECT_FALSE(gearOf(Aldrene::MERCHANT_PRIEST).shrineSits);
}

// A resident leaving the shrine's interior steps back and returns to its spot.
TEST(AldreneTest, ResidentsStayInsideTheInterior) {
    ShrineWorld w;
    Aldrene& a = w.A();
    for (int x = a.left; x <= a.right; x++)
        for (int y = a.top; y <= a.bottom; y++) MapMgr::map->At(x, y).layer = Map::LAYER_ALDRENE;
    Character& r = *CharMgr::Get(w.h.Add("merchant", SimWorld::Feet(a.right, FLOOR) + Vector2(20, 0)));
    r.aldreneIdx = 0;
    struct Case {
        int attackType;
        bool held;
    } cases[] = {{CharAI::ATTACK_ALDREN_SPOT, true}, {CharAI::ATTACK_ALDREN_LEAVE, false}};
    for (const Case& k : cases) {
        r.loc = SimWorld::Feet(a.right, FLOOR) + Vector2(20, 0);
        r.charAI.job = CharAI::JOB_ALDRENE_SPOT;
        r.charAI.attackType = k.attackType;
        r.charAI.jobFrame = 0;
        r.update.movement.Move(r.loc, Vector2(40, 0));
        EXPECT_EQ(Map::CellX(r.loc.X) == a.right, k.held) << k.attackType;
        if (k.held) { EXPECT_FLOAT_EQ(r.charAI.jobFrame, 4); }
    }
}

// A load takes each Aldrene's creed and stalls from the record; a creed the
// game does not know is reported and the Aldrene stands unclaimed, an
// unknown resident is reported and its stall stands empty.
TEST(AldreneTest, ALoadTakesTheRecordsCreed) {
    struct Case {
        int creed, want;
        bool reported;
    } cases[] = {{2, 2, false}, {12, 0, true}, {-3, 0, true}};
    for (const Case& k : cases) {
        ShrineWorld w("");
        w.P().aldreneCreed[0] = k.creed;
        w.P().aldrenePilgrim[0] = {Aldrene::MERCHANT_MAGE, 40, 0, 0};
        GameConsole::StartCapture();
        AldreneMgr::InitFromPlayer(&w.P());
        const std::string log = GameConsole::StopCapture();
        EXPECT_EQ(w.A().creed, k.want) << k.creed;
        EXPECT_EQ(log.find("unknown creed") != std::string::npos, k.reported) << k.creed;
        if (k.want > 0) {
            EXPECT_EQ(w.A().merchant, (std::array<int, 4>{Aldrene::MERCHANT_MAGE, 0, 0, 0}));
            EXPECT_NE(log.find("unknown resident 40"), std::string::npos);
        }
        w.P().aldrenePilgrim[0].fill(0);
    }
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

    w.P().creedStanding[5] = -1;
    w.P().aldreneRespawnLoc = SimWorld::Feet(5, FLOOR) + Vector2(10, 0);
    MapMgr::CheckSafeAldrene(hero, &w.P());
    EXPECT_EQ(hero.loc, SimWorld::Feet(5, FLOOR)) << "snapped to the cell's centre";
    int cat = 0, idx = 0;
    if (Catalogs::lootCatalog->FindLoot("bloody_writ", cat, idx)) {
        EXPECT_TRUE(w.P().playerInv.HasInvItem("bloody_writ"));
    }

    hero.loc = inside;
    w.P().aldreneRespawnLoc = inside;
    MapMgr::CheckSafeAldrene(hero, &w.P());
    EXPECT_FLOAT_EQ(hero.loc.X, 900);
}

// A claim sets up the idol of the creed as the statue: the first value of the
// consumable with the creed's flag, the last such one when there are several;
// a creed without an idol shows none.
TEST(AldreneTest, AClaimTakesTheLastIdolOfTheCreed) {
    LootCatalog idols;
    auto add = [&](const char* name, int flag, float img) {
        LootDef d;
        d.name = name;
        d.category = LootCatalog::CATEGORY_CONSUMABLE;
        d.flags = flag;
        d.values = {img};
        idols.category[LootCatalog::CATEGORY_CONSUMABLE].loot.push_back(d);
    };
    add("icon_three_old", Consumables::FLAGS_ICON_THREE, 40);
    add("potion", Consumables::FLAGS_POTION, 3);
    add("icon_three", Consumables::FLAGS_ICON_THREE, 72);
    LootCatalog* shipped = Catalogs::lootCatalog;
    Catalogs::lootCatalog = &idols;

    Aldrene a;
    a.InitFromMarker(0, {640, 320}, "creed three");
    EXPECT_EQ(a.imgIdx, 72);
    a.Claim(Consumables::FLAGS_ICON_WOODS, nullptr);
    EXPECT_EQ(a.creed, 4);
    EXPECT_EQ(a.imgIdx, -1);
    a.Claim(Consumables::FLAGS_ICON_THREE, nullptr);
    EXPECT_EQ(a.imgIdx, 72);

    Catalogs::lootCatalog = shipped;
}

// A shrine of the Three sends motes up from its floor near the statue while
// it is in view, and none when it is not or while it is being desecrated.
TEST(AldreneTest, CreedMotesRiseOnlyInView) {
    ShrineWorld w;
    w.A().creed = 3;
    w.A().claimFrame = 2;
    auto motes = [] {
        int n = 0;
        ParticleList& l = *ParticleManager::GetList(ParticleManager::BACK_ADD);
        for (int i = 0; i < l.Size(); i++) n += l.Get(i)->exists && l.Get(i)->type == ParticleCatalog::ALDRENE_GLOW;
        return n;
    };
    ScrollManager::Init(nullptr, {1280, 720});
    struct Case {
        Vector2 scroll;
        float desecration;
        bool any;
    } cases[] = {{w.A().loc, 0, true}, {w.A().loc + Vector2(4000, 0), 0, false}, {w.A().loc, 2, false}};
    for (const Case& k : cases) {
        ParticleManager::Reset();
        ScrollManager::scroll = k.scroll;
        w.A().desecrationFrame = k.desecration;
        for (int f = 0; f < 30; f++) w.A().Update(SimHarness::FRAME);
        EXPECT_EQ(motes() > 0, k.any) << k.scroll.X << " " << k.desecration;
        ParticleList& l = *ParticleManager::GetList(ParticleManager::BACK_ADD);
        for (int i = 0; i < l.Size(); i++)
            if (l.Get(i)->exists) { EXPECT_LT((l.Get(i)->loc - w.A().loc).LengthSquared(), 100000.f); }
    }
    ScrollManager::Reset();
}

// With its residents and both waves of guardians slain, a desecration ends:
// the Aldrene is expunged of its creed, the banner shows and the player
// carries off the creed's heart.
TEST(AldreneTest, ADesecrationFoughtToTheEndExpungesTheCreed) {
    ShrineWorld w;
    w.A().creed = 2;
    w.P().aldreneCreed[0] = 2;
    w.A().StartDesecration(&w.P());
    GameStateManager::vanquishedFrame = 0;
    int slain = 0;
    for (int f = 0; f < 60 * 20 && w.A().desecrationFrame > 0; f++) {
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& o = CharMgr::character[i];
            if (o.exists && o.aldreneIdx == 0 && o.playerIdx < 0) {
                o.exists = false;
                slain++;
            }
        }
        AldreneMgr::Update(SimHarness::FRAME);
    }
    EXPECT_FLOAT_EQ(w.A().desecrationFrame, 0);
    EXPECT_LE(slain, 4) << "at most two waves of two guardians (the kinds the catalog has)";
    EXPECT_EQ(w.A().creed, 0);
    EXPECT_EQ(w.P().aldreneCreed[0], 0);
    EXPECT_EQ(w.P().expungedCount, 1);
    EXPECT_EQ(GameStateManager::vanquishedMode, GameStateManager::VANQUISHED_MODE_EXPUNGED);
    EXPECT_GT(GameStateManager::vanquishedFrame, 0);
    int cat = 0, idx = 0;
    if (Catalogs::lootCatalog->FindLoot("expunged_heart", cat, idx)) {
        EXPECT_TRUE(w.P().playerInv.HasInvItem("expunged_heart"));
    }
}
