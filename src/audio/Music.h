#pragma once
#include <array>
#include <memory>
#include <string>

class ContentManager;
#include "platform/Audio.h"

// One music track: its cue name, whether it is a mood piece (played once)
// and whether it starts at once at full volume.
struct Track {
    std::string name;
    bool mood = false;
    bool alwaysStart = false;
    std::unique_ptr<Cue> cue;
};

// Eleven tracks; every frame the caller hands the goal track (or -1 for
// silence) and it is cross-faded at 1 per second: the old track fades out,
// then the new one starts, fading in unless it starts at full volume.
class Music {
public:
    static constexpr int TRACK_DREAD = 0, TRACK_SHRINE = 1, TRACK_MOODS = 2, TRACK_GIT_CHIME = 3,
                         TRACK_SYNTH_MOOD = 4, TRACK_DRONE = 5, TRACK_TERROR = 6, TRACK_SHIMMER = 7,
                         TRACK_CREDITS = 8, TRACK_FINAL = 9, TRACK_CATHEDRAL = 10, TOTAL_TRACKS = 11;

    inline static std::array<Track, TOTAL_TRACKS> library{};
    inline static int currentTrack = -1, goalTrack = -1;
    inline static float vol = 0;
    // The chooser's mood clock: seconds toward the next mood roll.
    inline static float ambientFrame = 0;
    inline static bool isInited = false;

    // Content thread, after the sound banks and the music engine exist.
    static void Init(ContentManager* content);
    static void Reset();
    static void SetMusic(int index) { goalTrack = index; }
    // The "Music" category volume: v x the music setting / 10.
    static void SetMusicVolume(float v);
    static void UpdateMusicVolume() { SetMusicVolume(vol); }
    // Every frame, from the sound update: fades toward `goal` over
    // `frameTime` seconds.
    static void Update(int goal, float frameTime);

private:
    static void Fade(int goal, float frameTime);
    static void StopAllBut(int index);
    static void Start(int index);
    static void StopCurrent();
    static bool CueStopped(int index);
};
