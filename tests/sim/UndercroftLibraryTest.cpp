// The undercroft library, played through the whole game loop on the null
// backend: the hero opens the shelf's chest with the use key, picks up what
// it gives, wears a book as the picker would (a thrown spell in the loadout
// beside the library's wand, a chant in the quick row), casts it with its
// key, and the spell's effect starts in the world.
#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "gfx/ScrollManager.h"
#include "world/character/CharMgr.h"
#include "world/combat/CharBuffs.h"
#include "content/LootCatalog.h"
#include "content/MonsterDef.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "world/player/PlayerSave.h"
#include "menu/CharSaveList.h"
#include "world/game/GameStateManager.h"
#include "shell/NewGameManager.h"
#include "support/ScenarioFixture.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;
using CB = CharBuffs;

constexpr float FLOOR = 15936;   // the library's floor (row 498)
// The three chests, west to east, by the flag each sets when opened.
constexpr float ELEMENTAL_X = 8224, BLOOD_X = 8608, PRAYER_X = 8992;

enum Way { THROWN, CHANT };

// What starts in the world when the spell takes effect: a particle of the
// hero's in a pool (with these flags or aux when not -1), a buff on him, or
// one of the row's own checks.
enum Check { PARTICLE, BUFF, MENDS, CLEANSES, AURA_ONLY };

struct Book {
    const char* item;
    float chestX;
    Way way;
    int kind;      // the spell kind (the catalog flags)
    Check check;
    int pool = -1, type = -1, flags = -1, aux = -1;   // PARTICLE
    int buff = -1;                                     // BUFF
};

void PrintTo(const Book& b, std::ostream* os) { *os << b.item; }

class UndercroftLibrary : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
    }
    static Player& P() { return PlayerMgr::player[0]; }
    void PutHero(float x, float y = FLOOR) {
        StandHero({x, y}, Character::FACE_RIGHT);
        Frames(30);
    }
    static Character* ChestAt(float x) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == "chest" && std::fabs(c.loc.X - x) < 1 &&
                std::fabs(c.loc.Y - FLOOR) < 1)
                return &c;
        return nullptr;
    }
    static int InvIdx(const char* name) {
        const auto& inv = P().playerInv.inventory;
        for (size_t i = 0; i < inv.size(); i++)
            if (inv[i] && inv[i]->name == name) return int(i);
        return -1;
    }
    // Walks up to the chest from the west, opens it with the use key and
    // picks up what it gives.
    void TakeFromChest(float chestX) {
        PutHero(chestX - 90);
        Character* chest = ChestAt(chestX);
        ASSERT_NE(chest, nullptr) << "a chest stands at x " << chestX;
        ASSERT_TRUE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active) << "the chest opens from the west";
        Tap(Keys::C, 90);
        EXPECT_EQ(chest->anim.animName, "opened");
        for (int i = 0; i < 3 && P().prompts.prompt[PlayerPrompts::PROMPT_PICK_UP].active; i++) Tap(Keys::C, 30);
    }
    static int Count(int pool, int type, int flags, int aux, int owner) {
        int n = 0;
        for (const Particle& p : PM::particleList[size_t(pool)].particle)
            n += p.exists && p.type == type && p.owner == owner && (flags < 0 || p.flags == flags) &&
                 (aux < 0 || p.aux == aux);
        return n;
    }
};

class LibraryShelves : public UndercroftLibrary, public ::testing::WithParamInterface<Book> {};

// Every book of the three shelves: taken, worn, cast, and its effect seen.
TEST_P(LibraryShelves, TheBookIsTakenWornAndCast) {
    const Book& b = GetParam();
    TakeFromChest(b.chestX);
    const int inv = InvIdx(b.item);
    ASSERT_GE(inv, 0) << b.item << " came from the chest";
    const LootDef* def = P().playerInv.inventory[size_t(inv)]->GetDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->flags, b.kind);
    EXPECT_EQ(P().stats.Equippable(def), LootDef::EQUIPPABLE_TRUE) << "a starting hero may read it";

    CharEquipment& e = hero->equipment;
    const int me = hero->ID;
    if (b.way == THROWN) {
        // The wand in the off hand, the spell in the slot beside it.
        const int wand = InvIdx("library_wand");
        ASSERT_GE(wand, 0) << "the wand came with the elemental shelf";
        const LootDef* wandDef = P().playerInv.inventory[size_t(wand)]->GetDef();
        ASSERT_TRUE(e.CanEquipLootInLoadoutSlot(0, CharEquipment::LOADOUT_SHIELD, *wandDef));
        e.loadoutIdx = 0;
        e.loadout[0][CharEquipment::LOADOUT_SHIELD].SetFromInventory(wand, hero);
        e.loadout[0][CharEquipment::LOADOUT_SHIELD].catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        ASSERT_TRUE(e.CanEquipLootInLoadoutSlot(0, CharEquipment::LOADOUT_SPELL_2, *def));
        e.loadout[0][CharEquipment::LOADOUT_SPELL_2].SetFromInventory(inv, hero);
        e.SetTwoHandeds();
        e.active = true;
    } else {
        for (auto& s : e.consumable) s.Clear();
        for (auto& s : e.incantation) s.Clear();
        e.incantation[0].SetFromInventory(inv, hero);
        e.selectedUseRow = CharEquipment::SELECTED_USE_INCANTATION;
        e.selIncantation = 0;
    }
    Frames(30);
    const float stamina0 = hero->stamina;
    float lowest = stamina0;
    hero->hpCapDmg = 40;   // a wound to mend (it may take at most half his health)
    hero->buffs.charbuffs[CB::CHAR_DEBUFF_BLOODIED].totalVal = 100;   // a stain to wash away
    const int auraType = def->type == 5 ? PC::HEAL_AURA : PC::MAGIC_AURA;
    bool aura = false, effect = false;
    for (int i = 0; i < 60 * 3 && !(effect && lowest < stamina0 && (aura || b.way == THROWN)); i++) {
        if (b.way == THROWN) InputState::keyboard.SetKey(Keys::LeftControl, i < 20);
        else InputState::keyboard.SetKey(Keys::F, i < 6);
        const float wound = hero->hpCapDmg;
        Frames(1);
        lowest = std::min(lowest, hero->stamina);
        aura = aura || Count(PM::BACK_ADD, auraType, b.kind, -1, me) > 0;
        switch (b.check) {
        case PARTICLE: effect = effect || Count(b.pool, b.type, b.flags, b.aux, me) > 0; break;
        case BUFF: effect = effect || hero->buffs.charbuffs[size_t(b.buff)].totalVal > 0; break;
        case MENDS: effect = effect || wound - hero->hpCapDmg >= 20; break;   // the prayer mends it at once
        case CLEANSES: effect = effect || hero->buffs.charbuffs[CB::CHAR_DEBUFF_BLOODIED].totalVal == 0; break;
        case AURA_ONLY: effect = aura && lowest < stamina0; break;
        }
    }
    InputState::Reset();
    if (b.way == CHANT) {
        EXPECT_TRUE(aura) << "the chant's aura rises about the hero";
    }
    EXPECT_TRUE(effect) << b.item << ": its effect starts";
    EXPECT_LT(lowest, stamina0) << "and it is paid for in stamina";
}

constexpr int FN = PM::FORE_NORMAL, FA = PM::FORE_ADD;

const Book BOOKS[] = {
    // The elemental shelf: thrown spells from the off-hand wand.
    {"spell_great_bolt", ELEMENTAL_X, THROWN, 1, PARTICLE, FA, PC::MAGIC_SPELL, 1},
    {"spell_missile", ELEMENTAL_X, THROWN, 2, PARTICLE, FA, PC::MAGIC_SPELL, 2},
    {"spell_great_missile", ELEMENTAL_X, THROWN, 3, PARTICLE, FA, PC::MAGIC_SPELL, 3},
    {"spell_fireball", ELEMENTAL_X, THROWN, 7, PARTICLE, FA, PC::MAGIC_SPELL, 7},
    // ... and its chants.
    {"spell_great_storm", ELEMENTAL_X, CHANT, 10, PARTICLE, FA, PC::AURA_FARM, 10},
    {"spell_buff_weapon", ELEMENTAL_X, CHANT, 11, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_DARK},
    {"spell_ghost_wing", ELEMENTAL_X, CHANT, 24, PARTICLE, FA, PC::AURA_FARM, 24},
    {"spell_poison_buff", ELEMENTAL_X, CHANT, 26, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_POISON},
    {"spell_vision_buff", ELEMENTAL_X, CHANT, 27, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_VISION},
    {"spell_poison_gas", ELEMENTAL_X, CHANT, 39, PARTICLE, FN, PC::POISON_BARF},
    // The chants to the stars have no effect of their own for a player: the
    // aura rises and takes its cost, and that is all.
    {"spell_stars", ELEMENTAL_X, CHANT, 43, AURA_ONLY},
    {"spell_starfall", ELEMENTAL_X, CHANT, 44, AURA_ONLY},
    // The blood shelf: the swarm's fan of dark bolts.
    {"blood_witch_swarm", BLOOD_X, CHANT, 40, PARTICLE, FN, PC::SORCEROR_BOLT, -1, 1},
    // The prayer shelf.
    {"prayer_great_heal", PRAYER_X, CHANT, 5, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_FAST_HEAL},
    {"prayer_regenerate", PRAYER_X, CHANT, 6, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_FAST_HEAL},
    {"prayer_great_buff_weapon", PRAYER_X, CHANT, 12, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_HOLY},
    {"prayer_light", PRAYER_X, CHANT, 21, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_LIGHT},
    {"prayer_bandage", PRAYER_X, CHANT, 33, MENDS},
    {"prayer_will_buff", PRAYER_X, CHANT, 34, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_WILL},
    {"prayer_phys_protect", PRAYER_X, CHANT, 35, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_PHYS_DEF},
    {"prayer_mag_protect", PRAYER_X, CHANT, 36, BUFF, -1, -1, -1, -1, CB::CHAR_BUFF_MAG_DEF},
    {"prayer_cleanse", PRAYER_X, CHANT, 37, CLEANSES},
    // Prayers that are heard and do nothing more: the aura and its cost.
    {"prayer_buff_shield", PRAYER_X, CHANT, 13, AURA_ONLY},
    {"prayer_great_buff_shield", PRAYER_X, CHANT, 14, AURA_ONLY},
    {"prayer_protection", PRAYER_X, CHANT, 15, AURA_ONLY},
    {"prayer_great_protection", PRAYER_X, CHANT, 16, AURA_ONLY},
    {"prayer_cure", PRAYER_X, CHANT, 17, AURA_ONLY},
    {"prayer_great_cure", PRAYER_X, CHANT, 18, AURA_ONLY},
};

INSTANTIATE_TEST_SUITE_P(Books, LibraryShelves, ::testing::ValuesIn(BOOKS),
                         [](const ::testing::TestParamInfo<Book>& i) { return std::string(i.param.item); });

// The raising prayer needs a fallen partner: alone the hero cannot even
// begin it; with a partner down in co-op, it raises him at the hero's side.
TEST_F(UndercroftLibrary, TheRaisingPrayerLiftsAFallenPartner) {
    TakeFromChest(PRAYER_X);
    const int inv = InvIdx("prayer_revive");
    ASSERT_GE(inv, 0);
    CharEquipment& e = hero->equipment;
    for (auto& s : e.consumable) s.Clear();
    for (auto& s : e.incantation) s.Clear();
    e.incantation[0].SetFromInventory(inv, hero);
    e.selectedUseRow = CharEquipment::SELECTED_USE_INCANTATION;
    e.selIncantation = 0;
    const auto chanting = [&] { return hero->anim.animName == "chant" || hero->anim.animName == "fchant"; };
    bool chanted = false;
    InputState::keyboard.SetKey(Keys::F, true);
    for (int i = 0; i < 30; i++) Frames(1), chanted = chanted || chanting();
    InputState::Reset();
    Frames(30);
    EXPECT_FALSE(chanted) << "with nobody to raise the prayer is not begun";

    // A partner joins on the second pad, and falls a little way off.
    Player& partner = PlayerMgr::player[1];
    auto save = std::make_shared<PlayerSave>();
    P().ToSave(*save, &hero->equipment);
    CharSaveChar slot;
    slot.exists = true;
    slot.p = save;
    GameStateManager::coopPlayerIdx = 1;
    partner.Activate(1);
    ASSERT_TRUE(NewGameManager::AddCoopCharacter(&partner, slot));
    Character* pc = partner.GetCharacter();
    ASSERT_NE(pc, nullptr);
    for (int i = 0; i < 60 * 5 && pc->anim.animName != "idle"; i++) Frames(1);
    pc->loc = hero->loc + Vector2{250, 0};
    pc->hp = 0;   // as a felling blow leaves him
    pc->anim.SetAnimation("die");
    pc->dyingFrame = 1;
    Frames(30);
    ASSERT_GT(pc->dyingFrame, 1);

    InputState::keyboard.SetKey(Keys::F, true);
    Frames(6);
    InputState::Reset();
    bool raised = false;
    for (int i = 0; i < 60 * 3 && !raised; i++) {
        Frames(1);
        chanted = chanted || chanting();
        raised = pc->hp > 0 && pc->dyingFrame == 0;
    }
    EXPECT_TRUE(chanted);
    EXPECT_TRUE(raised) << "the partner is raised";
    EXPECT_NEAR(pc->loc.X, hero->loc.X, 1) << "at the hero's side";
    EXPECT_EQ(pc->anim.animName, "rescuedgetup");

    // He goes home again, as the co-op bell would send him.
    pc->exists = false;
    partner.Deactivate();
    partner.Reset();   // his fall left a lost-orul mark that later games must not see
    GameStateManager::coopPlayerIdx = -1;
    ScrollManager::SetCoopTargs();
    WaitForStorage();   // rising, he saved his character: let that finish here
}

// From the harbour tunnel the hero climbs down the undercroft ladder, jumps
// off east onto the library's floor and walks up to the first chest.
TEST_F(UndercroftLibrary, AHeroClimbsDownFromTheTunnelAndJumpsOffIntoTheLibrary) {
    PutHero(7965, 14720);   // the tunnel's floor just east of the ladder's head
    InputState::keyboard.SetKey(Keys::S, true);
    for (int i = 0; i < 60 * 30 && hero->loc.Y < FLOOR - 40; i++) Frames(1);
    ASSERT_GE(hero->loc.Y, FLOOR - 40) << "he climbed down to the library";
    InputState::keyboard.SetKey(Keys::S, false);
    // He jumps off the ladder to the east, as the gallery's climbers do.
    InputState::keyboard.SetKey(Keys::D, true);
    InputState::keyboard.SetKey(Keys::Space, true);
    Frames(4);
    InputState::keyboard.SetKey(Keys::Space, false);
    bool entered = false, offered = false;
    for (int i = 0; i < 60 * 10 && !offered; i++) {
        InputState::keyboard.SetKey(Keys::D, hero->loc.X < ELEMENTAL_X - 100);
        Frames(1);
        entered = entered || (hero->state == Character::STATE_GROUND && std::fabs(hero->loc.Y - FLOOR) < 1);
        offered = P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active;
    }
    InputState::Reset();
    EXPECT_TRUE(entered) << "he stands on the library's floor";
    EXPECT_TRUE(offered) << "the elemental shelf's chest offers to open";
}

}  // namespace
