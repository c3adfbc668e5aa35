// A visit to the hall of the sample world through the whole game loop on the
// null backend, with the keyboard alone: the hall's chest opened with the use
// key, its gifts taken, the merchant talked to, a spell sold and a potion
// bought with the gold, and the talk left; the merchant's price shown in red
// to a hero whose gold falls short of it; and, with a partner, the talk's
// portraits of the hero and the merchant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <memory>

#include "world/character/CharMgr.h"
#include "content/DialogMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/NPCDialogCatalog.h"
#include "menu/Storefront.h"
#include "platform/Input.h"
#include "gfx/ScrollManager.h"
#include "platform/NullVideo.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "shell/NewGameManager.h"
#include "world/player/SaveSlotFile.h"
#include "support/ScenarioFixture.h"
#include "shell/StorageJobMgr.h"

namespace {

using GSM = GameStateManager;

class SampleVisit : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
    }
    static Player& P() { return PlayerMgr::player[0]; }
    // A key held for a few frames, then let go and the game left to answer.
    static void Tap(Keys k, int after = 20) {
        InputState::keyboard.SetKey(k, true);
        Frames(6);
        InputState::keyboard.SetKey(k, false);
        Frames(after);
    }
    static int Count(const std::string& name) {
        int n = 0;
        for (const auto& s : P().playerInv.inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }

    // Walks up to the hall's merchant until his prompt shows, talks (C) and
    // turns the pages until his question stands.
    void TalkToTheMerchant() {
        Player& p = P();
        Aldrene* hall = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*hero));
        ASSERT_NE(hall, nullptr);
        int stall = -1;
        for (int s = 0; s < Aldrene::BASE_CHARS; s++)
            if (hall->merchant[size_t(s)] == Aldrene::MERCHANT_MERCHANT) stall = s;
        ASSERT_GE(stall, 0);
        const Prompt& buy = p.prompts.prompt[PlayerPrompts::PROMPT_ALDRENE_BUY];
        for (int i = 0; i < 20 && !(buy.active && buy.msgIdx == stall); i++) {
            const Character* merchant = CharMgr::Get(hall->aldreneChar[size_t(stall)].charIdx);
            ASSERT_NE(merchant, nullptr);
            Tap(hero->loc.X > merchant->loc.X ? Keys::A : Keys::D, 10);
        }
        ASSERT_TRUE(buy.active && buy.msgIdx == stall);
        Tap(Keys::C, 30);
        ASSERT_TRUE(p.dialog.active);
        for (int i = 0; i < 6 && !p.dialogMenu.active; i++) Tap(Keys::Space, 30);
        ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    }
    // The glyphs one frame draws in the price box's "too dear" red.
    static int RedGlyphs() {
        NullVideo* video = h->video;
        video->record.clear();
        video->recording = true;
        Frames(1);
        video->recording = false;
        int n = 0;
        for (const auto& d : video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites) continue;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                const auto& v = d.vertices[q];
                n += v.r > 0 && std::fabs(v.g - 0.25f * v.r) < 0.01f && std::fabs(v.b - 0.25f * v.r) < 0.01f;
            }
        }
        return n;
    }
};

// A new hero has no gold: the merchant's wares show their price in red, and
// in white once the gold covers it.
TEST_F(SampleVisit, TheMerchantsPriceIsRedWhileTheGoldFallsShort) {
    Player& p = P();
    ASSERT_EQ(p.gold, 0);
    ASSERT_NO_FATAL_FAILURE(TalkToTheMerchant());
    Tap(Keys::Space, 40);   // "Show me your wares."
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_STORE);
    auto* store = p.dialogMenu.Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    ASSERT_EQ(store->storeMode, Storefront::STORE_MODE_BUY);
    ASSERT_EQ(store->selItem, 0);
    const int price = int(store->lootDef[0].value);
    ASSERT_GT(price, 0);
    EXPECT_EQ(RedGlyphs(), int(std::to_string(price).size())) << "each figure of the price in red";
    // Accepting with too little gold buys nothing.
    Tap(Keys::Space, 30);
    EXPECT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_STORE);
    p.gold = price;
    EXPECT_EQ(RedGlyphs(), 0) << "affordable: white";
    Tap(Keys::Escape, 40);
    Tap(Keys::Escape, 40);
}

// In shared-screen co-op a talk shows its two faces: the talking player's
// hero and the merchant are drawn again over the view, on that player's side
// of it, 60 px apart and 100 px above the middle; without a partner they are
// not.
TEST_F(SampleVisit, InCoopATalkShowsTheHeroAndTheMerchantAsPortraits) {
    Player& q = PlayerMgr::player[1];
    const int idx =
        CharMgr::AddCharacter("hero", hero->loc - Vector2{200, 0}, Character::FACE_RIGHT, 1, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    Character& partner = CharMgr::character[size_t(idx)];
    partner.SetPlayerIdx(1);
    partner.state = Character::STATE_GROUND;
    partner.hp = partner.stats.GetMaxHealth();
    q.active = true;
    q.charIdx = idx;
    GameStateManager::coopPlayerIdx = 1;
    Frames(10);
    ASSERT_NO_FATAL_FAILURE(TalkToTheMerchant());
    ASSERT_GE(P().dialog.npcIdx, 0);
    // The sprites one frame draws over the view around the two portraits'
    // feet: the main player's pair stands left of the middle.
    auto portraits = [&] {
        NullVideo* video = h->video;
        video->record.clear();
        video->recording = true;
        Frames(1);
        video->recording = false;
        const float s = PlayerDraw::Get(0).scale;
        const Vector2 view = ScrollManager::screenSize;
        const Vector2 pair{view.X / 2 - 280 * s, view.Y / 2 - 100 * s};
        std::pair<int, int> n{0, 0};
        for (const auto& d : video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites || d.target != 0) continue;
            for (size_t k = 0; k + 3 < d.vertices.size(); k += 4) {
                Vector2 c{};
                for (size_t v = k; v < k + 4; v++) c = c + Vector2{d.vertices[v].x, d.vertices[v].y} * 0.25f;
                if (c.Y < pair.Y - 150 * s || c.Y > pair.Y + 10 * s) continue;
                n.first += std::fabs(c.X - (pair.X - 30 * s)) < 20 * s;    // the hero, on the outer side
                n.second += std::fabs(c.X - (pair.X + 30 * s)) < 20 * s;   // the merchant
            }
        }
        return n;
    };
    const auto [heroParts, merchantParts] = portraits();
    EXPECT_GT(heroParts, 0) << "the hero's portrait";
    EXPECT_GT(merchantParts, 0) << "the merchant's portrait";
    GameStateManager::coopPlayerIdx = -1;
    EXPECT_EQ(portraits(), std::make_pair(0, 0)) << "alone, the talk shows no portraits";
    q.active = false;
    q.charIdx = -1;
    partner.exists = false;
    Tap(Keys::Escape, 40);
}

TEST_F(SampleVisit, ChestGiftsSoldAndAPotionBoughtFromTheMerchant) {
    Player& p = P();
    Aldrene* hall = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*hero));
    ASSERT_NE(hall, nullptr);
    Character* chest = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.flag == "hall_chest_opened") chest = &c;
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(p.gold, 0) << "a new character has no gold";

    // The chest opens from the west: the hero runs up to it and its prompt shows.
    RunTo(chest->loc.X - 200);
    ASSERT_TRUE(p.prompts.prompt[PlayerPrompts::PROMPT_OPEN].active);
    Tap(Keys::C, 90);
    EXPECT_EQ(chest->anim.animName, "opened");
    EXPECT_TRUE(p.HasFlag("hall_chest_opened"));
    ASSERT_TRUE(p.prompts.prompt[PlayerPrompts::PROMPT_PICK_UP].active) << "its gifts lie at hand";
    Tap(Keys::C, 30);
    ASSERT_EQ(Count("halberd"), 1);

    // The merchant: the hero steps up to him until his prompt shows over him.
    ASSERT_NO_FATAL_FAILURE(TalkToTheMerchant());
    EXPECT_EQ(hero->anim.animName, "talkidle");
    DialogMenuLevel* q = p.dialogMenu.Level(DialogMenuMgr::LEVEL_NPC_QUESTION);
    ASSERT_EQ(q->item.size(), 4u);

    // "I have things to sell.": the halberd among the weapons, sold for a tenth.
    Tap(Keys::Down);
    Tap(Keys::Space, 40);
    auto* store = p.dialogMenu.Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_STORE);
    ASSERT_EQ(store->storeMode, Storefront::STORE_MODE_SELL);
    auto halberdAt = [&] {
        for (size_t i = 0; i < store->lootDef.size(); i++)
            if (store->lootDef[i].name == "halberd") return int(i);
        return -1;
    };
    for (int i = 0; i < 8 && halberdAt() < 0; i++) Tap(Keys::Tab);
    ASSERT_GE(halberdAt(), 0);
    for (int i = 0; i < 8 && store->selItem != halberdAt(); i++) Tap(Keys::Right);
    ASSERT_EQ(store->selItem, halberdAt());
    Tap(Keys::Space, 30);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    Tap(Keys::Space, 40);
    EXPECT_EQ(p.gold, 90);
    EXPECT_EQ(Count("halberd"), 0);

    // Back to the question, "Show me your wares.": a potion for 80 of it.
    Tap(Keys::Escape, 40);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    ASSERT_EQ(q->selected, 0) << "the question opens on its first answer";
    Tap(Keys::Space, 40);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_STORE);
    ASSERT_EQ(store->storeMode, Storefront::STORE_MODE_BUY);
    ASSERT_EQ(store->lootDef[0].name, "potion");
    const int potions = Count("potion");
    Tap(Keys::Space, 30);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    Tap(Keys::Space, 40);   // one potion: the quantity step
    Tap(Keys::Space, 40);   // yes
    EXPECT_EQ(p.gold, 10);
    EXPECT_EQ(Count("potion"), potions + 1);

    // Out of the shop and farewell: the hero steps out of the talk.
    Tap(Keys::Escape, 40);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    Tap(Keys::Up);
    ASSERT_EQ(q->selected, 3);
    Tap(Keys::Space, 40);
    for (int i = 0; i < 4 && p.dialog.active; i++) Tap(Keys::Space, 10);
    EXPECT_FALSE(p.dialog.active);
    EXPECT_EQ(hero->anim.animName, "talkidleout");
}

}  // namespace
