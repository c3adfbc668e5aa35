// The chests on the hall floor east of its statue, opened as the README tells
// a newcomer: walk east from the statue, stand just west of the chest facing
// east, press C. The Aldrene's residents by the statue are not in the way: C
// opens the chest (and talks to nobody), and he stays on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "world/character/CharMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

class HallChests : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    static Player& P() { return PlayerMgr::player[0]; }
    // The chest on the hall floor whose script remembers it by `flag`.
    static Character* Chest(const std::string& flag) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.flag == flag && std::fabs(c.loc.Y - 4960) < 100) return &c;
        return nullptr;
    }
};

TEST_F(HallChests, EachOpensFromJustWestOfIt) {
    for (const char* flag : {"spell_chest_opened", "services_chest_opened"}) {
        SCOPED_TRACE(flag);
        StartNewGame();
        Frames(60 * 6);   // the residents walk in to their stalls
        const Character* chest = Chest(flag);
        ASSERT_NE(chest, nullptr);
        ASSERT_LT(hero->loc.X, chest->loc.X - 300);
        // He runs east under the lift's deck and lets go a stride short of the
        // chest; the run carries him on a little, and short presses bring him
        // back to just short of the chest, facing it.
        const float spot = chest->loc.X - 70;
        auto press = [](Keys k) {
            InputState::keyboard.SetKey(k, true);
            Frames(3);
            InputState::keyboard.SetKey(k, false);
            Frames(15);
        };
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 60 * 10 && hero->loc.X < spot - 180; i++) Frames(1);
        InputState::keyboard.SetKey(Keys::D, false);
        Frames(60);
        for (int i = 0; i < 80 && std::fabs(hero->loc.X - spot) > 25; i++) press(hero->loc.X > spot ? Keys::A : Keys::D);
        if (hero->face != Character::FACE_RIGHT) press(Keys::D);
        ASSERT_LT(hero->loc.X, chest->loc.X - 20) << "west of it";
        ASSERT_EQ(hero->face, Character::FACE_RIGHT);
        ASSERT_FLOAT_EQ(hero->loc.Y, 4960) << "on the hall floor";
        Tap(Keys::C, 60);
        EXPECT_FALSE(P().dialog.active) << "C talked to someone at x " << hero->loc.X;
        EXPECT_NE(chest->anim.animName, "chest") << "the chest stayed shut; hero at x " << hero->loc.X;
        EXPECT_FLOAT_EQ(hero->loc.Y, 4960) << "he left the floor";
    }
}

}  // namespace
