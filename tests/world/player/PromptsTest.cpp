// Which context prompt shows over the world, in a hall with a shrine of the
// Three (its merchant and priest), a chest, a pickup and a wandering NPC.
#include <gtest/gtest.h>

#include "content/DialogMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/player/PlayerPrompts.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

using PP = PlayerPrompts;
constexpr int FLOOR = 30;

std::vector<std::string> Field() {
    std::vector<std::string> rows(40, std::string(120, '.'));
    for (int y = FLOOR; y < 40; y++) rows[y] = std::string(120, '#');
    return rows;
}

struct PromptWorld : ::testing::Test {
    std::unique_ptr<SimHarness> h;
    void SetUp() override {
        h = std::make_unique<SimHarness>(Field(), SimWorld::Feet(40, FLOOR));
        AldreneMgr::Reset();
        AldreneMgr::aldrenes[0].InitFromMarker(0, SimWorld::Feet(40, FLOOR) - Vector2(0, 8),
                                              "hasmerchant\nhaspriest\ncreed three");
        AldreneMgr::count = 1;
        AldreneMgr::Update(SimHarness::FRAME);
        for (Pickup& pk : MapMgr::pickupMgr.pickup) pk.exists = false;
        P().prompts.Reset();
        P().dialog.Reset();
    }
    void TearDown() override {
        for (Pickup& pk : MapMgr::pickupMgr.pickup) pk.exists = false;
        P().dialog.Reset();
        AldreneMgr::Reset();
    }
    Player& P() { return *PlayerMgr::Get(0); }
    Aldrene& A() { return AldreneMgr::aldrenes[0]; }
    // The one prompt that shows after a frame, or -1.
    int Shown() {
        P().prompts.Update(SimHarness::FRAME);
        int shown = -1;
        for (const Prompt& pr : P().prompts.prompt)
            if (pr.active) {
                EXPECT_EQ(shown, -1) << "one prompt at a time";
                shown = pr.prompt;
            }
        return shown;
    }
    const Prompt& Get(int which) { return P().prompts.prompt[size_t(which)]; }
};

// A resident of the shrine offers its service over its head; the statue the
// level-up; an NPC elsewhere its talk; a door, a pickup and a chest theirs,
// in that order of precedence.
TEST_F(PromptWorld, TheFirstThatAppliesIsShown) {
    Character& hero = h->Hero();
    int stall = -1;
    for (int s = 0; s < Aldrene::BASE_CHARS; s++)
        if (A().merchant[size_t(s)] == Aldrene::MERCHANT_MERCHANT) stall = s;
    ASSERT_GE(stall, 0);
    Character& merchant = *CharMgr::Get(A().aldreneChar[size_t(stall)].charIdx);
    hero.loc = merchant.loc - Vector2{60, 0};
    hero.face = Character::FACE_RIGHT;
    ASSERT_EQ(Shown(), PP::PROMPT_ALDRENE_BUY);
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).msgIdx, stall);
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).loc, merchant.loc - Vector2(0, 140));
    merchant.anim.animName = "sit";
    Shown();
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).loc, merchant.loc - Vector2(0, 100)) << "40 lower while it sits";
    hero.face = Character::FACE_LEFT;   // turned away: nothing
    EXPECT_EQ(Shown(), -1);

    // Away from the shrine: a talking NPC, then a pickup before a chest.
    hero.loc = SimWorld::Feet(90, FLOOR);
    hero.face = Character::FACE_RIGHT;
    Character& npc = *CharMgr::Get(h->Add("oldman", SimWorld::Feet(91, FLOOR)));
    npc.npcIdx = 1;
    ASSERT_EQ(Shown(), PP::PROMPT_ALDRENE_BUY);
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).msgIdx, PP::MSG_TALK);
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).loc, npc.loc - Vector2(0, 140));
    npc.anim.animName = "jest";
    Shown();
    EXPECT_EQ(Get(PP::PROMPT_ALDRENE_BUY).loc, npc.loc - Vector2(0, 190));
    P().npcStanding[1] = -1;   // it will not speak to him
    EXPECT_EQ(Shown(), -1);
    npc.exists = false;

    Character& chest = *CharMgr::Get(h->Add("chest", SimWorld::Feet(91, FLOOR), Character::FACE_RIGHT));
    chest.anim.animName = "chest";
    ASSERT_EQ(Shown(), PP::PROMPT_OPEN);
    EXPECT_EQ(Get(PP::PROMPT_OPEN).msgIdx, PP::MSG_OPEN_CHEST);
    EXPECT_EQ(Get(PP::PROMPT_OPEN).loc, chest.loc - Vector2(0, 100));
    const int pk = MapMgr::pickupMgr.Drop({"potion"}, hero.loc, "");
    ASSERT_GE(pk, 0);
    ASSERT_EQ(Shown(), PP::PROMPT_PICK_UP) << "a pickup at hand comes before the chest";
    EXPECT_EQ(Get(PP::PROMPT_PICK_UP).loc, MapMgr::pickupMgr.pickup[size_t(pk)].loc - Vector2(0, 60));
}

// Nothing is offered while the dialog box or the inventory is open, or while
// a centre message shows; each prompt fades at ten times the frame time.
TEST_F(PromptWorld, HiddenWhileTalkingReadingOrInTheInventoryAndFading) {
    Character& hero = h->Hero();
    hero.loc = SimWorld::Feet(90, FLOOR);
    hero.face = Character::FACE_RIGHT;
    Character& chest = *CharMgr::Get(h->Add("chest", SimWorld::Feet(91, FLOOR), Character::FACE_RIGHT));
    chest.anim.animName = "chest";
    ASSERT_EQ(Shown(), PP::PROMPT_OPEN);
    EXPECT_NEAR(Get(PP::PROMPT_OPEN).alpha, 10 * SimHarness::FRAME, 1e-5);
    for (int i = 0; i < 10; i++) Shown();
    EXPECT_FLOAT_EQ(Get(PP::PROMPT_OPEN).alpha, 1);

    P().dialog.active = true;
    EXPECT_EQ(Shown(), -1);
    EXPECT_NEAR(Get(PP::PROMPT_OPEN).alpha, 1 - 10 * SimHarness::FRAME, 1e-5);
    P().dialog.active = false;
    P().playerInv.active = true;
    EXPECT_EQ(Shown(), -1);
    P().playerInv.active = false;
    P().prompts.MakeMessage("Locked");
    EXPECT_EQ(Shown(), -1);
    P().prompts.messageFrame = 0;
    EXPECT_EQ(Shown(), PP::PROMPT_OPEN);
}

}  // namespace
