/*
 * Maps world positions to the screen by scaling about the scroll point and adding half the screen
 * size. Scales for the standard depths are cached, so a change of zoom or screenSize needs
 * UpdateCannedValues before it fully shows, while a new scroll counts at once. The cache starts at
 * zero, so Init must come before any mapping.
 */
#include "gfx/ScrollManager.h"

#include <cmath>
#include <numbers>

void ScrollManager::Init(GraphicsDevice* device, Vector2 viewSize) {
    dev = device;
    totalScreenSize = viewSize;
    screenSize = viewSize;
    aspectRatio = viewSize.Y > 0 ? viewSize.X / viewSize.Y : 1.f;
    projectionMatrix = Matrix::CreatePerspectiveFieldOfView(std::numbers::pi_v<float> / 4.f, aspectRatio, 0.3f, 1000.f);
    zoom = -10;
    scroll = {0, 0};
    UpdateCannedValues();
}

void ScrollManager::Reset() {
    scroll = {0, 0};
    zoom = -10;
    UpdateCannedValues();
}

void ScrollManager::UpdateCannedValues() {
    halfScreenSize = screenSize / 2.f;
    for (int i = 0; i < 10; i++)
        cannedDepth[i] = GetCannedSize(CANNED_VALUES[i]);
}

// A camera at (zoom, 0, 0) looks along +x; a world pixel is 0.01 units across,
// so its screen width is 0.01 * W / (2 * A * tan(pi / 8) * distance).
float ScrollManager::GetCannedSize(float depth) {
    float dist = depth - zoom;
    if (dist <= 0.001f)
        dist = 0.001f;   // a layer at or behind the eye: keep the scale finite
    static const float tanHalf = std::tan(std::numbers::pi_v<float> / 8.f);
    // At 1280 x 720 and zoom -10, depth 1 is 11 units away and gives a scale of about 0.79.
    return 0.01f * screenSize.X / (2.f * aspectRatio * tanHalf * dist);
}

float ScrollManager::GetSize(float d) {
    if (d == 0)
        return cannedDepth[DEPTH_ZERO];
    // Depths between standard ones take the next one further from zero: 3 uses the scale of 4.
    // Anything above 12 uses that of 20.
    if (d > 0) {
        if (d <= 1) return cannedDepth[DEPTH_ONE];
        if (d <= 2) return cannedDepth[DEPTH_TWO];
        if (d <= 4) return cannedDepth[DEPTH_FOUR];
        if (d <= 8) return cannedDepth[DEPTH_EIGHT];
        if (d <= 12) return cannedDepth[DEPTH_TWELVE];
        return cannedDepth[DEPTH_TWENTY];
    }
    if (d >= -1) return cannedDepth[DEPTH_MINUS_ONE];
    if (d >= -2) return cannedDepth[DEPTH_MINUS_TWO];
    if (d >= -4) return cannedDepth[DEPTH_MINUS_FOUR];
    // Beyond -4 there is no cached scale.
    return GetCannedSize(d);
}

Vector2 ScrollManager::GetScreenLoc(Vector2 world, float depth) {
    return (world - scroll) * GetSize(depth) + halfScreenSize;
}

Vector2 ScrollManager::GetScreenLocCanned(Vector2 world, int cannedIdx) {
    // An index out of range falls back to depth 1.
    float s = cannedIdx >= 0 && cannedIdx < 10 ? cannedDepth[cannedIdx] : cannedDepth[DEPTH_ONE];
    return (world - scroll) * s + halfScreenSize;
}

Vector2 ScrollManager::GetScreenLoc(Vector3 world, float depth) {
    return GetScreenLoc(Vector2{world.X, world.Y - world.Z}, depth);
}

Vector2 ScrollManager::GetRealLoc(Vector2 screen, float depth) {
    // Undoes GetScreenLoc only with the same depth, scroll and scales.
    return (screen - halfScreenSize) / GetSize(depth) + scroll;
}
