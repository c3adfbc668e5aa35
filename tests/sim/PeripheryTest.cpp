// The ending, the credits and the debug menu in the sample world, played
// through the whole game loop on the null backend: the hero walks into the
// abyss west of the beach, falls past the ending depth into the water, and
// the credits roll into the title; the developer menu answers the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/KeyFrame.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "core/GameConsole.h"
#include "world/map/PickupMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "menu/PlayerDebug.h"
#include "menu/DialogMenuMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "onlineclient/OnlineAPI.h"
#include "onlineclient/LocalStoreClient.h"
#include "world/online/Achievements.h"
#include "world/player/LevelMgr.h"
#include "core/DebugMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/EndGameMgr.h"
#include "world/player/PlayerMgr.h"
#include "shell/Credits.h"
#include "world/game/TitleScene.h"
#include "shell/NewGameManager.h"
#include "world/player/SaveSlotFile.h"
#include "support/ScenarioFixture.h"
#include "shell/StorageJobMgr.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;

class Periphery : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
    }
    void TearDown() override {
        Settings::debug = Settings::DEBUG_OFF;
        DebugMgr::Reset();
        PlayerDebug::Reset();
        InputState::Reset();
    }
    // The pad's debug gesture: left trigger and left-stick press held, the
    // right stick flicked one way (or clicked).
    void Gesture(Vector2 flick, bool click = false) {
        GamePadState& g = InputState::pads[PlayerMgr::player[0].gamepadIdx];
        g.IsConnected = true;
        g.Triggers.Left = 1;
        g.Buttons.LeftStick = ButtonState::Pressed;
        g.ThumbSticks.Right = flick;
        g.Buttons.RightStick = click ? ButtonState::Pressed : ButtonState::Released;
        Frames(2);
        g.ThumbSticks.Right = {};
        g.Buttons.RightStick = ButtonState::Released;
        Frames(2);
    }

};

TEST_F(Periphery, WalkingWestOffTheBeachFallsIntoTheEndingAndTheCredits) {
    Player& p = PlayerMgr::player[0];
    p.playthroughNumber = 2;
    hero->loc = Vector2{900, 14800};
    hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
    p.camMgr.SnapTo(*hero, 16);
    InputState::keyboard.SetKey(Keys::A, true);
    float maxAt48800 = 0;
    bool started = false;
    for (int i = 0; i < 60 * 90 && hero->loc.Y < 52100; i++) {
        Frames(1);
        if (hero->loc.Y > 14900) InputState::keyboard.SetKey(Keys::A, false);
        if (hero->loc.Y > 47500) started = started || GSM::endGameMusicFrame > 0;
        if (hero->loc.Y > 48700 && hero->loc.Y < 48900) maxAt48800 = std::max(maxAt48800, hero->traj.Y);
    }
    ASSERT_GT(hero->loc.Y, 52100) << "the hero reaches the water at the bottom of the abyss";
    EXPECT_TRUE(started) << "the ending clock runs from 47500 down";
    EXPECT_LE(maxAt48800, Player::EndFallSpeedCap(48700) + 1);
    EXPECT_EQ(hero->anim.animName, "endrescued");
    // The splash into the water throws its 40 bubbles down into it (200 to
    // 800 px a second), seen on the frame they appear, after one update.
    std::vector<float> bubbleSpeeds;
    for (int i = 0; i < 60 * 3; i++) {
        Frames(1);
        if (!bubbleSpeeds.empty()) continue;
        for (int list : {ParticleManager::FORE_ADD, ParticleManager::BACK_ADD})
            for (const Particle& q : ParticleManager::particleList[size_t(list)].particle)
                if (q.exists && q.type == ParticleCatalog::END_WATER_SPLASH_BIT) bubbleSpeeds.push_back(q.traj.Y);
    }
    ASSERT_EQ(bubbleSpeeds.size(), 40u);
    for (float vy : bubbleSpeeds) {
        EXPECT_GE(vy, 200 - 1000.f / 60 - 0.01f) << "bubbles start downward";
        EXPECT_LE(vy, 800);
    }
    EXPECT_LE(hero->loc.Y, 52250) << "the depth stops at 52250";
    EXPECT_EQ(hero->anim.animName, "endsurf");
    EXPECT_FALSE(p.playerInv.active);

    // The ending's clock runs out: the credits, then the title.
    GSM::endGameMusicFrame = 59.9f;
    Frames(20);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_EQ(p.playthroughNumber, 3);
    EXPECT_EQ(p.respawnLoc.X, 900);
    Credits::outFrame = 5.9f;
    Credits::maxScroll = 0;
    Frames(10);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    EXPECT_EQ(hero->loc.X, TitleScene::HERO_LOC.X) << "the title shows its own hero again";
    EXPECT_EQ(GSM::endGameMusicFrame, 0);
}

// The keyframe command that makes the hero the nameless one starts the
// ending's flight and dresses it in the nameless armour.
// Down on the beach, by the sea, both wave loops start within a second.
TEST_F(Periphery, TheSurfIsHeardOnTheBeach) {
    for (Spre& s : Sound::spres) s.wait = 0;
    StandHero({1200, 14816});
    bool small = false, second = false;
    for (int i = 0; i < 60 && !(small && second); i++) {
        Frames(1);
        small = small || Sound::spres[Sound::SPRE_SMALL_WAVES].wait > 0;
        second = second || Sound::spres[Sound::SPRE_SMALL_WAVES_2].wait > 0;
    }
    EXPECT_TRUE(small);
    EXPECT_TRUE(second);
}

TEST_F(Periphery, TheNamelessCommandStartsTheFlightInTheNamelessArmour) {
    Player& p = PlayerMgr::player[0];
    KeyFrame k;
    ASSERT_TRUE(k.SetScript(0, "forcenameless"));
    hero->script.DoScript(k, *hero);
    EXPECT_GT(p.namelessEndFrame, 0);
    EXPECT_TRUE(EndGameMgr::inited);
    const LootCatalog* loot = Catalogs::lootCatalog;
    EXPECT_EQ(hero->equipment.armor.catalogIdx, loot->GetLootIdx(2, "nameless_armor"));
    EXPECT_EQ(hero->equipment.gloves.catalogIdx, loot->GetLootIdx(2, "nameless_gloves"));
    EXPECT_EQ(hero->equipment.boots.catalogIdx, loot->GetLootIdx(2, "nameless_boots"));
    EXPECT_TRUE(p.playerInv.HasInvItem("nameless_helm"));
    p.namelessEndFrame = 0;
}

TEST_F(Periphery, TheNamelessEndingRunsTheCreditsAndLetsTheHeroGo) {
    Player& p = PlayerMgr::player[0];
    p.playthroughNumber = 7;
    const int holderIdx = CharMgr::AddCharacter("soldier", hero->loc, 0, -1, 1);
    Character* holder = CharMgr::Get(holderIdx);
    ASSERT_NE(holder, nullptr);
    holder->grabbing = hero->ID;
    hero->grabbedBy = holder->ID;
    p.InitEndGame(false);
    p.InitNamelessEndGame();
    ASSERT_TRUE(EndGameMgr::inited);
    EXPECT_EQ(EndGameMgr::escapeVec.front().X, 67702.84f);
    EXPECT_EQ(EndGameMgr::escapeVec.back().Y, 14802.67f);
    Frames(30);
    EXPECT_GT(p.namelessEndFrame, 1.f);
    EXPECT_EQ(p.camMgr.namelessEndNode, 0) << "100 px a second along the first leg";
    GSM::endGameMusicFrame = 59.95f;
    Frames(10);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_EQ(p.namelessEndFrame, 0);
    EXPECT_EQ(hero->grabbedBy, -1);
    EXPECT_EQ(holder->grabbing, -1);
    EXPECT_EQ(p.playthroughNumber, 7) << "a seventh playthrough stays the seventh";
    Credits::outFrame = 7;
    Frames(2);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
}

// The other ending from the keyboard: on the beach the keeper of the edge is
// answered "I will wear the helm"; it takes the hero's helm, the hero rises as
// the nameless one, the camera flies and the credits follow with their
// achievement.
TEST_F(Periphery, AnsweringTheKeeperTakeHelmPlaysTheNamelessEndingToTheCredits) {
    namespace fs = std::filesystem;
    const fs::path store = h->dir / "takehelm-online.db";
    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
    OnlineAPI::SetClient(std::make_unique<LocalStoreClient>(store.string(), 9, "P9"));
    ASSERT_TRUE(OnlineAPI::Init());
    OnlineServiceMgr::onlineInited = true;
    Achievements::ResetAchievements();

    Player& p = PlayerMgr::player[0];
    hero->loc = Vector2{634, 14816};   // east of the keeper, who faces him
    hero->face = Character::FACE_LEFT;
    hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
    p.camMgr.SnapTo(*hero, 16);
    Frames(120);   // the keeper streams in beside the view; the hero has risen from his prayer
    Character* keeper = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.GetDef() && c.GetDef()->name == "dark_gatekeeper") keeper = &c;
    ASSERT_NE(keeper, nullptr) << "the keeper stands on the beach";
    auto tap = [&](Keys k) {
        InputState::keyboard.SetKey(k, true);
        Frames(3);
        InputState::keyboard.SetKey(k, false);
        Frames(12);
    };
    tap(Keys::C);   // talk
    ASSERT_TRUE(p.dialog.active);
    // The greeting's pages, then the question; its first answer takes the helm.
    for (int i = 0; i < 12 && !(p.dialogMenu.active && p.dialogMenu.curLev == DialogMenuMgr::LEVEL_NPC_QUESTION); i++)
        tap(Keys::Space);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
    Frames(20);
    tap(Keys::Space);
    for (int i = 0; i < 12 && hero->anim.animName != "takehead"; i++) tap(Keys::Space);
    ASSERT_EQ(hero->anim.animName, "takehead");
    EXPECT_EQ(hero->grabbedBy, keeper->ID);
    EXPECT_EQ(keeper->grabbing, hero->ID);
    EXPECT_GT(GSM::endGameMusicFrame, 0) << "the ending's music clock runs";
    for (int i = 0; i < 60 * 8 && p.namelessEndFrame <= 0; i++) Frames(1);
    ASSERT_GT(p.namelessEndFrame, 0) << "the taking runs \"forcenameless\"";
    EXPECT_EQ(hero->equipment.armor.catalogIdx, Catalogs::lootCatalog->GetLootIdx(2, "nameless_armor"));
    Frames(60);
    EXPECT_EQ(hero->grabbedBy, keeper->ID) << "held through the flight";
    EXPECT_EQ(p.camMgr.namelessEndNode, 0);
    // The rest of the minute of music: the credits and the achievement.
    GSM::endGameMusicFrame = 59.5f;
    for (int i = 0; i < 60 && GSM::gameState != GSM::GAME_STATE_CREDITS; i++) Frames(1);
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_TRUE(Achievements::GetHasAchievement(Achievements::ACHIEVEMENT_DOMINION));
    EXPECT_EQ(hero->grabbedBy, -1);
    EXPECT_EQ(keeper->grabbing, -1);
    Credits::outFrame = 7;
    Frames(2);
    OnlineServiceMgr::Reset();
    OnlineAPI::Reset();
}

// What the credits' start does to the player for the next playthrough.
TEST_F(Periphery, TheCreditsSetUpTheNextPlaythrough) {
    Player& p = PlayerMgr::player[0];
    p.flags = {"warden", "met_priest"};
    p.AddInvItem("key_hall");
    const LootCatalog* loot = Catalogs::lootCatalog;
    ASSERT_NE(loot, nullptr);
    std::string ring2, ringOther;
    for (const LootDef& d : loot->category[3].loot) {
        if (d.type == 2 && ring2.empty()) ring2 = d.name;
        if (d.type != 2 && ringOther.empty()) ringOther = d.name;
    }
    ASSERT_FALSE(ring2.empty()) << "the sample catalog has runes";
    p.AddInvItem(ring2);
    if (!ringOther.empty()) p.AddInvItem(ringOther);
    ASSERT_TRUE(std::any_of(p.runes.begin(), p.runes.end(), [](bool r) { return r; })) << "holding " << ring2;
    Credits::Init();
    EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_CREDITS);
    EXPECT_EQ(p.respawnLoc.X, 900);
    EXPECT_EQ(p.respawnLoc.Y, CharCols::GetGround({900, 14800})) << "on the beach's ground";
    EXPECT_EQ(p.respawnLoc.Y, 14816);
    // The runes left behind no longer count.
    EXPECT_FALSE(std::any_of(p.runes.begin(), p.runes.end(), [](bool r) { return r; }));
    EXPECT_TRUE(p.HasFlag("chose_creed"));
    EXPECT_FALSE(p.HasFlag("warden"));
    EXPECT_FALSE(p.playerInv.HasInvItem("key_hall"));
    EXPECT_FALSE(p.playerInv.HasInvItem(ring2)) << ring2;
    if (!ringOther.empty()) { EXPECT_TRUE(p.playerInv.HasInvItem(ringOther)) << ringOther; }
    Credits::outFrame = 7;
    Frames(2);
}

TEST_F(Periphery, TheDebugMenuOpensOnlyWithTheSettingAndFiresItsEntries) {
    Player& p = PlayerMgr::player[0];
    PlayerDebug& menu = PlayerDebug::Get(0);
    Settings::debug = Settings::DEBUG_OFF;
    for (Vector2 flick : {Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}}) Gesture(flick);
    EXPECT_FALSE(menu.active);
    EXPECT_EQ(menu.alpha, 0);

    Settings::debug = Settings::DEBUG_ON;
    Gesture({0, -1});   // down opens the menu
    ASSERT_TRUE(menu.active);
    ASSERT_EQ(menu.category[PlayerDebug::CATEGORY_SPAWNEMY]->item.size(), 99u);
    EXPECT_EQ(menu.category[PlayerDebug::CATEGORY_PERFORMANCE]->item.size(), 11u);
    EXPECT_EQ(menu.category[PlayerDebug::CATEGORY_PLAYEROPTIONS]->item.size(), 37u);
    // The seven loot columns list their category's keys in catalog order.
    const int cats[] = {2, 0, 1, 5, 4, 3, 7};
    for (int i = 0; i < 7; i++) {
        const auto& items = menu.category[PlayerDebug::CATEGORY_LOOT_ARMOR + i]->item;
        const auto& defs = Catalogs::lootCatalog->category[cats[i]].loot;
        ASSERT_EQ(items.size(), defs.size()) << i;
        for (size_t k = 0; k < defs.size(); k++) EXPECT_EQ(items[k], defs[k].name);
    }

    // "give orul" at level 1 queues the next level's cost.
    p.stats.level = 1;
    auto& stuff = *menu.category[PlayerDebug::CATEGORY_PLAYEROPTIONS];
    stuff.selItem = PlayerStuff::GIVE_ORUL;
    p.orulAdd = {};
    Gesture({0, 0}, true);
    EXPECT_FALSE(menu.active) << "a click fires and closes";
    EXPECT_EQ(LevelMgr::GetLevelOrulDifference(1, 2), 500);
    int queued = 0;
    for (const auto& a : p.orulAdd) queued += a.count;
    EXPECT_EQ(queued, 500) << "500 queued at level 1";

    // A switch relabels itself; one punch has its own word.
    stuff.selItem = PlayerStuff::ONE_PUNCH;
    stuff.Fire(hero, &p);
    EXPECT_TRUE(DebugMgr::onePunch);
    EXPECT_EQ(stuff.item[PlayerStuff::ONE_PUNCH], "one punch: man");
    stuff.Fire(hero, &p);
    EXPECT_EQ(stuff.item[PlayerStuff::ONE_PUNCH], "one punch: off");
    stuff.selItem = PlayerStuff::GODMODE;
    stuff.Fire(hero, &p);
    EXPECT_EQ(stuff.item[PlayerStuff::GODMODE], "godmode: on");

    // A loot entry drops its item as a pickup above the hero.
    auto& weapons = *menu.category[PlayerDebug::CATEGORY_LOOT_WEAPONS];
    weapons.selItem = 0;
    int before = 0;
    for (const auto& pk : MapMgr::pickupMgr.pickup) before += pk.exists ? 1 : 0;
    weapons.Fire(hero, &p);
    int after = 0;
    for (const auto& pk : MapMgr::pickupMgr.pickup) after += pk.exists ? 1 : 0;
    EXPECT_EQ(after, before + 1);

    // The orul log opens beside the configuration with the date line; the end
    // warp, beyond the sample world, lands inside it.
    const std::string logPath = PlayerStuff::OrulLogPath();
    ASSERT_EQ(logPath.substr(0, Settings::ConfigPath().size() - std::string("config.ini").size()),
              Settings::ConfigPath().substr(0, Settings::ConfigPath().size() - std::string("config.ini").size()));
    std::filesystem::create_directories(std::filesystem::path(logPath).parent_path());
    std::filesystem::remove(logPath);
    stuff.selItem = PlayerStuff::ORUL_LOGGING;
    stuff.Fire(hero, &p);
    stuff.Fire(hero, &p);
    std::ifstream log(logPath);
    std::string line;
    ASSERT_TRUE(std::getline(log, line)) << logPath;
    EXPECT_NE(line.find("UTC"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(log, line)) << "nothing but the date line";
    std::filesystem::remove(logPath);
    stuff.selItem = PlayerStuff::END_WARP;
    stuff.Fire(hero, &p);
    EXPECT_LT(hero->loc.X, MapMgr::map->xUnits * Map::FCELL);
    EXPECT_LT(hero->loc.Y, MapMgr::map->yUnits * float(Map::CELL_H));

    // Each entry makes its kind at the hero; a kind the catalog lacks is a
    // console line and nothing more; the sailor is held by a marauder.
    auto& spawn = static_cast<Spawnemy&>(*menu.category[PlayerDebug::CATEGORY_SPAWNEMY]);
    const MonsterCatalog& kinds = *Catalogs::monsterCatalog;
    int made = 0;
    for (int i = 0; i < Spawnemy::TOTAL; i++) {
        const std::string kind = Spawnemy::NAMES[size_t(i)];
        SCOPED_TRACE(kind);
        spawn.selItem = i;
        GameConsole::StartCapture();
        spawn.Fire(hero, &p);
        const std::string log = GameConsole::StopCapture();
        std::vector<Character*> spawned;
        for (Character& c : CharMgr::character)
            if (c.exists && &c != hero && c.GetDef() && c.GetDef()->name == kind && c.loc.X == hero->loc.X)
                spawned.push_back(&c);
        if (kinds.GetIdxFromString(kind) < 0) {
            EXPECT_TRUE(spawned.empty());
            EXPECT_NE(log.find("Debug spawn of \"" + kind + "\" refused"), std::string::npos) << log;
            continue;
        }
        ASSERT_EQ(spawned.size(), 1u);
        made++;
        if (kind == "sailor" && kinds.GetIdxFromString("marauder") >= 0) {
            const Character* holder = CharMgr::Get(spawned[0]->grabbedBy);
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->GetDef()->name, "marauder");
            EXPECT_EQ(holder->grabbing, spawned[0]->ID);
        }
        // Cleared again, so the pool has room for every entry.
        for (Character& c : CharMgr::character)
            if (c.exists && &c != hero && c.playerIdx < 0 && c.loc.X == hero->loc.X) c.exists = false;
    }
    EXPECT_GT(made, 5) << "the sample catalog makes a fair share of the list";
    Frames(2);
}

}  // namespace
