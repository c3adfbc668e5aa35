// The armoury of the sample world, played with the keyboard and mouse on the
// null backend: the weapon rack on the armoury's loft opens and holds a weapon
// of every class, and each class's weapon, in either grip, strikes with its own
// moves: the slash and its backswing, the strong blow and its backswing, the
// thrusts with down held, the upper swing with up held, the blast with attack
// held, and the plunge from the air (down and attack) that lands as a slam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/combat/CharEquipment.h"
#include "world/combat/PlayerLink.h"
#include "content/LootCatalog.h"
#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"
#include "content/Catalogs.h"

namespace {


constexpr float HALL_FLOOR = 4960;   // the hall's floor (row 155), where a new game starts
constexpr float HALL_X = 3250;       // clear floor west of the hall's Aldrene
constexpr float LOFT = 4480;         // the armoury's loft (row 140)

class ArmouryGame : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
    }
    void PutHero(float x, float y) {
        InputState::Reset();
        StandHero({x, y}, Character::FACE_RIGHT);
        Frames(20);
    }
    Character* ChestAt(float x, float y) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == "chest" && std::fabs(c.loc.X - x) < 2 &&
                std::fabs(c.loc.Y - y) < 20)
                return &c;
        return nullptr;
    }
};

TEST_F(ArmouryGame, TheWeaponRackOnTheLoftOpensOnItsWeapons) {
    Character* rack = ChestAt(2240, LOFT);
    ASSERT_NE(rack, nullptr) << "the rack stands on the armoury's loft";
    EXPECT_EQ(rack->drops, (std::vector<std::string>{"dagger", "axe", "club", "spear_pitchfork", "lash", "greatsword",
                                                     "greataxe", "greathammer"}));
    for (const std::string& item : rack->drops) {
        const LootCatalog& cat = *Catalogs::lootCatalog;
        const LootDef* def = cat.GetLoot(LootCatalog::CATEGORY_WEAPON, cat.GetLootIdx(LootCatalog::CATEGORY_WEAPON, item));
        ASSERT_NE(def, nullptr) << item;
        // A hero fresh from a new game may wield every one of them.
        EXPECT_NE(PlayerLink::Equippable(*hero, *def), LootDef::EQUIPPABLE_FALSE) << item;
    }
    // Climbing the loft's ladder and stepping up to the rack, he opens it.
    PutHero(2500, LOFT);
    InputState::keyboard.SetKey(Keys::A, true);
    for (int i = 0; i < 120 && hero->loc.X > 2300; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::A, false);
    Frames(20);
    InputState::keyboard.SetKey(Keys::C, true);
    Frames(3);
    InputState::keyboard.SetKey(Keys::C, false);
    Frames(90);
    EXPECT_TRUE(PlayerMgr::player[0].HasFlag("weapon_rack_opened"))
        << "hero at (" << hero->loc.X << ", " << hero->loc.Y << ") in \"" << hero->anim.animName << "\"";
}

// One weapon class: the rack's weapon and the trigger each of its moves fires.
struct WeaponClass {
    const char* item;
    int slash, slashBack, strong, strongBack, slashBit, strongBit, upper, slam, blast;
};

struct Row {
    WeaponClass w;
    bool twoHanded;
};

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    return std::string(info.param.w.item) + (info.param.twoHanded ? "_TwoHanded" : "_OneHanded");
}

class ArmouryMoves : public ArmouryGame, public ::testing::WithParamInterface<Row> {
public:   // the test body names the key sequences below
    // The hero takes the weapon (a shield in the off hand for the one-handed
    // grip) and has trained with it enough to hold it either way.
    void Wield(const char* item, bool twoHanded) {
        Player& p = PlayerMgr::player[0];
        for (int& rank : p.stats.itemClass) rank = std::max(rank, 5);
        CharEquipment& e = hero->equipment;
        e.loadoutIdx = 0;
        e.loadout[0][CharEquipment::LOADOUT_WEAPON].SetAndAddToInventory(LootCatalog::CATEGORY_WEAPON, item, hero,
                                                                         false);
        if (twoHanded)
            e.loadout[0][CharEquipment::LOADOUT_SHIELD].Remove(hero);
        else
            e.loadout[0][CharEquipment::LOADOUT_SHIELD].SetAndAddToInventory(LootCatalog::CATEGORY_SHIELD, "buckler",
                                                                             hero, false);
        e.SetTwoHandeds();
        p.playerInv.RefreshEquipped();
        Frames(5);
    }
    // Runs frames, keeping the stamina up, and gathers the triggers of the
    // hit probes the hero's swings spawn. A probe lives for the one frame in
    // which it is made (it strikes and is gone before the frame ends), so a
    // new one shows as a record of the pool that the frame rewrote.
    void Run(int frames) {
        ParticleList& pool = ParticleManager::particleList[ParticleManager::FORE_NORMAL];
        for (int i = 0; i < frames; i++) {
            hero->stamina = hero->stats.GetMaxSP();
            std::vector<Particle> before = pool.particle;
            Frames(1);
            for (size_t k = 0; k < pool.particle.size(); k++) {
                const Particle& q = pool.particle[k];
                const Particle& b = before[k];
                bool rewritten = b.type != q.type || b.flags != q.flags || b.loc.X != q.loc.X || b.loc.Y != q.loc.Y ||
                                 b.traj.X != q.traj.X || b.traj.Y != q.traj.Y;
                if (q.type == ParticleCatalog::HIT && q.owner == hero->ID && rewritten) fired.insert(q.flags);
            }
        }
    }
    void Press(Keys k, bool down) { InputState::keyboard.SetKey(k, down); }
    void Attack(bool down) { InputState::mouse.LeftButton = down ? ButtonState::Pressed : ButtonState::Released; }
    void Strong(bool down) { InputState::mouse.RightButton = down ? ButtonState::Pressed : ButtonState::Released; }
    // A short click of the attack or strong button.
    void Click(void (ArmouryMoves::*button)(bool)) {
        (this->*button)(true);
        Run(2);
        (this->*button)(false);
    }
    // The moves fired by one sequence of presses, started standing on the hall floor.
    std::set<int> Moves(void (ArmouryMoves::*play)()) {
        PutHero(HALL_X, HALL_FLOOR);
        fired.clear();
        (this->*play)();
        InputState::Reset();
        Run(60);
        return fired;
    }
    void SlashTwice() {
        Click(&ArmouryMoves::Attack);
        Run(22);   // the slash lands; its window stands open
        Click(&ArmouryMoves::Attack);
    }
    void StrongTwice() {
        Click(&ArmouryMoves::Strong);
        Run(16);
        Click(&ArmouryMoves::Strong);
    }
    void DownSlash() {
        Press(Keys::S, true);
        Click(&ArmouryMoves::Attack);
    }
    void DownStrong() {
        Press(Keys::S, true);
        Click(&ArmouryMoves::Strong);
    }
    void UpSlash() {
        Press(Keys::W, true);
        Click(&ArmouryMoves::Attack);
    }
    void HeldSlash() {
        Attack(true);
        Run(40);
    }
    void PlungeFromAJump() {
        Press(Keys::Space, true);
        Run(12);
        Press(Keys::Space, false);
        Run(8);
        Press(Keys::S, true);
        Click(&ArmouryMoves::Attack);
        Run(90);
    }

    std::set<int> fired;
};

TEST_P(ArmouryMoves, EveryMoveFiresItsClassTrigger) {
    const Row& row = GetParam();
    Wield(row.w.item, row.twoHanded);
    ASSERT_EQ(hero->equipment.TwoHanded(), row.twoHanded);
    const LootDef* main = hero->equipment.GetMainWeapon();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->name, row.w.item);

    auto has = [](const std::set<int>& s, int t) { return s.count(t) > 0; };
    auto names = [](const std::set<int>& s) {
        std::string out;
        for (int t : s) out += " " + std::string(Triggers::GetName(t));
        return out;
    };
    std::set<int> s = Moves(&ArmouryMoves::SlashTwice);
    EXPECT_TRUE(has(s, row.w.slash) && has(s, row.w.slashBack)) << "slash, slash:" << names(s);
    s = Moves(&ArmouryMoves::StrongTwice);
    EXPECT_TRUE(has(s, row.w.strong) && has(s, row.w.strongBack)) << "strong, strong:" << names(s);
    s = Moves(&ArmouryMoves::DownSlash);
    EXPECT_EQ(s, std::set<int>{row.w.slashBit}) << "down and attack:" << names(s);
    s = Moves(&ArmouryMoves::DownStrong);
    EXPECT_EQ(s, std::set<int>{row.w.strongBit}) << "down and strong:" << names(s);
    s = Moves(&ArmouryMoves::UpSlash);
    EXPECT_EQ(s, std::set<int>{row.w.upper}) << "up and attack:" << names(s);
    s = Moves(&ArmouryMoves::HeldSlash);
    EXPECT_EQ(s, (std::set<int>{row.w.slash, row.w.blast})) << "attack held:" << names(s);
    EXPECT_EQ(hero->update.chargeVal, 0) << "the hold is spent: no later slide or roll goes further for it";
    s = Moves(&ArmouryMoves::PlungeFromAJump);
    EXPECT_TRUE(has(s, row.w.slam)) << "down and attack in the air:" << names(s);
    EXPECT_NEAR(hero->loc.Y, HALL_FLOOR, 1) << "landed";
}

// The weapon words of the trigger families, one class a row.
#define CLASS_ROW(item, W)                                                                                         \
    WeaponClass {                                                                                                  \
        item, Triggers::TRIGGER_SLASH_##W, Triggers::TRIGGER_SLASHBACK_##W, Triggers::TRIGGER_STRONG_##W, Triggers::TRIGGER_STRONGBACK_##W,    \
            Triggers::TRIGGER_SLASHBIT_##W, Triggers::TRIGGER_STRONGBIT_##W, Triggers::TRIGGER_UPPER_##W, Triggers::TRIGGER_SLAM_##W,          \
            Triggers::TRIGGER_BLAST_##W                                                                                   \
    }

const WeaponClass CLASSES[] = {
    CLASS_ROW("sword", SWORD),
    CLASS_ROW("dagger", DAGGER),
    CLASS_ROW("axe", AXE),
    CLASS_ROW("club", MACE),
    CLASS_ROW("halberd", HALBERD),
    CLASS_ROW("greatsword", GREATSWORD),
    CLASS_ROW("greataxe", GREATAXE),
    CLASS_ROW("greathammer", GREATHAMMER),
    // The spear thrusts and the whip lashes where the others slash; their
    // second light and strong blows repeat the first.
    {"spear_pitchfork", Triggers::TRIGGER_SPEAR_STAB, Triggers::TRIGGER_SPEAR_STAB, Triggers::TRIGGER_STRONG_SPEAR, Triggers::TRIGGER_STRONG_SPEAR,
     Triggers::TRIGGER_SLASHBIT_SPEAR, Triggers::TRIGGER_STRONGBIT_SPEAR, Triggers::TRIGGER_UPPER_SPEAR, Triggers::TRIGGER_SLAM_SPEAR,
     Triggers::TRIGGER_BLAST_SPEAR},
    {"lash", Triggers::TRIGGER_WHIP, Triggers::TRIGGER_WHIP, Triggers::TRIGGER_STRONG_WHIP, Triggers::TRIGGER_STRONG_WHIP, Triggers::TRIGGER_SLASHBIT_WHIP,
     Triggers::TRIGGER_STRONGBIT_WHIP, Triggers::TRIGGER_UPPER_WHIP, Triggers::TRIGGER_SLAM_WHIP, Triggers::TRIGGER_BLAST_WHIP},
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (bool two : {false, true})
        for (const WeaponClass& w : CLASSES) rows.push_back({w, two});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Armoury, ArmouryMoves, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
