/*
 * Checks the rules of the eight particle pools: which slot a spawn gets, when a spawn is refused,
 * which records an update or draw pass visits, and how an owner's hit stop slows its particles.
 * Most tests put a recorder into a catalog slot, fill pools through the add functions, run a pass,
 * and compare the recorded calls with the slots. Many expectations rest on two facts: a spawn
 * takes the lowest free slot, and totalParticles is a mark above the highest slot in use, which
 * passes use as their bound.
 */
#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "core/Trig.h"

using fixture::ParticleTest;
using PM = ParticleManager;
using PC = ParticleCatalog;

TEST_F(ParticleTest, PoolsHaveTheirSizesAndIndices) {
    int total = 0;
    for (int list = 0; list < PM::TOTAL_LISTS; list++) {
        ParticleList& l = Pool(list);
        EXPECT_EQ(l.type, list);
        // Four pools of 512 and four of 1024 give the total of 6144 checked below.
        EXPECT_EQ(l.Size(), list == 1 || list == 4 || list == 6 || list == 7 ? 512 : 1024);
        for (int i = 0; i < l.Size(); i++)
            if (l.particle[i].ID != i || l.particle[i].particleType != list || l.particle[i].exists)
                FAIL() << "pool " << list << " slot " << i;
        total += l.Size();
    }
    EXPECT_EQ(total, 6144);
}

TEST_F(ParticleTest, AddsAnswerMinusOneForAFullPoolOrAnUnknownPoolOrType) {
    Fill(PM::FORE_NORMAL, PC::SMOKE, 512);
    struct Case {
        int list, type;
        bool accepted;
    };
    // The cases sit on both sides of each limit: pools run from 0 to 7 and types from 0 to 180, so
    // pool 8 and type 181 are the first ones refused.
    for (Case c : {Case{PM::FORE_NORMAL, PC::SMOKE, false}, Case{PM::BACK_NORMAL, PC::SMOKE, true},
                   Case{PM::FORE_REFRACT, PC::SMOKE, true}, Case{-1, PC::SMOKE, false}, Case{8, PC::SMOKE, false},
                   Case{PM::FORE_ADD, -1, false}, Case{PM::FORE_ADD, 181, false}, Case{PM::FORE_ADD, 180, true}}) {
        SCOPED_TRACE(testing::Message() << "pool " << c.list << " type " << c.type);
        int idx = PM::AddParticle(c.list, c.type, {1, 2}, {0, 0}, 1, 0, 0, -1);
        EXPECT_EQ(idx >= 0, c.accepted);
        if (idx >= 0) {
            EXPECT_TRUE(Pool(c.list).particle[idx].exists);
        }
    }
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1), -1);
    EXPECT_EQ(PM::AddBackNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1), 1);   // the second spawn of that pool
}

TEST_F(ParticleTest, ShorthandsSpawnIntoTheirOwnPools) {
    using Add = int (*)(int, Vector2, Vector2, float, float, int, int);
    // The order matters: each function's place in the array is the number of the pool it must
    // fill.
    const Add adds[PM::TOTAL_LISTS] = {PM::AddBackSubtractiveParticle, PM::AddBackNormalParticle,
                                       PM::AddBackAdditiveParticle,    PM::AddSubtractiveParticle,
                                       PM::AddNormalParticle,          PM::AddAdditiveParticle,
                                       PM::AddBackRefractParticle,     PM::AddRefractParticle};
    for (int list = 0; list < PM::TOTAL_LISTS; list++) {
        EXPECT_EQ(adds[list](PC::DUST, {}, {}, 1, 0, 0, -1), 0);
        // Spawns pile up over the outer loop, so after round 2 pools 0 to 2 hold a particle in
        // slot 0 and pools 3 to 7 are still empty.
        for (int other = 0; other < PM::TOTAL_LISTS; other++)
            EXPECT_EQ(Pool(other).particle[0].exists, other <= list) << list << " " << other;
    }
}

TEST_F(ParticleTest, AurasTakeTheLowestFireOrSpellSmokeSlotOfAFullBackAdditivePool) {
    Fill(PM::BACK_ADD, PC::SMOKE, 1024);
    Pool(PM::BACK_ADD).particle[700].type = PC::FIRE;
    Pool(PM::BACK_ADD).particle[300].type = PC::SPELL_SMOKE;

    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1), -1);
    EXPECT_EQ(PM::AddParticle(PM::BACK_ADD, PC::MAGIC_AURA, {}, {}, 1, 0, 0, -1), -1);   // only the shorthand
    // The choice goes by slot and not by type: the spell smoke at 300 comes before the fire at
    // 700. Once both have become auras there is nothing left to replace, and the third aura is
    // refused.
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::MAGIC_AURA, {}, {}, 1, 0, 0, 3), 300);
    EXPECT_EQ(Pool(PM::BACK_ADD).particle[300].type, PC::MAGIC_AURA);
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::HEAL_AURA, {}, {}, 1, 0, 0, 3), 700);
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::HEAL_AURA, {}, {}, 1, 0, 0, 3), -1);
}

TEST_F(ParticleTest, AnAuraOverwritesAFireBelowTheFirstFreeSlot) {
    PM::AddBackAdditiveParticle(PC::FIRE, {}, {}, 1, 0, 0, -1);
    PM::AddBackAdditiveParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1);
    // Slot 2 is free, yet the aura takes slot 0 because the fire there comes first. The fire
    // spawned next has no such right and goes to slot 2.
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::HEAL_AURA, {}, {}, 1, 0, 0, -1), 0);
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::FIRE, {}, {}, 1, 0, 0, -1), 2);
}

TEST_F(ParticleTest, SpawnsDuringTheUpdatePassRunInItOnlyBetweenTheCurrentSlotAndTheStartMark) {
    // Slots 0 to 4 live, one of them freed; the spawner at `spawner` spawns
    // into the first free slot in its first update.
    struct Case {
        int freed, spawner, expectSlot, updatesThisPass;
    };
    // With five live slots the mark starts at 5. Spawner 2 filling slot 3 is ahead of the pass and
    // below the mark, so the new record updates at once. Spawner 3 filling slot 1 is behind the
    // pass, and slot 5 is at the mark, so both wait for the next pass.
    for (Case c : {Case{3, 2, 3, 1}, Case{1, 3, 1, 0}, Case{-1, 2, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << "freed " << c.freed << " spawner " << c.spawner);
        // Each case needs empty pools and a fresh catalog, which gtest provides only once per
        // test. The recorders keep their counts through this, hence the explicit reset of
        // other.updates below.
        SetUp();
        fixture::RecordingParticle& rec = Record(PC::SMOKE);
        Fill(PM::FORE_ADD, PC::SMOKE, 5);
        if (c.freed >= 0) Pool(PM::FORE_ADD).particle[c.freed].exists = false;
        int spawned = -1;
        rec.onUpdate = [&](Particle& p) {
            // The check on spawned limits the spawner to one spawn, since this callback runs again
            // in the second pass.
            if (p.ID == c.spawner && spawned < 0)
                spawned = PM::AddAdditiveParticle(PC::DUST, {}, {}, 10, 0, 0, -1);
        };
        ParticleCatalog::particle[PC::DUST] = &other;
        other.updates = 0;
        PM::UpdateParticles();
        EXPECT_EQ(spawned, c.expectSlot);
        EXPECT_EQ(other.updates, c.updatesThisPass);
        // A spawn into a gap leaves the mark at 5, while one into slot 5 raises it to 6.
        EXPECT_EQ(Pool(PM::FORE_ADD).totalParticles, c.expectSlot >= 5 ? 6 : 5);
        PM::UpdateParticles();
        // Whatever happened in the first pass, the second updates the new record exactly once.
        EXPECT_EQ(other.updates, c.updatesThisPass + 1);
    }
}

TEST_F(ParticleTest, TheMarkCountsAParticleThatDiedInTheUpdateUntilTheNextPass) {
    Record(PC::SMOKE);
    PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1);
    PM::AddNormalParticle(PC::SMOKE, {}, {}, STEP / 2, 0, 0, -1);   // dies in its first update
    PM::UpdateParticles();
    EXPECT_FALSE(Pool(PM::FORE_NORMAL).particle[1].exists);
    // The mark still covers slot 1, whose record died during this pass. It drops to 1 only in the
    // following pass.
    EXPECT_EQ(Pool(PM::FORE_NORMAL).totalParticles, 2);
    PM::UpdateParticles();
    EXPECT_EQ(Pool(PM::FORE_NORMAL).totalParticles, 1);
}

TEST_F(ParticleTest, UpdatesMoveAndAgeAndTheDebugSwitchHoldsThem) {
    Record(PC::SMOKE);
    int idx = PM::AddRefractParticle(PC::SMOKE, {10, 10}, {60, -120}, 1, 0, 0, -1);   // pool 7 updates too
    PM::UpdateParticles();
    const Particle& p = Pool(PM::FORE_REFRACT).particle[idx];
    // One step of 1/60 s at 60 and -120 px/s moves the particle from (10, 10) to (11, 8).
    EXPECT_NEAR(p.loc.X, 11, 1e-4);
    EXPECT_NEAR(p.loc.Y, 8, 1e-4);
    EXPECT_NEAR(p.frame, 1 - STEP, 1e-6);
    // The switch needs no clearing here, as SetUp resets DebugMgr before the next test.
    DebugMgr::disableParticleUpdates = true;
    PM::UpdateParticles();
    EXPECT_NEAR(p.loc.X, 11, 1e-4);
}

TEST_F(ParticleTest, OwnersOutsideThePoolOfCharactersRunAtFullSpeed) {
    fixture::RecordingParticle& rec = Record(PC::SMOKE);
    // An owner index is used to look up a character's hit stop, so values below 0 or past the end
    // must be caught before the lookup.
    for (int owner : {-1, 128, 1000}) PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, owner);
    PM::UpdateParticles();
    ASSERT_EQ(rec.steps.size(), 3u);
    for (float s : rec.steps) EXPECT_FLOAT_EQ(s, STEP);
}

TEST_F(ParticleTest, DrawsRunLowSlotsFirstAndNeverForPoolSeven) {
    fixture::RecordingParticle& rec = Record(PC::SMOKE);
    for (int list = 0; list < PM::TOTAL_LISTS; list++) Fill(list, PC::SMOKE, 2);
    Pool(PM::FORE_ADD).particle[0].exists = false;
    for (int list = 0; list < PM::TOTAL_LISTS; list++) PM::Draw(list);
    std::vector<std::pair<int, int>> drawn;
    for (auto d : rec.drawn) drawn.push_back({d.pool, d.slot});
    // Slot 0 of pool 5 is missing because it was freed above, and pool 7 is missing because Draw
    // skips it.
    std::vector<std::pair<int, int>> expected{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0},
                                              {3, 1}, {4, 0}, {4, 1}, {5, 1}, {6, 0}, {6, 1}};
    EXPECT_EQ(drawn, expected);
    // Pool numbers out of range are ignored, so the count of recorded draws stays the same.
    PM::Draw(-1);
    PM::Draw(8);
    EXPECT_EQ(rec.drawn.size(), expected.size());
}

TEST_F(ParticleTest, AParticleSpawnedByADrawAboveTheMarkIsDrawnInTheSamePass) {
    fixture::RecordingParticle& rec = Record(PC::SMOKE);
    Fill(PM::FORE_NORMAL, PC::SMOKE, 1);
    rec.onDraw = [](Particle& p) {
        // Only slot 0 spawns; otherwise each newly drawn particle would add another and the pass
        // would run on until the pool was full.
        if (p.ID == 0) PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1);
    };
    PM::Draw(PM::FORE_NORMAL);
    ASSERT_EQ(rec.drawn.size(), 2u);
    EXPECT_EQ(rec.drawn[1].slot, 1);
}

TEST_F(ParticleTest, ResetStopsAllDrawingAndTheMarksFallAtTheNextUpdate) {
    fixture::RecordingParticle& rec = Record(PC::SMOKE);
    for (int list = 0; list < PM::TOTAL_LISTS; list++) Fill(list, PC::SMOKE, 3);
    PM::Reset();
    for (int list = 0; list < PM::TOTAL_LISTS; list++) {
        // Reset ends the records but leaves the marks at 3, so the draw pass has to skip dead
        // slots by itself. The next update brings the marks down to 0.
        EXPECT_EQ(Pool(list).totalParticles, 3);
        PM::Draw(list);
    }
    EXPECT_TRUE(rec.drawn.empty());
    PM::UpdateParticles();
    EXPECT_EQ(rec.updates, 0);
    for (int list = 0; list < PM::TOTAL_LISTS; list++) EXPECT_EQ(Pool(list).totalParticles, 0);
}

TEST_F(ParticleTest, RemovingACharactersParticlesSparesTheRefractionPoolsAndOtherOwners) {
    for (int list = 0; list < PM::TOTAL_LISTS; list++) {
        PM::AddParticle(list, PC::SMOKE, {}, {}, 1, 0, 0, 7);
        PM::AddParticle(list, PC::SMOKE, {}, {}, 1, 0, 0, 8);
    }
    PM::RemoveCharacterParticles(7);
    for (int list = 0; list < PM::TOTAL_LISTS; list++) {
        // Slot 0 belongs to character 7 and slot 1 to character 8. Character 7 keeps its particles
        // only in pools 6 and 7.
        EXPECT_EQ(Pool(list).particle[0].exists, list >= PM::BACK_REFRACT) << list;
        EXPECT_TRUE(Pool(list).particle[1].exists) << list;
    }
}

TEST_F(ParticleTest, TrajFromFaceAndRotationMirrorsForTheRightFace) {
    struct Case {
        int face;
        float rotation;
        Vector2 expected;
    };
    // The length is 32 and a positive rotation points up, as y grows downward. Face 5 gives the
    // mirrored result too, so a face other than 0 need not be exactly 1.
    for (Case c : {Case{0, 0, {32, 0}}, Case{1, 0, {-32, 0}}, Case{0, Trig::PI / 2, {0, -32}},
                   Case{5, Trig::PI / 2, {0, 32}}}) {
        Vector2 v = PM::GetTrajFromFaceRot(c.face, c.rotation);
        EXPECT_NEAR(v.X, c.expected.X, 1e-4) << c.face << " " << c.rotation;
        EXPECT_NEAR(v.Y, c.expected.Y, 1e-4) << c.face << " " << c.rotation;
    }
}

TEST_F(ParticleTest, SwingShapesAreFoundByKindAndOthersAreNone) {
    // SetUp does not call PM::Init, so the shapes are loaded here before the first lookup.
    PM::Init();
    ASSERT_NE(PM::GetSwoosh(32), nullptr);
    EXPECT_EQ(PM::GetSwoosh(32)->size(), 9u);
    EXPECT_EQ(PM::GetSwoosh(33)->size(), 8u);
    EXPECT_EQ(PM::GetSwoosh(35)->size(), 5u);
    EXPECT_FLOAT_EQ((*PM::GetSwoosh(33))[7].Z, 4.772921f);
    EXPECT_EQ(PM::GetSwoosh(31), nullptr);
    EXPECT_EQ(PM::GetSwoosh(36), nullptr);
    // Pool 4 has 512 slots, so index 512 is one past its end, just as pool 8 is one past the last
    // pool.
    EXPECT_EQ(PM::GetParticle(4, 512), nullptr);
    EXPECT_EQ(PM::GetParticle(8, 0), nullptr);
}

TEST_F(ParticleTest, AnOwnerInHitStopSlowsItsParticlesToAQuarter) {
    fixture::RecordingParticle& rec = Record(PC::SMOKE);
    CharMgr::character[3].exists = true;
    CharMgr::character[3].update.slowTime = 0.1f;
    CharMgr::character[4].update.slowTime = 0.1f;   // gone: its particles run on
    PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, 3);
    PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, 4);
    PM::AddNormalParticle(PC::SMOKE, {}, {}, 1, 0, 0, 5);
    PM::UpdateParticles();
    ASSERT_EQ(rec.steps.size(), 3u);
    // The three particles fill slots 0 to 2 and update in that order, so steps[0] belongs to the
    // owner in hit stop, steps[1] to the one that does not exist and steps[2] to one without slow
    // time.
    EXPECT_FLOAT_EQ(rec.steps[0], STEP / 4);
    EXPECT_FLOAT_EQ(rec.steps[1], STEP);
    EXPECT_FLOAT_EQ(rec.steps[2], STEP);
}

TEST_F(ParticleTest, AFarmSpawnsAtAQuarterOfItsRateWhileItsOwnerIsInHitStop) {
    // A farm of tick 20 living 2 s, counted over 1 s of frames.
    fixture::RecordingParticle& farm = Record(PC::SPARK_FARM);
    int spawns = 0;
    farm.onUpdate = [&](Particle& p) {
        // FarmTick compares the frame before and after the update. The recorder notes the step
        // before it calls onUpdate, so adding the last step gives back the earlier frame, even
        // when hit stop has shortened that step.
        if (BaseParticle::FarmTick(p.frame + farm.steps.back(), p.frame, 20)) spawns++;
    };
    CharMgr::character[3].exists = true;
    for (float slow : {0.0f, 1000.0f}) {
        spawns = 0;
        CharMgr::character[3].update.slowTime = slow;
        // The farm lives 2 s but is run for only 1 s, so without this the first case's farm would
        // go on spawning in the second.
        PM::ClearAll();
        PM::AddNormalParticle(PC::SPARK_FARM, {}, {}, 2, 0, 0, 3);
        for (int i = 0; i < 60; i++) PM::UpdateParticles();
        // At full speed 60 frames age the farm by 1 s, giving 20 spawns. At a quarter they age it
        // by 0.25 s, giving 5. The tolerance of 1 allows for a tick that falls on either edge.
        EXPECT_NEAR(spawns, slow > 0 ? 5 : 20, 1) << slow;
    }
}

// A full pool answers at once, yet takes again as soon as one of its records
// ends: in its own update, in a merge that left the new record dead, or freed
// by a caller that says so.
TEST_F(ParticleTest, AFullPoolTakesAgainOnceARecordEnds) {
    fixture::RecordingParticle& brief = Record(PC::WISP);
    // This leaves just slot 511 free for the short-lived wisp, which then makes the pool full.
    Fill(PM::FORE_NORMAL, PC::SMOKE, 511);
    ASSERT_EQ(PM::AddNormalParticle(PC::WISP, {}, {}, STEP / 2, 0, 0, -1), 511);   // lives half a frame
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1), -1);
    // The second refusal shows that a failed add does not itself open the pool again.
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1), -1);
    PM::UpdateParticles();
    EXPECT_EQ(brief.updates, 1);
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1), 511);
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1), -1);
    Pool(PM::FORE_NORMAL).particle[7].exists = false;
    // Clearing exists by hand does not tell the pool that it has room again, so the caller reports
    // it with Freed.
    Pool(PM::FORE_NORMAL).Freed();
    EXPECT_EQ(PM::AddNormalParticle(PC::SMOKE, {}, {}, 100, 0, 0, -1), 7);
    // The auras' own rule still looks at every slot.
    Fill(PM::BACK_ADD, PC::FIRE, 1024);
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::SMOKE, {}, {}, 1, 0, 0, -1), -1);
    // The smoke just refused has marked the pool as full, but an aura may still replace a fire,
    // and the lowest one is in slot 0.
    EXPECT_EQ(PM::AddBackAdditiveParticle(PC::MAGIC_AURA, {}, {}, 1, 0, 0, -1), 0);
}
