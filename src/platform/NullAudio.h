#pragma once
#include <map>
#include <string>

#include "platform/AudioBackend.h"

// Silence: every sound is accepted and "plays" for its length, measured in
// frames of the game loop (each Update() is 1/60 s), so code that waits for a
// sound to end sees it end, the same way on every run. It keeps what it was
// asked for (volumes, pitches, pans) so tests can look.
class NullAudio : public AudioBackend {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    const char* Name() const override { return "null"; }
    bool HasDevice() const override { return false; }

    uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int sampleRate) override;
    void DestroyBuffer(uint32_t buffer) override;

    uint32_t CreateVoice() override;
    void DestroyVoice(uint32_t voice) override;
    void PlayVoice(uint32_t voice, uint32_t buffer, float volume, float pitch, float pan, bool loop) override;
    void SetVoice(uint32_t voice, float volume, float pitch, float pan) override;
    void StopVoice(uint32_t voice) override;
    void PauseVoice(uint32_t voice) override;
    void ResumeVoice(uint32_t voice) override;
    SoundState VoiceState(uint32_t voice) override;

    // The file must exist; a decodable Ogg Vorbis file that does not loop ends
    // after its length, anything else plays until closed.
    uint32_t OpenStream(const std::string& path, bool loop, float volume) override;
    void SetStreamVolume(uint32_t stream, float volume) override;
    bool StreamPlaying(uint32_t stream) override;
    void CloseStream(uint32_t stream) override;

    void Update() override { Advance(FRAME_SECONDS); }
    void Advance(double seconds);

    struct Voice {
        SoundState state = SoundState::Stopped;
        bool loop = false, retire = false;
        double remaining = 0;   // seconds left to play
        float volume = 1, pitch = 0, pan = 0;
    };
    struct Stream {
        std::string path;
        bool loop = false;
        double remaining = -1;   // seconds; below 0 when it has no known end
        float volume = 1;
    };
    // What was asked for; nullptr for an unknown handle.
    const Voice* FindVoice(uint32_t voice) const;
    const Stream* FindStream(uint32_t stream) const;
    const std::map<uint32_t, Voice>& Voices() const { return voices; }
    size_t VoiceCount() const { return voices.size(); }
    size_t StreamCount() const { return streams.size(); }

private:
    uint32_t next = 1;
    std::map<uint32_t, double> lengths;
    std::map<uint32_t, Voice> voices;
    std::map<uint32_t, Stream> streams;
};
