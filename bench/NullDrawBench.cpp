// What a draw costs on the null backend: one flush per sprite (the worst case,
// every sprite a new texture) and a long run of one texture.
#include <benchmark/benchmark.h>

#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

void BM_NullDrawCall(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    {
        Texture2D a(32, 32, Platform::Video().CreateTexture(32, 32, nullptr));
        Texture2D b(32, 32, Platform::Video().CreateTexture(32, 32, nullptr));
        SpriteBatch batch;
        batch.Begin();
        int i = 0;
        for (auto _ : state) {
            // Alternating textures: every sprite is its own draw call.
            ++i;
            batch.Draw((i & 1) ? &a : &b, Vector2{float(i & 1023), 10.f}, Color::White());
            if ((i & 255) == 0) {
                batch.End();
                batch.Begin();
            }
        }
        batch.End();
        state.SetItemsProcessed(state.iterations());
    }
    Platform::Shutdown();
}
BENCHMARK(BM_NullDrawCall);

void BM_NullSpriteRun(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    {
        const int n = int(state.range(0));
        Texture2D tex(32, 32, Platform::Video().CreateTexture(32, 32, nullptr));
        SpriteBatch batch;
        for (auto _ : state) {
            batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend, SamplerState::LinearClamp);
            for (int i = 0; i < n; ++i)
                batch.Draw(&tex, Vector2{float(i % 1280), float(i % 720)}, nullptr, Color::White(), 0.1f * float(i),
                           Vector2{16, 16}, 1.f);
            batch.End();
        }
        state.SetItemsProcessed(state.iterations() * n);
    }
    Platform::Shutdown();
}
BENCHMARK(BM_NullSpriteRun)->Arg(1000)->Arg(10000);

}  // namespace
