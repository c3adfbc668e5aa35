// Real OpenGL on SDL's offscreen driver, a view of the given size, and a
// "sprites" sheet whose cells are all one white 64 px square (with, on
// request, the white pixel as the null texture), over the particle fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "ParticleFixture.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace fixture {

// Derived tests pass the view size and whether they want the null texture. SetUp builds everything
// in dependency order, and TearDown drops the users of the textures first, then the textures, then
// the platform.
class GlSpritesTest : public ParticleTest {
protected:
    GlSpritesTest(Vector2 viewSize, bool withPixel) : viewSize(viewSize), withPixel(withPixel) {}
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // A skip returns from SetUp, but gtest still calls TearDown. The gl flag stays false then,
        // so TearDown does not undo a setup that never ran.
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
        gl = true;
        ParticleTest::SetUp();
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), viewSize);
        std::vector<uint8_t> white(64 * 64 * 4, 255);
        texture = std::make_unique<Texture2D>(64, 64, Platform::Video().CreateTexture(64, 64, white.data()));
        if (withPixel) {
            pixel = std::make_unique<Texture2D>(1, 1, Platform::Video().CreateTexture(1, 1, white.data()));
            SpriteTools::nullTex = pixel.get();
        }
        auto sheet = std::make_unique<XTexture>();
        sheet->name = "sprites";
        sheet->cell.resize(200);
        for (XTexture::Cell& c : sheet->cell) {
            c.present = true;
            c.srcRect = {0, 0, 64, 64};
            c.origin = {32, 32};
        }
        // The sheet only borrows the texture that the fixture owns, so TearDown resets Textures
        // before it releases the texture.
        sheet->texture = texture.get();
        sheet->isLoaded = true;
        Textures::tex.push_back(std::move(sheet));
        // The sheet was just appended, so its index is the new size less one.
        ParticleManager::spritesTexIdx = static_cast<int>(Textures::tex.size()) - 1;
    }
    void TearDown() override {
        if (!gl) return;
        ParticleTest::TearDown();
        // SpriteTools holds a plain pointer to the pixel, so it is cleared before the pixel is
        // destroyed.
        if (withPixel) SpriteTools::nullTex = nullptr;
        Textures::Reset();
        SpriteTools::Reset();
        texture.reset();
        pixel.reset();
        ScrollManager::Reset();
        Platform::Shutdown();
    }
    Vector2 viewSize;
    bool withPixel;
    bool gl = false;
    std::unique_ptr<Texture2D> texture, pixel;
};

}  // namespace fixture
