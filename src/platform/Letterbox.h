#pragma once
#include <algorithm>

// How a back buffer of one size is shown in a window of another: scaled to
// fit, kept in proportion, centred, with black bars on the free sides. The
// drawable size is in pixels and the window size in the system's points
// (they differ on HiDPI screens); mouse positions arrive in points.
struct Letterbox {
    // The picture's rectangle in drawable pixels, from the bottom-left corner.
    int viewX = 0, viewY = 0, viewWidth = 1, viewHeight = 1;
    // Back-buffer position of a mouse position in window points:
    // back x = (window x - mouseOffsetX) * mouseScaleX, the same for y.
    float mouseScaleX = 1, mouseScaleY = 1, mouseOffsetX = 0, mouseOffsetY = 0;

    static Letterbox Fit(int backWidth, int backHeight, int drawableWidth, int drawableHeight, int windowWidth,
                         int windowHeight) {
        backWidth = std::max(1, backWidth);
        backHeight = std::max(1, backHeight);
        drawableWidth = std::max(1, drawableWidth);
        drawableHeight = std::max(1, drawableHeight);
        windowWidth = std::max(1, windowWidth);
        windowHeight = std::max(1, windowHeight);
        Letterbox b;
        float scale = std::min(float(drawableWidth) / float(backWidth), float(drawableHeight) / float(backHeight));
        b.viewWidth = std::max(1, int(float(backWidth) * scale + 0.5f));
        b.viewHeight = std::max(1, int(float(backHeight) * scale + 0.5f));
        b.viewX = (drawableWidth - b.viewWidth) / 2;
        b.viewY = (drawableHeight - b.viewHeight) / 2;
        // Points to pixels, then pixels of the picture to back-buffer pixels.
        float pixelsPerPointX = float(drawableWidth) / float(windowWidth);
        float pixelsPerPointY = float(drawableHeight) / float(windowHeight);
        b.mouseScaleX = pixelsPerPointX * float(backWidth) / float(b.viewWidth);
        b.mouseScaleY = pixelsPerPointY * float(backHeight) / float(b.viewHeight);
        // The bars in points; the top bar equals the bottom one but for rounding.
        b.mouseOffsetX = float(b.viewX) / pixelsPerPointX;
        b.mouseOffsetY = float(drawableHeight - b.viewY - b.viewHeight) / pixelsPerPointY;
        return b;
    }
};
