// Moving platforms, rot wood and blink blocks on small fixture worlds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/character/CharCols.h"
#include "core/GameConsole.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/MapEntityMgr.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float PI = std::numbers::pi_v<float>;

// A shaft column 3 between a top limit (row 2) and a bottom limit (row 12),
// a floor on row 13, and a row of rot wood cells at columns 6-8 of row 13.
std::vector<std::string> Shaft() {
    std::vector<std::string> rows(14, std::string(12, '.'));
    rows[2][3] = 'T';
    rows[12][3] = 'B';
    rows[13] = "#####...####";
    return rows;
}

int CodeOfLimit(char c) { return c == 'T' ? Map::COL_PLAT_TOP_LIMIT : Map::COL_PLAT_BOTTOM_LIMIT; }

struct PlatformWorld {
    SimHarness h{SimWorld::Feet(1, 13), 7};
    SimWorld w{Shaft()};
    MapEntityMgr mgr;

    PlatformWorld() {
        w.map->At(3, 2).col = CodeOfLimit('T');
        w.map->At(3, 12).col = CodeOfLimit('B');
        Map::delta = 0;
    }
    int AddSeg(int layer, Vector2 at, const std::string& str = "") {
        Seg s;
        s.loc = at;
        s.strFlag = str;
        w.map->layer[layer].seg.push_back(s);
        return int(w.map->layer[layer].seg.size()) - 1;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; i++) {
            Map::UpdateDelta(FRAME);
            mgr.Update(*w.map, FRAME);
        }
    }
};

TEST(PlatformsTest, ElevatorWaitsAtItsStartingLimitThenRuns) {
    PlatformWorld pw;
    // The marker stands in the bottom limit cell: it waits there 2 s, then rises.
    pw.mgr.ScanSeg(*pw.w.map, 5, pw.AddSeg(5, {3 * 64 + 32, 12 * 32 + 10}), MapFlags::MAP_FLAGS_V_ELEVATOR_X3);
    ASSERT_EQ(pw.mgr.platformCount, 1);
    MapPlatform& p = pw.mgr.platform[0];
    EXPECT_EQ(p.mode, MapPlatform::MODE_WAIT_BOTTOM);
    EXPECT_EQ(p.minY, 2);
    EXPECT_EQ(p.maxY, 12);
    pw.Step(119);
    EXPECT_FLOAT_EQ(p.segLoc.Y, 13 * 32) << "waits on the floor line below its bottom limit";
    pw.Step(3);
    EXPECT_EQ(p.mode, MapPlatform::MODE_UP);
    pw.Step(5);
    EXPECT_LT(p.segLoc.Y, 13 * 32);
    pw.Step(120);
    EXPECT_EQ(p.mode, MapPlatform::MODE_WAIT_TOP);
    EXPECT_FLOAT_EQ(p.segLoc.Y, 2 * 32);

    // A named one waits for its name, whatever time passes.
    PlatformWorld named;
    named.mgr.ScanSeg(*named.w.map, 15, named.AddSeg(15, {3 * 64 + 32, 2 * 32 + 5}, "plat gate"),
                      MapFlags::MAP_FLAGS_V_ELEVATOR_X3);
    MapPlatform& q = named.mgr.platform[0];
    EXPECT_EQ(q.platName, "gate");
    named.Step(300);
    EXPECT_EQ(q.mode, MapPlatform::MODE_WAIT_TOP);
    named.mgr.SwitchOn("other");
    named.Step(200);
    EXPECT_EQ(q.mode, MapPlatform::MODE_WAIT_TOP);
    named.mgr.SwitchOn("gate");
    named.Step(130);
    EXPECT_EQ(q.mode, MapPlatform::MODE_DOWN);
}

TEST(PlatformsTest, ScanRefusesElevatorsWithoutBothLimitsAndHorizontalOnes) {
    PlatformWorld pw;
    GameConsole::StartCapture();
    pw.mgr.ScanSeg(*pw.w.map, 5, pw.AddSeg(5, {5 * 64 + 10, 6 * 32 + 10}), MapFlags::MAP_FLAGS_V_ELEVATOR_X3);
    pw.mgr.ScanSeg(*pw.w.map, 5, pw.AddSeg(5, {3 * 64 + 10, 12 * 32 + 10}), MapFlags::MAP_FLAGS_H_ELEVATOR_X3);
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(pw.mgr.platformCount, 0);
    EXPECT_EQ(log, "Can't init platform.\n") << "the horizontal one goes without a word";
}

TEST(PlatformsTest, BossCandlesEnterTheirFlagOnceWithoutAnArena) {
    PlatformWorld pw;
    auto& table = pw.w.map->triggerMgr.bossFlagToArenaIdx;
    table.clear();
    table["boss warden_done"] = 2;
    for (const char* str : {"boss warden_done", "boss keeper_done", ""})
        pw.mgr.ScanSeg(*pw.w.map, 5, pw.AddSeg(5, {100, 100}, str), MapFlags::MAP_FLAGS_BOSS_CANDLES);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table["boss warden_done"], 2) << "already bound: kept";
    EXPECT_EQ(table["boss keeper_done"], -1);
    table.clear();
}

TEST(PlatformsTest, ElevatorSlowsNearItsEnds) {
    struct Case {
        float y, top, bottom, speed;
    };
    for (Case c : {Case{1000, 0, 2000, 800}, Case{0, 0, 2000, 120}, Case{150, 0, 2000, 800 * (0.15f + 0.85f * 0.5f)},
                   Case{1900, 0, 2000, 800 * (0.15f + 0.85f / 3)},
                   // A short run slows by the nearer end only.
                   Case{250, 0, 400, 800 * (0.15f + 0.85f * 150 / 300)}})
        EXPECT_NEAR(MapPlatform::ElevatorSpeed(c.y, c.top, c.bottom), c.speed, 0.01f) << c.y << " of " << c.bottom;
}

TEST(PlatformsTest, WheelCarCatchesAJumpFromBelowTwelvePixelsAboveItsSurface) {
    PlatformWorld pw;
    MapPlatform car;
    car.type = MapPlatform::TYPE_WHEEL;
    car.updated = true;
    car.segLoc = car.pSegLoc = {300, 300};
    car.rotation = car.pRotation = PI;   // flat: the surface runs 192 px to the left
    Character& c = pw.h.Hero();
    // Rising from below: caught once the feet reach 12 px above the surface.
    EXPECT_FALSE(car.CheckLand(c, {200, 330}, {200, 289}));
    EXPECT_TRUE(car.CheckLand(c, {200, 330}, {200, 287.9f}));
    EXPECT_FLOAT_EQ(c.loc.Y, 300);
    // Off the surface's span, or while steep, nothing.
    EXPECT_FALSE(car.CheckLand(c, {80, 330}, {80, 280}));
    car.rotation = car.pRotation = PI / 2;
    EXPECT_FALSE(car.CheckLand(c, {300, 330}, {300, 250}));
    // Its place on the wheel: over the top, down the right, under, up the left.
    Vector2 at;
    float angle = 0;
    MapPlatform::WheelPos(PI / 2, {0, 0}, at, angle);
    EXPECT_NEAR(at.Y, -240, 0.01f);
    MapPlatform::WheelPos(1.5f * PI, {0, 0}, at, angle);
    EXPECT_NEAR(at.X, 240, 0.01f);
    EXPECT_NEAR(at.Y, 500, 0.01f);
    EXPECT_TRUE(!MapPlatform::Steep(angle));
}

// A rider running off an end of a wheel car leaves it, except off the outer
// end (the one away from the axle) of a car that climbs straight up its
// side: that end keeps him, standing at it, until the car turns over the top.
TEST(PlatformsTest, AClimbingWheelCarKeepsARiderRunningOffItsOuterEnd) {
    PlatformWorld pw;
    struct Case {
        const char* name;
        Vector2 from, to;   // the car's inner end before and after the step
        float angle, pAngle;
        bool west;          // he runs west, else east
        bool keeps;
    };
    const Vector2 at{600, 300};
    for (const Case& k : {Case{"climbing, west off its outer end", at + Vector2{0, 5}, at, PI, PI, true, true},
                          Case{"climbing, east off its inner end", at + Vector2{0, 5}, at, PI, PI, false, false},
                          Case{"standing, west off its outer end", at, at, PI, PI, true, false},
                          Case{"turning over the top, west off its outer end", at, at + Vector2{0.1f, -4}, PI + 0.02f,
                               PI, true, false},
                          Case{"sinking down the far side, east off its outer end", at - Vector2{0, 5}, at, 2 * PI,
                               2 * PI, false, false}}) {
        SCOPED_TRACE(k.name);
        MapPlatform car;
        car.type = MapPlatform::TYPE_WHEEL;
        car.updated = true;
        car.pSegLoc = k.from, car.segLoc = k.to;
        car.pRotation = k.pAngle, car.rotation = k.angle;
        const bool outerWest = std::cos(k.angle) < 0;
        Character& c = pw.h.Hero();
        c.keys.Clear();
        (k.west ? c.keys.keyLeftRun : c.keys.keyRightRun) = true;
        // Just past the end he runs toward, where his run has taken him.
        const float end = k.west == outerWest ? MapPlatform::WHEEL_SURFACE + 1 : -1.f;
        c.loc = car.pSegLoc + Vector2{std::cos(k.pAngle), std::sin(k.pAngle)} * end;
        EXPECT_EQ(car.UpdateCharacter(c, c.loc, *pw.w.map, false), k.keeps);
        if (k.keeps) {
            EXPECT_FLOAT_EQ(c.loc.X, at.X - MapPlatform::WHEEL_SURFACE) << "he stands at the end";
        }
    }
}

TEST(PlatformsTest, SkiffCarriesItsRiderAndLandsHimOnTheFarShoreInsideTheWorld) {
    PlatformWorld pw;
    pw.mgr.ScanSeg(*pw.w.map, 5, pw.AddSeg(5, {400, 13 * 32}), MapFlags::MAP_FLAGS_RIGHT_SKIFF);
    ASSERT_EQ(pw.mgr.platformCount, 1);
    MapPlatform& skiff = pw.mgr.platform[0];
    pw.Step(1);
    Character& hero = pw.h.Hero();
    hero.loc = {420, 13 * 32};
    hero.platform = 0;
    hero.state = Character::STATE_GROUND;
    skiff.active = true;
    EXPECT_TRUE(pw.mgr.OnActiveSkiff(hero));
    for (int i = 0; i < 60; i++) {
        const Vector2 before = skiff.segLoc;
        pw.Step(1);
        const float moved = skiff.segLoc.X - before.X;
        const float x = hero.loc.X;
        ASSERT_TRUE(skiff.UpdateCharacter(hero, hero.loc, *pw.w.map, false));
        EXPECT_NEAR(hero.loc.X - x, moved, 1e-3f);
    }
    EXPECT_GT(skiff.segLoc.X, 400);
    // The fixture world ends at x 768: the skiff turns home and the rider comes
    // ashore at the far landing, moved into the grid with a console line.
    GameConsole::StartCapture();
    for (int i = 0; i < 600 && skiff.active; i++) {
        pw.Step(1);
        skiff.UpdateCharacter(hero, hero.loc, *pw.w.map, false);
    }
    const std::string log = GameConsole::StopCapture();
    EXPECT_FALSE(skiff.active);
    EXPECT_FLOAT_EQ(skiff.segLoc.X, 400) << "home again";
    EXPECT_EQ(hero.platform, -1);
    EXPECT_LE(hero.loc.X, 12 * 64.f);
    EXPECT_NE(log.find("Skiff landing outside the world"), std::string::npos) << log;
}

// Rot wood in a row of three: standing on the middle one.
struct RotRow : PlatformWorld {
    RotRow() {
        for (int x : {6, 7, 8})
            mgr.ScanSeg(*w.map, 5, AddSeg(5, {x * 64.f, 13 * 32.f}), MapFlags::MAP_FLAGS_ROT_WOOD);
        previous = MapMgr::entityMgr;
    }
    ~RotRow() { MapMgr::entityMgr = previous; }
    // Runs the wood the way the world does, from the manager the collision reads.
    void Run(float seconds, bool standing) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); i++) {
            if (standing)
                MapMgr::entityMgr.StandOnRotWood(1);
            for (int k = 0; k < MapMgr::entityMgr.rotWoodCount; k++)
                MapMgr::entityMgr.rotWood[size_t(k)].Update(FRAME);
        }
    }
    int Phase(int id) const { return MapMgr::entityMgr.GetRotWoodPhase(id); }
    MapEntityMgr previous;
};

TEST(PlatformsTest, RotWoodCollapsesASecondAfterShakingAndPullsItsNeighboursAfterIt) {
    RotRow r;
    ASSERT_EQ(r.mgr.rotWoodCount, 3);
    EXPECT_EQ(r.w.map->At(7, 13).col, Map::COL_ROT_WOOD_START_IDX + 1);
    MapMgr::entityMgr = r.mgr;
    r.Run(0.95f, true);
    EXPECT_EQ(r.Phase(1), RotWood::PHASE_SHAKY);
    r.Run(0.1f, true);
    EXPECT_EQ(r.Phase(1), RotWood::PHASE_DESTROYED) << "a second after it began to shake";
    // Its five planks fly from where they were drawn: 6 px apart from 8 px above the cell's top.
    std::vector<float> plankY;
    for (const Particle& q : ParticleManager::particleList[ParticleManager::BACK_NORMAL].particle)
        if (q.exists && q.type == ParticleCatalog::ROT_WOOD_BIT && q.loc.X == 7 * 64 + 32) plankY.push_back(q.loc.Y);
    std::sort(plankY.begin(), plankY.end());
    EXPECT_EQ(plankY, (std::vector<float>{13 * 32 - 8, 13 * 32 - 2, 13 * 32 + 4, 13 * 32 + 10, 13 * 32 + 16}));
    EXPECT_EQ(MapMgr::entityMgr.rotWood[1].PlankLoc(0), Vector2(7 * 64 + 32, 13 * 32 - 8));
    EXPECT_EQ(r.Phase(0), RotWood::PHASE_SHAKY);
    EXPECT_EQ(r.Phase(2), RotWood::PHASE_SHAKY);
    EXPECT_FALSE(CharCols::TestCol(SimWorld::Cell(7, 13) + Vector2{32, 8}, true, 0)) << "its cell is empty";
    EXPECT_TRUE(CharCols::TestCol(SimWorld::Cell(6, 13) + Vector2{32, 8}, true, 0));
    r.Run(0.12f, false);
    EXPECT_EQ(r.Phase(0), RotWood::PHASE_DESTROYED) << "the neighbours about 0.1 s later";
    EXPECT_EQ(r.Phase(2), RotWood::PHASE_DESTROYED);
    r.Run(9.95f, false);
    EXPECT_EQ(r.Phase(1), RotWood::PHASE_INTACT) << "grown back 10 s after it fell";
    EXPECT_TRUE(CharCols::TestCol(SimWorld::Cell(7, 13) + Vector2{32, 8}, true, 0));
}

TEST(PlatformsTest, RotWoodLeftSoonStaysWhole) {
    RotRow r;
    MapMgr::entityMgr = r.mgr;
    r.Run(0.5f, true);
    EXPECT_EQ(r.Phase(1), RotWood::PHASE_SHAKY);
    r.Run(1.0f, false);
    EXPECT_EQ(r.Phase(1), RotWood::PHASE_INTACT);
    for (int id : {0, 1, 2})
        EXPECT_EQ(r.Phase(id), RotWood::PHASE_INTACT);
}

TEST(PlatformsTest, BlinkPhasesOverOneCycle) {
    struct Case {
        float phase;
        bool main0, main1;
        int quickOn;   // bit k: quick block k is on
    };
    // Quick block k is on while trunc(phase + k) mod 6 is 4, 5 or 0.
    for (Case c : {Case{0.5f, true, false, 0b110001}, Case{2.5f, true, false, 0b011100}, Case{3.0f, false, false, 0b001110},
                   Case{3.5f, false, true, 0b001110}, Case{5.5f, false, true, 0b100011}}) {
        EXPECT_EQ(BlinkPlatMgr::MainOn(0, c.phase), c.main0) << c.phase;
        EXPECT_EQ(BlinkPlatMgr::MainOn(1, c.phase), c.main1) << c.phase;
        for (int k = 0; k < BlinkPlatMgr::TOTAL_QUICK_BLINKS; k++)
            EXPECT_EQ(BlinkPlatMgr::QuickOn(k, c.phase), bool(c.quickOn & (1 << k))) << c.phase << " quick " << k;
    }
    // A block coming on is newly on until a drawing has seen it.
    BlinkPlatMgr::Reset();
    BlinkPlatMgr::Update(0.2f);
    EXPECT_EQ(BlinkPlatMgr::mainBlinkPhase[0], BlinkPlatMgr::BLINK_NEWLY_ON);
    BlinkPlatMgr::Update(FRAME);
    EXPECT_EQ(BlinkPlatMgr::mainBlinkPhase[0], BlinkPlatMgr::BLINK_NEWLY_ON);
    BlinkPlatMgr::glowBrite = true;
    BlinkPlatMgr::Update(FRAME);
    EXPECT_EQ(BlinkPlatMgr::mainBlinkPhase[0], BlinkPlatMgr::BLINK_ON);
    EXPECT_FALSE(BlinkPlatMgr::glowBrite);
    BlinkPlatMgr::Reset();
}

TEST(PlatformsTest, RedBlockDissolvesNearARuneHolder) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    SimHarness h(SimWorld::Feet(2, 15), 3);
    SimWorld w(rows);
    w.map->At(10, 10).col = Map::COL_RED_BLOCK;
    const Vector2 corner = SimWorld::Cell(10, 10);
    Character& hero = h.Hero();
    hero.buffs.torch = 1;
    auto drawAt = [&](float dist) {
        // The holder's point is 50 px above the feet, `dist` left of the corner.
        hero.loc = corner + Vector2{-dist, 50};
        BlinkPlatMgr::DrawRedBlock(10, 10);
        return w.map->At(10, 10).col;
    };
    BlinkPlatMgr::redBlockRune = false;
    EXPECT_EQ(drawAt(0), Map::COL_RED_BLOCK) << "no rune: solid";
    BlinkPlatMgr::redBlockRune = true;
    EXPECT_EQ(drawAt(400), Map::COL_RED_BLOCK);
    EXPECT_EQ(drawAt(260), Map::COL_RED_BLOCK);
    EXPECT_EQ(drawAt(250), Map::COL_RED_EMPTY) << "dissolved within about 255 px";
    EXPECT_EQ(drawAt(400), Map::COL_RED_BLOCK) << "back when the holder leaves";
    hero.loc = corner + Vector2{0, 50};
    EXPECT_FLOAT_EQ(BlinkPlatMgr::GetRuneAlpha(corner + Vector2{-170, 0}), 1) << "fully gone within 173 px";
    EXPECT_LT(BlinkPlatMgr::GetRuneAlpha(corner + Vector2{-180, 0}), 1);
    hero.buffs.torch = 0;
    EXPECT_FLOAT_EQ(BlinkPlatMgr::GetRuneAlpha(corner + Vector2{0, 0}), 0) << "no torch, no sight";
    BlinkPlatMgr::Reset();
}

}  // namespace
