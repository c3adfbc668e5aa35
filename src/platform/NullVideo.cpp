/*
 * Replaces a graphics device with plain memory: a texture or render target is a handle with a size
 * in one map and a block of RGBA bytes in another, and draws raise counters. While recording is
 * on, target changes, clears and draws are also appended to the record in call order, stamped with
 * the target in force. Creating a texture fills both maps and DestroyTexture clears both, so a
 * handle is live in the two together.
 */
#include "platform/NullVideo.h"

#include <algorithm>

#include "platform/Platform.h"

NullVideo* GetNullVideo() {
    if (!Platform::IsInitialised() || Platform::Kind() != BackendKind::Null)
        return nullptr;
    return static_cast<NullVideo*>(&Platform::Video());
}

VideoBackend* CreateNullVideo() { return new NullVideo(); }

bool NullVideo::OpenWindow(const WindowSettings& s) {
    ApplyWindow(s);
    return true;
}

void NullVideo::ApplyWindow(const WindowSettings& s) {
    width = s.width;
    height = s.height;
    fullScreen = s.fullScreen;
}

uint32_t NullVideo::CreateTexture(int w, int h, const uint8_t* rgba) {
    uint32_t id = nextHandle++;
    Pixels& p = pixels[id];
    p.size = size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4;
    // An empty texture still gets one byte, since calloc of 0 may return null and a null block is
    // treated as having no pixels.
    p.bytes = std::unique_ptr<uint8_t, NullPixelsFree>(static_cast<uint8_t*>(std::calloc(p.size ? p.size : 1, 1)), NullPixelsFree{});
    if (rgba && p.bytes)
        std::copy_n(rgba, p.size, p.bytes.get());
    sizes[id] = {w > 0 ? w : 0, h > 0 ? h : 0};
    return id;
}

// Takes over the caller's block without copying: it must hold w * h * 4 bytes, and release runs on
// it when the texture is destroyed or its block replaced. With null pixels release is never
// called.
uint32_t NullVideo::CreateTextureTaking(int w, int h, uint8_t* rgba, void (*release)(uint8_t*)) {
    if (!rgba)
        return CreateTexture(w, h, nullptr);
    uint32_t id = nextHandle++;
    Pixels& p = pixels[id];
    p.size = size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4;
    p.bytes = std::unique_ptr<uint8_t, NullPixelsFree>(rgba, NullPixelsFree{release});
    sizes[id] = {w > 0 ? w : 0, h > 0 ? h : 0};
    return id;
}

void NullVideo::UpdateTexture(uint32_t handle, int w, int h, const uint8_t* rgba) {
    auto it = pixels.find(handle);
    if (it == pixels.end() || !rgba || w < 0 || h < 0)
        return;
    Pixels& p = it->second;
    const size_t n = size_t(w) * size_t(h) * 4;
    // A same-sized upload reuses the block; otherwise the old one goes through its own release
    // function. If malloc fails the size becomes 0, in step with the missing block.
    if (n != p.size) {
        p.bytes = std::unique_ptr<uint8_t, NullPixelsFree>(static_cast<uint8_t*>(std::malloc(n ? n : 1)), NullPixelsFree{});
        p.size = p.bytes ? n : 0;
    }
    if (p.bytes)
        std::copy_n(rgba, p.size, p.bytes.get());
}

void NullVideo::UpdateTextureRegion(uint32_t handle, int x, int y, int w, int h, const uint8_t* rgba) {
    auto it = pixels.find(handle);
    auto size = sizes.find(handle);
    // Subtracting the region's size, instead of adding it to x or y, keeps the test free of
    // integer overflow.
    if (it == pixels.end() || size == sizes.end() || !rgba || w <= 0 || h <= 0 || x < 0 || y < 0 ||
        x > size->second.first - w || y > size->second.second - h)
        return;
    const int width = size->second.first;
    Pixels& p = it->second;
    // UpdateTexture can swap in a smaller block while sizes keeps the dimensions from creation, so
    // the block itself is measured before rows are written into it.
    if (!p.bytes || p.size < size_t(width) * size_t(size->second.second) * 4)
        return;
    // Source rows are packed, target rows are a full texture width apart: at x 2, y 1 in an 8-wide
    // texture the first row lands at byte (1 * 8 + 2) * 4 = 40.
    for (int row = 0; row < h; ++row)
        std::copy_n(rgba + size_t(row) * w * 4, size_t(w) * 4, p.bytes.get() + (size_t(y + row) * width + x) * 4);
}

std::vector<uint8_t> NullVideo::ReadTexture(uint32_t handle, int, int) {
    auto it = pixels.find(handle);
    if (it == pixels.end() || !it->second.bytes)
        return {};
    return std::vector<uint8_t>(it->second.bytes.get(), it->second.bytes.get() + it->second.size);
}

uint32_t NullVideo::CreateRenderTarget(int w, int h) { return CreateTexture(w, h, nullptr); }

void NullVideo::DestroyTexture(uint32_t handle) {
    pixels.erase(handle);
    sizes.erase(handle);
}

void NullVideo::SetRenderTarget(RenderTarget2D* target) {
    // Tracked even while not recording, so that a recording switched on later names the right
    // target; 0 is free for the back buffer as handles start at 1.
    currentTarget = target ? target->Handle() : 0;
    if (recording) {
        RecordedDraw r;
        r.kind = RecordedDraw::SetTarget;
        r.target = currentTarget;
        record.push_back(r);
    }
}

void NullVideo::Clear(Color color) {
    if (recording) {
        RecordedDraw r;
        r.kind = RecordedDraw::Clear;
        r.target = currentTarget;
        r.clearColor = color;
        record.push_back(r);
    }
}

bool NullVideo::CompileEffect(Effect& effect, std::string&) {
    effect.compiled = true;
    return true;
}

void NullVideo::DrawSprites(const SpriteDrawCall& call) {
    ++drawCallCount;
    spriteCount += call.spriteCount;
    if (recording) {
        RecordedDraw r;
        r.kind = RecordedDraw::Sprites;
        r.target = currentTarget;
        r.texture = call.texture ? call.texture->Handle() : 0;
        r.spriteCount = call.spriteCount;
        r.blend = call.blend;
        r.sampler = call.sampler;
        r.effect = call.effect ? call.effect->name : "";
        if (call.vertices)
            r.vertices.assign(call.vertices, call.vertices + size_t(call.spriteCount) * 4);
        record.push_back(r);
    }
}

void NullVideo::DrawIndexed(const IndexedDrawCall& call) {
    ++drawCallCount;
    indexedCount += call.primitiveCount;
    if (recording) {
        RecordedDraw r;
        r.kind = RecordedDraw::Indexed;
        r.target = currentTarget;
        // For an Indexed entry this field holds the primitive count.
        r.spriteCount = call.primitiveCount;
        record.push_back(r);
    }
}
