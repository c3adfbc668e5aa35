// The back buffer shown in a window of another size: the picture's place in
// the window and the mouse mapped back to back-buffer pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/Input.h"
#include "platform/Letterbox.h"
#include "platform/Platform.h"
#include "platform/VideoBackend.h"

namespace {

// Back-buffer position of a window position under a letterbox.
Vector2 MouseToBack(const Letterbox& b, float x, float y) {
    return {(x - b.mouseOffsetX) * b.mouseScaleX, (y - b.mouseOffsetY) * b.mouseScaleY};
}

}  // namespace

TEST(Letterbox, FitsCentresAndMapsTheMouseBack) {
    struct Case {
        const char* name;
        int backW, backH, drawW, drawH, winW, winH;
        int vx, vy, vw, vh;
    };
    const Case cases[] = {
        {"same size", 1280, 720, 1280, 720, 1280, 720, 0, 0, 1280, 720},
        {"1080p shown in 720p", 1920, 1080, 1280, 720, 1280, 720, 0, 0, 1280, 720},
        {"bars left and right", 1920, 1080, 1600, 720, 1600, 720, 160, 0, 1280, 720},
        {"bars top and bottom", 1280, 720, 1280, 1024, 1280, 1024, 0, 152, 1280, 720},
        {"HiDPI: pixels twice the points", 1280, 720, 2560, 1600, 1280, 800, 0, 80, 2560, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letterbox b = Letterbox::Fit(c.backW, c.backH, c.drawW, c.drawH, c.winW, c.winH);
        EXPECT_EQ(b.viewX, c.vx);
        EXPECT_EQ(b.viewY, c.vy);
        EXPECT_EQ(b.viewWidth, c.vw);
        EXPECT_EQ(b.viewHeight, c.vh);
        // The picture's corners and centre, in window points, map to the back buffer's.
        float ppx = float(c.drawW) / c.winW, ppy = float(c.drawH) / c.winH;
        float left = c.vx / ppx, top = (c.drawH - c.vy - c.vh) / ppy;
        float w = c.vw / ppx, h = c.vh / ppy;
        Vector2 tl = MouseToBack(b, left, top), br = MouseToBack(b, left + w, top + h),
                mid = MouseToBack(b, left + w / 2, top + h / 2);
        EXPECT_NEAR(tl.X, 0, 1);
        EXPECT_NEAR(tl.Y, 0, 1);
        EXPECT_NEAR(br.X, c.backW, 2);
        EXPECT_NEAR(br.Y, c.backH, 2);
        EXPECT_NEAR(mid.X, c.backW / 2.f, 1);
        EXPECT_NEAR(mid.Y, c.backH / 2.f, 1);
    }
}

// A real window on SDL's offscreen driver, resized by the system to a shape
// other than the back buffer's: a mouse event lands on the back-buffer pixel
// under it.
TEST(Letterbox, WindowOfAnotherShapeMapsMouseEventsToTheBackBuffer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Platform::Init(BackendKind::SdlGl)) GTEST_SKIP() << "no OpenGL 3.3 context on SDL's offscreen driver";
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    Platform::Video().OpenWindow(settings);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1000, 720);   // as a window manager might
    Platform::Video().PumpEvents();
    Platform::Video().Present();

    // Scale 1000 / 640 = 1.5625: a 1000 x 563 picture with 78 px bars above and below.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = 500;
    e.motion.y = 78 + 281;
    SDL_PushEvent(&e);
    Platform::Video().PumpEvents();
    EXPECT_NEAR(Mouse::GetState().X, 320, 1);
    EXPECT_NEAR(Mouse::GetState().Y, 180, 1);
    EXPECT_EQ(Platform::Video().BackBufferWidth(), 640);
    Platform::Shutdown();
}
