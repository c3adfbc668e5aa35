/*
 * Generates sounds from named parameters and packs them as WAV data. RenderLayer and RenderNote
 * add to a float buffer owned by the caller, lengthening it when needed, so layers and notes mix
 * simply by being rendered into the same buffer. Level and Normalise scale a finished mix, and
 * LoopFade and WrapLoop prepare its ends for repeating. Wav comes last, because it clips to the
 * range -1 to 1 and rounds to 16 bits. Randomness comes only from the seeds passed in, and nothing
 * is remembered between calls.
 */
#include "mkcontent/Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr float PI = 3.14159265358979f;

float Get(const Params& p, const char* key, float def) {
    auto it = p.find(key);
    return it == p.end() ? def : it->second;
}

// A xorshift generator giving values from -1 to 1. A state of 0 would stay 0 for good, so seed 0
// becomes 1. Every call advances the sequence, so adding or dropping one changes all the random
// values after it in that sound.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole filters: cutoff in Hz, 0 for no filter.
struct OnePole {
    // With a at 1, Low returns its input unchanged. Low and High share y, so one object can serve
    // only one signal.
    float a = 1, y = 0;
    explicit OnePole(float cutoff) {
        if (cutoff > 0) a = 1 - std::exp(-2 * PI * cutoff / RATE);
    }
    float Low(float x) { return y += a * (x - y); }
    float High(float x) { return x - Low(x); }
};

// A resonant band-pass (biquad), for formants and body resonance.
struct BandPass {
    // The middle input coefficient of this filter is zero, so there is no b1 and Run has no x1
    // term.
    float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float freq, float q) {
        float w = 2 * PI * freq / RATE, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float Run(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Attack, then an exponential decay (time constant `decay`), with a short
// fade at the very end so no sound ends in a click.
float Envelope(float t, float dur, float attack, float decay) {
    // With dur 0.2, attack 0.002 and decay 0.05, the level is 0.5 at t = 0.001 and about 0.37 at t
    // = 0.052; at t = 0.195 the end fade halves what is left. A decay of 0 holds full level until
    // that fade.
    float e = attack > 0 && t < attack ? t / attack : 1;
    if (decay > 0 && t > attack) e *= std::exp(-(t - attack) / decay);
    float tail = dur - t;
    if (tail < 0.01f) e *= std::max(0.f, tail / 0.01f);
    return e;
}

float Osc(const std::string& wave, float phase) {
    // Phase counts in cycles, and only its fraction matters. floor also brings negative phases
    // into range, which RenderNote's modulation can produce: -0.25 becomes 0.75.
    float f = phase - std::floor(phase);
    if (wave == "square") return f < 0.5f ? 1.f : -1.f;
    if (wave == "saw") return 2 * f - 1;
    if (wave == "tri") return 4 * std::fabs(f - 0.5f) - 1;
    return std::sin(2 * PI * f);
}

std::string WaveName(const Params& p) {
    switch (static_cast<int>(Get(p, "wave", 0))) {
    case 1: return "square";
    case 2: return "saw";
    case 3: return "tri";
    default: return "sine";
    }
}

size_t Samples(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * RATE); }

// Only ever lengthens the buffer, with silence, so sound already mixed into it stays.
void Grow(std::vector<float>& out, size_t n) {
    if (out.size() < n) out.resize(n, 0);
}

}  // namespace

// The FNV-1a hash, whose multiplication wraps at 32 bits on purpose. The same text gives the same
// seed, so its sound comes out alike each time.
uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

// Adds one layer to out, starting delay seconds in. An unknown kind returns false, but by then the
// buffer has already been lengthened.
bool RenderLayer(const std::string& kind, const Params& p, uint32_t seed, std::vector<float>& out) {
    const float dur = Get(p, "dur", 0.2f), attack = Get(p, "attack", 0.002f), decay = Get(p, "decay", 0);
    const float gain = Get(p, "gain", 1), delay = Get(p, "delay", 0);
    const size_t start = Samples(delay), n = Samples(dur);
    Grow(out, start + n);
    Noise noise(seed);
    if (kind == "tone") {
        // An oscillator sweeping exponentially from f0 to f1, with vibrato.
        const std::string wave = WaveName(p);
        const float f0 = Get(p, "f0", 440), f1 = Get(p, "f1", f0), vib = Get(p, "vibrato", 0);
        OnePole lp(Get(p, "low", 0));
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            // k runs from 0 on the first sample to exactly 1 on the last; the test on n avoids
            // dividing by zero for a single sample.
            float t = static_cast<float>(i) / RATE, k = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
            // The ratio makes equal times cover equal musical intervals: from 440 to 880 the
            // halfway point is about 622, not 660. f0 must not be 0.
            float f = f0 * std::pow(f1 / f0, k) * (1 + vib * 0.02f * std::sin(2 * PI * 5.5f * t));
            // Summing the phase step by step keeps the wave continuous while the frequency
            // changes.
            phase += f / RATE;
            float s = Osc(wave, phase);
            if (Get(p, "low", 0) > 0) s = lp.Low(s);
            out[start + i] += gain * s * Envelope(t, dur, attack, decay);
        }
        return true;
    }
    if (kind == "noise") {
        // White noise through a low-pass and a high-pass, the low-pass cutoff
        // sweeping from low to low2 (a whoosh rises or falls).
        const float low = Get(p, "low", 0), low2 = Get(p, "low2", low), high = Get(p, "high", 0);
        OnePole hp(high);
        float y = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / RATE, k = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
            float s = noise.Next();
            if (low > 0) {
                // The same formula as in OnePole, worked out for each sample because the cutoff
                // moves.
                float c = low * std::pow(low2 / low, k), a = 1 - std::exp(-2 * PI * c / RATE);
                s = y += a * (s - y);
            }
            // With a cutoff of 0, High would return x - x and silence the layer, hence the test.
            if (high > 0) s = hp.High(s);
            out[start + i] += gain * s * Envelope(t, dur, attack, decay);
        }
        return true;
    }
    if (kind == "voice") {
        // A buzzing source (saw plus breath) through two formants that glide
        // from (fa, fb) to (fa2, fb2): grunts, barks and cries.
        const float f0 = Get(p, "f0", 150), f1 = Get(p, "f1", f0), breath = Get(p, "breath", 0.2f);
        const float fa = Get(p, "fa", 700), fb = Get(p, "fb", 1200), fa2 = Get(p, "fa2", fa), fb2 = Get(p, "fb2", fb);
        // The formant filters keep their state as their centres glide.
        float phase = 0;
        Noise n2(seed ^ 0x9e3779b9u);
        BandPass a(fa, 6), b(fb, 8);
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / RATE, k = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
            // New coefficients need sines and cosines, so they are computed only every 64 samples.
            // The past inputs and outputs must be carried over, as a fresh filter starts from zero
            // and the jump would be heard.
            if (i % 64 == 0) {
                BandPass na(fa + (fa2 - fa) * k, 6), nb(fb + (fb2 - fb) * k, 8);
                na.x1 = a.x1, na.x2 = a.x2, na.y1 = a.y1, na.y2 = a.y2;
                nb.x1 = b.x1, nb.x2 = b.x2, nb.y1 = b.y1, nb.y2 = b.y2;
                a = na;
                b = nb;
            }
            float f = f0 * std::pow(f1 / f0, k);
            phase += f / RATE;
            float src = Osc("saw", phase) * (1 - breath) + n2.Next() * breath;
            float s = 2.5f * (a.Run(src) + 0.7f * b.Run(src));
            out[start + i] += gain * s * Envelope(t, dur, attack, decay);
        }
        return true;
    }
    if (kind == "crackle") {
        // Sparse clicks over a dim rumble: fire, gravel, breaking wood.
        const float rate = Get(p, "rate", 30), low = Get(p, "low", 3000);
        OnePole lp(low), rumble(300);
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / RATE;
            // The first draw is scaled to 0 to 1 and compared with the chance per sample, which
            // gives about rate clicks a second. The second draw, for the click's strength, happens
            // only when there is one.
            float click = (noise.Next() + 1) * 0.5f < rate / RATE ? noise.Next() * 3 : 0;
            float s = lp.Low(click) + 0.25f * rumble.Low(noise.Next());
            out[start + i] += gain * s * Envelope(t, dur, attack, decay);
        }
        return true;
    }
    if (kind == "drip") {
        // Falling droplets: short sine blips whose pitch drops, at random
        // times. The layer's envelope shapes them like any other layer, so a
        // drop near the end fades with it and none rings past the layer.
        const float rate = Get(p, "rate", 2), f0 = Get(p, "f0", 1400);
        for (size_t i = 0; i < n; ++i) {
            if ((noise.Next() + 1) * 0.5f >= rate / RATE) continue;
            // The pitch lies between 0.7 and 1.3 times f0, so 980 to 1820 for the default 1400,
            // and the strength between 0.1 and 0.7.
            float f = f0 * (0.7f + 0.6f * (noise.Next() + 1) * 0.5f), amp = 0.4f + 0.3f * noise.Next();
            size_t len = Samples(0.08f);
            // The bound on i + j keeps the blip inside the part of the buffer reserved for this
            // layer.
            for (size_t j = 0; j < len && i + j < n; ++j) {
                float t = static_cast<float>(j) / RATE, at = static_cast<float>(i + j) / RATE;
                float ff = f * (1 + 1.5f * std::exp(-t / 0.01f));
                out[start + i + j] += gain * amp * std::sin(2 * PI * ff * t) * std::exp(-t / 0.02f) *
                                      Envelope(at, dur, attack, decay);
            }
        }
        return true;
    }
    if (kind == "swell") {
        // Low-passed noise whose loudness rises and falls `waves` times: the
        // sea, wind gusts, rain on a roof.
        // With a period the rises and falls repeat every period seconds
        // instead of spreading over the layer's length.
        const float low = Get(p, "low", 800), waves = Get(p, "waves", 1), depth = Get(p, "depth", 0.8f);
        const float period = Get(p, "period", 0);
        OnePole lp(low), hp(Get(p, "high", 40));
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / RATE, k = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
            // k now counts periods and goes past 1, so waves becomes the number of rises in each
            // period.
            if (period > 0) k = t / period;
            // Starts at its quietest, 1 - depth, and reaches 1 half a wave later: a depth of 0.8
            // moves between 0.2 and 1.
            float env = 1 - depth * (0.5f + 0.5f * std::cos(2 * PI * waves * k));
            float s = hp.High(lp.Low(noise.Next()));
            // Passes 0 as the decay, so a "decay" parameter has no effect on this kind.
            out[start + i] += gain * 2 * s * env * Envelope(t, dur, attack, 0);
        }
        return true;
    }
    return false;
}

// Adds one note starting at sample index at. The release comes on top of seconds, so the tail can
// overlap the note that follows.
void RenderNote(const Params& ins, float freq, float seconds, size_t at, uint32_t seed, std::vector<float>& out) {
    const float attack = Get(ins, "attack", 0.01f), release = Get(ins, "release", 0.2f), gain = Get(ins, "gain", 0.3f);
    const float decay = Get(ins, "decay", 0), detune = Get(ins, "detune", 0), low = Get(ins, "low", 0);
    const float fm = Get(ins, "fm", 0), fmRatio = Get(ins, "fmratio", 2);
    const std::string wave = WaveName(ins);
    const size_t n = Samples(seconds + release);
    Grow(out, at + n);
    OnePole lp(low);
    Noise noise(seed);
    // The seed picks the starting phase, and both oscillators begin there together.
    float p1 = (noise.Next() + 1) * 0.5f, p2 = p1, pm = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / RATE;
        // Held for the note's length, then released.
        float e = attack > 0 && t < attack ? t / attack : 1;
        if (decay > 0) e *= std::exp(-t / decay);
        // A straight fade: with seconds 0.5 and release 0.2, the level is halved at t = 0.6. The
        // lower limit on release avoids a division by zero.
        if (t > seconds) e *= std::max(0.f, 1 - (t - seconds) / std::max(release, 0.001f));
        pm += freq * fmRatio / RATE;
        // Shifts the phase of the oscillators, in cycles. With a decay set, the shift shrinks as
        // the note fades, so its tone grows plainer.
        float mod = fm > 0 ? fm * std::sin(2 * PI * pm) * (decay > 0 ? std::exp(-t / decay) : 1) : 0;
        p1 += freq / RATE;
        p2 += freq * (1 + detune) / RATE;
        float s = Osc(wave, p1 + mod);
        // The second oscillator runs slightly higher, 444.4 against 440 for a detune of 0.01.
        // Halving the sum keeps the level in range.
        if (detune > 0) s = 0.5f * (s + Osc(wave, p2 + mod));
        if (low > 0) s = lp.Low(s);
        out[at + i] += gain * e * s;
    }
}

float Loudness(const std::vector<float>& samples) {
    // A gentle high-pass first: the ear gives little weight to the lowest
    // rumble, which carries much of a thump's energy.
    OnePole hp(100);
    const size_t window = Samples(LOUDNESS_WINDOW);
    // Running totals: energy[i] is the sum of the first i squares, so the energy of any window is
    // a single subtraction.
    std::vector<double> energy(samples.size() + 1, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = hp.High(samples[i]);
        energy[i + 1] = energy[i] + v * v;
    }
    if (samples.empty()) return 0;
    const size_t w = std::min(window, samples.size());
    double best = 0;
    for (size_t i = 0; i + w <= samples.size(); i += 64) best = std::max(best, energy[i + w] - energy[i]);
    // Steps of 64 can miss the last window, so it is measured separately.
    best = std::max(best, energy[samples.size()] - energy[samples.size() - w]);
    // Divides by the full window even when the sound is shorter, so a very short sound counts as
    // quieter than a longer one of equal strength.
    return static_cast<float>(std::sqrt(best / static_cast<double>(window)));
}

void Level(std::vector<float>& samples, float loudness, float peakLimit) {
    float l = Loudness(samples), m = 0;
    for (float s : samples) m = std::max(m, std::fabs(s));
    if (l <= 0 || m <= 0) return;
    // The smaller factor wins. With loudness 0.1 and target 0.2 the factor would be 2, but a peak
    // of 0.8 under a limit of 0.9 allows only 1.125.
    float k = std::min(loudness / l, peakLimit / m);
    for (float& s : samples) s *= k;
}

// Cuts or pads the sound to interval plus fade, then fades its head in and its tail out. The
// squares of the two curves add up to 1, so the power stays even when the tail overlaps a repeat
// started interval seconds later.
void LoopFade(std::vector<float>& samples, float interval, float fade) {
    const size_t start = Samples(interval), len = Samples(fade);
    if (len == 0) return;
    samples.resize(start + len, 0);
    for (size_t i = 0; i < len; ++i) {
        float u = static_cast<float>(i) / len;
        samples[i] *= std::sin(0.5f * PI * u);
        samples[start + i] *= std::cos(0.5f * PI * u);
    }
}

void WrapLoop(std::vector<float>& samples, size_t length) {
    if (length == 0) return;
    // Folds whatever rings past the end back onto the start: with length 1000, samples 1250 and
    // 2250 are both added to 250.
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length, 0);
}

void Normalise(std::vector<float>& samples, float peak) {
    float m = 0;
    for (float s : samples) m = std::max(m, std::fabs(s));
    if (m <= 0 || peak <= 0) return;
    float k = peak / m;
    for (float& s : samples) s *= k;
}

std::vector<uint8_t> Wav(const std::vector<float>& samples) {
    std::vector<uint8_t> b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data.
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (float s : samples) {
        // Clamping first matters, because a larger value would wrap round in 16 bits and turn into
        // a loud click.
        int v = static_cast<int>(std::lround(std::clamp(s, -1.f, 1.f) * 32767));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return b;
}

// Reads a letter, an optional # or b, and one octave digit from 0 to 8. "r" is a rest and gives 0;
// anything malformed gives -1, so callers must test for it.
float NoteFreq(const std::string& name) {
    if (name == "r") return 0;
    if (name.size() < 2) return -1;
    static const int BASE[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    char l = name[0];
    if (l < 'A' || l > 'G') return -1;
    int semi = BASE[l - 'A'];
    size_t i = 1;
    if (name[i] == '#') semi++, i++;
    else if (name[i] == 'b') semi--, i++;
    if (i >= name.size() || name[i] < '0' || name[i] > '8' || i + 1 != name.size()) return -1;
    int octave = name[i] - '0';
    // Octaves begin at C, so A4 is 12 * 5 + 9 = 69, which gives 440 Hz. Cb4 has semi -1 and lands
    // on 59, the same as B3.
    int midi = 12 * (octave + 1) + semi;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

}  // namespace synth
