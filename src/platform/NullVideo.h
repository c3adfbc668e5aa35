#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/VideoBackend.h"

// Frees a texture's pixel block the way it was made (malloc by default).
struct NullPixelsFree {
    static void FreeMalloced(uint8_t* p) { std::free(p); }
    void (*release)(uint8_t*) = FreeMalloced;
    void operator()(uint8_t* p) const { release(p); }
};

// The video backend with no window and no GPU. Textures keep their sizes and
// pixels (so render-target contents can be set and read back as data), every
// draw is counted, and a test can switch recording on to see each flush.
class NullVideo : public VideoBackend {
public:
    struct RecordedDraw {
        enum Kind { Sprites, Indexed, Clear, SetTarget } kind = Sprites;
        uint32_t target = 0;          // render target at the time (0: back buffer)
        uint32_t texture = 0;
        int spriteCount = 0;
        BlendState blend;
        SamplerState sampler;
        std::string effect;           // effect name, "" when none
        Color clearColor;
        std::vector<SpriteBatch::Vertex> vertices;   // the quads' corners, 4 per sprite
    };

    const char* Name() const override { return "null"; }
    bool OpenWindow(const WindowSettings& s) override;
    void ApplyWindow(const WindowSettings& s) override;
    void SetBorder(int style) override { border = style; }
    void SetWindowPosition(int x, int y) override { posX = x; posY = y; }
    std::vector<DisplayMode> DisplayModes() override { return displayModes; }
    int BackBufferWidth() const override { return width; }
    int BackBufferHeight() const override { return height; }
    bool IsActive() const override { return active; }
    bool PumpEvents() override { return !closeRequested; }
    void Present() override { ++presentCount; }

    uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override;
    uint32_t CreateTextureTaking(int w, int h, uint8_t* rgba, void (*release)(uint8_t*)) override;
    void UpdateTexture(uint32_t handle, int w, int h, const uint8_t* rgba) override;
    void UpdateTextureRegion(uint32_t handle, int x, int y, int w, int h, const uint8_t* rgba) override;
    std::vector<uint8_t> ReadTexture(uint32_t handle, int w, int h) override;
    uint32_t CreateRenderTarget(int w, int h) override;
    void DestroyTexture(uint32_t handle) override;
    void SetRenderTarget(RenderTarget2D* target) override;
    void Clear(Color color) override;

    bool CompileEffect(Effect& effect, std::string& error) override;
    void DestroyEffect(Effect&) override {}
    void DrawSprites(const SpriteDrawCall& call) override;
    void DrawIndexed(const IndexedDrawCall& call) override;

    // Scripted state for tests.
    int width = 1280, height = 720;
    bool fullScreen = false;
    int border = 2, posX = 0, posY = 0;
    bool active = true;
    bool closeRequested = false;
    std::vector<DisplayMode> displayModes{{1920, 1080}, {1600, 900}, {1280, 720}};

    // Counters and the optional record.
    long long spriteCount = 0, drawCallCount = 0, indexedCount = 0, presentCount = 0;
    bool recording = false;
    std::vector<RecordedDraw> record;
    uint32_t currentTarget = 0;
    int liveTextures() const { return static_cast<int>(pixels.size()); }

private:
    std::map<uint32_t, std::pair<int, int>> sizes;   // width, height by handle
    uint32_t nextHandle = 1;
    // A texture's pixels, zeroed by calloc: a large block comes from the
    // system as pages that are zero until written, so a render target or a
    // shared sheet page costs memory only where something is put into it.
    struct Pixels {
        std::unique_ptr<uint8_t, NullPixelsFree> bytes;
        size_t size = 0;
    };
    std::map<uint32_t, Pixels> pixels;
};

// The running null backend, or nullptr when another one runs.
NullVideo* GetNullVideo();
