#pragma once
#include <array>
#include <cstdint>

#include "platform/Graphics.h"
#include "platform/Types.h"

class Character;
class XTexture;

// The one cloth mesh of the program: 18 nodes (three ropes of six masses)
// drawn as 20 textured triangles. The front list shows where rope a lies
// left of rope a + 1 on screen, the back list where it lies right of it:
// both wind the same triangles oppositely, and the device culls triangles
// that are counter-clockwise on screen.
class CharCapeVertexBufferDraw {
public:
    static constexpr int TOTAL_VERTICES = 18, TOTAL_INDICES = 60;

    inline static std::array<Vector2, TOTAL_VERTICES> locs{};
    inline static std::array<VertexPositionColorTexture, TOTAL_VERTICES> vertex{};
    inline static std::array<uint16_t, TOTAL_INDICES> frontIndices{}, backIndices{};
    inline static BasicEffect* basicEffect = nullptr;
    inline static GraphicsDevice* device = nullptr;
    inline static Vector2 screenSize{1280, 720};

    static void Init(GraphicsDevice* dev);
    // Back to the start state (no effect, default size).
    static void Reset();
    static void SetProjection(Vector2 size);
    static void SetVertex(int i, Vector2 loc, Vector2 uv);
    static void SetNode(int i, Vector2 loc, float b, float alpha, float gore, bool tint);
    // Both faces (unless foreOnly), with the three detail cells before or
    // after them (fore), then the character shader is started again.
    static void DrawCloth(Character* c, XTexture* sheet, int frontSprite, int backSprite, int bit1, int bit2,
                          int bit3, float gore, bool tint, bool fore, bool foreOnly);

    // The index lists, built by Init (and usable without a device).
    static void BuildIndices();
    // Shared by both meshes: the colour rule of SetNode.
    static Color NodeColor(float b, float alpha, float gore, bool tint);
    // Shared by both meshes: a screen position into the orthographic space
    // of a projection of the given size.
    static Vector3 ToSpace(Vector2 loc, Vector2 size) { return {loc.X - size.X / 2, -loc.Y + size.Y / 2, 0}; }
    // Sets the effect's camera and projection for a target of the given size.
    static void SetupEffect(BasicEffect* fx, Vector2 size);
    // Restarts the character's shader after a mesh draw.
    static void RestartShader(Character* c, float gore, bool tint);
};
