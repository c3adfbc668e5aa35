/*
 * Plays effects, songs and music cues through whichever audio backend is running. Every stored
 * voice, buffer or stream handle is kept with the serial of the backend that made it, and Live()
 * checks that serial before the handle is used. After a shutdown the old handles therefore turn
 * into no-ops. Cues and their category point at each other, and each unlinks itself when
 * destroyed.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/AudioBackend.h"
#include "platform/Content.h"
#include "platform/Platform.h"

namespace {
// NaN becomes the lower bound, so a NaN pitch or pan ends up at -1, not 0.
float Clampf(float v, float lo, float hi) { return std::isnan(v) ? lo : std::min(hi, std::max(lo, v)); }

// The running backend when it is the one that made a handle, else nullptr: a
// handle outlives a platform shutdown and must not reach the next backend.
AudioBackend* Live(uint32_t serial) {
    // Serial 0 means no backend was ever recorded. IsInitialised is asked before Platform::Audio()
    // is touched.
    if (!serial || !Platform::IsInitialised() || Platform::Audio().Serial() != serial)
        return nullptr;
    return &Platform::Audio();
}

// For making new handles; existing ones go through Live().
AudioBackend* Current() { return Platform::IsInitialised() ? &Platform::Audio() : nullptr; }

// Music whose file cannot be opened is reported once: the music code asks
// for a stopped track again every frame.
std::set<std::string> reportedCues;
}

// ---- sound effects ------------------------------------------------------

SoundEffect::SoundEffect(std::vector<int16_t> samples, int channels_, int sampleRate_)
    : channels(channels_ > 0 ? channels_ : 1), sampleRate(sampleRate_),
      frameCount(samples.size() / size_t(channels_ > 0 ? channels_ : 1)) {
    // Without a running platform both buffer and serial stay 0, and this effect remains silent
    // even if a platform starts later. Frames count per channel: 44100 stereo samples are 22050
    // frames.
    if (AudioBackend* a = Current()) {
        buffer = a->CreateBuffer(samples.data(), frameCount, channels, sampleRate);
        serial = a->Serial();
    }
}

SoundEffect::~SoundEffect() {
    if (AudioBackend* a = Live(serial); a && buffer)
        a->DestroyBuffer(buffer);
}

float SoundEffect::DurationSeconds() const { return sampleRate > 0 ? float(frameCount) / sampleRate : 0.f; }

bool SoundEffect::Play(float volume, float pitch, float pan) {
    AudioBackend* a = Live(serial);
    if (!a || !buffer)
        return false;
    uint32_t voice = a->CreateVoice();
    if (!voice)
        return false;
    a->PlayVoice(voice, buffer, Clampf(volume, 0, 1), Clampf(pitch, -1, 1), Clampf(pan, -1, 1), false);
    // Asked before DestroyVoice, because the handle is given up there.
    bool started = a->VoiceState(voice) == SoundState::Playing;
    a->DestroyVoice(voice);   // a playing voice is kept until it ends
    return started;
}

// The instance keeps a bare pointer to this effect, so the effect must outlive every Play on it.
std::unique_ptr<SoundEffectInstance> SoundEffect::CreateInstance() {
    return std::make_unique<SoundEffectInstance>(this);
}

SoundEffectInstance::SoundEffectInstance(SoundEffect* e) : effect(e) {}

SoundEffectInstance::~SoundEffectInstance() { Dispose(); }

void SoundEffectInstance::Play() {
    if (disposed || !effect)
        return;
    AudioBackend* a = Live(effect->serial);
    if (!a)
        return;
    if (source && serial != a->Serial())
        source = 0;
    // The voice is made on the first Play and kept until Dispose. When none is free, source stays
    // 0 and the next Play tries again.
    if (!source) {
        source = a->CreateVoice();
        serial = a->Serial();
    }
    if (!source)
        return;
    // Play starts, resumes or does nothing depending on the voice. IsLooped is read only on a
    // start from Stopped, so changing it during playback waits for the next start.
    switch (a->VoiceState(source)) {
    case SoundState::Playing: return;
    case SoundState::Paused: a->ResumeVoice(source); return;
    case SoundState::Stopped: a->PlayVoice(source, effect->Buffer(), volume, pitch, pan, IsLooped); return;
    }
}

void SoundEffectInstance::Stop() {
    if (AudioBackend* a = Live(serial); a && source && !disposed)
        a->StopVoice(source);
}

void SoundEffectInstance::Pause() {
    if (AudioBackend* a = Live(serial); a && source && !disposed)
        a->PauseVoice(source);
}

SoundState SoundEffectInstance::State() const {
    AudioBackend* a = Live(serial);
    if (!a || !source || disposed)
        return SoundState::Stopped;
    return a->VoiceState(source);
}

void SoundEffectInstance::Dispose() {
    if (disposed)
        return;
    disposed = true;
    if (AudioBackend* a = Live(serial); a && source) {
        // Stopping comes first because DestroyVoice lets a playing, unlooped voice run to its end.
        a->StopVoice(source);
        a->DestroyVoice(source);
    }
    source = 0;
}

void SoundEffectInstance::SetVolume(float v) {
    // Stored even when there is no voice yet; the next start passes it on. Pitch and pan work the
    // same way.
    volume = Clampf(v, 0, 1);
    if (AudioBackend* a = Live(serial); a && source && !disposed) a->SetVoice(source, volume, pitch, pan);
}
void SoundEffectInstance::SetPitch(float p) {
    pitch = Clampf(p, -1, 1);
    if (AudioBackend* a = Live(serial); a && source && !disposed) a->SetVoice(source, volume, pitch, pan);
}
void SoundEffectInstance::SetPan(float p) {
    pan = Clampf(p, -1, 1);
    if (AudioBackend* a = Live(serial); a && source && !disposed) a->SetVoice(source, volume, pitch, pan);
}

// ---- songs --------------------------------------------------------------

void MediaPlayer::Play(Song* song, bool loop) {
    // Runs before the checks, so playing a null song still silences the current one.
    Stop();
    AudioBackend* a = Current();
    if (!song || !a)
        return;
    stream = a->OpenStream(song->Path, loop, volume);
    serial = a->Serial();
    if (!stream)
        Platform::Log("Cannot play song " + song->Path);
}

void MediaPlayer::Stop() {
    if (AudioBackend* a = Live(serial); a && stream)
        a->CloseStream(stream);
    stream = 0;
}

bool MediaPlayer::IsPlaying() {
    AudioBackend* a = Live(serial);
    return a && stream && a->StreamPlaying(stream);
}

void MediaPlayer::SetVolume(float v) {
    // The volume is kept between songs and given to the next stream when it opens.
    volume = Clampf(v, 0, 1);
    if (AudioBackend* a = Live(serial); a && stream)
        a->SetStreamVolume(stream, volume);
}

float MediaPlayer::Volume() { return volume; }

void MediaPlayer::Reset() {
    // Must come before serial is cleared, or Live() would find no backend and the stream would
    // stay open.
    Stop();
    serial = 0;
    volume = 1;
}

// ---- music engine -------------------------------------------------------

Cue::Cue(std::string name, std::string path_, bool loop_, AudioCategory* category_)
    : Name(std::move(name)), path(std::move(path_)), loop(loop_), category(category_) {
    if (category)
        category->cues.push_back(this);
}

Cue::~Cue() {
    Stop();
    // Leaves the category's list so that SetVolume never reaches a destroyed cue.
    if (category)
        std::erase(category->cues, this);
}

void Cue::Play() {
    if (IsPlaying())
        return;
    Stop();   // a cue that ended starts over
    AudioBackend* a = Current();
    if (!a)
        return;
    stream = a->OpenStream(path, loop, category ? category->Volume() : 1.f);
    serial = a->Serial();
    // insert() succeeds only for a path not reported before, so two cues sharing one file log
    // once. The set is capped at MAX_CUES, after which new failures go unlogged.
    if (!stream && reportedCues.size() < AudioEngine::MAX_CUES && reportedCues.insert(path).second)
        Platform::Log("Cannot play music cue " + Name + " from " + path);
}

void Cue::Stop() {
    if (AudioBackend* a = Live(serial); a && stream)
        a->CloseStream(stream);
    stream = 0;
}

bool Cue::IsPlaying() const {
    AudioBackend* a = Live(serial);
    return a && stream && a->StreamPlaying(stream);
}

AudioCategory::~AudioCategory() {
    for (Cue* c : cues)
        c->category = nullptr;   // cues may outlive their engine; they keep their last volume
}

void AudioCategory::SetVolume(float v) {
    volume = Clampf(v, 0, 1);
    // Cues without a stream are passed over; they read the category's volume when they next open
    // one.
    for (Cue* c : cues)
        if (AudioBackend* a = Live(c->serial); a && c->stream)
            a->SetStreamVolume(c->stream, volume);
}

AudioEngine::~AudioEngine() = default;

void AudioEngine::Reset() { reportedCues.clear(); }

bool AudioEngine::Load(const std::string& manifestPath) {
    // Cleared before the file is opened, so a failed load leaves no cues. Cue objects already
    // handed out hold their own copy of the path and are not affected.
    cues.clear();
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        Platform::Log("Cannot read the music manifest " + manifestPath);
        return false;
    }
    auto slash = manifestPath.find_last_of('/');
    // "music/list.txt" gives "music/", a bare file name gives an empty folder.
    folder = slash == std::string::npos ? "" : manifestPath.substr(0, slash + 1);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Binary mode keeps the carriage return of CRLF files, which would otherwise stick to the
        // last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, file, mode, extra;
        fields >> name >> file >> mode >> extra;
        bool loop = mode.empty() || mode == "loop";
        // Fields absent from the line stay empty. "boss boss.ogg once # loud" fits, as the fourth
        // field starts with '#'; "boss boss.ogg twice" is skipped.
        bool fits = line.size() <= MAX_LINE && (mode.empty() || mode == "loop" || mode == "once") &&
                    (extra.empty() || extra[0] == '#');
        if (!fits || file.empty() || !ContentManager::IsSafeAssetName(file)) {
            Platform::Log("Music manifest line " + std::to_string(lineNo) + " skipped");
            continue;
        }
        // A full table still accepts a line that redefines a known name, and the later line wins.
        // The first new name ends the reading.
        if (cues.size() >= MAX_CUES && !cues.count(name)) {
            Platform::Log("Music manifest: too many cues, the rest skipped");
            break;
        }
        cues[name] = {folder + file, loop};
    }
    return true;
}

std::unique_ptr<Cue> AudioEngine::GetCue(const std::string& name) {
    auto it = cues.find(name);
    if (it == cues.end())
        return nullptr;
    // Each call makes a separate cue owned by the caller, linked to the "Music" category.
    return std::make_unique<Cue>(name, it->second.path, it->second.loop, &GetCategory("Music"));
}

AudioCategory& AudioEngine::GetCategory(const std::string& name) {
    // The map holds pointers, so a category's address stays fixed while others are added, and cues
    // can keep it.
    auto& c = categories[name];
    if (!c)
        c = std::make_unique<AudioCategory>(name);
    return *c;
}

void AudioEngine::Update() {
    // Streams are refilled by the backend's own per-frame update and category
    // volumes reach playing cues when they are set, so nothing is left here.
}
