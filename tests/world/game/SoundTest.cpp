/*
 * Tests sound effects and music against the null audio back end, which records voices and streams
 * instead of playing them. SoundFixture builds a small bank in memory, plays cues through Sound
 * and WorldSound, and reads the resulting voices back from the back end. MusicFixture writes a
 * manifest with placeholder files to a temporary directory, loads an AudioEngine from it and steps
 * MusicDirector frame by frame while the tests change the game state. Time moves only when a test
 * moves it: GameClock::frameTime sets the length of a game frame, and Backend().Advance runs the
 * voices on. Both fixtures initialise the platform before they touch any sound state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "audio/Music.h"
#include "audio/Sound.h"
#include "audio/SoundBank.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/ScrollManager.h"
#include "platform/Audio.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/MusicDirector.h"
#include "world/game/WorldSound.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;

// The cast is to a reference, so it throws if the platform was started with another back end than
// the null one.
NullAudio& Backend() { return dynamic_cast<NullAudio&>(Platform::Audio()); }

// A bank built in the test: cues over short sine waves held in memory.
class SoundFixture : public ::testing::Test {
protected:
    // Owns the wave data. The wave bank holds plain pointers to these objects, and the unique_ptr
    // keeps their addresses steady when the vector grows.
    std::vector<std::unique_ptr<SoundEffect>> effects;

    void SetUp() override {
        Platform::Init(BackendKind::Null);
        Sound::Reset();
        PlayerMgr::Reset();
        PlayerMgr::Init();
        PlayerMgr::player[0].active = true;
        GSM::mainPlayerIdx = 0;
        GSM::coopPlayerIdx = -1;
        // The listener stands in the middle of a view that runs from 0 to 1280 across and 0 to 720
        // down. The range and pan tests count from these numbers.
        ScrollManager::scroll = {640, 360};
        ScrollManager::tL = {0, 0};
        ScrollManager::bR = {1280, 720};
        Settings::sfx = 10;
        GameClock::frameTime = 1.0f / 60;

        auto mgr = std::make_unique<SoundManager>();
        MgrWaveBank& waves = mgr->waveBank.emplace_back();
        waves.title = "effects";
        for (const char* name : {"a", "b"}) {
            auto w = std::make_unique<BankWaveSoundEffect>();
            w->name = name;
            // 2205 samples at 22050 Hz last 0.1 s, so a test that advances the back end by a whole
            // second ends each of them.
            effects.push_back(std::make_unique<SoundEffect>(std::vector<int16_t>(2205, 1000), 1, 22050));
            w->effect = effects.back().get();
            waves.bankWave.push_back(std::move(w));
        }
        MgrSoundBank& sfx = mgr->soundBank.emplace_back();
        sfx.title = "sfx";
        // The last argument is the category, and -1 puts the sound in none. "two" lists two waves,
        // so playing it once gives two voices.
        AddSound(sfx, "one", {"a"}, -1);
        AddSound(sfx, "two", {"a", "b"}, -1);
        AddSound(sfx, "out", {"a"}, BankSound::CAT_OUTDOORS);
        AddCue(sfx, "one", {"one"});
        AddCue(sfx, "two", {"two"});
        AddCue(sfx, "waves", {"one"});
        AddCue(sfx, "outdoor", {"out"});
        // This cue exists but lists no sounds, while the next one lists a sound the bank does not
        // have. Both must play nothing.
        AddCue(sfx, "empty", {});
        AddCue(sfx, "ghost", {"nosuchsound"});
        Sound::sndMgr = std::move(mgr);
        // Looked up after the move, because mgr is null from then on and the manager is reached
        // through Sound::sndMgr.
        Sound::sound = Sound::sndMgr->GetSoundBank("sfx");
    }
    void TearDown() override {
        // The banks go before the effects, since their waves point into that vector.
        Sound::Reset();
        PlayerMgr::Reset();
        effects.clear();
    }

    static void AddSound(MgrSoundBank& b, const char* name, std::vector<std::string> waves, int category) {
        BankSound& s = b.bankSound.emplace_back();
        s.name = name;
        // Each wave is a pair of its name and the title of its wave bank, which must match the
        // title given in SetUp.
        for (auto& w : waves) s.wav.emplace_back(w, "effects");
        s.category = category;
    }
    static void AddCue(MgrSoundBank& b, const char* name, std::vector<std::string> sounds) {
        BankCue& c = b.bankCue.emplace_back();
        c.name = name;
        c.bankSnd = std::move(sounds);
    }
    // Returns copies of the voices as they are now. A test has to call it again to see a later
    // change of pan or volume.
    static std::vector<NullAudio::Voice> Playing() {
        std::vector<NullAudio::Voice> v;
        for (const auto& [id, voice] : Backend().Voices())
            if (voice.state == SoundState::Playing) v.push_back(voice);
        return v;
    }
};

TEST_F(SoundFixture, BankRoundTripsAndRefusesDamage) {
    RecordWriter w;
    Sound::sndMgr->Write(w);
    RecordReader r(w.Bytes(), "sfx.zxp");
    SoundManager back;
    ASSERT_TRUE(back.Read(r)) << back.loadError;
    ASSERT_EQ(back.soundBank.size(), 1u);
    EXPECT_EQ(back.soundBank[0].bankCue.size(), 6u);
    // Sound 1 is "two", whose second wave is "b": this shows that the order of sounds and waves
    // survives the trip.
    EXPECT_EQ(back.soundBank[0].bankSound[1].wav[1].first, "b");
    RecordWriter again;
    back.Write(again);
    EXPECT_EQ(again.Bytes(), w.Bytes());

    // Every truncation is refused, naming the file.
    for (size_t n = 0; n < w.Bytes().size(); ++n) {
        // Keeps the first n bytes, from none at all up to one short of the full bank.
        std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().begin() + static_cast<long>(n));
        RecordReader rc(cut, "sfx.zxp");
        SoundManager m;
        EXPECT_FALSE(m.Read(rc)) << n;
        EXPECT_NE(m.loadError.find("sfx.zxp"), std::string::npos);
    }
    // A bank count larger than the bytes can hold allocates nothing and fails.
    std::vector<uint8_t> lying = {0xff, 0xff, 0xff, 0x7f};
    RecordReader rl(lying, "sfx.zxp");
    SoundManager m;
    EXPECT_FALSE(m.Read(rl));
}

TEST_F(SoundFixture, WaveAssetsDropTheExtensionAndTakeForwardSlashes) {
    // The last four characters go, whatever they are, and the name is put under "sfx/".
    EXPECT_EQ(BankWave::AssetName("effects\\hit_0.wav"), "sfx/effects/hit_0");
    EXPECT_EQ(BankWave::AssetName("ab"), "sfx/ab");   // too short for an extension: taken whole
}

TEST_F(SoundFixture, CloseSoundsPlayJustOutsideTheViewOnly) {
    struct Case {
        float x;
        bool plays;
    };
    // The view ends at 1280, so the margin on either side lies somewhere between 150 and 300 px.
    for (Case c : {Case{1280 + 150, true}, Case{1280 + 300, false}, Case{-150, true}, Case{-300, false}}) {
        Sound::Reset();
        // A full new setup for each case, so a sound still playing from the case before is not
        // counted.
        SetUp();
        WorldSound::Play3DSound("one", {c.x, 360}, WorldSound::RANGE_CLOSE);
        EXPECT_EQ(Playing().size(), c.plays ? 1u : 0u) << c.x;
    }
    // A far sound skips the view test.
    WorldSound::Play3DSound("one", {5000, 360}, WorldSound::RANGE_FAR);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(SoundFixture, PanFollowsTheListenerAndSaturates) {
    struct Case {
        float dx, pan;
    };
    // Pan is the distance from the listener divided by 1280 and held within -1 to 1: -640 gives
    // -0.5, while 4000 would give about 3.1 and is held at 1.
    for (Case c : {Case{0, 0}, Case{-640, -0.5f}, Case{1280, 1}, Case{4000, 1}, Case{-4000, -1}}) {
        EXPECT_FLOAT_EQ(WorldSound::GetPan({640 + c.dx, 0}), c.pan) << c.dx;
    }
    WorldSound::Play3DSound("one", {640 + 1280, 360}, WorldSound::RANGE_FAR);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0].pan, 1);
    // The listener moves: the playing sound is panned again by the update.
    ScrollManager::scroll.X = 640 + 1280;
    WorldSound::Update();
    EXPECT_FLOAT_EQ(Playing()[0].pan, 0);
}

TEST_F(SoundFixture, AmbientLoopRetriggersOnItsIntervalOfScaledTime) {
    auto countPlays = [&](float frameTime, int frames) {
        GameClock::frameTime = frameTime;
        int plays = 0;
        float lastWait = 0;
        for (int f = 0; f < frames; ++f) {
            Sound::PlaySpre(Sound::SPRE_WAVES);
            // The wait falls from frame to frame and jumps up when the loop is triggered, so a
            // rise marks one play. Counting voices would not do, as the 0.1 s wave has ended long
            // before the next trigger.
            if (Sound::spres[Sound::SPRE_WAVES].wait > lastWait) ++plays;
            lastWait = Sound::spres[Sound::SPRE_WAVES].wait;
            WorldSound::Update();
            Backend().Advance(1.0 / 60);
        }
        return plays;
    };
    // The five extra frames keep the third trigger, due at 6 s, clear of rounding in the summed
    // frame times.
    EXPECT_EQ(countPlays(1.0f / 60, 6 * 60 + 5), 3);       // at 0, 3 and 6 s
    // countPlays starts from a last wait of 0, so a wait left over from the first run would be
    // counted as a play that never happened.
    Sound::spres[Sound::SPRE_WAVES].wait = 0;
    EXPECT_EQ(countPlays(0.1f / 60, 6 * 60 + 1), 1);       // slow motion: 0.6 s of game time
    // A missing cue still waits its interval.
    Sound::spres[Sound::SPRE_CAVE].wait = 0;
    Sound::PlaySpre(Sound::SPRE_CAVE);
    EXPECT_FLOAT_EQ(Sound::spres[Sound::SPRE_CAVE].wait, 3.15f);
}

TEST_F(SoundFixture, OutdoorSoundFadesWithTheIndoorWeight) {
    Sound::PlaySnd("outdoor");
    auto& slot = Sound::categorySoundInstances[BankSound::CAT_OUTDOORS][0];
    ASSERT_TRUE(slot.instance);
    // An outdoor sound starts silent, so it cannot be heard at full volume indoors in the moment
    // before the first update.
    EXPECT_FLOAT_EQ(slot.instance->Volume(), 0);   // until the update places it
    for (float indoors : {1.0f, 0.25f, 0.0f}) {
        PlayerMgr::player[0].camMgr.indoors = indoors;
        // The back end is not advanced in this loop, so the 0.1 s sound is still there for all
        // three weights. A weight of 0.25 leaves a volume of 0.75.
        WorldSound::Update();
        EXPECT_FLOAT_EQ(slot.instance->Volume(), 1 - indoors) << indoors;
    }
}

TEST_F(SoundFixture, EffectsVolumeScalesEveryWaveOfASound) {
    Settings::sfx = 5;
    Sound::PlaySnd("two");
    auto v = Playing();
    ASSERT_EQ(v.size(), 2u);
    // A setting of 5 out of 10 gives 0.5, for both waves alike.
    for (const auto& voice : v) EXPECT_FLOAT_EQ(voice.volume, 0.5f);
    // A volume setting outside 0-10 is held inside it.
    Settings::sfx = 40;
    Sound::PlaySnd("one");
    // The two half-volume voices are still playing, so the newest voice is taken from the end of
    // the list.
    EXPECT_FLOAT_EQ(Playing().back().volume, 1);
}

TEST_F(SoundFixture, SixtyFifthPositionalSoundIsDropped) {
    for (int i = 0; i < Sound::TOTAL_CUE3D; ++i) WorldSound::Play3DSound("one", {640, 360}, WorldSound::RANGE_FAR);
    EXPECT_EQ(Playing().size(), 64u);
    WorldSound::Play3DSound("one", {640, 360}, WorldSound::RANGE_FAR);
    EXPECT_EQ(Playing().size(), 64u);
    // Once one has ended its slot is used again.
    Backend().Advance(1);
    WorldSound::Play3DSound("one", {640, 360}, WorldSound::RANGE_FAR);
    // The second that passed ended all 64 waves, so the new one is alone. No WorldSound::Update
    // ran in between: Play3DSound finds the freed slot by itself.
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(SoundFixture, MissingOrEmptyCuesPlayNothing) {
    // A cue the bank lacks, a cue without sounds and a cue naming an absent sound, each tried
    // through all three ways of playing.
    for (const char* name : {"nosuchcue", "empty", "ghost"}) {
        Sound::PlaySnd(name);
        WorldSound::Play3DSound(name, {640, 360}, WorldSound::RANGE_FAR);
        WorldSound::Play3DVox(name, {640, 360}, WorldSound::RANGE_FAR);
    }
    EXPECT_TRUE(Playing().empty());
    // With no banks at all nothing plays either.
    Sound::Reset();
    Sound::PlaySnd("one");
    WorldSound::Update();
    EXPECT_TRUE(Playing().empty());
}

// Music over a manifest of placeholder files: the null back end plays a file
// it cannot decode until it is stopped.
class MusicFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        Platform::Init(BackendKind::Null);
        Sound::Reset();
        PlayerMgr::Reset();
        PlayerMgr::Init();
        GSM::mainPlayerIdx = 0;
        GSM::coopPlayerIdx = -1;
        Settings::bgm = 10;
        GameClock::frameTime = 1.0f / 60;
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("music-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream manifest(dir / "music.txt");
        for (const char* t : {"dread", "shrine", "moods", "gitchime", "synthmood", "raindrone", "terror", "shimmer",
                              "credits", "final", "cathedral"}) {
            std::ofstream(dir / (std::string(t) + ".ogg")) << "placeholder";
            manifest << t << " " << t << ".ogg once\n";
        }
        // Closed before the engine reads it, as buffered lines might not be in the file yet.
        manifest.close();
        Sound::engine = std::make_unique<AudioEngine>();
        ASSERT_TRUE(Sound::engine->Load((dir / "music.txt").string()));
        // Comes after the engine is loaded, so that the tracks in Music::library get their cues.
        Music::Init(nullptr);
    }
    void TearDown() override {
        // The engine is released before its files are deleted below.
        Sound::Reset();
        PlayerMgr::Reset();
        GSM::gameState = GSM::GAME_STATE_MENU;
        std::filesystem::remove_all(dir);
    }
    static float Category() { return Sound::engine->GetCategory("Music").Volume(); }
    // Runs the director alone. At 1/60 s a frame, 60 frames are one second of fading.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) MusicDirector::Update();
    }
};

TEST_F(MusicFixture, CreditsStartAtOnceAndFadeOutOverOneSecond) {
    GSM::gameState = GSM::GAME_STATE_CREDITS;
    Frames(1);
    EXPECT_EQ(Music::currentTrack, Music::TRACK_CREDITS);
    EXPECT_FLOAT_EQ(Music::vol, 1);   // it starts at full volume
    EXPECT_FLOAT_EQ(Category(), 1);

    GSM::gameState = GSM::GAME_STATE_MENU;   // the title is silent
    Frames(30);
    EXPECT_NEAR(Music::vol, 0.5f, 1e-4);
    EXPECT_TRUE(Music::library[Music::TRACK_CREDITS].cue->IsPlaying());
    // With the 30 frames before, this makes 61: one more than the second needs, so rounding cannot
    // leave a trace of volume.
    Frames(31);
    EXPECT_FLOAT_EQ(Music::vol, 0);
    EXPECT_EQ(Music::currentTrack, -1);
    EXPECT_FALSE(Music::library[Music::TRACK_CREDITS].cue && Music::library[Music::TRACK_CREDITS].cue->IsPlaying());
}

TEST_F(MusicFixture, AMoodPlaysOnceAndFadesIn) {
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    Music::goalTrack = Music::TRACK_MOODS;   // as the roll after a minute would pick it
    Frames(1);
    ASSERT_EQ(Music::currentTrack, Music::TRACK_MOODS);
    Frames(30);
    // The tolerance is a little more than one frame's step of 1/60, so it does not matter whether
    // the starting frame counts towards the fade.
    EXPECT_NEAR(Music::vol, 0.5f, 0.02f);   // moods fade in
    Music::library[Music::TRACK_MOODS].cue->Stop();   // the piece ends
    Frames(1);
    EXPECT_EQ(Music::currentTrack, -1);
    // The goal must go along with the track. A mood goal holds by itself, so one left standing
    // would start the piece again on the next frame.
    EXPECT_EQ(Music::goalTrack, -1);
    Frames(60);
    EXPECT_EQ(Music::currentTrack, -1);   // not repeated
}

TEST_F(MusicFixture, MusicSettingZeroSilencesWithoutStopping) {
    GSM::gameState = GSM::GAME_STATE_CREDITS;
    Settings::bgm = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(Category(), 0);
    EXPECT_TRUE(Music::library[Music::TRACK_CREDITS].cue->IsPlaying());
    Settings::bgm = 5;
    // Called directly to show that a new setting takes effect without another director frame: full
    // track volume times 5/10 gives 0.5.
    Music::UpdateMusicVolume();
    EXPECT_FLOAT_EQ(Category(), 0.5f);
}

// Moods, then no music, then the credits: whatever the fade was doing, the
// only cue that sounds is the current track's.
TEST_F(MusicFixture, NoCueButTheCurrentTrackEverSounds) {
    auto onlyCurrent = [](const char* when) {
        int playing = 0;
        for (int i = 0; i < Music::TOTAL_TRACKS; ++i) {
            const auto& cue = Music::library[i].cue;
            if (!cue || !cue->IsPlaying()) continue;
            ++playing;
            EXPECT_EQ(i, Music::currentTrack) << when;
        }
        EXPECT_LE(playing, 1) << when;
        // Counts streams in the back end as well, which catches one that is still open though no
        // cue in the library reports it.
        EXPECT_LE(Backend().StreamCount(), 1u) << when;
    };
    // One stretch of frames in a given game state. When mood is set, the mood track is asked for
    // once before the first of them.
    struct Step {
        const char* what;
        int state, frames;
        bool mood;
    };
    // A mood that loses its goal the very frame it starts (still silent), a
    // mood that fades out half way, and the credits over each.
    const Step steps[] = {
        {"moods start", GSM::GAME_STATE_PLAYING, 1, true},
        {"none", GSM::GAME_STATE_MENU, 1, false},
        {"credits", GSM::GAME_STATE_CREDITS, 30, false},
        {"none again", GSM::GAME_STATE_MENU, 90, false},
        {"moods again", GSM::GAME_STATE_PLAYING, 30, true},
        {"none once more", GSM::GAME_STATE_MENU, 10, false},
        {"credits at once", GSM::GAME_STATE_CREDITS, 30, false},
    };
    // The 90 silent frames outlast the one second fade, so the second mood starts from nothing.
    // The 10 later ones do not, so the last credits cut in on a mood that is still fading.
    for (const Step& s : steps) {
        GSM::gameState = s.state;
        if (s.mood) Music::SetMusic(Music::TRACK_MOODS);
        for (int f = 0; f < s.frames; ++f) {
            MusicDirector::Update();
            onlyCurrent(s.what);
        }
    }
    EXPECT_EQ(Music::currentTrack, Music::TRACK_CREDITS);
    EXPECT_TRUE(Music::library[Music::TRACK_CREDITS].cue->IsPlaying());
}

TEST_F(MusicFixture, ALoopingTrackStartsAgainWhenItsCueEnds) {
    GSM::gameState = GSM::GAME_STATE_CREDITS;
    Frames(1);
    // The placeholder never ends by itself, so stopping the cue plays the part of its end. Unlike
    // a mood, the credits must be sounding again one frame later.
    Music::library[Music::TRACK_CREDITS].cue->Stop();
    Frames(1);
    EXPECT_EQ(Music::currentTrack, Music::TRACK_CREDITS);
    EXPECT_TRUE(Music::library[Music::TRACK_CREDITS].cue->IsPlaying());
}

}  // namespace
