// The mass-spring engine, ropes, cloth pieces and the cloth and robe meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharCloth.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "world/character/CharRope.h"
#include "world/character/RopeBunch.h"
#include "world/character/Simulation.h"
#include "content/LootDef.h"
#include "core/Trig.h"
#include "world/game/GameStateManager.h"

namespace {

// NaN compares unequal to everything, itself included, so an equality check against a finite value
// also fails when a NaN slips through.
const float NaN = std::nanf("");

// Counts the steps a frame is cut into.
struct CountingSim : Simulation {
    std::vector<float> steps;
    CountingSim() : Simulation(2, 0.1f) {}
    // Replaces the physics with a recorder: no mass moves, and each call leaves its step length
    // behind for the test to count.
    void Operate(float dt) override { steps.push_back(dt); }
};

TEST(Simulation, AFrameIsCutIntoStepsOfAtMostEightMilliseconds) {
    struct Case {
        float t;
        int steps;
    };
    // The counts fit truncating t / 0.008 and adding one: 0.02 gives 2.5, hence 3, and 0.016 gives
    // 2, hence 3 although two steps would reach. Zero, negative and non-finite times run no step.
    for (Case k : std::vector<Case>{{0.02f, 3}, {0.007f, 1}, {0.016f, 3}, {1 / 60.0f, 3}, {0, 0}, {-0.1f, 0},
                                    {NaN, 0}, {INFINITY, 0}}) {
        CountingSim s;
        s.OperateSubStepped(k.t);
        ASSERT_EQ(int(s.steps.size()), k.steps) << k.t;
        // The steps of a frame are equal, 0.02 giving three of about 0.0067. With no steps the
        // loop body is skipped, so the division by zero in the cases of 0 steps is not reached.
        for (float dt : s.steps) EXPECT_FLOAT_EQ(dt, k.t / k.steps) << k.t;
    }
}

TEST(Simulation, ACompressedSpringGivesOnlyFriction) {
    Mass a(0.1f), b(0.1f);
    a.pos = {0, 0};
    b.pos = {0.01f, 0};   // closer than its rest length
    a.vel = {1, 0};
    b.vel = {0, 0};
    Spring s(&a, &b, 1000, 0.03f, 0.5f);
    s.Solve();
    // Friction is 0.5 times the relative velocity of 1, slowing a and dragging b along by the same
    // amount. A spring term of 1000 x (0.01 - 0.03) = -20 would swamp it if compression pushed
    // back.
    EXPECT_FLOAT_EQ(a.force.X, -0.5f);
    EXPECT_FLOAT_EQ(b.force.X, 0.5f);
    EXPECT_FLOAT_EQ(a.force.Y, 0);

    // Stretched, it pulls the two together.
    Mass c(0.1f), d(0.1f);
    d.pos = {0.05f, 0};
    Spring t(&c, &d, 1000, 0.03f, 0.5f);
    t.Solve();
    // Both masses are at rest, so friction adds nothing: 1000 x (0.05 - 0.03) = 20, towards each
    // other.
    EXPECT_NEAR(c.force.X, 20, 1e-3f);
    EXPECT_NEAR(d.force.X, -20, 1e-3f);
}

TEST(Simulation, NotANumberNeverReachesTheIntegrator) {
    Mass m(0.1f);
    m.ApplyForce({NaN, 1});
    // The whole force is dropped, not just its bad component: the Y of 1 is finite, yet force.Y
    // stays 0.
    EXPECT_EQ(m.force, Vector2(0, 0));
    // Writing vel directly goes round the check in ApplyForce, so Simulate has to catch the NaN
    // itself before it spreads into the position.
    m.vel = {NaN, 2};
    m.Simulate(0.01f);
    EXPECT_FALSE(std::isnan(m.vel.X));
    EXPECT_FALSE(std::isnan(m.pos.X));

    // A lower end gone to NaN takes its upper neighbour's place.
    Mass a(0.1f), b(0.1f);
    a.pos = {0.3f, 0.4f};
    b.pos = {NaN, NaN};
    b.vel = {NaN, 0};
    Spring s(&a, &b, 1000, 0.03f, 0.5f);
    s.Solve();
    EXPECT_EQ(b.pos, a.pos);
    // The velocity is cleared as well; a NaN left there would return through the friction term at
    // the next Solve and reach both masses.
    EXPECT_EQ(b.vel.X, 0);

    // A rope handed a non-finite anchor or frame time stays where it was.
    CharRope r({100, 100}, CharRope::TYPE_HANGMAN);
    Vector2 before = r.GetSegLocation(3);
    // Each call carries one bad value, first the anchor's X, then its Y, then the time, so each is
    // seen to be refused by itself.
    r.Update({NaN, 100}, 0.016f);
    r.Update({100, INFINITY}, 0.016f);
    r.Update({100, 100}, NaN);
    EXPECT_EQ(r.GetSegLocation(3), before);
}

TEST(Simulation, AHangingRopeSettlesStraightBelowItsAnchorStretchedByTheWeightBelow) {
    // Gravity is static state shared by the simulations, so the test sets the value its expected
    // stretch relies on.
    GameStateManager::simulationGravity = {0, 10};
    CharRope r({200, 300}, CharRope::TYPE_HANGMAN);
    // Ten simulated seconds, for the swing to die down before the rope is measured.
    for (int i = 0; i < 600; ++i) r.Update({200, 300}, 1 / 60.0f);
    const int n = CharRope::HANGMAN_SEGS;
    for (int k = 0; k + 1 < n; ++k) {
        Vector2 a = r.GetSegLocation(k), b = r.GetSegLocation(k + 1);
        EXPECT_NEAR(b.X, 200 * 0.002f, 1e-4f) << k;
        // Spring k carries the weight of the masses below it: (n - 1 - k) x 0.1 x 10.
        float want = 0.03f + (n - 1 - k) * 0.1f * 10 / 1000;
        // The lowest spring, k = n - 2, carries one mass and measures 0.03 + 1 / 1000 = 0.031;
        // each spring above it is 0.001 longer.
        EXPECT_NEAR(b.Y - a.Y, want, 2e-4f) << k;
        EXPECT_NEAR(r.GetSegRotation(k), Trig::PI / 2, 1e-2f) << k;   // straight down
    }
    // An index past the end answers zero. Rotations run out one index earlier than locations,
    // because a segment needs a mass at both ends.
    EXPECT_EQ(r.GetSegLocation(n), Vector2(0, 0));
    EXPECT_EQ(r.GetSegRotation(n - 1), 0);
}

TEST(Simulation, ARopeFarFromItsNewAnchorSnapsWhole) {
    // The two distances lie on either side of the 500 px limit: 600 moves the rope to 600 x 0.002
    // = 1.2 simulation units, 400 leaves it at the origin.
    for (float dist : {600.0f, 400.0f}) {
        CharRope r({0, 0}, CharRope::TYPE_CHARM);
        r.Update({dist, 0}, 0);   // no time: only the snap can move it
        // Both ends are checked, since a snap that moved just the anchored mass would leave the
        // rope stretched over the whole distance.
        Vector2 first = r.GetSegLocation(0), last = r.GetSegLocation(CharRope::CHARM_SEGS - 1);
        if (dist > 500) {
            EXPECT_NEAR(first.X, dist * 0.002f, 1e-5f);
            EXPECT_NEAR(last.X, dist * 0.002f, 1e-5f);
        } else {
            EXPECT_EQ(first, Vector2(0, 0));
            EXPECT_EQ(last, Vector2(0, 0));
        }
    }
}

TEST(RopeBunch, HooksBeyondTheSixteenAnswerNothing) {
    RopeBunch bunch;
    // With canTrig set a hook takes new rotations, so the zeros below come from the index and not
    // from a hook that is merely holding its old ones.
    bunch.canTrig = true;
    EXPECT_EQ(bunch.UpdateRope(16, {100, 100}, 0.016f), Vector2(0, 0));
    EXPECT_EQ(bunch.UpdateRope(-1, {100, 100}, 0.016f), Vector2(0, 0));
    // Between keyframe changes a hook keeps its rotations.
    Vector2 r = bunch.UpdateRope(3, {100, 100}, 0.016f);
    bunch.canTrig = false;
    // The anchor is 300 px away and half a second has passed, so an unchanged answer means the
    // stored rotations were returned.
    EXPECT_EQ(bunch.UpdateRope(3, {400, 100}, 0.5f), r);
}

// ---- cloth ----

LootDef Armor(int flags) {
    LootDef d;
    d.flags = flags;
    return d;
}

float LongestSegment(const CharCloth& cl) {
    float longest = 0;
    for (const auto& r : cl.rope)
        for (int j = 1; j < CharCloth::SEGS_PER_LINE; ++j)
            longest = std::max(longest, (r->masses[j].pos - r->masses[j - 1].pos).Length() / 0.002f);
    return longest;
}

TEST(CharCloth, SegmentsNeverExceedTheirKindsLengthAfterAnUpdate) {
    struct Case {
        int flags;
        float limit;
    };
    // The limits are twice the springs' rest lengths: a coat's 0.02 is 10 px and may reach 20, a
    // cape's 0.03 is 15 px and may reach 30.
    for (Case k : {Case{LootDef::ARMOR_FLAGS_COAT, 20}, Case{LootDef::ARMOR_FLAGS_CAPE, 30}}) {
        LootDef armor = Armor(k.flags);
        CharCloth cl(nullptr, 0);
        cl.Set({500, 500}, {500, 440}, 0, false, 14, &armor);
        // The pull is renewed each frame. Unchecked, a speed of 40 along X would carry a mass
        // about 0.67 units in a sixtieth of a second, some 333 px, far past either limit.
        for (int f = 0; f < 10; ++f) {
            // A violent pull on the lower masses.
            for (auto& r : cl.rope) r->masses[5].vel = {40, 60};
            cl.Update(1 / 60.0f);
            cl.DrawUpdate();
            EXPECT_LE(LongestSegment(cl), k.limit + 0.01f) << k.flags;
        }
    }
}

TEST(CharCloth, ANothingFrameMovesNothingAndKeepsItsTime) {
    LootDef armor = Armor(LootDef::ARMOR_FLAGS_CAPE);
    CharCloth cl(nullptr, 0);
    cl.Set({0, 0}, {0, -60}, 0, false, 14, &armor);
    Vector2 before = cl.rope[1]->masses[4].pos;
    cl.Update(0);
    cl.DrawUpdate();
    EXPECT_EQ(cl.rope[1]->masses[4].pos, before);
    EXPECT_EQ(cl.updateTime, 0);
    // A negative time is neither simulated nor reset to 0: DrawUpdate leaves it as it found it.
    cl.updateTime = -1;
    cl.DrawUpdate();
    EXPECT_EQ(cl.updateTime, -1);
}

TEST(CharCloth, TheSurcoatsMiddleAnchorIsThePlainMidpoint) {
    LootDef armor = Armor(LootDef::ARMOR_FLAGS_CAPE_SURCOAT);
    CharCloth main(nullptr, 0), sur(nullptr, 1);
    // The arguments and the armour are the same for both; the second constructor argument, 0 or 1,
    // is what makes one the cape and the other the surcoat.
    for (CharCloth* cl : {&main, &sur}) cl->Set({0, 0}, {100, 50}, 0.3f, true, 13, &armor);
    Vector2 mid = (sur.Anchor(0) + sur.Anchor(2)) * 0.5f;
    EXPECT_NEAR(sur.Anchor(1).X, mid.X, 1e-3f);
    EXPECT_NEAR(sur.Anchor(1).Y, mid.Y, 1e-3f);
    // The surcoat's springs are the short ones; a cape's middle hangs 5 px lower at part 13.
    EXPECT_FLOAT_EQ(sur.rope[0]->springs[0].springLength, 0.02f);
    EXPECT_FLOAT_EQ(main.rope[0]->springs[0].springLength, 0.03f);
    Vector2 mainMid = (main.Anchor(0) + main.Anchor(2)) * 0.5f;
    EXPECT_NEAR(main.Anchor(1).Y, mainMid.Y + 5, 1e-3f);
    EXPECT_NEAR(main.spineConnector.Y, mainMid.Y + 5, 1e-3f);
}

TEST(CharCloth, AChangeOfKindRebuildsTheRopes) {
    LootDef cape = Armor(LootDef::ARMOR_FLAGS_CAPE), coat = Armor(LootDef::ARMOR_FLAGS_COAT_FEM2);
    LootDef hat = Armor(LootDef::ARMOR_FLAGS_HAT);
    CharCloth cl(nullptr, 0);
    cl.Set({0, 0}, {0, 0}, 0, false, 14, &cape);
    EXPECT_EQ(cl.capeType, CharCloth::CAPE_CAPE);
    cl.Set({0, 0}, {0, 0}, 0, false, 14, &coat);
    EXPECT_EQ(cl.capeType, CharCloth::CAPE_COAT);
    EXPECT_FLOAT_EQ(cl.rope[2]->springs[0].springLength, 0.02f);
    // The new ropes start as a diagonal, one pixel right and one down per mass (0.002 units). That
    // is shorter than the 0.02 rest length, so the springs do not pull at the start.
    for (int j = 1; j < 6; ++j) {
        Vector2 d = cl.rope[2]->masses[j].pos - cl.rope[2]->masses[j - 1].pos;
        EXPECT_NEAR(d.X, 0.002f, 1e-6f);
        EXPECT_NEAR(d.Y, 0.002f, 1e-6f);
    }
    cl.Set({0, 0}, {0, 0}, 0, false, 14, &hat);   // other flags keep the kind
    EXPECT_EQ(cl.capeType, CharCloth::CAPE_COAT);
}

TEST(CharCloth, WithoutAPoseChangeTheDrawnClothKeepsItsShapeAndFollows) {
    LootDef armor = Armor(LootDef::ARMOR_FLAGS_CAPE);
    CharCloth cl(nullptr, 0);
    Vector2 loc{300, 300};
    cl.Set(loc, loc + Vector2(0, -60), 0, false, 14, &armor);
    for (int f = 0; f < 30; ++f) {
        cl.Update(1 / 60.0f);
        cl.DrawUpdate();
        // The second argument tells of a pose change: true while the shape is formed here, false
        // in the walk below. The order matters, as clothDrawVec is read once SetNodes has closed
        // the sequence.
        cl.PrepareForDraw(loc, true);
        cl.SetNodes(1, -1);
    }
    // A copy, since the walk below goes on writing to clothDrawVec.
    std::array<Vector2, 18> shape = cl.clothDrawVec;
    for (int f = 1; f <= 20; ++f) {
        Vector2 walked = loc + Vector2(4.0f * f, 0);
        cl.Set(walked, walked + Vector2(0, -60), 0, false, 14, &armor);
        cl.Update(1 / 60.0f);
        cl.DrawUpdate();
        cl.PrepareForDraw(walked, false);
        cl.SetNodes(1, -1);
    }
    for (int n = 0; n < 18; ++n) {
        // Node n is mass n % 6 of rope n / 6, so 0, 6 and 12 are the anchored tops and are left
        // out. The others must have moved by 20 x 4 = 80 px and nothing else.
        if (n % 6 == 0)
            continue;
        EXPECT_NEAR(cl.clothDrawVec[n].X, shape[n].X + 80, 1e-3f) << n;
        EXPECT_NEAR(cl.clothDrawVec[n].Y, shape[n].Y, 1e-3f) << n;
    }
}

// On a slow screen six updates run between two draws: a cape walked along at
// 300 px/s still hangs from its anchors, its drawn segments no longer than
// the simulated ones, instead of trailing behind in stretched ribbons.
TEST(CharCloth, ACapeDrawnOnceEverySixUpdatesKeepsItsShape) {
    LootDef armor = Armor(LootDef::ARMOR_FLAGS_CAPE);
    CharCloth cl(nullptr, 0);
    Vector2 loc{300, 300};
    float longestDrawn = 0;
    for (int draw = 0; draw < 40; ++draw) {
        for (int u = 0; u < 6; ++u) {
            loc.X += 5;
            cl.Update(1 / 60.0f);
        }
        // The anchors move once per draw, so they jump 6 x 5 = 30 px at a time, as much as a whole
        // cape segment may measure.
        cl.Set(loc, loc + Vector2(0, -60), 0, false, 14, &armor);
        cl.DrawUpdate();
        cl.PrepareForDraw(loc, true);
        cl.SetNodes(1, -1);
        if (draw < 20) continue;   // let it settle into the walk
        // A node with n % 6 == 0 begins a new rope; its distance to the node before, as from 5 to
        // 6, would measure the gap between two ropes.
        for (int n = 0; n < CharCloth::BODY_COUNT; ++n)
            if (n % 6 != 0) longestDrawn = std::max(longestDrawn, (cl.clothDrawVec[n] - cl.clothDrawVec[n - 1]).Length());
    }
    // The cape's 30 px limit plus 2 px of slack for the drawn positions.
    EXPECT_LE(longestDrawn, 32.f);
}

TEST(CharCloth, APushDrivesTheUpperMassesAway) {
    LootDef armor = Armor(LootDef::ARMOR_FLAGS_CAPE);
    CharCloth cl(nullptr, 0);
    cl.Set({0, 0}, {0, -60}, 0, false, 14, &armor);
    // Swing left over from Set is wiped out, so the speed checked below comes from the push.
    for (auto& r : cl.rope)
        for (Mass& m : r->masses) m.vel = {};
    // A point 100 px to the left of an upper mass, converted to pixels because AddForce takes
    // world positions. Being driven away from it means moving right, towards positive X.
    Vector2 left = cl.rope[1]->masses[1].pos / 0.002f - Vector2(100, 0);
    cl.AddForce(left);
    // DrawUpdate does nothing at a time of zero or less, so one millisecond is put in by hand; it
    // is also too short for gravity and springs to blur the result.
    cl.updateTime = 0.001f;
    cl.DrawUpdate();
    EXPECT_GT(cl.rope[1]->masses[1].vel.X, 4);
    // The push is used up by one DrawUpdate and would otherwise act again on the next.
    EXPECT_EQ(cl.forceVec, Vector2(0, 0));
}

// ---- meshes ----

// Signed area on screen (y down): positive for a clockwise triangle.
float Winding(const std::array<Vector2, 18>& at, int a, int b, int c) {
    // This is twice the area, which is enough for a sign. The corners (0,0), (10,0), (10,10) go
    // right and then down: 10 x 10 - 0 x 10 = 100, clockwise.
    Vector2 u = at[b] - at[a], v = at[c] - at[a];
    return u.X * v.Y - u.Y * v.X;
}

TEST(CapeMesh, TheListsWindEachQuadOppositely) {
    // Fills the static lists, so it has to run before they are read.
    CharCapeVertexBufferDraw::BuildIndices();
    const auto& front = CharCapeVertexBufferDraw::frontIndices;
    const auto& back = CharCapeVertexBufferDraw::backIndices;
    // Three triangles of each list. Front starts at the hem between ropes 0 and 1 (nodes 5 and
    // 11), back at the hem between ropes 1 and 2 (nodes 11 and 17), so the lists differ in order
    // as well as winding.
    std::vector<int> f0(front.begin(), front.begin() + 9), b0(back.begin(), back.begin() + 9);
    EXPECT_EQ(f0, (std::vector<int>{5, 10, 11, 5, 4, 10, 4, 9, 10}));
    EXPECT_EQ(b0, (std::vector<int>{17, 16, 11, 11, 16, 10, 16, 15, 10}));

    // Rope a left of rope a + 1: every front triangle is clockwise, every back one not.
    std::array<Vector2, 18> at;
    for (int n = 0; n < 18; ++n) at[n] = {float(n / 6) * 10, float(n % 6) * 10};
    // The inner set forgets the order of the corners, hence the winding; the multiset still
    // notices a triangle listed twice.
    std::multiset<std::set<int>> frontTris, backTris;
    // Two gaps between three ropes, five quads down each and two triangles per quad make 20.
    for (int t = 0; t < 20; ++t) {
        EXPECT_GT(Winding(at, front[3 * t], front[3 * t + 1], front[3 * t + 2]), 0) << t;
        EXPECT_LT(Winding(at, back[3 * t], back[3 * t + 1], back[3 * t + 2]), 0) << t;
        frontTris.insert({front[3 * t], front[3 * t + 1], front[3 * t + 2]});
        backTris.insert({back[3 * t], back[3 * t + 1], back[3 * t + 2]});
    }
    EXPECT_EQ(frontTris, backTris);
}

TEST(CapeMesh, NodeColoursFadeWithGoreAndVanishUnderATint) {
    struct Case {
        float b, alpha, gore;
        bool tint;
        Color want;
    };
    // The alphas fit 1 - 4 x gore, held at 0: gore 0.1 gives 0.6, and 0.5 would give -1 and ends
    // at 0. Gore of -1 leaves alpha whole, and a tint takes it to 0 whatever the gore.
    for (Case k : {Case{2, 1, -1, false, Color(1, 1, 1, 1)}, Case{0.5f, 1, 0.1f, false, Color(0.5f, 0.5f, 0.5f, 0.6f)},
                   Case{1, 1, 0.5f, false, Color(1, 1, 1, 0)}, Case{1, 1, -1, true, Color(1, 1, 1, 0)}}) {
        Color c = CharCapeVertexBufferDraw::NodeColor(k.b, k.alpha, k.gore, k.tint);
        EXPECT_NEAR(c.R, k.want.R, 1e-5f);
        EXPECT_NEAR(c.A, k.want.A, 1e-5f);
    }
}

TEST(RobeMesh, CornersFollowTheFacing) {
    // Left edge 10, right edge 10 + 40 = 50, top 20, bottom 20 + 80 = 100, and half height 60,
    // where vertex 2 sits.
    Rectangle r{10, 20, 40, 80};
    // Facing right vertex 0 takes the left-bottom corner; facing left (and
    // a right-facing body upside down) the right-bottom.
    EXPECT_EQ(CharRobeVertexBufferDraw::CornerPoint(CharRobeVertexBufferDraw::CornerOf(0, true), r), Vector2(10, 100));
    EXPECT_EQ(CharRobeVertexBufferDraw::CornerPoint(CharRobeVertexBufferDraw::CornerOf(0, false), r), Vector2(50, 100));
    EXPECT_EQ(CharRobeVertexBufferDraw::CornerPoint(CharRobeVertexBufferDraw::CornerOf(4, false), r), Vector2(50, 20));
    EXPECT_EQ(CharRobeVertexBufferDraw::CornerPoint(CharRobeVertexBufferDraw::CornerOf(2, true), r), Vector2(10, 60));
}

TEST(RobeMesh, PairsAreSwappedSoTheTrianglesShow) {
    // Feet and hips given left first, knees right first.
    Vector2 pts[6] = {{40, 200}, {60, 200}, {60, 150}, {40, 150}, {40, 100}, {60, 100}};
    // The brightness of 0.1 x i marks each point, so a colour found at another index tells which
    // point it came with.
    for (int i = 0; i < 6; ++i) CharRobeVertexBufferDraw::SetNode(i, pts[i], 0.1f * i, 1, -1, false);
    CharRobeVertexBufferDraw::SwapPairs();
    EXPECT_EQ(CharRobeVertexBufferDraw::locs[0], Vector2(60, 200));
    EXPECT_EQ(CharRobeVertexBufferDraw::locs[1], Vector2(40, 200));
    EXPECT_NEAR(CharRobeVertexBufferDraw::vertex[0].Col.R, 0.1f, 1e-5f);   // the colour goes with its point
    // The knees were given right first and stay put; swapping them along with the feet would cross
    // the robe's sides.
    EXPECT_EQ(CharRobeVertexBufferDraw::locs[2], Vector2(60, 150));
    // The hips swap exactly when the feet do.
    EXPECT_EQ(CharRobeVertexBufferDraw::locs[4], Vector2(60, 100));
    // Every triangle is now clockwise on screen, so none is culled.
    std::array<Vector2, 18> at{};
    // Winding wants 18 nodes; six are filled, for the two quads from feet to knees and from knees
    // to hips.
    for (int i = 0; i < 6; ++i) at[i] = CharRobeVertexBufferDraw::locs[i];
    for (int t = 0; t < 4; ++t)
        EXPECT_GT(Winding(at, CharRobeVertexBufferDraw::indices[3 * t], CharRobeVertexBufferDraw::indices[3 * t + 1], CharRobeVertexBufferDraw::indices[3 * t + 2]), 0) << t;
}

}  // namespace
