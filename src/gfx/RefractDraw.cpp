#include "gfx/RefractDraw.h"
#include "core/DrawTrace.h"

#include "platform/Platform.h"
#include "shell/Game1.h"
#include "gfx/SpriteTools.h"
#include "particles/ParticleManager.h"

void RefractDraw::Init(ContentManager*) {}
void RefractDraw::CreateTarg() {}

// AWAITS(screen effects): the refraction shader bends the back target; until then it is copied into aux unbent.
void RefractDraw::Draw(RenderTarget2D* aux, RenderTarget2D* back) {
    DrawTrace::Step("RefractDraw.Draw");
    Platform::Device().SetRenderTarget(aux);
    // The refraction particles draw (their draws may change them) additively;
    // until the refraction target exists the unbent copy covers them.
    SpriteTools::BeginAdditive();
    ParticleManager::Draw(ParticleManager::BACK_REFRACT);
    SpriteTools::End();
    if (back == nullptr) return;
    SpriteTools::BeginOpaque();
    SpriteTools::sprite->Draw(back, Vector2{0, 0}, Color::White());
    SpriteTools::End();
}
