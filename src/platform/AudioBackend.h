#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Audio.h"

// The seam between the sound classes and an audio backend (OpenAL or silence).
// Handles are never 0; 0 means "none" (no free voice, a stream that failed).
// Handles of voices and streams the backend has retired are ignored, so a
// caller may hold on to a stale one safely.
class AudioBackend {
public:
    AudioBackend() : serial(++lastSerial) {}
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool HasDevice() const = 0;

    // Tells backends apart across a shutdown and a fresh start, so handles
    // made by an earlier backend are never handed to a later one.
    uint32_t Serial() const { return serial; }

    virtual uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int sampleRate) = 0;
    virtual void DestroyBuffer(uint32_t buffer) = 0;

    // A voice plays one buffer. DestroyVoice on a playing, unlooped voice keeps
    // it until it ends (fire and forget).
    virtual uint32_t CreateVoice() = 0;
    virtual void DestroyVoice(uint32_t voice) = 0;
    virtual void PlayVoice(uint32_t voice, uint32_t buffer, float volume, float pitch, float pan, bool loop) = 0;
    virtual void SetVoice(uint32_t voice, float volume, float pitch, float pan) = 0;
    virtual void StopVoice(uint32_t voice) = 0;
    virtual void PauseVoice(uint32_t voice) = 0;
    // Continues a paused voice where it stopped; nothing for any other state.
    virtual void ResumeVoice(uint32_t voice) = 0;
    virtual SoundState VoiceState(uint32_t voice) = 0;

    // Streamed Ogg Vorbis music; 0 when the file cannot be opened.
    virtual uint32_t OpenStream(const std::string& path, bool loop, float volume) = 0;
    virtual void SetStreamVolume(uint32_t stream, float volume) = 0;
    virtual bool StreamPlaying(uint32_t stream) = 0;
    virtual void CloseStream(uint32_t stream) = 0;

    // Once per frame: refills streams, retires finished one-shot voices.
    virtual void Update() = 0;

private:
    inline static std::atomic<uint32_t> lastSerial{0};
    const uint32_t serial;
};
