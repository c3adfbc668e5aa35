#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"

class ContentManager;
class RecordReader;
class RecordWriter;

// One wave of a wave bank: a sound effect, or a song in the bank "music".
class BankWave {
public:
    virtual ~BankWave() = default;
    std::string name, path;

    // Loads the wave's asset; false when it is missing.
    virtual bool LoadContent(ContentManager* content, const std::string& assetPath) = 0;
    // Fire and forget; false when it could not play.
    virtual bool Play(float volume, float pitch, float pan) = 0;
    // A new instance to start later; nullptr when none can be made.
    virtual std::unique_ptr<SoundEffectInstance> GetInstance() = 0;

    // The asset the path names: "sfx/" + path with '\' turned into '/' and
    // its extension (last four characters) removed.
    static std::string AssetName(const std::string& path);
};

class BankWaveSoundEffect : public BankWave {
public:
    SoundEffect* effect = nullptr;
    bool LoadContent(ContentManager* content, const std::string& assetPath) override;
    bool Play(float volume, float pitch, float pan) override;
    std::unique_ptr<SoundEffectInstance> GetInstance() override;
};

// Songs play on the media player: no volume, pitch or pan, no instances.
class BankWaveSong : public BankWave {
public:
    Song* song = nullptr;
    bool LoadContent(ContentManager* content, const std::string& assetPath) override;
    bool Play(float volume, float pitch, float pan) override;
    std::unique_ptr<SoundEffectInstance> GetInstance() override { return nullptr; }
};

struct BankSound {
    static constexpr int CAT_OUTDOORS = 0, CAT_INDOORS = 1;

    std::string name;
    std::vector<std::pair<std::string, std::string>> wav;   // (wave name, wave-bank title)
    float volume = 1;
    float pitch = 0;
    int category = -1;
    // (wave bank, wave) per pair once resolved; -1 where a name is missing.
    std::vector<std::pair<int, int>> resolved;
    bool isResolved = false;
};

struct BankCue {
    std::string name;
    std::vector<std::string> bankSnd;
    std::vector<int> sndIdx;   // resolved on first use; -1 for a missing name
    bool isResolved = false;
    int selSnd = -1;
};

struct MgrSoundBank {
    std::string title;
    std::vector<BankSound> bankSound;
    std::vector<BankCue> bankCue;

    // The cue of that name, or nullptr.
    BankCue* GetCue(const std::string& name);
};

struct MgrWaveBank {
    std::string title;
    std::vector<std::unique_ptr<BankWave>> bankWave;
};

// The sound banks and wave banks of "audio/sfx/data/sfx.zxp".
class SoundManager {
public:
    static constexpr const char* PATH = "audio/sfx/data/sfx.zxp";

    std::vector<MgrSoundBank> soundBank;
    std::vector<MgrWaveBank> waveBank;
    std::string loadError;

    // Reads the whole file; on failure nothing is kept and loadError says why.
    bool Read(const std::string& path);
    bool Read(RecordReader& reader);
    void Write(RecordWriter& writer) const;
    // Loads every wave's asset; a missing one is logged once and stays silent.
    void LoadWaves(ContentManager* content);

    MgrSoundBank* GetSoundBank(const std::string& title);

    // Resolves the cue's sound names and their waves on first use, then
    // picks one of its sounds (at random when it has several).
    void Resolve(MgrSoundBank& bank, BankCue& cue);
    BankSound* PickSound(MgrSoundBank& bank, BankCue& cue);
    // The wave of a resolved pair, or nullptr.
    BankWave* GetWave(const std::pair<int, int>& pair);
};
