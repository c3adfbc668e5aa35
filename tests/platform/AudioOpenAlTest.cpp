#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/AudioBackend.h"

AudioBackend* CreateOpenAlAudio();

// The OpenAL backend on whatever device the environment gives; the test
// runner selects OpenAL Soft's "null" output, which mixes in real time into
// nothing. Where no device opens the factory must return nullptr rather than
// stall, and the game then goes on in silence.
namespace {
struct OpenAlTest : ::testing::Test {
    std::unique_ptr<AudioBackend> al;
    void SetUp() override {
        if (!std::getenv("ALSOFT_DRIVERS"))
            setenv("ALSOFT_DRIVERS", "null", 0);
        al.reset(CreateOpenAlAudio());
        if (!al)
            GTEST_SKIP() << "no OpenAL device here";
    }

    uint32_t Tone(float seconds, int channels = 1) {
        std::vector<int16_t> pcm(size_t(44100 * seconds) * channels);
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(8000 * std::sin(double(i) * 0.05));
        return al->CreateBuffer(pcm.data(), pcm.size() / channels, channels, 44100);
    }
    // Runs frames until `done` holds; the bound of ten seconds only catches a hang.
    template <class F>
    bool Eventually(F done) {
        for (int i = 0; i < 1000; ++i) {
            al->Update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};
}

TEST_F(OpenAlTest, RefusesBuffersItCannotHold) {
    int16_t pcm[8] = {};
    EXPECT_EQ(al->CreateBuffer(pcm, 2, 3, 44100), 0u);
    EXPECT_EQ(al->CreateBuffer(pcm, 2, 1, 0), 0u);
    EXPECT_EQ(al->CreateBuffer(pcm, 2, 1, -5), 0u);
    EXPECT_EQ(al->CreateBuffer(nullptr, 2, 1, 44100), 0u);
    EXPECT_NE(al->CreateBuffer(nullptr, 0, 1, 44100), 0u);   // an empty sound is fine
}

TEST_F(OpenAlTest, VoicesShareAFixedPoolOfSources) {
    uint32_t buffer = Tone(1.0f);
    ASSERT_NE(buffer, 0u);
    std::vector<uint32_t> voices;
    for (int i = 0; i < 100; ++i) {
        uint32_t v = al->CreateVoice();
        ASSERT_NE(v, 0u);
        al->PlayVoice(v, buffer, 0.5f, 0, 0, true);
        voices.push_back(v);
    }
    int playing = 0;
    for (uint32_t v : voices)
        playing += al->VoiceState(v) == SoundState::Playing;
    EXPECT_GE(playing, 16);
    EXPECT_LT(playing, 100);   // the rest stay stopped rather than fail loudly
    uint32_t late = voices.back();
    EXPECT_EQ(al->VoiceState(late), SoundState::Stopped);

    // Stopping one frees its source for the next.
    al->StopVoice(voices.front());
    al->PlayVoice(late, buffer, 1, 0.5f, -1, false);
    EXPECT_EQ(al->VoiceState(late), SoundState::Playing);
    al->PauseVoice(late);
    EXPECT_EQ(al->VoiceState(late), SoundState::Paused);
    al->ResumeVoice(late);
    EXPECT_EQ(al->VoiceState(late), SoundState::Playing);

    // A destroyed voice's handle is ignored, even after its slot is reused.
    al->DestroyVoice(voices[1]);
    uint32_t reused = al->CreateVoice();
    EXPECT_NE(reused, voices[1]);
    al->StopVoice(voices[1]);
    EXPECT_EQ(al->VoiceState(voices[1]), SoundState::Stopped);
    for (uint32_t v : voices)
        al->DestroyVoice(v);
    al->DestroyVoice(reused);
    al->DestroyBuffer(buffer);
}

TEST_F(OpenAlTest, FireAndForgetVoicesGiveTheirSourcesBackWhenTheyEnd) {
    // The short sound lasts long enough that none ends while the loop fills
    // every source, however busy the machine is.
    uint32_t shortTone = Tone(0.3f), longTone = Tone(5.0f);
    // Fill every source with short one-shot sounds whose voices are let go at once.
    int started = 0;
    for (int i = 0; i < 200; ++i) {
        uint32_t v = al->CreateVoice();
        al->PlayVoice(v, shortTone, 1, 0, 0, false);
        started += al->VoiceState(v) == SoundState::Playing;
        al->DestroyVoice(v);
    }
    ASSERT_GT(started, 0);
    ASSERT_LT(started, 200);
    // When they have ended, as many long sounds can start again.
    EXPECT_TRUE(Eventually([&] {
        std::vector<uint32_t> probe;
        bool all = true;
        for (int i = 0; i < started && all; ++i) {
            uint32_t v = al->CreateVoice();
            probe.push_back(v);
            al->PlayVoice(v, longTone, 1, 0, 0, false);
            all = al->VoiceState(v) == SoundState::Playing;
        }
        for (uint32_t v : probe) {
            al->StopVoice(v);
            al->DestroyVoice(v);
        }
        return all;
    }));
}

TEST_F(OpenAlTest, DestroyingABufferInUseStopsItsVoices) {
    uint32_t buffer = Tone(2.0f);
    uint32_t v = al->CreateVoice();
    al->PlayVoice(v, buffer, 1, 0, 0, true);
    ASSERT_EQ(al->VoiceState(v), SoundState::Playing);
    al->DestroyBuffer(buffer);
    EXPECT_EQ(al->VoiceState(v), SoundState::Stopped);
    al->PlayVoice(v, buffer, 1, 0, 0, false);   // a dead buffer plays nothing
    EXPECT_EQ(al->VoiceState(v), SoundState::Stopped);
    al->DestroyVoice(v);
}

TEST_F(OpenAlTest, StreamsOfFilesThatAreNotVorbisDoNotOpen) {
    auto dir = std::filesystem::temp_directory_path() / ("aldrene-al-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "junk.ogg") << "OggS but nothing more";
    EXPECT_EQ(al->OpenStream((dir / "junk.ogg").string(), true, 1), 0u);
    EXPECT_EQ(al->OpenStream((dir / "absent.ogg").string(), true, 1), 0u);
    EXPECT_FALSE(al->StreamPlaying(0));
    EXPECT_FALSE(al->StreamPlaying(12345));
    al->CloseStream(12345);
    al->SetStreamVolume(12345, 1);
    std::filesystem::remove_all(dir);
}

// With no usable output at all the factory returns nullptr, and the platform
// plays silently. Run in a fresh process: OpenAL reads its driver list once.
TEST(OpenAlNoDevice, FactoryReturnsNullptr) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            AudioBackend* a = CreateOpenAlAudio();
            std::exit(a == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
