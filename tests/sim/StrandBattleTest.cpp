// The far strand's last fight, played through the whole game loop on the
// null backend: the sailor of the wrecked ship (a ship-battle kind) holds his
// guard against the marauder the world set on him, the two trading blows in
// the sailor's poses; when the hero comes near, the marauder runs him through,
// lets go of him and turns on the hero with his poisoned cutlass.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTrigs.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 28864;   // the strand's floor (row 902)
constexpr float SAILOR_X = 2300;

class StrandBattle : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    static Character* Kind(const char* name) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name && std::fabs(c.loc.Y - FLOOR) < 200) return &c;
        return nullptr;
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

}  // namespace
