#include "audio/Music.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/game/CamMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/TriggerMgr.h"
#include "platform/Audio.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/EndGameMgr.h"
#include "world/game/BossToast.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;

struct TrackDef {
    const char* name;
    bool mood, alwaysStart;
};
constexpr TrackDef TRACKS[Music::TOTAL_TRACKS] = {
    {"dread", false, true},      {"shrine", false, true},  {"moods", true, false}, {"gitchime", true, false},
    {"synthmood", true, false},  {"raindrone", false, false}, {"terror", false, true}, {"shimmer", false, true},
    {"credits", false, true},    {"final", false, true},   {"cathedral", false, true},
};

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
    if (const Character* boss = CharMgr::Get(t.GetArenaBossIdx(a, 0)))
        if (const MonsterDef* d = boss->exists ? boss->GetDef() : nullptr) def = d->def;
    return true;
}

}  // namespace

void Music::Init(ContentManager*) {
    for (int i = 0; i < TOTAL_TRACKS; ++i) {
        Track& t = library[i];
        t.name = TRACKS[i].name;
        t.mood = TRACKS[i].mood;
        t.alwaysStart = TRACKS[i].alwaysStart;
        t.cue = Sound::engine ? Sound::engine->GetCue(t.name) : nullptr;
    }
    if (Sound::engine) Sound::engine->Update();
    currentTrack = goalTrack = -1;
    vol = 0;
    ambientFrame = 0;
    isInited = true;
}

void Music::Reset() {
    for (Track& t : library) t = Track{};
    currentTrack = goalTrack = -1;
    vol = 0;
    ambientFrame = 0;
    isInited = false;
}

void Music::SetMusicVolume(float v) { Sound::SetMusicVol(v * std::clamp(Settings::bgm, 0, 10) / 10.0f); }

int Music::ChooseGoal(float frameTime) {
    int g = -1;
    Player* main = PlayerMgr::Get(GSM::mainPlayerIdx);
    Player* coop = GSM::coopPlayerIdx >= 0 ? PlayerMgr::Get(GSM::coopPlayerIdx) : nullptr;
    if (coop && !coop->active) coop = nullptr;
    Character* c1 = main ? main->GetCharacter() : nullptr;
    Character* c2 = coop ? coop->GetCharacter() : nullptr;
    if (c1 && c1->exists) {
        if (c2 == nullptr) c2 = c1;
        const Character& tested = c1->hp <= 0 && coop ? *c2 : *c1;
        if (InCreedShrine(tested)) g = TRACK_SHRINE;
        int area = AreaOf(*c1);
        if (area == Map::LAYER_PALACE || area == Map::LAYER_INNER_PALACE || area == Map::LAYER_WELL)
            g = TRACK_CATHEDRAL;
        std::string boss;
        if (InBossArena(tested, boss)) {
            g = TRACK_DREAD;
            for (const char* n : {"bull", "leviathan", "torturetree", "pirate", "clay", "inquisitor", "monster",
                                  "monsterwitch", "butterfly"})
                if (boss == n) g = TRACK_TERROR;
            if (boss == "nameless") g = TRACK_FINAL;
        }
        if (GSM::wordsMode == GSM::WORDS_INTRO_2 && GSM::wordsFrame > 0) g = -1;
    }
    for (Player* p : {main, coop})
        if (p && p->active && p->camMgr.scarecrowfreak > 0.5f) g = TRACK_DRONE;

    ambientFrame += frameTime;
    if (g == -1 && goalTrack >= 0 && goalTrack < TOTAL_TRACKS && library[goalTrack].mood) g = goalTrack;
    if (ambientFrame > MOOD_ROLL_SECONDS) {
        bool ship = false;
        if (c1) {
            int area = AreaOf(*c1);
            ship = area == Map::LAYER_SHIP_IN || area == Map::LAYER_SHIP_OUT;
        }
        if (g == -1 && GSM::gameState == GSM::GAME_STATE_PLAYING && !ship) {
            static constexpr int MOODS[] = {TRACK_MOODS, TRACK_GIT_CHIME, TRACK_SYNTH_MOOD};
            g = MOODS[Rand::GetRandomInt(0, 3)];
        }
        ambientFrame = -240 + static_cast<float>(Rand::NextDouble()) * 40;
    }
    if (DebugMgr::vidMode != DebugMgr::VID_MODE_OFF) g = -1;
    if (GSM::gameState != GSM::GAME_STATE_PLAYING) {
        g = GSM::gameState == GSM::GAME_STATE_CREDITS ? TRACK_CREDITS : -1;
        GSM::endGameMusicFrame = 0;
    }
    if (GSM::endGameMusicFrame > 0) {
        g = TRACK_SHIMMER;
        GSM::endGameMusicFrame += GameClock::realTime;
        EndGameMgr::UpdateWisps();
    }
    return g;
}

bool Music::CueStopped(int index) {
    if (index < 0 || index >= TOTAL_TRACKS) return true;
    const Track& t = library[index];
    return !t.cue || t.cue->IsStopped();
}

void Music::StopCurrent() {
    if (currentTrack >= 0 && currentTrack < TOTAL_TRACKS && library[currentTrack].cue) library[currentTrack].cue->Stop();
}

void Music::Start(int index) {
    StopCurrent();
    currentTrack = index;
    Track& t = library[index];
    // A fresh cue each start, so a track always begins from its start.
    t.cue = Sound::engine ? Sound::engine->GetCue(t.name) : nullptr;
    if (t.cue) t.cue->Play();
    if (t.alwaysStart) vol = 1;
}

void Music::Update() {
    if (!isInited) return;
    Fade(GameClock::frameTime);
    StopAllBut(currentTrack);
}

void Music::StopAllBut(int index) {
    // Whatever path the fade took, no cue but the current track's sounds.
    for (int i = 0; i < TOTAL_TRACKS; ++i)
        if (i != index && library[i].cue && library[i].cue->IsPlaying()) library[i].cue->Stop();
}

void Music::Fade(float ft) {
    goalTrack = ChooseGoal(ft);

    if (goalTrack != currentTrack) {
        if (vol > 0) {
            vol = std::max(0.f, vol - ft);
            if (vol == 0) StopCurrent();
        }
        if (goalTrack >= 0) {
            if (library[goalTrack].alwaysStart || vol == 0) Start(goalTrack);
        } else if (vol == 0) {
            // A track that started silent and lost its goal at once is
            // stopped too, or it would sound again under the next one.
            StopCurrent();
            currentTrack = -1;
        }
        SetMusicVolume(vol);
        return;
    }
    if (currentTrack >= 0 && CueStopped(currentTrack)) {
        if (library[currentTrack].mood) {
            goalTrack = currentTrack = -1;   // a mood plays once
            return;
        }
        Start(currentTrack);   // loops
    }
    if (currentTrack >= 0 && vol < 1) {
        vol = std::min(1.f, vol + ft);
        SetMusicVolume(vol);
    }
}
