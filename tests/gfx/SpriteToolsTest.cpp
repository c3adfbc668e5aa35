/*
 * Checks which blend, sampler and effect each SpriteTools begin mode hands to the video backend.
 * The null backend draws nothing visible but records every submitted batch, so a test begins a
 * mode, draws one sprite, ends the batch and reads the record. SpriteTools keeps one static sprite
 * batch, so a mode must be ended before the next one begins. The last test covers the batch being
 * made again after a reset.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Graphics.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "gfx/SpriteTools.h"

namespace {
struct SpriteToolsTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        // Recording goes through this pointer, so a wrong backend has to stop the test here.
        ASSERT_NE(video, nullptr);
        SpriteTools::Init();
    }
    void TearDown() override {
        // The batch is released while the platform it was made on is still up.
        SpriteTools::Reset();
        Platform::Shutdown();
    }
    NullVideo* video = nullptr;
};
}

TEST_F(SpriteToolsTest, EachBeginModeSendsItsBlendSamplerAndEffect) {
    // ReverseSubtract takes the source from the target: result = target * 1 - source * source
    // alpha. A target of 0.8 under a source of 0.5 at alpha 0.4 becomes 0.8 - 0.2 = 0.6.
    const BlendState subtract{Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract,
                              Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract};
    EXPECT_EQ(SpriteTools::blendSubtract, subtract);

    // The effect needs no real shader here, as the record identifies it by its name.
    Effect fx("fx/test", "");
    uint8_t white[4] = {255, 255, 255, 255};
    Texture2D tex(1, 1, video->CreateTexture(1, 1, white));

    struct Case {
        const char* label;
        // A std::function, because some of the lambdas capture fx and could not become plain
        // function pointers.
        std::function<void()> begin;
        BlendState blend;
        SamplerState sampler;
        const char* effect;
    };
    const SamplerState def = SamplerState::LinearClamp;
    const Case cases[] = {
        {"opaque", [] { SpriteTools::BeginOpaque(); }, BlendState::Opaque, def, ""},
        {"opaque fx", [&] { SpriteTools::BeginOpaque(&fx); }, BlendState::Opaque, def, "fx/test"},
        {"alpha", [] { SpriteTools::BeginAlpha(); }, BlendState::NonPremultiplied, def, ""},
        {"alpha fx", [&] { SpriteTools::BeginAlpha(&fx); }, BlendState::NonPremultiplied, def, "fx/test"},
        {"pm alpha", [] { SpriteTools::BeginPMAlpha(); }, BlendState::AlphaBlend, def, ""},
        {"pm alpha fx", [&] { SpriteTools::BeginPMAlpha(&fx); }, BlendState::AlphaBlend, def, "fx/test"},
        {"additive", [] { SpriteTools::BeginAdditive(); }, BlendState::Additive, def, ""},
        {"subtractive", [] { SpriteTools::BeginSubtractive(); }, subtract, def, ""},
        {"subtractive fx", [&] { SpriteTools::BeginSubtractive(&fx); }, subtract, def, "fx/test"},
        {"wrapped subtractive", [&] { SpriteTools::BeginWrappedSubtractive(&fx); }, subtract,
         SamplerState::AnisotropicWrap, "fx/test"},
    };
    for (const Case& c : cases) {
        // The record is emptied for each mode, so entry 0 below belongs to this case.
        video->record.clear();
        video->recording = true;
        c.begin();
        SpriteTools::sprite->Draw(&tex, Vector2(0, 0), Color::White());
        // The record is read only after End, when the batched sprite must have been submitted.
        SpriteTools::End();
        ASSERT_EQ(video->record.size(), 1u) << c.label;
        EXPECT_EQ(video->record[0].blend, c.blend) << c.label;
        EXPECT_EQ(video->record[0].sampler, c.sampler) << c.label;
        EXPECT_EQ(video->record[0].effect, c.effect) << c.label;
        EXPECT_FALSE(SpriteTools::sprite->IsBegun()) << c.label;
    }
}

TEST_F(SpriteToolsTest, BeginAfterResetMakesTheBatchAgain) {
    // SetUp has already made the batch, so it is dropped again to reach the state before Init.
    SpriteTools::Reset();
    SpriteTools::End();   // nothing to end: no crash
    SpriteTools::BeginSubtractive();
    ASSERT_NE(SpriteTools::sprite, nullptr);
    EXPECT_TRUE(SpriteTools::sprite->IsBegun());
    // The blend state has to be rebuilt along with the batch, or subtractive drawing would
    // silently use a default one.
    EXPECT_EQ(SpriteTools::blendSubtract.ColorBlendFunction, BlendFunction::ReverseSubtract);
    SpriteTools::End();
}
