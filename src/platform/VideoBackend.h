#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// The seam between the backend-neutral graphics classes and a video backend.
// Game code never includes this; it talks to Graphics.h.

struct WindowSettings {
    int width = 1280, height = 720;
    bool fullScreen = false;
    std::string title = "Aldrene";
};

// What one sprite-batch flush hands the backend: `spriteCount` quads of
// four vertices each, all of one texture, in one state.
struct SpriteDrawCall {
    const SpriteBatch::Vertex* vertices = nullptr;
    int spriteCount = 0;
    Texture2D* texture = nullptr;
    BlendState blend;
    SamplerState sampler;
    Effect* effect = nullptr;
    Matrix transform;                       // applied to positions before the viewport projection
    std::array<Texture2D*, 3> slots{};      // the device's extra texture slots (1 and 2 used)
    std::array<SamplerState, 3> slotSamplers{};
};

struct IndexedDrawCall {
    const VertexPositionColorTexture* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int primitiveCount = 0;
    const BasicEffect* effect = nullptr;
};

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual const char* Name() const = 0;

    // Window and back buffer.
    virtual bool OpenWindow(const WindowSettings& settings) = 0;
    virtual void ApplyWindow(const WindowSettings& settings) = 0;   // size / full screen changes
    virtual void SetBorder(int style) = 0;                          // 0 none, 2 fixed
    virtual void SetWindowPosition(int x, int y) = 0;
    virtual std::vector<DisplayMode> DisplayModes() = 0;
    virtual int BackBufferWidth() const = 0;
    virtual int BackBufferHeight() const = 0;
    virtual bool IsActive() const = 0;
    // Handles pending window and input events; false once the window was closed.
    virtual bool PumpEvents() = 0;
    virtual void Present() = 0;

    // Textures and render targets (main thread only). Handle 0 is never valid.
    virtual uint32_t CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    // The same, handed the pixels to keep: a backend that keeps pixels takes
    // the block instead of copying it; the others copy it. `release` frees it.
    virtual uint32_t CreateTextureTaking(int width, int height, uint8_t* rgba, void (*release)(uint8_t*)) {
        uint32_t handle = CreateTexture(width, height, rgba);
        if (rgba)
            release(rgba);
        return handle;
    }
    virtual void UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) = 0;
    // One rectangle of a texture (RGBA8, top row first); a rectangle reaching
    // outside the texture is ignored.
    virtual void UpdateTextureRegion(uint32_t handle, int x, int y, int width, int height, const uint8_t* rgba) = 0;
    virtual std::vector<uint8_t> ReadTexture(uint32_t handle, int width, int height) = 0;
    virtual uint32_t CreateRenderTarget(int width, int height) = 0;
    virtual void DestroyTexture(uint32_t handle) = 0;
    virtual void SetRenderTarget(RenderTarget2D* target) = 0;        // nullptr: back buffer
    virtual void Clear(Color color) = 0;
    // The back buffer's pixels as drawn so far this frame (RGBA8, top row
    // first), read before Present; empty where there are no pixels to read.
    virtual std::vector<uint8_t> ReadBackBuffer(int& width, int& height) {
        width = height = 0;
        return {};
    }

    // Effects: compiles the fragment shader (with the standard prelude) into
    // effect.program; false with a message when it does not compile.
    virtual bool CompileEffect(Effect& effect, std::string& error) = 0;
    virtual void DestroyEffect(Effect& effect) = 0;

    // Waits for the GPU to finish what it was given.
    virtual void Finish() {}

    virtual void DrawSprites(const SpriteDrawCall& call) = 0;
    virtual void DrawIndexed(const IndexedDrawCall& call) = 0;
};
