#pragma once
// Real OpenGL on SDL's offscreen driver with the font and the interface art
// loaded: the base of the tests that draw panels and the HUD and read their
// pixels back. Skipped where no OpenGL context can be made. A fixture built on
// it calls SetUp first and returns when it skipped or failed, and tears its
// own state down before calling TearDown.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "support/SimHarness.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace fixture {

class UiGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL context on SDL's offscreen driver";
        started = true;
        SpriteTools::Init();
        content = std::make_unique<ContentManager>("Content");
        ASSERT_TRUE(Text::Init(content.get()));
        ASSERT_TRUE(InterfaceRender::Init(content.get()));
        SpriteTools::nullTex = content->LoadTexture("gfx/1x1");
        ASSERT_NE(SpriteTools::nullTex, nullptr);
    }
    void TearDown() override {
        if (!started) return;
        SpriteTools::nullTex = nullptr;
        Text::Reset();
        InterfaceRender::Reset();
        SpriteTools::Reset();
        content.reset();
        Platform::Shutdown();
    }
    // Whether the derived set-up goes on: the context was made and the base's
    // set-up held.
    bool Ready() const { return started && !IsSkipped() && !HasFatalFailure(); }

    // Draws `draw` over `clear` into a w x h target until no sheet it asked
    // for is still loading, and reads the last picture back (also written to
    // ALDRENE_SNAPSHOT_DIR/snapshot when that is set).
    static std::vector<uint8_t> RenderLoaded(int w, int h, Color clear, const std::function<void()>& draw,
                                             const std::string& snapshot) {
        RenderTarget2D target(w, h);
        GraphicsDevice& device = Platform::Device();
        auto once = [&] {
            device.SetRenderTarget(&target);
            device.Clear(clear);
            SpriteTools::BeginAlpha();
            draw();
            SpriteTools::End();
            device.SetRenderTarget(nullptr);
        };
        auto loading = [] {
            for (const auto& t : Textures::tex)
                if (t->isLoading) return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            once();
            while (loading() && std::chrono::steady_clock::now() < deadline) {
                Platform::DrainMainThreadQueue();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } while (loading() && std::chrono::steady_clock::now() < deadline);
        once();
        std::vector<uint8_t> px = target.GetData();
        if (const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR"); dir && *dir)
            stbi_write_png((std::string(dir) + "/" + snapshot).c_str(), w, h, 4, px.data(), w * 4);
        return px;
    }
    // Whether the pixel at (x, y) of a w-wide picture is near white.
    static bool White(const std::vector<uint8_t>& px, int w, int x, int y) {
        const size_t i = (size_t(y) * w + x) * 4;
        return px[i] > 170 && px[i + 1] > 170 && px[i + 2] > 170;
    }

    bool started = false;
    std::unique_ptr<ContentManager> content;
};

// The same with the texture sheets and the sample catalogs loaded, for tests
// that draw items and their pictures.
class ItemSheetsGlTest : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        if (!Ready()) return;
        ASSERT_TRUE(Textures::Init(content.get()));
        Textures::StreamingContent = content.get();
        InterfaceRender::particleTexIdx = Textures::GetTextureIdx("sprites");
        sim::SimHarness::LoadContent();
    }
    void TearDown() override {
        if (!started) return;
        Textures::Reset();
        Textures::StreamingContent = nullptr;
        UiGlTest::TearDown();
    }
};

}  // namespace fixture
