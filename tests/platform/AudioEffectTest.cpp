/*
 * Checks sound effects on the null audio backend, which plays nothing but keeps its voices and
 * their time where a test can read them. Wave files are built in memory, written to a temporary
 * folder and loaded through ContentManager. Playback tests make effects from raw samples and move
 * time on, by Advance or by the platform's own audio Update. The remaining tests cover effects
 * that outlive their platform or are made without one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Audio.h"
#include "platform/Content.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {
// Describes a wave file and writes it out, flaws included. The defaults are a valid mono file of
// 0.1 s; a test changes one or two fields to get a variant or a broken file.
struct Wav {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 44100;
    uint32_t frames = 4410;
    bool extraChunk = false;    // an odd-sized chunk before the data, padded to even
    int32_t dataSizeDelta = 0;  // a data size that lies about the bytes that follow
    bool riff = true;

    std::string Bytes() const {
        std::string out;
        // Copies the number in the machine's own byte order, which suits the little-endian wave
        // format only on a little-endian machine.
        auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
        // For the defaults this is 4410 x 1 x 2 = 8820 bytes.
        uint32_t data = frames * channels * (bits / 8);
        out += riff ? "RIFF" : "RIFX";
        u32(0);   // patched below
        out += "WAVE";
        out += "fmt ";
        u32(16);
        u16(format);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        u16(uint16_t(channels * bits / 8));
        u16(bits);
        if (extraChunk) {
            out += "LIST";
            // The size says 3 although 4 bytes follow, because the padding byte is not counted. A
            // reader that does not round up would look for the data chunk one byte too early.
            u32(3);
            out += "abc";
            out += '\0';
        }
        out += "data";
        // Only the stated size is shifted; the bytes written below stay as many as computed.
        u32(data + dataSizeDelta);
        for (uint32_t i = 0; i < data; ++i)
            out += char(i * 7);
        // The size leaves out the first 8 bytes, the tag and this field itself: 44 + 8820 - 8 =
        // 8856 for the defaults.
        uint32_t riffSize = uint32_t(out.size() - 8);
        std::memcpy(out.data() + 4, &riffSize, 4);
        return out;
    }
};

struct SoundEffectTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        // The process id and the test's name keep the folders of tests running at the same time
        // apart.
        root = fs::temp_directory_path() /
               ("aldrene-sfx-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "sfx");
    }
    void TearDown() override {
        Platform::Shutdown();
        fs::remove_all(root);
    }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "sfx" / (name + ".wav"), std::ios::binary) << bytes;
    }
    // The cast holds because SetUp starts the platform with the null backend.
    static NullAudio& Null() { return static_cast<NullAudio&>(Platform::Audio()); }
    // Needs a voice to be present: the count check does not stop the test, and the first voice is
    // read regardless.
    static const NullAudio::Voice& OnlyVoice() {
        EXPECT_EQ(Null().VoiceCount(), 1u);
        return Null().Voices().begin()->second;
    }
};
}

TEST_F(SoundEffectTest, LoadsWaveFilesAndRefusesBadOnes) {
    Put("mono", Wav{}.Bytes());
    Wav stereo;
    stereo.channels = 2;
    stereo.rate = 22050;
    stereo.frames = 2205;
    stereo.extraChunk = true;
    Put("stereo", stereo.Bytes());

    ContentManager content(root.string());
    SoundEffect* mono = content.LoadSoundEffect("sfx/mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->channels, 1);
    EXPECT_EQ(mono->sampleRate, 44100);
    EXPECT_EQ(mono->frameCount, 4410u);
    EXPECT_FLOAT_EQ(mono->DurationSeconds(), 0.1f);
    EXPECT_EQ(content.LoadSoundEffect("sfx/mono"), mono);   // loaded once
    SoundEffect* st = content.LoadSoundEffect("sfx/stereo");
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->channels, 2);
    EXPECT_EQ(st->frameCount, 2205u);

    struct Bad {
        const char* name;
        std::string bytes;
    };
    Wav eightBit, floats, longData, noRiff, threeChannels;
    eightBit.bits = 8;
    floats.format = 3;
    floats.bits = 32;
    // Claims two bytes more than the file holds.
    longData.dataSizeDelta = 2;
    noRiff.riff = false;
    threeChannels.channels = 3;
    // Thirty bytes end inside the format chunk, whose 16 bytes start at offset 20.
    std::string truncated = Wav{}.Bytes().substr(0, 30);
    const Bad bad[] = {{"eightbit", eightBit.Bytes()},  {"float", floats.Bytes()},
                       {"longdata", longData.Bytes()},  {"notriff", noRiff.Bytes()},
                       {"three", threeChannels.Bytes()}, {"truncated", truncated},
                       {"empty", ""}};
    for (const Bad& b : bad) {
        Put(b.name, b.bytes);
        EXPECT_EQ(content.LoadSoundEffect(std::string("sfx/") + b.name), nullptr) << b.name;
    }
    EXPECT_EQ(content.LoadSoundEffect("sfx/absent"), nullptr);
    EXPECT_EQ(content.LoadSoundEffect("../sfx/mono"), nullptr);
}

TEST_F(SoundEffectTest, InstancePlaysPausesResumesAndEnds) {
    SoundEffect effect(std::vector<int16_t>(4410), 1, 44100);   // 0.1 s
    auto inst = effect.CreateInstance();
    EXPECT_EQ(inst->State(), SoundState::Stopped);
    // Volume is held to 0 to 1 and pitch to -1 to 1, so these become 1 and -1.
    inst->SetVolume(1.5f);
    inst->SetPitch(-2);
    inst->SetPan(0.5f);
    EXPECT_FLOAT_EQ(inst->Volume(), 1.f);
    EXPECT_FLOAT_EQ(inst->Pitch(), -1.f);
    // Back to normal pitch, so the times below count against the full 0.1 s.
    inst->SetPitch(0);
    inst->Play();
    EXPECT_EQ(inst->State(), SoundState::Playing);
    EXPECT_FLOAT_EQ(OnlyVoice().pan, 0.5f);
    inst->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(OnlyVoice().volume, 0.3f);   // reaches a playing voice at once

    Null().Advance(0.06);
    inst->Pause();
    EXPECT_EQ(inst->State(), SoundState::Paused);
    // Far longer than the sound itself; a paused voice must not use up any of it.
    Null().Advance(1.0);
    EXPECT_EQ(inst->State(), SoundState::Paused);
    inst->Play();   // resumes where it was, it does not start over
    EXPECT_EQ(inst->State(), SoundState::Playing);
    // 0.06 + 0.05 s passes the end at 0.1 s. Had Play started over, half of the sound would still
    // be left and the state would be Playing.
    Null().Advance(0.05);
    EXPECT_EQ(inst->State(), SoundState::Stopped);
    inst->Play();   // a finished instance plays again
    EXPECT_EQ(inst->State(), SoundState::Playing);

    // Disposing stops the running voice and frees it; a later Play does nothing.
    inst->Dispose();
    EXPECT_TRUE(inst->IsDisposed());
    EXPECT_EQ(inst->State(), SoundState::Stopped);
    inst->Play();
    EXPECT_EQ(inst->State(), SoundState::Stopped);
    EXPECT_EQ(Null().VoiceCount(), 0u);
}

TEST_F(SoundEffectTest, FireAndForgetVoicesAreRetiredWhenTheyEnd) {
    // The samples of both channels are interleaved, so 8820 of them make 4410 frames.
    SoundEffect effect(std::vector<int16_t>(4410 * 2), 2, 44100);   // 0.1 s stereo
    EXPECT_TRUE(effect.Play(2, 0, -3));
    EXPECT_FLOAT_EQ(OnlyVoice().volume, 1.f);
    EXPECT_FLOAT_EQ(OnlyVoice().pan, -1.f);
    // At 60 updates a second, five make 0.083 s, still short of the 0.1 s, and seven make 0.117 s.
    // Nobody holds these voices, so the update has to remove them when they end.
    for (int i = 0; i < 5; ++i)
        Platform::Audio().Update();   // 5 frames
    EXPECT_EQ(Null().VoiceCount(), 1u);
    for (int i = 0; i < 2; ++i)
        Platform::Audio().Update();
    EXPECT_EQ(Null().VoiceCount(), 0u);
}

// An effect and its instance may outlive the platform that gave them their handles. After a
// restart they must do nothing, neither playing nor releasing what now belongs to others.
TEST_F(SoundEffectTest, EffectsFromAnEarlierPlatformStayQuiet) {
    auto effect = std::make_unique<SoundEffect>(std::vector<int16_t>(100), 1, 44100);
    auto inst = effect->CreateInstance();
    inst->Play();
    Platform::Shutdown();
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    SoundEffect fresh(std::vector<int16_t>(4410), 1, 44100);
    auto other = fresh.CreateInstance();
    other->Play();
    // The old objects' handles would name the new backend's buffer and voice.
    EXPECT_FALSE(effect->Play());
    EXPECT_EQ(inst->State(), SoundState::Stopped);
    // Destroying the old pair must not free the new voice or buffer under the same handles, which
    // the two checks after it prove.
    inst.reset();
    effect.reset();
    EXPECT_EQ(other->State(), SoundState::Playing);
    EXPECT_TRUE(fresh.Play());
}

// Uses no fixture, so no platform is running. The effect can still be made and used, but Play
// reports false and the instance stays stopped.
TEST(SoundEffectWithoutPlatform, IsSilentRatherThanACrash) {
    SoundEffect effect(std::vector<int16_t>(10), 1, 44100);
    EXPECT_FALSE(effect.Play());
    auto inst = effect.CreateInstance();
    inst->Play();
    EXPECT_EQ(inst->State(), SoundState::Stopped);
}
