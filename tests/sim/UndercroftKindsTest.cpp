// The den at the bottom of the undercroft, played on the null backend with the
// keyboard: the chest's grenados and water pots thrown, the sack picked up from
// behind, the wall crossbow set off by its wire and broken, the blind dead that
// hunt by ear, the horse-headed dead rising where they lay, a downed foe
// stomped, and the rune priest's rune.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/combat/HitPoint.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float FLOOR = 26240;   // the den's floor (row 820)
constexpr float CHEST_X = 8160, SACK_X = 8416, WIRE_X = 8992, CROSSBOW_X = 9760;
constexpr float MUMMY_X = 10400, HORSEHEAD_X = 11040, PRIEST_X = 11936;

using PC = ParticleCatalog;

class UndercroftKinds : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
        if (HasFatalFailure()) return;
        h->video->recording = false;
    }
    void TearDown() override {
        InputState::Reset();
        h->video->recording = false;
        h->video->record.clear();
        PlayerMgr::player[0].flags.clear();
    }
    // Puts the hero standing at x on the den's floor, facing the way given,
    // with the camera on him, and lets the world stream in around him.
    void PutHero(float x, int face = Character::FACE_RIGHT) {
        StandHero({x, FLOOR}, face);
        Frames(30);
    }
    void Hold(Keys k, int frames) {
        InputState::keyboard.SetKey(k, true);
        Frames(frames);
        InputState::keyboard.SetKey(k, false);
        Frames(2);
    }
    void Tap(Keys k) { Hold(k, 6); }
    // Closes on the foe and slashes at it until `done` holds (at most `tries` slashes).
    void FightUntil(Character* foe, const std::function<bool()>& done, int tries = 40) {
        for (int i = 0; i < tries && !done(); i++) {
            for (int k = 0; k < 90 && std::fabs(foe->loc.X - hero->loc.X) > 90 && !done(); k++) {
                const bool east = foe->loc.X > hero->loc.X;
                InputState::keyboard.SetKey(Keys::D, east);
                InputState::keyboard.SetKey(Keys::A, !east);
                Frames(1);
            }
            InputState::keyboard.SetKey(Keys::D, false);
            InputState::keyboard.SetKey(Keys::A, false);
            if (done()) return;
            InputState::mouse.LeftButton = ButtonState::Pressed;
            Frames(3);
            InputState::mouse.LeftButton = ButtonState::Released;
            for (int k = 0; k < 30 && !done(); k++) Frames(1);
        }
    }
    // The character of that kind in the den (other halls have chests and wires of their own).
    static Character* Kind(const char* name) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name && std::fabs(c.loc.Y - FLOOR) < 600) return &c;
        return nullptr;
    }
    // Picks up what lies at his feet, as many times as the prompt offers.
    void PickUpAll() {
        for (int i = 0; i < 6 && PlayerMgr::player[0].prompts.prompt[PlayerPrompts::PROMPT_PICK_UP].active; i++) {
            Tap(Keys::C);
            Frames(30);
        }
    }
    const LootDef* SelectedItem() const {
        const CharEquipment& e = hero->equipment;
        if (e.selConsumable < 0 || e.selConsumable >= CharEquipment::CONSUMABLE_TOTAL) return nullptr;
        return PlayerMgr::player[0].playerInv.GetLootFromIdx(e.consumable[size_t(e.selConsumable)].invIdx);
    }
    static int Count(int type) {
        int n = 0;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle) n += p.exists && p.type == type;
        return n;
    }
    static std::set<int> LiveTypes() {
        std::set<int> s;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists) s.insert(p.type);
        return s;
    }
};

// Opened from the ladder's side, the chest gives grenados and water pots; each
// thrown from the quick slot bursts or splashes as its kind does.
TEST_F(UndercroftKinds, TheChestsGrenadosBurstAndItsWaterPotsSplashHolyWater) {
    PutHero(CHEST_X - 90);
    Character* chest = Kind("chest");
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(PlayerMgr::player[0].prompts.prompt[PlayerPrompts::PROMPT_OPEN].active)
        << "the hero at " << hero->loc.X << " stands left of the chest at " << chest->loc.X << ", facing it";
    Tap(Keys::C);
    Frames(90);
    EXPECT_EQ(chest->anim.animName, "opened");
    PickUpAll();
    EXPECT_TRUE(PlayerMgr::player[0].HasFlag("ukinds_chest_opened"));
    ASSERT_TRUE(PlayerMgr::player[0].playerInv.HasInvItem("grenado"));
    ASSERT_TRUE(PlayerMgr::player[0].playerInv.HasInvItem("waterpot"));

    struct Case {
        const char* item;
        std::vector<int> leaves;
    } cases[] = {
        {"grenado", {PC::GRENADO_TRAIL, PC::SPARK_FARM, PC::SPARK_GLOW, PC::GLOW_SPARK, PC::GRENADO_HIT}},
        {"waterpot", {PC::WATER_HIT, PC::HOLY_WATER, PC::REFRACT_HOLY_WATER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        PutHero(CHEST_X + 300);
        for (int i = 0; i < 8 && !(SelectedItem() && SelectedItem()->name == c.item); i++) Tap(Keys::E);
        ASSERT_NE(SelectedItem(), nullptr);
        ASSERT_EQ(SelectedItem()->name, c.item);
        Tap(Keys::F);
        std::set<int> seen;
        for (int i = 0; i < 60 * 3; i++) {
            Frames(1);
            for (int t : LiveTypes()) seen.insert(t);
        }
        for (int t : c.leaves) EXPECT_TRUE(seen.count(t)) << "particle " << t;
    }
}

// A sack is picked up from behind as well as from the front, and what it holds
// is taken at once: no kneeling over a lid.
TEST_F(UndercroftKinds, TheSackIsPickedUpFromEitherSideAndEmptiesAtOnce) {
    PutHero(SACK_X + 90, Character::FACE_LEFT);
    Character* sack = Kind("sack");
    ASSERT_NE(sack, nullptr);
    EXPECT_EQ(sack->anim.animName, "chest");
    Tap(Keys::C);
    EXPECT_NE(hero->grabbing, sack->ID) << "nobody holds a sack open";
    Frames(30);
    EXPECT_EQ(sack->anim.animName, "opened");
    EXPECT_TRUE(PlayerMgr::player[0].HasFlag("ukinds_sack_taken"));
    EXPECT_TRUE(PlayerMgr::player[0].playerInv.HasInvItem("potion"));
}

// Running over the wire sets the crossbow shooting bolts back along the run;
// it keeps shooting until the hero hacks it apart, and then shoots no more.
TEST_F(UndercroftKinds, TheWireSetsTheCrossbowShootingUntilItIsBroken) {
    PutHero(WIRE_X - 200);
    Character* wire = Kind("tripwire");
    Character* bow = Kind("xbowtrap");
    ASSERT_NE(wire, nullptr);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->anim.animName, "trap");
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 120 && wire->anim.animName != "fire"; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_EQ(bow->anim.animName, "fire") << "the crossbow sharing the wire's flag is set off";
    int shots = 0, east = 0;
    for (int i = 0; i < 60 * 4; i++) {
        int before = Count(PC::ARROW);
        Frames(1);
        shots += Count(PC::ARROW) > before;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle) east += p.exists && p.type == PC::ARROW && p.traj.X > 0;
    }
    EXPECT_GE(shots, 2) << "it winds and shoots again";
    EXPECT_EQ(east, 0) << "its bolts fly west, back along the run";

    // Up to it, and at it with the sword until it falls apart.
    PutHero(CROSSBOW_X - 80);
    FightUntil(bow, [&] { return !bow->exists || bow->hp <= 0; });
    EXPECT_LE(bow->hp, 0) << "the hero broke it";
    Frames(60 * 2);
    const int left = Count(PC::ARROW);
    Frames(60 * 3);
    EXPECT_LE(Count(PC::ARROW), left) << "a broken crossbow shoots no more";
}

// The blind dead do not find a hero who stands silent at a distance a sighted
// foe would take him from; they hear him only up close, and then come for the
// spot where they heard him.
TEST_F(UndercroftKinds, TheBlindDeadFindTheHeroOnlyByEar) {
    PutHero(MUMMY_X - 330);
    Character* mummy = Kind("mummy");
    ASSERT_NE(mummy, nullptr);
    ASSERT_EQ(mummy->GetDef()->flags, MonsterDef::FLAGS_BLIND);
    // Standing still: it may pace about, but takes him only once it is close
    // enough to hear him.
    for (int i = 0; i < 60 * 3; i++) {
        Frames(1);
        if (std::fabs(mummy->loc.X - hero->loc.X) > 250) {
            ASSERT_NE(mummy->charAI.targetIdx, hero->ID) << "found by sight at " << mummy->loc.X - hero->loc.X;
        }
    }

    // Up to it until it hears him, then away west at a run.
    for (int i = 0; i < 60 * 6 && hero->update.lastSndFrame <= 0; i++) {
        InputState::keyboard.SetKey(Keys::D, hero->loc.X < mummy->loc.X - 100);
        Frames(1);
    }
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_GT(hero->update.lastSndFrame, 0) << "it heard him coming";
    EXPECT_EQ(mummy->charAI.targetIdx, hero->ID);
    // Heard, it comes at the spot it heard him from, within a sword's reach.
    bool closed = false;
    for (int i = 0; i < 60 * 3 && !closed; i++) {
        Frames(1);
        closed = std::fabs(mummy->loc.X - hero->update.lastSnd.X) < 180 && mummy->charAI.targetIdx == hero->ID;
    }
    EXPECT_TRUE(closed);
}

// The horse-headed dead lie as corpses until someone comes into view, then sit
// up whole (they do not fade in); blows land lower on them than on a man.
TEST_F(UndercroftKinds, TheHorseHeadedDeadRiseWholeWhereTheyLay) {
    PutHero(HORSEHEAD_X - 300);
    Character* hh = Kind("horsehead");
    ASSERT_NE(hh, nullptr);
    EXPECT_EQ(hh->anim.animName, "deadin");
    EXPECT_GT(hh->spawnin, 0);
    bool rose = false;
    for (int i = 0; i < 60 * 6 && !rose; i++) {
        Frames(1);
        rose = hh->spawnin <= 0 && hh->anim.animName != "deadin";
    }
    EXPECT_TRUE(rose) << "seen, it rises and fights" << hh->spawnin << " " << hh->anim.animName << " " << hh->loc.X << " " << hero->loc.X;

    // The body box sits 50 px higher on it than the same box on a man's kind.
    struct Case {
        float up;
        bool hits;
    } cases[] = {{20, false}, {100, true}, {160, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up);
        EXPECT_EQ(HitPoint::CheckPoint(hh->loc - Vector2{0, c.up}, *hh, 0), c.hits);
    }
}

// A foe knocked flat below half its health can be stomped: the use key brings
// the hero's heel down on it and it is crushed.
// The stomp runs on a game of its own, so the den's earlier fights leave nothing behind.
class UndercroftStomp : public UndercroftKinds {};

TEST_F(UndercroftStomp, ADownedDeadIsStompedFlat) {
    PutHero(MUMMY_X - 100);
    Character* mummy = Kind("mummy");
    ASSERT_NE(mummy, nullptr);
    // He stops striking once a blow has taken it below half its health, and it falls.
    FightUntil(mummy, [&] { return mummy->anim.animName == "downed" || mummy->hp < mummy->stats.GetMaxHealth() / 2; });
    for (int i = 0; i < 60 && mummy->anim.animName != "downed" && mummy->hp > 0; i++) Frames(1);
    ASSERT_EQ(mummy->anim.animName, "downed") << "hp " << mummy->hp;
    EXPECT_TRUE(mummy->update.canStomp);
    // He finishes his blow, then steps up to the body, facing it, as a player would.
    for (int i = 0; i < 180 && (hero->anim.animName != "idle" ||
                                 !PlayerMgr::player[0].prompts.prompt[PlayerPrompts::PROMPT_OPEN].active); i++) {
        const float dx = mummy->loc.X - hero->loc.X;
        const bool step = hero->anim.animName == "idle" && i >= 30 && std::fabs(dx) > 40 &&
                          !PlayerMgr::player[0].prompts.prompt[PlayerPrompts::PROMPT_OPEN].active;
        InputState::keyboard.SetKey(Keys::D, step && dx > 0);
        InputState::keyboard.SetKey(Keys::A, step && dx < 0);
        Frames(1);
    }
    InputState::keyboard.SetKey(Keys::D, false);
    InputState::keyboard.SetKey(Keys::A, false);
    ASSERT_TRUE(PlayerMgr::player[0].prompts.prompt[PlayerPrompts::PROMPT_OPEN].active) << "the stomp is offered";
    Tap(Keys::C);
    EXPECT_EQ(hero->anim.animName, "stomp");
    for (int i = 0; i < 60 && mummy->anim.animName != "stomped"; i++) Frames(1);
    EXPECT_EQ(mummy->anim.animName, "stomped");
    EXPECT_LE(mummy->hp, 0);
    Frames(60);
    EXPECT_EQ(hero->grabbingExe, -1);
}

// The rune priest's rune burns behind it, drawn additively from the logo rings.
TEST_F(UndercroftKinds, TheRunePriestsRuneBurnsBehindIt) {
    PutHero(PRIEST_X - 700);
    Character* priest = Kind("runepriest");
    ASSERT_NE(priest, nullptr);
    XTexture* logo = Textures::Get(Textures::GetTextureIdx("logosegs"));
    ASSERT_NE(logo, nullptr);
    Frames(2);
    ASSERT_NE(logo->GetTexture(), nullptr);
    h->video->record.clear();
    h->video->recording = true;
    Frames(1);
    h->video->recording = false;
    int runeDraws = 0;
    for (const auto& d : h->video->record)
        runeDraws += d.texture == logo->GetTexture()->Handle() ? d.spriteCount : 0;
    EXPECT_GE(runeDraws, 6) << "two copies of its three rings";
}

}  // namespace
