#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A small synthesiser for the sample sounds and music: oscillators with pitch
// sweeps, filtered noise, formant voices, crackles and drips, each shaped by
// an attack and an exponential decay. Everything is deterministic: noise is
// seeded from the sound's name, so a build always writes the same bytes.
namespace synth {

constexpr int RATE = 22050;

using Params = std::map<std::string, float>;

// A layer kind ("tone", "noise", "voice", "crackle", "drip", "swell") with its
// parameters, rendered into out (added to what is there) from sample 0.
// Unknown kinds return false.
bool RenderLayer(const std::string& kind, const Params& p, uint32_t seed, std::vector<float>& out);

// One note of an instrument: frequency in Hz, length in seconds, added into
// out at sample offset `at`.
void RenderNote(const Params& instrument, float freq, float seconds, size_t at, uint32_t seed, std::vector<float>& out);

// Scales the samples so that the loudest one reaches peak (when above 0).
void Normalise(std::vector<float>& samples, float peak);

// How loud a sound is heard: the RMS of its loudest LOUDNESS_WINDOW seconds
// (a short sound counted over the whole window), after a gentle high-pass.
constexpr float LOUDNESS_WINDOW = 0.1f;
float Loudness(const std::vector<float>& samples);
// Scales a sound to a loudness, but never past peakLimit at its peak.
void Level(std::vector<float>& samples, float loudness, float peakLimit);

// A bed re-triggered every `interval` seconds: fades in over `fade` seconds
// and out over the `fade` seconds after `interval` (equal power, so two
// copies overlapping at the seam sound as loud as one), and ends there.
void LoopFade(std::vector<float>& samples, float interval, float fade);

// A piece that loops after `length` samples: whatever rings past the end
// (release tails) is mixed over the start, and the piece ends there.
void WrapLoop(std::vector<float>& samples, size_t length);

// 16-bit mono PCM in a RIFF WAVE file.
std::vector<uint8_t> Wav(const std::vector<float>& samples);

// A stable seed from a text.
uint32_t Seed(const std::string& text);

// The frequency of a note name such as "A4", "C#3" or "Eb2"; 0 for a rest
// ("r") and below 0 for a name that is not a note.
float NoteFreq(const std::string& name);

}  // namespace synth
