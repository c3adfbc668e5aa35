/*
 * Turns sound calls into OpenAL calls through two tables, voices and streams, whose slots callers
 * reach by handle. PlayVoice borrows a source from the pool with AcquireSource and sets it up with
 * Apply; ReleaseSource gives it back when the voice stops, is freed or is found finished. A stream
 * has a source of its own, which OpenStream and Refill both feed from Decode. Update must run
 * regularly, because it collects finished sources and keeps the stream queues filled. Open has to
 * succeed before sounds can be made, since it creates the sources and fills the list of free
 * voices.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Platform.h"
#include "platform/AudioBackend.h"

// stb_vorbis comes compiled in Debian's libstb; only its declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

// The OpenAL Soft backend. Voices are cheap records; an OpenAL source from a
// fixed pool is bound to a voice only while it plays or is paused, so voices
// that have finished cost nothing. Music streams decode Ogg Vorbis a chunk at
// a time into a few queued buffers that Update() refills. Main thread only.
namespace {
constexpr int MAX_SOURCES = 64;         // sounds audible at once
// A slot index plus one must fit the low 16 bits of a handle, so this may not exceed 65535.
constexpr int MAX_VOICES = 1024;        // voice records alive at once
constexpr int MAX_STREAMS = 4;          // music streams open at once
constexpr int STREAM_BUFFERS = 8;       // queued per stream: about 0.75 s in all
constexpr int STREAM_CHUNK_FRAMES = 4096;   // about 0.09 s at 44.1 kHz: small, even decode steps
constexpr int MAX_SAMPLE_RATE = 384000;

// The low half is the slot plus one, the high half the slot's generation: slot 5 in generation 3
// gives 0x00030006. The plus one keeps handle 0 out of use, and HandleIndex turns 0 into -1, which
// the lookups reject.
uint32_t MakeHandle(int index, uint16_t generation) { return (uint32_t(generation) << 16) | uint32_t(index + 1); }
int HandleIndex(uint32_t handle) { return int(handle & 0xFFFF) - 1; }
uint16_t HandleGeneration(uint32_t handle) { return uint16_t(handle >> 16); }

// NaN has to be caught by itself because ordering comparisons with it are false; it becomes the
// low bound, so a NaN volume is silence.
float Clampf(float v, float lo, float hi) { return std::isnan(v) ? lo : std::min(hi, std::max(lo, v)); }

// Voices and pool sources point at each other: when voices[i].source is s, sourceOwner[s] is i,
// and -1 on either side means none. AcquireSource and ReleaseSource set and cut the two links as a
// pair, so changes should go through them.
class OpenAlAudio : public AudioBackend {
public:
    // Works after a failed Open too. AL objects are deleted while the context is current, then the
    // context is detached and destroyed, and the device is closed last because the context lives
    // on it.
    ~OpenAlAudio() override {
        if (ready)
            ReleaseAll();
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
    }

    // Sources let go of their buffers before these are deleted, since OpenAL will not delete a
    // buffer that is still attached or queued.
    void ReleaseAll() {
        for (int i = 0; i < MAX_STREAMS; ++i)
            if (streams[i].used)
                CloseStreamAt(i);
        for (int i = 0; i < sourceCount; ++i) {
            alSourceStop(sources[i]);
            alSourcei(sources[i], AL_BUFFER, 0);
        }
        if (sourceCount)
            alDeleteSources(sourceCount, sources);
        for (auto& s : streams) {
            if (s.source)
                alDeleteSources(1, &s.source);
            alDeleteBuffers(STREAM_BUFFERS, s.buffers);
        }
        for (ALuint b : liveBuffers)
            alDeleteBuffers(1, &b);
    }

    bool Open() {
        device = alcOpenDevice(nullptr);
        if (!device)
            return false;
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context))
            return false;
        ready = true;
        // Sounds are panned by hand and never fade with distance.
        alDistanceModel(AL_NONE);
        alGetError();
        // Fewer sources than asked for are accepted here: sourceCount stops at the first refusal
        // and bounds the later walks over the pool.
        for (sourceCount = 0; sourceCount < MAX_SOURCES; ++sourceCount) {
            alGenSources(1, &sources[sourceCount]);
            if (alGetError() != AL_NO_ERROR)
                break;
            alSourcei(sources[sourceCount], AL_SOURCE_RELATIVE, AL_TRUE);
            sourceOwner[sourceCount] = -1;
        }
        for (auto& s : streams) {
            alGenSources(1, &s.source);
            alGenBuffers(STREAM_BUFFERS, s.buffers);
            if (alGetError() != AL_NO_ERROR)
                return false;
            alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s.source, AL_POSITION, 0, 0, 0);
        }
        if (sourceCount == 0)
            return false;
        canTellDisconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect");
        freeVoices.reserve(MAX_VOICES);
        for (int i = MAX_VOICES - 1; i >= 0; --i)
            freeVoices.push_back(uint16_t(i));
        return true;
    }

    const char* Name() const override { return "openal"; }
    bool HasDevice() const override { return true; }

    // ---- buffers ----------------------------------------------------------

    uint32_t CreateBuffer(const int16_t* samples, size_t frames, int channels, int rate) override {
        if ((channels != 1 && channels != 2) || rate <= 0 || rate > MAX_SAMPLE_RATE || (frames && !samples))
            return 0;
        // Two bytes per sample: 1000 stereo frames make 4000 bytes. The total must fit ALsizei, a
        // 32-bit signed integer.
        size_t bytes = frames * size_t(channels) * sizeof(int16_t);
        if (bytes > size_t(INT32_MAX))
            return 0;
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR || b == 0)
            return 0;
        // An empty sound is stored as one silent frame, so it gets a valid buffer and ends almost
        // at once when played.
        static const int16_t silence[2] = {0, 0};
        const void* data = frames ? static_cast<const void*>(samples) : silence;
        if (!frames)
            bytes = size_t(channels) * sizeof(int16_t);
        alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data, ALsizei(bytes), rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        // Buffer handles are OpenAL's own names, without a generation; this list decides which
        // ones are accepted later.
        liveBuffers.push_back(b);
        return b;
    }

    void DestroyBuffer(uint32_t buffer) override {
        auto it = std::find(liveBuffers.begin(), liveBuffers.end(), buffer);
        if (it == liveBuffers.end())
            return;
        // OpenAL refuses to delete a buffer a source still holds.
        for (int i = 0; i < sourceCount; ++i) {
            ALint held = 0;
            alGetSourcei(sources[i], AL_BUFFER, &held);
            if (uint32_t(held) == buffer && sourceOwner[i] >= 0)
                ReleaseSource(sourceOwner[i]);
        }
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
        liveBuffers.erase(it);
    }

    // ---- voices -----------------------------------------------------------

    uint32_t CreateVoice() override {
        if (freeVoices.empty())
            return 0;
        int i = freeVoices.back();
        freeVoices.pop_back();
        Voice& v = voices[i];
        // Read before the slot is reset, so a reused slot gets a new number and handles from its
        // former use fail in Find. After 65535 the sum wraps to 0, which is replaced by 1.
        uint16_t generation = uint16_t(v.generation + 1);
        v = {};
        v.generation = generation ? generation : 1;
        v.used = true;
        return MakeHandle(i, v.generation);
    }

    void DestroyVoice(uint32_t handle) override {
        int i = Find(handle);
        if (i < 0)
            return;
        Voice& v = voices[i];
        // A playing one-shot is heard to its end; a looping, paused or finished voice is freed
        // now.
        if (v.source >= 0 && !v.loop && SourceState(v.source) == AL_PLAYING) {
            v.retire = true;   // Update() frees it when it ends
            return;
        }
        FreeVoice(i);
    }

    void PlayVoice(uint32_t handle, uint32_t buffer, float volume, float pitch, float pan, bool loop) override {
        int i = Find(handle);
        if (i < 0)
            return;
        Voice& v = voices[i];
        v.volume = Clampf(volume, 0, 1);
        v.pitch = Clampf(pitch, -1, 1);
        v.pan = Clampf(pan, -1, 1);
        v.loop = loop;
        // The old source is given up first: OpenAL does not let AL_BUFFER change on a playing or
        // paused source, and the freed one is available again to AcquireSource below.
        if (v.source >= 0)
            ReleaseSource(i);
        if (!buffer || std::find(liveBuffers.begin(), liveBuffers.end(), buffer) == liveBuffers.end())
            return;
        int s = AcquireSource(i);
        if (s < 0)
            return;   // every source busy: the voice stays stopped
        ALuint src = sources[s];
        alSourcei(src, AL_BUFFER, ALint(buffer));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        Apply(src, v);
        alSourcePlay(src);
    }

    void SetVoice(uint32_t handle, float volume, float pitch, float pan) override {
        int i = Find(handle);
        if (i < 0)
            return;
        Voice& v = voices[i];
        v.volume = Clampf(volume, 0, 1);
        v.pitch = Clampf(pitch, -1, 1);
        v.pan = Clampf(pan, -1, 1);
        if (v.source >= 0)
            Apply(sources[v.source], v);
    }

    void StopVoice(uint32_t handle) override {
        int i = Find(handle);
        if (i >= 0 && voices[i].source >= 0)
            ReleaseSource(i);
    }

    void PauseVoice(uint32_t handle) override {
        int i = Find(handle);
        if (i >= 0 && voices[i].source >= 0 && SourceState(voices[i].source) == AL_PLAYING)
            alSourcePause(sources[voices[i].source]);
    }

    void ResumeVoice(uint32_t handle) override {
        int i = Find(handle);
        // Only a paused source is played, since alSourcePlay on a playing one would start it again
        // from the beginning.
        if (i >= 0 && voices[i].source >= 0 && SourceState(voices[i].source) == AL_PAUSED)
            alSourcePlay(sources[voices[i].source]);
    }

    SoundState VoiceState(uint32_t handle) override {
        int i = Find(handle);
        if (i < 0 || voices[i].source < 0)
            return SoundState::Stopped;
        switch (SourceState(voices[i].source)) {
        case AL_PLAYING: return SoundState::Playing;
        case AL_PAUSED: return SoundState::Paused;
        default: ReleaseSource(i); return SoundState::Stopped;
        }
    }

    // ---- streams ----------------------------------------------------------

    uint32_t OpenStream(const std::string& path, bool loop, float volume) override {
        if (lost)
            return 0;
        int i = 0;
        while (i < MAX_STREAMS && streams[i].used)
            ++i;
        if (i == MAX_STREAMS) {
            Platform::Log("Too many music streams open: " + path);
            return 0;
        }
        int error = 0;
        stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
        if (!vorbis)
            return 0;
        stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > unsigned(MAX_SAMPLE_RATE)) {
            stb_vorbis_close(vorbis);
            return 0;
        }
        Stream& s = streams[i];
        uint16_t generation = uint16_t(s.generation + 1);
        s.generation = generation ? generation : 1;
        s.used = true;
        s.vorbis = vorbis;
        s.channels = std::min(info.channels, 2);
        s.rate = int(info.sample_rate);
        s.loop = loop;
        s.decoderDone = false;
        s.finished = false;
        s.volume = Clampf(volume, 0, 1);
        alSourcef(s.source, AL_GAIN, s.volume);
        alSourcei(s.source, AL_BUFFER, 0);
        int queued = 0;
        // Primes the queue until it is full or the file runs out: a 10000-frame file without
        // looping fills three buffers with 4096, 4096 and 1808 frames, and the rest stay unused.
        for (int b = 0; b < STREAM_BUFFERS && Decode(s, s.buffers[b]); ++b) {
            alSourceQueueBuffers(s.source, 1, &s.buffers[b]);
            ++queued;
        }
        // A file that yields no audio still gets a handle, which reports as not playing and holds
        // its slot until closed.
        if (queued)
            alSourcePlay(s.source);
        else
            s.finished = true;
        return MakeHandle(i, s.generation);
    }

    void SetStreamVolume(uint32_t handle, float volume) override {
        int i = FindStream(handle);
        if (i < 0)
            return;
        streams[i].volume = Clampf(volume, 0, 1);
        alSourcef(streams[i].source, AL_GAIN, streams[i].volume);
    }

    bool StreamPlaying(uint32_t handle) override {
        int i = FindStream(handle);
        return i >= 0 && !streams[i].finished;
    }

    void CloseStream(uint32_t handle) override {
        int i = FindStream(handle);
        if (i >= 0)
            CloseStreamAt(i);
    }

    void Update() override {
        if (canTellDisconnect && !lost) {
            ALCint connected = 1;
            alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                // Unplugged: every source has stopped for good. Music reports
                // it has ended so the game moves on; the rest is silence.
                lost = true;
                Platform::Log("The sound device was lost: playing silently");
                for (auto& st : streams)
                    st.finished = true;
            }
        }
        for (int s = 0; s < sourceCount; ++s) {
            int owner = sourceOwner[s];
            if (owner < 0)
                continue;
            ALint state = SourceState(s);
            if (state == AL_PLAYING || state == AL_PAUSED)
                continue;
            if (voices[owner].retire)
                FreeVoice(owner);
            else
                ReleaseSource(owner);
        }
        for (auto& s : streams)
            if (s.used && !s.finished)
                Refill(s);

    }

private:
    struct Voice {
        uint16_t generation = 0;
        bool used = false, retire = false, loop = false;
        int source = -1;
        float volume = 1, pitch = 0, pan = 0;
    };
    // decoderDone means the file gives no more samples while queued buffers may still be sounding;
    // finished means playback is over, which is what StreamPlaying reports. The generation
    // outlives a close so that OpenStream can count on from it.
    struct Stream {
        uint16_t generation = 0;
        bool used = false, loop = false, decoderDone = false, finished = false;
        stb_vorbis* vorbis = nullptr;
        int channels = 0, rate = 0;
        float volume = 1;
        ALuint source = 0;
        ALuint buffers[STREAM_BUFFERS] = {};
    };

    int Find(uint32_t handle) const {
        int i = HandleIndex(handle);
        if (i < 0 || i >= MAX_VOICES || !voices[i].used || voices[i].generation != HandleGeneration(handle))
            return -1;
        return i;
    }

    int FindStream(uint32_t handle) const {
        int i = HandleIndex(handle);
        if (i < 0 || i >= MAX_STREAMS || !streams[i].used || streams[i].generation != HandleGeneration(handle))
            return -1;
        return i;
    }

    ALint SourceState(int s) const {
        // Starts as stopped, so a query that fails and writes nothing reads as an ended sound.
        ALint state = AL_STOPPED;
        alGetSourcei(sources[s], AL_SOURCE_STATE, &state);
        return state;
    }

    // Pitch is in octaves: 1 doubles the speed, -1 halves it. A pan of 0.6 puts the source at
    // (0.6, 0, -0.8), still at distance 1; the max keeps the root's argument from going below 0.
    static void Apply(ALuint src, const Voice& v) {
        alSourcef(src, AL_GAIN, v.volume);
        alSourcef(src, AL_PITCH, std::exp2(v.pitch));
        // Equal-distance placement on a half circle in front of the listener;
        // stereo buffers ignore it and play as recorded.
        alSource3f(src, AL_POSITION, v.pan, 0, -std::sqrt(std::max(0.f, 1 - v.pan * v.pan)));
    }

    // PlayVoice has already released the voice's source, so the Update between the passes cannot
    // free the very voice that is asking.
    int AcquireSource(int voice) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int s = 0; s < sourceCount; ++s) {
                if (sourceOwner[s] < 0) {
                    sourceOwner[s] = voice;
                    voices[voice].source = s;
                    return s;
                }
            }
            if (pass == 0)
                Update();   // sources of voices that ended since the last frame come back
        }
        return -1;
    }

    void ReleaseSource(int voice) {
        int s = voices[voice].source;
        if (s < 0)
            return;
        // Stopped before the buffer is detached, as OpenAL requires; detaching also lets
        // DestroyBuffer delete the buffer later.
        alSourceStop(sources[s]);
        alSourcei(sources[s], AL_BUFFER, 0);
        sourceOwner[s] = -1;
        voices[voice].source = -1;
    }

    void FreeVoice(int i) {
        ReleaseSource(i);
        voices[i].used = false;
        voices[i].retire = false;
        freeVoices.push_back(uint16_t(i));
    }

    // Decodes the next chunk into an OpenAL buffer; false when nothing is left.
    bool Decode(Stream& s, ALuint buffer) {
        if (s.decoderDone)
            return false;
        int frames = 0;
        bool rewound = false;
        // Fills the chunk across the end of a looping file so that no gap is heard: with 1000
        // frames left it takes those, seeks to the start and reads 3096 more. The decoder takes
        // its room in shorts, hence the factor channels, but returns frames.
        while (frames < STREAM_CHUNK_FRAMES) {
            int n = stb_vorbis_get_samples_short_interleaved(s.vorbis, s.channels, pcm + frames * s.channels,
                                                             (STREAM_CHUNK_FRAMES - frames) * s.channels);
            if (n > 0) {
                frames += n;
                rewound = false;
                continue;
            }
            // A looping stream starts over; a file that yields nothing even
            // from its start ends instead of spinning here.
            if (!s.loop || rewound || !stb_vorbis_seek_start(s.vorbis)) {
                s.decoderDone = true;
                break;
            }
            rewound = true;
        }
        // A short last chunk still counts; false comes only when not one frame was decoded.
        if (frames == 0)
            return false;
        // OpenAL copies the samples, so the one pcm array serves all streams. The buffer must be
        // out of the queue here, because a queued one cannot be refilled.
        alBufferData(buffer, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm,
                     ALsizei(frames * s.channels * sizeof(int16_t)), s.rate);
        return true;
    }

    void Refill(Stream& s) {
        ALint processed = 0;
        alGetSourcei(s.source, AL_BUFFERS_PROCESSED, &processed);
        // Each played buffer is taken off, refilled and put at the back. Once decoding is done it
        // stays off the queue, which thus drains to 0.
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(s.source, 1, &b);
            if (Decode(s, b))
                alSourceQueueBuffers(s.source, 1, &b);
        }
        ALint state = AL_STOPPED, queued = 0;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        alGetSourcei(s.source, AL_BUFFERS_QUEUED, &queued);
        // A stopped source with buffers queued has only been starved and is started again; with
        // none left the stream has been heard to the end.
        if (state != AL_PLAYING && state != AL_PAUSED) {
            if (queued > 0)
                alSourcePlay(s.source);   // it ran dry during a long frame
            else
                s.finished = true;
        }
    }

    // Stop comes first, as a playing source does not accept a new AL_BUFFER. The OpenAL source and
    // buffers are kept for the next OpenStream in this slot.
    void CloseStreamAt(int i) {
        Stream& s = streams[i];
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);   // unqueues everything
        if (s.vorbis)
            stb_vorbis_close(s.vorbis);
        s.vorbis = nullptr;
        s.used = false;
        s.finished = true;
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool ready = false;   // the context is current: AL objects may exist
    bool canTellDisconnect = false, lost = false;
    ALuint sources[MAX_SOURCES] = {};
    int sourceOwner[MAX_SOURCES] = {};
    int sourceCount = 0;
    Voice voices[MAX_VOICES];
    std::vector<uint16_t> freeVoices;
    std::vector<ALuint> liveBuffers;
    Stream streams[MAX_STREAMS];
    int16_t pcm[STREAM_CHUNK_FRAMES * 2] = {};
};
}

AudioBackend* CreateOpenAlAudio() {
    auto* audio = new OpenAlAudio();
    // A half-opened backend is deleted here, and its destructor releases what Open had made; the
    // caller gets nullptr.
    if (!audio->Open()) {
        delete audio;
        return nullptr;
    }
    return audio;
}
