// The works of the undercroft, played through the whole game loop on the null
// backend with the keyboard: the secret door at the foot of a blank wall, the
// layer bumps of the hidden room behind it, the ladder kicked down a well,
// the one-way ramp and the trapdoor bridge, the tubes and grates that carry
// a body, and the lift between the two lower halls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "world/character/CharCols.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "world/map/Seg.h"
#include "platform/Input.h"
#include "platform/NullVideo.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR_A = 20896;   // hall A's floor (row 653)
constexpr float FLOOR_B = 21888;   // hall B's floor (row 684)
constexpr float FLOOR_C = 23040;   // hall C's floor (row 720)
constexpr float BRIDGE = 21632;    // hall B's bridge (row 676)
constexpr float RAMP_TOP = 21760;  // hall B's one-way walkway (row 680)

float X(int column) { return column * 64.f + 32; }

class UndercroftWorks : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        worldClock = Map::delta;
        moodClock = Music::ambientFrame;
        blinkClock = BlinkPlatMgr::blinkPhase;
        StartNewGame();
    }
    // The world clock, the blink rhythm and the mood music's clock run on
    // across the program's tests (the music's rolls draw from the shared
    // generator): they are left as they were found, so the tests after these
    // meet the same draws.
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
        Map::delta = Map::pDelta = worldClock;
        BlinkPlatMgr::blinkPhase = blinkClock;
        Music::ambientFrame = moodClock;
    }
    float worldClock = 0, moodClock = 0, blinkClock = 0;
    static Player& P() { return PlayerMgr::player[0]; }
    static int Col(int x, int y) { return MapMgr::map->At(x, y).col; }
    // Puts the hero standing at (x, y) facing the way given, the camera on
    // him, and lets the world stream in around him.
    void PutHero(float x, float y, int face = Character::FACE_RIGHT) {
        StandHero({x, y}, face);
        Frames(30);
    }
    // Holds the keys until `done` or the frames run out; true when done.
    template <class F>
    static bool HoldUntil(std::initializer_list<Keys> keys, int frames, F done) {
        for (Keys k : keys) InputState::keyboard.SetKey(k, true);
        bool ok = false;
        for (int i = 0; i < frames && !(ok = done()); i++) Frames(1);
        for (Keys k : keys) InputState::keyboard.SetKey(k, false);
        return ok;
    }
    bool Grounded() const { return hero->state == Character::STATE_GROUND; }
};

TEST_F(UndercroftWorks, TheBlankWallsFootOpensToTheUseKeyWithoutAPromptAndStaysOpen) {
    for (int y = 634; y < 653; y++) EXPECT_EQ(Col(140, y), Map::COL_FULL) << "row " << y;
    PutHero(X(136), FLOOR_A);
    // Walking east, he is stopped by the wall.
    HoldUntil({Keys::D}, 90, [] { return false; });
    Frames(20);
    EXPECT_LT(hero->loc.X, 140 * 64.f) << "the wall stands closed";
    EXPECT_GT(hero->loc.X, X(138)) << "he walked up to it";
    EXPECT_FALSE(P().prompts.prompt[PlayerPrompts::PROMPT_DOOR].active) << "nothing shows that the wall is a door";

    Tap(Keys::C, 0);
    bool pushed = false;
    for (int i = 0; i < 60 * 3; i++) {
        Frames(1);
        pushed = pushed || hero->anim.animName == "door";
    }
    EXPECT_TRUE(pushed);
    for (int y = 649; y < 653; y++) EXPECT_EQ(Col(140, y), Map::COL_NONE) << "row " << y;
    EXPECT_EQ(Col(140, 648), Map::COL_FULL) << "only the foot of the wall opens";
    EXPECT_TRUE(P().HasFlag("works_secret_door"));

    ASSERT_TRUE(HoldUntil({Keys::D}, 120, [&] { return hero->loc.X > X(143); })) << "through into the hidden room";
    EXPECT_NEAR(hero->loc.Y, FLOOR_A, 2);
    Tap(Keys::C, 30);
    EXPECT_EQ(Col(140, 650), Map::COL_NONE) << "a second press leaves it open";
}

// The layer bumps are markers: read with the map, never drawn.
TEST_F(UndercroftWorks, TheLayerBumpsOfTheHiddenRoomAreReadButNeverDrawn) {
    const int sheet = Textures::GetTextureIdx("mapuworks");
    XTexture* t = Textures::Get(sheet);
    ASSERT_NE(t, nullptr);
    std::vector<int> bumpCells;
    int ladderCell = -1;
    for (int i = 0; i < t->CellCount(); i++) {
        if (!t->HasCell(i)) continue;
        if (t->cell[size_t(i)].flags >= MapFlags::MAP_FLAGS_LAYERBUMP &&
            t->cell[size_t(i)].flags <= MapFlags::MAP_FLAGS_8XLAYERBUMP)
            bumpCells.push_back(i);
        if (t->cell[size_t(i)].name == "kladder") ladderCell = i;
    }
    ASSERT_EQ(bumpCells.size(), 3u);
    ASSERT_GE(ladderCell, 0);
    std::set<int> placed;
    for (const Seg& s : MapMgr::map->layer[Layer::I_MID].seg)
        if (s.textureIdx == sheet && std::count(bumpCells.begin(), bumpCells.end(), s.idx)) {
            placed.insert(t->cell[size_t(s.idx)].flags);
            EXPECT_GT(s.loc.X, 141 * 64.f) << "behind the secret door";
            EXPECT_NEAR(s.loc.Y, FLOOR_A - 48, 1);
        }
    EXPECT_EQ(placed, (std::set<int>{1, 2, 3})) << "one bump of each size";

    // Between the biggest bump and the folded ladder, a few frames drawn.
    PutHero(X(177), FLOOR_A);
    Frames(60);
    NullVideo* v = GetNullVideo();
    ASSERT_NE(v, nullptr);
    Texture2D* tex = t->GetTexture();
    ASSERT_NE(tex, nullptr) << "the sheet is loaded by now";
    const Texture2D* page = tex->Page() ? tex->Page() : tex;
    auto cellAt = [&](float u, float vv) {
        const float px = u * float(page->Width) - float(tex->PageX());
        const float py = vv * float(page->Height) - float(tex->PageY());
        for (int i = 0; i < t->CellCount(); i++) {
            if (!t->HasCell(i)) continue;
            const Rectangle r = t->GetSpriteRect(i);
            if (std::fabs(px - float(r.X)) < 1 && std::fabs(py - float(r.Y)) < 1) return i;
        }
        return -1;
    };
    v->record.clear();
    v->recording = true;
    Frames(3);
    v->recording = false;
    int ladders = 0, bumps = 0;
    for (const NullVideo::RecordedDraw& d : v->record) {
        if (d.kind != NullVideo::RecordedDraw::Sprites || d.texture != tex->Handle()) continue;
        for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
            float u = 1e9f, vv = 1e9f;
            for (size_t k = 0; k < 4; k++) u = std::min(u, d.vertices[q + k].u), vv = std::min(vv, d.vertices[q + k].v);
            const int c = cellAt(u, vv);
            ladders += c == ladderCell;
            bumps += std::count(bumpCells.begin(), bumpCells.end(), c) > 0;
        }
    }
    EXPECT_GT(ladders, 0) << "the sheet's scenery beside them is drawn";
    EXPECT_EQ(bumps, 0);
}

TEST_F(UndercroftWorks, AKickDropsTheFoldedLadderDownTheWellToClimbBothWays) {
    for (int y = 654; y < 684; y++) EXPECT_EQ(Col(184, y), Map::COL_NONE) << "row " << y;
    EXPECT_EQ(Col(184, 653), Map::COL_LEDGE) << "a lid over the well";
    PutHero(X(183), FLOOR_A);
    Tap(Keys::C, 0);
    bool kicked = false;
    for (int i = 0; i < 60 * 3; i++) {
        Frames(1);
        kicked = kicked || hero->anim.animName == "ladderkick";
    }
    EXPECT_TRUE(kicked);
    EXPECT_TRUE(P().HasFlag("works_ladder"));
    EXPECT_EQ(Col(184, 653), Map::COL_LEDGE) << "the lid stays, capping the ladder's head";
    for (int y = 654; y < 684; y++) EXPECT_EQ(Col(184, y), Map::COL_LADDER_LEFT) << "row " << y;

    // Run at the well from the west with down held: he climbs on by its lid
    // and down to hall B.
    PutHero(X(181), FLOOR_A, Character::FACE_RIGHT);
    const auto climbing = [&] { return hero->anim.animName.rfind("ladder", 0) == 0; };
    ASSERT_TRUE(HoldUntil({Keys::D, Keys::S}, 120, climbing)) << hero->anim.animName << " at x " << hero->loc.X;
    HoldUntil({Keys::S}, 60 * 12, [&] { return Grounded() && !climbing(); });
    EXPECT_NEAR(hero->loc.Y, FLOOR_B, 2) << "he climbed down into hall B";

    // And from hall B back up it.
    PutHero(X(184), FLOOR_B);
    ASSERT_TRUE(HoldUntil({Keys::W}, 60, climbing)) << hero->anim.animName;
    HoldUntil({Keys::W}, 60 * 12, [&] { return Grounded() && !climbing(); });
    EXPECT_NEAR(hero->loc.Y, FLOOR_A, 2) << "he climbed up into hall A";
}

// One-way slopes: ledge slopes that a walker climbs and a jumper passes, and
// trapdoors that keep a walker on the bridge unless down is held.
struct SlopeWalk {
    const char* what;
    float x0, y0;
    int face;
    bool down;          // down held while walking
    float xEnd;         // walks until past this x (west when facing left)
    float yEnd;         // and stands at this height
    float yHighest;     // having been at least this high (the smallest y)
};

class UndercroftWorksSlopes : public UndercroftWorks, public ::testing::WithParamInterface<SlopeWalk> {};

TEST_P(UndercroftWorksSlopes, TheWalkerEndsWhereTheSlopesLeadHim) {
    const SlopeWalk& w = GetParam();
    PutHero(w.x0, w.y0, w.face);
    const bool left = w.face == Character::FACE_LEFT;
    float highest = hero->loc.Y;
    std::initializer_list<Keys> right{Keys::D}, rightDown{Keys::D, Keys::S}, west{Keys::A}, westDown{Keys::A, Keys::S};
    const bool got = HoldUntil(left ? (w.down ? westDown : west) : (w.down ? rightDown : right), 60 * 6, [&] {
        highest = std::min(highest, hero->loc.Y);
        return left ? hero->loc.X < w.xEnd : hero->loc.X > w.xEnd;
    });
    ASSERT_TRUE(got) << w.what << ": stuck at " << hero->loc.X << ", " << hero->loc.Y;
    for (int i = 0; i < 120 && !Grounded(); i++) Frames(1);
    EXPECT_NEAR(hero->loc.Y, w.yEnd, 3) << w.what;
    EXPECT_LE(highest, w.yHighest + 3) << w.what;
}

INSTANTIATE_TEST_SUITE_P(
    Walks, UndercroftWorksSlopes,
    ::testing::Values(
        SlopeWalk{"over the one-way ramp and down again", X(126), FLOOR_B, Character::FACE_RIGHT, false, X(142), FLOOR_B,
                  RAMP_TOP},
        SlopeWalk{"up the stair onto the bridge", X(141), FLOOR_B, Character::FACE_RIGHT, false, X(155), BRIDGE, BRIDGE},
        SlopeWalk{"west along the bridge over the trapdoor", X(156), BRIDGE, Character::FACE_LEFT, false, X(148), BRIDGE,
                  BRIDGE},
        SlopeWalk{"west through the trapdoor, down held", X(156), BRIDGE, Character::FACE_LEFT, true, X(142), FLOOR_B,
                  BRIDGE},
        SlopeWalk{"east along the bridge over the trapdoor", X(156), BRIDGE, Character::FACE_RIGHT, false, X(164), BRIDGE,
                  BRIDGE},
        SlopeWalk{"east through the trapdoor, down held", X(156), BRIDGE, Character::FACE_RIGHT, true, X(171), FLOOR_B,
                  BRIDGE}),
    [](const ::testing::TestParamInfo<SlopeWalk>& i) { return "Walk" + std::to_string(i.index); });

TEST_F(UndercroftWorks, DownAndJumpDropThroughTheOneWayRamp) {
    EXPECT_EQ(Col(130, 681), Map::COL_LEDGE_RISE);
    EXPECT_EQ(Col(139, 681), Map::COL_LEDGE_FALL);
    PutHero(X(134), RAMP_TOP);
    ASSERT_TRUE(Grounded());
    InputState::keyboard.SetKey(Keys::S, true);
    Tap(Keys::Space, 60);
    InputState::keyboard.SetKey(Keys::S, false);
    for (int i = 0; i < 120 && !Grounded(); i++) Frames(1);
    EXPECT_NEAR(hero->loc.Y, FLOOR_B, 2) << "dropped through the walkway to the floor";
}

// The tubes and grates: each carries whoever enters it its own way.
struct Tube {
    const char* what;
    float x0, y0;
    int face;
    Keys walk;
    bool jump;          // jumps into it
    int code;           // the pipe met
    Vector2 dir;        // the way it carries him
    float xPast, yPast; // he is carried past this point along `dir`
};

class UndercroftWorksTubes : public UndercroftWorks, public ::testing::WithParamInterface<Tube> {};

TEST_P(UndercroftWorksTubes, ItCarriesHimItsWay) {
    const Tube& t = GetParam();
    PutHero(t.x0, t.y0, t.face);
    InputState::keyboard.SetKey(t.walk, true);
    if (t.jump) {
        Frames(10);
        Tap(Keys::Space, 0);
    }
    bool inTube = false, fast = false, tunnelPose = false, past = false;
    for (int i = 0; i < 60 * 4 && !past; i++) {
        if (inTube) InputState::keyboard.SetKey(t.walk, false);   // lets it carry him
        Frames(1);
        const int c = CharCols::GetCol(hero->loc - Vector2{0, 10});
        if (c == t.code) {
            inTube = true;
            fast = fast || hero->traj.X * t.dir.X + hero->traj.Y * t.dir.Y > 900;
            tunnelPose = tunnelPose || hero->anim.animName == "tunnel";
        }
        past = (t.dir.X != 0 && (hero->loc.X - t.xPast) * t.dir.X > 0) ||
               (t.dir.Y != 0 && (hero->loc.Y - t.yPast) * t.dir.Y > 0);
    }
    InputState::keyboard.SetKey(t.walk, false);
    EXPECT_TRUE(inTube) << t.what;
    EXPECT_TRUE(fast) << t.what;
    EXPECT_TRUE(tunnelPose) << t.what;
    EXPECT_TRUE(past) << t.what << ": at " << hero->loc.X << ", " << hero->loc.Y;
    EXPECT_GT(hero->hp, 0) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tubes, UndercroftWorksTubes,
    ::testing::Values(
        Tube{"east over the pit, stepped into", X(126), FLOOR_C, Character::FACE_RIGHT, Keys::D, false, Map::COL_PIPE_RIGHT, {1, 0},
             143 * 64.f, 0},
        Tube{"west over the pit, jumped into", X(143), FLOOR_C, Character::FACE_LEFT, Keys::A, true, Map::COL_PIPE_LEFT,
             {-1, 0}, 129 * 64.f, 0},
        Tube{"up the grate into hall B", X(171), FLOOR_C, Character::FACE_RIGHT, Keys::D, false, Map::COL_PIPE_UP, {0, -1},
             0, FLOOR_B - 64},
        Tube{"down the grate into hall C", X(177), FLOOR_B, Character::FACE_RIGHT, Keys::D, false, Map::COL_PIPE_DOWN,
             {0, 1}, 0, 716 * 32.f}),
    [](const ::testing::TestParamInfo<Tube>& i) { return "Tube" + std::to_string(i.index); });

TEST_F(UndercroftWorks, TheLiftCarriesHimFromHallCUpToHallBsFloor) {
    EXPECT_EQ(Col(194, 684), Map::COL_PLAT_TOP_LIMIT);
    EXPECT_EQ(Col(194, 719), Map::COL_PLAT_BOTTOM_LIMIT);
    PutHero(X(194), FLOOR_C);
    bool rode = false;
    float top = hero->loc.Y;
    for (int i = 0; i < 60 * 6 && top > FLOOR_B + 1; i++) {
        Frames(1);
        rode = rode || hero->platform >= 0;
        top = std::min(top, hero->loc.Y);
    }
    EXPECT_TRUE(rode) << "he stands on the deck";
    EXPECT_NEAR(top, FLOOR_B, 3) << "the deck stops level with hall B's floor";
    ASSERT_TRUE(HoldUntil({Keys::A}, 90, [&] { return hero->loc.X < X(191); })) << "he steps off into hall B";
    for (int i = 0; i < 60 && !Grounded(); i++) Frames(1);
    EXPECT_NEAR(hero->loc.Y, FLOOR_B, 2);
}

}  // namespace
