// The beasts' hall of the gallery, played through the whole game loop on the
// null backend: each beast of the hall, met by the hero where it stands, is
// left to its own AI until its moves have fired what they fire and hurt him;
// the jellies bleed goo when cut; the mimic bites back when struck; the crow
// flies off; the hall is walked into from its ladder, each jelly dropping
// from its perch on the hero; and a jelly's throw never carries him off the
// hall's floor (or the step across the ladder's column) into the shaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/SampleWorldFixture.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;

constexpr float FLOOR = 12800;                   // the hall's floor (row 400)
constexpr float HALL_LEFT = 7808, HALL_RIGHT = 12800;
constexpr float HALL_TOP = 12032;                 // row 376

struct Watched {
    std::set<int> particles;       // particle types alive after some frame
    std::set<std::string> anims;   // animations the beast played
    std::set<std::string> kinds;   // kinds of every character in the hall
    bool hurt = false;             // the hero lost hit points to something
};

class GalleryBeasts : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
    }
    void TearDown() override { InputState::Reset(); }

    // Puts the hero standing at (x, y) facing `face`, the camera on him,
    // and lets the hall stream in around him.
    void PutHero(float x, int face, float y = FLOOR) {
        hero->loc = Vector2{x, y};
        hero->traj = {};
        hero->face = face;
        hero->state = Character::STATE_GROUND;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
        Frames(2);
    }
    // The step where the hall's floor crosses the ladder's column, where a
    // climber steps off into the hall: its middle.
    static float StepX() {
        const auto p = SampleWorldFixture::FindPlace("gallery_steps");
        return 64.f * float(p.x) + 32.f;
    }
    static bool InHall(const Character& c) {
        return c.loc.X > HALL_LEFT - 200 && c.loc.X < HALL_RIGHT + 200 && c.loc.Y > HALL_TOP - 200 &&
               c.loc.Y < FLOOR + 200;
    }
    // Takes every monster of the hall out of the world but the kinds named,
    // so each beast is met alone.
    static void Only(const std::vector<std::string>& keep) {
        for (Character& c : CharMgr::character) {
            if (!c.exists || c.playerIdx >= 0 || !c.GetDef() || !InHall(c)) continue;
            if (std::find(keep.begin(), keep.end(), c.GetDef()->name) == keep.end()) c.exists = false;
        }
    }
    // Runs up to `frames` frames with only the kinds in `keep` about, noting
    // what lives in the particle pools, what `beast` plays and whether the
    // hero is hurt; he is healed whenever he falls below half, so a long
    // fight never ends in his death. Stops early once `done` holds.
    template <class Done>
    Watched Watch(const std::vector<std::string>& keep, int frames, Done done) {
        Watched w;
        for (int i = 0; i < frames && !done(w); i++) {
            Only(keep);
            const float before = hero->hp;
            Frames(1);
            if (hero->hp < before) w.hurt = true;
            const float most = hero->stats.GetMaxHealth();
            if (hero->hp < most / 2) hero->hp = most;
            for (const ParticleList& l : ParticleManager::particleList)
                for (const Particle& p : l.particle)
                    if (p.exists) w.particles.insert(p.type);
            for (Character& c : CharMgr::character)
                if (c.exists && c.playerIdx < 0 && c.GetDef() && InHall(c)) {
                    w.kinds.insert(c.GetDef()->name);
                    if (c.GetDef()->name == keep.front()) w.anims.insert(c.anim.animName);
                }
        }
        return w;
    }
};

// ---- each beast, met where it stands, fires its moves at the hero ----------

struct Family {
    const char* kind;
    float heroX;                 // where the hero waits
    int face;                    // which way he looks
    std::vector<int> particles;  // what its moves must put in the pools
    std::vector<const char*> anims;   // moves it must have played
    std::vector<const char*> also;    // kinds it brings into the world
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.kind; }

class BeastFamilies : public GalleryBeasts, public ::testing::WithParamInterface<Family> {};

TEST_P(BeastFamilies, ItsAttacksFireAndHurtTheHero) {
    const Family& f = GetParam();
    PutHero(f.heroX, f.face);
    std::vector<std::string> keep{f.kind};
    for (const char* k : f.also) keep.push_back(k);
    // The kinds a beast brings in may themselves be about.
    keep.push_back("horseknight");
    keep.push_back("betus");
    Only(keep);
    ASSERT_NE(Kind(f.kind), nullptr) << "the beast stands in the hall";
    auto all = [&](const Watched& w) {
        bool ok = w.hurt;
        for (int p : f.particles) ok = ok && w.particles.count(p);
        for (const char* a : f.anims) ok = ok && w.anims.count(a);
        for (const char* k : f.also) ok = ok && w.kinds.count(k);
        return ok;
    };
    Watched w = Watch(keep, 60 * 90, all);
    EXPECT_TRUE(w.hurt) << f.kind << " never hurt the hero";
    for (int p : f.particles) EXPECT_TRUE(w.particles.count(p)) << f.kind << ": particle " << p << " never lived";
    for (const char* a : f.anims) EXPECT_TRUE(w.anims.count(a)) << f.kind << ": never played " << a;
    for (const char* k : f.also) EXPECT_TRUE(w.kinds.count(k)) << f.kind << ": no " << k << " came";
}

INSTANTIATE_TEST_SUITE_P(
    Hall, BeastFamilies,
    ::testing::Values(
        // Drops from its ledge on the hero below, whips him and swallows him.
        Family{"slime", 8480, 1, {}, {"slime"}, {}},
        // Drops from its beam on the hero below and whips him.
        Family{"blob", 8800, 1, {}, {"attack"}, {}},
        // Buds a glob that hatches a slimeling.
        Family{"ooze", 8990, 1, {PC::EGG}, {"bud"}, {"betus"}},
        // The crab's burning bite.
        Family{"crab", 9800, 0, {PC::BODYFIRE}, {"bite"}, {}},
        // The bull tosses, rears and charges.
        Family{"bull", 9700, 1, {}, {"attack", "strong", "special"}, {}},
        // The rider's charge tramples.
        Family{"horseman", 10800, 1, {}, {"attack"}, {}},
        // The imp's burning bite from the air.
        Family{"imp", 10300, 1, {PC::BODYFIRE}, {"bite"}, {}},
        // The fiend's howl brings down wild fire; its bite burns.
        Family{"fiend", 10500, 1, {PC::WILD_FIRE, PC::BODYFIRE}, {"strong"}, {}},
        // The hawk gathers a glow and looses its bolts.
        Family{"hawk", 11400, 1, {PC::BUILD_GLOW, PC::SORCEROR_BOLT}, {"strong"}, {}},
        // The dragon's flame, its tail brought down, its blue fire.
        Family{"dragon", 12000, 1, {PC::DRAGON_FIRE, PC::TAIL_SMASH_FARM}, {"flame", "tail", "bluefire"}, {}},
        // The wyrm's poisoned fire and its retch.
        Family{"wyrm", 11100, 1, {PC::POISON_FIRE, PC::POISON_BARF}, {"poisonfire", "barf"}, {}},
        // The orul bat's bite from the air.
        Family{"orulbat", 9400, 1, {}, {"bite"}, {}}));

// ---- gore, the mimic, the crow, the rider's fall --------------------------

TEST_F(GalleryBeasts, CutJelliesBleedGooAndInsectsIchor) {
    struct Row {
        const char* kind;
        float x;
        std::vector<int> gore;
    };
    const Row rows[] = {{"slime", 8480, {PC::GOO_SPURT, PC::GOO_SPLASH, PC::GOO_GLOB}},
                        {"crab", 9500, {PC::DEMON_SPURT, PC::DEMON_SPLASH, PC::DEMON_GLOB}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        StartNewGame();
        PutHero(r.x - 90, 1);
        Only({r.kind});
        Frames(10);
        Character* beast = Kind(r.kind);
        ASSERT_NE(beast, nullptr);
        // The hero swings at it, and it is cut again and again through its
        // body (a jelly hangs high on its ledge), until it dies.
        std::set<int> seen;
        for (int i = 0; i < 60 * 20 && beast->exists && beast->hp > 0; i++) {
            Only({r.kind});
            beast->poise = 0;   // each cut breaks its guard
            beast->loc.X = r.x;  // and it is held where it stands
            if (i % 20 == 0) {
                // A cut down through it (a jelly hangs below its ledge) and one across it.
                ParticleManager::AddNormalParticle(PC::HIT, beast->loc - Vector2{0, 40}, Vector2{0, 70}, 0, 0,
                                                   Triggers::TRIGGER_SLASH_MED, hero->ID);
                ParticleManager::AddNormalParticle(PC::HIT, beast->loc + Vector2{30, -20}, Vector2{-60, 0}, 0, 0,
                                                   Triggers::TRIGGER_SLASH_MED, hero->ID);
            }
            hero->face = 1;
            InputState::mouse.LeftButton = (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
            Frames(1);
            hero->hp = hero->stats.GetMaxHealth();
            for (const ParticleList& l : ParticleManager::particleList)
                for (const Particle& p : l.particle)
                    if (p.exists) seen.insert(p.type);
        }
        InputState::mouse.LeftButton = ButtonState::Released;
        for (int i = 0; i < 90; i++) {
            Frames(1);
            for (const ParticleList& l : ParticleManager::particleList)
                for (const Particle& p : l.particle)
                    if (p.exists) seen.insert(p.type);
        }
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                if (p.exists) seen.insert(p.type);
        int goreKinds = 0;
        for (int g : r.gore) goreKinds += seen.count(g) ? 1 : 0;
        EXPECT_GE(goreKinds, 2) << "its blood is of its own kind";
    }
}

TEST_F(GalleryBeasts, StruckMimicLashesOutAndDevoursTheHero) {
    PutHero(9290 - 90, 1);
    Only({"squidmimic"});
    Frames(10);
    Character* mimic = Kind("squidmimic");
    ASSERT_NE(mimic, nullptr);
    EXPECT_EQ(mimic->anim.animName, "chest") << "it waits as a chest";
    std::set<std::string> played;
    bool hurt = false;
    for (int i = 0; i < 60 * 6 && !(played.count("devour") && hurt); i++) {
        InputState::mouse.LeftButton = i < 3 ? ButtonState::Pressed : ButtonState::Released;
        const float before = hero->hp;
        Frames(1);
        hurt = hurt || hero->hp < before;
        if (hero->hp < hero->stats.GetMaxHealth() / 2) hero->hp = hero->stats.GetMaxHealth();
        played.insert(mimic->anim.animName);
    }
    EXPECT_TRUE(played.count("chesthit")) << "struck while shut, it shows itself";
    EXPECT_TRUE(played.count("devour")) << "its arms took the hero";
    EXPECT_TRUE(hurt);
}

TEST_F(GalleryBeasts, CrowFliesOffFromItsRafterAndIsGone) {
    // He steps off the ladder onto the hall's step at its west end, under its rafter.
    PutHero(StepX(), 1);
    Only({"crow"});
    Character* crow = Kind("crow");
    ASSERT_NE(crow, nullptr);
    const int id = crow->ID;
    const Vector2 roost = crow->loc;
    bool woke = crow->anim.animName == "wake", flew = false;
    for (int i = 0; i < 60 * 40 && CharMgr::character[size_t(id)].exists; i++) {
        Frames(1);
        const Character& c = CharMgr::character[size_t(id)];
        woke = woke || c.anim.animName == "wake";
        flew = flew || (c.loc.Y < roost.Y - 200 && c.exists);
    }
    EXPECT_TRUE(woke) << "it started up from its roost";
    EXPECT_TRUE(flew) << "and took wing";
    EXPECT_FALSE(CharMgr::character[size_t(id)].exists) << "it flew off far away and was gone";
}

TEST_F(GalleryBeasts, BroughtDownTheHorseThrowsItsRiderWhoFightsOn) {
    PutHero(11000, 1);
    Only({"horseman"});
    Frames(10);
    Character* horse = Kind("horseman");
    ASSERT_NE(horse, nullptr);
    // He cuts at it as it charges, until it has lost a quarter of its health.
    bool thrown = false;
    for (int i = 0; i < 60 * 10 && !thrown; i++) {
        Only({"horseman", "horseknight"});
        InputState::mouse.LeftButton = (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
        hero->face = horse->loc.X > hero->loc.X ? 1 : 0;
        Frames(1);
        hero->hp = hero->stats.GetMaxHealth();
        thrown = Kind("horseknight") != nullptr;
    }
    InputState::mouse.LeftButton = ButtonState::Released;
    ASSERT_TRUE(thrown) << "the rider came off";
    Character* knight = Kind("horseknight");
    EXPECT_GT(knight->hp, 0) << "he rises with the horse's strength";
    Frames(120);
    EXPECT_TRUE(horse->hp <= 0 || !horse->exists) << "the horse is done";
    EXPECT_GT(knight->hp, 0) << "the rider fights on";
    EXPECT_EQ(knight->state, Character::STATE_GROUND) << "he landed";
}

// ---- the way in -------------------------------------------------------------

TEST_F(GalleryBeasts, WalkingInFromTheLadderEachJellyDropsOnTheHero) {
    struct Row {
        const char* kind;
        float under;   // where he stops, under its perch
    };
    for (const Row& r : {Row{"slime", 8470}, Row{"blob", 8800}}) {
        SCOPED_TRACE(r.kind);
        StartNewGame();
        // Off the ladder onto the hall's step at its west end, he walks
        // east from it and under the ledges.
        PutHero(StepX(), 1);
        Character* jelly = Kind(r.kind);
        ASSERT_NE(jelly, nullptr);
        EXPECT_EQ(jelly->anim.animName, "sleep") << "it clings under its perch";
        const float perch = jelly->loc.Y;
        EXPECT_GT(FLOOR - perch, 100) << "high over the path";
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 60 * 10 && hero->loc.X < r.under; i++) {
            // He meets this jelly alone: the others leave the hall.
            for (Character& c : CharMgr::character)
                if (&c != jelly && c.exists && c.GetDef() && c.GetDef()->ai == MonsterDef::AI_BLOB) c.exists = false;
            Frames(1);
        }
        InputState::keyboard.SetKey(Keys::D, false);
        bool dropped = false, hurt = false;
        for (int i = 0; i < 60 * 20 && !(dropped && hurt); i++) {
            const float before = hero->hp;
            Frames(1);
            hurt = hurt || hero->hp < before;
            if (hero->hp < hero->stats.GetMaxHealth() / 2) hero->hp = hero->stats.GetMaxHealth();
            dropped = dropped || jelly->loc.Y > perch + 64;
        }
        EXPECT_TRUE(dropped) << "it let go of its perch";
        EXPECT_TRUE(hurt) << "and fell to fighting him";
    }
    InputState::keyboard.SetKey(Keys::D, false);
}

// ---- the jellies' throw -----------------------------------------------------

// A jelly that has swallowed the hero spits him out the way it faces at 1,500
// px/s, which carries him some 600 px through the air before he comes down;
// then it comes after him to do it again. West of the jellies the hall ends at
// the open shaft of the gallery's ladder. Whichever side of a jelly he stands,
// close to it or well away, and however near the shaft, it throws him onto
// the hall's floor.
struct Throw {
    const char* kind;
    int side;      // where he stands: -1 west of it, toward the ladder; 1 east of it
    float past;    // how far past where it lands he walks on (0: he stops as it drops; west, no
                   // further than the hall's end)
};

void PrintTo(const Throw& t, std::ostream* os) {
    *os << t.kind << (t.side < 0 ? ", west of it" : ", east of it") << ", " << t.past << " px on";
}

class JellyThrows : public GalleryBeasts, public ::testing::WithParamInterface<Throw> {};

TEST_P(JellyThrows, ItThrowsTheHeroOntoTheHallsFloor) {
    const Throw& t = GetParam();
    PutHero(HALL_LEFT + 150, 1);
    Character* jelly = Kind(t.kind);
    ASSERT_NE(jelly, nullptr);
    const float perch = jelly->loc.Y;
    const float end = HALL_LEFT + 100;   // the hall's west end, by the shaft
    if (t.side < 0) PutHero(jelly->loc.X + 600, 0);
    auto step = [&] {
        Only({t.kind});   // he meets this jelly alone
        Frames(1);
        if (hero->hp < hero->stats.GetMaxHealth() / 2) hero->hp = hero->stats.GetMaxHealth();
    };
    // He walks in from the other side and under it; it drops on him, and he
    // walks on to his side of it, as far as `past` beyond where it lands.
    const Keys walk = t.side < 0 ? Keys::A : Keys::D;
    InputState::keyboard.SetKey(walk, true);
    for (int i = 0; i < 60 * 10 && jelly->loc.Y < perch + 64; i++) step();
    ASSERT_GT(jelly->loc.Y, perch + 64) << "it dropped on him";
    if (t.past > 0) {
        for (int i = 0; i < 60 * 3 && jelly->state != Character::STATE_GROUND; i++) step();
        const float stop = t.side < 0 ? std::max(jelly->loc.X - t.past, end) : jelly->loc.X + t.past;
        for (int i = 0; i < 60 * 5 && (t.side < 0 ? hero->loc.X > stop : hero->loc.X < stop); i++) step();
    }
    InputState::keyboard.SetKey(walk, false);
    // There he waits while it swallows him and spits him out, until it has
    // thrown him his side's way and he has come down.
    bool thrown = false, held = false;
    float lowest = hero->loc.Y;
    std::string from;
    for (int i = 0; i < 60 * 60 && (!thrown || hero->state != Character::STATE_GROUND) && lowest <= FLOOR + 8;
         i++) {
        const float x = hero->loc.X;
        step();
        const bool now = hero->grabbing >= 0;
        if (held && !now) {
            thrown = thrown || (hero->traj.X > 0) == (t.side > 0);
            from += " " + std::to_string(int(x));
        }
        held = now;
        lowest = std::max(lowest, hero->loc.Y);
    }
    EXPECT_TRUE(thrown) << "it threw him away from itself, his side's way";
    EXPECT_LE(lowest, FLOOR + 8) << "thrown from x" << from << ", he fell off the hall's floor at x " << hero->loc.X;
}

INSTANTIATE_TEST_SUITE_P(Hall, JellyThrows,
                         ::testing::Values(Throw{"slime", -1, 0}, Throw{"slime", -1, 200}, Throw{"slime", -1, 500},
                                           Throw{"slime", -1, 2000}, Throw{"slime", 1, 0}, Throw{"slime", 1, 300},
                                           Throw{"blob", -1, 0}, Throw{"blob", -1, 200}, Throw{"blob", -1, 500},
                                           Throw{"blob", -1, 2000}, Throw{"blob", 1, 0}, Throw{"blob", 1, 300}));

}  // namespace
