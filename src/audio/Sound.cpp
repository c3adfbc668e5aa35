/*
 * Turns cue names into playing sounds by going from cue to a picked sound to its waves in the wave
 * bank. Positional sounds take a slot in cueBank and ambient ones a slot per category, while the
 * rest are played and not tracked. Each frame UpdateLoops counts down the loops and pans the
 * positional slots, then UpdateMix runs the music engine and sets the ambient volumes. The bank
 * pointers point into sndMgr, so they are valid only as long as it lives.
 */
#include "audio/Sound.h"

#include <algorithm>

#include "audio/Music.h"
#include "core/DrawTrace.h"
#include "core/GameConsole.h"
#include "platform/Audio.h"
#include "platform/Content.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

struct SpreDef {
    const char* cue;
    float interval;
};
// The position of a row is its SPRE_ index, which PlaySpre takes. A cue may stand in more than one
// row, as "smallwaves" does, and each row then keeps its own clock.
constexpr SpreDef SPRE_DEFS[Sound::TOTAL_SPRES] = {
    {"waves", 3.0f},     {"smallwaves", 3.0f}, {"smallwaves", 3.2f},   {"torch", 3.0f},      {"chimes", 3.0f},
    {"storm", 3.0f},     {"rain", 3.05f},      {"rainin", 3.1f},       {"creak", 3.15f},     {"cave", 3.15f},
    {"drips", 3.15f},    {"raindrips", 3.15f}, {"bugs", 3.15f},        {"lightrain", 3.15f}, {"dungeon", 3.15f},
    {"dchains", 3.15f},  {"flamejetstart", 0.35f}, {"flamejetbit", 0.35f}, {"trickle", 2.5f}, {"stream", 2.5f},
};

}  // namespace

// Looks at every row because a cue can repeat: "smallwaves" has 3.0 and 3.2, so the result is 3.2.
float Sound::SpreInterval(const std::string& cue) {
    float longest = 0;
    for (const SpreDef& d : SPRE_DEFS)
        if (cue == d.cue) longest = std::max(longest, d.interval);
    return longest;
}

namespace {

// Maps the setting from 0..10 to 0..1, so 7 gives 0.7 and values outside the range are held to its
// ends.
float SfxVolume() { return std::clamp(Settings::sfx, 0, 10) / 10.0f; }

// An empty slot and one whose sound has ended both count as free.
bool Playing(const std::unique_ptr<SoundEffectInstance>& i) { return i && i->State() == SoundState::Playing; }

}  // namespace

void Sound::Init(ContentManager* content) {
    auto mgr = std::make_unique<SoundManager>();
    if (mgr->Read(SoundManager::PATH)) {
        mgr->LoadWaves(content);
    } else {
        GameConsole::WriteLine("Sound: no sound banks, effects stay silent");
        // A failed read may leave banks partly filled; clearing them makes the lookups below find
        // nothing.
        mgr->soundBank.clear();
        mgr->waveBank.clear();
    }
    sndMgr = std::move(mgr);
    // Looked up once the manager is in place. Every play function tests these pointers, so a
    // missing bank just means silence.
    sound = sndMgr->GetSoundBank("sfx");
    voxSound = sndMgr->GetSoundBank("vox");

    auto eng = std::make_unique<AudioEngine>();
    std::string manifest = content ? content->ResolvePath(MUSIC_MANIFEST) : std::string("Content/") + MUSIC_MANIFEST;
    if (!manifest.empty()) eng->Load(manifest);
    eng->Update();
    engine = std::move(eng);

    // A wait of 0 lets each loop sound on its first request.
    for (int i = 0; i < TOTAL_SPRES; ++i) spres[i] = Spre{SPRE_DEFS[i].cue, 0, SPRE_DEFS[i].interval};
    for (Cue3D& c : cueBank) c = Cue3D{};
    for (auto& cat : categorySoundInstances)
        for (CategorySoundInstance& c : cat) c = CategorySoundInstance{};
}

// Playing instances go before the manager that holds their waves, and Music drops its cues before
// the engine that made them is destroyed.
void Sound::Reset() {
    for (Cue3D& c : cueBank) c = Cue3D{};
    for (auto& cat : categorySoundInstances)
        for (CategorySoundInstance& c : cat) c = CategorySoundInstance{};
    for (int i = 0; i < TOTAL_SPRES; ++i) spres[i] = Spre{SPRE_DEFS[i].cue, 0, SPRE_DEFS[i].interval};
    sound = voxSound = nullptr;
    sndMgr.reset();
    Music::Reset();
    engine.reset();
}

// A sound 640 px to the right gets 0.5, and from 1280 px on it stays at 1.
float Sound::PanAt(float dx) { return std::clamp(dx / PAN_WIDTH, -1.f, 1.f); }

// Plays all the waves of the picked sound together, skipping those that cannot be found. The
// volume is the product of the sound's own, the caller's and the setting.
void Sound::PlayBankCue(MgrSoundBank* bank, const std::string& name, float volume, float pan) {
    if (bank == nullptr || !sndMgr) return;
    BankCue* cue = bank->GetCue(name);
    if (cue == nullptr) return;
    BankSound* s = sndMgr->PickSound(*bank, *cue);
    if (s == nullptr) return;
    for (const auto& pair : s->resolved) {
        BankWave* w = sndMgr->GetWave(pair);
        if (w == nullptr) continue;
        if (!w->Play(s->volume * volume * SfxVolume(), s->pitch, pan))
            GameConsole::WriteLine("*** Can't get sound effect instance: " + w->name + " *** no voice free");
    }
}

// Unlike PlayBankCue, this starts only the first wave that yields an instance, because a slot
// holds just one. The free slot is sought first, so a full bank returns before a sound is picked.
void Sound::Play3DFromBank(MgrSoundBank* bank, const std::string& name, Vector2 loc, float pan) {
    if (bank == nullptr || !sndMgr) return;
    Cue3D* slot = nullptr;
    for (Cue3D& c : cueBank)
        if (!Playing(c.instance)) {
            slot = &c;
            break;
        }
    if (slot == nullptr) return;   // 64 playing: this one is dropped
    BankCue* cue = bank->GetCue(name);
    if (cue == nullptr) return;
    BankSound* s = sndMgr->PickSound(*bank, *cue);
    if (s == nullptr) return;
    // The ended instance is released before a new one is requested, so the slot stays empty if no
    // wave yields one.
    slot->instance.reset();
    for (const auto& pair : s->resolved) {
        BankWave* w = sndMgr->GetWave(pair);
        if (w == nullptr) continue;
        auto inst = w->GetInstance();
        if (!inst) continue;
        // The volume is fixed at the start; UpdateLoops later changes only the pan.
        inst->SetVolume(std::clamp(s->volume * SfxVolume(), 0.f, 1.f));
        inst->SetPitch(std::clamp(s->pitch, -1.f, 1.f));
        inst->SetPan(pan);
        inst->Play();
        slot->instance = std::move(inst);
        slot->loc = loc;
        return;
    }
}

void Sound::PlayAt(const std::string& name, Vector2 loc, float pan) { Play3DFromBank(sound, name, loc, pan); }

void Sound::PlayVoxAt(const std::string& name, Vector2 loc, float pan) { Play3DFromBank(voxSound, name, loc, pan); }

void Sound::PlaySnd(const std::string& name) {
    // Tests follow which interface and state cues a frame plays.
    if (DrawTrace::Active()) DrawTrace::Step(("Sound.PlaySnd " + name).c_str());
    PlayNamed(name);
}

void Sound::PlayNamed(const std::string& name) {
    if (sound == nullptr || !sndMgr) return;
    BankCue* cue = sound->GetCue(name);
    if (cue == nullptr) return;
    // Resolve comes before sndIdx is read, since the first index decides the category. A negative
    // index leaves the cue uncategorised.
    sndMgr->Resolve(*sound, *cue);
    int category = -1;
    if (!cue->sndIdx.empty() && cue->sndIdx[0] >= 0) category = sound->bankSound[cue->sndIdx[0]].category;
    if (category == BankSound::CAT_OUTDOORS || category == BankSound::CAT_INDOORS) {
        for (CategorySoundInstance& slot : categorySoundInstances[category]) {
            if (Playing(slot.instance)) continue;
            slot.instance.reset();
            BankSound* s = sndMgr->PickSound(*sound, *cue);
            if (s == nullptr) return;
            for (const auto& pair : s->resolved) {
                BankWave* w = sndMgr->GetWave(pair);
                if (w == nullptr) continue;
                slot.instance = w->GetInstance();
                if (slot.instance) break;
            }
            if (!slot.instance) return;
            // Keeps the full volume apart from the instance's current one, so UpdateMix can scale
            // from it each frame without the error building up.
            slot.gVol = s->volume * SfxVolume();
            slot.instance->SetPitch(std::clamp(s->pitch, -1.f, 1.f));
            slot.instance->SetVolume(0);   // the next update fades it to its place
            slot.instance->Play();
            return;
        }
    }
    // Reached by cues of no ambient category, and by ambient ones when all 16 slots are playing;
    // those sound centred and outside the indoor mix.
    PlayBankCue(sound, name, 1, 0);
}

// May be asked every frame: requests are ignored until the wait has run out. The wait restarts
// even when the cue is missing, so the lookup is repeated once per interval and not each frame.
void Sound::PlaySpre(int idx) {
    if (idx < 0 || idx >= TOTAL_SPRES) return;
    Spre& s = spres[idx];
    if (s.wait > 0) return;
    PlayNamed(s.cue);
    s.wait = s.maxWait;
}

void Sound::SetMusicVol(float v) {
    if (engine) engine->GetCategory("Music").SetVolume(std::clamp(v, 0.f, 1.f));
}

void Sound::UpdateLoops(float listenerX) {
    DrawTrace::Step("Sound.Update");
    // The wait may run far below 0 while a loop is not asked for; PlaySpre only tests whether it
    // is above 0, so the next request plays at once.
    for (Spre& s : spres) s.wait -= GameClock::frameTime;
    for (Cue3D& c : cueBank)
        if (Playing(c.instance)) c.instance->SetPan(PanAt(c.loc.X - listenerX));
}

// Shares the ambient volume between the categories by the indoor weight: at 0.25 a sound with gVol
// 0.8 plays at 0.6 if outdoor and 0.2 if indoor. The engine is updated even without a listener,
// but an ambient sound started then stays at volume 0 until there is one.
void Sound::UpdateMix(bool hasListener, float indoors) {
    if (engine) engine->Update();
    if (!hasListener) return;
    const float in = std::clamp(indoors, 0.f, 1.f);
    for (int cat = 0; cat < TOTAL_CATEGORIES; ++cat)
        for (CategorySoundInstance& slot : categorySoundInstances[cat])
            if (Playing(slot.instance))
                slot.instance->SetVolume(std::clamp(slot.gVol * (cat == BankSound::CAT_OUTDOORS ? 1 - in : in), 0.f, 1.f));
}
