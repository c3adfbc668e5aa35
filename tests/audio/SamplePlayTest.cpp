/*
 * Plays a short scene through the simulation harness with the null audio backend and checks that
 * new voices start and that the console log holds no sound errors. Each simulated frame runs the
 * game, then the particles, then the world sounds, and only then moves the audio backend on. The
 * content and sound banks have to be loaded before the harness is built.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/Music.h"
#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "core/GameConsole.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/NullAudio.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

const std::vector<std::string> FLOOR = {
    "........................", "........................", "........................", "........................",
    "........................", "........................", "........................", "........................",
    "........................", "........................", "........................", "........................",
    "########################",
};

// The sample banks and music load from the built content folder, and a
// stretch of play (walking, then fighting a soldier) plays its cues without a
// single failure.
TEST(SamplePlay, WalkingAndFightingPlayTheirCues) {
    SimHarness::LoadContent();
    ContentManager content("Content");
    // Capturing starts before the banks load, so messages from loading are searched at the end as
    // well.
    GameConsole::StartCapture();
    Sound::Init(&content);
    Music::Init(&content);
    ASSERT_NE(Sound::sound, nullptr);
    ASSERT_NE(Sound::voxSound, nullptr);
    ASSERT_NE(Sound::engine, nullptr);
    EXPECT_TRUE(Sound::engine->HasCue("dread"));

    SimHarness h(FLOOR, SimWorld::Feet(3, 12));
    ScrollManager::tL = {0, 0};
    ScrollManager::bR = {1600, 900};
    ScrollManager::scroll = {800, 450};
    // Casting to a reference throws if the backend is of another type, which fails the test at
    // once.
    auto& backend = dynamic_cast<NullAudio&>(Platform::Audio());
    // The highest voice id seen playing, not a count: a rise means that a voice with a higher id
    // has started since.
    uint32_t voices = 0;
    auto step = [&](int frames, const std::vector<Span>& keys) {
        for (int f = 0; f < frames; ++f) {
            // Only the key mask of the first span is used; its frame numbers are replaced by the
            // current frame, so at frame 50 the span becomes 50 to 51.
            h.Run(1, keys.empty() ? keys : std::vector<Span>{{h.frame, h.frame + 1, keys[0].keys}});
            ParticleManager::UpdateParticles();
            WorldSound::Update();
            for (const auto& [id, v] : backend.Voices())
                if (v.state == SoundState::Playing && id > voices) voices = id;
            backend.Advance(SimHarness::FRAME);
        }
    };
    uint32_t before = voices;
    step(120, {{0, 0, RUN_RIGHT}});   // footsteps
    EXPECT_GT(voices, before);
    int soldier = h.Add("soldier", h.Hero().loc + Vector2(90, 0));
    ASSERT_GE(soldier, 0);
    before = voices;
    // Even turns hold attack for 30 frames and odd turns release it, giving 15 separate presses
    // over 900 frames.
    for (int swing = 0; swing < 30; ++swing) step(30, {{0, 0, swing % 2 ? 0u : ATTACK}});
    EXPECT_GT(voices, before);   // swings, blows and voices
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(log.find("Can't get sound effect instance"), std::string::npos) << log;
    EXPECT_EQ(log.find("Sound: no"), std::string::npos) << log;
    Sound::Reset();
}

}  // namespace
