// The size of the drawable a window really has, asked of the window system.
// Kept apart from the video backend: the X11 headers define names (None,
// Bool, Status) that clash with the game's own.
#include <SDL.h>
#include <cstring>
#include <epoxy/glx.h>

// True, with the size of the current GLX drawable, on SDL's X11 driver with a
// GLX context; false elsewhere (EGL, the offscreen driver, Wayland).
bool QueryGlxDrawableSize(int& width, int& height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return false;
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return false;
    unsigned int w = 0, h = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    if (w == 0 || h == 0 || w > 65536 || h > 65536)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
