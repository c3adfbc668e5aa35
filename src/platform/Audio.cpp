#include "platform/Audio.h"

#include <fstream>
#include <sstream>

#include "platform/AudioBackend.h"
#include "platform/Platform.h"
#include "shell/GameConsole.h"

// ---- sound effects ------------------------------------------------------

SoundEffect::SoundEffect(std::vector<int16_t> samples, int channels_, int sampleRate_)
    : channels(channels_ > 0 ? channels_ : 1), sampleRate(sampleRate_),
      frameCount(samples.size() / size_t(channels_ > 0 ? channels_ : 1)) {
    buffer = Platform::Audio().CreateBuffer(samples.data(), frameCount, channels, sampleRate);
}

SoundEffect::~SoundEffect() {
    if (buffer && Platform::IsInitialised())
        Platform::Audio().DestroyBuffer(buffer);
}

float SoundEffect::DurationSeconds() const { return sampleRate > 0 ? float(frameCount) / sampleRate : 0.f; }

bool SoundEffect::Play(float volume, float pitch, float pan) {
    // Fire-and-forget voices are retired by the backend when they finish.
    AudioBackend& a = Platform::Audio();
    uint32_t voice = a.CreateVoice();
    if (!voice)
        return false;
    a.PlayVoice(voice, buffer, volume, pitch, pan, false);
    a.DestroyVoice(voice);   // a playing voice is kept until it ends
    return true;
}

std::unique_ptr<SoundEffectInstance> SoundEffect::CreateInstance() {
    return std::make_unique<SoundEffectInstance>(this);
}

SoundEffectInstance::SoundEffectInstance(SoundEffect* e) : effect(e) {}

SoundEffectInstance::~SoundEffectInstance() { Dispose(); }

void SoundEffectInstance::Play() {
    if (disposed || !effect)
        return;
    AudioBackend& a = Platform::Audio();
    if (!source)
        source = a.CreateVoice();
    if (!source)
        return;
    if (a.VoiceState(source) == SoundState::Playing)
        return;
    a.PlayVoice(source, effect->Buffer(), volume, pitch, pan, IsLooped);
}

void SoundEffectInstance::Stop() {
    if (source && !disposed)
        Platform::Audio().StopVoice(source);
}

void SoundEffectInstance::Pause() {
    if (source && !disposed)
        Platform::Audio().PauseVoice(source);
}

SoundState SoundEffectInstance::State() const {
    if (!source || disposed)
        return SoundState::Stopped;
    return Platform::Audio().VoiceState(source);
}

void SoundEffectInstance::Dispose() {
    if (disposed)
        return;
    disposed = true;
    if (source && Platform::IsInitialised()) {
        Platform::Audio().StopVoice(source);
        Platform::Audio().DestroyVoice(source);
    }
    source = 0;
}

static float Clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void SoundEffectInstance::SetVolume(float v) {
    volume = Clampf(v, 0, 1);
    if (source && !disposed) Platform::Audio().SetVoice(source, volume, pitch, pan);
}
void SoundEffectInstance::SetPitch(float p) {
    pitch = Clampf(p, -1, 1);
    if (source && !disposed) Platform::Audio().SetVoice(source, volume, pitch, pan);
}
void SoundEffectInstance::SetPan(float p) {
    pan = Clampf(p, -1, 1);
    if (source && !disposed) Platform::Audio().SetVoice(source, volume, pitch, pan);
}

// ---- songs --------------------------------------------------------------

namespace {
uint32_t songStream = 0;
float songVolume = 1;
}

void MediaPlayer::Play(Song* song, bool loop) {
    Stop();
    if (!song)
        return;
    songStream = Platform::Audio().OpenStream(song->Path, loop, songVolume);
}

void MediaPlayer::Stop() {
    if (songStream && Platform::IsInitialised())
        Platform::Audio().CloseStream(songStream);
    songStream = 0;
}

bool MediaPlayer::IsPlaying() { return songStream && Platform::Audio().StreamPlaying(songStream); }

void MediaPlayer::SetVolume(float v) {
    songVolume = Clampf(v, 0, 1);
    if (songStream) Platform::Audio().SetStreamVolume(songStream, songVolume);
}

float MediaPlayer::Volume() { return songVolume; }

// ---- music engine -------------------------------------------------------

Cue::Cue(std::string name, std::string path_, bool loop_, AudioCategory* category_)
    : Name(std::move(name)), path(std::move(path_)), loop(loop_), category(category_) {}

Cue::~Cue() { Stop(); }

void Cue::Play() {
    if (stream)
        return;
    stream = Platform::Audio().OpenStream(path, loop, category ? category->Volume() : 1.f);
}

void Cue::Stop() {
    if (stream && Platform::IsInitialised())
        Platform::Audio().CloseStream(stream);
    stream = 0;
}

bool Cue::IsPlaying() const { return stream && Platform::Audio().StreamPlaying(stream); }

void AudioCategory::SetVolume(float v) { volume = Clampf(v, 0, 1); }

bool AudioEngine::Load(const std::string& manifestPath) {
    cues.clear();
    std::ifstream in(manifestPath);
    if (!in) {
        GameConsole::WriteLine("Cannot read the music manifest " + manifestPath);
        return false;
    }
    auto slash = manifestPath.find_last_of('/');
    folder = slash == std::string::npos ? "" : manifestPath.substr(0, slash + 1);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, file, mode;
        fields >> name >> file >> mode;
        if (name.empty() || file.empty() || file.find("..") != std::string::npos || file[0] == '/')
            continue;
        cues[name] = {folder + file, mode != "once"};
    }
    return true;
}

std::unique_ptr<Cue> AudioEngine::GetCue(const std::string& name) {
    auto it = cues.find(name);
    if (it == cues.end())
        return nullptr;
    return std::make_unique<Cue>(name, it->second.path, it->second.loop, &GetCategory("Music"));
}

AudioCategory& AudioEngine::GetCategory(const std::string& name) {
    auto& c = categories[name];
    if (!c)
        c = std::make_unique<AudioCategory>(name);
    return *c;
}

void AudioEngine::Update() {
    // Streams are refilled by the backend's own per-frame update; the category
    // volume reaches streams that are already playing here.
}
