#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundBank.h"

// Only the declarations: Debian's libstb carries the compiled decoder.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

// What the built sample sounds and music sound like, measured on the files
// the content tool wrote beside the tests.
namespace {

constexpr int RATE = 22050;

std::vector<float> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> out;
    if (bytes.size() < 44) return out;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, &bytes[i], 2);
        out.push_back(v / 32768.f);
    }
    return out;
}

std::vector<float> ReadOgg(const std::string& path) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) out.push_back(data[i * channels] / 32768.f);
    free(data);
    return out;
}

double Rms(const std::vector<float>& s, long from, long count) {
    double e = 0;
    const long n = static_cast<long>(s.size());
    for (long i = from; i < from + count; ++i) {
        float v = s[static_cast<size_t>(((i % n) + n) % n)];   // around the loop
        e += double(v) * v;
    }
    return std::sqrt(e / double(count));
}

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// The pieces the music list marks as looping, with their tempo.
std::map<std::string, double> LoopingPieces() {
    std::map<std::string, double> pieces;
    std::ifstream manifest("Content/sfx/music.txt");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream f(line);
        std::string name, file, mode;
        if (!(f >> name >> file >> mode) || name[0] == '#' || mode != "loop") continue;
        std::ifstream src(std::string(ALDRENE_SOURCE_DIR) + "/content-src/music/" + name + ".txt");
        std::string word;
        double tempo = 0;
        while (src >> word)
            if (word == "tempo") src >> tempo;
        pieces[name] = tempo;
    }
    return pieces;
}

TEST(SampleMusic, LoopingPiecesLastWholeBeatsAndJoinWithoutADip) {
    auto pieces = LoopingPieces();
    ASSERT_GE(pieces.size(), 6u);
    for (const auto& [name, tempo] : pieces) {
        ASSERT_GT(tempo, 0) << name;
        std::vector<float> s = ReadOgg("Content/sfx/music/" + name + ".ogg");
        ASSERT_GT(s.size(), size_t(RATE)) << name;
        const double beat = 60.0 / tempo * RATE;
        const double beats = s.size() / beat;
        EXPECT_NEAR(beats, std::round(beats), 1.5 / beat) << name << " lasts " << beats << " beats";

        // Played in a loop: neither the half second after the loop point nor
        // the half second across it is much quieter than the half second
        // before it.
        const long n = static_cast<long>(s.size()), half = RATE / 2;
        const double before = Rms(s, n - half, half);
        EXPECT_GT(Db(Rms(s, 0, half) / before), -6) << name;
        EXPECT_GT(Db(Rms(s, -half / 2, half) / before), -6) << name;
    }
}

// Terror's drums and its grinding line start on the half-beat grid, and stay
// on it when the piece comes round again.
TEST(SampleMusic, TerrorsDrumsStayOnTheBeatAcrossTheLoop) {
    std::vector<float> s = ReadOgg("Content/sfx/music/terror.ogg");
    ASSERT_FALSE(s.empty());
    const double halfBeat = 60.0 / 132 / 2 * RATE;
    std::vector<float> twice = s;
    twice.insert(twice.end(), s.begin(), s.end());
    const long win = RATE / 200;   // 5 ms
    std::vector<double> energy;
    for (size_t i = 0; i + win <= twice.size(); i += win) energy.push_back(Rms(twice, long(i), win));
    int onsets = 0, acrossTheLoop = 0;
    for (size_t w = 2; w < energy.size(); ++w) {
        if (energy[w] < 0.05 || energy[w] < 4 * std::max(energy[w - 1], energy[w - 2])) continue;
        double at = double(w * win);
        double off = std::fmod(at, halfBeat);
        off = std::min(off, halfBeat - off);
        EXPECT_LT(off, 0.012 * RATE) << "onset at " << at / RATE << " s";
        ++onsets;
        if (at > double(s.size())) ++acrossTheLoop;
    }
    EXPECT_GT(onsets, 20);
    EXPECT_GT(acrossTheLoop, 10);
}

struct Bank {
    SoundManager mgr;
    bool ok = mgr.Read(SoundManager::PATH);   // under "Content" beside the tests
    const BankSound* Sound(const std::string& cue, size_t i = 0) {
        MgrSoundBank* b = mgr.GetSoundBank("sfx");
        if (!b) return nullptr;
        for (const BankCue& c : b->bankCue)
            if (c.name == cue && i < c.bankSnd.size())
                for (const BankSound& s : b->bankSound)
                    if (s.name == c.bankSnd[i]) return &s;
        return nullptr;
    }
    static std::string WavePath(const BankSound& s) { return "Content/sfx/effects/" + s.wav.at(0).first + ".wav"; }
};

// How loud a sound is heard in play: its loudest tenth of a second (a shorter
// sound counted over the whole tenth), the deepest rumble weighed less, times
// its volume in the bank.
double HeardLoudness(const BankSound& snd) {
    std::vector<float> s = ReadWav(Bank::WavePath(snd));
    // The ear gives little weight to the deepest rumble: a gentle high-pass.
    const float a = 1 - std::exp(-2 * 3.14159265f * 100 / RATE);
    float low = 0;
    for (float& v : s) v -= (low += a * (v - low));
    const long w = RATE / 10;
    s.resize(std::max(s.size(), size_t(w)), 0);
    double best = 0;
    for (size_t i = 0; i + w <= s.size(); i += 64) {
        double e = 0;
        for (long j = 0; j < w; ++j) e += double(s[i + j]) * s[i + j];
        best = std::max(best, e);
    }
    return std::sqrt(best / w) * snd.volume;
}
double HeardLoudness(Bank& bank, const std::string& cue) {
    const BankSound* snd = bank.Sound(cue);
    return snd ? HeardLoudness(*snd) : 0;
}

// Every wave is levelled to one loudness (unless its peak holds it back), so
// the bank's volumes alone say how loud the sounds are against each other.
TEST(SampleSounds, WavesShareOneLoudnessAndLouderEventsAreHeardLouder) {
    Bank bank;
    ASSERT_TRUE(bank.ok) << bank.mgr.loadError;
    std::vector<std::pair<double, std::string>> levels;
    for (const BankSound& snd : bank.mgr.GetSoundBank("sfx")->bankSound) {
        std::vector<float> s = ReadWav(Bank::WavePath(snd));
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        if (peak < 0.9f) levels.emplace_back(HeardLoudness(snd) / snd.volume, snd.name);
    }
    ASSERT_GT(levels.size(), 40u);
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2].first;
    for (const auto& [level, name] : levels) EXPECT_LT(std::fabs(Db(level / median)), 4) << name;

    const std::pair<const char*, const char*> louder[] = {
        {"crash", "footstep"}, {"crashbig", "crash"},  {"giantstep", "step"}, {"hammerhit", "swing"},
        {"bossdie", "hit"},    {"hfootstep", "footstep"}, {"crash", "move"},  {"vanquished", "select"},
    };
    for (const auto& [loud, soft] : louder) {
        double l = HeardLoudness(bank, loud), s = HeardLoudness(bank, soft);
        ASSERT_GT(s, 0) << soft;
        EXPECT_GT(Db(l / s), 1.5) << loud << " against " << soft;
    }
}

// An ambient bed re-triggered on its loop's interval (rounded up to whole
// frames, as the countdown runs) joins without a gap: a steady bed never
// jumps by more than 3 dB between two twentieths of a second around the
// joins; one made of clicks (which jump by nature) keeps its level over each
// half second across a join. And every sound ends in silence
// rather than being cut off, the drops of a drip layer too.
TEST(SampleSounds, BedsJoinWithoutAGapAndEverySoundEndsFaded) {
    Bank bank;
    ASSERT_TRUE(bank.ok) << bank.mgr.loadError;
    const std::pair<const char*, bool> beds[] = {
        {"waves", true},  {"smallwaves", true}, {"storm", true},   {"rain", true},   {"rainin", true},
        {"cave", true},   {"bugs", true},       {"lightrain", true}, {"dungeon", true}, {"trickle", true},
        {"stream", true}, {"flamejetbit", true}, {"torch", false},
    };
    for (const auto& [cue, steady] : beds) {
        const BankSound* snd = bank.Sound(cue);
        ASSERT_NE(snd, nullptr) << cue;
        std::vector<float> one = ReadWav(Bank::WavePath(*snd));
        const float interval = Sound::SpreInterval(cue);
        ASSERT_GT(interval, 0) << cue;
        const size_t step = size_t(std::ceil(interval * 60 - 1e-3) / 60.0 * RATE);
        std::vector<float> mix(step * 4 + one.size(), 0);
        for (int k = 0; k < 5; ++k)
            for (size_t i = 0; i < one.size() && k * step + i < mix.size(); ++i) mix[k * step + i] += one[i];
        if (steady) {
            // Noise of a dark bed may jump near 3 dB by itself: the joins may
            // be as rough as the middle of one copy, and no rougher.
            const long w = RATE / 20;
            auto roughest = [&](const std::vector<float>& s, long from, long to) {
                double worst = 0;
                for (long at = from; at + 2 * w <= to; at += w / 2)
                    worst = std::max(worst, std::fabs(Db(Rms(s, at + w, w) / Rms(s, at, w))));
                return worst;
            };
            const double body = roughest(one, RATE / 2, long(interval * RATE) - RATE / 2);
            for (int k = 1; k <= 3; ++k) {
                long join = long(k * step);
                EXPECT_LT(roughest(mix, join - RATE / 4, join + RATE * 3 / 4), std::max(3.0, body))
                    << cue << " join " << k;
            }
        } else {
            const long half = RATE / 2;
            for (int k = 1; k <= 3; ++k) {
                double across = Rms(mix, long(k * step) - half / 2, half), before = Rms(mix, long(k * step) - 3 * half / 2, half);
                EXPECT_LT(std::fabs(Db(across / before)), 3) << cue << " join " << k;
            }
        }
    }
    MgrSoundBank* sfx = bank.mgr.GetSoundBank("sfx");
    ASSERT_NE(sfx, nullptr);
    for (const BankSound& snd : sfx->bankSound) {
        std::vector<float> s = ReadWav(Bank::WavePath(snd));
        ASSERT_GT(s.size(), 100u) << snd.name;
        float peak = 0, end = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        for (size_t i = s.size() - 22; i < s.size(); ++i) end = std::max(end, std::fabs(s[i]));
        EXPECT_LT(end, 0.1f * peak + 1e-3f) << snd.name << " ends cut off";
    }
}

}  // namespace
