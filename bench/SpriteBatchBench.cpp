// Sprite throughput on real OpenGL (SDL's offscreen driver): the game's sprite
// batch against SDL's own 2D renderer drawing the same sprites. Each frame ends
// with the GPU work finished, so the figures count drawing, not just queueing;
// times are wall-clock, as the GPU (or Mesa's software rasteriser) works on
// threads of its own.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

constexpr int SCREEN_W = 1280, SCREEN_H = 720, SPRITE = 32;

struct Placement {
    float x, y, rotation;
    bool mirrored;
};

std::vector<Placement> Placements(int n) {
    std::vector<Placement> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = {float((i * 37) % SCREEN_W), float((i * 53) % SCREEN_H), float(i % 628) * 0.01f,
                          (i & 1) != 0};
    return out;
}

// Makes a 32 x 32 image of four bytes per pixel, in the order red, green, blue, alpha. The
// gradients peak at 31 * 8 = 248, so they fit a byte. Alpha is 0 wherever x + y divides by 5,
// which gives the blending both clear and opaque pixels to handle.
std::vector<uint8_t> SpritePixels() {
    std::vector<uint8_t> px(SPRITE * SPRITE * 4);
    for (int y = 0; y < SPRITE; ++y)
        for (int x = 0; x < SPRITE; ++x) {
            // Pixel (1, 2) starts at byte (2 * 32 + 1) * 4 = 260.
            uint8_t* p = &px[size_t(y * SPRITE + x) * 4];
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = 128;
            p[3] = (x + y) % 5 ? 255 : 0;
        }
    return px;
}

void BM_SpriteBatchOpenGl(benchmark::State& state) {
    // SDL picks its video driver when video starts, so this has to come before Platform::Init. The
    // final 1 replaces a value already in the environment, while the 0 on the next call leaves
    // such a value alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);   // no sound device is wanted here
    if (!Platform::Init(BackendKind::SdlGl)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    {
        const int n = int(state.range(0));
        auto places = Placements(n);
        auto pixels = SpritePixels();
        WindowSettings window;
        window.width = SCREEN_W;
        window.height = SCREEN_H;
        Platform::Video().ApplyWindow(window);
        Texture2D tex(SPRITE, SPRITE, Platform::Video().CreateTexture(SPRITE, SPRITE, pixels.data()));
        SpriteBatch batch;
        // The origin is the sprite's middle, so p.x and p.y give its centre and it turns about
        // that point.
        const Vector2 origin{SPRITE / 2.f, SPRITE / 2.f};
        for (auto _ : state) {
            Platform::Device().Clear(Color::Black());
            batch.Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend, SamplerState::LinearClamp);
            for (const Placement& p : places)
                batch.Draw(&tex, Vector2{p.x, p.y}, nullptr, Color::White(), p.rotation, origin, 1.f,
                           p.mirrored ? SpriteEffects::FlipHorizontally : SpriteEffects::None);
            batch.End();
            // End has handed over the batch by now, so this wait covers the whole frame's sprites.
            glFinish();
            Platform::Video().Present();
        }
        // Counts sprites rather than frames, so the runs with 1000 and 10000 sprites can be
        // compared per sprite.
        state.SetItemsProcessed(state.iterations() * n);
        // glGetString needs a current context, so the label is read before the platform shuts
        // down.
        state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    // The inner block has ended, so the batch and the texture are destroyed before the platform
    // they were made on.
    Platform::Shutdown();
}
BENCHMARK(BM_SpriteBatchOpenGl)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Draws the same placements and pixels with one SDL_RenderCopyExF call per sprite. It starts SDL
// itself rather than going through Platform, so each early exit has to undo what was set up before
// it.
void BM_SdlRendererCopyEx(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, SCREEN_W, SCREEN_H, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        state.SkipWithError("no accelerated SDL renderer");
        return;
    }
    const int n = int(state.range(0));
    auto places = Placements(n);
    auto pixels = SpritePixels();
    // ABGR8888 names the channels from the highest bits down, so on a little-endian machine the
    // bytes lie in memory as red, green, blue, alpha, which is how SpritePixels writes them.
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SPRITE, SPRITE);
    // The last argument is the length of a row in bytes: 32 * 4 = 128.
    SDL_UpdateTexture(tex, nullptr, pixels.data(), SPRITE * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const SDL_FPoint centre{SPRITE / 2.f, SPRITE / 2.f};
    uint32_t pixel = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placement& p : places) {
            // SDL wants the top left corner where the sprite batch was given the centre, so a
            // sprite at x = 100 starts at 84.
            SDL_FRect dst{p.x - centre.x, p.y - centre.y, float(SPRITE), float(SPRITE)};
            // SDL takes degrees and the placements hold radians: 1.57 becomes about 89.95.
            SDL_RenderCopyExF(renderer, tex, nullptr, &dst, double(p.rotation) * 180.0 / M_PI, &centre,
                              p.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        // Reading one pixel back waits for the frame to be drawn.
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        SDL_RenderPresent(renderer);
    }
    // Marks the pixel read back as used, so the compiler has to keep its value.
    benchmark::DoNotOptimize(pixel);
    state.SetItemsProcessed(state.iterations() * n);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        state.SetLabel(info.name);
    // Torn down in reverse order of creation, as the texture belongs to the renderer and the
    // renderer to the window.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_SdlRendererCopyEx)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
