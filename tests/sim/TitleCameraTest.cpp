// The title and the play camera in the sample world, through the whole game
// loop on the null backend: the title shows its hero again after End game and
// after the ending, in view of the title camera and without the weather of
// the last place played; and an idle hero keeps within the band the camera
// holds it in, in the hall, in the wood and after Continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Catalogs.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/KeyFrame.h"
#include "content/LootCatalog.h"
#include "gfx/ScrollManager.h"
#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include "shell/Credits.h"
#include "support/ScenarioFixture.h"
#include "world/game/CamMgr.h"
#include "world/game/LogoRender.h"
#include "world/game/TitleScene.h"
#include "world/map/AldreneMgr.h"
#include "world/player/PlayerMgr.h"

namespace {

using GSM = GameStateManager;

class TitleCamera : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }

    static Player& P() { return PlayerMgr::player[0]; }

    // Frames until the title shows, at most `most`.
    static void FramesToTitle(int most) {
        for (int i = 0; i < most && GSM::gameState != GSM::GAME_STATE_MENU_INTRO; i++) Frames(1);
        ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    }

    // The title hero: at its spot on the beach, in the title's kit, and in
    // view at every point of the title camera's turn.
    static void ExpectTheTitleHero() {
        Character* c = P().GetCharacter();
        ASSERT_NE(c, nullptr) << "the title has a hero";
        ASSERT_TRUE(c->exists);
        EXPECT_EQ(c->loc, (Vector2{TitleScene::HERO_LOC.X, 14816})) << "on the beach's ground below its spot";
        const LootCatalog* loot = Catalogs::lootCatalog;
        EXPECT_EQ(c->equipment.armor.catalogIdx, loot->GetLootIdx(LootCatalog::CATEGORY_ARMOR, "knight_armor"));
        EXPECT_EQ(c->equipment.helm.catalogIdx, -1);
        EXPECT_EQ(c->equipment.loadout[0][CharEquipment::LOADOUT_SHIELD].catalogIdx,
                  loot->GetLootIdx(LootCatalog::CATEGORY_SHIELD, "shield_tower"));
        EXPECT_EQ(c->draw.specialCosmeticMode, 0);
        EXPECT_EQ(c->grabbedBy, -1);
        const Vector2 view = ScrollManager::screenSize;
        for (float t = 0; t < 63; t += 7) {
            LogoRender::frame = t;
            Frames(1);
            const Vector2 at = ScrollManager::GetScreenLoc(c->loc, ScrollManager::PLAY_DEPTH);
            EXPECT_GT(at.X, 0.1f * view.X) << "title clock " << t;
            EXPECT_LT(at.X, 0.9f * view.X) << "title clock " << t;
            EXPECT_GT(at.Y, 0.f) << "title clock " << t;
            EXPECT_LT(at.Y, view.Y) << "title clock " << t;
        }
    }
};

// End game from the snowy beach: the title shows its hero again, and no snow.
TEST_F(TitleCamera, EndGameGivesTheTitleItsHeroAndNoWeather) {
    StandHero({900, 14816}, Character::FACE_RIGHT);
    Frames(60);
    const DotsMgr& dots = P().camMgr.dotsMgr;
    ASSERT_GT(dots.snowAlpha, 0) << "snow falls on the beach";
    GSM::quitGameFrame = 1;   // End game, then Yes
    ASSERT_NO_FATAL_FAILURE(FramesToTitle(120));
    ExpectTheTitleHero();
    EXPECT_EQ(dots.snowAlpha + dots.dotsAlpha + dots.rainAlpha + dots.leavesAlpha, 0) << "no weather on the title";
}

// The nameless ending's credits end on the title: its hero is back (not the
// nameless one held by the keeper), and the white the credits fade into
// clears from the title in a second.
TEST_F(TitleCamera, TheCreditsEndOnTheTitleWithItsHero) {
    Player& p = P();
    p.InitEndGame(false);
    KeyFrame k;
    ASSERT_TRUE(k.SetScript(0, "forcenameless"));
    hero->script.DoScript(k, *hero);
    ASSERT_EQ(hero->draw.specialCosmeticMode, 4);
    GSM::endGameMusicFrame = 59.95f;
    for (int i = 0; i < 30 && GSM::gameState != GSM::GAME_STATE_CREDITS; i++) Frames(1);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    Credits::maxScroll = 0;
    Credits::outFrame = 5.9f;
    ASSERT_NO_FATAL_FAILURE(FramesToTitle(30));
    EXPECT_GT(p.menuMgr.WhiteOutAlpha(), 0.9f) << "the title starts from the credits' white";
    Frames(61);
    EXPECT_EQ(p.menuMgr.WhiteOutAlpha(), 0) << "and is clear of it after a second";
    EXPECT_EQ(p.menuMgr.transMode, MenuMgr::TRANS_NONE);
    ExpectTheTitleHero();
}

// An idle hero stays in the band the camera holds it in. Out of the
// Aldrenes the view runs 200 px ahead of the hero (its look-ahead). In a full
// Aldrene the view keeps within 400 px of the statue, so a hero near its
// side stands off the centre, but never beyond 400 px and never near the
// screen's edge; at a wayside shrine the view holds the statue's x. The view
// sits 100 px above the hero's feet throughout. Nothing hostile is left near
// the hero: a bite shakes the view and a passing fight shoves him, which is
// not what is measured here.
TEST_F(TitleCamera, AnIdleHeroStaysInTheCameraBand) {
    Player& p = P();
    auto expectInBand = [&](const char* where) {
        for (Character& c : CharMgr::character)
            if (c.exists && &c != hero) c.exists = false;
        const Vector2 stood = hero->loc;
        Frames(60 * 5);
        ASSERT_NEAR(hero->loc.X, stood.X, 32) << where << ": the hero stays where he was put";
        ASSERT_NEAR(hero->loc.Y, stood.Y, 4) << where << ": on the floor";
        const Aldrene* a = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*hero));
        float expectX = hero->loc.X + 200 * hero->FaceSign();
        if (a != nullptr && a->shrine) expectX = a->loc.X;
        else if (a != nullptr) expectX = std::clamp(expectX, a->loc.X - 400, a->loc.X + 400);
        SCOPED_TRACE(std::string(where) + (a == nullptr ? "" : a->shrine ? " (at a wayside shrine)" : " (in an Aldrene)"));
        const Vector2 view = p.camMgr.scroll;
        EXPECT_NEAR(view.X, expectX, 2) << "hero at " << hero->loc.X;
        EXPECT_LE(std::fabs(hero->loc.X - view.X), 401.f);
        EXPECT_NEAR(hero->loc.Y - view.Y, 100, 2);
        const Vector2 at = ScrollManager::GetScreenLoc(hero->loc, ScrollManager::PLAY_DEPTH);
        EXPECT_GT(at.X, 0.15f * ScrollManager::screenSize.X);
        EXPECT_LT(at.X, 0.85f * ScrollManager::screenSize.X);
    };
    struct Spot {
        const char* where;
        Vector2 at;
        int face;
    };
    const Spot spots[] = {
        {"hall, where a new game starts", {3377, 4900}, Character::FACE_RIGHT},
        {"hall, east end of its Aldrene", {4100, 4900}, Character::FACE_RIGHT},
        {"hall, west end of its Aldrene", {2650, 4900}, Character::FACE_LEFT},
        {"beach by the wayside shrine", {2560, 14600}, Character::FACE_RIGHT},
        {"wood", {3400, 14700}, Character::FACE_RIGHT},
        {"wood, facing back", {3400, 14700}, Character::FACE_LEFT},
    };
    for (const Spot& s : spots) {
        // On the floor below the spot.
        StandHero({s.at.X, CharCols::GetGround(s.at)}, s.face);
        expectInBand(s.where);
    }

    // End game, then Continue: the hero rises at its respawn point on the
    // beach, inside the shore's Aldrene.
    WaitForStorage();
    GSM::quitGameFrame = 1;
    ASSERT_NO_FATAL_FAILURE(FramesToTitle(120));
    WaitForStorage();
    ASSERT_TRUE(NewGameManager::LoadGame(&p, p.dataIdx));
    hero = p.GetCharacter();
    ASSERT_NE(hero, nullptr);
    expectInBand("beach after Continue");
}

}  // namespace
