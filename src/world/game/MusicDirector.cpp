/*
 * Picks the music track for each update from where the players are and what state the game is in,
 * then hands it to Music. The choice is a chain of overrides in which a later test replaces an
 * earlier result, so the order of the tests is their priority, and -1 means no track. Choosing
 * also advances the mood and end-game clocks, so ChooseGoal should run once per update.
 */
#include "world/game/MusicDirector.h"

#include <string>

#include "audio/Music.h"
#include "content/MonsterDef.h"
#include "core/DebugMgr.h"
#include "core/GameClock.h"
#include "core/Rand.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/game/BossToast.h"
#include "world/game/CamMgr.h"
#include "world/game/GameStateManager.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/TriggerMgr.h"
#include "world/player/EndGameMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"

namespace {

using GSM = GameStateManager;

int AreaOf(const Character& c) { return CamMgr::GetAreaAt(c.loc + Vector2{0, -16}); }

// The shrine that has a creed, is not plain and is not being desecrated,
// around the character.
bool InCreedShrine(const Character& c) {
    const Aldrene* a = AldreneMgr::Get(AldreneMgr::GetAldreneIn(c));
    return a && a->creed != 0 && !a->shrine && a->desecrationFrame <= 0;
}

// Whether the character stands in a boss arena that has a boss, once the
// boss banner has been confirmed; `def` is then the first boss's definition.
bool InBossArena(const Character& c, std::string& def) {
    def.clear();
    if (MapMgr::map == nullptr || !BossToast::confirmedOkay) return false;
    const TriggerMgr& t = MapMgr::map->triggerMgr;
    int a = t.GetArenaIdx(c);
    if (a < 0 || t.GetArenaBossCount(a) <= 0) return false;
    // Only the first boss is consulted. If it is gone or has no definition, def stays empty and
    // the arena still counts, which gives the general boss track.
    if (const Character* boss = CharMgr::Get(t.GetArenaBossIdx(a, 0)))
        if (const MonsterDef* d = boss->exists ? boss->GetDef() : nullptr) def = d->def;
    return true;
}

}  // namespace

void MusicDirector::Update() {
    // Before the tracks are loaded nothing is chosen: the mood clock and its
    // random roll wait too.
    if (!Music::isInited) return;
    const float ft = GameClock::frameTime;
    Music::Update(ChooseGoal(ft), ft);
}

int MusicDirector::ChooseGoal(float frameTime) {
    int g = -1;
    Player* main = PlayerMgr::Get(GSM::mainPlayerIdx);
    Player* coop = GSM::coopPlayerIdx >= 0 ? PlayerMgr::Get(GSM::coopPlayerIdx) : nullptr;
    if (coop && !coop->active) coop = nullptr;
    Character* c1 = main ? main->GetCharacter() : nullptr;
    Character* c2 = coop ? coop->GetCharacter() : nullptr;
    if (c1 && c1->exists) {
        if (c2 == nullptr) c2 = c1;
        // Once the main character is dead, an active co-op player's character decides the shrine
        // and arena tests. The area test below stays with the main character.
        const Character& tested = c1->hp <= 0 && coop ? *c2 : *c1;
        if (InCreedShrine(tested)) g = Music::TRACK_SHRINE;
        int area = AreaOf(*c1);
        if (area == Map::LAYER_PALACE || area == Map::LAYER_INNER_PALACE || area == Map::LAYER_WELL)
            g = Music::TRACK_CATHEDRAL;
        std::string boss;
        if (InBossArena(tested, boss)) {
            g = Music::TRACK_DREAD;
            for (const char* n : {"bull", "leviathan", "torturetree", "pirate", "clay", "inquisitor", "monster",
                                  "monsterwitch", "butterfly"})
                if (boss == n) g = Music::TRACK_TERROR;
            if (boss == "nameless") g = Music::TRACK_FINAL;
        }
        // Clears the place and boss choices during the second intro text, though a mood piece
        // already held is picked up again below.
        if (GSM::wordsMode == GSM::WORDS_INTRO_2 && GSM::wordsFrame > 0) g = -1;
    }
    for (Player* p : {main, coop})
        if (p && p->active && p->camMgr.scarecrowfreak > 0.5f) g = Music::TRACK_DRONE;

    Music::ambientFrame += frameTime;
    // A mood piece already chosen holds until it ends.
    const int held = Music::goalTrack;
    // Only an empty choice keeps the mood piece; a shrine, area or boss track replaces it at once.
    if (g == -1 && held >= 0 && held < Music::TOTAL_TRACKS && Music::library[held].mood) g = held;
    if (Music::ambientFrame > MOOD_ROLL_SECONDS) {
        bool ship = false;
        if (c1) {
            int area = AreaOf(*c1);
            ship = area == Map::LAYER_SHIP_IN || area == Map::LAYER_SHIP_OUT;
        }
        if (g == -1 && GSM::gameState == GSM::GAME_STATE_PLAYING && !ship) {
            static constexpr int MOODS[] = {Music::TRACK_MOODS, Music::TRACK_GIT_CHIME, Music::TRACK_SYNTH_MOOD};
            // The index must stay within 0 to 2, so this relies on GetRandomInt leaving out its
            // upper bound.
            g = MOODS[Rand::GetRandomInt(0, 3)];
        }
        // Restarts between -240 and -200 even when no piece was picked, so a roll blocked by
        // another track or a ship is not retried for over 200 seconds.
        Music::ambientFrame = -240 + static_cast<float>(Rand::NextDouble()) * 40;
    }
    if (DebugMgr::vidMode != DebugMgr::VID_MODE_OFF) g = -1;
    if (GSM::gameState != GSM::GAME_STATE_PLAYING) {
        g = GSM::gameState == GSM::GAME_STATE_CREDITS ? Music::TRACK_CREDITS : -1;
        // Zeroing the clock outside play keeps the block below from replacing the credits track.
        GSM::endGameMusicFrame = 0;
    }
    // The clock runs only once something else has set it above 0. From then on this track beats
    // every other choice, including the silence of vidMode.
    if (GSM::endGameMusicFrame > 0) {
        g = Music::TRACK_SHIMMER;
        GSM::endGameMusicFrame += GameClock::realTime;
        EndGameMgr::UpdateWisps();
    }
    return g;
}
