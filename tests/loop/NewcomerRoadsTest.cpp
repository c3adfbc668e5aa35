// The newcomer's roads played through the game's own loop on a slow
// machine's frames (see LoopFixture.h), with the keys and the mouse as a player
// plays them, each from where a walker comes.
#include "loop/LoopFixture.h"

namespace loop {
namespace {

class NewcomerRoads : public LoopTest {};

constexpr float SAND = 463 * 32;      // the beach, y 14816
constexpr float BRIDGE = 440 * 32;    // the cliff bridge, y 14080
constexpr float TERRACE = 400 * 32;   // the terrace of shrines, y 12800

TEST_F(NewcomerRoads, TheTerraceLeverIsPulledAfterTheBeachLiftsRide) {
    StartNewGame();
    MapPlatform* beach = LiftAt(62 * 64 + 32);
    MapPlatform* terrace = LiftAt(68 * 64 + 32);
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(terrace, nullptr);
    // On the sand, coming east along the beach; the deck comes down.
    StandHero({3700, SAND}, Character::FACE_RIGHT);
    ASSERT_TRUE(Until([&] { return beach->mode == MapPlatform::MODE_WAIT_BOTTOM && beach->frame < 0.3f; }, 12 * 30));
    ASSERT_TRUE(Hold(SDL_SCANCODE_D, 12 * 5, [&] { return Hero()->platform == beach->ID && Hero()->loc.X > beach->segLoc.X - 60; }))
        << "onto the beach lift's deck; at x " << Hero()->loc.X;
    ASSERT_TRUE(Until([&] { return beach->mode == MapPlatform::MODE_WAIT_TOP; }, 12 * 20)) << "up to the bridge";
    Frames(2);
    ASSERT_FLOAT_EQ(Hero()->loc.Y, BRIDGE) << "at x " << Hero()->loc.X;
    Character* lever = KindAt("lever", BRIDGE);
    ASSERT_NE(lever, nullptr);
    // Taps along the bridge toward the lever; once its prompt shows, C a
    // moment later, as a player sees it and presses.
    bool pressed = false;
    for (int tap = 0; tap < 20 && !pressed; tap++) {
        Tap(Hero()->loc.X < lever->loc.X - 60 ? SDL_SCANCODE_D : SDL_SCANCODE_A, 1, 0);
        for (int i = 0; i < 10 && !pressed; i++) {
            Frames(1);
            if (PromptShows(PlayerPrompts::PROMPT_OPEN, PlayerPrompts::MSG_OPEN_SWITCH)) {
                Frames(3);
                Tap(SDL_SCANCODE_C);
                pressed = true;
            }
        }
    }
    ASSERT_TRUE(pressed) << "the lever's prompt showed";
    EXPECT_TRUE(Until([&] { return terrace->active; }, 12 * 4)) << "the lever starts the terrace lift; hero at x "
                                                                   << Hero()->loc.X << ", lever " << lever->anim.animName;
}

}  // namespace
}  // namespace loop

