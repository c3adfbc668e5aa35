#include "gfx/RefractDraw.h"
#include "core/DrawTrace.h"

#include "platform/Platform.h"
#include "shell/Game1.h"
#include "gfx/SpriteTools.h"

void RefractDraw::Init(ContentManager*) {}
void RefractDraw::CreateTarg() {}

// Until the refraction shader arrives the back target is copied into aux unbent.
void RefractDraw::Draw(RenderTarget2D* aux, RenderTarget2D* back) {
    DrawTrace::Step("RefractDraw.Draw");
    Platform::Device().SetRenderTarget(aux);
    if (back == nullptr) return;
    SpriteTools::BeginOpaque();
    SpriteTools::sprite->Draw(back, Vector2{0, 0}, Color::White());
    SpriteTools::End();
}
