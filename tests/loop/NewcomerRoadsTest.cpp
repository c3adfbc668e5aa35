// The newcomer's roads played through the game's own loop on a slow
// machine's frames (see LoopFixture.h), with the keys as a player plays them:
// the title's menus into a new game and the hall's lever and lift; the
// terrace lever after the beach lift's ride; a hall chest opened and its loot
// picked up; the gallery's ladder climbed down to its foot and walked off.
// Each starts where a walker comes to it.
#include "loop/LoopFixture.h"

#include "menu/MenuLevel.h"
#include "menu/MenuMgr.h"
#include "world/map/Map.h"
#include "world/player/PlayerInv.h"

namespace loop {
namespace {

constexpr float SAND = 463 * 32;       // the beach, y 14816
constexpr float BRIDGE = 440 * 32;     // the cliff bridge, y 14080
constexpr float TERRACE = 400 * 32;    // the terrace of shrines, y 12800
constexpr float HALL_FLOOR = 155 * 32; // the fortress hall's floor, y 4960
constexpr float LOW_WALK = 149 * 32;   // the hall's lower walkway, where its lift's deck waits below
constexpr float HIGH_WALK = 143 * 32;  // the hall's high walkway
// A player who sees a prompt appear presses its key about half a second
// later: three frames drawn at six a second.
constexpr int REACTION = 3;

class Roads : public LoopTest {
protected:
    // One-frame taps toward `x` (east when the hero is short of it), as a
    // player brings the hero to a lever or a chest at six frames a second;
    // once the prompt of kind `which` with message `msg` shows, C a reaction
    // later. False when it never showed.
    static bool TapToPromptAndUse(float x, int which, int msg) {
        for (int tap = 0; tap < 24; tap++) {
            Tap(Hero()->loc.X < x ? SDL_SCANCODE_D : SDL_SCANCODE_A, 1, 0);
            for (int i = 0; i < 10; i++) {
                Frames(1);
                if (PromptShows(which, msg)) {
                    Frames(REACTION);
                    Tap(SDL_SCANCODE_C);
                    return true;
                }
            }
        }
        return false;
    }
    // Waits for `lift`'s deck to come to its stop (bottom or top) and stand
    // there, then holds the key toward it until the hero is on it.
    static bool Board(MapPlatform& lift, bool top) {
        const int stop = top ? MapPlatform::MODE_WAIT_TOP : MapPlatform::MODE_WAIT_BOTTOM;
        if (!Until([&] { return lift.mode == stop && lift.frame < 0.3f; }, 12 * 30)) return false;
        const bool east = Hero()->loc.X < lift.segLoc.X;
        return Hold(east ? SDL_SCANCODE_D : SDL_SCANCODE_A, 12 * 5, [&] {
            return Hero()->platform == lift.ID && std::fabs(Hero()->loc.X - lift.segLoc.X) < 60;
        });
    }
    static bool Ride(MapPlatform& lift, bool top) {
        const int stop = top ? MapPlatform::MODE_WAIT_TOP : MapPlatform::MODE_WAIT_BOTTOM;
        const bool there = Until([&] { return lift.mode == stop; }, 12 * 20);
        Frames(2);
        return there;
    }
    // Holds `key` until he is off `lift`'s deck and a stride beyond its edge.
    static void StepOff(MapPlatform& lift, SDL_Scancode key) {
        Hold(key, 12 * 3, [&] { return Hero()->platform == -1 && std::fabs(Hero()->loc.X - lift.segLoc.X) > 140; });
        Until([] { return Hero()->anim.animName == "idle"; }, 12 * 2);
    }
    static bool InRock(const Character& c) { return CharCols::TestCol(c.loc - Vector2{0, 20}, false, 0); }
    static bool Climbing(const Character& c) {
        return c.anim.animName.rfind("ladder", 0) == 0 || c.anim.animName.rfind("slided", 0) == 0;
    }
};

// From the title, with the keys: New game, a name, the creation screen's
// Venture forth; in the hall, a jump east from beside the statue onto the
// lower walkway, taps to the lever, C at its prompt, and the lift's deck
// ridden up to the high walkway and left there.
class TitleRoad : public Roads {};

TEST_F(TitleRoad, ANewGameFromTheTitleReachesTheHallsLeverAndRidesItsLift) {
    MenuMgr& menu = P().menuMgr;
    for (int i = 0; i < 20 && menu.curLev != MenuMgr::LEVEL_NAME_CHARACTER; i++) {
        Tap(SDL_SCANCODE_RETURN);
        Wait(1);
    }
    ASSERT_EQ(menu.curLev, MenuMgr::LEVEL_NAME_CHARACTER) << "New game asks for a name";
    Type("Wren");
    Tap(SDL_SCANCODE_RETURN);
    Wait(1);
    Tap(SDL_SCANCODE_RETURN);
    Wait(1);
    for (int i = 0; i < 30 && GameStateManager::gameState != GameStateManager::GAME_STATE_PLAYING; i++) {
        const MenuLevel* l = menu.Level(menu.curLev);
        const bool onCreation = menu.curLev == MenuMgr::LEVEL_CREATE_CHARACTER;
        Tap(onCreation && l && l->selected != 10 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RETURN);
        Wait(0.5f);
    }
    ASSERT_EQ(GameStateManager::gameState, GameStateManager::GAME_STATE_PLAYING) << "Venture forth starts the game";
    EXPECT_EQ(P().name, "Wren");
    AwaitRisen();
    Character* hero = Hero();
    ASSERT_NE(hero, nullptr);
    ASSERT_FLOAT_EQ(hero->loc.Y, HALL_FLOOR) << "in the hall, beside the statue";

    // Up onto the lower walkway: a jump east with D held.
    if (hero->face != Character::FACE_RIGHT) Tap(SDL_SCANCODE_D);
    Key(SDL_SCANCODE_D, true);
    Tap(SDL_SCANCODE_SPACE);
    Until([&] { return hero->state == Character::STATE_GROUND && hero->loc.Y < HALL_FLOOR; }, 12 * 3);
    Key(SDL_SCANCODE_D, false);
    Until([&] { return hero->anim.animName == "idle"; }, 12 * 2);
    ASSERT_FLOAT_EQ(hero->loc.Y, LOW_WALK) << "up on the lower walkway, at x " << hero->loc.X;

    Character* lever = KindAt("lever", LOW_WALK);
    MapPlatform* lift = nullptr;
    for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
        if (MapMgr::entityMgr.platform[size_t(i)].platName == "lift") lift = &MapMgr::entityMgr.platform[size_t(i)];
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(lift, nullptr);
    ASSERT_FALSE(lift->active) << "it waits for the lever";
    ASSERT_TRUE(TapToPromptAndUse(lever->loc.X - 60, PlayerPrompts::PROMPT_OPEN, PlayerPrompts::MSG_OPEN_SWITCH))
        << "the lever's prompt showed";
    ASSERT_TRUE(Until([&] { return lift->active; }, 12 * 4)) << "the lever starts the lift; hero at x " << hero->loc.X;

    ASSERT_TRUE(Board(*lift, false)) << "onto the deck from the lower walkway; at x " << hero->loc.X;
    ASSERT_TRUE(Ride(*lift, true));
    ASSERT_FLOAT_EQ(hero->loc.Y, HIGH_WALK) << "carried up to the high walkway";
    StepOff(*lift, SDL_SCANCODE_D);
    EXPECT_EQ(hero->platform, -1);
    EXPECT_FLOAT_EQ(hero->loc.Y, HIGH_WALK) << "on the high walkway, at x " << hero->loc.X;
    EXPECT_GT(hero->hp, 0);
}

class NewcomerRoads : public Roads {};

// After the beach lift's ride up from the sand, taps east along the cliff
// bridge: the first carries the hero past the lever in a slide (its prompt
// shows for a few frames on the way), and C pressed as the prompt is seen
// pulls it. He steps onto the terrace lift's deck, rides it up and steps off
// west onto the terrace.
TEST_F(NewcomerRoads, TheTerraceLeverIsPulledAfterTheBeachLiftsRide) {
    StartNewGame();
    MapPlatform* beach = LiftAt(62 * 64 + 32);
    MapPlatform* terrace = LiftAt(68 * 64 + 32);
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(terrace, nullptr);
    StandHero({3700, SAND}, Character::FACE_RIGHT);
    ASSERT_TRUE(Board(*beach, false)) << "onto the beach lift's deck; at x " << Hero()->loc.X;
    ASSERT_TRUE(Ride(*beach, true)) << "up to the bridge";
    ASSERT_FLOAT_EQ(Hero()->loc.Y, BRIDGE) << "at x " << Hero()->loc.X;
    Character* lever = KindAt("lever", BRIDGE);
    ASSERT_NE(lever, nullptr);
    ASSERT_TRUE(TapToPromptAndUse(lever->loc.X - 60, PlayerPrompts::PROMPT_OPEN, PlayerPrompts::MSG_OPEN_SWITCH))
        << "the lever's prompt showed";
    ASSERT_TRUE(Until([&] { return terrace->active; }, 12 * 4))
        << "the lever starts the terrace lift; hero at x " << Hero()->loc.X << ", lever " << lever->anim.animName;
    EXPECT_TRUE(P().HasFlag("terrace_lift"));

    ASSERT_TRUE(Until([&] { return Hero()->grabbing == -1 && Hero()->anim.animName == "idle"; }, 12 * 3));
    ASSERT_TRUE(Board(*terrace, false)) << "onto the terrace lift's deck from the bridge; at x " << Hero()->loc.X;
    ASSERT_TRUE(Ride(*terrace, true));
    ASSERT_FLOAT_EQ(Hero()->loc.Y, TERRACE) << "carried up to the terrace";
    StepOff(*terrace, SDL_SCANCODE_A);
    EXPECT_EQ(Hero()->platform, -1);
    EXPECT_FLOAT_EQ(Hero()->loc.Y, TERRACE) << "on the terrace, at x " << Hero()->loc.X;
}

// The hall chest by the pit, opened as the README tells a newcomer: he walks
// east from the statue, taps up to the chest and presses C at its prompt;
// what it holds falls before it, and a second C at the pick-up prompt takes it.
TEST_F(NewcomerRoads, AHallChestIsOpenedAndItsLootPickedUp) {
    StartNewGame();
    Character* chest = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.flag == "services_chest_opened") chest = &c;
    ASSERT_NE(chest, nullptr);
    ASSERT_FALSE(P().playerInv.HasInvItem("return_bell"));
    Hold(SDL_SCANCODE_D, 12 * 10, [&] { return Hero()->loc.X > chest->loc.X - 300; });
    Until([] { return Hero()->anim.animName == "idle"; }, 12 * 2);
    ASSERT_TRUE(TapToPromptAndUse(chest->loc.X - 60, PlayerPrompts::PROMPT_OPEN, PlayerPrompts::MSG_OPEN_CHEST))
        << "the chest's prompt showed";
    ASSERT_TRUE(Until([&] { return chest->anim.animName == "opened"; }, 12 * 4)) << "C opened it";
    ASSERT_TRUE(Until([] { return PromptShows(PlayerPrompts::PROMPT_PICK_UP, 0); }, 12 * 3))
        << "its loot lies before it";
    Frames(REACTION);
    Tap(SDL_SCANCODE_C);
    Wait(1);
    EXPECT_TRUE(P().playerInv.HasInvItem("return_bell")) << "the second C took what the chest held";
    EXPECT_TRUE(P().playerInv.HasInvItem("longsword"));
    EXPECT_FLOAT_EQ(Hero()->loc.Y, HALL_FLOOR);
}

// The gallery's ladder from the priests' hall down to the harbour tunnel,
// with S held and pressed again at each hall's plank; at its foot, S still
// held, D walks him off east along the tunnel: he stands on the floor, never
// in the rock under it.
TEST_F(NewcomerRoads, TheGallerysLadderIsClimbedDownToItsFootAndWalkedOff) {
    StartNewGame();
    constexpr float LADDER_X = 121 * 64 + 32, PRIESTS_PLANK = 372 * 32, FOOT = 461 * 32;
    // From the priests' hall, walking west along its floor onto the plank.
    StandHero({LADDER_X + 300, PRIESTS_PLANK}, Character::FACE_LEFT);
    Hold(SDL_SCANCODE_A, 12 * 4, [&] { return Hero()->loc.X < LADDER_X + 20; });
    Until([] { return Hero()->anim.animName == "idle"; }, 12 * 2);
    ASSERT_FLOAT_EQ(Hero()->loc.Y, PRIESTS_PLANK) << "on the priests' hall's plank, at x " << Hero()->loc.X;
    Key(SDL_SCANCODE_S, true);
    for (int stop = 0; stop < 4 && Hero()->loc.Y < FOOT - 40; stop++) {
        const float from = Hero()->loc.Y;
        // Down until he stands on the next plank (or the foot).
        Until([&] { return Hero()->loc.Y > from + 100 && Hero()->state == Character::STATE_GROUND && !Climbing(*Hero()); },
              12 * 12);
        if (Hero()->loc.Y < FOOT - 40) {
            Key(SDL_SCANCODE_S, false);
            Frames(2);
            Key(SDL_SCANCODE_S, true);
        }
    }
    ASSERT_GT(Hero()->loc.Y, FOOT - 100) << "down at the ladder's foot; at x " << Hero()->loc.X;
    // S still held, D walks him off east.
    const float footX = Hero()->loc.X;
    Key(SDL_SCANCODE_D, true);
    Frames(12);
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_S, false);
    Until([] { return Hero()->anim.animName == "idle"; }, 12 * 2);
    const Character& h = *Hero();
    EXPECT_FALSE(InRock(h)) << "in the rock at x " << h.loc.X << ", y " << h.loc.Y;
    EXPECT_EQ(h.state, Character::STATE_GROUND);
    EXPECT_GT(h.loc.X, footX + 150) << "he walked off east along the tunnel";
    EXPECT_NEAR(h.loc.Y, CharCols::GetGround(h.loc - Vector2{0, 40}), 1) << "standing on the floor";
}

}  // namespace
}  // namespace loop
