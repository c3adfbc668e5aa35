// Whole scenarios played through the key flags on small ASCII worlds: the
// hero runs, jumps, climbs, drops, rolls, falls, dies and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "world/character/CharCols.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

using Records = std::vector<FrameRecord>;

// The animations played, each run of equal names once.
std::vector<std::string> Sequence(const Records& rec) {
    // Each name is compared with the last one kept, so a later return is listed again: idle, idle,
    // run, idle gives idle, run, idle.
    std::vector<std::string> seq;
    for (const FrameRecord& r : rec)
        if (seq.empty() || seq.back() != r.anim) seq.push_back(r.anim);
    return seq;
}

// Whether `want` appears in order (not necessarily next to each other) in `seq`.
bool InOrder(const std::vector<std::string>& seq, const std::vector<std::string>& want) {
    // i is the index of the next name wanted, and other names are skipped. For run, idle in
    // runstart, run, runend, idle it goes 0, 1, 1, 2 and ends at the size, so the answer is true.
    // An empty want is true as well.
    size_t i = 0;
    for (const std::string& s : seq)
        if (i < want.size() && s == want[i]) i++;
    return i == want.size();
}

std::string Joined(const std::vector<std::string>& seq) {
    std::string s;
    for (const auto& a : seq) s += a + " ";
    return s;
}

// Samples nine points of a body standing at `feet`, three across by three up. The lowest are 1
// above the feet, because the floor begins at the feet's own y and merely standing on it must not
// count.
bool BodyInSolid(Vector2 feet) {
    for (float dx : {-19.f, 0.f, 19.f})
        for (float up : {1.f, 42.f, 79.f})
            if (CharCols::TestCol(feet + Vector2{dx, -up}, false, 0)) return true;
    return false;
}

// Ten rows, with the floor on the last, row 9 counting from 0.
const std::vector<std::string> FLAT = {
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "........................................",
    "########################################",
};
// The top edge of row 9, y 288, where standing feet rest. Y grows downward, so a height above the
// floor is this minus loc.Y. The slope scenario has its floor on the same row and uses it too.
constexpr float FLAT_FLOOR = 9 * 32;

// One scenario as data: rows and start build the world, timeline presses the keys over `frames`
// steps, and check judges the records. A span is first frame, end frame and keys, and spans may
// overlap, so a jump can be pressed during a run. The check also gets the harness, for what the
// records don't hold.
struct Scenario {
    const char* name;
    std::vector<std::string> rows;
    Vector2 start;
    std::vector<Span> timeline;
    int frames;
    std::function<void(SimHarness&, const Records&)> check;
};

// Builds the whole table anew on each call. The checks capture nothing, so they can judge by their
// two arguments and the constants here, and one scenario can't lean on another.
std::vector<Scenario> Scenarios() {
    return {
        {"run and stop", FLAT, SimWorld::Feet(3, 9), {{0, 60, RUN_RIGHT}}, 150,
         [](SimHarness& h, const Records& rec) {
             EXPECT_TRUE(InOrder(Sequence(rec), {"runstart", "run", "runend", "idle"})) << Joined(Sequence(rec));
             const float runSpeed = h.Hero().update.GetRunSpeed();
             float steady = 0;
             for (const FrameRecord& r : rec) {
                 EXPECT_EQ(r.face, Character::FACE_RIGHT);
                 EXPECT_EQ(r.state, Character::STATE_GROUND);
                 EXPECT_FLOAT_EQ(r.loc.Y, FLAT_FLOOR);
                 // Overwritten on each run frame, so the value left after the loop is the last
                 // one, when the speeding up is over.
                 if (r.anim == "run") steady = r.traj.X;
             }
             EXPECT_NEAR(steady, runSpeed, runSpeed * 0.02f);
             EXPECT_FLOAT_EQ(rec.back().traj.X, 0);
             // Nine frames before the end he was already at the final spot, so he has stopped and
             // isn't sliding.
             EXPECT_FLOAT_EQ(rec.back().loc.X, rec[rec.size() - 10].loc.X);
         }},
        {"wall",
         {"........#", "........#", "........#", "........#", "........#", "#########"}, SimWorld::Feet(2, 5),
         {{0, 90, RUN_RIGHT}}, 90,
         [](SimHarness&, const Records& rec) {
             for (const FrameRecord& r : rec) EXPECT_FALSE(BodyInSolid(r.loc)) << r.frame;
             const FrameRecord& a = rec[rec.size() - 2];
             const FrameRecord& b = rec.back();
             // Within one frame's run of the wall, the body's edge short of it.
             EXPECT_LE(b.loc.X, 8 * 64 - 20) << "against the wall";
             // The wall's face is at x 512 and the body reaches 20 out from loc.X, so 492 is the
             // furthest he may stand. At 500 a second one frame covers 8.33, so he must be past
             // 483.67.
             EXPECT_GT(b.loc.X, 8 * 64 - 20 - 500.f / 60) << "against the wall";
             EXPECT_FLOAT_EQ(b.loc.X - a.loc.X, 0) << "no speed into the wall";
         }},
        {"jump", FLAT, SimWorld::Feet(3, 9), {{10, 11, JUMP}}, 110,
         [](SimHarness&, const Records& rec) {
             EXPECT_TRUE(InOrder(Sequence(rec), {"jump", "fly", "land", "idle"})) << Joined(Sequence(rec));
             float apex = FLAT_FLOOR;
             float least = 1000;
             for (const FrameRecord& r : rec) {
                 apex = std::min(apex, r.loc.Y);
                 least = std::min(least, r.stamina);
             }
             // The top of the jump must lie between y 73 and y 88, which is 215 to 200 above the
             // floor at 288.
             EXPECT_GE(FLAT_FLOOR - apex, 200);
             EXPECT_LE(FLAT_FLOOR - apex, 215);
             EXPECT_FLOAT_EQ(rec.back().loc.Y, FLAT_FLOOR);
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
             // The lowest reading is used, not the last, as stamina can have refilled by the end
             // of the run.
             EXPECT_FLOAT_EQ(least, rec.front().stamina - 5);
         }},
        {"ledge",
         {"................", "................", "................", "................", "................",
          "................", "................", "..........######", "..........######", "..........######",
          "..........######", "..........######", "################"},
         SimWorld::Feet(4, 12), {{0, 110, RUN_RIGHT}, {60, 61, JUMP}}, 110,
         [](SimHarness&, const Records& rec) {
             auto seq = Sequence(rec);
             // The block is five rows high, 160 units, and a jump reaches 200 or more. Ending on
             // top would therefore not prove that he caught the edge; one of these animations has
             // to show up.
             EXPECT_TRUE(std::any_of(seq.begin(), seq.end(), [](const std::string& a) {
                 return a == "ledge" || a == "ledgeup" || a == "lledge";
             })) << Joined(seq);
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 7 * 32);
             EXPECT_GE(rec.back().loc.X, 10 * 64);
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
         }},
        {"ladder",
         {"................", "................", ".....H##########", ".....H..........", ".....H..........",
          ".....H..........", ".....H..........", ".....H..........", ".....H..........", ".....H..........",
          ".....H..........", ".....H..........", ".....H..........", "################"},
         SimWorld::Feet(5, 13), {{0, 200, UP}}, 200,
         [](SimHarness&, const Records& rec) {
             // Each ladderup cycle lifts the climber one rung.
             std::vector<float> rungs;
             for (const FrameRecord& r : rec)
                 if (r.anim == "ladderup" && (rungs.empty() || rungs.back() != r.loc.Y)) rungs.push_back(r.loc.Y);
             // Fewer heights would leave the loop below with little or nothing to compare. Three
             // give it two steps.
             ASSERT_GE(rungs.size(), 3u);
             // A rung is 64, two rows of the map. Y shrinks on the way up, so the later height is
             // taken from the earlier.
             for (size_t i = 1; i < rungs.size(); i++) EXPECT_FLOAT_EQ(rungs[i - 1] - rungs[i], 64);
             EXPECT_TRUE(InOrder(Sequence(rec), {"ladderon", "ladderup", "ladderupoff", "land"}))
                 << Joined(Sequence(rec));
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 2 * 32);
             // The ladder stands in column 5, x 320 to 384. Floor at the top exists on its right
             // side alone, so he must have stepped off that way.
             EXPECT_GT(rec.back().loc.X, 6 * 64);
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
         }},
        // Running at the open top of a ladder in the floor, down pressed
        // once he is out over it, short of falling in: he steps back onto
        // the floor beside it, climbs on and comes down onto the floor at
        // its foot.
        {"ladder from its head",
         {"................", "................", "................", "................", "................",
          "#####h##########", ".....h..........", ".....h..........", ".....h..........", ".....h..........",
          "################"},
         SimWorld::Feet(1, 5), {{0, 42, RUN_RIGHT}, {42, 300, DOWN}}, 300,
         [](SimHarness&, const Records& rec) {
             // Record 41 is the last before down is pressed at 42, and column 5 starts at x 320.
             // Had he not got that far, the rest would test a plain start beside the ladder, so
             // the check stops here.
             ASSERT_GT(rec[41].loc.X, 5 * 64) << "out over the ladder's top when down is pressed";
             EXPECT_TRUE(InOrder(Sequence(rec), {"ladderupon", "ladderoff"})) << Joined(Sequence(rec));
             // The search at position 0 is a prefix test and takes in all the ladder animations.
             // In each of them he must be between x 310 and 330, however far the run had carried
             // him.
             for (const FrameRecord& r : rec)
                 if (r.anim.rfind("ladder", 0) == 0) {
                     EXPECT_LE(std::fabs(r.loc.X - 5 * 64), 10) << r.frame << " in " << r.anim << ": at the ladder";
                 }
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 10 * 32) << "on the floor at its foot";
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
             EXPECT_FALSE(BodyInSolid(rec.back().loc));
         }},
        // Standing still a step back from that open top, at the far side of
        // the floor's column beside it (where a blow's step or a stop short
        // of the lip leaves him), down held: he climbs on all the same.
        {"ladder from a step back",
         {"................", "................", "................", "................", "................",
          "#####h##########", ".....h..........", ".....h..........", ".....h..........", ".....h..........",
          "################"},
         {4 * 64 + 6, 5 * 32}, {{0, 300, DOWN}}, 300,
         [](SimHarness&, const Records& rec) {
             // He starts at x 262, which is 58 short of the ladder's column at 320, so he has to
             // close that gap himself before the climb can begin.
             EXPECT_TRUE(InOrder(Sequence(rec), {"ladderupon", "ladderoff"})) << Joined(Sequence(rec));
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 10 * 32) << "on the floor at its foot";
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
         }},
        // A ladder's head capped by a one-way step in the floor: a runner
        // crosses it on the floor's level, as over any floor.
        {"over a capped ladder head",
         {"................", "................", "................", "................", "................",
          "#####=##########", ".....H..........", ".....H..........", ".....H..........", ".....H..........",
          "################"},
         SimWorld::Feet(1, 5), {{0, 60, RUN_RIGHT}}, 90,
         [](SimHarness&, const Records& rec) {
             for (const FrameRecord& r : rec) {
                 EXPECT_FLOAT_EQ(r.loc.Y, 5 * 32) << r.frame << " in " << r.anim << " at x " << r.loc.X;
                 EXPECT_EQ(r.state, Character::STATE_GROUND) << r.frame;
             }
             // The ladder's column ends at x 384, so 448 is one whole column beyond it.
             EXPECT_GT(rec.back().loc.X, 7 * 64) << "past the ladder's head";
         }},
        // Standing on that step's far half from the ladder's side, down
        // held: he steps off it onto the floor beside the ladder, climbs on
        // through the step and down to the foot; up held there, he climbs
        // back and steps off at the head.
        {"capped ladder head down and up",
         {"................", "................", "................", "................", "................",
          "#####=##########", ".....H..........", ".....H..........", ".....H..........", ".....H..........",
          "################"},
         {5 * 64 + 10, 5 * 32}, {{0, 200, DOWN}, {200, 420, UP}}, 420,
         [](SimHarness&, const Records& rec) {
             // The first two names belong to the way down and the last two to the way up. As the
             // order counts, a climb up without the descent before it would fail.
             EXPECT_TRUE(InOrder(Sequence(rec), {"ladderupon", "ladderoff", "ladderon", "ladderupoff"}))
                 << Joined(Sequence(rec));
             // Record 199 is the last before up replaces down at frame 200, so the descent is
             // judged by itself.
             EXPECT_FLOAT_EQ(rec[199].loc.Y, 10 * 32) << "down at the foot";
             EXPECT_EQ(rec[199].state, Character::STATE_GROUND);
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 5 * 32) << "back up on the floor's level";
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
             EXPECT_FALSE(BodyInSolid(rec.back().loc));
         }},
        // A ladder of six rows: the rungs counted from its top end a row
        // inside the floor at its foot. Off the ladder he stands on that
        // floor, and runs on along it.
        {"ladder foot out of step",
         {"................", "................", "................", "................", "................",
          "####h###########", "....h...........", "....h...........", "....h...........", "....h...........",
          "....h...........", "################", "################"},
         SimWorld::Feet(3, 5), {{0, 260, DOWN}, {260, 320, RUN_RIGHT}}, 330,
         [](SimHarness&, const Records& rec) {
             EXPECT_TRUE(InOrder(Sequence(rec), {"ladderupon", "ladderoff"})) << Joined(Sequence(rec));
             const FrameRecord* off = nullptr;
             // Finds the first record, before the run starts at 260, in which he stands on the
             // ground with the ladderoff animation behind him. The test against y 160 is needed
             // because he begins grounded on the upper floor. The pointer reaches into rec and
             // stays good while rec is unchanged.
             for (const FrameRecord& r : rec)
                 if (r.frame < 260 && r.state == Character::STATE_GROUND && r.anim != "ladderoff" && r.loc.Y > 5 * 32)
                     off = off ? off : &r;
             ASSERT_NE(off, nullptr) << "off the ladder at its foot";
             // The floor's top is row 11, y 352; feet at 384 would be a whole row inside it.
             EXPECT_FLOAT_EQ(off->loc.Y, 11 * 32) << "on the floor, not in it";
             EXPECT_FALSE(BodyInSolid(off->loc));
             EXPECT_GT(rec.back().loc.X, off->loc.X + 100) << "he runs on";
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 11 * 32);
         }},
        {"drop-through",
         {"................", "................", "................", "................", "................",
          "................", "..============..", "................", "................", "................",
          "................", "................", "################"},
         SimWorld::Feet(5, 6), {{10, 40, DOWN}, {12, 13, JUMP}}, 90,
         [](SimHarness&, const Records& rec) {
             EXPECT_FLOAT_EQ(rec.front().loc.Y, 6 * 32);
             EXPECT_TRUE(InOrder(Sequence(rec), {"fly", "land"})) << Joined(Sequence(rec));
             // Down is held from frame 10 and jump pressed at 12 within that span. Ending at y
             // 384, six rows under the step he began on at 192, shows that the pair took him
             // through it and not up.
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 12 * 32);
             EXPECT_EQ(rec.back().state, Character::STATE_GROUND);
         }},
        {"slope",
         {"....................", "....................", "....................", "....................",
          "....................", "....................", "....................", "....................",
          "......../##\\........", "####################"},
         SimWorld::Feet(3, 9), {{0, 80, RUN_RIGHT}}, 80,
         [](SimHarness&, const Records& rec) {
             bool climbed = false;
             for (const FrameRecord& r : rec) {
                 ASSERT_EQ(r.state, Character::STATE_GROUND) << r.frame;
                 // The ground is looked up from a fixed y of 200, above the bump's top at 256, so
                 // the surface found doesn't depend on his own height and feet sunk into the slope
                 // show as a difference.
                 const float surface = CharCols::GetGround({r.loc.X, 200});
                 EXPECT_NEAR(r.loc.Y, surface, 1) << r.frame << " at x " << r.loc.X;
                 // More than 16 is over half of the bump's 32. Without this flag a hero who never
                 // reached the slope would pass the loop.
                 climbed |= r.loc.Y < FLAT_FLOOR - 16;
             }
             EXPECT_TRUE(climbed);
             // The bump fills columns 8 to 11, so beyond x 768 he has also come down its far side.
             EXPECT_GT(rec.back().loc.X, 12 * 64);
         }},
        {"roll", FLAT, SimWorld::Feet(3, 9), {{10, 11, ROLL}}, 150,
         [](SimHarness&, const Records& rec) {
             EXPECT_TRUE(InOrder(Sequence(rec), {"roll", "idle"})) << Joined(Sequence(rec));
             const float max = rec.front().stamina;   // full before the roll
             // burnt becomes the first record with less stamina than at the start. The roll's
             // whole cost of 40 must be gone in that one record.
             size_t burnt = 0;
             while (burnt < rec.size() && rec[burnt].stamina >= max) burnt++;
             ASSERT_LT(burnt, rec.size());
             EXPECT_FLOAT_EQ(rec[burnt].stamina, max - 40);
             // regen becomes the first record above the low mark, so regen - burnt is the number
             // of frames the stamina was held there.
             size_t regen = burnt;
             while (regen < rec.size() && rec[regen].stamina <= max - 40) regen++;
             ASSERT_LT(regen + 2, rec.size());
             // Held for the hold time (1 s of hold running down at 1.5 a second) at least.
             EXPECT_GE(float(regen - burnt) / 60, 1 / 1.5f - 0.02f);
             // Then 80 x 1.5 x 1.5 per second for an unburdened player.
             EXPECT_NEAR(rec[regen + 1].stamina - rec[regen].stamina, 3, 0.01);
         }},
        {"falling damage",
         {"######..........", "######..........", "######..........", "................", "................",
          "................", "................", "................", "................", "................",
          "................", "................", "................", "................", "................",
          "................", "................", "................", "................", "................",
          "................", "................", "................", "................", "................",
          "................", "................", "################"},
         SimWorld::Feet(2, 3), {{0, 30, RUN_RIGHT}}, 120,
         [](SimHarness&, const Records& rec) {
             EXPECT_TRUE(InOrder(Sequence(rec), {"fly", "hardland"})) << Joined(Sequence(rec));
             // The fall from row 3 to row 27 is 24 rows, 768 units.
             EXPECT_FLOAT_EQ(rec.back().hp, 75);
             EXPECT_FLOAT_EQ(rec.back().loc.Y, 27 * 32);
         }},
    };
}

// The scenarios share one test, so the trace puts the name of the current one on each failure. An
// ASSERT inside a check returns from that check alone, and the scenarios after it still run.
TEST(SimScenarioTest, ScenariosOnTheAsciiWorld) {
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        SimHarness h(s.rows, s.start);
        Records rec = h.Run(s.frames, s.timeline);
        s.check(h, rec);
    }
}

// Both runs get the same seed, 42, and each harness lives in its own block, so the first is
// destroyed before the second is built. State left behind by the first run, or chance not drawn
// from the seed, shows up as records that differ.
TEST(SimScenarioTest, EveryScenarioPlaysTheSameTwice) {
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        Records first, second;
        {
            SimHarness h(s.rows, s.start, 42);
            first = h.Run(s.frames, s.timeline);
        }
        {
            SimHarness h(s.rows, s.start, 42);
            second = h.Run(s.frames, s.timeline);
        }
        EXPECT_TRUE(first == second);
    }
}

// Both Run calls go to one harness, so the second carries on from the dead hero the first leaves
// behind. The drop from row 3 to row 49 is 46 rows, 1472 units.
TEST(SimScenarioTest, AFatalFallEndsInARespawnAtFullHealth) {
    std::vector<std::string> rows(50, "................");
    rows[0] = rows[1] = rows[2] = "######..........";
    rows[49] = "################";
    SimHarness h(rows, SimWorld::Feet(2, 3));
    // Set before the fall; it's the ledge he starts from, and the spot he must come back to
    // exactly.
    h.ThePlayer().respawnLoc = SimWorld::Feet(2, 3);
    Records fall = h.Run(150, {{0, 30, RUN_RIGHT}});
    auto seq = Sequence(fall);
    EXPECT_TRUE(InOrder(seq, {"fly", "hitlanddie"})) << Joined(seq);
    EXPECT_LE(fall.back().hp, 0);
    EXPECT_GT(h.Hero().dyingFrame, 1);
    // The death screen's clock runs from 1 to 5 at half speed before the respawn.
    Records after = h.Run(60 * 20);
    // From 1 to 5 at half speed takes 8 seconds, 480 frames, well within the 1200 of this second
    // run.
    auto back = std::find_if(after.begin(), after.end(), [](const FrameRecord& r) { return r.hp > 0; });
    ASSERT_NE(back, after.end());
    EXPECT_EQ(back->loc, SimWorld::Feet(2, 3));
    EXPECT_FLOAT_EQ(back->hp, h.Hero().stats.GetMaxHealth());
    // Back at the shrine the rescuer drags the body in.
    EXPECT_EQ(back->anim, "rescued");
    // These are read from the live state after the run, not from a record: both clocks must be
    // back at 0 once he has risen.
    EXPECT_FLOAT_EQ(h.Hero().dyingFrame, 0);
    EXPECT_FLOAT_EQ(GameStateManager::uberDeadFrame, 0);
}

TEST(SimScenarioTest, AnAttackPressPlaysTheBareHandedBlowAndItsProbeFiresOnce) {
    SimHarness h(FLAT, SimWorld::Feet(3, 9));
    Records rec = h.Run(60, {{5, 6, ATTACK}});
    auto seq = Sequence(rec);
    // Sequence folds equal neighbours into one, so two blows back to back would also count as 1
    // here. The probe total below tells them apart.
    EXPECT_EQ(std::count(seq.begin(), seq.end(), std::string("punch")), 1) << Joined(seq);
    EXPECT_TRUE(InOrder(seq, {"idle", "punch", "idle"})) << Joined(seq);
    int fired = 0;
    float least = 1000;
    for (const FrameRecord& r : rec) {
        least = std::min(least, r.stamina);
        if (r.probes == 0) continue;
        // Summed over the records, so two probes in one frame are caught as well as probes in two
        // frames.
        fired += r.probes;
        EXPECT_EQ(r.anim, "punch");
        // At the fist: in front of the hero, at about shoulder height.
        EXPECT_GT(r.probeAt.X, r.loc.X);
        EXPECT_LT(r.probeAt.X, r.loc.X + 150);
        EXPECT_LT(r.probeAt.Y, r.loc.Y);
        EXPECT_GT(r.probeAt.Y, r.loc.Y - 150);
    }
    EXPECT_EQ(fired, 1);
    // The blow must cost some stamina, but the amount is left open.
    EXPECT_LT(least, rec.front().stamina);
}

}  // namespace
