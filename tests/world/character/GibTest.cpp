// The ragdoll of a burst body on a small definition: launch, beheading,
// locked stretches, joint limits, landing and the stump's blood.
#include <gtest/gtest.h>

#include <cmath>

#include "CharFixture.h"
#include "world/character/CharCols.h"
#include "world/character/CharGib.h"
#include "content/Triggers.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "support/SimWorld.h"

using namespace charfix;

namespace {

// These are slots, not cells. The two part ways after the first lock point: SHIELD in slot 5 shows
// cell 4, and HELM in slot 7 shows cell 6.
constexpr int TORSO = 0, HEAD = 1, ARM = 2, HAND = 3, SHIELD = 5, HELM = 7;

// slot -> (cell, parent slot); slots 4 and 6 hold the lock points around the shield.
void Pose(Frame& f, float jointRot, bool lockEnd = true, const char* headName = "head") {
    (void)headName;
    auto put = [&](int slot, int idx, int parent, Vector2 loc, Vector2 off) {
        Part& p = f.part[slot];
        p.idx = idx;
        p.parent = parent;
        p.location = loc;
        p.parentLocOffset = off;
        // The root has no joint, so jointRot is given to slots with a parent alone.
        p.parentRotationOffset = parent >= 0 ? jointRot : 0;
    };
    put(TORSO, 0, -1, {0, -60}, {});
    put(HEAD, 1, TORSO, {0, -100}, {0, -40});
    put(ARM, 2, TORSO, {10, -80}, {10, -20});
    put(HAND, 3, ARM, {20, -60}, {0, 20});
    put(4, CharDef::TRIGGER_IDX + Triggers::RAG_LOCK_START, TORSO, {}, {});
    put(SHIELD, 4, ARM, {20, -60}, {});
    // Without the end mark the slot holds an ordinary cell and the lock opened in slot 4 runs on
    // to the last slot, taking the helm with it.
    put(6, lockEnd ? CharDef::TRIGGER_IDX + Triggers::RAG_LOCK_END : 6, TORSO, {}, {});
    put(HELM, 6, HEAD, {0, -110}, {0, -10});
    f.parts = 8;
}

// Rebuilds the beast as an eight-slot rig whose cells, joints and locks are known, so that tests
// can name the exact slots a burst must take or leave. Burst starts the ragdoll, and tests then
// read its pieces or step it with Update.
class GibTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        CharDef& d = CharDefMgr::charDefList[1];   // the beast's body, rebuilt as a small rig
        AddPoses(d, 4);
        Pose(*d.frame[0], 0);
        // Frame 0 is the pose that "gibbed" and "gibcap" show. Frames 1 to 3 belong to "gibbedrag"
        // and turn each joint through -0.5, 0 and 0.5.
        Pose(*d.frame[1], -0.5f);
        Pose(*d.frame[2], 0);
        Pose(*d.frame[3], 0.5f);
        AddAnim(d, "gibbedrag", {{1, 6}, {2, 6}, {3, 6}});
        AddAnim(d, "gibbed", {{0, 30}});
        AddAnim(d, "gibcap", {{0, 30}});
        auto sheet = std::make_unique<XTexture>();
        sheet->cell.resize(8);
        // A beheading finds the head by the cell name "headtop", not by its slot. The cells "x"
        // and "y" are used by no slot.
        const char* names[] = {"torso", "headtop", "arm", "hand", "shield", "x", "helm", "y"};
        for (int i = 0; i < 8; ++i) {
            sheet->cell[i].present = true;
            sheet->cell[i].name = names[i];
            sheet->cell[i].srcRect = {i * 20, 0, 20, 40};
            sheet->cell[i].origin = {i * 20.0f + 10, 5};
        }
        Textures::tex.push_back(std::move(sheet));
        Textures::textures["beast"] = int(Textures::tex.size()) - 1;
        ParticleCatalog::Init();
        ParticleManager::Init();
    }
    void TearDown() override {
        // Takes the name away again, so a later lookup cannot find this test's sheet under
        // "beast".
        Textures::textures.erase("beast");
        CharFixture::TearDown();
    }
    // The lookup by [] would add a missing name with index 0, so it relies on SetUp having
    // registered "beast".
    XTexture& Sheet() { return *Textures::tex[Textures::textures["beast"]]; }

    // The character owns the CharGib and the returned reference ends with it. A second burst of
    // the same character restarts the same object through Init.
    CharGib& Burst(Character& c, int kind, float dir = 1) {
        if (!c.draw.charGib)
            c.draw.charGib = std::make_unique<CharGib>();
        c.draw.charGib->Init(&c, kind, {dir, 0}, c.ID);
        return *c.draw.charGib;
    }
};

TEST_F(GibTest, OnTheGroundPiecesFlySidewaysWithAHop) {
    for (float dir : {1.0f, -1.0f}) {
        Character& c = Spawn("beast", {400, 300});
        CharGib& g = Burst(c, CharGib::TYPE_GROUND_GIBBED, dir);
        ASSERT_TRUE(g.active);
        EXPECT_EQ(c.anim.animName, "gibcap");
        int pieces = 0;
        for (const CharGibPart& p : g.part) {
            if (!p.exists)
                continue;
            ++pieces;
            // Multiplying by dir folds both directions into one range: a piece thrown left at -800
            // gives -800 x -1 = 800. Y grows downwards, so the hop is negative.
            EXPECT_GE(p.traj.X * dir, 500 - 1e-3f);
            EXPECT_LE(p.traj.X * dir, 2000 + 1e-3f);
            EXPECT_GE(p.traj.Y, -120 - 1e-3f);
            EXPECT_LE(p.traj.Y, -60 + 1e-3f);
        }
        EXPECT_EQ(pieces, 5);   // torso, head, arm, hand, helm: the shield is locked to the body
        EXPECT_FALSE(g.Covers(SHIELD));
        // Slot 4 holds a lock point, which marks a stretch of the pose and is not a piece to
        // throw.
        EXPECT_FALSE(g.Covers(4));
    }
}

TEST_F(GibTest, AGroundBeheadingThrowsTheHeadUpAndLeavesTheBody) {
    Character& c = Spawn("beast", {400, 300});
    CharGib& g = Burst(c, CharGib::TYPE_GROUND_DECAPPED);
    EXPECT_EQ(c.anim.animName, "gibcap");
    ASSERT_TRUE(g.Covers(HEAD));
    EXPECT_TRUE(g.Covers(HELM));   // what hangs on the head goes with it
    for (int i : {TORSO, ARM, HAND, SHIELD}) EXPECT_FALSE(g.Covers(i)) << i;
    const CharGibPart& head = g.part[HEAD];
    // Negative is up: the head leaves ten times faster than the pieces of a ground burst hop, and
    // with a quarter of their sideways speed.
    EXPECT_GE(head.traj.Y, -1200 - 1e-3f);
    EXPECT_LE(head.traj.Y, -600 + 1e-3f);
    EXPECT_GE(head.traj.X, 125 - 1e-3f);
    EXPECT_LE(head.traj.X, 500 + 1e-3f);
    EXPECT_TRUE(head.trailer);
    EXPECT_FALSE(g.part[HELM].trailer);
    EXPECT_EQ(g.part[HELM].parentIdx, HEAD);   // never cut loose from the head
    EXPECT_EQ(head.parentIdx, -1);             // its parent stayed on the body

    // The stump bleeds: the head's slot fires stump blood where it was.
    int before = ParticleManager::particleList[ParticleManager::FORE_SUB].LiveCount() +
                 ParticleManager::particleList[ParticleManager::FORE_NORMAL].LiveCount();
    c.trigs.UpdateTrigs(0, 0);
    int after = ParticleManager::particleList[ParticleManager::FORE_SUB].LiveCount() +
                ParticleManager::particleList[ParticleManager::FORE_NORMAL].LiveCount();
    // The two fore lists are added together, so the check holds whichever of them the blood goes
    // into.
    EXPECT_GT(after, before);
}

TEST_F(GibTest, WithoutAHeadCellABeheadingGibsTheWholeBody) {
    // Renamed before the burst, as Init looks for the head's cell while it sets up the pieces.
    Sheet().cell[1].name = "skull";
    Character& c = Spawn("beast", {400, 300});
    CharGib& g = Burst(c, CharGib::TYPE_DECAPPED);
    for (int i : {TORSO, HEAD, ARM, HAND, HELM}) EXPECT_TRUE(g.Covers(i)) << i;
}

TEST_F(GibTest, AnOpenLockHoldsToTheEndOfThePose) {
    // The pose must be changed before Burst, which reads the locks from it. Frame 0 is the one
    // that "gibbed" shows.
    Pose(*CharDefMgr::charDefList[1].frame[0], 0, false);
    Character& c = Spawn("beast", {400, 300});
    CharGib& g = Burst(c, CharGib::TYPE_GIBBED);
    // The arm's slot 2 comes before the lock starts in slot 4; shield and helm, in slots 5 and 7,
    // come after it and stay on the body.
    EXPECT_TRUE(g.Covers(ARM));
    EXPECT_FALSE(g.Covers(SHIELD));
    EXPECT_FALSE(g.Covers(HELM));
}

TEST_F(GibTest, WhatCannotBurstLeavesTheCharacterAsItWas) {
    Character& c = Spawn("hero", {400, 300});   // its body has no "gibbedrag"
    // A known animation is playing first, so that a refused burst which still switched to its own
    // would show.
    c.anim.SetAnimation("walk");
    CharGib g;
    g.Init(&c, CharGib::TYPE_GIBBED, {1, 0}, c.ID);
    EXPECT_FALSE(g.active);
    EXPECT_EQ(c.anim.animName, "walk");

    Character& b = Spawn("beast", {400, 300});
    std::string was = b.anim.animName;
    // The values on either side of the valid kinds. The body could burst here, so the refusal is
    // due to the kind.
    for (int kind : {-1, 4}) {
        g.Init(&b, kind, {1, 0}, b.ID);
        EXPECT_FALSE(g.active) << kind;
        EXPECT_EQ(b.anim.animName, was);
    }
}

TEST_F(GibTest, JointsKeepToTheirLimitsWhileThePiecesFall) {
    sim::SimWorld world({"          ", "          ", "          ", "          ", "          ",
                         "          ", "          ", "          ", "          ", "          ", "##########"});
    Character& c = Spawn("beast", {320, 320});
    c.state = Character::STATE_GROUND;
    CharGib& g = Burst(c, CharGib::TYPE_GROUND_GIBBED);
    // Three seconds at sixty frames each, long enough for the pieces to fall and settle; the
    // limits are checked in each frame, not just at the end.
    for (int f = 0; f < 180; ++f) {
        g.Update();
        for (const CharGibPart& p : g.part) {
            if (!p.exists || p.parentIdx < 0)
                continue;
            // The limits are offsets from baseRotation, not absolute angles: with a base of 0.2
            // and a minimum of -0.5 the joint may turn down to -0.3.
            EXPECT_GE(p.parentRotationOffset, p.baseRotation + p.minRotation - 1e-4f);
            EXPECT_LE(p.parentRotationOffset, p.baseRotation + p.maxRotation + 1e-4f);
        }
    }
}

TEST_F(GibTest, ASlowTouchRestsAtOnceAndMakesNothingMore) {
    sim::SimWorld world({"          ", "          ", "          ", "##########"});
    Character& c = Spawn("beast", {320, 96});
    CharGib& g = Burst(c, CharGib::TYPE_GIBBED);
    CharGibPart& torso = g.part[TORSO];
    ASSERT_EQ(torso.parentIdx, -1);
    for (int i = 0; i < CharGib::MAX_PARTS; ++i)
        if (i != TORSO) g.part[i].exists = false;   // the torso alone
    torso.loc = {320, 95};
    // At 100 px/s the torso covers about 1.7 px in a sixtieth of a second, enough to cross the one
    // pixel to the floor at 96.
    torso.traj = {0, 100};
    int before = ParticleManager::particleList[ParticleManager::FORE_SUB].LiveCount();
    g.Update();
    EXPECT_EQ(torso.state, CharGibPart::STATE_GROUND);
    // RestTurn gives the turn still missing to a resting angle, so this asks that it be zero: the
    // torso already lies as it should.
    EXPECT_NEAR(torso.rotation + g.RestTurn(torso.idx, torso.rotation), torso.rotation, 1e-4f);
    Vector2 rest = torso.loc;
    for (int f = 0; f < 30; ++f) g.Update();
    EXPECT_EQ(ParticleManager::particleList[ParticleManager::FORE_SUB].LiveCount(), before);
    // Compared exactly, since a piece in STATE_GROUND is not moved at all, not even by a small
    // drift.
    EXPECT_EQ(torso.loc, rest);
}

TEST_F(GibTest, ALoopOfParentsPlacesEachPieceOnce) {
    Character& c = Spawn("beast", {400, 300});
    CharGib& g = Burst(c, CharGib::TYPE_GIBBED);
    // Hand and arm made each other's parent, and a parent past the pieces.
    g.part[ARM].parentIdx = HAND;
    g.part[HAND].parentIdx = ARM;
    // 40 is outside the array of pieces, so following it as an index would read past the end.
    g.part[HELM].parentIdx = 40;
    // The links were changed by hand after Init, so what each piece derives from its parent has to
    // be worked out again.
    for (CharGibPart& p : g.part)
        if (p.exists) p.SetOriginParentIdx(g);
    g.Update();   // returns: no endless placement
    EXPECT_EQ(g.part[HELM].parentIdx, -1);
    // The loop is broken by cutting one of the two loose; which one depends on the order of
    // placement and is left open.
    EXPECT_TRUE(g.part[ARM].parentIdx == -1 || g.part[HAND].parentIdx == -1);
}

}  // namespace
