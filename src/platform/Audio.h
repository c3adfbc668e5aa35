#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Sound: sound effects and their instances, songs on the media player, and
// a small music engine (cues by name from a manifest, a "Music" category).
// With no sound device everything is accepted and plays silently.

enum class SoundState { Stopped, Playing, Paused };

class SoundEffect;

class SoundEffectInstance {
public:
    explicit SoundEffectInstance(SoundEffect* effect);
    ~SoundEffectInstance();
    SoundEffectInstance(const SoundEffectInstance&) = delete;
    SoundEffectInstance& operator=(const SoundEffectInstance&) = delete;

    void Play();
    void Stop();
    void Pause();
    SoundState State() const;
    void Dispose();
    bool IsDisposed() const { return disposed; }

    // Volume 0..1, pitch -1..1 (an octave down or up), pan -1..1; applied at once.
    void SetVolume(float v);
    void SetPitch(float p);
    void SetPan(float p);
    float Volume() const { return volume; }
    float Pitch() const { return pitch; }
    float Pan() const { return pan; }
    bool IsLooped = false;

private:
    SoundEffect* effect;
    uint32_t source = 0;   // backend voice
    uint32_t serial = 0;   // the backend that made `source`
    float volume = 1, pitch = 0, pan = 0;
    bool disposed = false;
};

// Mono or stereo 16-bit PCM held by the audio backend.
class SoundEffect {
public:
    SoundEffect(std::vector<int16_t> samples, int channels, int sampleRate);
    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    // Fire and forget; false when no voice was free.
    bool Play(float volume = 1, float pitch = 0, float pan = 0);
    std::unique_ptr<SoundEffectInstance> CreateInstance();

    float DurationSeconds() const;
    uint32_t Buffer() const { return buffer; }
    const int channels, sampleRate;
    const size_t frameCount;

private:
    friend class SoundEffectInstance;
    uint32_t buffer = 0;
    uint32_t serial = 0;   // the backend that holds `buffer`
};

// A streamed music file (Ogg Vorbis).
class Song {
public:
    explicit Song(std::string path) : Path(std::move(path)) {}
    const std::string Path;
};

// Plays one song at a time.
class MediaPlayer {
public:
    static void Play(Song* song, bool loop = true);
    static void Stop();
    static bool IsPlaying();
    static void SetVolume(float v);
    static float Volume();
    // Back to the start state: nothing playing, full volume.
    static void Reset();

private:
    inline static uint32_t stream = 0, serial = 0;
    inline static float volume = 1;
};

// One playing or stopped music cue. Playing a cue that has stopped starts it
// again from the beginning.
class Cue {
public:
    Cue(std::string name, std::string path, bool loop, class AudioCategory* category);
    ~Cue();
    Cue(const Cue&) = delete;
    Cue& operator=(const Cue&) = delete;
    void Play();
    void Stop();
    bool IsPlaying() const;
    bool IsStopped() const { return !IsPlaying(); }
    const std::string Name;

private:
    friend class AudioEngine;
    friend class AudioCategory;
    std::string path;
    bool loop;
    AudioCategory* category;
    uint32_t stream = 0;   // backend stream handle, 0 when stopped
    uint32_t serial = 0;   // the backend that opened `stream`
};

// A volume shared by cues; a change reaches the cues already playing at once.
class AudioCategory {
public:
    explicit AudioCategory(std::string name) : Name(std::move(name)) {}
    ~AudioCategory();
    AudioCategory(const AudioCategory&) = delete;
    AudioCategory& operator=(const AudioCategory&) = delete;
    void SetVolume(float v);
    float Volume() const { return volume; }
    const std::string Name;

private:
    friend class Cue;
    float volume = 1;
    std::vector<Cue*> cues;   // every cue of the category still alive
};

// The music engine: reads a manifest of cues ("name file.ogg loop|once" per
// line, '#' comments, the mode loop when left out), hands out cues by name,
// streams them and keeps the "Music" category. File names are relative to the
// manifest's folder; one that is absolute or climbs out with ".." is refused.
// Update() runs once per frame (the backend refills the streams itself).
class AudioEngine {
public:
    static constexpr size_t MAX_CUES = 256;
    static constexpr size_t MAX_LINE = 512;

    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // False (with one console line) when the manifest cannot be read; the
    // engine then has no cues and GetCue returns nullptr.
    bool Load(const std::string& manifestPath);
    std::unique_ptr<Cue> GetCue(const std::string& name);
    AudioCategory& GetCategory(const std::string& name);
    void Update();
    bool HasCue(const std::string& name) const { return cues.count(name) != 0; }
    // Forgets which unplayable music files were already reported (each is
    // reported once, however often it is asked for).
    static void Reset();

private:
    struct CueInfo {
        std::string path;
        bool loop = true;
    };
    std::string folder;
    std::map<std::string, CueInfo> cues;
    std::map<std::string, std::unique_ptr<AudioCategory>> categories;
};
