/*
 * Starts the UI code on a null video backend and turns the vertices it submits into plain sprite
 * records that tests can compare. SetUp brings up the platform first, then the sprite batch, the
 * content and the two renderers that load from it, and TearDown releases the users before what
 * they use. Between them a test hands its drawing to Capture, which records one alpha pass and
 * decodes it four vertices at a time. The renderers and settings are static state shared by the
 * whole test program, so they are reset after each test.
 */
#pragma once
// The null video system, the shared sprite batch and the sample font and
// interface art, with helpers that read the recorded sprites back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/SpriteTools.h"
#include "input/InputMgr.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/Settings.h"

namespace uitest {

// One drawn sprite as the backend got it: its texture, the source cell (from
// the texture coordinates), its screen box and its colour.
struct Quad {
    uint32_t texture = 0;
    float srcX = 0, srcY = 0, srcW = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    Color color;
    bool flipped = false;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp at once, yet gtest still runs TearDown, which therefore
        // tests the sprite pointer before using it.
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        SpriteTools::Init();
        content = std::make_unique<ContentManager>("Content");
        ASSERT_TRUE(Text::Init(content.get()));
        ASSERT_TRUE(InterfaceRender::Init(content.get()));
        uint8_t white[4] = {255, 255, 255, 255};
        nullTex = std::make_unique<Texture2D>(1, 1, video->CreateTexture(1, 1, white));
        SpriteTools::nullTex = nullTex.get();
        InputMgr::Init();
        Settings::gamepadIcons = Settings::GAMEPAD_ICONS_XBOX;
    }
    void TearDown() override {
        // A test that stops between begin and end leaves the batch open, so the pass is closed
        // before its textures go.
        if (SpriteTools::sprite && SpriteTools::sprite->IsBegun())
            SpriteTools::End();
        // The static pointer is cleared before the texture it points to is destroyed.
        SpriteTools::nullTex = nullptr;
        nullTex.reset();
        Text::Reset();
        InterfaceRender::Reset();
        InputMgr::Reset();
        Settings::gamepadIcons = Settings::GAMEPAD_ICONS_XBOX;
        SpriteTools::Reset();
        content.reset();
        Platform::Shutdown();
    }

    // Runs draw inside one alpha pass and returns the sprites it drew.
    template <class F>
    std::vector<Quad> Capture(F&& draw) {
        // Recording spans both the begin and the end, so sprites the batch submits only at its end
        // are still caught.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        draw();
        SpriteTools::End();
        video->recording = false;
        std::vector<Quad> quads;
        for (const auto& d : video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites)
                continue;
            // Eight vertices give sprites at 0 and 4; an incomplete tail or an empty draw gives
            // none.
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                const SpriteBatch::Vertex* v = &d.vertices[q];
                Quad out;
                out.texture = d.texture;
                float tw = 1, th = 1;
                // Only these three sheets scale to texels: u from 0.25 to 0.5 on a sheet 256 wide
                // gives srcX 64 and srcW 64. Other textures keep their raw coordinates.
                for (Texture2D* t : {Text::texture, InterfaceRender::interfaceTex, InterfaceRender::itemsTex})
                    if (t && t->Handle() == d.texture) {
                        tw = float(t->Width);
                        th = float(t->Height);
                    }
                float u0 = v[0].u, u1 = v[0].u, v0 = v[0].v, x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
                for (int k = 1; k < 4; ++k) {
                    u0 = std::min(u0, v[k].u), u1 = std::max(u1, v[k].u), v0 = std::min(v0, v[k].v);
                    x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x);
                    y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
                }
                out.srcX = u0 * tw, out.srcY = v0 * th, out.srcW = (u1 - u0) * tw;
                out.left = x0, out.right = x1, out.top = y0, out.bottom = y1;
                out.color = Color{v[0].r, v[0].g, v[0].b, v[0].a};
                // Read from the raw corners, because the minimum and maximum above lose the
                // direction of u.
                out.flipped = v[0].u > v[1].u;
                quads.push_back(out);
            }
        }
        return quads;
    }

    uint32_t TextHandle() const { return Text::texture->Handle(); }
    uint32_t NullHandle() const { return nullTex->Handle(); }
    static int Count(const std::vector<Quad>& qs, uint32_t tex) {
        int n = 0;
        for (const Quad& q : qs) n += q.texture == tex;
        return n;
    }

    NullVideo* video = nullptr;
    std::unique_ptr<ContentManager> content;
    std::unique_ptr<Texture2D> nullTex;
};

}  // namespace uitest
