#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Audio.h"

// The seam between the sound classes and an audio backend (OpenAL or silence).
// Handles are never 0; 0 means "none" (no free voice, a stream that failed).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool HasDevice() const = 0;

    virtual uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int sampleRate) = 0;
    virtual void DestroyBuffer(uint32_t buffer) = 0;

    virtual uint32_t CreateVoice() = 0;
    virtual void DestroyVoice(uint32_t voice) = 0;
    virtual void PlayVoice(uint32_t voice, uint32_t buffer, float volume, float pitch, float pan, bool loop) = 0;
    virtual void SetVoice(uint32_t voice, float volume, float pitch, float pan) = 0;
    virtual void StopVoice(uint32_t voice) = 0;
    virtual void PauseVoice(uint32_t voice) = 0;
    virtual SoundState VoiceState(uint32_t voice) = 0;

    // Streamed Ogg Vorbis music; 0 when the file cannot be opened.
    virtual uint32_t OpenStream(const std::string& path, bool loop, float volume) = 0;
    virtual void SetStreamVolume(uint32_t stream, float volume) = 0;
    virtual bool StreamPlaying(uint32_t stream) = 0;
    virtual void CloseStream(uint32_t stream) = 0;

    // Once per frame: refills streams, retires finished one-shot voices.
    virtual void Update() = 0;
};
