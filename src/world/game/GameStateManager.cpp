/*
 * Runs the game-wide timers each frame and draws the full-screen overlays that depend on them: the
 * intro words, the death and victory screens, and the way back to the title. Update moves the
 * timers and fires the events tied to them, and Draw reads the same timers to pick and fade the
 * pictures. Some timers count down to zero, while the death and victory screens count up from 1 or
 * 2 at half speed, so one unit of those lasts two seconds of game time. The death message is
 * composed once, when the dying is first noticed, and its number of lines later steers the colour
 * and timing of the text.
 */
#include "world/game/GameStateManager.h"
#include "shell/StorageJobMgr.h"

#include "world/online/BottleMessageMgr.h"
#include "world/online/WorldEventsMgr.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LocStrings.h"
#include "content/MonsterCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/AreaCatalog.h"
#include "gfx/ScrollManager.h"
#include "menu/CharSaveList.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "content/DialogMgr.h"
#include "ui/InterfaceRender.h"
#include "world/game/LogoRender.h"
#include "world/game/QuakeManager.h"
#include "world/game/TitleScene.h"
#include "core/Rand.h"
#include "audio/Sound.h"
#include "gfx/SpriteTools.h"
#include "ui/Text.h"
#include "gfx/Textures.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// Tutorial bottles laid out along the first shore and in the party fort.
struct TutorialBottle {
    // Compared with the area index derived from the main player's zoneEnter, so a bottle is laid
    // out only while the player is in its area.
    int region;
    int text;
    Vector2 loc;
};
constexpr TutorialBottle TUTORIAL_BOTTLES[] = {
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_BLOCK, {3667.849f, 14560.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_PARRY, {3991.141f, 14528.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_ROLL, {4855.169f, 14176.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_LOADOUT, {6691.496f, 13664.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_SWITCH_ITEM, {7068.16f, 13536.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_USE_ITEM, {7254.334f, 13536.0f}},
    {AreaCatalog::AREA_ASHEN_SHORE, LocStrings::STR_TUT_VIEW_INV, {7659.123f, 13472.0f}},
    {AreaCatalog::AREA_PARTY_FORT, LocStrings::STR_TUT_DROP_DOWN, {20876.23f, 11488.0f}},
};


// The search resumes after the inserted text, so a replacement that itself contains the pattern is
// not expanded again. The pattern must not be empty: an empty one matches at every position and
// the loop would not end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// Whether the character that last hit the dying hero counts as its killer:
// placed on the map, still alive, and not an orul bat.
bool IsKiller(const Character* killer) {
    if (killer == nullptr || !killer->exists || killer->origVec.X <= 0 || killer->origVec.Y <= 0 ||
        killer->hp <= 0)
        return false;
    // Without a catalogue or a definition for the index the character still counts as the killer;
    // only a known orul bat is ruled out.
    const MonsterDef* kind = Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(killer->monsterIdx) : nullptr;
    return kind == nullptr || kind->ai != MonsterDef::AI_ORUL_BAT;
}

// The threshold is past 1, not past 0, so the death screen waits for the first stage of the dying
// to finish.
bool IsDying(const Character* c) { return c != nullptr && c->exists && c->dyingFrame > 1; }

}  // namespace

void GameStateManager::Init() {
    for (Vector2& w : wisp) w = {};
    RandomWisps();
}

void GameStateManager::Reset() {
    gameState = GAME_STATE_LOADING;
    mainPlayerIdx = 0;
    coopPlayerIdx = -1;
    pvpMode = false;
    activeFocus = true;
    playthroughCount = 0;
    simulationGravity = {0, 10};
    upsideDown = false;
    globalRopeBunch = nullptr;
    flashingEndFrame = uberDeadFrame = vanquishedFrame = 0;
    vanquishedMode = VANQUISHED_MODE_VANQUISHED;
    for (Vector2& w : wisp) w = {};
    obliteratedStr.clear();
    wordsFrame = 0;
    wordsMode = WORDS_INTRO_1;
    wordsExitFrame = 0;
    // Empty paragraph lists make DrawWordsScreen fetch and wrap the texts again the next time it
    // needs them.
    wordsIntro1.clear();
    wordsIntro2.clear();
    wordsExitStr.clear();
    newGameFrame = tutorialFrameTime = quitGameFrame = endGameMusicFrame = quitFrame = 0;
    savingFrame = storageFrame = 0;
}

Player* GameStateManager::GetMainPlayer() { return PlayerMgr::Get(mainPlayerIdx); }

Character* GameStateManager::GetMainCharacter() {
    Player* p = GetMainPlayer();
    return p ? CharMgr::Get(p->charIdx) : nullptr;
}

// Only ID 0 can get true, and only during play with a partner present; every other combination
// leaves the pad free.
bool GameStateManager::IsGamepadUsedByCoopPlayer(int ID, int gamepadIdx) {
    if (ID != 0 || gameState != GAME_STATE_PLAYING || coopPlayerIdx < 0) return false;
    Player* coop = PlayerMgr::Get(coopPlayerIdx);
    return coop != nullptr && coop->gamepadIdx == gamepadIdx;
}

void GameStateManager::SetWordsMode(int mode) {
    wordsMode = mode;
    wordsExitFrame = 0;
    if (mode == WORDS_INTRO_1) {
        // Equals the length DrawWordsScreen assumes for the first text, so its elapsed time starts
        // at 0.
        wordsFrame = 24;
    } else {
        // Two seconds more than the 20 DrawWordsScreen assumes for the second text. It draws
        // nothing until the count is down to 20, which leaves the quaking scene in view for that
        // time.
        wordsFrame = 22;
        wordsIntro2.clear();
    }
    wordsExitStr = "[a] " + LocStrings::GetLocString(LocStrings::STR_CONTINUE);
}

void GameStateManager::Vanquish() {
    vanquishedMode = VANQUISHED_MODE_VANQUISHED;
    // Starting at 2 skips the lead-in stage of DrawScreen, so the banner starts to appear at once.
    // Update carries it on to 5 at half speed, about six seconds of game time.
    vanquishedFrame = 2;
    Sound::PlaySnd("vanquished");
    RandomWisps();
}

void GameStateManager::Expunge() {
    vanquishedMode = VANQUISHED_MODE_EXPUNGED;
    vanquishedFrame = 2;
    Sound::PlaySnd("vanquished");
    RandomWisps();
}

void GameStateManager::RandomWisps() {
    // The offsets cover one quarter of the screen pattern only; DrawScreen mirrors each of them
    // into the other three.
    for (Vector2& w : wisp) w = Rand::GetRandomVec2(0, 180, 0, 60);
}

void GameStateManager::Update() {
    Player* p = GetMainPlayer();
    Character* mainChar = GetMainCharacter();

    if (newGameFrame > 0) newGameFrame -= GameClock::frameTime * 0.5f;

    // Tutorial bottles, refreshed every 30 s of real time.
    tutorialFrameTime -= GameClock::realTime;
    if (tutorialFrameTime <= 0) {
        // The wait restarts even when there is no player to place bottles for, so the next attempt
        // comes 30 s later.
        tutorialFrameTime = 30;
        if (p != nullptr) {
            int region = AreaCatalog::GetAreaIndexFromSpriteFlags(p->zoneEnter);
            for (const TutorialBottle& b : TUTORIAL_BOTTLES)
                if (b.region == region && Catalogs::dialog)
                    // A bottle already lying at the same spot is not added twice.
                    BottleMessageMgr::AddMessage(BottleMessageMgr::DEMO_OWNER, b.loc, Catalogs::dialog->GetLocStr(b.text),
                                                 "", 0, BottleMessageMgr::MAX_FRAME);
        }
    }

    // Counts real time, so a slowed game clock does not stretch the flash.
    if (flashingEndFrame > 0) flashingEndFrame -= GameClock::realTime;

    // Intro words and their skip.
    if (wordsFrame > 0) {
        // The first text can be skipped from two seconds in (24 down to 22). The second waits
        // until 16, when its white cover has become opaque.
        float skipStart = wordsMode == WORDS_INTRO_2 ? 16.f : 22.f;
        if (wordsFrame < skipStart && wordsFrame > 1) {
            bool accept = p != nullptr && p->keyAccept;
            // Skipping takes two presses. The first takes wordsExitFrame from 0 to 1 and brings up
            // the prompt, which rises to 2 in a quarter of a second and waits there. A press at 2
            // sets 3, which starts the fast-forward and fades the prompt out.
            if (wordsExitFrame == 0) {
                if (accept) wordsExitFrame = 1;
            } else if (wordsExitFrame < 2) {
                // The cap makes the value land on exactly 2, which the equality test of the next
                // branch relies on.
                wordsExitFrame = std::min(2.f, wordsExitFrame + GameClock::frameTime * 4);
            } else if (wordsExitFrame == 2) {
                if (accept) wordsExitFrame = 3;
            }
            if (wordsExitFrame >= 3) {
                wordsExitFrame += GameClock::frameTime * 4;
                // The fast-forward stops at 4, so the closing fade, which covers the last four
                // seconds, runs at normal speed.
                if (wordsFrame > 4) {
                    GameClock::fastForwardMode = true;
                    // The enlarged step also applies to everything below in this Update, beginning
                    // with the countdown of the words.
                    GameClock::frameTime *= 10;
                }
            }
        }
        float prevWords = wordsFrame;
        wordsFrame -= GameClock::frameTime;
        // Plays when the countdown passes a multiple of 4: going from 20.01 to 19.99 changes the
        // quotient from 5 to 4. The cast truncates toward zero, so dropping just below 0 at the
        // end makes no sound.
        if (static_cast<int>(prevWords / 4) != static_cast<int>(wordsFrame / 4)) Sound::PlaySnd("omiloop");
        if (wordsMode == WORDS_INTRO_2) {
            if (wordsFrame > 15) QuakeManager::SetQuake(1, ScrollManager::scroll);
            // Tests the crossing of 13 rather than the value, so it fires once and even a tenfold
            // step cannot miss it. The second text's cover is fully white by then (7 s elapsed,
            // opaque from 4 s), which hides the move to the shore.
            if (prevWords > 13 && wordsFrame <= 13) {
                // The arena's dying bosses fall for good and the hero wakes ashore.
                if (mainChar != nullptr && MapMgr::map) {
                    const TriggerMgr& tm = MapMgr::map->triggerMgr;
                    const int arena = tm.GetArenaIdx(*mainChar);
                    // A negative arena index means the hero stands in no arena, and the loop then
                    // does not run.
                    for (int s = 0; arena >= 0 && s < Arena::MAX_BOSSES; s++) {
                        Character* b = CharMgr::Get(tm.GetArenaBossIdx(arena, s));
                        if (b != nullptr && b->exists && b->dyingFrame > 0) b->update.KillMe();
                    }
                }
                // A hero already playing "ashore" is not woken a second time, and one who is dying
                // is left to the death handling below.
                if (p && mainChar != nullptr && mainChar->exists && mainChar->anim.animName != "ashore" &&
                    mainChar->dyingFrame <= 0)
                    mainChar->update.Respawn(p);
            }
        }
    }

    // Set afresh each frame, because the fall below subtracts from it and the loss would otherwise
    // add up.
    simulationGravity = {0, 10};
    // The world is upside down while any character of the pool carries the
    // upside-down buff (one who has left the world does not count).
    upsideDown = false;
    for (int i = 0; i < CharMgr::maxChars && !upsideDown; i++) {
        const Character& c = CharMgr::character[size_t(i)];
        upsideDown = c.exists && c.buffs.GetUpsideDown();
    }

    // Death detection.
    if (coopPlayerIdx >= 0) {
        Player* coop = PlayerMgr::Get(coopPlayerIdx);
        Character* coopChar = coop ? CharMgr::Get(coop->charIdx) : nullptr;
        // In a shared game the screen starts only when both heroes are dying; one alone does not
        // set it off. The test on uberDeadFrame keeps it from restarting while it runs.
        if (p && coop && IsDying(mainChar) && IsDying(coopChar) && uberDeadFrame < 1) {
            obliteratedStr = {LocStrings::GetLocString(LocStrings::STR_PARTY_HAS_FALLEN), LocStrings::GetLocString(LocStrings::STR_RISE_AGAIN_RECLAIM)};
            uberDeadFrame = 1;
            Sound::PlaySnd("obliterated");
            RandomWisps();
        }
    } else if (mainChar != nullptr && mainChar->exists) {
        if (mainChar->dyingFrame > 1 && uberDeadFrame < 1) {
            if (mainChar->playerIdx >= 0) {
                // Stays -1 when nobody qualifies as the killer, which selects the "lost" wording
                // instead of the "stolen" one.
                int killerKind = -1;
                Character* killer = CharMgr::Get(mainChar->lastHitBy);
                if (IsKiller(killer)) killerKind = killer->monsterIdx;
                SetObliteratedMessage(PlayerMgr::Get(mainChar->playerIdx), killerKind);
            }
            uberDeadFrame = 1;
            Sound::PlaySnd("obliterated");
            RandomWisps();
        }
        // Takes 20 times the progress from a pull of 10, so a progress of 0.5 leaves no gravity
        // and a progress of 1 turns it to -10, upward.
        if (mainChar->loc.Y > FALL_START_Y_49900) simulationGravity.Y -= 20 * FallProgress(mainChar->loc.Y);
    }

    if (vanquishedFrame >= 1) {
        vanquishedFrame += GameClock::frameTime * 0.5f;
        if (vanquishedFrame > 5) vanquishedFrame = 0;
    }

    if (uberDeadFrame >= 1) {
        uberDeadFrame += GameClock::frameTime * 0.5f;
        // Only a shared game ends its death screen here, about eight seconds of game time after it
        // began. A lone hero's count simply runs on in this block.
        if (coopPlayerIdx >= 0 && uberDeadFrame > 5) {
            // The fallen party rises together, each hero at the shrine.
            Player* heroes[2] = {p, PlayerMgr::Get(coopPlayerIdx)};
            Character* chars[2] = {heroes[0] ? heroes[0]->GetCharacter() : nullptr,
                                   heroes[1] ? heroes[1]->GetCharacter() : nullptr};
            if (heroes[0] && heroes[1] && chars[0] && chars[1] && chars[0]->exists && chars[1]->exists) {
                for (int i = 0; i < 2; i++) {
                    chars[i]->update.CheckDropTorch(heroes[i]);
                    chars[i]->update.Respawn(heroes[i]);
                    heroes[i]->camMgr.SnapTo(*chars[i], 16);
                }
                // Sits between the two loops on purpose of order: both heroes have respawned by
                // now, and neither has gone through DraggingRevive yet.
                MapMgr::AldreneRefresh();
                for (int i = 0; i < 2; i++) chars[i]->update.DraggingRevive(heroes[i]);
            }
            uberDeadFrame = 0;
        }
    }

    // Return to the title.
    if (quitGameFrame > 0) {
        quitGameFrame -= GameClock::frameTime;
        // The End game saves must have been written first; a failed one stops the return.
        if (quitGameFrame <= 0 && StorageJobMgr::EndGameSavePending()) quitGameFrame = QUIT_WAIT_FRAME;
        if (quitGameFrame <= 0) {
            quitGameFrame = 0;
            if (CharSaveList::instance && p) CharSaveList::instance->Init(p);
            gameState = GAME_STATE_MENU_INTRO;
            uberDeadFrame = 0;
            upsideDown = false;
            vanquishedFrame = 0;
            // A boss's fall in the fade ends with the game: its flash would
            // hold the title's clock at a tenth of its pace.
            flashingEndFrame = 0;
            LogoRender::drawFrame = 0;
            LogoRender::frame = 0;
            LogoRender::logoAlpha = 1;
            coopPlayerIdx = -1;
            ScrollManager::SetCoopTargs();
            // The title shows its own hero again, where the camera looks.
            TitleScene::SetUpHero(p);
            // Every player's menu goes back to the start level, not just the main player's, and
            // zero alpha keeps the levels from showing at their old strength.
            for (Player& pl : PlayerMgr::player) {
                pl.menuMgr.SetLevel(MenuMgr::LEVEL_PRESSSTART, MenuMgr::TRANS_IN, 0);
                pl.menuMgr.pauseOpen = false;
                for (auto& l : pl.menuMgr.menuLevel) l->alpha = 0;
            }
        }
    }
}

// Whether a character stands in a ship area (the death screen turns white
// there): the area kind of the cell 10 px above its feet.
bool GameStateManager::InShipArea(const Character* c) {
    // The character must not be null; Draw checks that before calling. Without a map the answer is
    // false and the ordinary death screen is used.
    const Map* map = MapMgr::map;
    if (map == nullptr) return false;
    int kind = map->GetLayer(Map::CellX(c->loc.X), Map::CellY(c->loc.Y - 10));
    return kind == Map::LAYER_SHIP_IN || kind == Map::LAYER_SHIP_OUT;
}

// Outside the hardcore case the list has four entries: the orul line, the return line, a blank and
// the cleric line. Tied-up orul puts a fifth in front. The drawing code depends on these counts:
// five entries turn the first line red, and more than three delay the last one.
void GameStateManager::SetObliteratedMessage(Player* p, int killerKind) {
    obliteratedStr.clear();
    if (p == nullptr) return;
    if (p->IsHardcoreChallenge()) {
        obliteratedStr.push_back(LocStrings::GetLocString(LocStrings::STR_YOUR_JOURNEY_ENDS_HERE));
        return;
    }
    if (p->orulTiedUp > 0) {
        std::string s = LocStrings::GetLocString(LocStrings::STR_ALAS_YOU_SHALL_LOSE);
        ReplaceAll(s, "[n]", std::to_string(p->orulTiedUp));
        obliteratedStr.push_back(s);
    }
    if (p->orul <= 0) {
        // Nothing was dropped or taken: the orul lines stay empty (empty lines
        // are not shown) and the message keeps its shape and timing.
        obliteratedStr.push_back("");
        obliteratedStr.push_back("");
    } else if (killerKind >= 0) {
        std::string s = LocStrings::GetLocString(LocStrings::STR_HAS_STOLEN_ORUL);
        ReplaceAll(s, "[n]", std::to_string(p->orul));
        ReplaceAll(s, "[m]", Catalogs::GetKindTitle(killerKind));
        obliteratedStr.push_back(s);
    } else {
        std::string s = LocStrings::GetLocString(LocStrings::STR_YOU_HAVE_LOST_ORUL);
        ReplaceAll(s, "[n]", std::to_string(p->orul));
        obliteratedStr.push_back(s);
    }
    if (p->orul > 0) obliteratedStr.push_back(LocStrings::GetLocString(LocStrings::STR_RETURN_TO_THIS_LOCATION));
    obliteratedStr.push_back("");
    // The burial's fee is a tenth of the gold; when that comes to nothing no
    // cleric took anything, and the line stays empty like the orul lines.
    const int fee = static_cast<int>(p->gold * 0.1);
    std::string cleric;
    // The cast drops the fraction, so 57 gold gives a fee of 5 and 9 gold gives 0.
    if (fee > 0) {
        cleric = LocStrings::GetLocString(LocStrings::STR_A_MYSTERIOUS_CLERIC);
        ReplaceAll(cleric, "[n]", std::to_string(fee));
    }
    // Pushed even when empty, so the cleric line stays the last entry and ObliteratedLineAlpha
    // applies its late start to the right one.
    obliteratedStr.push_back(cleric);
}

void GameStateManager::Draw() {
    WorldEventsMgr::Draw();
    if (uberDeadFrame >= 1) {
        // 0 is the death screen, 2 its plain white form in ship areas, and 1 below is the victory
        // screen.
        int screen = 0;
        Character* c = GetMainCharacter();
        if (c != nullptr && c->exists && InShipArea(c)) screen = 2;
        DrawScreen(screen, uberDeadFrame);
    }
    if (vanquishedFrame >= 1) DrawScreen(1, vanquishedFrame);
    if (wordsFrame > 0) DrawWordsScreen();
}

namespace {

void DrawCover(Color c) {
    if (SpriteTools::nullTex == nullptr) return;
    Vector2 size = ScrollManager::totalScreenSize;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{0, 0, static_cast<int>(size.X), static_cast<int>(size.Y)}, c);
}

void DrawInterface(Rectangle src, Vector2 loc, Vector2 pivot, Vector2 scale, float rot, Color c) {
    if (InterfaceRender::interfaceTex == nullptr) return;
    SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, loc, &src, c, rot, pivot, scale);
}

// Cycles through nine sprites, 41 to 49, and turns even and odd wisps in opposite directions.
void DrawWisp(int i, Vector2 loc, float f, Color c) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr) return;
    float rot = (i % 2 == 0 ? f : -f);
    sheet->Draw(loc, 41 + (i % 9), Vector2{1.5f, 1.5f}, rot, c.R, c.G, c.B, c.A);
}

}  // namespace

// f is the stage of the screen: the cover fades in from 1 to 2, the ornaments and banner follow
// from 2, and the banner is gone at 5.
void GameStateManager::DrawScreen(int screen, float f) {
    if (f < 1) return;
    float a = f < 2 ? f - 1 : 1;
    Vector2 c = ScrollManager::totalScreenSize / 2 + Vector2{0, -50};
    bool expunged = screen == 1 && vanquishedMode == VANQUISHED_MODE_EXPUNGED;
    Rectangle banner = screen == 0 ? Rectangle{0, 576, 960, 192}
                                   : (expunged ? Rectangle{0, 1792, 960, 256} : Rectangle{0, 768, 960, 256});

    // Runs inside the post-HUD alpha pass and leaves one running; the
    // ornaments switch blend modes in passes of their own.
    if (screen == 0) DrawCover(Color{0.2f, 0, 0, 0.5f * a});
    if (screen == 2) DrawCover(Color{1, 1, 1, a});
    // The white form ends here, so it shows neither the banner nor the death message.
    if (screen == 2) return;

    if (f > 2) {
        float ap = f - 2;
        // Growth slows to 0.3 of its pace after the first unit: f = 3 gives 1 and f = 4 gives 1.3.
        // With g = 1.4 at f = 4, the corners then stand 520 px and 104 px from the centre.
        if (ap > 1) ap = 1 + (ap - 1) * 0.3f;
        float g = ap + (f >= 3 ? 0.1f * (f - 3) : 0);
        float dx = 500 * (0.9f + 0.1f * g), dy = 100 * (0.9f + 0.1f * g);
        float o = 0.3f * ap;
        float glowFac = 1;
        // The victory ornaments fade out over the last half unit. The glow is multiplied by both o
        // and glowFac, so it goes faster: at f = 4.75 k is 0.5 and the glow is down to a quarter.
        if (screen == 1 && f > 4.5f) {
            float k = (5 - f) * 2;
            ap *= k;
            o *= k;
            glowFac *= k;
        }
        // The death screen draws its glow, wisps and ornaments subtractively. The victory screen
        // keeps the alpha pass for its dark glow and wisps and turns additive only for the
        // ornaments.
        if (screen == 0) {
            SpriteTools::End();
            SpriteTools::BeginSubtractive();
        }
        DrawInterface(Rectangle{576, 256, 384, 256}, c, Vector2{192, 128}, Vector2{3.4f, 1.4f}, 0,
                      screen == 0 ? Color{1, 1, 1, o * 0.18f * glowFac} : Color{0, 0, 0, o * 0.8f * glowFac});
        for (int i = 0; i < WISP_COUNT; i++) {
            Color wc{1, 1, 1, ap * (screen == 1 ? 0.3f : 0.1f)};
            if (screen == 1) {
                if (i < 16) wc = Color{0, 0, 0, wc.A};
                else if (expunged) wc = Color{0.85f, 0.8f, 0.8f, wc.A};
                else wc = Color{0.8f, 0.8f, 0.85f, wc.A};
            }
            // Scaling by f drives the wisps outward: an offset of 100 px is 200 px at f = 2 and
            // 500 px at f = 5.
            Vector2 w = wisp[i] * f;
            DrawWisp(i, c + Vector2{w.X, w.Y}, f, wc);
            DrawWisp(i, c + Vector2{-w.X, w.Y}, f, wc);
            DrawWisp(i, c + Vector2{w.X, -w.Y}, f, wc);
            DrawWisp(i, c + Vector2{-w.X, -w.Y}, f, wc);
        }
        if (screen == 1) {
            SpriteTools::End();
            SpriteTools::BeginAdditive();
        }
        Color tint = screen == 0 ? Color{0.78f, 0.8f, 0.8f, 1}
                                 : (expunged ? Color{1 * 1, 0.9f * 0.48f, 0.9f * 0.48f, 1}
                                             : Color{0.98f * 0.8f, 1, 1, 1});
        // The two later passes are faint echoes, each 20 px and 10 px further out at a tenth of
        // the previous strength: 0.3, 0.03 and 0.003 at f = 3. The signs of the scale mirror a
        // single corner piece into all four corners.
        for (int pass = 0; pass < 3; pass++) {
            Color t{tint.R, tint.G, tint.B, o};
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sy = -1; sy <= 1; sy += 2)
                    DrawInterface(Rectangle{128, 128, 448, 320}, c + Vector2{sx * dx, sy * dy}, Vector2{224, 160},
                                  Vector2{static_cast<float>(sx), static_cast<float>(sy)}, 0, t);
            DrawInterface(Rectangle{576, 192, 384, 64}, c + Vector2{0, -dy}, Vector2{192, 32}, Vector2{1, 1}, 0, t);
            DrawInterface(Rectangle{576, 192, 384, 64}, c + Vector2{0, dy}, Vector2{192, 32}, Vector2{1, -1}, 0, t);
            float bs = (1 + 0.1f * ap) * 0.8f * (1.02f + 0.05f * pass);
            DrawInterface(banner, c, Vector2{458, 100}, Vector2{bs, bs}, 0, Color{tint.R, tint.G, tint.B, o / 2});
            dx += 20;
            dy += 10;
            o *= 0.1f;
        }
        SpriteTools::End();
        SpriteTools::BeginAlpha();
    }

    if (screen == 0) {
        // Black closes over the scene between f = 4 and 4.5. It must come before the words, which
        // go on top of it and stay readable.
        if (f > 4) DrawCover(Color{0, 0, 0, (f - 4) * 2});
        DrawObliteratedWords(f);
    }
    if (f > 2) {
        float ap = f - 2;
        if (ap > 1) ap = 1 + (ap - 1) * 0.3f;
        float k = screen == 1 ? 2.f : 1.f;
        float alpha = k * (f - 2) * 0.35f;
        // The main banner climbs to 0.7 on the death screen at f = 4, or twice that on the victory
        // screen, and then falls to 0 at f = 5.
        if (f > 4) alpha *= 5 - f;
        float bs = (1 + 0.1f * ap) * 0.8f;
        DrawInterface(banner, c, Vector2{458, 100}, Vector2{bs, bs}, 0, Color{1, 1, 1, alpha});
    }
}

float GameStateManager::ObliteratedLineAlpha(int i, int n, float f) {
    float t = (f - (0.5f * i + 2.5f)) * 2;
    // The last of four or five lines starts at 4.5 in either case, so the cleric line keeps one
    // fixed moment whether or not the tied-up line is present.
    if (i == n - 1 && n > 3) t = (f - 4.5f) * 2;
    if (t <= 0) return 0;
    float alpha = std::min(t, 1.f);
    if (f > 8) alpha -= f - 8;
    if (t > 5) alpha -= (t - 5) * 0.25f;
    return std::max(alpha, 0.f);
}

void GameStateManager::DrawObliteratedWords(float f) {
    int n = static_cast<int>(obliteratedStr.size());
    Vector2 centre = ScrollManager::totalScreenSize / 2;
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    for (int i = 0; i < n; i++) {
        if (obliteratedStr[i].empty()) continue;
        float alpha = ObliteratedLineAlpha(i, n, f);
        if (alpha <= 0) continue;
        // The row depends on the index, so a skipped empty line still leaves its gap.
        Vector2 loc = centre + Vector2{0, 180.f + 40 * i};
        if (sheet) sheet->Draw(loc, 0, Vector2{5, 0.7f}, 0, 0, 0, 0, alpha / 2);
        // Five entries occur only when tied-up orul added its warning in front, and that warning
        // is the line shown in red.
        Color col = (i == 0 && n == 5) ? Color{1, 0, 0, alpha} : Color{1, 1, 1, alpha};
        Text::DrawText(obliteratedStr[i], loc, col, 0.55f, Text::ALIGN_CENTER);
    }
}

void GameStateManager::DrawWordsScreen() {
    bool first = wordsMode == WORDS_INTRO_1;
    std::vector<std::vector<std::string>>& paras = first ? wordsIntro1 : wordsIntro2;
    if (paras.empty()) {
        static constexpr int INTRO_1[] = {LocStrings::STR_INTRO_1_1, LocStrings::STR_INTRO_1_2,
                                          LocStrings::STR_INTRO_1_3, LocStrings::STR_INTRO_1_4};
        static constexpr int INTRO_2[] = {LocStrings::STR_INTRO_2_1, LocStrings::STR_INTRO_2_2,
                                          LocStrings::STR_INTRO_2_3};
        if (first)
            for (int id : INTRO_1) paras.push_back(WordWrap::Wrap(LocStrings::GetLocString(id), 50));
        else
            for (int id : INTRO_2) paras.push_back(WordWrap::Wrap(LocStrings::GetLocString(id), 50));
    }
    float total = first ? 24.f : 20.f;
    // Before the count reaches 20 the elapsed time would be negative.
    if (!first && wordsFrame > 20) return;
    float elapsed = total - wordsFrame;

    // The cover: white to black over the first second for the first text,
    // white fading in over 4 s for the second; both fade out over the last 4 s.
    float coverA = 1;
    Color coverCol = first ? Color{1 - std::min(elapsed, 1.f), 1 - std::min(elapsed, 1.f), 1 - std::min(elapsed, 1.f), 1}
                           : Color{1, 1, 1, 1};
    if (!first) coverA = std::min(1.f, elapsed / 4);
    if (wordsFrame < 4) coverA = std::min(coverA, wordsFrame / 4);
    coverCol.A = coverA;
    Color textCol = first ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};

    DrawCover(coverCol);
    Vector2 view = ScrollManager::screenSize;
    int begun = 0, lines = 0;
    // Paragraphs begin at 1, 5, 9 and 13 s. Only those begun count toward the height, so the block
    // shifts upward each time another starts.
    for (size_t j = 0; j < paras.size(); j++)
        if (elapsed > 1 + 4 * j) {
            begun++;
            lines += static_cast<int>(paras[j].size());
        }
    // Two paragraphs with six lines in total give (2 + 0.5 + 6) * 16 = 136, so the text starts 136
    // px above the middle.
    float height = (begun + 0.5f + lines) * 32 / 2;
    float y = view.Y / 2 - height;
    for (int j = 0; j < begun; j++) {
        float m = (elapsed - 1 - 4 * j) * 0.35f;
        // A paragraph fades in for about 2.9 s, holds as long again, and fades out until m reaches
        // 3, some 8.6 s after it began. Past that the value is negative, which the clamp below
        // catches.
        float alpha = m < 1 ? m : (m < 2 ? 1 : 3 - m);
        // The first text's closing paragraph does not fade with the others; it holds until five
        // seconds remain and then goes out with the countdown.
        if (first && j == static_cast<int>(paras.size()) - 1) alpha = wordsFrame > 5 ? std::min(m, 1.f) : wordsFrame / 5;
        alpha = std::clamp(alpha, 0.f, 1.f) * coverA;
        float x = view.X * 0.2f + 50.f * j;
        for (std::string& line : paras[j]) {
            Text::DrawText(line, Vector2{x, y}, Color{textCol.R, textCol.G, textCol.B, alpha}, 0.6f, Text::ALIGN_LEFT);
            y += 38;
        }
        y += 2 * 38;
    }
    if (wordsExitFrame > 1 && wordsExitFrame < 4) {
        // The prompt fades in from 1 to 2, stays full while it waits at 2, and fades out from 3 to
        // 4. Update lets the value grow beyond 4, where the test above hides it.
        float pa = wordsExitFrame < 2 ? wordsExitFrame - 1 : (wordsExitFrame < 3 ? 1 : 4 - wordsExitFrame);
        Text::DrawText(wordsExitStr, view - Vector2{80, 80}, Color{textCol.R, textCol.G, textCol.B, pa}, 0.6f,
                       Text::ALIGN_RIGHT, PlayerMgr::ProfileOf(GetMainPlayer()), Text::REPLACE_ICONS_MENU);
    }
}
