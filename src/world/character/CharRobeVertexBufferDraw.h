#pragma once
#include <array>
#include <cstdint>

#include "platform/Graphics.h"
#include "platform/Types.h"

class Character;
class XTexture;

// The robe mesh: six vertices stretched between the hip, knee and foot points
// of the pose, four triangles.
class CharRobeVertexBufferDraw {
public:
    static constexpr int TOTAL_VERTICES = 6, TOTAL_INDICES = 12;
    static constexpr int FOOT_LEFT = 0, FOOT_RIGHT = 1, KNEE_LEFT = 2, KNEE_RIGHT = 3, HIP_LEFT = 4, HIP_RIGHT = 5;
    static constexpr int FOOT_TIER = 0, KNEE_TIER = 2, HIP_TIER = 4;

    inline static std::array<VertexPositionColorTexture, TOTAL_VERTICES> vertex{};
    // The screen positions SetNode was given (vertex positions before projection).
    inline static std::array<Vector2, TOTAL_VERTICES> locs{};
    static constexpr std::array<uint16_t, TOTAL_INDICES> indices{1, 2, 0, 1, 3, 2, 3, 4, 2, 3, 5, 4};
    inline static BasicEffect* basicEffect = nullptr;
    inline static GraphicsDevice* device = nullptr;
    inline static Vector2 screenSize{1280, 720};

    static void Init(GraphicsDevice* dev);
    static void Reset();
    static void SetProjection(Vector2 size);
    static void SetVertex(int i, Vector2 loc, Vector2 uv);
    static void SetNode(int i, Vector2 loc, float b, float alpha, float gore, bool tint);
    static void DrawRobe(Character* c, XTexture* sheet, int sprite, float gore, bool tint);

    // Step 1 of DrawRobe on the current vertices: the pair swaps.
    static void SwapPairs();
    // Step 2: the texture corner (0-5) vertex i takes for a facing.
    static int CornerOf(int i, bool faceRight);
    // Corner k of a rectangle, in texture pixels.
    static Vector2 CornerPoint(int k, Rectangle r);
};
