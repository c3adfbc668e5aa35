/*
 * Plays one music track at a time and moves between tracks by fading a single shared volume. Init
 * fills the library from a fixed table, then Update runs each frame: Fade works out the volume and
 * the current track, and StopAllBut silences the rest. The volume goes out through Sound, whose
 * engine also supplies the cues, so Sound's engine has to exist before Init.
 */
#include "audio/Music.h"

#include <algorithm>

#include "audio/Sound.h"
#include "core/Settings.h"
#include "platform/Audio.h"

namespace {

struct TrackDef {
    const char* name;
    bool mood, alwaysStart;
};
// Rows are matched to the TRACK_ constants by position, so both have to change together.
constexpr TrackDef TRACKS[Music::TOTAL_TRACKS] = {
    {"dread", false, true},      {"shrine", false, true},  {"moods", true, false}, {"gitchime", true, false},
    {"synthmood", true, false},  {"raindrone", false, false}, {"terror", false, true}, {"shimmer", false, true},
    {"credits", false, true},    {"final", false, true},   {"cathedral", false, true},
};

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

// With v = 0.5 and a music setting of 8 the category gets 0.4.
void Music::SetMusicVolume(float v) { Sound::SetMusicVol(v * std::clamp(Settings::bgm, 0, 10) / 10.0f); }

// A track without a cue counts as stopped, as does an index out of range.
bool Music::CueStopped(int index) {
    if (index < 0 || index >= TOTAL_TRACKS) return true;
    const Track& t = library[index];
    return !t.cue || t.cue->IsStopped();
}

void Music::StopCurrent() {
    if (currentTrack >= 0 && currentTrack < TOTAL_TRACKS && library[currentTrack].cue) library[currentTrack].cue->Stop();
}

// Takes a valid index, as it does not check the range. Without alwaysStart the volume stays as it
// was, so a new track fades in from 0 and a looping one carries on at its level.
void Music::Start(int index) {
    StopCurrent();
    currentTrack = index;
    Track& t = library[index];
    // A fresh cue each start, so a track always begins from its start.
    t.cue = Sound::engine ? Sound::engine->GetCue(t.name) : nullptr;
    if (t.cue) t.cue->Play();
    if (t.alwaysStart) vol = 1;
}

void Music::Update(int goal, float frameTime) {
    if (!isInited) return;
    Fade(goal, frameTime);
    // Runs after Fade, which may have just changed currentTrack; -1 stops every cue.
    StopAllBut(currentTrack);
}

void Music::StopAllBut(int index) {
    // Whatever path the fade took, no cue but the current track's sounds.
    for (int i = 0; i < TOTAL_TRACKS; ++i)
        if (i != index && library[i].cue && library[i].cue->IsPlaying()) library[i].cue->Stop();
}

void Music::Fade(int goal, float ft) {
    goalTrack = goal;

    if (goalTrack != currentTrack) {
        // The fade-out takes one second from full volume: at 0.25 s a frame it goes 0.75, 0.5,
        // 0.25, 0.
        if (vol > 0) {
            vol = std::max(0.f, vol - ft);
            if (vol == 0) StopCurrent();
        }
        if (goalTrack >= 0) {
            // An alwaysStart track cuts in at once, whatever volume the old one still has; others
            // wait for 0.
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
            // vol is left alone here, so a later goal without alwaysStart first waits for it to
            // run down to 0.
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
