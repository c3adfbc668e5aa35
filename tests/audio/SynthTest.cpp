#include <gtest/gtest.h>

#include <cmath>

#include "mkcontent/Synth.cpp"

// The content tool's synthesiser: every layer kind keeps to its own length
// and envelope, drops included.
namespace {

double Rms(const std::vector<float>& s, float from, float to) {
    size_t a = size_t(from * synth::RATE), b = std::min(s.size(), size_t(to * synth::RATE));
    double e = 0;
    for (size_t i = a; i < b; ++i) e += double(s[i]) * s[i];
    return b > a ? std::sqrt(e / double(b - a)) : 0;
}

TEST(Synth, EveryLayerKeepsToItsLengthAndEnvelope) {
    const char* kinds[] = {"tone", "noise", "voice", "crackle", "drip", "swell"};
    for (const char* kind : kinds) {
        // Dense enough that every tenth of a second sounds.
        synth::Params p{{"dur", 1.0f}, {"decay", 0.2f}, {"rate", 400.0f}, {"delay", 0.1f}};
        std::vector<float> out;
        ASSERT_TRUE(synth::RenderLayer(kind, p, synth::Seed(kind), out)) << kind;
        ASSERT_EQ(out.size(), size_t(1.1f * synth::RATE)) << kind;
        EXPECT_EQ(Rms(out, 0, 0.1f), 0) << kind << " sounds before its delay";
        double end = 0;
        for (size_t i = out.size() - 22; i < out.size(); ++i) end = std::max(end, double(std::fabs(out[i])));
        const double early = Rms(out, 0.1f, 0.3f);
        ASSERT_GT(early, 0) << kind;
        EXPECT_LT(end, 0.15 * early) << kind << " is cut off at its end";
        if (std::string(kind) != "swell") {   // a swell's rise and fall is its own envelope
            EXPECT_LT(Rms(out, 0.9f, 1.05f), 0.1 * early) << kind << " does not decay";
        }
    }
    std::vector<float> out;
    EXPECT_FALSE(synth::RenderLayer("hum", {}, 1, out));
}

}  // namespace
