// Sound effects: content-src/sound/sfx.txt -> the waves under "sfx/effects/"
// and the banks "audio/sfx/data/sfx.zxp".
//
// The recipe file is read word by word:
//   cue <name> [bank=sfx|vox] [category=outdoors|indoors] [bed=yes]
//     starts a cue; each "sound" below it is one of the cue's random choices.
//     A bed is an ambient loop's cue: its layers last the loop's interval
//     plus a cross-fade, so copies re-triggered on the interval join
//     without a gap (the interval is the game's own, by cue name).
//   sound [volume=V] [pitch=P]
//     starts a sound: one wave, rendered from the layers below it.
//   layer <kind> key=value ...
//     adds a layer (tone, noise, voice, crackle, drip, swell) to the sound.
//
// Every wave is levelled by loudness (not by its peak), so the sounds'
// volumes set how loud they are against each other.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundBank.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "mkcontent/Catalogs.h"
#include "mkcontent/Synth.h"

using namespace catalogs;

namespace {

// The kind is kept as written and checked when the layer is rendered, not while the recipe is
// read. The parameters hold just the keys given in the recipe.
struct Layer {
    std::string kind;
    synth::Params params;
};
struct SoundSrc {
    float volume = 1, pitch = 0;
    std::vector<Layer> layers;
};
// A category of -1 means the recipe gave none; it is passed on to the bank's sounds as it is.
struct CueSrc {
    std::string name, bank = "sfx";
    int category = -1;
    bool bed = false;
    std::vector<SoundSrc> sounds;
};

// The loudness every wave is levelled to, the peak none may pass, and the
// cross-fade of a bed (at most half its interval).
constexpr float LOUDNESS = 0.2f, PEAK_LIMIT = 0.95f, BED_FADE = 0.4f;

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". An empty key is refused, an
// empty value is let through for the caller to judge. On failure `key` and `value` keep what they
// held.
bool KeyValue(const BuildContext& ctx, const Row& row, const std::string& cell, std::string& key, std::string& value) {
    size_t eq = cell.find('=');
    if (eq == std::string::npos || eq == 0) {
        ctx.Error(row.Where() + ": expected key=value, found \"" + cell + "\"");
        return false;
    }
    key = cell.substr(0, eq);
    value = cell.substr(eq + 1);
    return true;
}

// The place in the recipe is held by the vectors themselves: a sound joins the last cue and a
// layer the last sound of that cue, so the order of rows matters. A misplaced row or a cell
// without a key ends the reading at once; unknown settings are reported and reading goes on, so
// one run can show several. The result is then left to ctx.failed.
bool ReadRecipes(const BuildContext& ctx, std::vector<CueSrc>& cues) {
    std::vector<Row> rows;
    if (!ReadTables(ctx, "sound", "sfx.txt", rows, true)) return false;
    for (const Row& row : rows) {
        const std::string& what = row.Cell(0);
        std::string key, value;
        if (what == "cue") {
            CueSrc& c = cues.emplace_back();
            // The name must be set before the settings are read, because bed=yes looks up the loop
            // interval by it.
            c.name = row.Cell(1);
            for (size_t i = 2; i < row.cells.size(); ++i) {
                if (!KeyValue(ctx, row, row.cells[i], key, value)) return false;
                // The value is part of each test, so a known key with a wrong value, such as
                // bank=music, falls through to the "unknown cue setting" error.
                if (key == "bank" && (value == "sfx" || value == "vox"))
                    c.bank = value;
                else if (key == "category" && (value == "outdoors" || value == "indoors"))
                    c.category = value == "outdoors" ? BankSound::CAT_OUTDOORS : BankSound::CAT_INDOORS;
                else if (key == "bed" && value == "yes" && Sound::SpreInterval(c.name) > 0)
                    c.bed = true;
                else if (key == "bed")
                    ctx.Error(row.Where() + ": only an ambient loop's cue is a bed (bed=yes)");
                else
                    ctx.Error(row.Where() + ": unknown cue setting \"" + row.cells[i] + "\"");
            }
        } else if (what == "sound") {
            if (cues.empty()) {
                ctx.Error(row.Where() + ": a sound comes after its cue");
                return false;
            }
            SoundSrc& s = cues.back().sounds.emplace_back();
            for (size_t i = 1; i < row.cells.size(); ++i) {
                if (!KeyValue(ctx, row, row.cells[i], key, value)) return false;
                // Both settings are plain floats, so the key picks the field to fill and one
                // conversion serves them; a null target marks an unknown key.
                float* target = key == "volume" ? &s.volume : key == "pitch" ? &s.pitch : nullptr;
                if (target == nullptr)
                    ctx.Error(row.Where() + ": unknown sound setting \"" + key + "\"");
                else
                    ToFloat(ctx, row, value, key.c_str(), *target);
            }
        } else if (what == "layer") {
            if (cues.empty() || cues.back().sounds.empty()) {
                ctx.Error(row.Where() + ": a layer comes after its sound");
                return false;
            }
            Layer& l = cues.back().sounds.back().layers.emplace_back();
            l.kind = row.Cell(1);
            for (size_t i = 2; i < row.cells.size(); ++i) {
                if (!KeyValue(ctx, row, row.cells[i], key, value)) return false;
                if (key == "wave") {
                    static const char* const WAVES[] = {"sine", "square", "saw", "tri"};
                    // Parameters are floats, so a wave name is stored as its place in WAVES: "saw"
                    // becomes 2. The order of that table is therefore part of what the synth is
                    // given, and must not be changed on its own.
                    int w = -1;
                    for (int k = 0; k < 4; ++k)
                        if (value == WAVES[k]) w = k;
                    if (w < 0) ctx.Error(row.Where() + ": wave is sine, square, saw or tri");
                    l.params[key] = static_cast<float>(w);
                } else {
                    float v = 0;
                    // A value that does not convert leaves the key out of the parameters
                    // altogether.
                    if (ToFloat(ctx, row, value, key.c_str(), v)) l.params[key] = v;
                }
            }
        } else {
            ctx.Error(row.Where() + ": lines start with \"cue\", \"sound\" or \"layer\"");
        }
    }
    return !ctx.failed;
}

}  // namespace

// Reads the whole recipe first, then renders and writes the waves one by one while filling the
// banks in memory, and writes the bank file last. A failure on the way leaves the waves written so
// far on disk but does not touch the bank file.
bool BuildSounds(const BuildContext& ctx) {
    std::vector<CueSrc> cues;
    if (!ReadRecipes(ctx, cues)) return false;

    SoundManager mgr;
    // The positions count: the cue loop picks 0 for "sfx" and 1 for "vox".
    mgr.soundBank.resize(2);
    mgr.soundBank[0].title = "sfx";
    mgr.soundBank[1].title = "vox";
    MgrWaveBank& waves = mgr.waveBank.emplace_back();
    waves.title = "effects";
    std::map<std::string, bool> seen;
    for (const CueSrc& c : cues) {
        // The bank is part of the key, so the same cue name may appear once in each bank.
        const std::string id = c.bank + ":" + c.name;
        if (seen[id]) {
            ctx.Error("sound/sfx.txt: cue \"" + c.name + "\" of bank " + c.bank + " is written twice");
            return false;
        }
        seen[id] = true;
        MgrSoundBank& bank = mgr.soundBank[c.bank == "sfx" ? 0 : 1];
        BankCue& cue = bank.bankCue.emplace_back();
        cue.name = c.name;
        for (size_t i = 0; i < c.sounds.size(); ++i) {
            const SoundSrc& s = c.sounds[i];
            // This one name serves as file name, wave name, sound name and noise seed: the first
            // sound of a cue "rain" in bank sfx is "sfx_rain_0". The check for repeated cues above
            // keeps two sounds from writing the same file.
            const std::string wave = c.bank + "_" + c.name + "_" + std::to_string(i);
            std::vector<float> samples;
            const float interval = c.bed ? Sound::SpreInterval(c.name) : 0;
            // The fade takes at most half the interval: 3 seconds give the full 0.4, while 0.5
            // seconds give 0.25. For a cue that is no bed both values are 0 and go unused.
            const float fade = std::min(BED_FADE, interval / 2);
            for (size_t l = 0; l < s.layers.size(); ++l) {
                // A copy, so the changes for a bed do not reach the recipe.
                synth::Params p = s.layers[l].params;
                if (c.bed) {
                    // The whole bed sounds from the start to the end of the
                    // cross-fade; the fades shape it instead of the layer's.
                    p["dur"] = interval + fade;
                    p["attack"] = 0;
                    p["delay"] = 0;
                    p["period"] = interval;
                    auto w = p.find("waves");
                    // The count is made whole and at least 1: 2.4 becomes 2, 0.2 becomes 1, and a
                    // layer that gives none gets 1.
                    p["waves"] = std::max(1.f, std::round(w == p.end() ? 1.f : w->second));
                }
                // The seed is taken from the wave's name and the layer's number, so layers of one
                // sound get different seed texts. Renaming a cue or moving its sounds or layers
                // changes these texts, and with them the noise. The layers of a sound all go into
                // the same `samples`.
                if (!synth::RenderLayer(s.layers[l].kind, p, synth::Seed(wave + std::to_string(l)), samples)) {
                    ctx.Error("sound/sfx.txt: cue \"" + c.name + "\": unknown layer kind \"" + s.layers[l].kind + "\"");
                    return false;
                }
            }
            // The loop is closed before levelling, so that loudness and peak are set on the
            // samples that are written and not on a tail that is still to be blended in.
            if (c.bed) synth::LoopFade(samples, interval, fade);
            synth::Level(samples, LOUDNESS, PEAK_LIMIT);
            if (!WriteContentFile(ctx, "sfx/effects/" + wave + ".wav", synth::Wav(samples))) return false;

            auto bw = std::make_unique<BankWaveSoundEffect>();
            bw->name = wave;
            // The bank's path uses a backslash and starts below "sfx/", while the file above is
            // written with forward slashes from the content root.
            bw->path = "effects\\" + wave + ".wav";
            waves.bankWave.push_back(std::move(bw));

            BankSound& snd = bank.bankSound.emplace_back();
            snd.name = wave;
            // A sound points to its wave by name and wave bank title, not by address, so the title
            // must stay equal to the one given to `waves`.
            snd.wav.emplace_back(wave, waves.title);
            snd.volume = s.volume;
            snd.pitch = s.pitch;
            snd.category = c.category;
            // The cue lists its sounds by name too, which keeps the list valid while bankSound
            // grows.
            cue.bankSnd.push_back(wave);
        }
    }
    RecordWriter w;
    mgr.Write(w);
    // The bytes are read back before they are written, so a bank the game's own reader refuses
    // does not replace the file. This proves that they can be read; the values are not compared.
    RecordReader check(w.Bytes(), SoundManager::PATH);
    SoundManager back;
    if (!back.Read(check)) {
        ctx.Error("sound banks do not read back: " + back.loadError);
        return false;
    }
    return WriteContentFile(ctx, SoundManager::PATH, w.Bytes());
}

namespace {

ContentDumper soundDumper(
    "sound banks", [](const std::string& path) { return EndsWith(path, "audio/sfx/data/sfx.zxp"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        // `ok` is filled in while the reader is being built, so it has its value before the test
        // below. That test looks at it first: a file that did not open is not parsed, and the
        // message tells the two failures apart.
        RecordReader r(ReadFileBytes(path, ok), path);
        SoundManager mgr;
        if (!ok || !mgr.Read(r)) {
            out += (ok ? mgr.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        for (const MgrSoundBank& b : mgr.soundBank) {
            out += "sound bank " + b.title + "\n";
            for (const BankSound& s : b.bankSound) {
                out += "  sound " + s.name + " volume " + FloatText(s.volume) + " pitch " + FloatText(s.pitch) +
                       " category " + std::to_string(s.category) + "\n";
                // Each pair holds the wave's name first and the title of its wave bank second, as
                // BuildSounds stores them.
                for (const auto& [wav, bank] : s.wav) out += "    wave " + wav + " in " + bank + "\n";
            }
            for (const BankCue& c : b.bankCue) {
                out += "  cue " + c.name + ":";
                for (const std::string& n : c.bankSnd) out += " " + n;
                out += "\n";
            }
        }
        // Wave banks come after the sound banks, so a wave named by a sound above can be looked up
        // here with its path.
        for (const MgrWaveBank& b : mgr.waveBank) {
            out += "wave bank " + b.title + "\n";
            for (const auto& w : b.bankWave) out += "  " + w->name + " " + w->path + "\n";
        }
        return true;
    });

}  // namespace
