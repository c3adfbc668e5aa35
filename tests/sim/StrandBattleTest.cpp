// The far strand's last fight, played through the whole game loop on the
// null backend: the sailor of the wrecked ship (a ship-battle kind) holds his
// guard against the marauder the world set on him, the two trading blows in
// the sailor's poses; when the hero comes near, the marauder runs him through,
// lets go of him and turns on the hero with his poisoned cutlass. The fight
// goes on far enough from the landing that a newcomer brought over by the
// skiff walks back to the strand's boatman and sails home unharmed.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTrigs.h"
#include "platform/Input.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "world/player/PlayerMgr.h"
#include "menu/DialogMenuMgr.h"
#include "support/SampleWorldFixture.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 28864;   // the strand's floor (row 902)
constexpr float SAILOR_X = 2560;

class StrandBattle : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    static Character* Kind(const char* name) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name && std::fabs(c.loc.Y - FLOOR) < 200) return &c;
        return nullptr;
    }
    static Player& P() { return PlayerMgr::player[0]; }
    static MapPlatform* Skiff(int type) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].type == type) return &MapMgr::entityMgr.platform[size_t(i)];
        return nullptr;
    }
    // C by the boatman, pages turned with Space and his first answer ("take
    // me across") taken, until the skiff under the hero casts off.
    void AskToSail(const MapPlatform& boat) {
        Tap(Keys::C, 20);
        ASSERT_TRUE(P().dialog.active) << "the boatman talks; hero at x " << hero->loc.X;
        for (int i = 0; i < 40 && !boat.active; i++) Tap(Keys::Space, 30);
        ASSERT_TRUE(boat.active) << "the skiff casts off";
    }
    // Frames until the skiff has put the hero ashore; the seconds it sailed
    // and how long of it the white veil was full.
    void Sail(const MapPlatform& boat, float& seconds, float& white) {
        int frames = 0, full = 0;
        for (; frames < 60 * 90 && boat.active; frames++) {
            full += boat.prog > 13;   // the veil's alpha is (sailing time - 3) / 10
            Frames(1);
        }
        seconds = frames / 60.f;
        white = full / 60.f;
    }
};

// Seen from afar the sailor plays the fight and poses the marauder who holds
// him; the marauder holds still (a holder does not play its own animation).
TEST_F(StrandBattle, TheSailorFightsTheMarauderThatHoldsHim) {
    StandHero({SAILOR_X - 900, FLOOR}, Character::FACE_RIGHT);
    Frames(30);
    Character* sailor = Kind("sailor");
    ASSERT_NE(sailor, nullptr) << "the sailor stands on the strand";
    EXPECT_EQ(sailor->GetDef()->flags, MonsterDef::FLAGS_SHIP_BATTLE);
    Character* marauder = CharMgr::Get(sailor->grabbedBy);
    ASSERT_NE(marauder, nullptr) << "a marauder holds him";
    EXPECT_EQ(marauder->GetDef()->name, "marauder");
    EXPECT_EQ(marauder->grabbing, sailor->ID);
    std::set<int> keys;
    for (int i = 0; i < 60 * 3; i++) {
        Frames(1);
        ASSERT_EQ(sailor->anim.animName, "banim") << "frame " << i;
        ASSERT_EQ(marauder->grabbing, sailor->ID) << "the grab holds: the sailor's poses place the marauder";
        keys.insert(sailor->anim.key);
    }
    EXPECT_GT(keys.size(), 2u) << "the fight goes on, blow after blow";
    EXPECT_LT(std::fabs(marauder->loc.X - sailor->loc.X), 120) << "the marauder stands where the sailor's pose puts him";
}

// The hero walks up: the marauder runs the sailor through, the sailor falls,
// and the marauder turns on the hero with his poisoned cutlass.
TEST_F(StrandBattle, WhenTheHeroComesNearTheMarauderEndsTheFightAndTurnsOnHim) {
    StandHero({SAILOR_X - 900, FLOOR}, Character::FACE_RIGHT);
    Frames(30);
    Character* sailor = Kind("sailor");
    ASSERT_NE(sailor, nullptr);
    const int marauderId = sailor->grabbedBy;
    ASSERT_GE(marauderId, 0);
    bool executed = false, released = false, poisoned = false;
    CharTrigs::ClearFireTally();
    const float full = hero->stats.GetMaxHealth();
    for (int i = 0; i < 60 * 30 && !(released && poisoned); i++) {
        hero->hp = full;
        InputState::keyboard.SetKey(Keys::D, hero->loc.X < SAILOR_X - 250);
        Frames(1);
        executed = executed || sailor->anim.animName == "bexe";
        const Character* m = CharMgr::Get(marauderId);
        released = released || (m && m->exists && m->grabbing < 0);
        poisoned = poisoned || CharTrigs::fireTally[Triggers::TRIGGER_SLASH_POISON] > 0 ||
                   CharTrigs::fireTally[Triggers::TRIGGER_SLASHBACK_POISON] > 0;
    }
    InputState::Reset();
    EXPECT_TRUE(executed) << "the sailor's fight ended in the marauder's thrust";
    EXPECT_TRUE(released) << "the marauder let go of him";
    EXPECT_TRUE(sailor->dyingFrame > 0 || !sailor->exists) << "the sailor fell";
    EXPECT_TRUE(poisoned) << "the marauder swung his poisoned cutlass";
}

// A newcomer's trip: from the dock at the harbour tunnel's end he walks onto
// the skiff and asks its boatman to sail, comes ashore on the far strand after
// a short white crossing, walks back along the strand to its boatman with the
// keys, unhurt and with the crew's fight still going on further east, and
// sails home to the grotto under the cave.
TEST_F(StrandBattle, ANewcomerSailsOverWalksBackToTheBoatmanAndSailsHome) {
    MapPlatform* east = Skiff(MapPlatform::TYPE_SKIFF_RIGHT);
    MapPlatform* west = Skiff(MapPlatform::TYPE_SKIFF_LEFT);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    const auto dock = SampleWorldFixture::FindPlace("harbour_dock");
    StandHero({dock.x * 64.f + 200, (dock.Bottom() + 1) * 32.f}, Character::FACE_RIGHT);
    Frames(30);
    const Character* boatman = nullptr;
    for (const Character& c : CharMgr::character)
        if (c.exists && c.GetDef() && c.GetDef()->name == "boatman") boatman = &c;
    ASSERT_NE(boatman, nullptr);
    WalkTo(boatman->loc.X, 90);
    ASSERT_EQ(hero->platform, east->ID) << "he stepped off the dock onto the skiff; at x " << hero->loc.X;
    ASSERT_NO_FATAL_FAILURE(AskToSail(*east));
    float seconds = 0, white = 0;
    Sail(*east, seconds, white);
    EXPECT_FALSE(east->active);
    EXPECT_LT(seconds, 20) << "the crossing east";
    EXPECT_LE(white, 3) << "seconds of a white screen on the crossing east";
    ASSERT_NEAR(hero->loc.X, MapPlatform::RIGHT_SHORE.X, 1);
    ASSERT_NEAR(hero->loc.Y, FLOOR, 1) << "ashore on the strand";
    Frames(60);

    const float full = hero->hp;
    const Character* back = Kind("rightboatman");
    ASSERT_NE(back, nullptr);
    WalkTo(back->loc.X, 90);
    ASSERT_EQ(hero->platform, west->ID) << "he stepped off the strand onto its skiff";
    EXPECT_EQ(hero->hp, full) << "nothing struck him on the way";
    const Character* sailor = Kind("sailor");
    ASSERT_NE(sailor, nullptr);
    EXPECT_GE(sailor->grabbedBy, 0) << "the crew's fight goes on, unwoken";
    ASSERT_NO_FATAL_FAILURE(AskToSail(*west));
    Sail(*west, seconds, white);
    EXPECT_LT(seconds, 20) << "the crossing west";
    EXPECT_LE(white, 3) << "seconds of a white screen on the crossing west";
    Frames(60);
    const auto grotto = SampleWorldFixture::FindPlace("harbour_grotto");
    EXPECT_GE(hero->loc.X, grotto.x * 64.f) << "in the grotto under the cave";
    EXPECT_LT(hero->loc.X, (grotto.Right() + 1) * 64.f);
    EXPECT_NEAR(hero->loc.Y, (grotto.Bottom() + 1) * 32.f, 1) << "on its floor";
    EXPECT_GT(hero->hp, 0);
}

}  // namespace
