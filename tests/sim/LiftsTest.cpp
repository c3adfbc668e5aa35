// The sample world's lifts, played with the keyboard: every lift found from
// the map's elevator markers is boarded at each of its stops by a walker
// stepping with D or A from the floor beside its deck, and left again the same
// way; and the terrace lift is taken as a newcomer takes it, from the sand up
// the beach lift to its lever on the cliff bridge, up to the terrace and back
// down, and from the bridge east of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "platform/Input.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float SAND = 463 * 32;      // the beach, y 14816
constexpr float BRIDGE = 440 * 32;    // the cliff bridge, y 14080
constexpr float TERRACE = 400 * 32;   // the terrace of shrines, y 12800
constexpr float BEACH_LIFT_X = 62 * 64 + 32;
constexpr float TERRACE_LIFT_X = 68 * 64 + 32;
constexpr float DECK_HALF = 96;       // a deck is three cells wide

class Lifts : public fixture::RisenHeroTest {
protected:
    static Player& P() { return PlayerMgr::player[0]; }
    static std::vector<MapPlatform*> VerticalLifts() {
        std::vector<MapPlatform*> v;
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].type == MapPlatform::TYPE_VERTICAL)
                v.push_back(&MapMgr::entityMgr.platform[size_t(i)]);
        return v;
    }
    static MapPlatform* LiftAt(float x) {
        for (MapPlatform* l : VerticalLifts())
            if (std::fabs(l->segLoc.X - x) < 1) return l;
        return nullptr;
    }
    static bool WaitsAt(const MapPlatform& l, bool top) {
        return l.mode == (top ? MapPlatform::MODE_WAIT_TOP : MapPlatform::MODE_WAIT_BOTTOM);
    }
    // A floor that meets a stop at the deck's edge (x, at the edge's outer
    // side): ground within a few px of the stop's height, with room over it
    // (a slope that ends level with the deck counts), that bears a walker
    // waiting there for the deck: not rot wood, which gives way under him,
    // nor a blinking block, which goes out.
    static bool FloorAt(float x, float y) {
        const float ground = CharCols::GetGround({x, y - 40});
        const int code = CharCols::GetCol({x, ground + 1});
        return std::fabs(ground - y) < 6 && !CharCols::TestCol({x, y - 60}, false, 0) && !CharCols::IsRotWood(code) &&
               !CharCols::IsBlink(code);
    }
    // Rides the deck he stands on to its top (or bottom) stop and lets it
    // settle there; false if it never gets there.
    bool RideTo(const MapPlatform& l, bool top) {
        const bool there = Until([&] { return WaitsAt(l, top); }, 60 * 6);
        Frames(2);
        return there;
    }
    // Holds the key toward the deck until he stands on it; false if he never does.
    bool StepOnto(const MapPlatform& l) {
        const Keys k = hero->loc.X < l.segLoc.X ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        const bool on = Until([&] { return hero->platform == l.ID && std::fabs(hero->loc.X - l.segLoc.X) < 70; }, 150);
        InputState::keyboard.SetKey(k, false);
        Frames(10);
        return on && hero->platform == l.ID;
    }
    // Holds the key `dir` (east when positive) until he is off the deck and a
    // step beyond its edge, then lets go.
    void StepOff(const MapPlatform& l, int dir) {
        InputState::keyboard.SetKey(dir > 0 ? Keys::D : Keys::A, true);
        Until([&] { return hero->platform == -1 && std::fabs(hero->loc.X - l.segLoc.X) > DECK_HALF + 30; }, 90);
        InputState::keyboard.SetKey(dir > 0 ? Keys::D : Keys::A, false);
        Frames(15);
    }
};

// Every lift of the map, at its top and its bottom: where the floor beside
// the deck lies level with it and bears a walker waiting there, he steps onto
// the deck as it stands at the stop, is on it, and steps back off onto the
// floor. Each stop has such a floor on one side at least, the beach lift's
// foot on both.
// The levers that start the hall's and the terrace's lifts are pulled in their
// own tests: here the lifts run.
TEST_F(Lifts, EveryStopIsBoardedAndLeftFromAFloorBesideItsDeck) {
    const std::vector<MapPlatform*> lifts = VerticalLifts();
    ASSERT_GE(lifts.size(), 4u) << "the hall's, the beach's, the terrace's and the works' lifts";
    // The rot wood east of the terrace lift's deck, level with it on the
    // bridge, gives way under a walker who waits there: no floor beside it.
    ASSERT_NE(LiftAt(TERRACE_LIFT_X), nullptr);
    EXPECT_FALSE(FloorAt(TERRACE_LIFT_X + DECK_HALF + 4, BRIDGE)) << "the rot wood east of the terrace lift";
    for (MapPlatform* l : lifts) {
        const bool wasActive = l->active;
        l->active = true;
        for (bool top : {true, false}) {
            const float y = top ? l->Top() : l->Bottom();
            int sides = 0;
            for (int dir : {-1, 1}) {
                if (!FloorAt(l->segLoc.X + dir * (DECK_HALF + 4), y)) continue;
                const float x = l->segLoc.X + dir * (DECK_HALF + 40);
                sides++;
                SCOPED_TRACE(testing::Message() << "the lift at x " << l->segLoc.X << ", its " << (top ? "top" : "bottom")
                                                << " (y " << y << "), from the " << (dir < 0 ? "west" : "east"));
                // He comes up to the floor beside it as the deck arrives.
                ASSERT_TRUE(Until([&] { return WaitsAt(*l, top) && l->frame < 0.1f; }, 60 * 20)) << "the deck comes";
                StandHero({x, CharCols::GetGround({x, y - 40})}, dir < 0 ? Character::FACE_RIGHT : Character::FACE_LEFT);
                SendFoesAway(hero->loc);
                Frames(5);
                ASSERT_NEAR(hero->loc.Y, y, 40) << "on the floor beside the deck";
                ASSERT_TRUE(StepOnto(*l)) << "stopped at x " << hero->loc.X << ", y " << hero->loc.Y;
                EXPECT_FLOAT_EQ(hero->loc.Y, y);
                EXPECT_TRUE(WaitsAt(*l, top)) << "he boarded it at the stop";
                StepOff(*l, dir);
                EXPECT_EQ(hero->platform, -1) << "off the deck, at x " << hero->loc.X;
                EXPECT_NEAR(hero->loc.Y, CharCols::GetGround(hero->loc - Vector2{0, 40}), 1)
                    << "back on the floor beside it, at x " << hero->loc.X;
                // Beside the deck: off onto a slope, he runs on up a row or
                // two as he comes to a stop.
                EXPECT_NEAR(hero->loc.Y, y, 3 * 32);
                EXPECT_GT(std::fabs(hero->loc.X - l->segLoc.X), DECK_HALF) << "off beside it";
                EXPECT_EQ(hero->state, Character::STATE_GROUND);
                EXPECT_FALSE(Dead());
            }
            EXPECT_GE(sides, 1) << "no floor level with the deck beside the lift at x " << l->segLoc.X << ", y " << y;
            // The beach lift's foot lies on the way along the shore: the sand
            // west of it and the slope east of it both meet its deck.
            if (std::fabs(l->segLoc.X - BEACH_LIFT_X) < 1 && !top) {
                EXPECT_EQ(sides, 2) << "the beach lift's foot is walked onto from the sand and from the slope";
            }
        }
        l->active = wasActive;
    }
}

// The terrace lift as a newcomer takes it: from the sand he steps onto the
// beach lift, rides up to the cliff bridge and walks east to the lever; he
// pulls it, steps onto the terrace lift's deck from the bridge, rides up,
// steps off onto the terrace; he steps back on when the deck comes up again,
// rides down and steps off onto the bridge. A walker coming along the bridge
// from the east, over the rot wood, boards it too and steps off east again.
TEST_F(Lifts, TheTerraceLiftIsBoardedFromTheBridgeAndLeftOnTheTerraceAndBack) {
    MapPlatform* beach = LiftAt(BEACH_LIFT_X);
    MapPlatform* lift = LiftAt(TERRACE_LIFT_X);
    ASSERT_NE(beach, nullptr);
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->active) << "it waits until the lever is pulled";
    EXPECT_FLOAT_EQ(lift->segLoc.Y, BRIDGE) << "on the bridge";
    EXPECT_FLOAT_EQ(lift->Top(), TERRACE);
    // At the foot of the cliff slope east of the beach lift (where a walker
    // comes down the slope or along the sand past the shore shelf's ladder); he
    // waits for its deck to stand below, steps on and rides up.
    StandHero({4150, CharCols::GetGround({4150, SAND - 60})}, Character::FACE_LEFT);
    Frames(5);
    SendFoesAway(hero->loc);
    ASSERT_TRUE(Until([&] { return WaitsAt(*beach, false) && beach->frame < 0.1f; }, 60 * 20));
    ASSERT_TRUE(StepOnto(*beach)) << "onto the beach lift, at x " << hero->loc.X;
    ASSERT_TRUE(RideTo(*beach, true));
    ASSERT_FLOAT_EQ(hero->loc.Y, BRIDGE) << "up at the bridge; at x " << hero->loc.X << " on " << hero->platform << " hp " << hero->hp << " " << hero->anim.animName;

    // East along the bridge to the lever, which he pulls.
    Character* lever = Kind("lever");
    for (Character& c : CharMgr::character)
        if (c.exists && c.GetDef() && c.GetDef()->name == "lever" && std::fabs(c.loc.Y - BRIDGE) < 64) lever = &c;
    ASSERT_NE(lever, nullptr);
    ASSERT_NEAR(lever->loc.Y, BRIDGE, 1) << "the terrace lift's lever stands on the bridge";
    for (int i = 0; i < 40 && hero->loc.X < lever->loc.X - 100; i++) Tap(Keys::D, 10);
    ASSERT_FLOAT_EQ(hero->loc.Y, BRIDGE);
    ASSERT_EQ(hero->platform, -1);
    ASSERT_LT(hero->loc.X, lever->loc.X) << "west of the lever";
    ASSERT_EQ(hero->face, Character::FACE_RIGHT);
    Tap(Keys::C, 30);
    ASSERT_TRUE(Until([&] { return lift->active; }, 180)) << "the lever starts the lift";
    EXPECT_TRUE(P().HasFlag("terrace_lift"));
    ASSERT_TRUE(Until([&] { return hero->grabbing == -1; }, 120)) << "he lets go of the lever";

    // He waits for the deck to stand on the bridge, steps on with D, rides up
    // and steps off west onto the terrace with A.
    ASSERT_TRUE(Until([&] { return WaitsAt(*lift, false) && lift->frame < 0.5f; }, 60 * 10)) << "the deck comes down";
    ASSERT_TRUE(StepOnto(*lift)) << "stopped at x " << hero->loc.X << ", y " << hero->loc.Y;
    ASSERT_TRUE(RideTo(*lift, true));
    ASSERT_FLOAT_EQ(hero->loc.Y, TERRACE) << "carried up to the terrace";
    StepOff(*lift, -1);
    ASSERT_EQ(hero->platform, -1);
    ASSERT_FLOAT_EQ(hero->loc.Y, TERRACE) << "on the terrace, at x " << hero->loc.X;
    ASSERT_EQ(hero->state, Character::STATE_GROUND);

    // The deck goes down without him and comes back: he steps on, rides down
    // and steps off west onto the bridge.
    ASSERT_TRUE(Until([&] { return lift->mode == MapPlatform::MODE_DOWN; }, 60 * 4));
    ASSERT_TRUE(Until([&] { return WaitsAt(*lift, true) && lift->frame < 0.5f; }, 60 * 10)) << "the deck comes up";
    EXPECT_FLOAT_EQ(hero->loc.Y, TERRACE) << "he waited on the terrace";
    ASSERT_TRUE(StepOnto(*lift)) << "at the top, stopped at x " << hero->loc.X;
    ASSERT_TRUE(RideTo(*lift, false));
    ASSERT_FLOAT_EQ(hero->loc.Y, BRIDGE) << "carried down to the bridge";
    StepOff(*lift, -1);
    EXPECT_EQ(hero->platform, -1);
    EXPECT_FLOAT_EQ(hero->loc.Y, BRIDGE) << "on the bridge west of the deck, at x " << hero->loc.X;
    EXPECT_FALSE(Dead());

    // From the east: on the bridge's plank between the rot wood and the
    // blinking blocks (column 73), he waits for the deck, walks west over the
    // rot wood onto it, rides up and back down, and steps off east.
    StandHero({73 * 64 + 32, BRIDGE}, Character::FACE_LEFT);
    ASSERT_TRUE(Until([&] { return WaitsAt(*lift, false) && lift->frame < 0.2f; }, 60 * 10));
    ASSERT_TRUE(StepOnto(*lift)) << "from the east, stopped at x " << hero->loc.X << ", y " << hero->loc.Y;
    ASSERT_TRUE(RideTo(*lift, true));
    EXPECT_FLOAT_EQ(hero->loc.Y, TERRACE);
    ASSERT_TRUE(Until([&] { return WaitsAt(*lift, false); }, 60 * 8));
    Frames(2);
    ASSERT_FLOAT_EQ(hero->loc.Y, BRIDGE) << "he rode it up and down";
    InputState::keyboard.SetKey(Keys::D, true);
    Until([&] { return hero->loc.X > 73 * 64 + 16; }, 60 * 2);
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(10);
    EXPECT_EQ(hero->platform, -1);
    EXPECT_FLOAT_EQ(hero->loc.Y, BRIDGE) << "back on the plank east of the rot wood, at x " << hero->loc.X;
    EXPECT_FALSE(Dead());
}


// The use key acts on the lever whose prompt showed a moment ago: a hero whose
// slide carried him past it (here set down beyond its reach, east of it, as a
// tap's slide leaves him) pulls it with C pressed within half a second of its
// prompt, and no longer once that time is past.
TEST_F(Lifts, CPressedAsTheLeversPromptShowsPullsItAfterASlidePastIt) {
    struct Case {
        int wait;   // frames from the prompt's last showing to the press
        bool pulls;
    };
    for (const Case c : {Case{10, true}, Case{40, false}}) {
        const int wait = c.wait;
        SCOPED_TRACE(testing::Message() << "C " << wait << " frames after the prompt");
        StartNewGame();
        RiseFromPrayer();
        StandHero({4120, BRIDGE}, Character::FACE_RIGHT);
        SendFoesAway(hero->loc);
        Frames(10);
        Character* lever = nullptr;
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == "lever" && std::fabs(c.loc.Y - BRIDGE) < 64) lever = &c;
        ASSERT_NE(lever, nullptr);
        StandHero({lever->loc.X - 60, BRIDGE}, Character::FACE_RIGHT);
        Frames(2);
        ASSERT_TRUE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active) << "its prompt shows";
        StandHero({lever->loc.X + 140, BRIDGE}, Character::FACE_RIGHT);
        Frames(wait - 2);
        ASSERT_FALSE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active) << "past it, out of reach";
        Tap(Keys::C, 30);
        const bool pulled = lever->anim.animName != "open";
        EXPECT_EQ(pulled, c.pulls) << "lever " << lever->anim.animName;
        if (pulled) {
            EXPECT_TRUE(Until([] { return LiftAt(TERRACE_LIFT_X)->active; }, 180));
        }
    }
}

}  // namespace
