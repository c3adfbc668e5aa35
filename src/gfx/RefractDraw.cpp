/*
 * Collects refraction sprites in a view-sized target, then copies the scene through an effect that
 * reads them. Begin leaves the shared batch open and Compose closes it, so the two must be called
 * as a pair with no other batch begun between them.
 */
#include "gfx/RefractDraw.h"

#include <algorithm>

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

void RefractDraw::Init(ContentManager* content) {
    if (content) refractEffect = content->LoadEffect("fx/refract");
}

void RefractDraw::CreateTarg() {
    const int w = std::max(1, int(ScrollManager::screenSize.X)), h = std::max(1, int(ScrollManager::screenSize.Y));
    refractTarg = std::make_unique<RenderTarget2D>(w, h);
}

void RefractDraw::ReleaseTarg() { refractTarg.reset(); }

void RefractDraw::Reset() { refractEffect = nullptr; }

void RefractDraw::Begin(RenderTarget2D* aux) {
    DrawTrace::Step("RefractDraw.Draw");
    GraphicsDevice& device = Platform::Device();
    if (RenderTarget2D* t = refractTarg.get()) {
        device.SetRenderTarget(t);
        device.Clear(Color::Black());
    } else {
        device.SetRenderTarget(aux);
    }
    SpriteTools::BeginAdditive();
}

void RefractDraw::Compose(RenderTarget2D* aux, RenderTarget2D* back) {
    GraphicsDevice& device = Platform::Device();
    RenderTarget2D* t = refractTarg.get();
    SpriteTools::End();
    device.SetRenderTarget(aux);
    // By now the batch is closed and aux is set, so the caller can draw on even without a scene.
    if (back == nullptr) return;
    device.Textures[1] = t;
    // Without a refraction target the effect has nothing to read, so the scene is copied plainly.
    SpriteTools::BeginOpaque(t != nullptr ? refractEffect : nullptr);
    SpriteTools::sprite->Draw(back, Vector2{0, 0}, Color::White());
    SpriteTools::End();
    device.Textures[1] = nullptr;
}
