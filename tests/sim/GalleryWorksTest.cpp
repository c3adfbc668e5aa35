// The works, the lowest hall of the gallery, played through the whole game
// loop on the null backend with the keyboard (and a second pad for the
// partner): the draughts of the landing, the quick blink blocks over the pit,
// the hermit who brands the Rune of the Inverted by his fire, the obelisk that
// puts its bearer on the roof and the marks that let him down, a body
// crashing on its back, and the co-op bell rung by a partner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "world/character/CharMgr.h"
#include "world/combat/CharBuffs.h"
#include "content/MonsterDef.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "menu/DialogMenuMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "menu/CharSaveList.h"
#include "world/player/PlayerSave.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "world/game/GameStateManager.h"
#include "shell/NewGameManager.h"
#include "support/ScenarioFixture.h"

namespace {

constexpr float LANDING = 13696;   // the landing's floor (row 428)
constexpr float WALK = 13568;      // the raised walkway (row 424)
constexpr float ROOF = 13248;      // the obelisk chamber's roof (row 414)

class GalleryWorks : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
    }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
    }
    static Player& P() { return PlayerMgr::player[0]; }
    // Puts the hero standing at (x, y) with the camera on him, and lets the
    // world stream in around him.
    void PutHero(float x, float y) {
        hero->loc = Vector2{x, y};
        hero->traj = {};
        hero->platform = -1;
        hero->state = Character::STATE_GROUND;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        P().camMgr.SnapTo(*hero, 16);
        Frames(30);
    }
    // Particles of a type within a box around a point, in every pool.
    static int Near(int type, Vector2 at, float dx, float dy) {
        int n = 0;
        for (const ParticleList& l : ParticleManager::particleList)
            for (const Particle& p : l.particle)
                n += p.exists && p.type == type && std::fabs(p.loc.X - at.X) < dx && std::fabs(p.loc.Y - at.Y) < dy;
        return n;
    }
};

TEST_F(GalleryWorks, WalkingThroughTheLandingTheDraughtsStreakAndTurnAroundTheHero) {
    PutHero(7860, LANDING);
    int streaks = 0, eddies = 0;
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 90; i++) {
        Frames(1);
        streaks = std::max(streaks, Near(ParticleCatalog::AIR_WOOSH, hero->loc, 600, 400));
        eddies = std::max(eddies, Near(ParticleCatalog::ROTAT_AIR_WOOSH, hero->loc, 600, 400));
    }
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_GT(streaks, 0) << "the gust and the rising draught streak past him";
    EXPECT_GT(eddies, 0) << "the eddies turn over the ramp's foot";
    EXPECT_GT(hero->loc.X, 8200) << "wind is only seen: he walks on through it";
}

TEST_F(GalleryWorks, TheQuickBlinkBlocksTakeTurnsAndDropWhoeverStandsOnOneGoingOutIntoTheOoze) {
    // Two cells of each late quick phase, west to east.
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(MapMgr::map->At(140 + k, 424).col, Map::COL_BLINK_QUICK_3 + k / 2) << "column " << 140 + k;
    PutHero(8800, WALK);
    bool wasOn[4] = {}, wasOff[4] = {}, staggered = false;
    for (int i = 0; i < 60 * 8; i++) {
        Frames(1);
        int on = 0;
        for (int q = 0; q < 4; q++) {
            const bool lit = BlinkPlatMgr::quickBlinkPhase[size_t(2 + q)] != BlinkPlatMgr::BLINK_OFF;
            (lit ? wasOn : wasOff)[q] = true;
            on += lit;
        }
        staggered = staggered || (on > 0 && on < 4);
    }
    for (int q = 0; q < 4; q++) EXPECT_TRUE(wasOn[q] && wasOff[q]) << "phase " << 3 + q << " cycles";
    EXPECT_TRUE(staggered) << "the phases do not blink all at once";

    // Stepped onto the first block while it holds, he drops into the pit when it goes out.
    for (int i = 0; i < 60 * 6 && BlinkPlatMgr::quickBlinkPhase[2] == BlinkPlatMgr::BLINK_OFF; i++) Frames(1);
    PutHero(8990, WALK);
    bool fell = false;
    for (int i = 0; i < 60 * 8 && !fell; i++) {
        Frames(1);
        fell = hero->loc.Y > WALK + 40;
    }
    EXPECT_TRUE(fell);
    // Into the ooze at the pit's bottom: it poisons him and holds him back.
    for (int i = 0; i < 60 && hero->state != Character::STATE_GROUND; i++) Frames(1);
    Frames(30);
    EXPECT_TRUE(hero->buffs.Active(CharBuffs::CHAR_DEBUFF_POISON));
    const float x0 = hero->loc.X;
    InputState::keyboard.SetKey(Keys::D, true);
    Frames(30);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_LT(hero->loc.X - x0, 100) << "wading is slow";
}

TEST_F(GalleryWorks, ZenfernBrandsTheInvertedRuneByHisFireAndTheBrandBurns) {
    PutHero(9820, WALK);
    Character* zenfern = Kind("zenfern");
    ASSERT_NE(zenfern, nullptr);
    PutHero(zenfern->loc.X - 80, WALK);
    EXPECT_GT(Near(ParticleCatalog::FIRE, {10040, 13566}, 80, 200), 0) << "his brand fire burns";
    hero->face = Character::FACE_RIGHT;
    Tap(Keys::C, 10);
    ASSERT_TRUE(P().dialog.active);
    // Pages to the question, takes the first answer, pages to the end.
    for (int i = 0; i < 12 && !(P().dialogMenu.active && P().dialogMenu.curLev == DialogMenuMgr::LEVEL_NPC_QUESTION); i++)
        Tap(Keys::Space, 30);
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    Frames(30);
    Tap(Keys::Space, 40);
    bool branded = false;
    int burns = 0, flashes = 0;
    for (int i = 0; i < 60 * 8; i++) {
        if (P().dialog.active && !P().dialogMenu.active && i % 30 == 0) Tap(Keys::Space, 0);
        Frames(1);
        branded = branded || hero->anim.animName == "branded";
        if (hero->anim.animName == "branded") {
            burns = std::max(burns, Near(ParticleCatalog::CANDLE, hero->loc, 60, 150));
            flashes = std::max(flashes, Near(ParticleCatalog::FIRE, hero->loc, 200, 250));
        }
    }
    EXPECT_TRUE(P().runes[0]) << "he carries the Rune of the Inverted";
    EXPECT_TRUE(P().HasFlag("zenfern_branded"));
    EXPECT_TRUE(branded);
    EXPECT_GT(burns, 0) << "the brand smoulders on him";
    EXPECT_GE(flashes, 16) << "and flares as it strikes";
}

TEST_F(GalleryWorks, TheObeliskGlowsForTheRuneBearerPutsHimOnTheRoofAndItsMarksLetHimDown) {
    PutHero(10260, WALK);
    Character* obelisk = Kind("obelisk");
    ASSERT_NE(obelisk, nullptr);
    const Vector2 crown = obelisk->loc - Vector2{0, 100};
    Frames(60);
    EXPECT_EQ(Near(ParticleCatalog::OBELISK_GLOW, crown, 80, 150), 0) << "dark for one without the rune";

    ASSERT_GE(P().AddInvItem("rune_upside_down"), 0);
    Frames(60);
    ASSERT_TRUE(P().runes[0]);
    EXPECT_GT(Near(ParticleCatalog::OBELISK_GLOW, crown, 80, 150), 0) << "it glows for the bearer";

    // He walks up to it, faces it and touches it.
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 120 && hero->loc.X < obelisk->loc.X - 180; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(40);
    ASSERT_LT(std::fabs(hero->loc.X - obelisk->loc.X), 120);
    ASSERT_LT(hero->loc.X, obelisk->loc.X);
    Tap(Keys::C, 0);
    bool chanted = false, upside = false;
    for (int i = 0; i < 60 * 3 && !(upside && hero->state == Character::STATE_GROUND); i++) {
        Frames(1);
        chanted = chanted || hero->anim.animName == "chant";
        upside = upside || hero->buffs.GetUpsideDown();
    }
    EXPECT_TRUE(chanted);
    ASSERT_TRUE(hero->buffs.GetUpsideDown()) << "the obelisk turned him over";
    EXPECT_TRUE(GameStateManager::upsideDown);
    EXPECT_NEAR(hero->loc.Y, ROOF, 4) << "he stands on the roof";
    Frames(30);
    EXPECT_GT(Near(ParticleCatalog::OBELISK_GLOW, {10272, ROOF}, 120, 200), 0) << "the limit marks glow";

    // West along the roof to the marks: he falls back to the walkway.
    InputState::keyboard.SetKey(Keys::A, true);
    for (int i = 0; i < 60 * 4 && hero->buffs.GetUpsideDown(); i++) Frames(1);
    InputState::keyboard.SetKey(Keys::A, false);
    EXPECT_FALSE(hero->buffs.GetUpsideDown());
    EXPECT_LT(hero->loc.X, 10400);
    for (int i = 0; i < 60 * 3 && hero->state != Character::STATE_GROUND; i++) Frames(1);
    EXPECT_NEAR(hero->loc.Y, WALK, 4) << "back on his feet on the walkway";
    Frames(60);
    EXPECT_FALSE(GameStateManager::upsideDown);
    EXPECT_NE(obelisk->anim.animName, "fired") << "the obelisk settles once nobody walks the roofs";
}

// A body landing on its back crashes and slides in a spray of dust: after a
// throw it lands in "hitland", after a deadly fall in "hitlanddie".
TEST_F(GalleryWorks, AThrownHeroCrashesOnHisBackWhereHeLands) {
    PutHero(10900, WALK);
    // As a heavy blow leaves him: high in the air, falling, thrown east.
    hero->loc.Y -= 200;
    hero->state = Character::STATE_AIR;
    hero->anim.SetAnimation("jfall", true);
    hero->traj = {600, 0};
    bool landed = false;
    int crashes = 0;
    for (int i = 0; i < 90 && !(landed && crashes > 0); i++) {
        Frames(1);
        landed = landed || hero->anim.animName == "hitland";
        if (landed) crashes = std::max(crashes, Near(ParticleCatalog::BACK_SLIDE_CRASH, hero->loc, 600, 200));
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(crashes, 0);
}

TEST_F(GalleryWorks, ThroughTheDoorAChestHoldsABellThatAPartnerRingsToTakeLeave) {
    // The chamber's east door: he pushes it open and walks through.
    PutHero(11850, WALK);
    hero->face = Character::FACE_RIGHT;
    EXPECT_EQ(MapMgr::map->At(186, 422).col, Map::COL_FULL);
    Tap(Keys::C, 0);
    bool pushed = false;
    for (int i = 0; i < 60 * 4 && MapMgr::map->At(186, 422).col != Map::COL_NONE; i++) {
        Frames(1);
        pushed = pushed || hero->anim.animName == "door";
    }
    EXPECT_TRUE(pushed);
    ASSERT_EQ(MapMgr::map->At(186, 422).col, Map::COL_NONE) << "the door has opened";
    Frames(60);
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 120 && hero->loc.X < 12100; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(40);
    ASSERT_GT(hero->loc.X, 12000) << "through the doorway";

    // The hall's chest holds a bell, for the one who opens it.
    Character* chest = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.flag == "works_bell_chest_opened") chest = &c;
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(P().prompts.prompt[PlayerPrompts::PROMPT_OPEN].active);
    Tap(Keys::C, 90);
    EXPECT_EQ(chest->anim.animName, "opened");
    for (int i = 0; i < 3 && P().prompts.prompt[PlayerPrompts::PROMPT_PICK_UP].active; i++) Tap(Keys::C, 30);
    int bells = 0;
    for (const auto& s : P().playerInv.inventory) bells += s && s->name == "coop_bell";
    EXPECT_EQ(bells, 1) << "the chest gave its bell";

    // A partner joins on the second pad, with a bell of his own.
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
    for (int i = 0; i < 60 * 5 && pc->anim.animName != "idle"; i++) Frames(1);   // he rises from his prayer
    int inv = -1;
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++)
        if (partner.playerInv.inventory[size_t(i)] && partner.playerInv.inventory[size_t(i)]->name == "coop_bell") inv = i;
    ASSERT_GE(inv, 0);
    // He wears it in his first quick slot and rings it with his item button.
    for (auto& s : pc->equipment.consumable) s.Clear();
    pc->equipment.consumable[0].SetFromInventory(inv, pc);
    pc->equipment.selConsumable = 0;
    auto press = [](auto set, int frames) {
        GamePadState pad;
        pad.IsConnected = true;
        set(pad);
        InputState::pads[1] = pad;
        Frames(6);
        pad = GamePadState{};
        pad.IsConnected = true;
        InputState::pads[1] = pad;
        Frames(frames);
    };
    press([](GamePadState& p) { p.Buttons.RightShoulder = ButtonState::Pressed; }, 40);
    ASSERT_TRUE(partner.dialogMenu.active) << "the bell asks first";
    press([](GamePadState& p) { p.Buttons.A = ButtonState::Pressed; }, 0);
    bool rang = false;
    for (int i = 0; i < 60 * 5 && GameStateManager::coopPlayerIdx >= 0; i++) {
        Frames(1);
        rang = rang || pc->anim.animName == "bell";
    }
    EXPECT_TRUE(rang);
    EXPECT_EQ(GameStateManager::coopPlayerIdx, -1) << "the partner has gone home";
    EXPECT_FALSE(pc->exists);
    EXPECT_TRUE(hero->exists);
}

// Last of the file: the fallen hero's rescue outlives the next new game in
// this process (a new game does not call off a rescue under way).
TEST_F(GalleryWorks, ADeadlyFallDownALadderShaftEndsInACrashOnTheBack) {
    // Let go high on the fortress shaft's ladder (the gallery's halls each
    // cross their ladder on a step, which would catch him).
    PutHero(6432, 9600);
    hero->state = Character::STATE_AIR;
    hero->anim.SetAnimation("fly", true);
    bool died = false;
    int crashes = 0;
    for (int i = 0; i < 60 * 8 && !(died && crashes > 0); i++) {
        Frames(1);
        died = died || hero->anim.animName == "hitlanddie";
        if (died) crashes = std::max(crashes, Near(ParticleCatalog::BACK_BACK_SLIDE_CRASH, hero->loc, 600, 200));
    }
    EXPECT_TRUE(died) << "the fall killed him";
    EXPECT_GT(crashes, 0);
}

}   // namespace
