// The lich's hall of the gallery, played through the whole game loop on the
// null backend: each keeper of the hall, met alone, picks its attacks by its
// own mind, casts what its animations carry into the particle pools and hurts
// the hero with it; a drifting ghost cut by the hero's sword bursts into dust;
// and a hero walking in from the ladder is set upon along the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/combat/CharBuffs.h"
#include "content/MonsterDef.h"
#include "gfx/Textures.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;

constexpr float FLOOR = 11008;   // the hall's floor (row 344)
constexpr int ANY = -1000;       // a particle of any flags

// A particle type, and the flags it must carry (ANY for none in particular).
struct Cast {
    int type;
    int flags = ANY;
    const char* what;
};

class GalleryLich : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }

    void PutHero(float x, float y) {
        StandHero({x, y});
        for (int i = 0; i < 3; i++) Step();
    }
    // One frame, and the sheets it asked for loaded before the next: a sheet
    // still loading would leave its drawing (and what drawing spawns) to the
    // loader's timing, so each run plays out alike.
    static void Step() {
        Frames(1);
        Textures::WaitForLoaders();
    }
    static bool HallMonster(const Character& c) {
        const MonsterDef* d = c.GetDef();
        return c.exists && d && d->type == MonsterDef::TYPE_MONSTER && c.loc.X > 7800 && c.loc.Y > 10240 &&
               c.loc.Y < 11100;
    }
    // The hall's keeper of that kind nearest to x.
    static Character* Keeper(const char* kind, float x) {
        Character* best = nullptr;
        for (Character& c : CharMgr::character)
            if (HallMonster(c) && c.GetDef()->name == kind &&
                (!best || std::fabs(c.loc.X - x) < std::fabs(best->loc.X - x)))
                best = &c;
        return best;
    }
    // Takes every other keeper out of the hall, so that whatever strikes is
    // this one; and the ruin axes out of the world: a ruin ghost flies off to
    // the nearest lying axe, wherever it lies, to take it up as a knight.
    static void Alone(const Character* keep) {
        for (Character& c : CharMgr::character) {
            const MonsterDef* d = c.exists ? c.GetDef() : nullptr;
            if ((HallMonster(c) && &c != keep) || (d && d->ai == MonsterDef::AI_RUIN_AXE)) c.exists = false;
        }
    }
    static bool Live(int type, int flags) {
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists && p.type == type && (flags == ANY || p.flags == flags)) return true;
        return false;
    }
};

struct Family {
    const char* kind;
    float x, y;        // where it waits in the hall
    float heroX;       // where the hero stands to meet it
    std::vector<Cast> casts;
};

// Each keeper, alone with the hero, for up to 90 s: every cast its animations
// carry shows up in the pools, and its blows take the hero's health.
TEST_F(GalleryLich, EachKeeperCastsItsSpellsAndHurtsTheHero) {
    const Family families[] = {
        {"lich", 12350, FLOOR, 12000,
         {{PC::SORCEROR_TRAIL, ANY, "sorcery gathered in its hand"},
          {PC::SORCEROR_BOLT, ANY, "the sorcery bolt"},
          {PC::MAGIC_BUILD, 7, "flame gathered between its hands"},
          {PC::MAGIC_SPELL, 8, "the fireballs"},
          {PC::MAGIC_AURA, 9, "the fire storm's aura"},
          {PC::AURA_FARM, 9, "the storm it sends out"},
          {PC::MAGIC_SPELL, 9, "the fire blades"},
          {PC::SORCERORY, ANY, "the rune of its warp"}}},
        {"shroud", 9700, FLOOR, 9450,
         {{PC::ELEMENTAL_DECAY, 6, "the dark glow in its claw"},
          {PC::CLOAK_BLADE_FARM, ANY, "the blades called up"},
          {PC::CLOAK_BLADE, ANY, "a blade under the hero"},
          {PC::MAGIC_AURA, 7, "its own burning aura"}}},
        {"wraith", 10880, 10880, 10700,
         {{PC::NAMEBLADE, ANY, "the falling blade"},
          {PC::MEGA_SMASH_FARM_SHORT, ANY, "the blade's shock along the floor"},
          {PC::NAME_VOID_FARM, ANY, "the void field"},
          {PC::NAME_VOID_ZAP, ANY, "the void's lashes"}}},
        {"ruinghost", 11600, 10960, 11400,
         {{PC::SORCEROR_TRAIL, ANY, "pale fire gathered in its hand"},
          {PC::SORCEROR_BOLT, ANY, "the ghost bolt"}}},
        {"skull", 8750, 10700, 8500,
         {{PC::NIGHTMARESCREAM_FARM, ANY, "the scream"}, {PC::NIGHTMARESCREAM_BIT, ANY, "the scream's shards"}}},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.kind);
        StartNewGame();
        PutHero(f.heroX, FLOOR);
        Character* m = Keeper(f.kind, f.x);
        ASSERT_NE(m, nullptr);
        Alone(m);
        const int id = m->ID;
        std::set<size_t> seen;
        const bool buffs = std::string(f.kind) == "shroud";   // its ward buffs it
        bool hurt = false, buffed = false;
        for (int i = 0; i < 60 * 90 && (seen.size() < f.casts.size() || !hurt || buffed != buffs); i++) {
            hero->hp = hero->stats.GetMaxHealth();
            Step();
            hurt = hurt || (hero->hp < hero->stats.GetMaxHealth() && hero->lastHitBy == id);
            for (size_t k = 0; k < f.casts.size(); k++)
                if (Live(f.casts[k].type, f.casts[k].flags)) seen.insert(k);
            Character* me = CharMgr::Get(id);
            if (!me || !me->exists) break;   // a skull flees and is gone
            buffed = buffed || me->buffs.HasBuff(CharBuffs::CHAR_BUFF_ALL);
            // A keeper that has warped or drifted out of sight and calmed down
            // is sought out again: the hero walks up to it, as a player would.
            if (i % 120 == 119 && me->charAI.alertMode == CharAI::ALERT_MODE_INACTIVE)
                PutHero(std::max(8000.0f, me->loc.X - 300), FLOOR);
        }
        for (size_t k = 0; k < f.casts.size(); k++) EXPECT_TRUE(seen.count(k)) << f.casts[k].what;
        EXPECT_TRUE(hurt) << "its blows hurt the hero";
        EXPECT_EQ(buffed, buffs) << "the shroud's aura burns through and buffs it";
    }
}

// A wraith is a ghost: a sword's cut raises bone dust, not blood.
TEST_F(GalleryLich, AWraithCutByTheSwordBurstsIntoDust) {
    PutHero(10700, FLOOR);
    Character* w = Keeper("wraith", 10880);
    ASSERT_NE(w, nullptr);
    Alone(w);
    const float hp0 = w->hp;
    bool dust = false, blood = false;
    for (int i = 0; i < 60 * 10 && !dust; i++) {
        hero->hp = hero->stats.GetMaxHealth();
        // Held in the air just before the hero's blade.
        w->loc = hero->loc + Vector2{70, -20};
        w->traj = {};
        hero->face = Character::FACE_RIGHT;
        InputState::mouse.LeftButton = (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
        Step();
        dust = dust || Live(PC::BONE_DUST, ANY);
        blood = blood || Live(PC::SPURT_SUB, ANY) || Live(PC::GLOB_SUB, ANY);
    }
    InputState::Reset();
    EXPECT_LT(w->hp, hp0) << "the blade struck it";
    EXPECT_TRUE(dust);
    EXPECT_FALSE(blood);
}

// From the foot of the ladder east along the floor: the keepers notice him one
// after another and strike at him as he passes.
TEST_F(GalleryLich, AHeroWalkingInFromTheLadderIsSetUponAlongTheHall) {
    PutHero(7860, FLOOR);
    std::set<std::string> struck;
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 40 && hero->loc.X < 12100; i++) {
        hero->hp = hero->stats.GetMaxHealth();
        Step();
        Character* by = CharMgr::Get(hero->lastHitBy);
        if (hero->hp < hero->stats.GetMaxHealth() && by && by->GetDef()) struck.insert(by->GetDef()->name);
        // He stops every other two seconds to let them come.
        InputState::keyboard.SetKey(Keys::D, (i / 120) % 2 == 0);
    }
    InputState::Reset();
    EXPECT_GT(hero->loc.X, 12000) << "he made it through the hall";
    EXPECT_NEAR(hero->loc.Y, FLOOR, 1);
    EXPECT_GE(struck.size(), 3u) << "struck by several of its keepers";
}

}  // namespace
