/*
 * Reads a catalog of sound banks and wave banks, writes it back in the same field order, and turns
 * a cue into a wave to play. A cue lists sound names and a sound lists (wave name, wave-bank
 * title) pairs; both become indexes on first use and stay cached. The working order is Read,
 * LoadWaves, then GetSoundBank, GetCue, PickSound, and GetWave with one of the sound's resolved
 * pairs. The pointers handed out point into data the manager owns, so they die when a later
 * successful Read replaces it.
 */
#include "audio/SoundBank.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "platform/Audio.h"
#include "platform/Content.h"

namespace {
// Smallest records, so that a count larger than the bytes left is refused
// before anything is allocated for it.
constexpr size_t MIN_SOUND_BANK = 1 + 4 + 4;     // title, sound count, cue count
// Totals 17 bytes, so with 30 bytes left a count of 2 (34 bytes) is refused. A minimum must not
// exceed the smallest record Write can produce, or valid data would be turned away.
constexpr size_t MIN_SOUND = 1 + 4 + 4 + 4 + 4;  // name, wave count, volume, pitch, category
constexpr size_t MIN_PAIR = 2;                   // two strings
constexpr size_t MIN_CUE = 1 + 4;                // name, sound-name count
constexpr size_t MIN_WAVE_BANK = 1 + 4;          // title, wave count

// With duplicate names the first one wins.
int Find(const std::vector<BankSound>& sounds, const std::string& name) {
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

// "fx\hit.wav" becomes "fx/hit.wav", loses its last four characters and returns as "sfx/fx/hit".
// The cut goes by length and does not look for a dot.
std::string BankWave::AssetName(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    // A path too short to carry an extension is taken whole.
    if (p.size() > 4) p.resize(p.size() - 4);
    return "sfx/" + p;
}

bool BankWaveSoundEffect::LoadContent(ContentManager* content, const std::string& assetPath) {
    effect = content ? content->LoadSoundEffect(assetPath) : nullptr;
    return effect != nullptr;
}

bool BankWaveSoundEffect::Play(float volume, float pitch, float pan) {
    // The null test comes first, so a wave without an asset returns false. Only the volume is
    // clamped (1.4 plays as 1); pitch and pan pass through unchanged.
    return effect != nullptr && effect->Play(std::clamp(volume, 0.f, 1.f), pitch, pan);
}

std::unique_ptr<SoundEffectInstance> BankWaveSoundEffect::GetInstance() {
    return effect ? effect->CreateInstance() : nullptr;
}

bool BankWaveSong::LoadContent(ContentManager* content, const std::string& assetPath) {
    song = content ? content->LoadSong(assetPath) : nullptr;
    return song != nullptr;
}

bool BankWaveSong::Play(float, float, float) {
    if (song == nullptr) return false;
    MediaPlayer::Play(song, false);
    return true;
}

BankCue* MgrSoundBank::GetCue(const std::string& name) {
    for (BankCue& c : bankCue)
        if (c.name == name) return &c;
    return nullptr;
}

bool SoundManager::Read(const std::string& path) {
    return FileMgr::ReadWith(path, loadError, [this](RecordReader& r) { return Read(r); });
}

bool SoundManager::Read(RecordReader& reader) {
    CatalogReader in(reader);
    // Everything is parsed into locals first, so a failed read leaves the earlier soundBank and
    // waveBank as they were.
    std::vector<MgrSoundBank> banks;
    std::vector<MgrWaveBank> waves;

    int32_t bankCount = in.Count("sound-bank count", MIN_SOUND_BANK);
    // Each loop also tests Ok, so the first bad field ends all the nested loops; the half-filled
    // records stay in the locals and are dropped.
    for (int32_t b = 0; b < bankCount && in.Ok(); ++b) {
        in.Record("sound bank", b);
        MgrSoundBank& bank = banks.emplace_back();
        bank.title = in.Key("title");
        int32_t sounds = in.Count("sound count", MIN_SOUND);
        for (int32_t s = 0; s < sounds && in.Ok(); ++s) {
            BankSound& snd = bank.bankSound.emplace_back();
            snd.name = in.Text("sound name", s);
            int32_t pairs = in.Count("wave count", MIN_PAIR);
            for (int32_t w = 0; w < pairs && in.Ok(); ++w) {
                // The two strings are read in separate statements because C++ does not fix the
                // order in which call arguments are evaluated, and the name comes before the title
                // in the data.
                std::string wav = in.Text("wave name", w);
                std::string wavBank = in.Text("wave-bank title", w);
                snd.wav.emplace_back(std::move(wav), std::move(wavBank));
            }
            snd.volume = in.Float("volume", s);
            snd.pitch = in.Float("pitch", s);
            snd.category = in.Int("category", s);
        }
        int32_t cues = in.Count("cue count", MIN_CUE);
        for (int32_t c = 0; c < cues && in.Ok(); ++c) {
            BankCue& cue = bank.bankCue.emplace_back();
            cue.name = in.Text("cue name", c);
            int32_t names = in.Count("sound-name count", 1);
            for (int32_t n = 0; n < names && in.Ok(); ++n) cue.bankSnd.push_back(in.Text("sound name", n));
        }
    }
    if (in.Ok()) {
        int32_t waveBankCount = in.Count("wave-bank count", MIN_WAVE_BANK);
        for (int32_t b = 0; b < waveBankCount && in.Ok(); ++b) {
            in.Record("wave bank", b);
            MgrWaveBank& bank = waves.emplace_back();
            bank.title = in.Key("title");
            int32_t count = in.Count("wave count", MIN_PAIR);
            for (int32_t w = 0; w < count && in.Ok(); ++w) {
                std::unique_ptr<BankWave> wave;
                // The bank's title decides the wave class, so it has to be read before the waves.
                // The match is exact, including case.
                if (bank.title == "music")
                    wave = std::make_unique<BankWaveSong>();
                else
                    wave = std::make_unique<BankWaveSoundEffect>();
                wave->name = in.Text("wave name", w);
                wave->path = in.Text("wave path", w);
                bank.bankWave.push_back(std::move(wave));
            }
        }
    }
    if (!in.Ok()) {
        loadError = in.Message();
        return false;
    }
    loadError.clear();
    // The old waves are destroyed here and the new ones hold no asset yet, so LoadWaves has to run
    // again after each successful read.
    soundBank = std::move(banks);
    waveBank = std::move(waves);
    return true;
}

// Must mirror Read field by field. Only catalog data is written: resolved indexes, the last pick
// and loaded assets are left out.
void SoundManager::Write(RecordWriter& w) const {
    w.WriteInt32(static_cast<int32_t>(soundBank.size()));
    for (const MgrSoundBank& bank : soundBank) {
        w.WriteString(bank.title);
        w.WriteInt32(static_cast<int32_t>(bank.bankSound.size()));
        for (const BankSound& s : bank.bankSound) {
            w.WriteString(s.name);
            w.WriteInt32(static_cast<int32_t>(s.wav.size()));
            for (const auto& [wav, wavBank] : s.wav) {
                w.WriteString(wav);
                w.WriteString(wavBank);
            }
            w.WriteSingle(s.volume);
            w.WriteSingle(s.pitch);
            w.WriteInt32(s.category);
        }
        w.WriteInt32(static_cast<int32_t>(bank.bankCue.size()));
        for (const BankCue& c : bank.bankCue) {
            w.WriteString(c.name);
            w.WriteInt32(static_cast<int32_t>(c.bankSnd.size()));
            for (const std::string& n : c.bankSnd) w.WriteString(n);
        }
    }
    w.WriteInt32(static_cast<int32_t>(waveBank.size()));
    for (const MgrWaveBank& bank : waveBank) {
        w.WriteString(bank.title);
        w.WriteInt32(static_cast<int32_t>(bank.bankWave.size()));
        for (const auto& wave : bank.bankWave) {
            w.WriteString(wave->name);
            w.WriteString(wave->path);
        }
    }
}

// A missing asset does not stop the loop; that wave keeps a null asset and its Play returns false.
void SoundManager::LoadWaves(ContentManager* content) {
    for (MgrWaveBank& bank : waveBank)
        for (auto& wave : bank.bankWave)
            if (!wave->LoadContent(content, BankWave::AssetName(wave->path)))
                GameConsole::WriteLine("Sound: no wave \"" + wave->name + "\" at " + BankWave::AssetName(wave->path));
}

MgrSoundBank* SoundManager::GetSoundBank(const std::string& title) {
    for (MgrSoundBank& b : soundBank)
        if (b.title == title) return &b;
    return nullptr;
}

void SoundManager::Resolve(MgrSoundBank& bank, BankCue& cue) {
    // Names are looked up once, so later changes to the cue's names or to the banks are not
    // noticed while the flag is set.
    if (cue.isResolved) return;
    cue.isResolved = true;
    cue.sndIdx.clear();
    for (const std::string& n : cue.bankSnd) {
        int idx = Find(bank.bankSound, n);
        // A missing name is stored as -1 too, which keeps sndIdx in step with bankSnd and leaves
        // that name its share of the random picks.
        cue.sndIdx.push_back(idx);
        if (idx < 0) continue;
        BankSound& s = bank.bankSound[idx];
        // Several cues may name the same sound; without this test its pairs would be appended to
        // resolved again.
        if (s.isResolved) continue;
        s.isResolved = true;
        for (const auto& [wav, wavBank] : s.wav) {
            std::pair<int, int> r{-1, -1};
            // The search goes on until a wave is found, so if two banks share a title, the second
            // is tried when the first lacks the wave. A match in bank 2, wave 5 gives {2, 5}.
            for (size_t b = 0; b < waveBank.size() && r.first < 0; ++b) {
                if (waveBank[b].title != wavBank) continue;
                for (size_t w = 0; w < waveBank[b].bankWave.size(); ++w)
                    if (waveBank[b].bankWave[w]->name == wav) {
                        r = {static_cast<int>(b), static_cast<int>(w)};
                        break;
                    }
            }
            // Pushed even when nothing matched, so resolved[i] belongs to wav[i].
            s.resolved.push_back(r);
        }
    }
}

BankSound* SoundManager::PickSound(MgrSoundBank& bank, BankCue& cue) {
    Resolve(bank, cue);
    if (cue.sndIdx.empty()) return nullptr;
    // A single sound takes 0 without drawing a number. The unchecked index below relies on the
    // draw staying under the upper bound.
    int pick = cue.sndIdx.size() > 1 ? Rand::GetRandomInt(0, static_cast<int>(cue.sndIdx.size())) : 0;
    // This is a position in sndIdx, not in bankSound: with sndIdx {7, -1, 3}, a pick of 2 gives
    // sound 3, and a pick of 1 gives nullptr.
    cue.selSnd = pick;
    int idx = cue.sndIdx[static_cast<size_t>(pick)];
    return idx >= 0 && idx < static_cast<int>(bank.bankSound.size()) ? &bank.bankSound[static_cast<size_t>(idx)] : nullptr;
}

BankWave* SoundManager::GetWave(const std::pair<int, int>& pair) {
    // Both halves are range-checked, so the {-1, -1} of an unmatched pair ends here. The bank
    // keeps ownership of the wave returned.
    if (pair.first < 0 || pair.first >= static_cast<int>(waveBank.size())) return nullptr;
    auto& waves = waveBank[static_cast<size_t>(pair.first)].bankWave;
    if (pair.second < 0 || pair.second >= static_cast<int>(waves.size())) return nullptr;
    return waves[static_cast<size_t>(pair.second)].get();
}
