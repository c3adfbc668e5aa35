/*
 * Times WorldSound::Update on the null backend, using banks built in memory instead of read from
 * content. The names form a chain that has to match: cue "long" lists sound "long", which refers
 * to wave "long" in the wave bank titled "effects". One long wave feeds the positional slots, and
 * the scroll moves between updates.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "gfx/ScrollManager.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

// The sound update with all 64 positional slots playing: each is panned again
// to the moving listener every frame.
void BM_SoundUpdate64Positional(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    Sound::Reset();
    PlayerMgr::Reset();
    PlayerMgr::Init();
    PlayerMgr::player[0].active = true;
    GameStateManager::mainPlayerIdx = 0;
    // 22050 * 60 samples at 22050 Hz last 60 seconds, so the sounds do not run out early.
    auto effect = std::make_unique<SoundEffect>(std::vector<int16_t>(22050 * 60, 100), 1, 22050);
    auto mgr = std::make_unique<SoundManager>();
    MgrWaveBank& waves = mgr->waveBank.emplace_back();
    waves.title = "effects";
    auto wave = std::make_unique<BankWaveSoundEffect>();
    wave->name = "long";
    // The bank keeps a raw pointer, so effect has to outlive the manager.
    wave->effect = effect.get();
    waves.bankWave.push_back(std::move(wave));
    MgrSoundBank& sfx = mgr->soundBank.emplace_back();
    sfx.title = "sfx";
    BankSound& s = sfx.bankSound.emplace_back();
    s.name = "long";
    s.wav.emplace_back("long", "effects");
    BankCue& c = sfx.bankCue.emplace_back();
    c.name = "long";
    c.bankSnd = {"long"};
    Sound::sndMgr = std::move(mgr);
    Sound::sound = Sound::sndMgr->GetSoundBank("sfx");
    for (int i = 0; i < Sound::TOTAL_CUE3D; ++i)
        WorldSound::Play3DSound("long", {float(i * 40), 300}, WorldSound::RANGE_FAR);
    float x = 0;
    for (auto _ : state) {
        // Moving one pixel per frame gives each update a new listener position.
        ScrollManager::scroll.X = x += 1;
        WorldSound::Update();
    }
    Sound::Reset();
    PlayerMgr::Reset();
}
BENCHMARK(BM_SoundUpdate64Positional)->Unit(benchmark::kMicrosecond);

}  // namespace
