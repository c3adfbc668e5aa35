#pragma once
// Real OpenGL on SDL's offscreen driver with the font and the interface art
// loaded: the base of the tests that draw panels and the HUD and read their
// pixels back. Skipped where no OpenGL context can be made. A fixture built on
// it calls SetUp first and returns when it skipped or failed, and tears its
// own state down before calling TearDown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gfx/SpriteTools.h"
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

    bool started = false;
    std::unique_ptr<ContentManager> content;
};

}  // namespace fixture
