// Off-hand shots on the sample hero and items: what the off key plays on the
// ground, in the air, from the goto windows and from an air combo.
#include <gtest/gtest.h>

#include "world/character/CharScript.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "world/particles/ParticleCatalog.h"
#include "world/player/PlayerStats.h"
#include "world/player/InvLoot.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

const std::vector<std::string> ROOM = {"..........", "..........", "..........", "##########"};

// The hero with a sword and, in the off hand, `off` ("" for none) with `second` in slot 2.
struct ArmedHero {
    SimHarness h{ROOM, SimWorld::Feet(2, 3)};
    Player& p = h.ThePlayer();
    Character& c = h.Hero();
    CharEquipment& e = c.equipment;
    ArmedHero(const std::string& off, const std::string& second) {
        p.playerInv.Reset();   // the player record outlives a harness
        // Skilled in all he carries, whatever skill tree an earlier test loaded.
        for (int k : {PlayerStats::CLASS_SWORD, PlayerStats::CLASS_SHIELD, PlayerStats::CLASS_CROSSBOW,
                      PlayerStats::CLASS_WAND, PlayerStats::CLASS_MAGIC})
            p.stats.itemClass[k] = 20;
        e.loadoutIdx = 0;
        for (auto& slot : e.loadout[0]) slot.Clear();
        e.loadout[0][0].SetFromInventory(p.AddInvItem("sword"), &c);
        e.twoHanded[0] = false;
        if (!off.empty()) {
            CharEquipment::EquippedLoot& s = e.loadout[0][CharEquipment::LOADOUT_SHIELD];
            s.SetFromInventory(p.AddInvItem(off), &c);
            if (s.category == LootCatalog::CATEGORY_WEAPON) s.catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        }
        if (!second.empty()) e.loadout[0][2].SetFromInventory(p.AddInvItem(second), &c);
        c.anim.SetAnimation("idle", true, true);
    }
    // The off key pressed (block held) for one update of the character.
    void PressOff() {
        c.keys.Clear();
        c.keys.keyOff = c.keys.keyBlock = true;
        c.update.Update(SimHarness::FRAME);
        c.keys.Clear();
    }
    int BoltsInFlight() {
        int n = 0;
        ParticleList& list = ParticleManager::particleList[ParticleManager::FORE_NORMAL];
        for (int i = 0; i < list.Size(); i++)
            if (list.Get(i)->exists && list.Get(i)->type == ParticleCatalog::BOLT) n++;
        return n;
    }
};

TEST(OffhandShotTest, TheOffKeyShootsOnlyAStowedRangedWeaponThatMayShoot) {
    struct Case {
        const char *off, *second;
        bool air;
        const char* expected;   // the animation one frame after the press
    } cases[] = {
        {"buckler", "", false, "blockin"},   // a shield guards; it never loads a crossbow
        {"", "", false, "dblockin"},
        {"crossbow", "bolt", false, "crossbow"},
        {"crossbow", "bolt", true, "fcrossbow"},
        {"wand_wood", "spell_bolt", false, "wand"},
        {"wand_wood", "spell_bolt", true, "fwand"},
        {"crossbow", "", false, "idle"},   // no bolts: nothing to shoot
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.off) + " + " + t.second + (t.air ? " in the air" : ""));
        ArmedHero a(t.off, t.second);
        if (t.air) {
            a.c.state = Character::STATE_AIR;
            a.c.loc.Y -= 200;
            a.c.anim.SetAnimation("fly", true, true);
        }
        a.PressOff();
        EXPECT_EQ(a.c.anim.animName, t.expected);
        if (std::string(t.expected).find("crossbow") != std::string::npos ||
            std::string(t.expected).find("wand") != std::string::npos) {
            EXPECT_EQ(a.c.update.lastAttackIdx, 1);
        }
    }
}

TEST(OffhandShotTest, ACrossbowShotLoosesABoltAndSpendsIt) {
    ArmedHero a("crossbow", "bolt");
    const int inv = a.e.loadout[0][2].invIdx;
    ASSERT_GE(inv, 0);
    const int before = a.p.playerInv.inventory[size_t(inv)]->count;
    a.PressOff();
    a.h.Run(30);
    EXPECT_EQ(a.BoltsInFlight(), 1);
    const auto& stack = a.p.playerInv.inventory[size_t(inv)];
    EXPECT_EQ(stack ? stack->count : 0, before - 1);
}

TEST(OffhandShotTest, TheAirOffKeyPutsATorchAway) {
    ArmedHero a("buckler", "");
    a.p.AddInvItem("torch");
    a.p.AddInvItem("torch_item");
    a.c.keys.keyDpadDown = true;
    a.c.update.CheckAttack();
    a.c.keys.keyDpadDown = false;
    ASSERT_TRUE(a.c.update.HoldsTorch());
    a.c.state = Character::STATE_AIR;
    a.c.loc.Y -= 200;
    a.c.anim.SetAnimation("fly", true, true);
    a.PressOff();
    EXPECT_FALSE(a.c.update.HoldsTorch());
    ASSERT_NE(a.e.GetShield(), nullptr);
    EXPECT_EQ(a.e.GetShield()->name, "buckler");
}

TEST(OffhandShotTest, GotoWindowsAndTheAirComboAskTheSameHelper) {
    // A buffered off press from an open window cuts in only with a weapon that may shoot.
    for (const char* off : {"buckler", "crossbow"}) {
        SCOPED_TRACE(off);
        ArmedHero a(off, std::string(off) == "crossbow" ? "bolt" : "");
        a.c.anim.SetAnimation("attack", true, true);
        a.c.script.gotos[CharScript::GOTOKEY_ATTACK] = 1;   // a combo window is open
        a.c.keys.Clear();
        a.c.keys.keyOff = true;
        a.c.keys.keyBlock = true;
        a.c.script.UpdateGotos(a.c, a.c.keys, SimHarness::FRAME);
        const bool crossbow = std::string(off) == "crossbow";
        EXPECT_EQ(a.c.keys.pendingKey, crossbow ? CharKeys::PENDING_KEY_OFF : CharKeys::PENDING_KEY_BLOCK);
        // The air combo with a buffered off class.
        a.c.state = Character::STATE_AIR;
        a.c.traj = {};
        a.c.anim.SetAnimation("fatk", true, false);
        a.c.anim.airCombo = true;
        a.c.script.lastKey = CharScript::GOTOKEY_OFF;
        a.c.anim.Update(SimHarness::FRAME, false);
        EXPECT_EQ(a.c.anim.animName == "fcrossbow", crossbow);
        EXPECT_EQ(a.c.anim.fastDrawAttack, crossbow);
    }
}

TEST(OffhandShotTest, AKindWithItsOwnRangedAttackPlaysItOnTheOffKey) {
    SimHarness h(ROOM, SimWorld::Feet(2, 3));
    Character& m = CharMgr::character[h.Add("soldier", SimWorld::Feet(6, 3))];
    // The sample soldier has no ranged attack: lend its strong blow the name.
    Animation* strong = nullptr;
    for (int i = 0; i < CharDef::ANIM_MAX && !strong; i++) {
        Animation* an = m.anim.GetDef()->GetAnimation(i);
        if (an && an->name == "strong") strong = an;
    }
    ASSERT_NE(strong, nullptr);
    strong->name = "rangeatk";
    m.anim.SetAnimation("idle", true, true);
    m.keys.Clear();
    m.keys.keyOff = true;
    m.update.CheckAttack(-1);
    strong->name = "strong";
    EXPECT_EQ(m.anim.animName, "rangeatk");
}

}  // namespace

namespace {

TEST(OffhandTorchTest, ATorchInAPoseWithoutAShieldPartBurnsInAHandAndLights) {
    // Climbing, ledges and praying put the shield away: the torch moves to a hand.
    for (const char* pose : {"ladder", "ledge", "pray", "idle"}) {
        SCOPED_TRACE(pose);
        ArmedHero a("buckler", "");
        a.p.AddInvItem("torch");
        a.p.AddInvItem("torch_item");
        a.c.keys.keyDpadDown = true;
        a.c.update.CheckAttack();
        a.c.keys.Clear();
        ASSERT_TRUE(a.c.update.HoldsTorch());
        a.c.anim.SetAnimation(pose, true, false);
        a.c.buffs.charbuffs[CharBuffs::CHAR_BUFF_TORCH].totalVal = 0;
        ParticleManager::ClearAll();
        CharMgr::Draw();
        EXPECT_TRUE(a.c.buffs.Active(CharBuffs::CHAR_BUFF_TORCH)) << "its light is on";
        int fire = 0;
        ParticleList& list = ParticleManager::particleList[ParticleManager::BACK_ADD];
        for (int i = 0; i < list.Size(); i++)
            if (list.Get(i)->exists && list.Get(i)->type == ParticleCatalog::FIRE) fire++;
        EXPECT_EQ(fire, 1) << "it burns";
    }
}

}  // namespace
