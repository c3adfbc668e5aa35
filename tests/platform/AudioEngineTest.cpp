/*
 * Runs the cue engine and the one-song player against the null audio backend, where each open
 * stream can be looked up and its path, loop flag and volume read back. The fixture starts the
 * platform and lays out a private music folder before every test. A test then typically writes a
 * manifest, loads it, fetches cues by name, plays them and checks the backend's single open
 * stream. Teardown resets the player and the engine while the platform is still up, and only then
 * shuts it down and deletes the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Audio.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"
#include "core/GameConsole.h"

namespace fs = std::filesystem;

namespace {
struct AudioEngineTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs on a platform that
        // did not start.
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        // The process id and the test's name make the folder unique, so tests running side by side
        // do not overwrite each other's manifest.
        dir = fs::temp_directory_path() /
              ("aldrene-music-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "music");
        // The null backend needs the files to exist; it does not decode them.
        for (const char* f : {"dread.ogg", "music/shrine.ogg", "moods.ogg", "outside.ogg"})
            std::ofstream(dir / f) << "not really vorbis";
    }
    void TearDown() override {
        MediaPlayer::Reset();
        AudioEngine::Reset();
        Platform::Shutdown();
        fs::remove_all(dir);
    }

    // Binary mode keeps the "\r\n" endings exactly as given. The temporary stream closes at the
    // end of its statement, so the text is on disk before the path is returned. The name is fixed:
    // a second call in one test replaces the first manifest.
    std::string Write(const std::string& text) {
        std::ofstream(dir / "music.txt", std::ios::binary) << text;
        return (dir / "music.txt").string();
    }
    // The cast is unchecked and holds only because the tests start the platform with
    // BackendKind::Null. The backend is fetched on each call, so it is the current one even after
    // a restart.
    static NullAudio& Null() { return static_cast<NullAudio&>(Platform::Audio()); }
    // The one stream the null backend holds open.
    static const NullAudio::Stream* OnlyStream() {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. The handle is not known here, so the loop tries 1 to 999 and returns
        // the first one that names a stream.
        EXPECT_EQ(Null().StreamCount(), 1u);
        for (uint32_t h = 1; h < 1000; ++h)
            if (auto* s = Null().FindStream(h))
                return s;
        return nullptr;
    }
};
}

TEST_F(AudioEngineTest, ManifestReadsCuesAndRefusesUnsafeOrMalformedLines) {
    // Line endings are mixed on purpose: a "\r" left on "loop" would make the mode an unknown
    // word.
    std::string manifest = Write(
        "# music cues\r\n"
        "\r\n"
        "   # an indented comment\n"
        "dread dread.ogg loop\r\n"
        "shrine music/shrine.ogg once # trailing words after a hash\r\n"
        "moods moods.ogg\n"   // no mode: loops
        "climb ../outside.ogg loop\n"
        "abs /etc/passwd loop\n"
        "back music\\shrine.ogg loop\n"
        "odd moods.ogg sometimes\n"
        "junk moods.ogg once more\n"
        "lonely\n");
    AudioEngine engine;
    GameConsole::StartCapture();
    // Six of the lines are bad, yet the load succeeds: a refused line costs only its own cue.
    ASSERT_TRUE(engine.Load(manifest));
    std::string log = GameConsole::StopCapture();

    EXPECT_TRUE(engine.HasCue("dread"));
    EXPECT_TRUE(engine.HasCue("shrine"));
    EXPECT_TRUE(engine.HasCue("moods"));
    // "junk" fails for a word after its mode, while "shrine" passes because its extra words follow
    // a hash. "#" shows that a comment line does not become a cue.
    for (const char* refused : {"climb", "abs", "back", "odd", "junk", "lonely", "#", "unknown"}) {
        EXPECT_FALSE(engine.HasCue(refused)) << refused;
        EXPECT_EQ(engine.GetCue(refused), nullptr) << refused;
    }
    EXPECT_NE(log.find("line 7"), std::string::npos) << log;

    // Paths are relative to the manifest; the mode reaches the stream.
    struct Case {
        const char* cue;
        fs::path file;
        bool loop;
    };
    for (const Case& c : {Case{"dread", "dread.ogg", true}, Case{"shrine", "music/shrine.ogg", false},
                          Case{"moods", "moods.ogg", true}}) {
        auto cue = engine.GetCue(c.cue);
        ASSERT_NE(cue, nullptr);
        cue->Play();
        // The count of one also demands that the stream of the previous pass is gone by the time
        // this cue plays.
        const NullAudio::Stream* s = OnlyStream();
        ASSERT_NE(s, nullptr) << c.cue;
        EXPECT_EQ(fs::path(s->path), dir / c.file) << c.cue;
        EXPECT_EQ(s->loop, c.loop) << c.cue;
    }
}

TEST_F(AudioEngineTest, MissingManifestLeavesAnEngineWithoutCues) {
    AudioEngine engine;
    GameConsole::StartCapture();
    EXPECT_FALSE(engine.Load((dir / "nothing.txt").string()));
    EXPECT_NE(GameConsole::StopCapture().find("nothing.txt"), std::string::npos);
    EXPECT_EQ(engine.GetCue("dread"), nullptr);
    engine.GetCategory("Music").SetVolume(0.5f);   // still usable
    engine.Update();
}

TEST_F(AudioEngineTest, CuesPlayStopAndFollowTheMusicCategoryAtOnce) {
    AudioEngine engine;
    // The file behind "ghost" does not exist, but the manifest still loads and the cue can still
    // be fetched; the failure shows only on Play.
    ASSERT_TRUE(engine.Load(Write("dread dread.ogg loop\nghost missing.ogg loop\n")));
    AudioCategory& music = engine.GetCategory("Music");
    // Asking twice for a name gives the same object, so a volume set through one reference holds
    // for all who use that category.
    EXPECT_EQ(&music, &engine.GetCategory("Music"));

    auto cue = engine.GetCue("dread");
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(cue->IsStopped());
    cue->Play();
    EXPECT_TRUE(cue->IsPlaying());
    cue->Play();   // playing already: no second stream
    EXPECT_EQ(Null().StreamCount(), 1u);

    music.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(OnlyStream()->volume, 0.25f);   // the playing cue, without waiting for Update
    music.SetVolume(3);
    EXPECT_FLOAT_EQ(music.Volume(), 1.f);
    music.SetVolume(0);
    EXPECT_FLOAT_EQ(OnlyStream()->volume, 0.f);   // silenced but still playing
    EXPECT_TRUE(cue->IsPlaying());

    cue->Stop();
    EXPECT_TRUE(cue->IsStopped());
    EXPECT_EQ(Null().StreamCount(), 0u);
    music.SetVolume(0.5f);
    cue->Play();   // a stopped cue starts again, at the category's volume
    EXPECT_FLOAT_EQ(OnlyStream()->volume, 0.5f);

    // A cue whose file is gone reports stopped and logs it once, though the
    // music code asks for it again every frame.
    GameConsole::StartCapture();
    for (int frame = 0; frame < 3; ++frame) {
        auto ghost = engine.GetCue("ghost");
        ghost->Play();
        EXPECT_TRUE(ghost->IsStopped());
    }
    std::string log = GameConsole::StopCapture();
    // Searching on from one character past the first hit finds any second mention, whether from a
    // later frame or from the same message.
    auto first = log.find("ghost");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("ghost", first + 1), std::string::npos) << log;
}

TEST_F(AudioEngineTest, CuesOutliveTheirEngineAndThePlatform) {
    auto engine = std::make_unique<AudioEngine>();
    ASSERT_TRUE(engine->Load(Write("dread dread.ogg loop\nmoods moods.ogg loop\n")));
    auto old = engine->GetCue("dread");
    old->Play();
    engine.reset();   // the category goes; the cue keeps playing at its volume
    EXPECT_TRUE(old->IsPlaying());

    // After a restart the old cue's handle must not reach the new backend,
    // whose handles start again from the same numbers.
    Platform::Shutdown();
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    EXPECT_TRUE(old->IsStopped());
    AudioEngine fresh;
    ASSERT_TRUE(fresh.Load((dir / "music.txt").string()));
    auto cue = fresh.GetCue("moods");
    cue->Play();
    // Both cues may hold the same handle number, each from its own backend. If Stop or the
    // destructor went by the number alone, the "moods" stream would close here.
    old->Stop();
    old.reset();
    EXPECT_TRUE(cue->IsPlaying());
}

TEST_F(AudioEngineTest, MediaPlayerPlaysOneSongAtATime) {
    Song a((dir / "dread.ogg").string()), b((dir / "moods.ogg").string()), gone((dir / "gone.ogg").string());
    MediaPlayer::SetVolume(0.4f);
    MediaPlayer::Play(&a, false);
    EXPECT_TRUE(MediaPlayer::IsPlaying());
    MediaPlayer::Play(&b);
    EXPECT_TRUE(MediaPlayer::IsPlaying());
    const NullAudio::Stream* s = OnlyStream();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(fs::path(s->path), dir / "moods.ogg");
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    MediaPlayer::SetVolume(-1);
    EXPECT_FLOAT_EQ(MediaPlayer::Volume(), 0.f);
    EXPECT_FLOAT_EQ(OnlyStream()->volume, 0.f);

    GameConsole::StartCapture();
    // A song that cannot open still ends the one before it, so no stream is left.
    MediaPlayer::Play(&gone);
    EXPECT_NE(GameConsole::StopCapture().find("gone.ogg"), std::string::npos);
    EXPECT_FALSE(MediaPlayer::IsPlaying());
    EXPECT_EQ(Null().StreamCount(), 0u);
    MediaPlayer::Play(nullptr);
    EXPECT_FALSE(MediaPlayer::IsPlaying());

    MediaPlayer::Play(&a);
    MediaPlayer::Reset();
    EXPECT_FALSE(MediaPlayer::IsPlaying());
    // The volume was 0 before the reset, so 1 shows that the default came back.
    EXPECT_FLOAT_EQ(MediaPlayer::Volume(), 1.f);
}
