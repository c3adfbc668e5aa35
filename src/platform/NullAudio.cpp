#include <chrono>
#include <map>

#include "platform/AudioBackend.h"

// Silence: every sound is accepted and "plays" for its length in wall time,
// so code that waits for a sound to end still sees it end.
class NullAudio : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool HasDevice() const override { return false; }

    uint32_t CreateBuffer(const int16_t*, size_t frames, int, int rate) override {
        uint32_t id = next++;
        lengths[id] = rate > 0 ? double(frames) / rate : 0;
        return id;
    }
    void DestroyBuffer(uint32_t b) override { lengths.erase(b); }

    uint32_t CreateVoice() override {
        uint32_t id = next++;
        voices[id] = {};
        return id;
    }
    void DestroyVoice(uint32_t v) override { voices.erase(v); }
    void PlayVoice(uint32_t v, uint32_t buffer, float, float, float, bool loop) override {
        auto it = voices.find(v);
        if (it == voices.end()) return;
        it->second.state = SoundState::Playing;
        it->second.loop = loop;
        auto len = lengths.count(buffer) ? lengths[buffer] : 0.0;
        it->second.end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(len));
    }
    void SetVoice(uint32_t, float, float, float) override {}
    void StopVoice(uint32_t v) override {
        if (voices.count(v)) voices[v].state = SoundState::Stopped;
    }
    void PauseVoice(uint32_t v) override {
        if (voices.count(v) && voices[v].state == SoundState::Playing) voices[v].state = SoundState::Paused;
    }
    SoundState VoiceState(uint32_t v) override {
        auto it = voices.find(v);
        if (it == voices.end()) return SoundState::Stopped;
        Voice& voice = it->second;
        if (voice.state == SoundState::Playing && !voice.loop && Clock::now() >= voice.end)
            voice.state = SoundState::Stopped;
        return voice.state;
    }

    uint32_t OpenStream(const std::string&, bool, float) override {
        uint32_t id = next++;
        streams[id] = true;
        return id;
    }
    void SetStreamVolume(uint32_t, float) override {}
    bool StreamPlaying(uint32_t s) override { return streams.count(s) != 0; }
    void CloseStream(uint32_t s) override { streams.erase(s); }
    void Update() override {}

private:
    using Clock = std::chrono::steady_clock;
    struct Voice {
        SoundState state = SoundState::Stopped;
        bool loop = false;
        Clock::time_point end{};
    };
    uint32_t next = 1;
    std::map<uint32_t, double> lengths;
    std::map<uint32_t, Voice> voices;
    std::map<uint32_t, bool> streams;
};

AudioBackend* CreateNullAudio() { return new NullAudio(); }
