// The sample hound and bat hunt the hero on their own bodies: the hound runs
// up and bites on the ground, the bat wakes from its roost, flies in and bites
// from the air, and each bite wounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/CharDefMgr.h"
#include "content/Triggers.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// An open field 60 cells wide with a floor on row 40.
std::vector<std::string> Field() {
    std::vector<std::string> rows(50, std::string(60, '.'));
    for (int y = 40; y < 50; y++) rows[y] = std::string(60, '#');
    return rows;
}
constexpr int FLOOR = 40;

// What one hunt looked like, frame by frame.
struct Hunt {
    std::vector<std::string> anims;      // the beast's animations in the order they started
    std::set<int> probes;                // trigger ids of the beast's hit probes
    float nearest = 1e9f;                // closest the beast came to the hero across
    bool alwaysAloft = true;             // the beast never stood on the ground
    float hpLost = 0;
    int woundedAt = -1;                  // first frame the hero lost health
};

class BeastSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParticleCatalog::Init();
        ParticleManager::ClearAll();
    }
    void TearDown() override { ParticleManager::ClearAll(); }

    // Steps the world until the hero is wounded (and a little after), running
    // the particle pools so that probes resolve.
    Hunt Watch(SimHarness& h, Character& beast, int frames) {
        Hunt out;
        Character& hero = h.Hero();
        const float full = hero.hp;
        for (int f = 0; f < frames && (out.woundedAt < 0 || f < out.woundedAt + 30); ++f) {
            h.Run(1);
            for (const Particle& p : ParticleManager::particleList[ParticleManager::FORE_NORMAL].particle)
                if (p.exists && p.type == ParticleCatalog::HIT && p.owner == beast.ID)
                    out.probes.insert(p.flags);
            ParticleManager::UpdateParticles();
            if (!beast.exists)
                break;
            const std::string& a = beast.anim.animName;
            if (out.anims.empty() || out.anims.back() != a)
                out.anims.push_back(a);
            out.nearest = std::min(out.nearest, std::fabs(beast.loc.X - hero.loc.X));
            out.alwaysAloft &= beast.state != Character::STATE_GROUND;
            if (hero.hp < full && out.woundedAt < 0)
                out.woundedAt = f;
            out.hpLost = full - hero.hp;
        }
        return out;
    }
};

bool Saw(const Hunt& h, const std::string& anim) {
    return std::find(h.anims.begin(), h.anims.end(), anim) != h.anims.end();
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + " ";
    return s;
}

}  // namespace

// A hound 400 px away sees the hero, gallops up and sinks its teeth in.
TEST_F(BeastSimTest, AHoundThatSeesTheHeroRunsUpAndBites) {
    for (uint64_t seed : {1u, 7u, 23u}) {
        SimHarness h(Field(), SimWorld::Feet(10, FLOOR), seed);
        Character& hero = h.Hero();
        int di = h.Add("dog", hero.loc + Vector2(400, 0), Character::FACE_LEFT);
        ASSERT_GE(di, 0);
        Character& dog = CharMgr::character[di];
        ASSERT_EQ(dog.GetDef()->def, "dog");
        dog.anim.SetAnimation("idle");   // as the world stands its monsters up

        Hunt hunt = Watch(h, dog, 60 * 20);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Joined(hunt.anims));
        EXPECT_TRUE(dog.aggrod);
        EXPECT_TRUE(Saw(hunt, "run")) << "it gallops to the hero";
        EXPECT_LT(hunt.nearest, 120);
        ASSERT_GE(hunt.woundedAt, 0) << "the hero was never wounded";
        EXPECT_GT(hunt.hpLost, 0);
        EXPECT_EQ(hero.lastHitBy, dog.ID);
        const bool bit = hunt.probes.count(Triggers::TRIGGER_BITE) || hunt.probes.count(Triggers::TRIGGER_MEGABITE);
        EXPECT_TRUE(bit) << "the wound is a bite";
    }
}

// A bat asleep on its roost above the hero wakes, flies down and bites from the
// air, never touching the ground.
TEST_F(BeastSimTest, ABatWakesFliesDownAndBitesFromTheAir) {
    for (uint64_t seed : {1u, 5u, 11u}) {
        SimHarness h(Field(), SimWorld::Feet(10, FLOOR), seed);
        Character& hero = h.Hero();
        int bi = CharMgr::AddCharacter("bat", hero.loc + Vector2(300, -180), Character::FACE_LEFT, -1,
                                       Character::TEAM_BAD_GUYS);
        ASSERT_GE(bi, 0);
        Character& bat = CharMgr::character[bi];
        bat.state = Character::STATE_HOVER;
        bat.origVec = bat.loc;
        bat.charAI.hoverTarg = bat.loc;
        ASSERT_EQ(bat.anim.animName, "sleep");

        Hunt hunt = Watch(h, bat, 60 * 20);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + Joined(hunt.anims));
        EXPECT_TRUE(Saw(hunt, "wake"));
        EXPECT_TRUE(Saw(hunt, "idle")) << "it flaps its way over";
        EXPECT_TRUE(Saw(hunt, "bite"));
        EXPECT_TRUE(hunt.alwaysAloft);
        ASSERT_GE(hunt.woundedAt, 0) << "the hero was never wounded";
        EXPECT_EQ(hero.lastHitBy, bat.ID);
        EXPECT_TRUE(hunt.probes.count(Triggers::TRIGGER_BAT_BITE));
    }
}

// Every move the hound's and the bat's families press plays an animation of
// their own bodies, and each attack among them carries a bite that wounds.
TEST(BeastBodiesTest, TheMovesTheFamiliesPressAreOnTheBodies) {
    SimHarness::LoadContent();
    struct Case {
        const char* def;
        std::vector<const char*> moves;
        std::vector<const char*> bites;
    } cases[] = {
        {"dog",
         {"idle", "runstart", "run", "runend", "jump", "fly", "land", "blockin", "block", "blockout", "dodge", "hit",
          "die"},
         {"attack", "strong", "special"}},
        {"bat", {"sleep", "wake", "idle", "hit", "die"}, {"bite"}},
    };
    for (const Case& k : cases) {
        const int idx = CharDefMgr::GetDefIdx(k.def);
        ASSERT_GE(idx, 0) << k.def;
        CharDef* def = &CharDefMgr::charDefList[size_t(idx)];
        for (const char* m : k.moves)
            EXPECT_TRUE(def->GetHasAnimation(m)) << k.def << " " << m;
        for (const char* b : k.bites) {
            ASSERT_TRUE(def->GetHasAnimation(b)) << k.def << " " << b;
            const Animation& a = *def->animation[def->GetAnimationIdx(b)];
            bool probe = false;
            for (int i = 0; i < a.keyFrames; ++i) {
                const KeyFrame& kf = a.keyFrame[i];
                if (kf.frameRef < 0 || !def->HasFrame(kf.frameRef)) continue;
                const Frame& f = def->GetFrame(kf.frameRef);
                for (int p = 0; p < f.parts; ++p) {
                    int id = f.part[p].idx - CharDef::TRIGGER_IDX;
                    probe |= id == Triggers::TRIGGER_BITE || id == Triggers::TRIGGER_MEGABITE ||
                             id == Triggers::TRIGGER_BAT_BITE;
                }
            }
            EXPECT_TRUE(probe) << k.def << " " << b << " carries no bite";
        }
    }
}

// The soldier and the knight wear a body of their own with the sword painted
// on it: both their slash and their overhead blow still cut the hero down.
TEST_F(BeastSimTest, ArmedMenCutWithTheSlashAndTheOverheadBlow) {
    for (const char* kind : {"soldier", "knight"})
        for (const char* blow : {"attack", "strong"}) {
            SCOPED_TRACE(std::string(kind) + " " + blow);
            SimHarness h(Field(), SimWorld::Feet(10, FLOOR));
            Character& hero = h.Hero();
            int mi = h.Add(kind, hero.loc + Vector2(70, 0), Character::FACE_LEFT);
            ASSERT_GE(mi, 0);
            Character& man = CharMgr::character[mi];
            ASSERT_EQ(man.GetDef()->def, "soldier");
            const float full = hero.hp;
            man.anim.SetAnimation(blow, true, true);
            for (int f = 0; f < 60 && hero.hp >= full; ++f) {
                h.Run(1);
                ParticleManager::UpdateParticles();
            }
            EXPECT_LT(hero.hp, full);
            EXPECT_EQ(hero.lastHitBy, man.ID);
        }
}
