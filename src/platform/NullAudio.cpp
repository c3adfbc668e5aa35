/*
 * Plays sounds as bookkeeping: a buffer is kept only as its length in seconds, and a voice or
 * stream as a countdown with the settings last asked for. PlayVoice loads the countdown from the
 * buffer's length and Advance runs it down, so no time passes unless Advance is called. One
 * counter, starting at 1, hands out the handles for buffers, voices and streams alike, which
 * leaves 0 to mean failure. An unknown voice or stream handle changes nothing.
 */
#include "platform/NullAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

// Only the declarations: Debian's libstb carries the compiled decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

uint32_t NullAudio::CreateBuffer(const int16_t*, size_t frames, int channels, int rate) {
    if ((channels != 1 && channels != 2) || rate <= 0)
        return 0;
    uint32_t id = next++;
    // A frame holds one sample per channel, so the channel count does not enter: 22050 frames at
    // 44100 Hz last 0.5 s, mono or stereo.
    lengths[id] = double(frames) / rate;
    return id;
}

void NullAudio::DestroyBuffer(uint32_t b) { lengths.erase(b); }

uint32_t NullAudio::CreateVoice() {
    uint32_t id = next++;
    voices[id] = {};
    return id;
}

void NullAudio::DestroyVoice(uint32_t v) {
    auto it = voices.find(v);
    if (it == voices.end())
        return;
    // Paused or looping voices have no end to wait for and are erased at once; a playing one-shot
    // is left for Advance to remove.
    if (it->second.state == SoundState::Playing && !it->second.loop)
        it->second.retire = true;   // kept until it ends, as a real device does
    else
        voices.erase(it);
}

void NullAudio::PlayVoice(uint32_t v, uint32_t buffer, float volume, float pitch, float pan, bool loop) {
    auto it = voices.find(v);
    if (it == voices.end())
        return;
    Voice& voice = it->second;
    voice.volume = std::clamp(volume, 0.f, 1.f);
    voice.pitch = std::clamp(pitch, -1.f, 1.f);
    voice.pan = std::clamp(pan, -1.f, 1.f);
    voice.loop = loop;
    auto len = lengths.find(buffer);
    if (len == lengths.end()) {
        voice.state = SoundState::Stopped;
        return;
    }
    // exp2 turns the pitch from octaves into a speed factor: a 2 s buffer gets 1 s at pitch 1, 2 s
    // at pitch 0 and 4 s at pitch -1.
    voice.state = SoundState::Playing;
    // A higher pitch plays faster, so it also ends sooner.
    voice.remaining = len->second / std::exp2(double(voice.pitch));
}

void NullAudio::SetVoice(uint32_t v, float volume, float pitch, float pan) {
    auto it = voices.find(v);
    if (it == voices.end())
        return;
    it->second.volume = std::clamp(volume, 0.f, 1.f);
    it->second.pitch = std::clamp(pitch, -1.f, 1.f);
    it->second.pan = std::clamp(pan, -1.f, 1.f);
}

void NullAudio::StopVoice(uint32_t v) {
    auto it = voices.find(v);
    if (it != voices.end())
        it->second.state = SoundState::Stopped;
}

void NullAudio::PauseVoice(uint32_t v) {
    auto it = voices.find(v);
    if (it != voices.end() && it->second.state == SoundState::Playing)
        it->second.state = SoundState::Paused;
}

void NullAudio::ResumeVoice(uint32_t v) {
    auto it = voices.find(v);
    if (it != voices.end() && it->second.state == SoundState::Paused)
        it->second.state = SoundState::Playing;
}

SoundState NullAudio::VoiceState(uint32_t v) {
    auto it = voices.find(v);
    return it == voices.end() ? SoundState::Stopped : it->second.state;
}

uint32_t NullAudio::OpenStream(const std::string& path, bool loop, float volume) {
    std::error_code ec;
    // With ec passed in, a path that cannot be examined yields false instead of an exception.
    if (!std::filesystem::is_regular_file(path, ec))
        return 0;
    Stream s{path, loop, -1, std::clamp(volume, 0.f, 1.f)};
    if (!loop) {
        int error = 0;
        if (stb_vorbis* f = stb_vorbis_open_filename(path.c_str(), &error, nullptr)) {
            stb_vorbis_info info = stb_vorbis_get_info(f);
            if (info.sample_rate > 0)
                s.remaining = double(stb_vorbis_stream_length_in_samples(f)) / info.sample_rate;
            stb_vorbis_close(f);
        }
    }
    uint32_t id = next++;
    streams[id] = std::move(s);
    return id;
}

void NullAudio::SetStreamVolume(uint32_t s, float volume) {
    auto it = streams.find(s);
    if (it != streams.end())
        it->second.volume = std::clamp(volume, 0.f, 1.f);
}

bool NullAudio::StreamPlaying(uint32_t s) {
    auto it = streams.find(s);
    // Both a positive rest and the -1 of a stream without a known end count as playing; comparing
    // with exactly 0 works because Advance clamps the end to 0.
    return it != streams.end() && it->second.remaining != 0;
}

void NullAudio::CloseStream(uint32_t s) { streams.erase(s); }

void NullAudio::Advance(double seconds) {
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        if (v.state == SoundState::Playing && !v.loop) {
            v.remaining -= seconds;
            if (v.remaining <= 0) {
                v.remaining = 0;
                v.state = SoundState::Stopped;
            }
        }
        // Tested after the countdown, so a retired voice goes in the same call in which it ends;
        // erase returns the next iterator, which keeps the walk valid.
        if (v.retire && v.state != SoundState::Playing)
            it = voices.erase(it);
        else
            ++it;
    }
    // Streams at -1 must be skipped: the clamp would lift them to 0 and end them.
    for (auto& [id, s] : streams)
        if (s.remaining > 0)
            s.remaining = std::max(0.0, s.remaining - seconds);
}

const NullAudio::Voice* NullAudio::FindVoice(uint32_t v) const {
    auto it = voices.find(v);
    return it == voices.end() ? nullptr : &it->second;
}

const NullAudio::Stream* NullAudio::FindStream(uint32_t s) const {
    auto it = streams.find(s);
    return it == streams.end() ? nullptr : &it->second;
}

AudioBackend* CreateNullAudio() { return new NullAudio(); }
