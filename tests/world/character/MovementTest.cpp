/*
 * Checks how characters land, fall, walk, climb, hover and drop on small maps written as strings,
 * where a cell is 64 px wide and 32 px tall and Y grows downward. The tests build a SimHarness,
 * write a character's position, state and speed by hand, call one movement or update method or run
 * some frames, and read the result back from the same fields. The length of a fall is the distance
 * from lastGroundedLoc down to the landing place, so the fall tests set that field before they
 * call Land.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/character/CharCols.h"
#include "world/character/CharMovement.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// Row 12 is solid across all sixteen columns, and the single one-way cell, column 8 of row 11,
// lies directly on it. Column 3 therefore gives a plain landing and column 8 a one-way landing on
// the same map.
const std::vector<std::string> FLOOR = {
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "........=.......",
    "################",
};
constexpr int FLOOR_ROW = 12;

// A player falling onto the floor from `drop` px above its last ground.
struct LandCase {
    float drop;
    // Health after the landing, where 100 means unhurt.
    float hpLeft;
    const char* anim;
};

TEST(MovementTest, LandingHurtsByTheHeightOfTheFall) {
    // The drops sit on both sides of each limit. 720 is still harmless and 721 costs 25, 1080
    // costs 25 and 1081 costs 49, while death begins at exactly 1440.
    const LandCase cases[] = {
        {300, 100, "land"},       {720, 100, "land"},       {721, 75, "hardland"},  {1080, 75, "hardland"},
        {1081, 51, "heavyland"},  {1439, 51, "heavyland"},  {1440, 0, "hitlanddie"},
    };
    for (const LandCase& tc : cases) {
        SimHarness h(FLOOR, SimWorld::Feet(3, FLOOR_ROW));
        Character& c = h.Hero();
        c.state = Character::STATE_AIR;
        c.anim.SetAnimation("fly");
        c.traj = {0, 900};
        // Subtracting from Y puts the last ground above the feet. At drop 721 the feet are at 384
        // and the last ground at -337, outside the map, which does no harm here because only the
        // distance counts.
        c.update.lastGroundedLoc = c.loc - Vector2{0, tc.drop};
        c.update.movement.Land(true);
        EXPECT_FLOAT_EQ(c.hp, tc.hpLeft) << tc.drop;
        EXPECT_EQ(c.anim.animName, tc.anim) << tc.drop;
        EXPECT_EQ(c.state, Character::STATE_GROUND) << tc.drop;
        EXPECT_FLOAT_EQ(c.loc.Y, 32.f * FLOOR_ROW) << tc.drop;
    }
}

TEST(MovementTest, AFatalFallOntoAOneWayFloorBreaksItAndFallsOn) {
    SimHarness h(FLOOR, SimWorld::Feet(8, 11));
    Character& c = h.Hero();
    c.state = Character::STATE_AIR;
    // 1500 px is past the 1440 that kills on solid floor, yet here the hero keeps 51 health and
    // stays in the air.
    c.update.lastGroundedLoc = c.loc - Vector2{0, 1500};
    c.update.movement.Land(true);
    EXPECT_FLOAT_EQ(c.hp, 51);
    EXPECT_EQ(c.state, Character::STATE_AIR);
    EXPECT_EQ(c.traj, (Vector2{0, 800}));
    EXPECT_FLOAT_EQ(c.update.dropFrame, 0.5f);
    // The remembered height moves down by 900, so 600 of the 1500 px still count. Solid floor 32
    // px lower would make the next fall 632 px, within the harmless 720.
    EXPECT_FLOAT_EQ(c.update.lastGroundedLoc.Y, c.loc.Y - 1500 + 900);
}

TEST(MovementTest, MonstersDieOfFallsOnlyFromTheDeathHeight) {
    SimHarness h(FLOOR, SimWorld::Feet(1, FLOOR_ROW));
    // For a monster 1440 is still survivable and 1441 is not, whereas the hero already dies at
    // 1440.
    for (float drop : {1080.f, 1440.f, 1441.f}) {
        Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(6, FLOOR_ROW))];
        m.state = Character::STATE_AIR;
        m.update.lastGroundedLoc = m.loc - Vector2{0, drop};
        m.update.movement.Land(true);
        EXPECT_EQ(m.hp <= 0, drop > 1440) << drop;
        m.exists = false;
    }
}

TEST(MovementTest, SpikesKillOnLanding) {
    SimHarness h({"....", "....", "^^^^"}, SimWorld::Feet(1, 1));
    Character& c = h.Hero();
    c.state = Character::STATE_AIR;
    // Y 64 is the top of row 2, so the feet touch the spikes. No fall height is set up, and the -1
    // below means that no character is credited with the kill.
    c.loc.Y = 64;
    c.update.movement.Land(true);
    EXPECT_LE(c.hp, 0);
    EXPECT_EQ(c.lastHitBy, -1);
}

TEST(MovementTest, FallingBelowTheBottomOfTheGridEndsInDeath) {
    SimHarness h({"....", "....", "#..#"}, SimWorld::Feet(1, 2));
    Character& c = h.Hero();
    // X 96 is the middle of column 1, one of the two gaps in row 2, and Y 60 is 4 px above that
    // row. The hero drops through the gap and leaves the three-row grid, which ends at Y 96.
    c.loc = {96, 60};
    c.state = Character::STATE_AIR;
    c.update.lastGroundedLoc = c.loc;
    h.Run(120);
    EXPECT_LE(c.hp, 0);
    EXPECT_EQ(c.state, Character::STATE_GROUND);
}

TEST(MovementTest, AFastStepIsCutIntoSubStepsAndAWallStopsTheWholeMove) {
    SimHarness h({"....#", "....#", "....#", "#####"}, SimWorld::Feet(1, 3));
    Character& c = h.Hero();
    // Open ground: 40 px in one frame arrive in full.
    Vector2 start = c.loc;
    c.traj = {2400, 0};
    c.update.movement.Move(start, {40, 0});
    EXPECT_FLOAT_EQ(c.loc.X, start.X + 40);
    // 30 px short of the wall the third 13.3 px step meets it: the move is undone.
    c.loc = {256 - 20 - 30, 96};
    // The wall begins at X 256 and the body reaches 20 px to each side, so the start is 206. The
    // sub-steps go to 219.3, 232.7 and 246, and only the last puts the right side, at 266, into
    // the wall. X then returns to 206, not to 232.7.
    start = c.loc;
    c.traj = {2400, 0};
    c.update.movement.Move(start, {40, 0});
    EXPECT_FLOAT_EQ(c.loc.X, start.X);
    EXPECT_FLOAT_EQ(c.traj.X, 0);
    // 10 px of room is enough for a slow step.
    c.traj = {600, 0};
    c.update.movement.Move(start, {10, 0});
    EXPECT_FLOAT_EQ(c.loc.X, start.X + 10);
}

TEST(MovementTest, AHeadBumpStopsTheRiseButKeepsTheUpwardSpeed) {
    SimHarness h({"####", "....", "....", "....", "####"}, SimWorld::Feet(1, 4));
    Character& c = h.Hero();
    c.state = Character::STATE_AIR;
    // The ceiling ends at Y 32 and the head is 80 px above the feet, so feet at 114 put the head
    // at 34. A rise of 10 px would take it to 24, inside the ceiling.
    c.loc.Y = 32 + 80 + 2;   // the head 2 px under the ceiling
    Vector2 start = c.loc;
    c.traj = {0, -600};
    c.update.movement.Move(start, {0, -10});
    EXPECT_FLOAT_EQ(c.loc.Y, start.Y);
    EXPECT_FLOAT_EQ(c.traj.Y, -600);
}

TEST(MovementTest, ARunningMonsterRunsOffAnEdgeAWalkingOneStops) {
    SimHarness h({"..........", "..........", "......####"}, SimWorld::Feet(9, 2));
    for (const char* anim : {"run", "walk"}) {
        Character& m = CharMgr::character[h.Add("soldier", {64.f * 6 + 40, 64})];
        // Both monsters are aggrod, so the animation name is the only difference between the two
        // runs.
        m.aggrod = true;
        m.anim.animName = anim;
        m.face = Character::FACE_LEFT;
        // The start is 40 px inside the left end of the floor. At 300 px per second a frame covers
        // about 5 px, so 30 frames are ample to reach the edge, and the loop ends as soon as the
        // monster leaves the ground.
        for (int i = 0; i < 30 && m.state == Character::STATE_GROUND; i++) {
            m.traj.X = -300;
            m.update.UpdateGroundedCharacter(m.loc, SimHarness::FRAME);
        }
        if (std::string(anim) == "run") {
            EXPECT_EQ(m.state, Character::STATE_AIR);
            EXPECT_LE(m.traj.X, -200);
        } else {
            // Held 20 px inside the last column of floor.
            EXPECT_EQ(m.state, Character::STATE_GROUND);
            EXPECT_GE(m.loc.X, 64.f * 6 + 20);
        }
        m.exists = false;
    }
}

TEST(MovementTest, DropThroughNeedsDownAndOpenCellsOnBothSides) {
    SimHarness h({"......", "......", "=====#", "######"}, SimWorld::Feet(1, 2));
    Character& c = h.Hero();
    c.keys.keyDown = false;
    EXPECT_FALSE(c.update.JumpDrop());
    c.keys.keyDown = true;
    EXPECT_TRUE(c.update.JumpDrop());
    // Column 5 starts at X 320, so at 316 the middle of the body is still over a one-way cell. The
    // solid cell under one side alone must refuse the drop.
    c.loc.X = 64 * 5 - 4;   // the right foot over the solid block
    EXPECT_FALSE(c.update.JumpDrop());
}

TEST(MovementTest, LaddersAreGrabbedOnAnEvenRung) {
    SimHarness h({"......", "..H...", "..H...", "..H...", "..H...", "..H...", "######"}, SimWorld::Feet(0, 6));
    Character& c = h.Hero();
    // The ladder's foot is at Y 192, so these heights are 32, 42 and 64 px above it. The first two
    // have to be moved to a whole rung, while the last is on one already.
    for (float y : {160.f, 150.f, 128.f}) {
        c.loc = {150, y};
        ASSERT_TRUE(c.update.movement.JumpOnLadder(Map::COL_LADDER_RIGHT)) << y;
        EXPECT_FLOAT_EQ(c.loc.X, 192);
        EXPECT_EQ(c.face, Character::FACE_RIGHT);
        // The ladder's foot is row 6: the feet are a whole number of 64 px rungs above it.
        EXPECT_EQ(int(6 * 32 - c.loc.Y) % 64, 0) << y;
        EXPECT_LE(c.loc.Y, 192);
    }
    c.loc = {150, 60};   // no ladder two rows above the feet
    EXPECT_FALSE(c.update.movement.JumpOnLadder(Map::COL_LADDER_RIGHT));
}


// Sub-step counts stay bounded for any move, and a move that is not finite
// moves nothing.
TEST(MovementTest, HugeAndNonFiniteMovesReturn) {
    // A step stays under 16 px until the cap is reached, so 15.9 needs one and 16 needs two. The
    // sign is ignored, a zero move still counts as one step, and 0 is kept for infinity and NaN.
    EXPECT_EQ(CharMovement::SubSteps(0), 1);
    EXPECT_EQ(CharMovement::SubSteps(16), 2);
    EXPECT_EQ(CharMovement::SubSteps(-15.9f), 1);
    EXPECT_EQ(CharMovement::SubSteps(1e9f), CharMovement::MAX_SUB_STEPS);
    EXPECT_EQ(CharMovement::SubSteps(3.4e38f), CharMovement::MAX_SUB_STEPS);
    EXPECT_EQ(CharMovement::SubSteps(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(CharMovement::SubSteps(std::nanf("")), 0);

    SimHarness h(FLOOR, SimWorld::Feet(3, FLOOR_ROW));
    Character& c = h.Hero();
    // Position, state and speed are set anew for each move because the one before may have changed
    // them all. Where the hero ends up is left open, as long as it is finite.
    for (Vector2 move : {Vector2{1e9f, 0}, Vector2{-1e9f, 0}, Vector2{0, 1e9f}, Vector2{0, -1e9f}}) {
        c.loc = SimWorld::Feet(3, FLOOR_ROW - 4);
        c.state = Character::STATE_AIR;
        c.traj = move;
        c.update.movement.Move(c.loc, move);
        EXPECT_TRUE(std::isfinite(c.loc.X) && std::isfinite(c.loc.Y));
    }
    c.loc = SimWorld::Feet(3, FLOOR_ROW - 4);
    const Vector2 before = c.loc;
    c.traj = {std::nanf(""), std::numeric_limits<float>::infinity()};
    c.update.movement.Move(c.loc, c.traj);
    // A NaN in the position would fail this as well, since NaN equals nothing.
    EXPECT_EQ(c.loc, before);
}

// A hoverer gathers speed on its way to its goal, and while a slide carries
// it, it leaves its drift alone. A character of another kind made in its slot
// afterwards flies off from rest, as one made in a fresh slot does.
TEST(MovementTest, AHoverersSlotReusedByAnotherKindStartsItFromRest) {
    SimHarness h(FLOOR, SimWorld::Feet(3, FLOOR_ROW));
    const Vector2 at = SimWorld::Feet(8, FLOOR_ROW - 6);
    // Sets the state, animation and goal but neither position nor speed, so whatever the slot's
    // last user left behind shows up in the path.
    auto flight = [&](Character& c, int frames) {
        c.state = Character::STATE_HOVER;
        c.anim.animName = "hover";
        c.charAI.hoverTarg = at + Vector2{600, 0};
        // Map::delta is shared by all characters, so it is zeroed to start every flight from the
        // same value.
        Map::delta = 0;
        std::vector<Vector2> path;
        for (int i = 0; i < frames; i++) {
            c.update.UpdateHoverCharacter(c.loc, SimHarness::FRAME);
            path.push_back(c.loc);
        }
        return path;
    };
    const int slot = h.Add("orulbat", at);
    ASSERT_GE(slot, 0);
    Character& c = CharMgr::character[slot];
    const std::vector<Vector2> fresh = flight(c, 30);
    struct Case {
        const char* leftWith;
        int framesFlown;
        bool sliding;
    } cases[] = {{"the speed it gathered", 120, false}, {"a slide under way", 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.leftWith);
        c.exists = false;
        // The freed slot must be the one handed out again, or the comparison would say nothing
        // about leftovers.
        ASSERT_EQ(h.Add("bat", at), slot);
        flight(c, k.framesFlown);
        c.hoverSlide = k.sliding;
        c.exists = false;
        ASSERT_EQ(h.Add("orulbat", at), slot);
        const std::vector<Vector2> path = flight(c, 30);
        // Positions are compared exactly, and only the first difference is reported because later
        // frames build on it.
        for (size_t i = 0; i < path.size(); i++)
            if (path[i] != fresh[i]) {
                ADD_FAILURE() << "frame " << i << ": at " << path[i].X << "," << path[i].Y << ", a fresh one at "
                              << fresh[i].X << "," << fresh[i].Y;
                break;
            }
    }
}

// One update of a hero on a map one column wide, standing, falling and far
// outside it, runs through (clean under the sanitizers).
TEST(MovementTest, OneColumnMapUpdates) {
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector2 at : {Vector2{32, 64}, Vector2{32, 10}, Vector2{5000, 64}, Vector2{-1e11f, 1e11f},
                       Vector2{32, -3.4e38f}, Vector2{32, 3.4e38f}, Vector2{32, -inf}}) {
        SimHarness h({".", ".", "#"}, at);
        h.Hero().state = at.Y == 64 ? Character::STATE_GROUND : Character::STATE_AIR;
        // The huge downward speed asks for far more sub-steps than the cap allows.
        h.Hero().traj = {300, 1e9f};
        h.Run(2);
        // Getting here is the whole check, so only a crash or a hang can fail it.
        SUCCEED();
    }
}

}  // namespace
