#include <gtest/gtest.h>

#include <cmath>

#include "world/map/Map.h"

namespace {

// A map of 6 x 6 cells with three segments on layer 5, and a sequence that
// moves segment 1 and fills column 2 with a ladder by node.
struct SeqFixture {
    Map map;
    Sequence seq;

    explicit SeqFixture(int nodes = 1) {
        map.xUnits = map.yUnits = 6;
        map.col.assign(36, Col{});
        map.layer[5].seg.resize(3);
        seq.name = "drop";
        for (int n = 0; n < nodes; n++)
            for (int e = 0; e < 2; e++) {
                SequenceState s;
                s.hasLayer[5] = true;
                s.layer[5].seg.push_back(SequenceSeg{1, {100.f * (n + e), 0}, {1, 1}, 0});
                s.colX = 2;
                s.colY = n;
                s.w = 1;
                s.h = 1;
                s.col = {Map::COL_LADDER_RIGHT};
                seq.states.push_back(s);
            }
    }
    Seg& Moved() { return map.layer[5].seg[1]; }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            seq.Update(map, 0.05f);
    }
};

TEST(SequencePlayTest, ActivationWalksEveryNodeThenStaysOn) {
    SeqFixture f(3);
    f.seq.duration = 1;
    f.seq.Activate();
    f.Run(0.5f);
    EXPECT_EQ(f.seq.playState, Sequence::STATE_ACTIVATING);
    EXPECT_NEAR(f.Moved().loc.X, 50, 1e-3);
    f.Run(1.0f);
    EXPECT_EQ(f.seq.playNode, 1);
    // Passing into a node applies its start patch; node 0's own start patch waits for a jump back.
    EXPECT_EQ(f.map.GetCol(2, 1), Map::COL_LADDER_RIGHT);
    EXPECT_EQ(f.map.GetCol(2, 0), Map::COL_NONE);
    f.Run(2.0f);
    EXPECT_EQ(f.seq.playState, Sequence::STATE_ON);
    EXPECT_FLOAT_EQ(f.Moved().loc.X, 300);
    for (int y = 1; y < 3; y++)
        EXPECT_EQ(f.map.GetCol(2, y), Map::COL_LADDER_RIGHT) << y;
    f.Run(1.0f);   // on: nothing moves
    EXPECT_FLOAT_EQ(f.Moved().loc.X, 300);
}

TEST(SequencePlayTest, PosesInterpolateRotationTheShortWayAndTaper) {
    SeqFixture f;
    f.seq.states[0].layer[5].seg[0].rotation = 3.0f;
    f.seq.states[1].layer[5].seg[0].rotation = -3.0f;
    f.seq.duration = 1;
    struct Case { bool taper; float frame; float xFraction; };
    for (Case c : {Case{false, 0.5f, 0.5f}, Case{true, 0.5f, 0.5f}, Case{true, 0.25f, 0.1464f}}) {
        f.seq.taper = c.taper;
        f.seq.playFrame = c.frame;
        f.seq.UpdateMap(f.map);
        EXPECT_NEAR(f.Moved().loc.X, 100 * c.xFraction, 0.05) << c.taper << " " << c.frame;
    }
    f.seq.taper = false;
    f.seq.playFrame = 1;
    f.seq.UpdateMap(f.map);
    // From 3.0 to -3.0 the short way is through pi: 0.283 rad further on.
    EXPECT_NEAR(f.Moved().rotation, 3.0f + (2 * 3.14159265f - 6.0f), 1e-3);
}

TEST(SequencePlayTest, SetToOnAndOffJumpWithoutAnimating) {
    SeqFixture f(2);
    f.seq.SetToOn(f.map);
    EXPECT_FLOAT_EQ(f.Moved().loc.X, 200);
    EXPECT_EQ(f.map.GetCol(2, 1), Map::COL_LADDER_RIGHT);
    EXPECT_EQ(f.seq.playState, Sequence::STATE_OFF) << "set on this way it still counts as off";
    f.seq.states[0].col = {Map::COL_NONE};
    f.seq.states[2].col = {Map::COL_NONE};
    f.seq.SetToOff(f.map);
    EXPECT_FLOAT_EQ(f.Moved().loc.X, 0);
    EXPECT_EQ(f.map.GetCol(2, 0), Map::COL_NONE);
    EXPECT_EQ(f.map.GetCol(2, 1), Map::COL_NONE);
}

// Set on at a load, a sequence fired again (its plate stood on) finishes at
// once where it stands, as one played to its end does; set off, it plays
// from its first pose again.
TEST(SequencePlayTest, FiredAfterASetToOnItStaysAtItsEndAndAfterASetToOffItPlays) {
    SeqFixture f(3);
    f.seq.duration = 1;
    f.seq.SetToOn(f.map);
    f.seq.Activate();
    for (int i = 0; i < 3; i++) {
        f.Run(0.05f);
        EXPECT_FLOAT_EQ(f.Moved().loc.X, 300) << i;
    }
    EXPECT_EQ(f.seq.playState, Sequence::STATE_ON);
    f.seq.SetToOff(f.map);
    f.seq.Activate();
    f.Run(0.5f);
    EXPECT_NEAR(f.Moved().loc.X, 50, 1e-3);
}

TEST(SequencePlayTest, MissingSegmentsAndCellsOutsideTheGridAreSkipped) {
    SeqFixture f;
    f.seq.states[1].layer[5].seg[0].ID = 40;   // layer 5 holds three segments
    f.seq.states[0].layer[5].seg[0].ID = 40;
    f.seq.states[1].colX = 6;                   // one past the right edge
    f.seq.states[1].colY = -1;
    f.seq.states[0].colY = 6;                   // one past the bottom edge
    std::vector<Col> before = f.map.col;
    f.seq.Activate();
    f.Run(3);
    f.seq.SetToOn(f.map);
    f.seq.SetToOff(f.map);
    EXPECT_EQ(f.seq.playState, Sequence::STATE_OFF);
    EXPECT_EQ(f.map.col, before);
    EXPECT_TRUE(f.seq.warned);
}

TEST(SequencePlayTest, ZeroDurationAndEmptySequencesFinishAtOnce) {
    SeqFixture f;
    f.seq.duration = 0;
    f.seq.Activate();
    f.seq.Update(f.map, 1.0f / 60);
    EXPECT_EQ(f.seq.playState, Sequence::STATE_ON);
    EXPECT_FLOAT_EQ(f.Moved().loc.X, 100);

    Sequence empty;
    empty.Activate();
    empty.Update(f.map, 3);
    EXPECT_EQ(empty.playState, Sequence::STATE_ON);
}

TEST(SequencePlayTest, FireByNameRestartsAnOpenDoor) {
    SeqFixture f;
    f.map.sequenceMgr.sequences = {f.seq, f.seq};
    f.map.sequenceMgr.sequences[1].name = "other";
    f.map.sequenceMgr.sequences[0].playState = Sequence::STATE_ON;
    f.map.sequenceMgr.sequences[0].playFrame = 2;
    f.map.sequenceMgr.Fire("drop");
    f.map.sequenceMgr.Fire("nothing");
    EXPECT_EQ(f.map.sequenceMgr.sequences[0].playState, Sequence::STATE_ACTIVATING);
    EXPECT_EQ(f.map.sequenceMgr.sequences[1].playState, Sequence::STATE_OFF);
    f.map.sequenceMgr.Update(f.map, 1.0f / 60);
    EXPECT_EQ(f.map.sequenceMgr.sequences[0].playState, Sequence::STATE_ON);
}

}  // namespace
