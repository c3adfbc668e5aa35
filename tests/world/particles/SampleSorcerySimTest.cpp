#include <gtest/gtest.h>

#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "support/SampleSimFixture.h"
#include "content/ClassCatalog.h"
#include "world/player/PlayerStats.h"
#include "shell/NewGameManager.h"

using namespace sim;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {

// The sample world, loaded once for this program's tests.
class SampleSorcerySim : public SampleSimFixture {
protected:
    // A record of that type and owner was made since the pools were cleared,
    // even one that ended in the frame that made it (a bolt cast point-blank).
    static bool Made(int type, int owner) {
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle)
                if (p.type == type && p.owner == owner) return true;
        return false;
    }
    static int Count(int type, int owner) {
        int n = 0;
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle) n += p.exists && p.type == type && p.owner == owner;
        return n;
    }
};

// A sorcerer that has seen the hero on the open beach casts: it looses bolts,
// lays fire lines and warps, raising runes, and its sorcery hurts the hero.
TEST_F(SampleSorcerySim, TheHallSorcererCastsAndItsSorceryHurtsTheHero) {
    SimHarness h({1500, 14816}, 5);
    const int sorcerer = h.Add("sorceror", {1800, 14816}, Character::FACE_LEFT);
    ASSERT_GE(sorcerer, 0);
    CharMgr::Get(sorcerer)->aggrod = true;
    const float hp0 = h.Hero().hp;
    bool bolts = false, traps = false, runes = false;
    for (int i = 0; i < 60 * 30 && !(bolts && runes && traps && h.Hero().hp < hp0); i++) {
        Frames(h, 1);
        bolts = bolts || Made(PC::SORCEROR_BOLT, sorcerer);
        traps = traps || Made(PC::FLAME_BLADE_TRAP, sorcerer);
        runes = runes || Count(PC::SORCERORY, sorcerer) > 0;
        h.Hero().etherealFrame = 0;
        h.Hero().hp = std::max(h.Hero().hp, 1.f);
        CharMgr::Get(sorcerer)->hp = std::max(CharMgr::Get(sorcerer)->hp, 1.f);
    }
    EXPECT_TRUE(bolts);
    EXPECT_TRUE(runes);
    EXPECT_LT(h.Hero().hp, hp0);
    EXPECT_TRUE(traps);
}

// The warden (a soldier standing as a boss) that has not struck for four
// seconds answers from afar with a ring of rune swords that gathers round him
// and flies out.
TEST_F(SampleSorcerySim, TheWardensConjuringRaisesARingOfRuneSwordsThatFlyOut) {
    SimHarness h({1500, 14816}, 9);
    const int warden = h.Add("soldier", {1900, 14816}, Character::FACE_LEFT);
    ASSERT_GE(warden, 0);
    Character& w = *CharMgr::Get(warden);
    w.boss = true;
    w.aggrod = true;
    int first = -1, most = 0, flying = 0;
    for (int i = 0; i < 60 * 20 && (first < 0 || i < first + 90); i++) {
        if (first < 0) w.charAI.timeSinceAttack = std::max(w.charAI.timeSinceAttack, 4.5f);
        Frames(h, 1);
        const int n = Count(PC::SWORD_RUNE, warden);
        if (n > 0 && first < 0) first = i;
        most = std::max(most, n);
        for (const Particle& p : PM::particleList[PM::FORE_NORMAL].particle)
            flying += p.exists && p.type == PC::SWORD_RUNE && p.owner == warden && p.traj.Length() > 1500;
        h.Hero().etherealFrame = 0;
        h.Hero().hp = std::max(h.Hero().hp, 1.f);
        w.hp = std::max(w.hp, 1.f);
    }
    ASSERT_GE(first, 0) << "the warden never conjured";
    EXPECT_GE(most, 6);   // one sword every tenth of a second for 0.8 s
    EXPECT_GT(flying, 0);
}

// The hunter's kit with a flintlock and flint shot in place of the crossbow
// and its bolts: the off-hand press fires it, with a fan of lingering muzzle
// flashes and the shot that hurts a soldier ahead.
TEST_F(SampleSorcerySim, TheFlintlockFlashesAndItsShotHurtsASoldier) {
    ClassCatalog::Init();
    SimHarness h({3377, 4951}, 5);
    Character& hero = h.Hero();
    ASSERT_GE(hero.anim.CheckAnim("flintlock"), 0);
    PortableClass kit = ClassCatalog::startingClass[ClassCatalog::CLASS_HUNTER];
    for (auto& set : kit.loadout)
        for (std::string& key : set) {
            if (key == "crossbow") key = "flintlock";
            if (key.rfind("bolt", 0) == 0) key = "flint_shot/30";
        }
    NewGameManager::EquipClass(hero.equipment, &hero, kit, 0, false, -1);
    hero.equipment.SetTwoHandeds();
    hero.equipment.active = true;
    h.ThePlayer().stats.itemClass[PlayerStats::CLASS_CROSSBOW] = 20;
    const int s = h.Add("soldier", {3377 + 260, 4951}, Character::FACE_RIGHT);   // its back to the hero
    ASSERT_GE(s, 0);
    Character& soldier = CharMgr::character[s];
    const float hp0 = soldier.hp;
    int lingering = 0, shots = 0;
    for (int i = 0; i < 120 && soldier.hp >= hp0; i++) {
        Frames(h, 1, {{0, 20, BLOCK}});
        for (Particle& p : PM::particleList[PM::FORE_ADD].particle)
            lingering += p.exists && p.type == PC::MUZZLE_FLASH && p.grounded;
        for (Particle& p : PM::particleList[PM::FORE_NORMAL].particle) shots += p.exists && p.type == PC::FLINT_SHOT;
        soldier.etherealFrame = 0;
    }
    EXPECT_GT(lingering, 0);
    EXPECT_GT(shots, 0);
    EXPECT_LT(soldier.hp, hp0);
}

}  // namespace
