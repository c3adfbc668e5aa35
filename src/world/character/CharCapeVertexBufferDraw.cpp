/*
 * Turns 18 screen positions into the textured cloth mesh and fits its draw between the character's
 * sprite batches. Each node's position and colour are stored with SetNode first; DrawCloth then
 * adds the texture coordinates of each sprite and submits the index lists made by BuildIndices.
 * All state is static and shared, so one cloth has to be drawn before the nodes of the next are
 * written. Positions are converted with the size last given to SetProjection.
 */
#include "world/character/CharCapeVertexBufferDraw.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharDrawCosmetics.h"
#include "world/character/CharRope.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "core/Trig.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "core/DebugMgr.h"

void CharCapeVertexBufferDraw::BuildIndices() {
    int f = 0, b = 0;
    for (int a : {0, 1}) {
        for (int j = 4; j >= 0; --j) {
            // Corners of one cloth cell: p and p + 1 lie on rope a, q and q + 1 on the next rope.
            // For a = 0 and j = 4 they are 4, 5, 10 and 11, giving triangles 5, 10, 11 and 5, 4,
            // 10.
            int p = 6 * a + j, q = 6 * (a + 1) + j;
            for (int v : {p + 1, q, q + 1, p + 1, p, q}) frontIndices[f++] = uint16_t(v);
        }
    }
    for (int a : {1, 0}) {
        for (int j = 4; j >= 0; --j) {
            int p = 6 * a + j, q = 6 * (a + 1) + j;
            for (int v : {q + 1, q, p + 1, p + 1, q, p}) backIndices[b++] = uint16_t(v);
        }
    }
}

void CharCapeVertexBufferDraw::Init(GraphicsDevice* dev) {
    device = dev;
    BuildIndices();
    static BasicEffect effect;
    // Has to be set before SetProjection, because SetupEffect returns at once on a null effect.
    basicEffect = &effect;
    SetProjection(screenSize);
}

void CharCapeVertexBufferDraw::Reset() {
    basicEffect = nullptr;
    device = nullptr;
    screenSize = {1280, 720};
    locs = {};
    vertex = {};
}

void CharCapeVertexBufferDraw::SetupEffect(BasicEffect* fx, Vector2 size) {
    if (!fx)
        return;
    fx->World = Matrix::Identity();
    // Mesh points have z = 0, which is 10 units from this camera and so inside the clip range of 1
    // to 300.
    fx->View = Matrix::CreateLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    fx->Projection = Matrix::CreateOrthographicOffCenter(-size.X / 2, size.X / 2, -size.Y / 2, size.Y / 2, 1, 300);
    fx->VertexColorEnabled = true;
    fx->TextureEnabled = true;
}

void CharCapeVertexBufferDraw::SetProjection(Vector2 size) {
    screenSize = size;
    SetupEffect(basicEffect, size);
}

void CharCapeVertexBufferDraw::SetVertex(int i, Vector2 loc, Vector2 uv) {
    if (i < 0 || i >= TOTAL_VERTICES)
        return;
    vertex[i].Position = ToSpace(loc, screenSize);
    vertex[i].TextureCoordinate = uv;
}

Color CharCapeVertexBufferDraw::NodeColor(float b, float alpha, float gore, bool tint) {
    b = std::min(b, 1.0f);
    // Gore of 0.1 takes 0.4 off the alpha, and 0.25 empties a full one. Tint forces the alpha to 0
    // whatever the gore; the brightness is kept.
    if (gore > 0)
        alpha -= 4 * gore;
    alpha = std::max(alpha, 0.0f);
    if (tint)
        alpha = 0;
    return Color(b, b, b, alpha);
}

void CharCapeVertexBufferDraw::SetNode(int i, Vector2 loc, float b, float alpha, float gore, bool tint) {
    if (i < 0 || i >= TOTAL_VERTICES)
        return;
    vertex[i].Col = NodeColor(b, alpha, gore, tint);
    locs[i] = loc;
}

void CharCapeVertexBufferDraw::RestartShader(Character* c, float gore, bool tint) {
    // Gore wins over tint. A value of -1 or less means no gore, while 0 still starts the gore
    // shader.
    if (gore > -1) {
        const MonsterDef* m = c ? c->GetDef() : nullptr;
        CharEffects::StartGore(gore, m ? m->creature : 0);
    } else if (tint && c) {
        CharEffects::StartHitTint(c->update.hitR, c->update.hitG, c->update.hitB, c->update.hitP);
    } else {
        SpriteTools::End();
        SpriteTools::BeginAlpha();
    }
}

void CharCapeVertexBufferDraw::DrawCloth(Character* c, XTexture* sheet, int frontSprite, int backSprite, int bit1,
                                         int bit2, int bit3, float gore, bool tint, bool fore, bool foreOnly) {
    auto bits = [&]() {
        // A single negative cell index drops all three details.
        if (bit1 < 0 || bit2 < 0 || bit3 < 0 || !sheet)
            return;
        float a = 1;
        if (gore > 0)
            a -= 4 * gore;
        a = std::max(a, 0.0f);
        if (tint)
            a = 0;
        bool mirror = c && c->face == Character::FACE_RIGHT;
        float s = 0.5f * ScrollManager::cannedDepth[0];
        int cells[3] = {bit1, bit2, bit3};
        for (int k = 0; k < 3; ++k) {
            // The cells sit on nodes 6, 8 and 10 of the middle rope, each turned by the segment to
            // the node after it.
            int n = 6 + 2 * k;
            float rot = Trig::GetAngle(locs[n + 1], locs[n]) - Trig::PI / 2;
            CharDrawCosmetics::DrawCell(sheet, cells[k], locs[n], Vector2(s, s), rot, Color(1, 1, 1, a), mirror);
        }
    };
    if (!fore)
        bits();
    SpriteTools::End();
    Texture2D* tex = sheet ? sheet->GetTexture() : nullptr;
    auto mesh = [&](int sprite, const std::array<uint16_t, TOTAL_INDICES>& idx) {
        if (!tex || !basicEffect || !sheet->HasCell(sprite) || tex->Width <= 0 || tex->Height <= 0)
            return;
        Rectangle r = sheet->GetSpriteRect(sprite);
        for (int i = 0; i < TOTAL_VERTICES; ++i) {
            // Ropes divide the cell's width in halves and masses its height in fifths: node 8
            // (rope 1, mass 2) samples half the width and 0.4 of the height.
            Vector2 uv{(r.X + (i / 6) / 2.0f * r.Width) / tex->Width,
                       (r.Y + (i % 6) / 5.0f * r.Height) / tex->Height};
            SetVertex(i, locs[i], uv);
        }
        basicEffect->Texture = tex;
        basicEffect->blend = BlendState::AlphaBlend;
        basicEffect->DrawUserIndexedPrimitives(vertex.data(), TOTAL_VERTICES, idx.data(), TOTAL_INDICES / 3);
    };
    if (!foreOnly)
        mesh(frontSprite, frontIndices);
    mesh(backSprite, backIndices);
    SpriteTools::BeginAlpha();
    if (DebugMgr::showCol) {
        for (int i = 0; i < TOTAL_VERTICES; ++i) {
            if (i % 6 != 5)
                CharRope::DrawLine(locs[i], locs[i + 1], 1);
            if (i < 12)
                CharRope::DrawLine(locs[i], locs[i + 6], 1);
        }
    }
    if (fore)
        bits();
    RestartShader(c, gore, tint);
}
