// The sample world's fallen bodies: each named spot holds a body in a pose its
// "deadprop" rig plays, lying on floor, and a downloaded author dresses the
// one in view.
#include <gtest/gtest.h>

#include "world/character/CharCols.h"
#include "world/map/MapMgr.h"
#include "support/SampleWorldFixture.h"
#include "gfx/ScrollManager.h"
#include "world/online/PropCharMgr.h"
#include "support/SimHarness.h"
#include "core/GameClock.h"

namespace {

// Checks the sample world's bodies against the real map and rig. SetUp makes the fixture's map the
// current one and empties the body pool, so the test itself adds bodies from the entity layer. It
// then matches each named spot to a body by tile, probes collision around it, and finally queues
// one author and runs a single update.
struct FallenBodiesSample : SampleWorldFixture {
    void SetUp() override {
        SampleWorldFixture::SetUp();
        sim::SimHarness::LoadContent();
        previous = MapMgr::map;
        MapMgr::map = &map;
        PropCharMgr::Reset();
        PropCharMgr::Init();
    }
    void TearDown() override {
        PropCharMgr::Reset();
        // The global map pointer outlives this fixture, so it gets back the value saved in SetUp.
        MapMgr::map = previous;
        ScrollManager::Reset();
    }
    Map* previous = nullptr;
};

TEST_F(FallenBodiesSample, EverySpotHoldsABodyOnFloorInAPoseOfItsRig) {
    for (const Seg& s : map.layer[Layer::LAYER_ENTITIES].seg)
        if (s.texture == "deadprop") PropCharMgr::AddPropChar(s);
    ASSERT_EQ(PropCharMgr::totalPropChars, 4);
    CharDef* def = PropCharMgr::propCharDraw[0].character->anim.GetDef();
    ASSERT_NE(def, nullptr);
    const int slump = def->GetAnimationIdx("deadslump"), facedown = def->GetAnimationIdx("deadfacedown");
    // Index 0 fails too, not just a negative result.
    ASSERT_GT(slump, 0);
    ASSERT_GT(facedown, 0);
    for (const char* name : {"fallen_hall", "fallen_hall_east", "fallen_shore", "fallen_shore_east"}) {
        const Place p = FindPlace(name);
        const PropChar* body = nullptr;
        for (int i = 0; i < PropCharMgr::totalPropChars; i++) {
            const PropChar& b = PropCharMgr::propChar[size_t(i)];
            // Tiles are 64 wide and 32 high, and the body may lie one row below the place: for
            // place (10, 20), X from 640 and Y from 640 pass, both up to but excluding 704.
            if (int(b.loc.X / 64) == p.x && int(b.loc.Y / 32) >= p.y && int(b.loc.Y / 32) <= p.y + 1) body = &b;
        }
        ASSERT_NE(body, nullptr) << name;
        EXPECT_TRUE(body->anim == slump || body->anim == facedown) << name;
        EXPECT_TRUE(CharCols::TestCol(body->loc + Vector2{0, 4}, true, 0)) << name << " lies on nothing";
        EXPECT_FALSE(CharCols::TestCol(body->loc + Vector2{0, -8}, true, 0)) << name << " lies inside a wall";
    }

    // A downloaded author dresses the body in view.
    ScrollManager::scroll = PropCharMgr::propChar[0].loc;
    // This only queues the author; the Update below hands the entry to a body.
    PropCharMgr::SetPropChar("101", {}, "");
    GameClock::frameTime = 1.0f / 60;
    PropCharMgr::Update();
    EXPECT_TRUE(PropCharMgr::propChar[0].Dressed());
}

}  // namespace
