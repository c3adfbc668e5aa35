// Drawing a full pool: 128 human characters in the title hero's whole kit
// (armour, boots, gloves, sword and tower shield) spread over the view, on the
// sample content, on the null backend and on real OpenGL (SDL's offscreen
// driver).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"
#include "shell/StorageJobMgr.h"

namespace {

namespace fs = std::filesystem;

void DrawFullPool(benchmark::State& state, BackendKind kind) {
    if (kind == BackendKind::SdlGl) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    Game1::Reset();
    ConfigMgr::Reset();
    if (!Platform::Init(kind)) {
        state.SkipWithError("no OpenGL context available");
        return;
    }
    fs::path dir = fs::temp_directory_path() / "aldrene-bench-chardraw";
    Settings::configDir = dir.string();
    auto game = std::make_unique<Game1>();
    {
        GameToTitle::Run(*game);
        Character* hero = nullptr;
        for (Character& c : CharMgr::character)
            if (c.exists && c.playerIdx == 0) hero = &c;
        if (!Loader::loaded || !hero) {
            state.SkipWithError("the sample content or the title hero did not load");
        } else {
            // Every free slot gets a hero in the same kit, in rows over the view.
            ScrollManager::scroll = hero->loc + Vector2(0, -200);
            ScrollManager::UpdateCannedValues();
            int n = 0;
            for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
                Character& c = CharMgr::character[i];
                if (!c.exists) {
                    c.Init("hero", hero->loc, i % 2, -1, Character::TEAM_GOOD_GUYS);
                    CharEquipment& e = c.equipment;
                    const CharEquipment& h = hero->equipment;
                    e.helm = h.helm, e.armor = h.armor, e.gloves = h.gloves, e.boots = h.boots;
                    e.loadout = h.loadout;
                    e.twoHanded = h.twoHanded;
                    e.skinClass = h.skinClass;
                    e.active = true;
                    CharMgr::maxChars = CharMgr::MAX_CHARS;
                }
                c.loc = hero->loc + Vector2(float((n % 16) * 60 - 480), float(-(n / 16) * 40));
                c.state = Character::STATE_GROUND;
                n++;
            }
            // The body, equipment and look sheets load on first use; a body
            // shown asks for its skin's variant once it is in.
            auto anyLoading = [] {
                for (const auto& t : Textures::tex)
                    if (t->isLoading) return true;
                return false;
            };
            for (int i = 0; i < 1000; i++) {
                // No sheet starts loading during a storage job or the pause after one.
                if (StorageJobMgr::busy || StorageJobMgr::timeOut > 0) {
                    StorageJobMgr::Update(1.f / 60);
                    Platform::DrainMainThreadQueue();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                SpriteTools::BeginAlpha();
                CharMgr::Draw();
                SpriteTools::End();
                // Nothing presents these frames: without a finish the GPU
                // driver would keep them all for the first timed frame.
                Platform::Device().Finish();
                Platform::DrainMainThreadQueue();
                bool all = !anyLoading();
                for (const char* s : {"skin", "knight_armor", "cleric_boots", "shroud_gloves", "sword", "shield_tower"})
                    all = all && Textures::Get(Textures::GetTextureIdx(s))->isLoaded;
                if (all) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            NullVideo* video = GetNullVideo();
            long long before = video ? video->spriteCount : 0;
            long long callsBefore = SpriteBatch::drawCalls;
            // Characters draw into the frame's main target, as in play; a
            // frame starts from a cleared target.
            Platform::Device().SetRenderTarget(Game1::mainTarg);
            for (auto _ : state) {
                Platform::Device().Clear(Color{0, 0, 0, 1});
                SpriteTools::BeginAlpha();
                CharMgr::Draw();
                SpriteTools::End();
                // On real OpenGL the time includes the GPU's work on the frame.
                Platform::Device().Finish();
            }
            Platform::Device().SetRenderTarget(nullptr);
            state.counters["characters"] = n;
            if (video)
                state.counters["sprites/frame"] =
                    double(video->spriteCount - before) / double(std::max<int64_t>(1, state.iterations()));
            state.counters["batches/frame"] =
                double(SpriteBatch::drawCalls - callsBefore) / double(std::max<int64_t>(1, state.iterations()));
            state.counters["pages"] = Textures::PageCount();
        }
    }
    GameToTitle::Stop(game, dir);
}

void BM_CharDrawFullPoolNull(benchmark::State& state) { DrawFullPool(state, BackendKind::Null); }
void BM_CharDrawFullPoolGl(benchmark::State& state) { DrawFullPool(state, BackendKind::SdlGl); }

}  // namespace

BENCHMARK(BM_CharDrawFullPoolNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharDrawFullPoolGl)->Unit(benchmark::kMicrosecond);
