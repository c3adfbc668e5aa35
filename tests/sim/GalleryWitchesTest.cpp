// The witches' hall of the gallery, played through the whole game loop on the
// null backend: each caster of the hall wakes when the hero comes near, picks
// its casts by its own AI, and what it casts lives in its pool and hurts the
// hero; the warding eye keeps its ally from harm while its gaze lasts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/combat/CharAI.h"
#include "world/combat/CharBuffs.h"
#include "content/MonsterDef.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;

constexpr float FLOOR = 10112;   // the hall's floor (row 316)

// A particle of one type in one pool, owned by one character unless the cast
// leaves it without an owner; flags and aux are matched when not -1.
struct Match {
    int pool = -1, type = -1, flags = -1, aux = -1;
    bool owned = true;
    bool Is(const Particle& p, int owner) const {
        return p.exists && p.type == type && (!owned || p.owner == owner) && (flags < 0 || p.flags == flags) &&
               (aux < 0 || p.aux == aux);
    }
};

struct Cast {
    const char* name;     // the test's own name for the row
    const char* kind;     // the caster's kind
    float heroX;          // where the hero waits for it
    Match fired;          // what its cast puts in the world
    Match hurts;          // what of it strikes the hero (type -1: nothing does)
    const char* anim;     // a blow that strikes straight from the pose: the caster's animation
};

class GalleryWitches : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
    }
    void TearDown() override { InputState::Reset(); }
    void PutHero(float x) {
        hero->loc = Vector2{x, FLOOR};
        hero->traj = {};
        hero->state = Character::STATE_GROUND;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
        Frames(2);   // the hall's characters come in around him
    }
    static std::vector<Vector2> Where(const Match& m, int owner) {
        std::vector<Vector2> at;
        if (m.pool < 0) return at;
        for (const Particle& p : PM::particleList[size_t(m.pool)].particle)
            if (m.Is(p, owner)) at.push_back(p.loc);
        return at;
    }
};

// Rows print by their name.
void PrintTo(const Cast& c, std::ostream* os) { *os << c.name; }

class GalleryCasts : public GalleryWitches, public ::testing::WithParamInterface<Cast> {};

// The caster wakes, casts by its own choice, and the cast lives in its pool;
// a hit on the hero counts for the row when one of the row's particles was
// within reach of him the frame before, or the caster was in the row's blow.
TEST_P(GalleryCasts, TheCasterFiresAndItsCastLivesInItsPoolAndHurts) {
    const Cast& row = GetParam();
    PutHero(row.heroX);
    Character* caster = Kind(row.kind);
    ASSERT_NE(caster, nullptr) << row.kind << " stands in the hall";
    const int id = caster->ID;
    const float maxHp = hero->hp;
    bool fired = false, hurt = row.hurts.type < 0;
    for (int i = 0; i < 60 * 90 && !(fired && hurt); i++) {
        const std::vector<Vector2> near = Where(row.hurts, id);
        const bool inBlow = row.anim && caster->exists && caster->anim.animName == row.anim;
        const float before = hero->hp;
        Frames(1);
        ASSERT_TRUE(caster->exists && caster->hp > 0) << row.kind << " stays in the fight";
        fired = fired || !Where(row.fired, id).empty();
        if (hero->hp < before) {
            const Vector2 chest = hero->loc - Vector2{0, 60};
            for (Vector2 p : near) hurt = hurt || (p - chest).Length() < 300;
            hurt = hurt || (inBlow && hero->lastHitBy == id);
            hero->hp = maxHp;   // he waits on, unharmed, for the next cast
        }
    }
    EXPECT_TRUE(caster->aggrod) << row.kind << " woke";
    EXPECT_TRUE(fired) << row.name << ": the cast appeared in its pool";
    EXPECT_TRUE(hurt) << row.name << ": the cast struck the hero";
}

const Cast CASTS[] = {
    // The cultist of the word, with the warding eye over it.
    {"word", "cultist", 8300, {PM::FORE_ADD, PC::SPELL_WORD_FARM}, {PM::FORE_ADD, PC::SPELL_WORD}, nullptr},
    {"nova", "cultist", 8300, {PM::FORE_ADD, PC::NOVA_BLAST, -1, -1, false}, {PM::FORE_ADD, PC::NOVA_BOLT}, nullptr},
    {"lightning", "cultist", 8300, {PM::FORE_ADD, PC::MAGIC_SPELL, 0}, {PM::FORE_ADD, PC::MAGIC_SPELL, 0}, nullptr},
    {"globe", "cultist", 8300, {PM::FORE_ADD, PC::MAGIC_SPELL, 19}, {PM::FORE_ADD, PC::LIT_BALL_ZAP}, nullptr},
    // The star-caller.
    {"starslash", "starcultist", 10350, {PM::FORE_ADD, PC::JUMP_GLOW, -1, 10}, {PM::FORE_NORMAL, PC::HIT},
     "starslash"},
    {"bluezap", "starcultist", 10350, {PM::FORE_ADD, PC::BLUEZAP_ZAP}, {PM::FORE_ADD, PC::BLUEZAP_ZAP}, nullptr},
    {"bluenova", "starcultist", 10350, {PM::FORE_ADD, PC::BLUENOVA}, {}, nullptr},
    // The hall witch.
    {"witchzap", "witch", 9400, {PM::FORE_ADD, PC::SORCEROR_BOLT, -1, 4}, {PM::FORE_ADD, PC::SORCEROR_BOLT, -1, 4},
     nullptr},
    {"witchblast", "witch", 9400, {PM::FORE_NORMAL, PC::SORCEROR_BOLT, -1, 1},
     {PM::FORE_NORMAL, PC::SORCEROR_BOLT, -1, 1}, nullptr},
    // The witch of the still water.
    {"lasers", "lakewitch", 11500, {PM::FORE_ADD, PC::MAGIC_SPELL, 41}, {PM::FORE_NORMAL, PC::SORCEROR_BOLT, -1, 9},
     nullptr},
    // The aura's fan of bolts rises from her a second after the ring: the
    // bolts seek the hero but often circle him, so only their rising is checked.
    {"aura", "lakewitch", 11500, {PM::BACK_ADD, PC::MAGIC_AURA, 40}, {}, nullptr},
    {"aurafan", "lakewitch", 11500, {PM::FORE_NORMAL, PC::SORCEROR_BOLT, -1, 1}, {}, nullptr},
    {"stararrows", "lakewitch", 11500, {PM::FORE_ADD, PC::AURA_FARM, 43}, {}, nullptr},
    {"starfall", "lakewitch", 11500, {PM::FORE_ADD, PC::STARFALL_FARM}, {PM::FORE_ADD, PC::AURA_FARM_BIT, 43},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Hall, GalleryCasts, ::testing::ValuesIn(CASTS),
                         [](const ::testing::TestParamInfo<Cast>& info) { return std::string(info.param.name); });

// The eye floats to the cultist, casts its gaze on it and keeps it from harm.
TEST_F(GalleryWitches, TheEyeWardsTheCultistWhileItsGazeLasts) {
    PutHero(8300);
    Character* eye = Kind("eyeball");
    Character* cultist = Kind("cultist");
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(cultist, nullptr);
    bool glow = false, warded = false;
    for (int i = 0; i < 60 * 10 && !(glow && warded); i++) {
        Frames(1);
        for (const Particle& p : PM::particleList[PM::FORE_ADD].particle)
            glow = glow || (p.exists && p.type == PC::EYE_GLOW && p.owner == eye->ID);
        warded = warded || cultist->buffs.GetInvincible() > 0;
        hero->hp = hero->stats.GetMaxHealth();
    }
    EXPECT_TRUE(glow) << "the eye's gaze runs from it to its ward";
    EXPECT_TRUE(warded) << "the ward cannot be hurt while the gaze holds";
    // Put out the eye, and the ward is soon open to blows again.
    eye->hp = 0;
    Frames(120);
    EXPECT_LE(cultist->buffs.GetInvincible(), 0.f);
}

// Calm again and hanging where her last cast left her, 235 px over the hero,
// the lake witch still sees him below her and comes back to the fight.
TEST_F(GalleryWitches, TheLakeWitchFindsHerFoeFromAboveAgain) {
    PutHero(11500);
    Character* witch = Kind("lakewitch");
    ASSERT_NE(witch, nullptr);
    witch->loc = witch->charAI.hoverTarg = Vector2{11155, FLOOR - 235};
    witch->traj = {};
    witch->aggrod = true;
    witch->charAI.alertMode = CharAI::ALERT_MODE_INACTIVE;
    witch->charAI.job = CharAI::JOB_IDLE;
    bool back = false;
    for (int i = 0; i < 60 * 3 && !back; i++) {
        Frames(1);
        back = witch->charAI.alertMode == CharAI::ALERT_MODE_ACTIVE && witch->charAI.job == CharAI::JOB_ATTACK;
    }
    EXPECT_TRUE(back);
}

// From the ladder side of the hall the hero walks east: the cultist wakes and
// casts at him before he is halfway across its floor.
TEST_F(GalleryWitches, WalkingInWakesTheFirstCaster) {
    PutHero(7880);
    Character* cultist = Kind("cultist");
    ASSERT_NE(cultist, nullptr);
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 4 && !cultist->aggrod; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_TRUE(cultist->aggrod) << "it saw him come in";
    EXPECT_GT(hero->loc.X, 7900) << "he walked in";
    bool cast = false;
    for (int i = 0; i < 60 * 15 && !cast; i++) {
        Frames(1);
        hero->hp = hero->stats.GetMaxHealth();
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle)
                cast = cast || (p.exists && p.owner == cultist->ID &&
                                (p.type == PC::SPELL_WORD_FARM || p.type == PC::NOVA_SOURCE ||
                                 p.type == PC::MAGIC_SPELL));
    }
    EXPECT_TRUE(cast) << "it cast at him";
}

}  // namespace
