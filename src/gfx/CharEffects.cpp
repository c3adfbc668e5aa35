#include "gfx/CharEffects.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"

void CharEffects::Init(ContentManager*) {}
void CharEffects::Reset() {
    dyingBossMode = false;
    dyingBossVal = 0;
}
void CharEffects::DrawBlastTarg(float, RenderTarget2D*, RenderTarget2D*) { DrawTrace::Step("CharEffects.DrawBlastTarg"); }
