#pragma once
#include <array>
#include <memory>
#include <string>

#include "audio/SoundBank.h"
#include "platform/Types.h"

class AudioEngine;
class ContentManager;
#include "platform/Audio.h"

// A positional sound: its instance and where in the world it plays.
struct Cue3D {
    std::unique_ptr<SoundEffectInstance> instance;
    Vector2 loc;
};
// An ambient sound of the outdoor or indoor category and its full volume.
struct CategorySoundInstance {
    std::unique_ptr<SoundEffectInstance> instance;
    float gVol = 0;
};
// An ambient loop: its cue and the seconds until it may play again.
struct Spre {
    std::string cue;
    float wait = 0;
    float maxWait = 3;
};

// Sound effects by cue name from the banks "sfx" and "vox": positional
// sounds played at the pan their caller gives and panned again every frame
// from the listener's x, ambient sounds that fade with the indoor weight, and
// ambient loops re-triggered on a fixed interval while they are asked for. A
// missing name plays nothing.
class Sound {
public:
    static constexpr int TOTAL_CUE3D = 64;
    static constexpr int TOTAL_CATEGORIES = 2, TOTAL_CATEGORY_INSTANCES = 16;
    static constexpr float PAN_WIDTH = 1280;

    static constexpr int SPRE_WAVES = 0, SPRE_SMALL_WAVES = 1, SPRE_SMALL_WAVES_2 = 2, SPRE_TORCH = 3,
                         SPRE_CHIMES = 4, SPRE_STORM = 5, SPRE_RAIN = 6, SPRE_RAIN_IN = 7, SPRE_CREAK = 8,
                         SPRE_CAVE = 9, SPRE_CAVE_DRIPS = 10, SPRE_RAIN_DRIPS = 11, SPRE_BUGS = 12,
                         SPRE_LIGHT_RAIN = 13, SPRE_DUNGEON = 14, SPRE_RED_CHAINS = 15, SPRE_FLAMEJET_START = 16,
                         SPRE_FLAMEJET_BIT = 17, SPRE_TRICKLE = 18, SPRE_STREAM = 19, TOTAL_SPRES = 20;

    // The music engine's manifest of cues beside the banks.
    static constexpr const char* MUSIC_MANIFEST = "sfx/music.txt";

    inline static std::unique_ptr<SoundManager> sndMgr;
    inline static MgrSoundBank* sound = nullptr;      // the bank "sfx"
    inline static MgrSoundBank* voxSound = nullptr;   // the bank "vox"
    inline static std::unique_ptr<AudioEngine> engine;
    inline static std::array<Cue3D, TOTAL_CUE3D> cueBank{};
    inline static std::array<std::array<CategorySoundInstance, TOTAL_CATEGORY_INSTANCES>, TOTAL_CATEGORIES>
        categorySoundInstances{};
    inline static std::array<Spre, TOTAL_SPRES> spres{};

    // Content thread: reads the banks and loads their waves, makes the music
    // engine, sets up the loops. Missing banks leave everything silent.
    static void Init(ContentManager* content);
    // Back to the start state: no banks, no engine, every slot empty.
    static void Reset();
    // Once per frame after loading, in two steps around the music update:
    // the loops' clocks and the pans of the playing positional sounds, from
    // the listener's x...
    static void UpdateLoops(float listenerX);
    // ...then the music engine and the indoor/outdoor mix; with no listener
    // the ambient sounds keep their volume.
    static void UpdateMix(bool hasListener, float indoors);

    // A positional sound from "sfx" or "vox": it plays at `pan` and keeps
    // `loc` so the update can pan it again as the listener moves.
    static void PlayAt(const std::string& name, Vector2 loc, float pan);
    static void PlayVoxAt(const std::string& name, Vector2 loc, float pan);
    static void PlaySnd(const std::string& name);
    // The longest interval of the ambient loops that play a cue; 0 when no
    // loop plays it (the content tool builds such cues as seamless beds).
    static float SpreInterval(const std::string& cue);
    static void PlaySpre(int idx);
    static void PlaySelect() { PlaySnd("select"); }
    static void PlayConfirm() { PlaySnd("confirm"); }
    static void PlayAccept() { PlaySnd("accept"); }
    static void PlayCancel() { PlaySnd("cancel"); }
    // The music engine's "Music" category.
    static void SetMusicVol(float v);

    // The pan of a point `dx` px right of the listener, held in -1..1.
    static float PanAt(float dx);

private:
    // PlaySnd without the trace: the ambient loops, asked for every frame.
    static void PlayNamed(const std::string& name);
    static void PlayBankCue(MgrSoundBank* bank, const std::string& name, float volume, float pan);
    static void Play3DFromBank(MgrSoundBank* bank, const std::string& name, Vector2 loc, float pan);
};
