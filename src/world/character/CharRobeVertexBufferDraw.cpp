/*
 * Draws a character's robe as a small textured mesh stretched over points of its pose. SetNode
 * stores the screen position and colour of each point, and DrawRobe then untwists crossed pairs,
 * gives each vertex its texture corner, projects it and draws the triangles. All state is static
 * and shared by every robe, and drawing reorders it, so the nodes have to be set again before each
 * draw. Init must come first, as nothing is drawn without an effect.
 */
#include "world/character/CharRobeVertexBufferDraw.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/Character.h"
#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/XTexture.h"

namespace {
// Brings an angle into -pi to pi, so that the sign of a difference tells the side: 3.0 - (-3.0) =
// 6.0 becomes about -0.28. A value that is not finite gives 0, which causes no swap.
float Wrap(float a) {
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, Trig::TWO_PI);
    if (a > Trig::PI) a -= Trig::TWO_PI;
    if (a < -Trig::PI) a += Trig::TWO_PI;
    return a;
}
}  // namespace

void CharRobeVertexBufferDraw::Init(GraphicsDevice* dev) {
    device = dev;
    // One effect serves all calls; Reset only forgets the pointer, and the next Init takes it up
    // again.
    static BasicEffect effect;
    basicEffect = &effect;
    SetProjection(screenSize);
}

void CharRobeVertexBufferDraw::Reset() {
    basicEffect = nullptr;
    device = nullptr;
    screenSize = {1280, 720};
    vertex = {};
    locs = {};
}

void CharRobeVertexBufferDraw::SetProjection(Vector2 size) {
    screenSize = size;
    CharCapeVertexBufferDraw::SetupEffect(basicEffect, size);
}

void CharRobeVertexBufferDraw::SetVertex(int i, Vector2 loc, Vector2 uv) {
    if (i < 0 || i >= TOTAL_VERTICES)
        return;
    vertex[i].Position = CharCapeVertexBufferDraw::ToSpace(loc, screenSize);
    vertex[i].TextureCoordinate = uv;
}

void CharRobeVertexBufferDraw::SetNode(int i, Vector2 loc, float b, float alpha, float gore, bool tint) {
    if (i < 0 || i >= TOTAL_VERTICES)
        return;
    vertex[i].Col = CharCapeVertexBufferDraw::NodeColor(b, alpha, gore, tint);
    // Kept in screen units because SwapPairs measures angles on it; DrawRobe projects it later.
    locs[i] = loc;
}

void CharRobeVertexBufferDraw::SwapPairs() {
    Vector2 h = (locs[HIP_LEFT] + locs[HIP_RIGHT]) * 0.5f;
    Vector2 k = (locs[KNEE_LEFT] + locs[KNEE_RIGHT]) * 0.5f;
    // Both tests are made before any swap, so swapping the feet cannot influence the knees.
    bool feet = Wrap(Trig::GetAngle(locs[0], k) - Trig::GetAngle(locs[1], k)) > 0;
    bool knees = Wrap(Trig::GetAngle(locs[2], h) - Trig::GetAngle(locs[3], h)) > 0;
    auto swap = [](int a) {
        std::swap(locs[a], locs[a + 1]);
        std::swap(vertex[a].Col, vertex[a + 1].Col);
    };
    if (feet) swap(FOOT_TIER);
    if (knees) swap(KNEE_TIER);
    // The hips follow the feet.
    if (feet) swap(HIP_TIER);
}

// i ^ 1 exchanges left and right within a tier: 2 becomes 3 and 3 becomes 2.
int CharRobeVertexBufferDraw::CornerOf(int i, bool faceRight) { return faceRight ? (i ^ 1) : i; }

// Even corners lie on the right edge, and the tiers run from bottom to top. For a rectangle at
// (64, 0) of 64 by 128, corner 2 is (128, 64).
Vector2 CharRobeVertexBufferDraw::CornerPoint(int k, Rectangle r) {
    float x = (k % 2 == 0) ? float(r.Right()) : float(r.Left());
    float y = k < 2 ? float(r.Bottom()) : k < 4 ? r.Y + r.Height / 2.0f : float(r.Top());
    return {x, y};
}

void CharRobeVertexBufferDraw::DrawRobe(Character* c, XTexture* sheet, int sprite, float gore, bool tint) {
    // The sprite batch is closed here and opened again below even if no robe is drawn, so the
    // caller can go on drawing sprites.
    SpriteTools::End();
    SwapPairs();
    Texture2D* tex = sheet ? sheet->GetTexture() : nullptr;
    if (tex && basicEffect && sheet->HasCell(sprite) && tex->Width > 0 && tex->Height > 0) {
        bool faceRight = c && c->face == Character::FACE_RIGHT;
        if (c && c->UpsideDown())
            faceRight = !faceRight;
        Rectangle r = sheet->GetSpriteRect(sprite);
        for (int i = 0; i < TOTAL_VERTICES; ++i) {
            Vector2 p = CornerPoint(CornerOf(i, faceRight), r);
            SetVertex(i, locs[i], {p.X / tex->Width, p.Y / tex->Height});
        }
        basicEffect->Texture = tex;
        basicEffect->blend = BlendState::AlphaBlend;
        basicEffect->DrawUserIndexedPrimitives(vertex.data(), TOTAL_VERTICES, indices.data(), TOTAL_INDICES / 3);
    }
    SpriteTools::BeginAlpha();
    CharCapeVertexBufferDraw::RestartShader(c, gore, tint);
}
