// The warden's arena of the sample world, played through the whole game loop
// on the null backend: the banner waits for the hero to stand, the boss bar
// and the dread track follow, the warden is hit only while the hero's camera
// frames its arena, and its fall slows time and vanquishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "core/GameConsole.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "shell/NewGameManager.h"
#include "world/player/SaveSlotFile.h"
#include "support/ScenarioFixture.h"
#include "shell/StorageJobMgr.h"
#include "menu/MenuMgr.h"
#include "core/GameClock.h"

namespace {

using GSM = GameStateManager;

// The sample game, loaded once for the tests of this file.
class WardenArena : public fixture::SampleGameTest {
protected:

    // A new game, the hero then put on the east room's floor west of the arena.
    void SetUp() override {
        StartNewGame();
        if (HasFatalFailure()) return;
        Player& p = PlayerMgr::player[0];
        hero->loc = Vector2{5215, 4960};
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        p.camMgr.SnapTo(*hero, 16);
        warden = LiveBoss("dread");
        ASSERT_NE(warden, nullptr);
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        arena = tm.GetArenaIdx(*warden);
        ASSERT_GE(arena, 0) << "the warden stands in its arena";
        ASSERT_EQ(tm.GetArenaBossCount(arena), 1);
        // The warden's candle stand, read with the world, belongs to its arena.
        ASSERT_EQ(tm.bossFlagToArenaIdx.count("boss dread"), 1u);
        EXPECT_EQ(tm.bossFlagToArenaIdx.at("boss dread"), arena);
        EXPECT_EQ(tm.arena[size_t(arena)].segStrFlag, "boss dread");
    }

    // Holds "run right" until the hero's camera frames the arena (at most 3 s).
    void WalkIn() {
        InputState::keyboard.SetKey(Keys::D, true);
        for (int i = 0; i < 180 && PlayerMgr::player[0].camMgr.prevArena < 0; i++) Frames(1);
        InputState::keyboard.SetKey(Keys::D, false);
    }
    // A sword stab of the hero reaching the warden's body; the warden's health lost.
    float Stab() {
        Particle probe;
        probe.type = ParticleCatalog::HIT;
        probe.exists = true;
        probe.loc = warden->loc + Vector2{0, -80};
        probe.traj = Vector2{1, -1};
        probe.face = Character::FACE_RIGHT;
        probe.flags = Triggers::TRIGGER_SWORD_STAB;
        probe.owner = hero->ID;
        // Struck from behind, standing: no block, no parry.
        warden->face = Character::FACE_RIGHT;
        warden->anim.SetAnimation("idle", true, true);
        const float before = warden->hp;
        HitManager::CheckHit(probe);
        return before - warden->hp;
    }
    // The boss bar's red fill: 14 high, its top 170 above the foot of the screen, from 400 left of the centre.
    bool BossBarDrawn() {
        h->video->record.clear();
        h->video->recording = true;
        Frames(1);
        h->video->recording = false;
        const Vector2 total = ScrollManager::totalScreenSize;
        for (const auto& d : h->video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites) continue;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                const auto& v = d.vertices[q];
                float top = v.y, left = v.x;
                for (size_t k = q; k < q + 4; ++k) top = std::min(top, d.vertices[k].y), left = std::min(left, d.vertices[k].x);
                if (v.r == 0.9f && v.g == 0.2f && v.b == 0.2f && std::fabs(top - (total.Y - 170)) < 1 &&
                    std::fabs(left - (total.X / 2 - 400)) < 4)
                    return true;
            }
        }
        return false;
    }

    // One frame, recorded: whether the area title's first-visit band (a black
    // band across the whole screen, 100 high) was drawn in it.
    bool AreaTitleDrawn() {
        h->video->record.clear();
        h->video->recording = true;
        Frames(1);
        h->video->recording = false;
        const Vector2 view = ScrollManager::screenSize;
        const uint32_t plain = SpriteTools::nullTex ? SpriteTools::nullTex->Handle() : 0;
        for (const auto& d : h->video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites || d.texture != plain) continue;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
                bool black = true;
                for (size_t k = q; k < q + 4; ++k) {
                    const auto& v = d.vertices[k];
                    top = std::min(top, v.y), bottom = std::max(bottom, v.y);
                    left = std::min(left, v.x), right = std::max(right, v.x);
                    black = black && v.r == 0 && v.g == 0 && v.b == 0 && v.a > 0;
                }
                if (black && left <= 0 && right >= view.X - 1 && std::fabs(bottom - top - 100) < 1) return true;
            }
        }
        return false;
    }

    Character* warden = nullptr;
    int arena = -1;
};

TEST_F(WardenArena, TheFightRunsFromBannerToVanquish) {
    WalkIn();
    ASSERT_EQ(PlayerMgr::player[0].camMgr.prevArena, arena);
    EXPECT_TRUE(BossToast::active);
    EXPECT_EQ(BossToast::bossIdx, warden->ID);
    EXPECT_EQ(PlayerMgr::player[0].latestBossStr, "dread");
    EXPECT_EQ(BossToast::title, "The Warden") << "the banner names the warden";
    EXPECT_EQ(warden->anim.animName, "activate") << "the warden answers its banner";
    // In the air the banner waits: no clock, no boss bar.
    for (int i = 0; i < 30; i++) {
        hero->state = Character::STATE_AIR;
        Frames(1);
    }
    EXPECT_FALSE(BossToast::confirmedOkay);
    EXPECT_FLOAT_EQ(BossToast::frame, BossToast::START_FRAME);
    hero->state = Character::STATE_AIR;
    EXPECT_FALSE(BossBarDrawn());
    hero->state = Character::STATE_GROUND;
    hero->anim.SetAnimation("idle", true, true);
    Frames(1);
    EXPECT_TRUE(BossToast::confirmedOkay);
    // Flying in, holding with the world still, flying back: a little over 6.5 s.
    const Vector2 wardenAt = warden->loc;
    Frames(60 * 2);
    EXPECT_TRUE(BossToast::GetNoUpdate());
    EXPECT_EQ(warden->loc, wardenAt) << "the world holds under the banner";
    for (int i = 0; i < 60 * 8 && BossToast::active; i++) Frames(1);
    EXPECT_FALSE(BossToast::active);
    EXPECT_TRUE(BossBarDrawn());
    EXPECT_EQ(Music::goalTrack, Music::TRACK_DREAD) << "the warden is a soldier: dread";

    // The hero's blow ends it: the kill is his.
    warden->lastHitBy = hero->ID;
    warden->hp = 0;
    Frames(1);
    EXPECT_GT(GSM::flashingEndFrame, 2.9f) << "the frame after the kill";
    for (int i = 0; i < 60 * 15 && warden->exists; i++) Frames(1);
    EXPECT_FALSE(warden->exists);
    EXPECT_GE(GSM::vanquishedFrame, 2);
    EXPECT_EQ(GSM::vanquishedMode, GSM::VANQUISHED_MODE_VANQUISHED);
    EXPECT_TRUE(PlayerMgr::player[0].HasFlag("dread"));
    // The warden is the boss record's "dread": its win is the record's first pair.
    ASSERT_NE(PlayerMgr::player[0].playerBeasts.Find("dread"), nullptr);
    EXPECT_EQ(PlayerMgr::player[0].playerBeasts.Find("dread")->kills, 1);
    EXPECT_EQ(OnlineServiceMgr::flagsBuffer[GlobalFlagsMgr::FLAGS_SODDEN_KNIGHT_WIN], 1);
}

TEST_F(WardenArena, TheWardenIsHitOnlyWhileTheHeroFramesItsArena) {
    ASSERT_LT(PlayerMgr::player[0].camMgr.prevArena, 0);
    EXPECT_EQ(Stab(), 0) << "outside its arena the warden shrugs off the blade";
    WalkIn();
    ASSERT_EQ(PlayerMgr::player[0].camMgr.prevArena, arena);
    EXPECT_GT(Stab(), 0);
}

// A newcomer walks from the hall through the gate as it rises into the
// warden's room, with the room's guests in it, and waits where the
// banner leaves him. The warden comes to him across the floor and strikes
// him before the banner's grace (no attack of its own for 30 s) has run
// out, and the room's other guests fight him from inside the room: the
// sorcerer's warps never take it out of the arena.
TEST_F(WardenArena, AWaitingNewcomerIsComeToAndFoughtInsideTheRoom) {
    Player& p = PlayerMgr::player[0];
    StandHero({4600, 4960}, Character::FACE_RIGHT);   // in the hall, west of the gate's plate
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 10 && p.camMgr.prevArena < 0; i++) Frames(1);
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_EQ(p.camMgr.prevArena, arena) << "the hero at " << hero->loc.X;
    for (int i = 0; i < 60 * 20 && BossToast::active; i++) Frames(1);
    ASSERT_FALSE(BossToast::active);
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    std::vector<Character*> guests;
    for (Character& c : CharMgr::character)
        if (c.exists && &c != warden && c.playerIdx < 0 && c.team != hero->team && tm.GetArenaIdx(c) == arena)
            guests.push_back(&c);
    ASSERT_GE(guests.size(), 2u) << "the hound and the sorcerer keep the room";
    bool struck = false;
    int frames = 0;
    for (; frames < 60 * 30 && !struck && hero->hp > 0; frames++) {
        const float hp = hero->hp;
        Frames(1);
        struck = hero->hp < hp && hero->lastHitBy == warden->ID;
        for (const Character* g : guests)
            if (g->exists && g->hp > 0) {
                ASSERT_EQ(tm.GetArenaIdx(*g), arena) << g->GetDef()->name << " left the room for " << g->loc.X;
            }
    }
    EXPECT_TRUE(struck) << "the warden stands at " << warden->loc.X << ", the hero at " << hero->loc.X << " with "
                        << hero->hp << " hp";
    EXPECT_EQ(tm.GetArenaIdx(*warden), arena);
}

// A newcomer walks from the hall into the warden's room: its title ("Sunken
// Keep") shows as he enters, and gives way to the boss's banner: it is never
// drawn across the banner's emblem, nor again once the banner has gone.
TEST_F(WardenArena, TheRoomsTitleGivesWayToTheBossBanner) {
    Player& p = PlayerMgr::player[0];
    StandHero({4600, 4960}, Character::FACE_RIGHT);
    InputState::keyboard.SetKey(Keys::D, true);
    bool titled = false;
    for (int i = 0; i < 60 * 10 && p.camMgr.prevArena < 0; i++) titled = AreaTitleDrawn() || titled;
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_EQ(p.camMgr.prevArena, arena);
    ASSERT_TRUE(BossToast::active);
    EXPECT_TRUE(titled) << "the room's title shows as he enters";
    int emblemFrames = 0, overEmblem = 0, after = 0;
    for (int i = 0; i < 60 * 20 && BossToast::active; i++) {
        const bool emblem = BossToast::active && BossToast::frame < 4;
        const bool title = AreaTitleDrawn();
        emblemFrames += emblem;
        overEmblem += emblem && title;
    }
    ASSERT_FALSE(BossToast::active);
    for (int i = 0; i < 60 * 3; i++) after += AreaTitleDrawn();
    EXPECT_GT(emblemFrames, 60);
    EXPECT_EQ(overEmblem, 0) << "frames with the room's title across the banner's emblem";
    EXPECT_EQ(after, 0) << "frames with the room's title after the banner";
}

// The room's guests come once. A hero who runs off the high walkway's east
// end lands by the gate and opens it: the gate guard, out of sight by the
// warden, is gone at once, and one hound runs loose. The hero kills the hound
// at the gate and walks on into the room, whose greeting is a new flag; the
// warden falls, a new flag again; he walks back out through the gate and in
// a second time. No hound comes again, and the guard never comes back.
TEST_F(WardenArena, TheRoomsGuestsComeOnce) {
    const auto& ents = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
    int guardEnt = -1, houndEnt = -1;
    for (size_t i = 0; i < ents.size(); i++) {
        if (ents[i].strFlag.rfind("disabledflag gate_one", 0) == 0) guardEnt = int(i);
        if (ents[i].strFlag.rfind("enabledflag gate_one", 0) == 0) houndEnt = int(i);
    }
    ASSERT_GE(guardEnt, 0);
    ASSERT_GE(houndEnt, 0);
    auto madeFrom = [](int entity) -> Character* {
        for (Character& c : CharMgr::character)
            if (c.exists && c.playerIdx < 0 && c.mapIdx == entity) return &c;
        return nullptr;
    };
    Player& p = PlayerMgr::player[0];
    StandHero({4450, 143 * 32}, Character::FACE_RIGHT);   // on the high walkway
    Frames(2);
    ASSERT_NE(madeFrom(guardEnt), nullptr) << "the guard keeps the room while the gate is shut";
    ASSERT_EQ(madeFrom(houndEnt), nullptr);

    // Every frame from here: how many hounds came, and the frames a guard
    // stood in the world two frames or more after the gate began to open.
    GameConsole::StartCapture();
    int hounds = 0, guardFrames = 0, sinceOpen = -1;
    bool hadHound = false;
    auto step = [&](int n) {
        for (int i = 0; i < n; i++) {
            Frames(1);
            if (sinceOpen >= 0 || p.HasFlag("gate_one")) sinceOpen++;
            guardFrames += sinceOpen >= 2 && madeFrom(guardEnt) != nullptr;
            const bool hasHound = madeFrom(houndEnt) != nullptr;
            hounds += hasHound && !hadHound;
            hadHound = hasHound;
        }
    };

    // Off the walkway's end: he lands by the gate and it opens.
    InputState::keyboard.SetKey(Keys::D, true);
    bool flew = false;
    for (int i = 0; i < 60 * 4 && !(flew && hero->state == Character::STATE_GROUND); i++) {
        step(1);
        flew = flew || hero->loc.Y > 143 * 32 + 64;
    }
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_TRUE(flew);
    ASSERT_TRUE(p.HasFlag("gate_one")) << "landed at " << hero->loc.X;
    ASSERT_LT(hero->loc.X, 80 * 64) << "by the gate, on the hall's side";
    step(2);
    ASSERT_EQ(hounds, 1) << "the open gate lets a hound loose";

    // The hound comes through the gate; the hero cuts it down there. The
    // room begins a step east of the gate, so he gives ground rather than
    // follow the hound (or lunge after it) into the room.
    const int room = MapMgr::map->triggerMgr.GetAreaIdx(Vector2{5700, 4940});
    ASSERT_GE(room, 0);
    const std::string greeting = "zone_ent_" + std::to_string(room);
    const float gate = 80 * 64 - 40;
    for (int i = 0; i < 60 * 20 && hero->hp > 0; i++) {
        const Character* hound = madeFrom(houndEnt);
        if (!hound) break;
        const float d = std::fabs(hound->loc.X - hero->loc.X);
        const bool right = hound->loc.X > hero->loc.X;
        const bool facing = right == (hero->face == Character::FACE_RIGHT);
        const bool giveGround = right && hero->loc.X > gate;
        InputState::keyboard.SetKey(right ? Keys::D : Keys::A, !giveGround && (!facing || (d > 90 && hero->loc.X < gate)));
        InputState::keyboard.SetKey(right ? Keys::A : Keys::D, giveGround);
        InputState::mouse.LeftButton = !giveGround && d < 140 && (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
        step(1);
    }
    InputState::Reset();
    ASSERT_GT(hero->hp, 0);
    ASSERT_EQ(madeFrom(houndEnt), nullptr) << "the hound fell by the gate";
    ASSERT_LT(hero->loc.X, 85 * 64);
    ASSERT_FALSE(p.HasFlag(greeting)) << "the hound was fought on the hall's side, the hero now at " << hero->loc.X;

    // On into the room, where the room greets him; the banner is waited out.
    const size_t flagsBefore = p.flags.size();
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 30 && hero->loc.X < 5700; i++) step(1);
    InputState::keyboard.SetKey(Keys::D, false);
    EXPECT_EQ(guardFrames, 0) << "the guard stayed after the gate opened";
    EXPECT_EQ(hounds, 1) << "a hound came again as he entered the room";
    ASSERT_GE(hero->loc.X, 5700);
    ASSERT_EQ(MapMgr::map->triggerMgr.GetAreaIdx(*hero), room);
    EXPECT_TRUE(p.HasFlag(greeting));
    EXPECT_GT(p.flags.size(), flagsBefore);
    // Once the banner has gone he fights the room with the real keys until
    // the warden falls.
    for (int i = 0; i < 60 * 20 && BossToast::active; i++) step(1);
    ASSERT_FALSE(BossToast::active);
    Fight(*warden, 60 * 60, true);
    ASSERT_LE(warden->hp, 0) << "the hero's blows ended it; he has " << hero->hp;
    for (int i = 0; i < 60 * 15 && warden->exists; i++) step(1);
    ASSERT_FALSE(warden->exists);
    ASSERT_TRUE(p.HasFlag("dread"));
    step(60 * 3);

    // Out through the gate to the hall's side, and back into the room.
    InputState::keyboard.SetKey(Keys::A, true);
    for (int i = 0; i < 60 * 10 && hero->loc.X > 4900; i++) step(1);
    InputState::keyboard.SetKey(Keys::A, false);
    ASSERT_LE(hero->loc.X, 4900) << "out of the room";
    InputState::keyboard.SetKey(Keys::D, true);
    for (int i = 0; i < 60 * 10 && hero->loc.X < 5700; i++) step(1);
    InputState::keyboard.SetKey(Keys::D, false);
    ASSERT_GE(hero->loc.X, 5700) << "back in the room";
    step(60);

    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(hounds, 1) << "one hound a game";
    EXPECT_EQ(madeFrom(houndEnt), nullptr);
    EXPECT_EQ(guardFrames, 0) << "the guard stayed after the gate opened";
    EXPECT_EQ(madeFrom(guardEnt), nullptr);
    EXPECT_EQ(log.find("Added character soldier"), std::string::npos) << log;
    size_t dogsAdded = 0;
    for (size_t at = log.find("Added character dog"); at != std::string::npos;
         at = log.find("Added character dog", at + 1))
        dogsAdded++;
    EXPECT_EQ(dogsAdded, 1u) << "one hound made a game, the fight included\n" << log;
    EXPECT_GT(hero->hp, 0);
}

// With a partner far off in the hall, the hero walking in starts the banner
// and brings the partner into the fight beside it.
TEST_F(WardenArena, APartnerOutsideJoinsTheHeroAtTheArena) {
    Player& q = PlayerMgr::player[1];
    const int idx = CharMgr::AddCharacter("hero", Vector2{3377, 4960}, Character::FACE_RIGHT, 1, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    Character& partner = CharMgr::character[size_t(idx)];
    partner.SetPlayerIdx(1);
    partner.state = Character::STATE_GROUND;
    partner.hp = partner.stats.GetMaxHealth();
    q.active = true;
    q.charIdx = idx;
    GSM::coopPlayerIdx = 1;
    WalkIn();
    EXPECT_TRUE(BossToast::active);
    EXPECT_EQ(partner.loc, hero->loc);
    EXPECT_EQ(MapMgr::map->triggerMgr.GetArenaIdx(partner), arena);
    GSM::coopPlayerIdx = -1;
    q.active = false;
    q.charIdx = -1;
    partner.exists = false;
}

// The warden's fall flashes the world and slows its clock to a tenth for
// three seconds; that ends with the game it fell in. A hero who chooses End
// game with the warden one blow from falling, and strikes it down as the
// screen fades, comes to the title in its flash: the title runs at its full
// pace. A new game started in the flash has none of it either.
TEST_F(WardenArena, TheWardensFlashEndsWithTheGameItFellIn) {
    Player& p = PlayerMgr::player[0];
    MenuMgr& menu = p.menuMgr;
    const float step = 1.0f / 60;
    auto settle = [&] { return Until([&] { return menu.transMode == MenuMgr::TRANS_NONE; }, 60 * 3); };
    // From the hall into the room, the banner waited out.
    auto intoTheRoom = [&] {
        StandHero({4600, 4960}, Character::FACE_RIGHT);
        ASSERT_TRUE(Hold(Keys::D, 60 * 10, [&] { return p.camMgr.prevArena >= 0; })) << "into the room";
        ASSERT_TRUE(Until([] { return !BossToast::active; }, 60 * 20));
        warden = LiveBoss("dread");
        ASSERT_NE(warden, nullptr);
    };

    ASSERT_NO_FATAL_FAILURE(intoTheRoom());
    // The hero's blows bring it down until the next one fells it.
    float blow = 0;
    for (int i = 0; i < 200 && warden->hp > blow; i++) {
        const float before = warden->hp;
        Fight(*warden, 20, true);
        blow = std::max(blow, before - warden->hp);
    }
    ASSERT_GT(warden->hp, 0) << "one blow from falling";
    // Escape, up to the inventory's top row and over to its menu: End game, yes.
    Tap(Keys::Escape, 10);
    for (int i = 0; i < 5; i++) Tap(Keys::Up, 2);
    for (int i = 0; i < 3; i++) Tap(Keys::Left, 2);
    Tap(Keys::Right, 2);
    Tap(Keys::Right, 2);
    Tap(Keys::Enter, 0);
    ASSERT_TRUE(settle() && menu.pauseOpen);
    Tap(Keys::Enter, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(menu.curLev, MenuMgr::LEVEL_END_GAME_YOU_SURE);
    Tap(Keys::Left, 2);
    Tap(Keys::Enter, 0);
    ASSERT_GT(GSM::quitGameFrame, 0) << "the screen fades to the title";
    // Half way through the fade he swings at the warden (his slash lands
    // some 18 frames later, in the fade's last third) and fells it.
    ASSERT_TRUE(Until([] { return GSM::quitGameFrame < 0.5f; }, 60));
    InputState::mouse.LeftButton = ButtonState::Pressed;
    ASSERT_TRUE(Until([&] { return warden->hp <= 0 || GSM::gameState != GSM::GAME_STATE_PLAYING; }, 60));
    InputState::mouse.LeftButton = ButtonState::Released;
    ASSERT_LE(warden->hp, 0) << "his last blow felled it";
    float flash = 0;
    for (int i = 0; i < 60 * 10 && GSM::gameState == GSM::GAME_STATE_PLAYING; i++) {
        flash = GSM::flashingEndFrame;
        Frames(1);
    }
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_MENU_INTRO);
    ASSERT_GT(flash, 0) << "the title came in the warden's flash";
    Frames(1);
    EXPECT_LE(GSM::flashingEndFrame, 0);
    EXPECT_EQ(GameClock::frameTime, step) << "the title's clock runs at its full pace";

    // A new game, the warden fought down again, and in its flash another new game.
    StartNewGame();
    EXPECT_LE(GSM::flashingEndFrame, 0);
    ASSERT_NO_FATAL_FAILURE(intoTheRoom());
    Fight(*warden, 60 * 60, true);
    ASSERT_LE(warden->hp, 0);
    ASSERT_TRUE(Until([] { return GSM::flashingEndFrame > 2.5f; }, 60)) << "the warden's flash";
    StartNewGame();
    EXPECT_LE(GSM::flashingEndFrame, 0) << "the new game has none of the flash";
    EXPECT_EQ(GameClock::frameTime, step) << "its clock runs at its full pace";
}

}  // namespace
