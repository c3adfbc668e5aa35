#pragma once
#include "platform/Graphics.h"
#include "platform/Types.h"

// World positions and layer depths to screen positions and scales, and back.
// Parallax is a pure scale about the view's centre: every layer shares the
// scroll point and differs only in the scale of its depth, which comes from a
// perspective camera placed at the zoom distance.
class ScrollManager {
public:
    // Indices of the ten standard depths in cannedDepth.
    static constexpr int DEPTH_ONE = 0, DEPTH_ZERO = 1, DEPTH_MINUS_ONE = 2, DEPTH_MINUS_TWO = 3,
                         DEPTH_MINUS_FOUR = 4, DEPTH_TWO = 5, DEPTH_FOUR = 6, DEPTH_EIGHT = 7,
                         DEPTH_TWELVE = 8, DEPTH_TWENTY = 9;
    static constexpr int TOTAL_CANNED = 14;
    static constexpr float CANNED_VALUES[10] = {1, 0, -1, -2, -4, 2, 4, 8, 12, 20};
    // The play plane: the depth of the collision grid and the play layers,
    // where characters walk and their particles fly.
    static constexpr float PLAY_DEPTH = 1;

    // Keeps the device and the view size, makes the projection, zoom -10,
    // scroll (0, 0), and computes the canned scales.
    static void Init(GraphicsDevice* device, Vector2 viewSize);
    // Recomputes the canned scales for the current zoom and view, and halfScreenSize.
    static void UpdateCannedValues();
    // Start state: scroll (0, 0), zoom -10.
    static void Reset();
    // One player again: the view takes the whole screen.
    static void SetCoopTargs() { screenSize = totalScreenSize; }

    // Screen pixels covered by one world pixel at depth d, computed directly.
    static float GetCannedSize(float depth);
    // The scale of a depth, from the canned scales by bucket.
    static float GetSize(float depth);

    static Vector2 GetScreenLoc(Vector2 world, float depth);
    static Vector2 GetScreenLocCanned(Vector2 world, int cannedIdx);
    // A 3D point (x, y, z) is placed as (x, y - z).
    static Vector2 GetScreenLoc(Vector3 world, float depth);
    static Vector2 GetRealLoc(Vector2 screen, float depth);

    inline static float zoom = -10;
    inline static Vector2 totalScreenSize{1280, 720};
    inline static Vector2 screenSize{1280, 720};
    inline static Vector2 halfScreenSize{640, 360};
    inline static Vector2 scroll{0, 0};
    inline static Matrix projectionMatrix;
    inline static float aspectRatio = 1280.f / 720.f;   // the aspect the projection was made with
    inline static GraphicsDevice* dev = nullptr;
    inline static float cannedDepth[TOTAL_CANNED] = {};
    // The world rectangle visible on the play plane, set per view by the scene.
    inline static Vector2 tL{0, 0}, bR{0, 0};
    // Brightness of candle rows, set by the camera.
    inline static float candleAlpha = 0;
};
