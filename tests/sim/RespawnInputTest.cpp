// Input after a death in the sample world, through the whole game loop on the
// null backend: the hero drops into the spiked pit of the hall, dies, is
// carried back and gets up, and the inventory key opens the inventory again.
#include <gtest/gtest.h>

#include <functional>

#include "world/character/CharMgr.h"
#include "world/map/Map.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "support/ScenarioFixture.h"

namespace {

class RespawnInput : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    static void Tap(Keys k) {
        InputState::KeyEvent(k, true);
        InputState::KeyEvent(k, false);
        Frames(3);
    }
};

TEST_F(RespawnInput, AfterADeathInTheHallPitTheInventoryOpensAgain) {
    Player& p = PlayerMgr::player[0];
    // Over the middle of the hall pit (columns 68-71 below the hall floor, row 155).
    hero->loc = Vector2{70 * 64.f, 154 * float(Map::CELL_H)};
    hero->traj = {};
    hero->state = Character::STATE_AIR;
    p.camMgr.SnapTo(*hero, 16);
    bool died = false;
    for (int i = 0; i < 60 * 5 && !died; i++) {
        Frames(1);
        died = hero->dyingFrame > 0 || hero->hp <= 0;
    }
    ASSERT_TRUE(died) << "the spikes at the bottom of the pit kill";
    bool carried = false;
    for (int i = 0; i < 60 * 40 && !(carried && p.respawnFrame <= 0); i++) {
        Frames(1);
        carried = carried || p.respawnFrame > 0;
    }
    ASSERT_TRUE(carried) << "the hero is carried back";
    ASSERT_LE(p.respawnFrame, 0.f);
    Frames(60);
    hero = p.GetCharacter();
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->hp, 0.f);

    Tap(Keys::Escape);
    EXPECT_TRUE(p.playerInv.active) << "the inventory opens after the respawn";
    Tap(Keys::Escape);
    EXPECT_FALSE(p.playerInv.active);
}

// Every clock that holds the inventory key shut holds it only while it runs:
// a clock that stopped a little below 0 holds nothing.
TEST_F(RespawnInput, ClocksHoldTheInventoryOnlyWhileRunning) {
    Player& p = PlayerMgr::player[0];
    struct Case {
        const char* clock;
        std::function<void(float)> set;
    };
    const Case clocks[] = {
        {"respawn", [&](float v) { p.respawnFrame = v; }},
        {"nameless ending", [&](float v) { p.namelessEndFrame = v; }},
        {"dying", [&](float v) { hero->dyingFrame = v; }},
    };
    for (const Case& c : clocks) {
        for (float v : {0.5f, 0.f, -0.004f}) {
            p.playerInv.active = false;
            c.set(v);
            hero->keys.keyInv = true;
            p.UpdateInventoryKey(*hero);
            c.set(0);
            EXPECT_EQ(p.playerInv.active, v <= 0) << c.clock << " at " << v;
        }
    }
    p.playerInv.active = false;
}

}  // namespace
