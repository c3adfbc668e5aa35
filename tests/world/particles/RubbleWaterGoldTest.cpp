// Rubble and the boulder, water drops and splashes, coins, and the glows whose
// clocks matter, on small collision fixtures with the generator seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FamilyFixture.h"
#include "world/character/CharTrigEffects.h"
#include "core/DrawTrace.h"
#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "gfx/ScrollManager.h"
#include "world/particles/glow/Glows.h"
#include "world/particles/gold/Gold.h"
#include "world/particles/smoke/Smoke.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "world/player/Player.h"

using namespace fixture;

namespace {

// A ceiling on row 0, walls at both ends, and a ramp rising to the right
// (columns 9-12) onto a raised floor; flat floor on row 13 west of it.
const std::vector<std::string> RAMP = {
    "####################", "#..................#", "#..................#", "#..................#",
    "#..................#", "#..................#", "#..................#", "#..................#",
    "#..................#", "#.........../#######", "#........../########", "#........./#########",
    "#......../##########", "####################",
};

// Records the sound cues played during a test, so that tests can assert on sounds by name and
// count. The water line is shared between tests, so TearDown puts it back to -1, the value for no
// water.
class RubbleWaterGold : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // The listener holds this fixture's address, so TearDown removes it before the fixture
        // goes. It keeps the text after the prefix, so "Sound.Play3DSound woodbit" is stored as
        // "woodbit", and other steps are ignored.
        DrawTrace::Install([this](const char* step) {
            constexpr const char* CUE = "Sound.Play3DSound ";
            if (std::strncmp(step, CUE, std::strlen(CUE)) == 0) heard.emplace_back(step + std::strlen(CUE));
        });
    }
    void TearDown() override {
        DrawTrace::Remove();
        Water::waterLev = -1;
        FamilyTest::TearDown();
    }
    sim::SimHarness& Ramp() {
        // The old harness is dropped first. Plain assignment would build the new one while the old
        // still lived, and run the old one's destructor afterwards.
        harness.reset();
        ParticleManager::ClearAll();
        harness = std::make_unique<sim::SimHarness>(RAMP, sim::SimWorld::Feet(3, 13), 1);
        return *harness;
    }
    // Compares whole names, so "door" counts neither "guidedoor" nor "doorclick".
    int Heard(const std::string& cue) const {
        int n = 0;
        for (const std::string& s : heard) n += s == cue;
        return n;
    }
    std::vector<std::string> heard;
};

// ---- Puffs ---------------------------------------------------------------------------

// Where a puff slows: the velocity and spin it keeps as its life passes a mark.
TEST_F(RubbleWaterGold, PuffsSlowAtTheMarksOfTheirLives) {
    struct Case {
        int type;
        float at;          // the life it is set just above
        float keepV, keepSpin;
    };
    for (Case k : {Case{PC::DUST, 0.3f, 0.1f, 1}, Case{PC::WISP, 1.5f, 0.1f, 0.5f}, Case{PC::WISP, 1.4f, 0.1f, 0.5f},
                   Case{PC::STATUE_WISP, 1.4f, 0.1f, 0.5f}, Case{PC::POISON, 0.6f, 0.5f, 0.5f},
                   Case{PC::POISON, 0.4f, 0.25f, 0.5f}, Case{PC::FACEBREATH, 0.75f, 0.5f, 1},
                   Case{PC::FACEBREATH, 0.25f, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << k.type << " at " << k.at);
        ParticleManager::ClearAll();
        Particle* p = Spawn(PM::FORE_NORMAL, k.type, {300, 100}, {100, 40}, 1, 0, 0, -1);
        ASSERT_NE(p, nullptr);
        // Half an update above the mark, so the next step crosses it: for dust 0.3083 falls to
        // 0.2917, and the speed of 100 drops to 10.
        p->frame = k.at + STEP / 2;
        p->rDir = 2;
        Step();
        EXPECT_NEAR(p->traj.X, 100 * k.keepV, 1e-3f);
        EXPECT_NEAR(p->rDir, 2 * k.keepSpin, 1e-5f);
        Step();   // once only
        EXPECT_NEAR(p->traj.X, 100 * k.keepV, 1e-3f);
    }
    // A statue wisp starts at its mark of 1.5 s and so never passes it.
    ParticleManager::ClearAll();
    Particle* w = Spawn(PM::FORE_NORMAL, PC::STATUE_WISP, {300, 100}, {100, 0}, 1, 0, 0, -1);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->frame, 1.5f);
    Step();
    EXPECT_FLOAT_EQ(w->traj.X, 100);
    // Smash dust halves its speed on each fifth of a second of its clock.
    ParticleManager::ClearAll();
    Particle* d = Spawn(PM::BACK_NORMAL, PC::SMASH_DUST, {300, 100}, {160, 0}, 1, 0, 0, -1);
    ASSERT_NE(d, nullptr);
    // Starting between marks keeps rounding out of the count: 0.95 falls to 0.55, past 0.8 and
    // 0.6, and 160 halves to 80 and then 40.
    d->frame = 0.95f;
    Step(24);   // 0.4 s: two ticks of 5
    EXPECT_NEAR(d->traj.X, 40, 1e-3f);
}

// ---- Rubble -------------------------------------------------------------------------

// A candle's smoke points along its flight for its first 0.3 s, then spins.
TEST_F(RubbleWaterGold, CandleSmokePointsAlongItsFlightAtFirst) {
    World();
    for (Vector2 v : {Vector2{100, 0}, Vector2{0, -80}, Vector2{-60, -60}}) {
        Particle* c = Spawn(PM::FORE_NORMAL, PC::CANDLE, {300, FLOOR_Y - 200}, v, 1, 0, 0, -1);
        ASSERT_NE(c, nullptr);
        for (int frame = 0; frame < 15; frame++) {
            Step();
            const Vector2 along = BaseParticle::Dir(c->rotation);
            const Vector2 u = BaseParticle::Unit(c->traj);
            // The dot product of two unit vectors is 1 when they agree. Comparing directions
            // rather than angles avoids false differences of a full turn.
            EXPECT_NEAR(along.X * u.X + along.Y * u.Y, 1, 1e-3f) << v.X << ", " << v.Y << " frame " << frame;
        }
    }
}

TEST_F(RubbleWaterGold, ASlowFragmentRestsWhereItTouchesSoundsOnceAndLiesFlat) {
    struct Case {
        float rotation, flat;
    };
    // It settles on the nearer flat side: 2 lies past a quarter turn (1.57) and goes to PI, while
    // 5.5 lies past three quarters (4.71) and ends at 0. The -1 case covers an angle that has to
    // be brought into the range of one turn.
    for (Case k : {Case{1, 0}, Case{2, Trig::PI}, Case{3.5f, Trig::PI}, Case{5.5f, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(k.rotation);
        World();
        heard.clear();
        Particle* b = Spawn(PM::BACK_NORMAL, PC::SMASH_BIT, {8 * 64.f, FLOOR_Y - 20}, {40, 50}, 1, k.rotation, 3, -1);
        ASSERT_NE(b, nullptr);
        b->aux = Rubble::MAT_WOOD;   // as broken props write it after the add
        // Without spin the fragment lands at the angle of its case, which the choice of side
        // depends on.
        b->rDir = 0;
        int n = 0;
        while (!b->grounded && n++ < 60) Step();
        ASSERT_TRUE(b->grounded);
        const Vector2 at = b->loc;
        EXPECT_TRUE(Solid(at)) << "it rests where it touched";
        const float r0 = b->rotation;
        EXPECT_GE(r0, 0.f);
        EXPECT_LE(r0, Trig::TWO_PI);
        Step();
        // Within 40 * STEP of the goal, about 0.67 rad, the turn ends in less than a full step, so
        // the rate is measured on wider turns.
        if (r0 != k.flat && std::fabs(r0 - k.flat) > 40 * STEP) {
            EXPECT_NEAR(std::fabs(b->rotation - r0), 40 * STEP, 1e-3f) << "it turns at 40 rad/s";
        }
        Step(30);
        EXPECT_FLOAT_EQ(b->rotation, k.flat);
        EXPECT_EQ(b->loc, at);
        EXPECT_EQ(Heard("woodbit"), 1);
    }
}

TEST_F(RubbleWaterGold, AFastFragmentBouncesKeepingAQuarterOfItsFallAndHalfItsDrift) {
    World();
    Particle* b = Spawn(PM::BACK_NORMAL, PC::SMASH_BIT, {8 * 64.f, FLOOR_Y - 10}, {400, 200}, 1, 0, 3, -1);
    ASSERT_NE(b, nullptr);
    b->aux = Rubble::MAT_ROCK;
    Vector2 before = b->traj;
    int n = 0;
    while (b->traj.Y > 0 && n++ < 30) {
        before = b->traj;
        Step();
    }
    EXPECT_FALSE(b->grounded);
    EXPECT_NEAR(b->traj.X, before.X * 0.5f, 1e-3f);
    // Gravity is added before the bounce in the same update, so the quarter is taken of the fall
    // with that gain, not of the speed last seen.
    EXPECT_NEAR(b->traj.Y, -(before.Y + Rubble::GRAVITY * STEP) * 0.25f, 1e-2f);
    EXPECT_LT(b->loc.Y, FLOOR_Y);
    EXPECT_EQ(Heard("rockbit"), 1);
}

TEST_F(RubbleWaterGold, RubbleSoundsByMaterialRotWoodAlwaysAsWood) {
    struct Case {
        int type, material;
        const char* cue;   // nullptr: silent
    };
    // Materials 7 and -1 have no cue for a smash bit, yet rot wood given 7 still sounds as wood:
    // its type overrides the material.
    for (Case k : {Case{PC::SMASH_BIT, 1, "junkbit"}, Case{PC::SMASH_BIT, 2, "potbit"},
                   Case{PC::SMASH_BIT, 7, nullptr}, Case{PC::SMASH_BIT, -1, nullptr},
                   Case{PC::ROT_WOOD_BIT, 7, "woodbit"}}) {
        SCOPED_TRACE(k.material);
        World();
        heard.clear();
        // The material as the spawner's owner argument (the stake bits' way) or written after the add.
        Particle* b = Spawn(PM::BACK_NORMAL, k.type, {8 * 64.f, FLOOR_Y - 20}, {0, 50}, 1, 0, 108, k.material);
        ASSERT_NE(b, nullptr);
        Step(20);
        // Landing is required in the silent cases as well, so silence cannot come from a fragment
        // that never touched down.
        EXPECT_TRUE(b->grounded);
        if (k.cue) {
            EXPECT_EQ(Heard(k.cue), 1);
            EXPECT_EQ(heard.size(), 1u);
        } else {
            EXPECT_TRUE(heard.empty());
        }
    }
}

TEST_F(RubbleWaterGold, RubbleThrownUpIntoACeilingBouncesOffIt) {
    Ramp();
    // The ceiling row ends at 32 px, so the fragment starts 6 px under it and, at some 3 px an
    // update, meets it within the ten updates allowed.
    Particle* b = Spawn(PM::BACK_NORMAL, PC::SMASH_BIT, {5 * 64.f, 32 + 6}, {0, -200}, 1, 0, 3, Rubble::MAT_POT);
    ASSERT_NE(b, nullptr);
    int n = 0;
    while (b->traj.Y < 0 && n++ < 10) Step();
    EXPECT_FALSE(b->grounded);
    EXPECT_EQ(Heard("potbit"), 1);
    EXPECT_GT(b->traj.Y, 0.f);
    EXPECT_FALSE(Solid(b->loc));
    Step(60);
    EXPECT_GT(b->loc.Y, 300.f) << "it falls away from the ceiling";
}

// ---- Boulder ------------------------------------------------------------------------

TEST_F(RubbleWaterGold, ABoulderRollsDownARampRaisingDustOnceFastAndStopsAtTheWall) {
    Ramp();
    Particle* b = Spawn(PM::FORE_NORMAL, PC::BOULDER, {11 * 64.f + 20, 9 * 32.f - 150}, {0, -10}, 1, 0, 1, -1);
    ASSERT_NE(b, nullptr);
    std::vector<float> contacts;
    bool dustSlow = false;
    for (int i = 0; i < 120 && b->exists; i++) {
        const float vy = b->traj.Y;
        const size_t farms = Live(PM::FORE_NORMAL, PC::DUST_FARM).size();
        Step();
        // A contact shows as a fall turned into a rise of exactly 200. The exact comparison relies
        // on the contact setting that value whatever the speed of the fall.
        if (vy > 0 && b->traj.Y == -200) {
            contacts.push_back(b->traj.X);
            if (Live(PM::FORE_NORMAL, PC::DUST_FARM).size() > farms && std::fabs(b->traj.X) <= 300) dustSlow = true;
        }
        if (contacts.size() >= 3) break;
    }
    ASSERT_GE(contacts.size(), 2u);
    // The first two contacts with the ramp each add 200 of speed to the west. The first leaves the
    // boulder at 200, below the 300 that dust needs, and the second at 400, above it.
    EXPECT_FLOAT_EQ(contacts[0], -200);
    EXPECT_FLOAT_EQ(contacts[1], -400);
    EXPECT_FALSE(dustSlow);
    EXPECT_GE(Heard("stonedoor"), 1);
    EXPECT_FALSE(Live(PM::FORE_NORMAL, PC::DUST_FARM).empty());
    EXPECT_LT(b->rDir, 0.f);
    // It rolls on west along the flat floor into the wall; from there it ends within a second.
    int n = 0;
    while (b->exists && b->frame > 1 && n++ < 600) Step();
    // The loop stops once a second or less of life is left; the position then shows that this
    // happened near the west wall and not on the way there.
    ASSERT_LE(b->frame, 1.f);
    EXPECT_LT(b->loc.X, 4 * 64.f);
    EXPECT_LE(Life(*b, 120), 61);
}

// ---- Water --------------------------------------------------------------------------

TEST_F(RubbleWaterGold, HolyWaterInAWallVanishesInATenthOfASecond) {
    World();
    Particle* inWall = Spawn(PM::FORE_ADD, PC::HOLY_WATER, {WALL_X + 40, 100}, {0, 0}, 1, 0, 0, -1);
    ASSERT_NE(inWall, nullptr);
    // A tenth of a second is six updates, with one to spare. The drop in free air below lasts
    // about 60.
    EXPECT_LE(Life(*inWall), 7);
    Particle* free = Spawn(PM::BACK_REFRACT, PC::REFRACT_HOLY_WATER, {5 * 64.f, 300}, {0, -1300}, 1, 0, 0, -1);
    ASSERT_NE(free, nullptr);
    EXPECT_NEAR(Life(*free), 60, 1);
}

TEST_F(RubbleWaterGold, AStepSplashesOnlyWithFeetMoreThan40PxUnderTheWaterLine) {
    World();
    Character& h = Hero();
    struct Case {
        float below;
        bool splash;
    };
    // The 40 and 41 cases pin the limit as strict: exactly 40 px under makes no splash. In the
    // -100 case the feet are above the line.
    for (Case k : {Case{40, false}, Case{41, true}, Case{-100, false}}) {
        SCOPED_TRACE(k.below);
        ParticleManager::ClearAll();
        heard.clear();
        Water::waterLev = h.loc.Y - k.below;
        h.trigs.effects.MakeStep(h, h.loc);
        const std::vector<Particle*> splash = Live(PM::FORE_ADD, PC::WATER_SPLASH);
        EXPECT_EQ(splash.size(), k.splash ? 1u : 0u);
        EXPECT_EQ(Live(PM::FORE_ADD, PC::WATER_SPLASH_BIT).size(), k.splash ? 3u : 0u);
        EXPECT_EQ(Heard("splish"), k.splash ? 1 : 0);
        if (k.splash) {
            EXPECT_EQ(splash[0]->loc, h.loc - Vector2(0, 8));
            for (Particle* bit : Live(PM::FORE_ADD, PC::WATER_SPLASH_BIT)) {
                EXPECT_LE(bit->traj.Y, -50.f);
                EXPECT_GE(bit->traj.Y, -300.f);
                EXPECT_EQ(bit->owner, -1);
            }
        }
    }
    // Taken as a height, -1 would put the feet far under the surface, so it has to be treated as a
    // mark and not as a depth.
    Water::waterLev = -1;   // no water line: no splash however deep the feet
    ParticleManager::ClearAll();
    h.trigs.effects.MakeStep(h, h.loc);
    EXPECT_TRUE(Live(PM::FORE_ADD, PC::WATER_SPLASH).empty());
}

// The null back end records each draw: the trickle's two copies, the coin's
// wait, and the guide door's phases are seen in what reaches the batch.
class RubbleWaterGoldDrawn : public RubbleWaterGold {
protected:
    static void SetUpTestSuite() {
        sim::SimHarness::LoadContent();   // the null back end and the catalogs, in a program of its own
        content = new ContentManager("Content");
        ASSERT_TRUE(Textures::Init(content));
        if (SpriteTools::sprite == nullptr) SpriteTools::Init();
    }
    static void TearDownTestSuite() {
        // The textures were initialised from the content manager, so they are reset before it is
        // deleted.
        Textures::Reset();
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        RubbleWaterGold::SetUp();
        PM::spritesTexIdx = Textures::GetTextureIdx("sprites");
        ASSERT_NE(Textures::Get(PM::spritesTexIdx), nullptr);
        Textures::Get(PM::spritesTexIdx)->IsLoaded();
        Textures::WaitForLoaders();
        ASSERT_NE(GetNullVideo(), nullptr);
        ASSERT_NE(SpriteTools::sprite, nullptr);
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        ASSERT_GT(ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE], 0.f);
    }
    void TearDown() override {
        // The null back end outlives the test, so recording is switched off and emptied, or quads
        // left by one test could reach the next.
        GetNullVideo()->recording = false;
        GetNullVideo()->record.clear();
        ScrollManager::Reset();
        RubbleWaterGold::TearDown();
    }
    // The quads one particle draws: (width, height, alpha) of each.
    static std::vector<Vector3> Quads(Particle& p) {
        // The batch may hold its quads back until End, so recording stays on until End has
        // returned. Vertices come four to a quad and run round its corners: 0 to 1 gives the width
        // and 0 to 3 the height, and hypot keeps both right for a rotated quad. The alpha is that
        // of the first corner.
        NullVideo* v = GetNullVideo();
        v->record.clear();
        v->recording = true;
        SpriteTools::BeginAlpha();
        p.Draw(1);
        SpriteTools::End();
        v->recording = false;
        std::vector<Vector3> out;
        for (const auto& d : v->record)
            for (size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                const auto& a = d.vertices[i];
                const auto& b = d.vertices[i + 1];
                const auto& c = d.vertices[i + 3];
                out.push_back({std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - a.x, c.y - a.y), a.a});
            }
        return out;
    }
    inline static ContentManager* content = nullptr;
};

TEST_F(RubbleWaterGoldDrawn, ATricklesLightCopyIsAQuarterAsBrightAndThinsAsItEnds) {
    World();
    Particle* refr = Spawn(PM::BACK_REFRACT, PC::REFRACT_CAVE_TRICKLE, {300, 100}, {0, 0}, 0.15f, 1, 1, 0);
    Particle* light = Spawn(PM::BACK_ADD, PC::REFRACT_CAVE_TRICKLE, {300, 100}, {0, 0}, 0.15f, 0.25f, 1, 1);
    ASSERT_TRUE(refr && light);
    Step(45);   // both dimmer than full, so that no alpha is clipped
    EXPECT_GT(refr->traj.Y, 0.f) << "it falls";
    const std::vector<Vector3> r = Quads(*refr), l = Quads(*light);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(l.size(), 1u);
    const float ratio = l[0].Z / r[0].Z;
    // The bounds, about 0.21 to 0.30, are a quarter widened by 3 / 2.5 either way, which leaves
    // room for the two copies to differ by that factor.
    EXPECT_GT(ratio, 0.25f * 2.5f / 3);
    EXPECT_LT(ratio, 0.25f * 3 / 2.5f);
    EXPECT_NEAR(l[0].X / r[0].X, light->frame, 0.02f) << "the light copy narrows with its life";
    EXPECT_FLOAT_EQ(l[0].Y, r[0].Y);
    light->frame = 0.01f;
    EXPECT_LT(Quads(*light)[0].X, r[0].X * 0.02f);
}

// ---- Gold ---------------------------------------------------------------------------

TEST_F(RubbleWaterGoldDrawn, ACoinHidesUntilItsPopAndThePlayerWhereItLandsTakesItAtOnce) {
    World();
    Player& pl = harness->ThePlayer();
    pl.gold = 5;
    pl.drawGoldAdd = 0;
    pl.drawGoldAddFrame = 0;
    // Over the hero's head, so that it lands at the hero's feet.
    Particle* c = Spawn(PM::FORE_ADD, PC::GOLD, Hero().loc - Vector2(0, 45), {}, 0.5f, 0, 7, -1);
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->frame, Gold::SHOWN);
    const Vector2 at = c->loc;
    int n = 0;
    while (c->frame > Gold::SHOWN && n++ < 60) {
        EXPECT_TRUE(Quads(*c).empty()) << "hidden before its pop";
        EXPECT_EQ(c->loc, at);
        Step();
    }
    EXPECT_FALSE(Quads(*c).empty());
    EXPECT_LT(c->traj.Y, 0.f) << "it pops up";
    n = 0;
    while (c->exists && c->type == PC::GOLD && !c->grounded && n++ < 120) Step();
    ASSERT_TRUE(c->exists && c->grounded);
    // The update that lands the coin does not pay yet; the next one does, and takes the gold from
    // 5 to 12.
    EXPECT_EQ(pl.gold, 5);
    Step();
    EXPECT_FALSE(c->exists && c->type == PC::GOLD);
    EXPECT_EQ(pl.gold, 12);
    EXPECT_EQ(pl.drawGoldAdd, 7);
    EXPECT_FLOAT_EQ(pl.drawGoldAddFrame, 3);
    EXPECT_GE(Live(PM::FORE_ADD, PC::GOLD_GLOW).size(), 5u);
    // A second coin while the readout still shows adds to it.
    Particle* d = Spawn(PM::FORE_ADD, PC::GOLD, Hero().loc - Vector2(0, 45), {}, 0, 0, 3, -1);
    ASSERT_NE(d, nullptr);
    n = 0;
    while (d->exists && d->type == PC::GOLD && n++ < 120) Step();
    // At most 120 updates, two seconds, pass before this check, which is inside the 3 s of the
    // readout. It therefore goes from 7 to 10 instead of starting again at 3.
    EXPECT_EQ(pl.gold, 15);
    EXPECT_EQ(pl.drawGoldAdd, 10);
}

TEST_F(RubbleWaterGold, OfTwoPlayersOnACoinTheLowerCharacterIndexTakesItOnce) {
    World();
    Player& p0 = harness->ThePlayer();
    Player& p1 = *PlayerMgr::Get(1);
    p1.active = true;
    p1.gold = p0.gold = 0;
    const int second = CharMgr::AddCharacter("hero", Hero().loc + Vector2(10, 0), Character::FACE_LEFT, 1,
                                             Character::TEAM_GOOD_GUYS);
    ASSERT_GE(second, 0);
    CharMgr::character[second].SetPlayerIdx(1);
    // Sorted by index, since the slot AddCharacter returns may lie before or after the hero's.
    Character& low = CharMgr::character[std::min(Hero().ID, second)];
    Character& high = CharMgr::character[std::max(Hero().ID, second)];
    Player& lowP = *low.GetPlayer();
    Player& highP = *high.GetPlayer();
    ASSERT_NE(&lowP, &highP);
    Particle* c = Spawn(PM::FORE_ADD, PC::GOLD, low.loc - Vector2(0, 45), {}, 0, 0, 4, -1);
    ASSERT_NE(c, nullptr);
    Step(120);
    EXPECT_EQ(lowP.gold, 4);
    EXPECT_EQ(highP.gold, 0);
    EXPECT_TRUE(Live(PM::FORE_ADD, PC::GOLD).empty());
    // The lower index wins even when it stands farther off (within reach).
    std::swap(low.loc, high.loc);
    // After the swap the coin drops onto the higher index while the lower stands 10 px away, so
    // nearness would favour the higher. The lower one's gold still goes from 4 to 8.
    Spawn(PM::FORE_ADD, PC::GOLD, high.loc - Vector2(0, 45), {}, 0, 0, 4, -1);
    Step(120);
    EXPECT_EQ(lowP.gold, 8);
    EXPECT_EQ(highP.gold, 0);
    (void)p0;
    // Player 1 belongs to PlayerMgr and not to this fixture, so the flag could stay set for later
    // tests.
    p1.active = false;
}

// ---- Monster powers and the guide door ------------------------------------------

TEST_F(RubbleWaterGold, ANightmareScreamChecksExactlyTenHitsInItsSecond) {
    World();
    Character& s = Soldier({6 * 64.f, FLOOR_Y});
    // Enough health to live through ten hits, as a soldier who died partway would end the count
    // early.
    s.hp = 1e6f;
    Particle* f = Spawn(PM::FORE_NORMAL, PC::NIGHTMARESCREAM_FARM, s.loc - Vector2(0, 60), {}, 1, 0, 0, Hero().ID);
    ASSERT_NE(f, nullptr);
    int hits = 0, frames = 0;
    float hp = s.hp;
    while (f->exists && f->type == PC::NIGHTMARESCREAM_FARM && frames++ < 600) {
        // Clears the ethereal time and the slowed time before the step, so that neither hides a
        // later hit or stretches the second.
        s.etherealFrame = 0;
        Hero().update.slowTime = s.update.slowTime = 0;
        Step();
        // A hit shows as a drop in health, counted at most once an update. Ten in about 60 updates
        // is one every six.
        if (s.hp < hp) hits++;
        hp = s.hp;
    }
    EXPECT_EQ(hits, 10);
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_FALSE(Live(PM::BACK_REFRACT, PC::NIGHTMARESCREAM_BIT).empty());
    EXPECT_FALSE(Live(PM::FORE_SUB, PC::NIGHTMARESCREAM_BIT).empty());
    EXPECT_FALSE(Live(PM::BACK_ADD, PC::NIGHTMARESCREAM_BIT).empty());
}

TEST_F(RubbleWaterGold, ADesecrationBitHangsTenTimesLongerOnceBelowFourTenths) {
    World();
    Particle* b = Spawn(PM::FORE_SUB, PC::DESECRATION_BIT, {300, 100}, {550, 0}, 1, 0, 0, -1);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->loc.X, 300 + 55) << "placed a tenth of a second ahead";
    // Six updates bring it to 0.4; from there its life runs at a tenth of the pace, 0.4 / (0.1 /
    // 60) = 240 updates, so about 246 in all.
    b->frame = 0.4f + 6 * STEP;
    EXPECT_NEAR(Life(*b, 1000), 6 + 0.4f / (0.1f * STEP), 2);
}

TEST_F(RubbleWaterGold, TheGuideDoorOpensAtThreeSecondsLeftWithBothSoundsAndIsGoneAtTwo) {
    World();
    heard.clear();
    Particle* d = Spawn(PM::BACK_NORMAL, PC::GUIDE_DOOR, {600, FLOOR_Y}, {}, 1, 0, 0, -1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Heard("guidedoor"), 1);
    int n = 0;
    while (d->frame > 3 && n++ < 400) {
        EXPECT_EQ(Heard("door"), 0);
        Step();
    }
    EXPECT_EQ(Heard("door"), 1);
    EXPECT_EQ(Heard("doorclick"), 1);
    // The door is still closed at the moment of the sounds and past half open 0.8 s later, so the
    // movement follows them.
    EXPECT_FLOAT_EQ(GuideDoor::Swing(3.0f), 0);
    EXPECT_GT(GuideDoor::Swing(2.2f), 0.5f);
    EXPECT_FALSE(Live(PM::BACK_ADD, PC::GUIDE_DOOR_BIT).empty()) << "sparks trace the doorway";
    const int left = Life(*d, 400);
    EXPECT_NEAR(left, 60, 2) << "gone with 2 s of its 5 left";
}

}  // namespace
